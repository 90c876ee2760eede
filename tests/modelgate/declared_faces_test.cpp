/*
 * Tests the counts of faces that STEP and IGES texts declare, read from the text alone. Each STEP
 * case is wrapped in a fixed header and trailer and fed through a string stream. IGES cases are
 * built by igesText from entity descriptions into fixed-column directory and parameter lines, and
 * each is tried with LF and with CR LF endings. The expected numbers pin down which records count
 * and which do not.
 */
#include "modelgate/declared_faces.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <sstream>
#include <string>
#include <vector>

namespace {

// Wraps the text in a stream because the counter reads from an istream.
int stepFaces(const std::string& text)
{
    std::istringstream in(text);
    return modelgate::countDeclaredStepFaces(in);
}

TEST(DeclaredFaces, StepCountsFaceRecordsAndShellMembersThatNameNoFace)
{
    struct Case {
        const char* name;
        std::string data;
        int faces;
    };
    const Case cases[] = {
        {"advanced faces and a face surface",
         "#1=ADVANCED_FACE('',(#9),#8,.T.);#2=ADVANCED_FACE('',(#9),#8,.F.);#3=FACE_SURFACE('',(#9),#8,.T.);", 3},
        {"a record over lines, with blanks", "#1 = ADVANCED_FACE\r\n ( 'a' , ( #9 ) ,\r\n #8 , .T. ) ;\r\n", 1},
        {"names inside strings and comments",
         "#1=PRODUCT('ADVANCED_FACE(;','#2=ADVANCED_FACE(''x'');',$);/* #3=ADVANCED_FACE('',(),#8,.T.); */"
         "#4=ADVANCED_FACE('it''s;',(#9),#8,.T.);",
         1},
        {"a face in a complex record", "#1=(FACE()FACE_SURFACE(#8,.T.)REPRESENTATION_ITEM(''));#2=(A()B());", 1},
        // #5 is a face, #6 turns it over; #7 is gone and #8 garbled: both were faces.
        {"shell members",
         "#4=CLOSED_SHELL('',(#5,#6,#7,#8));#5=ADVANCED_FACE('',(#9),#10,.T.);"
         "#6=ORIENTED_FACE('',*,#5,.F.);#8=ADVANCED_FACX('',(#9),#10,.T.);",
         3},
        {"a face listed by two shells, one gone", "#1=OPEN_SHELL('',(#3));#2=CONNECTED_FACE_SET('',(#3));", 1},
        {"no faces", "#1=CARTESIAN_POINT('',(0.,0.,0.));", 0},
    };
    // The header's quoted file name holds a ';', so every case also passes that through the
    // counter.
    const std::string header = "ISO-10303-21;\nHEADER;\nFILE_NAME('a;b.stp','',(''),(''),'','','');\nENDSEC;\nDATA;\n";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(stepFaces(header + c.data + "\nENDSEC;\nEND-ISO-10303-21;\n"), c.faces);
    }
}

// A directory entry of two lines and its parameter data, in the fixed IGES columns.
struct IgesEntity {
    int firstLineType;
    int secondLineType;
    const char* status;                   // blank, subordinate, use and hierarchy digits
    std::vector<std::string> parameters;  // lines of up to 64 columns
};

// Builds an IGES text of 80-column lines: a start line, two directory lines per entity, and then
// every entity's parameter lines. The directory and parameter sections are gathered apart and
// joined in that order.
std::string igesText(const std::vector<IgesEntity>& entities, const char* lineEnd)
{
    std::string directory;
    std::string data;
    int dataLine = 1;
    char line[96];
    for (std::size_t i = 0; i < entities.size(); ++i) {
        const IgesEntity& e = entities[i];
        // Entry i's first directory line is numbered 2i+1, so the third entity has D5 and D6. Its
        // parameter lines carry that odd number back.
        const int entry = static_cast<int>(2 * i + 1);
        // Eight 8-wide integers and the 8-wide status fill 72 columns; "D" and a 7-wide sequence
        // number make 80. Field two is dataLine, the first parameter line this entity will get.
        std::snprintf(line, sizeof(line), "%8d%8d%8d%8d%8d%8d%8d%8d%8sD%7d", e.firstLineType, dataLine, 0, 0, 0, 0, 0,
                      0, e.status, entry);
        directory += line + std::string(lineEnd);
        // The second line repeats a type in field one, which may differ from the first line's, and
        // gives the number of parameter lines in field four.
        std::snprintf(line, sizeof(line), "%8d%8d%8d%8zu%8d%8s%8s%8s%8dD%7d", e.secondLineType, 0, 0,
                      e.parameters.size(), 0, "", "", "", 0, entry + 1);
        directory += line + std::string(lineEnd);
        for (const std::string& parameters : e.parameters) {
            // Parameters are left-justified in 64 columns, then a blank, the entry number
            // zero-padded to seven, "P" and the running line number, again 80 columns.
            std::snprintf(line, sizeof(line), "%-64s %07dP%7d", parameters.c_str(), entry, dataLine++);
            data += line + std::string(lineEnd);
        }
    }
    return std::string(72, ' ') + "S      1" + lineEnd + directory + data;
}

TEST(DeclaredFaces, IgesCountsFaceEntriesAndIndependentSurfaces)
{
    // Status texts for the ninth directory field: dependent has 01 in the subordinate digits,
    // independent 00.
    constexpr const char* kDependent = "00010000";
    constexpr const char* kIndependent = "00000000";
    struct Case {
        const char* name;
        std::vector<IgesEntity> entities;
        int faces;
    };
    // In the first case the face counts though dependent, the two independent surfaces count and
    // the dependent last one does not, giving 3. In the last case the face type sits in one
    // directory line, or at the start of the parameters, and each counts. The third entity names
    // it only inside its second parameter line and does not.
    const Case cases[] = {
        {"B-rep faces, trimmed and bounded surfaces",
         {{510, 510, kDependent, {"510,3,1,1,5;"}},
          {144, 144, kIndependent, {"144,3,1,0,5;"}},
          {143, 143, kIndependent, {"143,0,3,1,5;"}},
          {190, 190, kDependent, {"190,7,9;"}}},
         3},
        {"surfaces of their own count, surfaces of a face (or of unknown standing) do not",
         {{128, 128, kIndependent, {"128,1,1,1,1,0,0,1,0,0,", "0.,0.,1.,1.;"}},
          {128, 128, kDependent, {"128,1,1,1,1,0,0,1,0,0,", "0.,0.,1.,1.;"}},
          {120, 120, "00020000", {"120,1,3,0.,6.28;"}},
          {140, 140, "        ", {"140,1,3;"}}},
         2},
        // Damage may leave the type in one place only.
        {"a face named on one line of three",
         {{910, 510, kDependent, {"910,3,1,1,5;"}},
          {910, 910, kDependent, {"510,3,1,1,5;"}},
          {110, 110, kDependent, {"110,0.,0.,0.,", "510,144,1.;"}}},
         2},
    };
    for (const Case& c : cases) {
        // Every case must give the same count with LF and with CR LF line endings.
        for (const char* lineEnd : {"\n", "\r\n"}) {
            SCOPED_TRACE(std::string(c.name) + (lineEnd[0] == '\r' ? ", CR LF" : ", LF"));
            std::istringstream in(igesText(c.entities, lineEnd));
            EXPECT_EQ(modelgate::countDeclaredIgesFaces(in), c.faces);
        }
    }
}

}  // namespace
