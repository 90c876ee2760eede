#include "run_fixture.h"

#include "nc/ctl_format.h"
#include "nc/function_code.h"

#include <gtest/gtest.h>

namespace {

using nctest::Interpreter;
using nctest::RecordsAsText;

nc::ControllerSections withInstructions(std::vector<nc::InstructionTableRow> rows)
{
    nc::ControllerSections s = nc::FactoryControllerSections();
    s[nc::kSectionInstructions] = nc::FormatInstructionSection(rows);
    return s;
}

TEST(WordRecognition, CentreAndRadiusPickTheirRowOfTheSameCode)
{
    Interpreter nc;
    const auto out = nc.Run("%\nG0 X0 Y0 Z0\nG2 X10 Y0 I5 J0 F100\nG2 X20 Y0 R5\n");
    ASSERT_TRUE(out.ok);
    EXPECT_EQ(RecordsAsText(out.results),
              "cw L2 M0 (0,0,0)->(10,0,0) c(5,0,0) r5 a3.14159..0 F100 XY\n"
              "cw L3 M0 (10,0,0)->(20,0,0) c(15,0,0) r5 a3.14159..0 F100 XY\n");
}

// H belongs to G43; Z does not, so it goes to the axis through the modal motion row.
TEST(WordRecognition, WordsAnInstructionDoesNotTakeGoToTheModalMotion)
{
    Interpreter nc;
    const auto out = nc.Run("%\nG0 X0 Y0 Z0\nG43 H1 Z100\n");
    ASSERT_TRUE(out.ok);
    EXPECT_EQ(RecordsAsText(out.results), "rapid L2 M0 (0,0,0)->(0,0,100)\n");
}

// A definition whose cycle call lists the drilling code: the cycle is drilled on the
// line that calls it.
TEST(WordRecognition, CycleWaitsForItsCall)
{
    auto rows = nc::FactoryInstructionTable();
    rows.push_back({"M99", std::string(nc::FunctionCodeName(nc::kFnCycleCall)), true, "G81"});
    Interpreter nc(withInstructions(rows));
    ASSERT_TRUE(nc.object().IsControllerLoaded());
    const auto out = nc.Run("%\nG0 X0 Y0 Z50\nG81 X10 Y10 Z-5 R2 F100\nG4\nM99\n");
    ASSERT_TRUE(out.ok);
    EXPECT_EQ(RecordsAsText(out.results),
              "rapid L4 M0 (0,0,50)->(10,10,50)\n"
              "cycle L4 M0 (10,10,50)->(10,10,-5) F100\n"
              "cycle L4 M0 (10,10,-5)->(10,10,50) F100\n");
}

TEST(WordRecognition, ExactMatchKeepsCaseAndSpaces)
{
    nc::ControllerSections s = nc::FactoryControllerSections();
    s[nc::kSectionProgramFormat] = nc::JoinFields({"%", "%", "(", ")", "1"});
    Interpreter nc(s);
    ASSERT_TRUE(nc.object().IsControllerLoaded());
    const auto out = nc.Run("%\nG0 X0 Y0 Z0\nG1 X 10 F100\ng1 X20\nG0 X30\n");
    ASSERT_TRUE(out.ok);
    // "g1" is no code: X20 stays with G1 as the modal motion.
    EXPECT_EQ(RecordsAsText(out.results),
              "feed L2 M0 (0,0,0)->(10,0,0) F100\n"
              "feed L3 M0 (10,0,0)->(20,0,0) F100\n"
              "rapid L4 M0 (20,0,0)->(30,0,0)\n");
}

// A dialect that writes its rapids as a feed code with a marker word.
TEST(WordRecognition, RapidMarkerTurnsTheLineIntoARapid)
{
    Interpreter nc(nctest::RapidMarkerSections());
    ASSERT_TRUE(nc.object().IsControllerLoaded());
    const auto out = nc.Run("%\nL X0 Y0 Z0 FMAX\nL X10 F100\nL X20 FMAX\nL X30\n");
    ASSERT_TRUE(out.ok);
    EXPECT_EQ(RecordsAsText(out.results),
              "feed L2 M0 (0,0,0)->(10,0,0) F100\n"
              "rapid L3 M0 (10,0,0)->(20,0,0)\n"
              "feed L4 M0 (20,0,0)->(30,0,0) F100\n");
}

}  // namespace
