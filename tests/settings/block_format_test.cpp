// Colours, fonts and page set-up as the settings files store them: hex bytes plus a
// checksum byte, read back only when the stored size matches.

#include "settings/editor_settings.h"
#include "settings/simulator_settings.h"

#include "platform/ini_file.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

namespace {

using settings::Colour;

// Puts the section header the editor loader reads colours from in front of the given lines.
std::string editorFile(std::string_view settingLines)
{
    return "[Setting]\r\n" + std::string(settingLines);
}

TEST(BlockFormat, RedIsStoredAsItsFourBytesAndTheChecksum)
{
    testsupport::TempDir dir;
    settings::SimulatorSettings values;
    values.rapidColour = Colour::rgb(255, 0, 0);
    ASSERT_FALSE(settings::writeSimulatorSettings(dir.path(), values, true, false));

    const auto ini = platform::IniFile::load(dir / "Simulator.ini");
    // Red, green and blue are stored in that order, then a zero byte, then the checksum byte.
    EXPECT_EQ(ini.value("Setting", "colG0"), "FF000000FF");
    EXPECT_EQ(settings::loadSimulatorSettings(dir.path(), true).rapidColour, Colour::rgb(255, 0, 0));
}

TEST(BlockFormat, FontIsSixtyBytesFieldByFieldAndReadsBack)
{
    settings::LogFont font;
    font.height = -16;
    font.weight = 700;
    font.charSet = 134;
    font.pitchAndFamily = 49;
    font.faceName = "\xCB\xCE\xCC\xE5";  // a GBK face name

    platform::IniFile ini;
    std::array<std::uint8_t, settings::kLogFontBlockSize> bytes{};
    settings::putLogFont(bytes, font);
    ini.writeStruct("Setting", "LOGFONT", bytes);
    const std::string text = *ini.value("Setting", "LOGFONT");
    // 122 = 2 hex digits × (60 block bytes + 1 checksum byte).
    EXPECT_EQ(text.size(), 122u);
    // Height -16 as a 32-bit little-endian integer, weight 700 = 0x2BC at offset 16.
    EXPECT_EQ(text.substr(0, 8), "F0FFFFFF");
    // Byte offset 16 is hex-digit position 32, at two digits per byte.
    EXPECT_EQ(text.substr(32, 8), "BC020000");

    testsupport::TempDir dir;
    // save returns an error value that is false on success.
    ASSERT_FALSE(ini.save(dir / "Editor.ini"));
    EXPECT_EQ(settings::loadEditorSettings(dir.path()).textFont, font);
}

TEST(BlockFormat, PageSetupIsEightyFourBytes)
{
    settings::PageSetup page;
    page.structSize = 84;
    page.paperWidth = 21000;
    page.paperHeight = 29700;
    page.margins = {1000, 1500, 1000, 1500};
    page.customData = 7;

    platform::IniFile ini;
    std::array<std::uint8_t, settings::kPageSetupBlockSize> bytes{};
    settings::putPageSetup(bytes, page);
    ini.writeStruct("Print_Setting", "PAGESETUP", bytes);
    // 170 = 2 × (84 + 1).
    EXPECT_EQ(ini.value("Print_Setting", "PAGESETUP")->size(), 170u);

    testsupport::TempDir dir;
    ASSERT_FALSE(ini.save(dir / "Editor.ini"));
    EXPECT_EQ(settings::loadEditorSettings(dir.path()).pageSetup, page);
}

TEST(BlockFormat, BlockOfAnotherLengthOrChecksumLeavesTheMemberUnchanged)
{
    struct Case {
        const char* value;
        const char* why;
    };
    // Each value is wrong by size, checksum or digit count. The empty value checks that a key with
    // nothing after '=' is refused as well.
    const Case cases[] = {
        {"FF0000FF", "three bytes"},
        {"FF00000000FF", "five bytes"},
        {"FF000000FE", "wrong checksum"},
        {"FF000000F", "odd digit count"},
        {"", "empty"},
    };
    // The valid ColC after each bad ColB shows that one refused block does not stop later keys
    // from loading.
    for (const Case& c : cases) {
        testsupport::TempDir dir;
        dir.write("Editor.ini", editorFile("ColB=" + std::string(c.value) + "\r\nColC=00FF0000FF\r\n"));
        const auto editor = settings::loadEditorSettings(dir.path());
        // Index 1 is ColB and index 2 is ColC.
        EXPECT_EQ(editor.letterColours[1], Colour{}) << c.why;
        EXPECT_EQ(editor.letterColours[2], Colour::rgb(0, 255, 0)) << c.why;
    }
}

TEST(BlockFormat, KeysAndSectionsMatchWithoutRegardToCase)
{
    testsupport::TempDir dir;
    // The section is in lower case and the keys are in mixed case, yet both still match.
    dir.write("Editor.ini", "[setting]\r\ncolA=FF000000FF\r\nCOLLINENUM=0000FF00FF\r\n");
    const auto editor = settings::loadEditorSettings(dir.path());
    EXPECT_EQ(editor.letterColours[0], Colour::rgb(255, 0, 0));
    EXPECT_EQ(editor.lineNumberColour, Colour::rgb(0, 0, 255));
}

}  // namespace
