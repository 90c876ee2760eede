/*
 * Tests IniFile and the struct encoding used in its values. encodeStruct writes each byte as two
 * hex digits and then one checksum byte, and decodeStruct accepts only that exact length with a
 * matching checksum. Parsing keeps the file's bytes, so an edit changes only the line it touches,
 * and bytes() gives back unedited input exactly. Lookups ignore case and surrounding blanks, and
 * writes that would split a line or give a name no line can hold are refused with no byte changed.
 */
#include "platform/ini_file.h"
#include "platform/profile.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <array>

using platform::IniFile;

TEST(IniBlock, ColourRedIsHexBytesThenChecksum)
{
    // Four bytes give eight hex digits and then the checksum FF, ten characters in all.
    const std::array<std::uint8_t, 4> red{0xFF, 0, 0, 0};
    EXPECT_EQ(platform::encodeStruct(red), "FF000000FF");
}

TEST(IniBlock, FontBlockOf60BytesIs122HexCharacters)
{
    std::array<std::uint8_t, 60> font{};
    font[0] = 0xF4;
    // 60 bytes give 120 hex digits, plus two for the checksum, which makes 122.
    EXPECT_EQ(platform::encodeStruct(font).size(), 122u);
}

TEST(IniBlock, ReadsBackOnlyAtTheStoredSizeWithAGoodChecksum)
{
    struct Case {
        const char* text;
        bool accepted;
    };
    const Case cases[] = {
        {"FF000000FF", true},
        {"ff000000ff", true},
        {"FF000000FE", false},  // checksum
        {"FF0000FF", false},    // three bytes
        {"FF00000000FF", false},
        {"", false},
        {"GG000000FF", false},
    };
    // A refused text leaves the output untouched, still holding 1, 2, 3, 4. Lowercase hex is
    // accepted, while a wrong checksum, three or five bytes, no text or non-hex digits are
    // refused.
    for (const auto& c : cases) {
        std::array<std::uint8_t, 4> out{1, 2, 3, 4};
        EXPECT_EQ(platform::decodeStruct(c.text, out), c.accepted) << c.text;
        if (!c.accepted) {
            EXPECT_EQ(out, (std::array<std::uint8_t, 4>{1, 2, 3, 4})) << c.text;
        }
    }
}

TEST(IniRead, SectionsAndKeysMatchWithoutCase)
{
    // Blanks around "RecentFile" and around 7 are ignored.
    const auto ini = IniFile::parse("[setting]\r\ncolA=FF000000FF\r\nRecentFile = 7 \r\n");
    std::array<std::uint8_t, 4> colour{};
    EXPECT_TRUE(ini.readStruct("Setting", "ColA", colour));
    EXPECT_EQ(colour[0], 0xFF);
    EXPECT_EQ(ini.readInt("SETTING", "recentfile", 4), 7);
}

TEST(IniRead, IntegersLikeTheProfileFunctions)
{
    // Leading digits are read ("12ab" gives 12), and an empty or non-numeric value gives 0 rather
    // than the default. A value too large stops at 2147483647, and quotes are taken off. Only a
    // missing key or section gives the default.
    const auto ini = IniFile::parse("[S]\nA=12ab\nB=-3\nC=\nD=x\nE=99999999999\nF=\"5\"\n");
    EXPECT_EQ(ini.readInt("S", "A", 0), 12);
    EXPECT_EQ(ini.readInt("S", "B", 0), -3);
    EXPECT_EQ(ini.readInt("S", "C", 4), 0);
    EXPECT_EQ(ini.readInt("S", "D", 4), 0);
    EXPECT_EQ(ini.readInt("S", "E", 0), 2147483647);
    EXPECT_EQ(ini.readInt("S", "F", 0), 5);
    EXPECT_EQ(ini.readInt("S", "Missing", 4), 4);
    EXPECT_EQ(ini.readInt("Nope", "A", -1), -1);
}

TEST(IniRead, StringsAreCutToTheBufferAndTheFirstKeyWins)
{
    // The size counts room for a terminator, so 20 gives at most 19 characters; the default is cut
    // the same way, so 5 gives "0123". The first Name wins, and the line after ';' is a comment.
    const auto ini = IniFile::parse("[S]\nName=ABCDEFGHIJKLMNOPQRSTUVWXYZ0123\nName=second\n; Name=comment\n");
    EXPECT_EQ(ini.readString("S", "Name", "NewDoc", 20), "ABCDEFGHIJKLMNOPQRS");
    EXPECT_EQ(ini.readString("S", "Other", "NewDoc", 20), "NewDoc");
    EXPECT_EQ(ini.readString("S", "Other", "0123456789", 5), "0123");
}

