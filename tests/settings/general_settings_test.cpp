// Quorel.ini: general options, number format and unit, as the start-up loader reads them.

#include "settings/general_settings.h"

#include "support/temp_dir.h"

#include <gtest/gtest.h>

namespace {

// Prefixes the [Setting] header so each test gives only its key lines.
settings::GeneralSettings loadWith(std::string_view settingLines)
{
    testsupport::TempDir dir;
    dir.write("Quorel.ini", "[Setting]\r\n" + std::string(settingLines));
    return settings::loadGeneralSettings(dir.path());
}

TEST(GeneralSettings, MissingFileGivesTheDefaults)
{
    testsupport::TempDir dir;
    const auto g = settings::loadGeneralSettings(dir.path());
    EXPECT_EQ(g.recentFileCount, 4);
    EXPECT_TRUE(g.recentFiles);
    EXPECT_TRUE(g.showMaxWindow);
    EXPECT_FALSE(g.checkCompatible);
    EXPECT_TRUE(g.singleInstance);
    EXPECT_EQ(g.defaultFileName, "NewDoc");
    EXPECT_EQ(g.integerBits, 2);
    EXPECT_EQ(g.decimalBits, 2);
    EXPECT_TRUE(g.metric);
}

TEST(GeneralSettings, RecentFileCountIsHeldToZeroToNine)
{
    // 15 and -2 are clamped, while the bounds 0 and 9 are kept as stored.
    const std::pair<const char*, int> cases[] = {{"15", 9}, {"-2", 0}, {"0", 0}, {"9", 9}, {"3", 3}};
    for (const auto& [stored, expected] : cases) {
        EXPECT_EQ(loadWith("RecentFile=" + std::string(stored) + "\r\n").recentFileCount, expected) << stored;
    }
}

TEST(GeneralSettings, NumberFormatIsHeldToItsRanges)
{
    // IntegerBits 7 becomes 4 and DecimalBits -1 becomes 0. LeadZero 5 and TrailZero -1 are
    // clamped to on and off rather than tested for non-zero.
    const auto g = loadWith("IntegerBits=7\r\nDecimalBits=-1\r\nLeadZero=5\r\nTrailZero=-1\r\nSign=1\r\n");
    EXPECT_EQ(g.integerBits, 4);
    EXPECT_EQ(g.decimalBits, 0);
    EXPECT_TRUE(g.leadZero);
    EXPECT_FALSE(g.trailZero);
    EXPECT_TRUE(g.sign);
}

TEST(GeneralSettings, DefaultFileNameKeepsAtMostNineteenBytes)
{
    // 30 bytes are cut to 19.
    EXPECT_EQ(loadWith("DefaultFileName=ABCDEFGHIJKLMNOPQRSTUVWXYZ0123\r\n").defaultFileName, "ABCDEFGHIJKLMNOPQRS");
    // Two letters and nine GBK characters: byte 19 is a lead byte, so the cut ends before it.
    const std::string gbk = "AB\xCE\xC4\xBC\xFE\xCE\xC4\xBC\xFE\xCE\xC4\xBC\xFE\xCE\xC4\xBC\xFE\xCE\xC4";
    // The cut gives 18 bytes, so no double-byte character is split.
    EXPECT_EQ(loadWith("DefaultFileName=" + gbk + "\r\n").defaultFileName, gbk.substr(0, 18));
}

TEST(GeneralSettings, UnitZeroIsInchAnyOtherValueMillimetre)
{
    const auto inch = loadWith("Unit=0\r\n");
    EXPECT_FALSE(inch.metric);
    // In inch the small length is the metric 0.001 divided by 25.4.
    EXPECT_EQ(inch.smallLength(), static_cast<float>(0.001 / 25.4));
    EXPECT_EQ(settings::unitSection(inch.metric), "EnglishCutting");

    const auto five = loadWith("Unit=5\r\n");
    // Only 0 selects inch, so 5 reads as metric.
    EXPECT_TRUE(five.metric);
    EXPECT_EQ(five.smallLength(), 0.001f);
    EXPECT_EQ(settings::unitSection(five.metric), "MetricCutting");
}

TEST(GeneralSettings, FactorySourceReadsSectionDefault)
{
    testsupport::TempDir dir;
    dir.write("Quorel.ini", "[Setting]\r\nRecentFile=1\r\nDefaultFileName=Mine\r\n"
                            "[Default]\r\nRecentFile=12\r\nDefaultFileName=Factory\r\n");
    const auto current = settings::loadGeneralSettings(dir.path());
    // Factory reads [Default] instead of [Setting]. Its RecentFile=12 is clamped to 9 just like a
    // current value.
    const auto factory = settings::loadGeneralSettings(dir.path(), settings::SettingsSource::Factory);
    EXPECT_EQ(current.recentFileCount, 1);
    EXPECT_EQ(current.defaultFileName, "Mine");
    EXPECT_EQ(factory.recentFileCount, 9);
    EXPECT_EQ(factory.defaultFileName, "Factory");
}

}  // namespace
