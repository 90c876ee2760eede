// The gouge-check record in Simulator.ini: written by the simulation settings command
// under the unit's section, read back, and its factory copies read by "恢复默认".

#include "gouge/overcut_setting.h"
#include "settings/simulator_settings.h"

#include "platform/ini_file.h"
#include "support/source_folder.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

namespace {

using gouge::OverCutSetting;

// The members not named here are zero.
const OverCutSetting kRecord{.nStartMode = 0,
                             .nStartLine = 1,
                             .fCutTolerance = 0.25f,
                             .bCheckGouge = 1,
                             .bOutputReport = 1,
                             .dSafetyDistance = 0,
                             .dTolerance = 0.005};
// The value is the key and '=', 128 hex digits for the 64-byte block, two more digits, then CRLF.
// That is 15 + 130 characters before the line end.
constexpr std::string_view kRecordLine =
    "OverCutSetting=00000000010000000000803E0100000000000000000000000000000000000000000000000000000000000000"
    "0100000000000000000000007B14AE47E17A743F53\r\n";

// The existing settings for the unit are loaded first, so writing keeps every other stored value
// and replaces only the block. The test treats a false return from the write as success.
void write(const std::filesystem::path& folder, const OverCutSetting& record, bool metric)
{
    settings::SimulatorSettings values = settings::loadSimulatorSettings(folder, metric);
    values.overCut = gouge::encodeOverCutSetting(record);
    ASSERT_FALSE(settings::writeSimulatorSettings(folder, values, metric, false));
}

// Whatever loadSimulatorSettings yields is decoded. When no valid value is stored, the tests below
// expect an all-zero record.
OverCutSetting read(const std::filesystem::path& folder, bool metric)
{
    return gouge::decodeOverCutSetting(settings::loadSimulatorSettings(folder, metric).overCut);
}

TEST(OverCutStorage, TheMetricRecordIsOneLineOfTheMetricSection)
{
    testsupport::TempDir dir;
    write(dir.path(), kRecord, true);
    // The raw bytes are searched, so the CRLF line endings and the exact section header are
    // checked along with the value.
    const std::string bytes = dir.read("Simulator.ini");
    const std::size_t section = bytes.find("[MetricCutting]\r\n");
    ASSERT_NE(section, std::string::npos);
    const std::size_t line = bytes.find(kRecordLine);
    ASSERT_NE(line, std::string::npos) << bytes;
    // The record must lie after the metric header, and no inch section may be created by a metric
    // write.
    EXPECT_GT(line, section);
    EXPECT_EQ(bytes.find("[EnglishCutting]"), std::string::npos);
    EXPECT_EQ(read(dir.path(), true), kRecord);
}

TEST(OverCutStorage, InchUsesTheEnglishSection)
{
    testsupport::TempDir dir;
    write(dir.path(), kRecord, false);
    const auto ini = platform::IniFile::load(dir / "Simulator.ini");
    EXPECT_TRUE(ini.value("EnglishCutting", "OverCutSetting").has_value());
    // An inch write creates no metric section.
    EXPECT_FALSE(ini.hasSection("MetricCutting"));
    EXPECT_EQ(read(dir.path(), false), kRecord);
    // Reading the metric unit from this file gives an all-zero record.
    EXPECT_EQ(read(dir.path(), true), OverCutSetting{});
}

TEST(OverCutStorage, AValueOfTheWrongLengthOrChecksumLeavesTheRecordUnchanged)
{
    // Skips the 15 characters of "OverCutSetting=" and keeps 130 digits: the 128 block digits plus
    // the trailing two.
    const std::string good(kRecordLine.substr(15, 130));
    // One byte short keeps 126 block digits and the original trailing pair. One byte more inserts
    // "00" before that pair. The checksum case changes 53 to 54 on a good block. Also covered are
    // a non-hex first digit and an empty value.
    const std::pair<const char*, std::string> cases[] = {
        {"one byte short", good.substr(0, 126) + "53"},
        {"one byte more", good.substr(0, 128) + "00" + good.substr(128)},
        {"wrong checksum", good.substr(0, 128) + "54"},
        {"not hex", "G" + good.substr(1)},
        {"empty", ""},
    };
    for (const auto& [what, value] : cases) {
        SCOPED_TRACE(what);
        testsupport::TempDir dir;
        // The same bad value goes into the unit section and the metric factory section, so both
        // readers must reject it. The section name DefaultMetic is the one the reader looks for.
        dir.write("Simulator.ini", "[MetricCutting]\r\nOverCutSetting=" + value +
                                       "\r\n[DefaultMetic]\r\nOverCutSetting=" + value + "\r\n");
        EXPECT_EQ(read(dir.path(), true), OverCutSetting{});
        EXPECT_FALSE(settings::loadFactoryOverCut(dir.path(), true).has_value());
    }
}

TEST(OverCutStorage, RestoreDefaultsReadsTheUnitsFactorySectionAndWritesNothing)
{
    // Both factory records differ from kRecord and from each other, so reading the wrong section
    // would show.
    const OverCutSetting metricFactory{.nStartMode = 1, .fCutTolerance = 0.5f, .dTolerance = 0.01};
    const OverCutSetting inchFactory{.nStartMode = 2, .nStartLine = 3, .fCutTolerance = 0.02f, .dTolerance = 0.0004};
    testsupport::TempDir dir;
    platform::IniFile ini;
    ini.writeStruct("MetricCutting", "OverCutSetting", gouge::encodeOverCutSetting(kRecord));
    ini.writeStruct("DefaultMetic", "OverCutSetting", gouge::encodeOverCutSetting(metricFactory));
    ini.writeStruct("DefaultEnglish", "OverCutSetting", gouge::encodeOverCutSetting(inchFactory));
    // A false return from save is taken as success.
    ASSERT_FALSE(ini.save(dir / "Simulator.ini"));
    // Snapshot of the file, so the test can show that reading the factory copies writes nothing
    // back.
    const std::string before = dir.read("Simulator.ini");

    const auto metric = settings::loadFactoryOverCut(dir.path(), true);
    const auto inch = settings::loadFactoryOverCut(dir.path(), false);
    ASSERT_TRUE(metric && inch);
    EXPECT_EQ(gouge::decodeOverCutSetting(*metric), metricFactory);
    EXPECT_EQ(gouge::decodeOverCutSetting(*inch), inchFactory);
    EXPECT_EQ(dir.read("Simulator.ini"), before);
}

TEST(OverCutStorage, AMissingFactorySectionGivesNothing)
{
    testsupport::TempDir dir;
    EXPECT_FALSE(settings::loadFactoryOverCut(dir.path(), true).has_value());
    // A file holding only the unit's own record still has no factory copy for either unit.
    dir.write("Simulator.ini",
              "[MetricCutting]\r\nOverCutSetting=" + std::string(kRecordLine.substr(15, 130)) + "\r\n");
    EXPECT_FALSE(settings::loadFactoryOverCut(dir.path(), true).has_value());
    EXPECT_FALSE(settings::loadFactoryOverCut(dir.path(), false).has_value());
}

// The installed file's records are within every range: no normalisation changes them.
TEST(OverCutStorage, TheShippedRecordsAreWithinTheRanges)
{
    // Reads the Config folder from the source tree instead of a temporary copy.
    const std::filesystem::path config = testsupport::sourceFolder() / "Config";
    for (bool metric : {true, false}) {
        SCOPED_TRACE(metric ? "metric" : "inch");
        const auto factory = settings::loadFactoryOverCut(config, metric);
        ASSERT_TRUE(factory.has_value());
        const OverCutSetting record = gouge::decodeOverCutSetting(*factory);
        // The factory record is normalised with its own unit's flag and must come back unchanged.
        EXPECT_EQ(gouge::normalizedFactory(record, metric), record);
        // The unit section of the installed file must also pass the page normalisation unchanged.
        EXPECT_EQ(gouge::normalizedForPage(read(config, metric)), read(config, metric));
    }
}

}  // namespace