TEST(IniWrite, OneKeyLeavesEveryOtherByteOfAHandWrittenFile)
{
    // The file mixes LF and CR LF line ends and has no end on its last line, so each edit shows
    // which bytes it leaves.
    const std::string original =
        "; hand-written\n[Setting]\r\nRecentFile=4\r\nUnknown = kept  \n\n[Other]\nx=1";
    auto ini = IniFile::parse(original);
    ini.writeString("setting", "recentfile", "9");
    EXPECT_EQ(ini.bytes(), "; hand-written\n[Setting]\r\nRecentFile=9\r\nUnknown = kept  \n\n[Other]\nx=1");

    // A new key goes after the section's last key, before the blank line, and is ended with CR LF
    // even though its neighbours end in LF.
    ini.writeInt("Setting", "New", -2);
    EXPECT_EQ(ini.bytes(), "; hand-written\n[Setting]\r\nRecentFile=9\r\nUnknown = kept  \nNew=-2\r\n\n[Other]\nx=1");

    ini.writeString("Third", "k", "v");
    EXPECT_EQ(ini.bytes(),
              "; hand-written\n[Setting]\r\nRecentFile=9\r\nUnknown = kept  \nNew=-2\r\n\n[Other]\nx=1\r\n"
              "[Third]\r\nk=v\r\n");
}

// One refused write: the section, key and value passed to writeString.
struct SplittingText {
    const char* name;
    std::string section, key, value;
};

void PrintTo(const SplittingText& c, std::ostream* os) { *os << c.name; }

class IniWriteRefuses : public ::testing::TestWithParam<SplittingText> {};

// A line break (or a zero byte) would end the line and start a key or a section of the
// writer's choosing: the write is refused and no byte changes.
TEST_P(IniWriteRefuses, TextsThatWouldSplitTheirLine)
{
    const std::string original = "[Tool]\r\nDimension=10\r\n";
    auto ini = IniFile::parse(original);
    const SplittingText& c = GetParam();
    EXPECT_FALSE(ini.writeString(c.section, c.key, c.value));
    EXPECT_EQ(ini.bytes(), original);
    // A refused write leaves the document usable; a good write right after it still succeeds.
    EXPECT_TRUE(ini.writeString("Tool", "Dimension", "12"));
}

INSTANTIATE_TEST_SUITE_P(
    Texts, IniWriteRefuses,
    ::testing::Values(SplittingText{"LfInValue", "Tool", "Dimension", "1\n[Injected]\nx=1"},
                      SplittingText{"CrInValue", "Tool", "Dimension", "1\r2"},
                      SplittingText{"NulInValue", "Tool", "Dimension", std::string("1\0" "2", 3)},
                      SplittingText{"LfInSection", "\n[Injected]\n", "Dimension", "1"},
                      SplittingText{"CrLfInKey", "Tool", "Dim\r\nension", "1"}),
    [](const auto& info) { return std::string(info.param.name); });

// Names no line could give back are refused like splitting texts: a section name with ']'
// (a tool's name among them) would add a new section at every write and never be found.
INSTANTIATE_TEST_SUITE_P(Names, IniWriteRefuses,
                         ::testing::Values(SplittingText{"BracketInSection", "D10]x", "Dimension", "1"},
                                           SplittingText{"EqualsInKey", "Tool", "Dim=x", "1"},
                                           SplittingText{"EmptyKey", "Tool", " ", "1"},
                                           SplittingText{"CommentKey", "Tool", ";Dimension", "1"},
                                           SplittingText{"KeyOpeningASection", "Tool", "[x", "]"}),
                         [](const auto& info) { return std::string(info.param.name); });

