// Simulator.ini: tool-path options, the part tolerance of the unit, the stored tool, the
// controller path.

#include "settings/simulator_settings.h"

#include "platform/ini_file.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

namespace {

// With no Simulator.ini every field takes its default; the part tolerance default depends on the
// unit flag, "0.05" for true and "0.002" for false.
TEST(SimulatorSettings, MissingFileGivesTheDefaults)
{
    testsupport::TempDir dir;
    const auto s = settings::loadSimulatorSettings(dir.path(), true);
    EXPECT_TRUE(s.displayCoordinate);
    EXPECT_TRUE(s.shortcutMenu);
    EXPECT_TRUE(s.previewSelection);
    EXPECT_TRUE(s.displayProgress);
    EXPECT_EQ(s.pickingBoxSize, 5);
    EXPECT_EQ(s.lineWidth, 0);
    EXPECT_FALSE(s.decimalComma);
    EXPECT_EQ(s.partTolerance, "0.05");
    EXPECT_FALSE(s.currentTool.has_value());
    EXPECT_EQ(s.overCut, settings::OverCutBlock{});
    EXPECT_EQ(s.controllerPath, "");

    EXPECT_EQ(settings::loadSimulatorSettings(dir.path(), false).partTolerance, "0.002");
}

TEST(SimulatorSettings, PartToleranceIsHeldBetweenTheLowestAndHighestAndNormalised)
{
    // Traced through the table: values not above 0 or not a number become the lowest, 0.0001; 1
    // and above become the highest, 0.9999; overflow and underflow clamp the same way; trailing
    // zeros are dropped, a bare leading dot gets its 0, text after the number is ignored, and a
    // leading space and '+' are accepted.
    const std::pair<const char*, const char*> cases[] = {
        {"0", "0.0001"}, {"-3", "0.0001"}, {"abc", "0.0001"}, {"1.5", "0.9999"},
        {"1", "0.9999"}, {"0.0100", "0.01"}, {".5", "0.5"}, {"0.05mm", "0.05"},
        {"1e999", "0.9999"}, {"1e-999", "0.0001"}, {" +0.25", "0.25"},
    };
    for (const auto& [stored, expected] : cases) {
        testsupport::TempDir dir;
        dir.write("Simulator.ini", "[MetricCutting]\r\nPartTolerance=" + std::string(stored) + "\r\n");
        EXPECT_EQ(settings::loadSimulatorSettings(dir.path(), true).partTolerance, expected) << stored;
    }
}

TEST(SimulatorSettings, TheUnitPicksItsSection)
{
    testsupport::TempDir dir;
    // Both sections exist; the unit flag alone decides which PartTolerance is read.
    dir.write("Simulator.ini", "[MetricCutting]\r\nPartTolerance=0.04\r\n[EnglishCutting]\r\nPartTolerance=0.0015\r\n");
    EXPECT_EQ(settings::loadSimulatorSettings(dir.path(), true).partTolerance, "0.04");
    EXPECT_EQ(settings::loadSimulatorSettings(dir.path(), false).partTolerance, "0.0015");
}

TEST(SimulatorSettings, RangesOfTheViewOptions)
{
    testsupport::TempDir dir;
    // Each value is out of range: SizeOfPickingBox 11 is held to 10 and LineWidth -4 to 0,
    // DecimalDot 3 counts as on, and bPreviewSelection -2, being non-zero, counts as on at
    // start-up.
    dir.write("Simulator.ini", "[Setting]\r\nSizeOfPickingBox=11\r\nLineWidth=-4\r\nDecimalDot=3\r\n"
                               "bShortcutMenu=0\r\nbPreviewSelection=-2\r\n");
    const auto s = settings::loadSimulatorSettings(dir.path(), true);
    EXPECT_EQ(s.pickingBoxSize, 10);
    EXPECT_EQ(s.lineWidth, 0);
    EXPECT_TRUE(s.decimalComma);
    EXPECT_FALSE(s.shortcutMenu);
    EXPECT_TRUE(s.previewSelection);
}

// The tool comes back only when both Dimension and Paramerter are in the unit's section and the
// block has exactly kToolBlockSize bytes; the English load finds neither key.
TEST(SimulatorSettings, StoredToolNeedsBothItsTextAndItsBlock)
{
    platform::IniFile ini;
    std::array<std::uint8_t, settings::kToolBlockSize> block{};
    block[0] = 'T';
    ini.writeString("MetricCutting", "Dimension", "10\x11\x11\x11" "50");
    ini.writeStruct("MetricCutting", "Paramerter", block);
    testsupport::TempDir dir;
    ASSERT_FALSE(ini.save(dir / "Simulator.ini"));

    const auto s = settings::loadSimulatorSettings(dir.path(), true);
    ASSERT_TRUE(s.currentTool.has_value());
    EXPECT_EQ(s.currentTool->dimension, "10\x11\x11\x11" "50");
    EXPECT_EQ(s.currentTool->parameters, block);
    EXPECT_FALSE(settings::loadSimulatorSettings(dir.path(), false).currentTool.has_value());

    // Dimension is still present, but the block of the wrong size alone leaves the tool absent.
    ini.writeString("MetricCutting", "Paramerter", "00FF");  // a block of another size
    ASSERT_FALSE(ini.save(dir / "Simulator.ini"));
    EXPECT_FALSE(settings::loadSimulatorSettings(dir.path(), true).currentTool.has_value());
}

// The path text is returned as it stands, backslashes included, with nothing resolved.
TEST(SimulatorSettings, ControllerPathIsKeptAsStored)
{
    testsupport::TempDir dir;
    dir.write("Simulator.ini", "[MachAndController]\r\nconfiguration=\\Controller\\Siemens.ctl\r\n");
    EXPECT_EQ(settings::loadSimulatorSettings(dir.path(), true).controllerPath, "\\Controller\\Siemens.ctl");
}

// The settings page reads the same keys, but shows a negative flag off; its factory copy
// is Default, and the factory tolerance of the unit restores the unit's default for a
// value not above 0.
TEST(SimulatorSettings, ThePageReadsTheOptionsOrTheirFactoryCopy)
{
    using settings::SettingsSource;
    testsupport::TempDir dir;
    dir.write("Simulator.ini",
              "[Setting]\r\ncolG1=00FF0000FF\r\nbShortcutMenu=-2\r\nSizeOfPickingBox=15\r\nLineWidth=-2\r\n"
              "DecimalDot=7\r\n[Default]\r\ncolG1=0000FF00FF\r\nbShortcutMenu=0\r\nSizeOfPickingBox=3\r\n"
              "[MetricCutting]\r\nPartTolerance=0.0500\r\n[DefaultMetic]\r\nPartTolerance=0\r\n"
              "[EnglishCutting]\r\nPartTolerance=abc\r\n[DefaultEnglish]\r\nPartTolerance=1.5\r\n");
    // start supplies the fields the file has no key for, here the background, since there is no
    // colBG.
    settings::SimulatorSettings start;
    start.background = settings::Colour::rgb(1, 2, 3);

    // Current reads [Setting] and the unit's cutting section under the start-up ranges: 15 becomes
    // 10, -2 becomes 0, 7 counts as a decimal comma and "0.0500" loses its trailing zeros.
    const auto current = settings::loadSimulatorPageSettings(dir.path(), true, SettingsSource::Current, start);
    EXPECT_EQ(current.feedColour, settings::Colour::rgb(0, 255, 0));
    EXPECT_EQ(current.background, start.background);  // no colBG: kept
    EXPECT_FALSE(current.shortcutMenu);                // -2 shows off
    EXPECT_TRUE(current.displayCoordinate);
    EXPECT_EQ(current.pickingBoxSize, 10);
    EXPECT_EQ(current.lineWidth, 0);
    EXPECT_TRUE(current.decimalComma);
    EXPECT_EQ(current.partTolerance, "0.05");
    EXPECT_TRUE(settings::loadSimulatorSettings(dir.path(), true).shortcutMenu);  // the start-up's rule
    // The English section holds "abc", which is held to the lowest tolerance.
    EXPECT_EQ(settings::loadSimulatorPageSettings(dir.path(), false, SettingsSource::Current).partTolerance,
              "0.0001");

    // Factory reads [Default] and [DefaultMetic] instead; rapidColour, absent from [Default],
    // comes from current, and DefaultMetic's 0 gives the metric default "0.05".
    const auto factory = settings::loadSimulatorPageSettings(dir.path(), true, SettingsSource::Factory, current);
    EXPECT_EQ(factory.feedColour, settings::Colour::rgb(0, 0, 255));
    EXPECT_EQ(factory.rapidColour, current.rapidColour);
    EXPECT_FALSE(factory.shortcutMenu);
    EXPECT_TRUE(factory.previewSelection);
    EXPECT_EQ(factory.pickingBoxSize, 3);
    EXPECT_FALSE(factory.decimalComma);  // missing: the default
    EXPECT_EQ(factory.partTolerance, "0.05");
    // DefaultEnglish's 1.5 is held to the highest, 0.9999, and with no file the English factory
    // tolerance is the English default.
    EXPECT_EQ(settings::loadSimulatorPageSettings(dir.path(), false, SettingsSource::Factory).partTolerance,
              "0.9999");
    testsupport::TempDir empty;
    EXPECT_EQ(settings::loadSimulatorPageSettings(empty.path(), false, SettingsSource::Factory).partTolerance,
              "0.002");
}

}  // namespace
