// What the settings commands write, and that a write touches nothing else in the file.

#include "settings/cutting_settings.h"
#include "settings/general_settings.h"
#include "settings/simulator_settings.h"

#include "platform/ini_file.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

namespace {

// Starting from the loaded defaults and changing two fields, the whole file is compared byte for
// byte, which pins the section header, the order of all nineteen keys and the CRLF after each
// line; RecentFile=6 is the changed recentFileCount.
TEST(SettingsWrites, GeneralSettingsWritesItsNineteenKeysInOrder)
{
    testsupport::TempDir dir;
    testsupport::TempDir empty;
    auto g = settings::loadGeneralSettings(empty.path());
    g.recentFileCount = 6;
    g.metric = false;
    // Each write command returns a value that tests false on success and equals a std::errc on
    // refusal, as the later tests compare.
    ASSERT_FALSE(settings::writeGeneralSettings(dir.path(), g));
    EXPECT_EQ(dir.read("Quorel.ini"),
              "[Setting]\r\nRecentFile=6\r\nbRecentFiles=1\r\nShowMaxWindow=1\r\nCheckCompatible=0\r\n"
              "ConfirmWhenExit=1\r\nConfirmWhenCloseDoc=1\r\nSingleInstance=1\r\nChildWindowForMonitor=0\r\n"
              "CheckGrammar=1\r\nDisTotalPath=1\r\nDisLargeIcons=0\r\nDisTextToolbar=0\r\nDefaultFileName=NewDoc\r\n"
              "IntegerBits=2\r\nDecimalBits=2\r\nLeadZero=0\r\nTrailZero=0\r\nSign=0\r\nUnit=0\r\n");
}

// The name is written and read as raw bytes with no change of encoding, so the file holds exactly
// these bytes and the load returns them unchanged.
TEST(SettingsWrites, GbkTextSurvivesWriteAndReadByteForByte)
{
    testsupport::TempDir dir;
    settings::GeneralSettings g;
    g.defaultFileName = "\xD0\xC2\xCE\xC4\xBC\xFE\x80\xFF";  // "新文件", then bytes GBK has no use for
    ASSERT_FALSE(settings::writeGeneralSettings(dir.path(), g));
    EXPECT_NE(dir.read("Quorel.ini").find("DefaultFileName=\xD0\xC2\xCE\xC4\xBC\xFE\x80\xFF\r\n"), std::string::npos);
    EXPECT_EQ(settings::loadGeneralSettings(dir.path()).defaultFileName, g.defaultFileName);
}

TEST(SettingsWrites, WritingOneKeyLeavesTheRestOfAHandWrittenFileByteIdentical)
{
    testsupport::TempDir dir;
    // The file mixes CRLF and bare LF line ends, spaces around '=', comment lines, a blank line, a
    // value with non-ASCII bytes and a last line with no line end; the write may rewrite none of
    // it.
    const std::string before =
        "; machine set-up\r\n"
        "[Setting]\n"
        "colG0 = FF000000FF\n"
        "Custom=kept \xB1\xA3\xC1\xF4\r\n"
        "\r\n"
        "[MachAndController]\r\n"
        "configuration=\\Controller\\Fanuc.ctl\r\n"
        "  ; trailing comment\r\n"
        "[Other]\r\n"
        "x=1";
    dir.write("Simulator.ini", before);
    ASSERT_FALSE(settings::writeControllerPath(dir.path(), "\\Controller\\Mazak.ctl"));

    std::string expected = before;
    const std::string oldLine = "configuration=\\Controller\\Fanuc.ctl";
    // The expected text is the original with only the configuration value swapped, so any other
    // difference fails the comparison, such as a normalised line end or a line end added after
    // "x=1".
    expected.replace(expected.find(oldLine), oldLine.size(), "configuration=\\Controller\\Mazak.ctl");
    EXPECT_EQ(dir.read("Simulator.ini"), expected);
}

// Accepted lengths run from 1 to 254 characters: an empty path and one of 255 are refused with
// invalid_argument, and one of 254 is written and loaded back untruncated.
TEST(SettingsWrites, ControllerPathOfBadLengthWritesNothing)
{
    testsupport::TempDir dir;
    dir.write("Simulator.ini", "[MachAndController]\r\nconfiguration=a.ctl\r\n");
    EXPECT_EQ(settings::writeControllerPath(dir.path(), ""), std::errc::invalid_argument);
    EXPECT_EQ(settings::writeControllerPath(dir.path(), std::string(255, 'p')), std::errc::invalid_argument);
    EXPECT_FALSE(settings::writeControllerPath(dir.path(), std::string(254, 'p')));
    EXPECT_EQ(settings::loadSimulatorSettings(dir.path(), true).controllerPath, std::string(254, 'p'));
}

// Each write command refuses a text holding a line break with invalid_argument and leaves the file
// unchanged; written raw, a value like the one below would add its own section header and key.
TEST(SettingsWrites, TextsWithLineBreaksAreRefusedBeforeAnythingIsWritten)
{
    testsupport::TempDir dir;
    const std::string original = "[Setting]\r\nRecentFile=8\r\n";
    dir.write("Quorel.ini", original);
    // An existing empty Simulator.ini, so the last check shows it stayed empty rather than merely
    // absent.
    dir.write("Simulator.ini", "");

    settings::GeneralSettings g;
    g.defaultFileName = "a\r\n[Setting]\r\nUnit=0";
    EXPECT_EQ(settings::writeGeneralSettings(dir.path(), g), std::errc::invalid_argument);
    EXPECT_EQ(dir.read("Quorel.ini"), original);

    // The controller path, the part tolerance and the stored tool's dimension text are each
    // refused for a line break; the tool's text is checked with the last flag true.
    EXPECT_EQ(settings::writeControllerPath(dir.path(), "a.ctl\nconfiguration=b.ctl"), std::errc::invalid_argument);
    settings::SimulatorSettings s;
    s.partTolerance = "0.1\n";
    EXPECT_EQ(settings::writeSimulatorSettings(dir.path(), s, true, false), std::errc::invalid_argument);
    s.partTolerance = "0.1";
    s.currentTool = settings::StoredToolKeys{"6\n", {}};
    EXPECT_EQ(settings::writeSimulatorSettings(dir.path(), s, true, true), std::errc::invalid_argument);
    EXPECT_EQ(dir.read("Simulator.ini"), "");
}

// With the last flag false the stored tool is left out of the file, and a later write with it true
// adds it; the picking box size of 14 is held to 10 on the way.
TEST(SettingsWrites, SimulatorSettingsRoundTripAndWriteTheToolOnlyWhenChanged)
{
    testsupport::TempDir dir;
    settings::SimulatorSettings s;
    s.feedColour = settings::Colour::rgb(0, 255, 0);
    s.pickingBoxSize = 14;  // held to 10 as the command does
    s.lineWidth = 2;
    s.partTolerance = "0.03";
    s.overCut[0] = 0x42;
    s.currentTool = settings::StoredToolKeys{"6\x11\x11\x11" "40", {}};

    ASSERT_FALSE(settings::writeSimulatorSettings(dir.path(), s, false, false));
    auto back = settings::loadSimulatorSettings(dir.path(), false);
    EXPECT_EQ(back.feedColour, s.feedColour);
    EXPECT_EQ(back.pickingBoxSize, 10);
    EXPECT_EQ(back.lineWidth, 2);
    EXPECT_EQ(back.partTolerance, "0.03");
    EXPECT_EQ(back.overCut, s.overCut);
    EXPECT_FALSE(back.currentTool.has_value());
    // After this write with both flags false the file has no MetricCutting section at all.
    EXPECT_FALSE(platform::IniFile::load(dir / "Simulator.ini").hasSection("MetricCutting"));

    ASSERT_FALSE(settings::writeSimulatorSettings(dir.path(), s, false, true));
    back = settings::loadSimulatorSettings(dir.path(), false);
    EXPECT_EQ(back.currentTool, s.currentTool);
}

TEST(SettingsWrites, CuttingSettingsRoundTrip)
{
    testsupport::TempDir dir;
    settings::CuttingSettings c;
    c.stockColour = settings::Colour::rgb(0, 255, 0);
    c.cutTolerance = 0.2f;
    c.modelTolerance = 0.005f;
    c.toolTransparent = true;
    c.allowance = settings::defaultAllowanceBands(5, true);
    // Moving the first limit off its default shows the bands are read from the file.
    c.allowance.limits[0] = 0.04f;

    ASSERT_FALSE(settings::writeCuttingSettings(dir.path(), c, true, false));
    const auto ini = platform::IniFile::load(dir / "CuttingSetting.ini");
    EXPECT_EQ(ini.value("MetricCutting", "CutTolerance"), "0.2");
    EXPECT_EQ(ini.value("AllowanceColor", "number"), "5");
    // Five bands of four bytes each, at two characters a byte, give 5 × 4 × 2 = 40 characters,
    // plus two more.
    EXPECT_EQ(ini.value("AllowanceColor", "Color")->size(), 5u * 4 * 2 + 2);

    const auto back = settings::loadCuttingSettings(dir.path(), true);
    EXPECT_EQ(back.stockColour, c.stockColour);
    EXPECT_EQ(back.cutTolerance, 0.2f);
    EXPECT_TRUE(back.toolTransparent);
    EXPECT_FALSE(back.priority);
    EXPECT_EQ(back.allowance, c.allowance);
}

// Tolerances are written as plain decimal text: 0.00001f becomes "0.00001", not an exponent form,
// and the untouched English default model tolerance becomes "0.0001".
TEST(SettingsWrites, CuttingTolerancesAreWrittenAsDecimalTexts)
{
    testsupport::TempDir dir;
    settings::CuttingSettings c = settings::loadCuttingSettings(dir.path(), false);
    c.cutTolerance = 0.00001f;
    ASSERT_FALSE(settings::writeCuttingSettings(dir.path(), c, false, false));
    const auto ini = platform::IniFile::load(dir / "CuttingSetting.ini");
    EXPECT_EQ(ini.value("EnglishCutting", "CutTolerance"), "0.00001");
    EXPECT_EQ(ini.value("EnglishCutting", "ModelTolerance"), "0.0001");
}

// Bands whose limits list is one short, or bands left empty, are refused with invalid_argument,
// and neither attempt creates CuttingSetting.ini.
TEST(SettingsWrites, CuttingBandsThatDoNotMatchAreRefused)
{
    testsupport::TempDir dir;
    settings::CuttingSettings c;
    c.allowance = settings::defaultAllowanceBands(3, true);
    c.allowance.limits.pop_back();
    EXPECT_EQ(settings::writeCuttingSettings(dir.path(), c, true, false), std::errc::invalid_argument);
    c.allowance = {};
    EXPECT_EQ(settings::writeCuttingSettings(dir.path(), c, true, false), std::errc::invalid_argument);
    EXPECT_FALSE(std::filesystem::exists(dir / "CuttingSetting.ini"));
}

}  // namespace