// Whatever is written reads back as it was, from the document and from its bytes: blanks
// at a value's ends and a value in quotes are kept by quotes that reading takes off, and
// names are found whatever blanks stand around them.
TEST(IniWrite, ValuesAndNamesReadBackAsWritten)
{
    // A value with blanks at either end or a leading quote, either kind, is wrapped in quotes. A
    // lone quote or an empty value is written bare, and blanks around names are dropped.
    struct Case {
        const char* section;
        const char* key;
        const char* value;
        const char* line;  // as the file holds it
    };
    const Case cases[] = {
        {"Tool", "Dimension", "plain text", "Dimension=plain text"},
        {"Tool", "Dimension", " 10 ", "Dimension=\" 10 \""},
        {"Tool", "Dimension", "\tx", "Dimension=\"\tx\""},
        {"Tool", "Dimension", "\"q\"", "Dimension=\"\"q\"\""},
        {"Tool", "Dimension", "'q'", "Dimension=\"'q'\""},
        {"Tool", "Dimension", "\"", "Dimension=\""},
        {"Tool", "Dimension", "", "Dimension="},
        {" Tool\t", " Dimension ", "2", "Dimension=2"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        auto ini = IniFile::parse("[Tool]\r\nDimension=1\r\nNext=3\r\n");
        ASSERT_TRUE(ini.writeString(c.section, c.key, c.value));
        EXPECT_EQ(ini.bytes(), std::string("[Tool]\r\n") + c.line + "\r\nNext=3\r\n");
        // Each value is read back both from the edited document and from its reparsed bytes, with
        // names in other case.
        EXPECT_EQ(ini.value(c.section, c.key), c.value);
        EXPECT_EQ(IniFile::parse(ini.bytes()).value("tool", "dimension"), c.value);
    }
}

TEST(IniFileOnDisk, ProfileWriteOfASplittingTextLeavesTheFile)
{
    testsupport::TempDir dir;
    const auto file = dir.write("Settings.ini", "[A]\r\nk=1\r\n");
    // The profile write is refused with invalid_argument and the file on disk keeps its old bytes.
    EXPECT_EQ(platform::profile::writeString(file, "A", "k", "2\n[B]"), std::errc::invalid_argument);
    EXPECT_EQ(dir.read("Settings.ini"), "[A]\r\nk=1\r\n");
}

TEST(IniWrite, RemovesKeysAndSections)
{
    auto ini = IniFile::parse("[A]\r\nk=1\r\nj=2\r\n[B]\r\nk=3\r\n");
    // removeKey drops only that key's line, and removeSection drops the header with all of its
    // keys.
    ini.removeKey("a", "K");
    ini.removeSection("b");
    EXPECT_EQ(ini.bytes(), "[A]\r\nj=2\r\n");
}

TEST(IniFileOnDisk, GbkTextSurvivesAWriteAndReadByteForByte)
{
    testsupport::TempDir dir;
    const auto file = dir / "Tool.ini";
    // Bytes outside ASCII go through unchanged as a section name and as a value.
    const std::string gbk = "\xB5\xB6\xBE\xDF T1 \x81\x40\xFE\xFE";  // 刀具 and edge pairs
    ASSERT_FALSE(platform::profile::writeString(file, "\xB5\xB6", "Name", gbk));
    EXPECT_EQ(platform::profile::readString(file, "\xB5\xB6", "Name", "", 255), gbk);
    EXPECT_EQ(dir.read("Tool.ini"), "[\xB5\xB6]\r\nName=" + gbk + "\r\n");
}

TEST(IniFileOnDisk, MissingFileReadsDefaults)
{
    testsupport::TempDir dir;
    std::error_code ec;
    // A failed load reports its error through ec but still gives an empty document that answers
    // with defaults.
    const auto ini = IniFile::load(dir / "none.ini", &ec);
    EXPECT_TRUE(ec);
    EXPECT_EQ(ini.readInt("Setting", "RecentFile", 4), 4);
}

TEST(IniFileOnDisk, GarbageAndBinaryLinesNeverBreakReading)
{
    using namespace std::string_literals;
    // Lines that are not sections or keys, like "[Setting" without its bracket, are skipped, and
    // the valid key after them is still found.
    std::string garbage = "\x00\x01[[]]\xFF\xFE=\r\r\n[Setting\n=novalue\n[Setting]\nRecentFile=3\n"s;
    garbage += std::string(1000, '\xC8');
    const auto ini = IniFile::parse(garbage);
    EXPECT_EQ(ini.readInt("Setting", "RecentFile", 4), 3);
    // Reading changed nothing: the bytes come back exactly as given.
    EXPECT_EQ(ini.bytes(), garbage);
}

TEST(IniWrite, SectionLookupsStayRightAcrossChanges)
{
    // Makes 50 sections, T0 to T49, then removes one and writes to others, so lookups must stay
    // right after the indexes shift.
    IniFile ini;
    for (int i = 0; i < 50; ++i) {
        ini.writeInt("T" + std::to_string(i), "n", i);
    }
    ini.removeSection("t10");
    ini.writeInt("T20", "m", 7);
    // t10 returns as a new section at the end, spelled as written here, which keeps the count at
    // 50.
    ini.writeInt("t10", "n", 100);  // re-added at the end
    EXPECT_EQ(ini.readInt("T9", "n", -1), 9);
    EXPECT_EQ(ini.readInt("T10", "n", -1), 100);
    EXPECT_EQ(ini.readInt("T11", "n", -1), 11);
    EXPECT_EQ(ini.readInt("T20", "m", -1), 7);
    EXPECT_EQ(ini.readInt("T21", "m", -1), -1);
    EXPECT_EQ(ini.sectionNames().size(), 50u);
    EXPECT_EQ(ini.sectionNames().back(), "t10");
}
