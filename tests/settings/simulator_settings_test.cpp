// Simulator.ini: tool-path options, the part tolerance of the unit, the stored tool, the
// controller path.

#include "settings/simulator_settings.h"

#include "platform/ini_file.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

namespace {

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
    dir.write("Simulator.ini", "[MetricCutting]\r\nPartTolerance=0.04\r\n[EnglishCutting]\r\nPartTolerance=0.0015\r\n");
    EXPECT_EQ(settings::loadSimulatorSettings(dir.path(), true).partTolerance, "0.04");
    EXPECT_EQ(settings::loadSimulatorSettings(dir.path(), false).partTolerance, "0.0015");
}

TEST(SimulatorSettings, RangesOfTheViewOptions)
{
    testsupport::TempDir dir;
    dir.write("Simulator.ini", "[Setting]\r\nSizeOfPickingBox=11\r\nLineWidth=-4\r\nDecimalDot=3\r\n"
                               "bShortcutMenu=0\r\nbPreviewSelection=-2\r\n");
    const auto s = settings::loadSimulatorSettings(dir.path(), true);
    EXPECT_EQ(s.pickingBoxSize, 10);
    EXPECT_EQ(s.lineWidth, 0);
    EXPECT_TRUE(s.decimalComma);
    EXPECT_FALSE(s.shortcutMenu);
    EXPECT_TRUE(s.previewSelection);
}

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

    ini.writeString("MetricCutting", "Paramerter", "00FF");  // a block of another size
    ASSERT_FALSE(ini.save(dir / "Simulator.ini"));
    EXPECT_FALSE(settings::loadSimulatorSettings(dir.path(), true).currentTool.has_value());
}

TEST(SimulatorSettings, ControllerPathIsKeptAsStored)
{
    testsupport::TempDir dir;
    dir.write("Simulator.ini", "[MachAndController]\r\nconfiguration=\\Controller\\Siemens.ctl\r\n");
    EXPECT_EQ(settings::loadSimulatorSettings(dir.path(), true).controllerPath, "\\Controller\\Siemens.ctl");
}

}  // namespace
