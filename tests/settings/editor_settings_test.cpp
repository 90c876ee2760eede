// Editor.ini: colours, fonts, display, autosave and printout options.

#include "settings/editor_settings.h"

#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <limits>

namespace {

using settings::Colour;

// Letter colours, the single colour, fonts and page set-up are left value-initialised. The other
// members get the values checked below.
TEST(EditorSettings, MissingFileGivesTheDocumentedDefaults)
{
    testsupport::TempDir dir;
    const auto e = settings::loadEditorSettings(dir.path());

    for (const Colour& c : e.letterColours) {
        EXPECT_EQ(c, Colour{});
    }
    EXPECT_EQ(e.singleColour, Colour{});
    // Readable without the file: black text on a white page, grey line numbers.
    EXPECT_EQ(e.editorBackground, Colour::rgb(255, 255, 255));
    EXPECT_EQ(e.lineNumberColour, Colour::rgb(128, 128, 128));
    EXPECT_EQ(e.lineNumberBackground, Colour::rgb(236, 236, 236));
    EXPECT_EQ(e.textFont, settings::LogFont{});
    EXPECT_EQ(e.lineNumberFont, settings::LogFont{});
    EXPECT_FALSE(e.singleColourInProgram);
    EXPECT_TRUE(e.showLineNumbers);
    EXPECT_TRUE(e.horizontalScrollBar);
    EXPECT_TRUE(e.verticalScrollBar);
    EXPECT_TRUE(e.promptBeforeIrreversible);
    EXPECT_FALSE(e.autoSave);
    EXPECT_EQ(e.autoSaveIntervalMinutes, 30);
    EXPECT_FALSE(e.promptToSave);
    EXPECT_FALSE(e.printHeader);
    EXPECT_TRUE(e.printFooter);
    EXPECT_EQ(e.footerItem, 0);  // page number
    EXPECT_EQ(e.footerPosition, 1);  // centre
    EXPECT_EQ(e.headerText, "");
    EXPECT_EQ(e.pageSetup, settings::PageSetup{});
    EXPECT_EQ(e.paperSize, 9);  // A4
    EXPECT_EQ(e.paperOrientation, 1);  // portrait
}

TEST(EditorSettings, PrintChoicesAreHeldToTheirRanges)
{
    testsupport::TempDir dir;
    // Items 7 and -1 become 4 and 0, so items run 0 to 4. Positions 3 and -3 become 2 and 0, so
    // positions run 0 to 2. The print flags are clamped too: 5 is on and -1 is off.
    dir.write("Editor.ini", "[Print_Setting]\r\nPrintingItemOnHeader=7\r\nPrintingItemOnFooter=-1\r\n"
                            "PosOfPrintOnHeader=3\r\nPosOfPrintOnFooter=-3\r\nbPrintHeader=5\r\nbPrintFooter=-1\r\n");
    const auto e = settings::loadEditorSettings(dir.path());
    EXPECT_EQ(e.headerItem, 4);
    EXPECT_EQ(e.footerItem, 0);
    EXPECT_EQ(e.headerPosition, 2);
    EXPECT_EQ(e.footerPosition, 0);
    EXPECT_TRUE(e.printHeader);
    EXPECT_FALSE(e.printFooter);
}

TEST(EditorSettings, AnyNonZeroFlagIsOn)
{
    testsupport::TempDir dir;
    // Unlike the print flags, these [Setting] flags are on for any non-zero value, so -1 and 2
    // read as on.
    dir.write("Editor.ini", "[Setting]\r\nbDisLineNumber=-1\r\nbHScroll=0\r\nAutoSave=2\r\n");
    const auto e = settings::loadEditorSettings(dir.path());
    EXPECT_TRUE(e.showLineNumbers);
    EXPECT_FALSE(e.horizontalScrollBar);
    EXPECT_TRUE(e.autoSave);
}

TEST(EditorSettings, HeaderTextKeepsAtMost254Bytes)
{
    testsupport::TempDir dir;
    // 300 bytes are stored and only the first 254 are kept.
    dir.write("Editor.ini", "[Print_Setting]\r\nstrHeader=" + std::string(300, 'h') + "\r\n");
    EXPECT_EQ(settings::loadEditorSettings(dir.path()).headerText, std::string(254, 'h'));
}

TEST(EditorSettings, AutosaveTimerNeverFiresAtOnceNorWraps)
{
    using std::chrono::milliseconds;
    // Minutes not above zero become one minute, so the timer never fires at once. 35791 × 60,000 =
    // 2,147,460,000 ms is the largest whole number of minutes under 2,147,483,647. One more minute
    // would give 2,147,520,000.
    const std::pair<int, milliseconds> cases[] = {
        {30, milliseconds(1'800'000)},
        {1, milliseconds(60'000)},
        {0, milliseconds(60'000)},
        {-5, milliseconds(60'000)},
        {std::numeric_limits<int>::min(), milliseconds(60'000)},
        // 40000 minutes would be 2.4e9 ms: beyond a 32-bit timer, so it is held to 35791.
        {40000, milliseconds(35791LL * 60'000)},
        {std::numeric_limits<int>::max(), milliseconds(35791LL * 60'000)},
    };
    for (const auto& [minutes, expected] : cases) {
        const milliseconds interval = settings::autoSaveTimerInterval(minutes);
        EXPECT_EQ(interval, expected) << minutes;
        // Every interval must fit a signed 32-bit millisecond count.
        EXPECT_LE(interval.count(), std::numeric_limits<std::int32_t>::max()) << minutes;
    }
}

}  // namespace

namespace {

// The sheet's writer: print choices clamped, texts as typed (read back so), the page set-up keys and
// unknown keys kept, a text that would break its line refused.
TEST(EditorSettingsWriter, WritesThePrintChoicesClampedAndKeepsTheOtherKeys)
{
    testsupport::TempDir dir;
    // PAPERSIZE and the unknown key Mine are not the writer's to change and must survive every
    // write.
    dir.write("Editor.ini", "[Print_Setting]\r\nPAPERSIZE=8\r\nMine=1\r\n");
    // Reused across cases, so only the fields set in each pass change.
    settings::EditorSettings values;
    struct Case {
        const char* name;
        int item;
        int position;
        const char* itemText;
        const char* positionText;
    };
    // Writing clamps to the same ranges as reading: item 9 becomes 4, position 7 becomes 2, and
    // negative values become 0.
    for (const Case& c : {Case{"in range", 3, 2, "3", "2"}, Case{"too high", 9, 7, "4", "2"},
                          Case{"negative", -1, -5, "0", "0"}}) {
        values.headerItem = c.item;
        values.footerPosition = c.position;
        values.headerText = " 第 1 页 ";
        // The writer returns false on success.
        ASSERT_FALSE(settings::writeEditorSettings(dir.path(), values, "")) << c.name;
        const std::string text = dir.read("Editor.ini");
        EXPECT_NE(text.find(std::string("PrintingItemOnHeader=") + c.itemText + "\r\n"), std::string::npos) << c.name;
        EXPECT_NE(text.find(std::string("PosOfPrintOnFooter=") + c.positionText + "\r\n"), std::string::npos) << c.name;
        // Blanks at the ends are kept by the quotes that reading takes off.
        EXPECT_NE(text.find("strHeader=\" 第 1 页 \"\r\n"), std::string::npos) << c.name;
        // Reading drops the quotes and gives back the blanks at both ends.
        EXPECT_EQ(settings::loadEditorSettings(dir.path()).headerText, " 第 1 页 ") << c.name;
        // Unknown keys stay in place and in their order.
        EXPECT_NE(text.find("PAPERSIZE=8\r\nMine=1\r\n"), std::string::npos) << c.name;
    }
    // Kept so the two refused writes can be shown to leave the file untouched.
    const std::string before = dir.read("Editor.ini");
    values.footerText = "two\r\nlines";
    // A CRLF in the footer text would split the stored line, so the writer returns true and writes
    // nothing.
    EXPECT_TRUE(settings::writeEditorSettings(dir.path(), values, ""));
    values.footerText.clear();
    // A line break in the third argument is refused the same way, even with the footer text
    // cleared.
    EXPECT_TRUE(settings::writeEditorSettings(dir.path(), values, "1\n"));
    EXPECT_EQ(dir.read("Editor.ini"), before);
}

TEST(EditorSettingsWriter, ThePromptFlagAlone)
{
    testsupport::TempDir dir;
    dir.write("Editor.ini", "[Setting]\r\nbPrompt=1\r\nColA=FF000000FF\r\n");
    // Only bPrompt changes. The other key and the line order stay byte for byte.
    ASSERT_FALSE(settings::writeIrreversiblePrompt(dir.path(), false));
    EXPECT_EQ(dir.read("Editor.ini"), "[Setting]\r\nbPrompt=0\r\nColA=FF000000FF\r\n");
}

}  // namespace
