// Settings files that are broken or cannot be read give the defaults, and a file that
// cannot be read is never overwritten.

#include "settings/cutting_settings.h"
#include "settings/editor_settings.h"
#include "settings/general_settings.h"
#include "settings/simulator_settings.h"

#include "platform/file_io.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

namespace {

using namespace std::string_literals;

// Makes every settings read fail with permission_denied while letting writes through, so the code
// under test sees a file that exists but cannot be read. It only takes effect while a
// ScopedFileFaultInjector holds it.
class UnreadableFiles final : public platform::FileFaultInjector {
public:
    std::error_code beforeRead(const std::filesystem::path&) override
    {
        return std::make_error_code(std::errc::permission_denied);
    }
    // An empty error_code means no fault. The permission_denied that the writers return below can
    // therefore only come from the read they make before writing.
    std::error_code beforeWrite(const std::filesystem::path&) override { return {}; }
};

// Checks four GeneralSettings fields against the loader's defaults. `why` is streamed into each
// failure so a failing case names itself.
void expectGeneralDefaults(const settings::GeneralSettings& g, const char* why)
{
    EXPECT_EQ(g.recentFileCount, 4) << why;
    EXPECT_TRUE(g.singleInstance) << why;
    EXPECT_EQ(g.defaultFileName, "NewDoc") << why;
    EXPECT_TRUE(g.metric) << why;
}

TEST(BadSettingsFiles, GarbageGivesTheDefaults)
{
    struct Case {
        std::string bytes;
        const char* why;
    };
    // Each byte pattern must give no value at all. The binary case uses the s suffix so the
    // std::string keeps its zero bytes; a plain literal would end at the first one. The last case
    // would set RecentFile and Unit if keys outside a section were read.
    const Case cases[] = {
        {"this is not a profile file\r\n=== \r\n[[[\r\n\x01\x02\x03", "garbage lines"},
        {"\x80\xFF\xFE\x81\x30\xA0\xFF[\xFF]\xFE\r\n\xFF=\x80", "bytes that are no GBK"},
        {"\0\0\0[Setting\0]\0RecentFile=1"s, "binary with zero bytes"},
        {"[Setting", "an unclosed section"},
        {"RecentFile=1\r\nUnit=0\r\n", "keys outside any section"},
    };
    for (const Case& c : cases) {
        // A fresh folder per case, so no file from an earlier case is left behind.
        testsupport::TempDir dir;
        dir.write("Quorel.ini", c.bytes);
        expectGeneralDefaults(settings::loadGeneralSettings(dir.path()), c.why);
    }
}

TEST(BadSettingsFiles, GarbageLinesAmongGoodOnesAreSkipped)
{
    testsupport::TempDir dir;
    // Junk lines sit between good keys. RecentFile=7 and Unit=0 must still apply, Unit=0 turning
    // metric off, while the absent DefaultFileName stays "NewDoc".
    dir.write("Quorel.ini", "[Setting]\r\n#!?\r\nRecentFile=7\r\n\xB0\xFF\xFF\r\n= no key\r\nUnit=0\r\n");
    const auto g = settings::loadGeneralSettings(dir.path());
    EXPECT_EQ(g.recentFileCount, 7);
    EXPECT_FALSE(g.metric);
    EXPECT_EQ(g.defaultFileName, "NewDoc");
}

TEST(BadSettingsFiles, TruncatedBlocksLeaveTheirMembersAsBefore)
{
    testsupport::TempDir dir;
    // A 60-byte block plus its checksum byte needs 2 × 61 = 122 digits, so 121 is an odd count and
    // is refused.
    const std::string font(121, 'A');  // one hex digit short of a 60-byte font block
    // ColA=FF0000 is three bytes with no checksum, and PAGESETUP=5400 is two bytes against an
    // 84-byte block. Each must leave its member value-initialised.
    dir.write("Editor.ini", "[Setting]\r\nLOGFONT=" + font + "\r\nColA=FF0000\r\n[Print_Setting]\r\nPAGESETUP=5400\r\n");
    const auto e = settings::loadEditorSettings(dir.path());
    EXPECT_EQ(e.textFont, settings::LogFont{});
    EXPECT_EQ(e.letterColours[0], settings::Colour{});
    EXPECT_EQ(e.pageSetup, settings::PageSetup{});

    // Three colours of four bytes need 12 bytes plus a checksum, 26 digits. The ten digits stored
    // here are refused, so the bands are the defaults for three.
    dir.write("CuttingSetting.ini", "[AllowanceColor]\r\nnumber=3\r\nColor=0000FF00FF\r\n");
    EXPECT_EQ(settings::loadCuttingSettings(dir.path(), true).allowance, settings::defaultAllowanceBands(3, true));
}

TEST(BadSettingsFiles, UnreadableFilesGiveTheDefaults)
{
    testsupport::TempDir dir;
    dir.write("Quorel.ini", "[Setting]\r\nRecentFile=8\r\nUnit=0\r\n");
    dir.write("Editor.ini", "[Setting]\r\nbHScroll=0\r\n");
    dir.write("Simulator.ini", "[MetricCutting]\r\nPartTolerance=0.3\r\n");
    // An empty folder. Loading from it gives what a missing Editor.ini yields, which serves as the
    // reference for the unreadable case.
    const testsupport::TempDir none;
    // Taken before the injector is installed, so the reference is not itself subject to the read
    // fault.
    const settings::EditorSettings withoutFile = settings::loadEditorSettings(none.path());
    UnreadableFiles faults;
    // From here until the end of the scope, every settings read fails.
    platform::ScopedFileFaultInjector guard(faults);

    // The file holds RecentFile=8 and Unit=0. Getting the defaults shows neither was read.
    expectGeneralDefaults(settings::loadGeneralSettings(dir.path()), "no read permission");
    const settings::EditorSettings editor = settings::loadEditorSettings(dir.path());
    // The file's bHScroll=0 would turn it off.
    EXPECT_TRUE(editor.horizontalScrollBar);
    // The colours a missing file gives, not black text on black.
    EXPECT_EQ(editor.editorBackground, withoutFile.editorBackground);
    EXPECT_EQ(editor.lineNumberColour, withoutFile.lineNumberColour);
    EXPECT_EQ(editor.lineNumberBackground, withoutFile.lineNumberBackground);
    EXPECT_NE(editor.editorBackground, settings::Colour{});
    // The stored 0.3 is ignored and the metric fallback text comes back.
    EXPECT_EQ(settings::loadSimulatorSettings(dir.path(), true).partTolerance, "0.05");
}

TEST(BadSettingsFiles, AFileThatCannotBeReadIsNotOverwritten)
{
    testsupport::TempDir dir;
    // Both a current and a [Default] section are stored, so any rewrite would show in the byte
    // comparison.
    const std::string original = "[Setting]\r\nRecentFile=8\r\n[Default]\r\nRecentFile=4\r\n";
    dir.write("Quorel.ini", original);
    {
        UnreadableFiles faults;
        platform::ScopedFileFaultInjector guard(faults);
        // The writer reports the failed read instead of putting a new file in place of the one it
        // could not read.
        EXPECT_EQ(settings::writeGeneralSettings(dir.path(), settings::GeneralSettings{}),
                  std::errc::permission_denied);
        // Simulator.ini was never created, as the check after the scope confirms.
        EXPECT_EQ(settings::writeControllerPath(dir.path(), "x.ctl"), std::errc::permission_denied);
    }
    EXPECT_EQ(dir.read("Quorel.ini"), original);
    EXPECT_FALSE(std::filesystem::exists(dir / "Simulator.ini"));
}

}  // namespace
