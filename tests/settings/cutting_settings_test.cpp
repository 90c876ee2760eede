// CuttingSetting.ini: tolerances, options and the machining-allowance bands.

#include "settings/cutting_settings.h"

#include "platform/ini_file.h"
#include "platform/le_bytes.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

namespace {

using settings::Colour;

// Writes the bytes as CuttingSetting.ini in a fresh folder and loads them. With empty bytes the
// file has no sections, so every key is missing.
settings::CuttingSettings loadWith(std::string_view bytes, bool metric = true)
{
    testsupport::TempDir dir;
    dir.write("CuttingSetting.ini", bytes);
    return settings::loadCuttingSettings(dir.path(), metric);
}

TEST(CuttingSettings, MissingFileGivesTheDefaults)
{
    const auto metric = loadWith("");
    EXPECT_EQ(metric.cutTolerance, 0.25f);
    EXPECT_EQ(metric.modelTolerance, 0.005f);
    EXPECT_TRUE(metric.priority);
    EXPECT_TRUE(metric.cuttingMode);
    EXPECT_TRUE(metric.displayProgress);
    EXPECT_TRUE(metric.displayTool);
    EXPECT_FALSE(metric.toolTransparent);
    EXPECT_TRUE(metric.accelerate);
    EXPECT_EQ(metric.allowance, settings::defaultAllowanceBands(4, true));
    // No default tool is set unless the file stores one.
    EXPECT_FALSE(metric.defaultTool.has_value());

    const auto inch = loadWith("", false);
    EXPECT_EQ(inch.cutTolerance, 0.01f);
    EXPECT_EQ(inch.modelTolerance, 0.0001f);
    EXPECT_EQ(inch.allowance, settings::defaultAllowanceBands(4, false));
}

TEST(CuttingSettings, ToleranceNotAboveZeroTakesTheUnitDefault)
{
    // -1 and 0 are not above zero, so each falls back to the metric default.
    const auto metric = loadWith("[MetricCutting]\r\nCutTolerance=-1\r\nModelTolerance=0\r\n");
    EXPECT_EQ(metric.cutTolerance, 0.25f);
    EXPECT_EQ(metric.modelTolerance, 0.005f);
    // 1e39 is beyond the float range and "abc" is no number. Both are refused like a value not
    // above zero.
    const auto huge = loadWith("[MetricCutting]\r\nCutTolerance=1e39\r\nModelTolerance=abc\r\n");
    EXPECT_EQ(huge.cutTolerance, 0.25f);
    EXPECT_EQ(huge.modelTolerance, 0.005f);
    // Inch values come from [EnglishCutting]. The valid 0.0002 is kept while -1 falls back.
    const auto inch = loadWith("[EnglishCutting]\r\nCutTolerance=-1\r\nModelTolerance=0.0002\r\n", false);
    EXPECT_EQ(inch.cutTolerance, 0.01f);
    EXPECT_EQ(inch.modelTolerance, 0.0002f);
}

TEST(CuttingSettings, DefaultBandsFollowTheCount)
{
    const auto blue = Colour::rgb(0, 0, 255), cyan = Colour::rgb(0, 255, 255), yellow = Colour::rgb(255, 255, 0),
               green = Colour::rgb(0, 255, 0), magenta = Colour::rgb(255, 0, 255), red = Colour::rgb(255, 0, 0);
    struct Case {
        int count;
        std::vector<Colour> colours;
        std::vector<float> limits;
    };
    // Limits fall in steps of 0.01 from positive to negative. A count outside two to six, such as
    // 7, gets the four-band set.
    const Case cases[] = {
        {2, {blue, red}, {0.01f, -0.01f}},
        {3, {blue, green, red}, {0.01f, -0.01f, -0.02f}},
        {4, {blue, yellow, green, red}, {0.02f, 0.01f, -0.01f, -0.02f}},
        {5, {blue, cyan, green, magenta, red}, {0.02f, 0.01f, -0.01f, -0.02f, -0.03f}},
        {6, {blue, cyan, yellow, green, magenta, red}, {0.03f, 0.02f, 0.01f, -0.01f, -0.02f, -0.03f}},
        {7, {blue, yellow, green, red}, {0.02f, 0.01f, -0.01f, -0.02f}},
    };
    for (const Case& c : cases) {
        const auto bands = settings::defaultAllowanceBands(c.count, true);
        EXPECT_EQ(bands.colours, c.colours) << c.count;
        EXPECT_EQ(bands.limits, c.limits) << c.count;
        const auto inch = settings::defaultAllowanceBands(c.count, false);
        ASSERT_EQ(inch.limits.size(), c.limits.size());
        // Inch limits are the metric ones divided by 25.4. EXPECT_FLOAT_EQ allows for the last-bit
        // difference the division may bring.
        EXPECT_FLOAT_EQ(inch.limits.front(), c.limits.front() / 25.4f);
    }
}

TEST(CuttingSettings, BandCountOutsideTwoToSixIsFour)
{
    // 7 and 1 are out of range, -3 is negative and "x" is no number. Each gives four bands.
    for (const char* stored : {"7", "1", "-3", "x"}) {
        const auto c = loadWith("[AllowanceColor]\r\nnumber=" + std::string(stored) + "\r\n");
        EXPECT_EQ(c.allowance.count(), 4) << stored;
        EXPECT_EQ(c.allowance.limits.size(), 4u) << stored;
    }
}

TEST(CuttingSettings, StoredBandsOfTheCountAreUsedOtherSizesStartFromTheDefaults)
{
    platform::IniFile ini;
    ini.writeInt("AllowanceColor", "number", 2);
    // Eight bytes are two colours of four bytes each, matching number=2, so the stored colours are
    // used.
    ini.writeStruct("AllowanceColor", "Color", std::array<std::uint8_t, 8>{1, 2, 3, 0, 4, 5, 6, 0});
    std::array<std::uint8_t, 12> limits{};  // three floats for two bands: another size
    platform::le::putF32(limits, 0, 0.5f);
    // Two bands need 8 bytes of limits, not 12. The limits are therefore checked apart from the
    // colours and fall back to the defaults.
    ini.writeStruct("MetricCutting", "Allowance", limits);

    const auto c = loadWith(ini.bytes());
    EXPECT_EQ(c.allowance.colours, (std::vector<Colour>{Colour::rgb(1, 2, 3), Colour::rgb(4, 5, 6)}));
    EXPECT_EQ(c.allowance.limits, settings::defaultAllowanceBands(2, true).limits);
}

}  // namespace
