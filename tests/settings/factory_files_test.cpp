// The factory settings files shipped in Config/ against the key tables: every key is
// there, reads to the table's default, and the factory sections hold the same keys.

#include "settings/cutting_settings.h"
#include "settings/editor_settings.h"
#include "settings/general_settings.h"
#include "settings/key_table_io.h"
#include "settings/monitor_settings.h"
#include "settings/path_settings.h"
#include "settings/simulator_settings.h"

#include "platform/ini_file.h"
#include "support/source_folder.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>

namespace {

const std::filesystem::path kFactoryFolder = testsupport::sourceFolder() / "Config";

std::string upper(std::string_view text)
{
    std::string out(text);
    for (char& c : out) {
        if (c >= 'a' && c <= 'z') {
            c = static_cast<char>(c - 'a' + 'A');
        }
    }
    return out;
}

// Walks a table over the factory file for one unit: each key is present; a block is a
// valid block of its size; every key but the plain blocks (whose default is "leave the
// member unchanged", so the factory file gives their real value) loads to exactly what a
// missing key gives.
template <class S, class Load>
void walkTable(std::string_view fileName, std::span<const settings::KeyRow<S>> table, bool metric, Load load)
{
    SCOPED_TRACE(std::string(fileName) + (metric ? " metric" : " inch"));
    const auto ini = platform::IniFile::load(kFactoryFolder / fileName);
    ASSERT_TRUE(ini.hasSection(table.front().section)) << "factory file missing or empty";

    testsupport::TempDir empty;
    const S factory = load(kFactoryFolder, metric);
    const S defaults = load(empty.path(), metric);
    const settings::KeyContext ctx{.metric = metric};
    for (const settings::KeyRow<S>& row : table) {
        const std::string_view section = settings::detail::sectionOf(row, ctx);
        SCOPED_TRACE(std::string(section) + "/" + std::string(row.key));
        const auto stored = ini.value(section, row.key);
        ASSERT_TRUE(stored.has_value()) << "missing";
        // Keys are spelled in the factory file exactly as in the table.
        const auto names = ini.keyNames(section);
        EXPECT_NE(std::find(names.begin(), names.end(), row.key), names.end()) << "spelled differently";

        if (const std::size_t size = settings::blockSize(row, factory); size != 0) {
            std::vector<std::uint8_t> bytes(size);
            EXPECT_EQ(stored->size(), 2 * (size + 1)) << "a block of another size";
            EXPECT_TRUE(platform::decodeStruct(*stored, bytes)) << "not a valid block";
        }
        if (row.rule != settings::Rule::Block) {
            EXPECT_TRUE(settings::sameValue(row, factory, defaults)) << "differs from the default: " << *stored;
        }
    }
}

// The factory section holds the same keys with the same values as the current one.
template <class S>
void compareFactorySections(std::string_view fileName, std::span<const settings::KeyRow<S>> table)
{
    const auto ini = platform::IniFile::load(kFactoryFolder / fileName);
    std::set<std::pair<std::string, std::string>> expected;  // (factory section, KEY)
    for (const settings::KeyRow<S>& row : table) {
        if (row.factorySection.empty()) {
            continue;
        }
        SCOPED_TRACE(std::string(fileName) + " " + std::string(row.key));
        expected.emplace(row.factorySection, upper(row.key));
        EXPECT_EQ(ini.value(row.factorySection, row.key), ini.value(row.section, row.key));
    }
    std::set<std::pair<std::string, std::string>> present;
    for (const auto& [factorySection, key] : expected) {
        for (const std::string& name : ini.keyNames(factorySection)) {
            present.emplace(factorySection, upper(name));
        }
    }
    EXPECT_EQ(present, expected) << fileName << ": a factory section holds keys the table does not know";
}

TEST(FactoryFiles, QuorelIni)
{
    const auto table = settings::generalSettingsKeys();
    walkTable<settings::GeneralSettings>("Quorel.ini", table, true,
                                         [](const auto& dir, bool) { return settings::loadGeneralSettings(dir); });
    compareFactorySections<settings::GeneralSettings>("Quorel.ini", table);
    const auto ini = platform::IniFile::load(kFactoryFolder / "Quorel.ini");
    EXPECT_FALSE(ini.value("Default", "DisLargeIcons").has_value());
    EXPECT_FALSE(ini.value("Default", "DisTextToolbar").has_value());
}

TEST(FactoryFiles, EditorIni)
{
    const auto table = settings::editorSettingsKeys();
    walkTable<settings::EditorSettings>("Editor.ini", table, true,
                                        [](const auto& dir, bool) { return settings::loadEditorSettings(dir); });
    compareFactorySections<settings::EditorSettings>("Editor.ini", table);

    // The factory look: a CJK-capable monospace font and line numbers no taller than the text.
    const auto editor = settings::loadEditorSettings(kFactoryFolder);
    EXPECT_FALSE(editor.textFont.faceName.empty());
    EXPECT_EQ(editor.textFont.charSet, 134);  // GB2312
    EXPECT_LE(-editor.lineNumberFont.height, -editor.textFont.height);
    EXPECT_NE(editor.editorBackground, editor.letterColours[0]);
}

TEST(FactoryFiles, SimulatorIni)
{
    for (const bool metric : {true, false}) {
        walkTable<settings::SimulatorSettings>("Simulator.ini", settings::simulatorSettingsKeys(), metric,
                                               [](const auto& dir, bool m) {
                                                   return settings::loadSimulatorSettings(dir, m);
                                               });
    }
    compareFactorySections<settings::SimulatorSettings>("Simulator.ini", settings::simulatorSettingsKeys());

    // A fresh installation starts with the factory tool and tolerance of each unit, which
    // the settings page restores.
    const auto ini = platform::IniFile::load(kFactoryFolder / "Simulator.ini");
    for (const bool metric : {true, false}) {
        const std::string_view current = settings::unitSection(metric);
        const std::string_view factory = settings::factoryUnitSection(metric);
        SCOPED_TRACE(std::string(factory));
        const auto tool = settings::readStoredTool(ini, factory, settings::kSimulatorToolKey);
        ASSERT_TRUE(tool.has_value());
        EXPECT_EQ(settings::readStoredTool(ini, current, settings::kSimulatorToolKey), tool);
        EXPECT_EQ(ini.value(factory, "PartTolerance"), ini.value(current, "PartTolerance"));
    }
}

TEST(FactoryFiles, CommMonitorIni)
{
    const auto table = settings::monitorSettingsKeys();
    walkTable<settings::MonitorSettings>("CommMonitor.ini", table, true,
                                         [](const auto& dir, bool) { return settings::loadMonitorSettings(dir); });
    compareFactorySections<settings::MonitorSettings>("CommMonitor.ini", table);
}

TEST(FactoryFiles, PathIni)
{
    walkTable<settings::PathSettings>("Path.ini", settings::pathSettingsKeys(), true, [](const auto& dir, bool) {
        return settings::loadPathSettings(dir, "/documents");
    });
}

TEST(FactoryFiles, CuttingSettingIni)
{
    for (const bool metric : {true, false}) {
        walkTable<settings::CuttingSettings>("CuttingSetting.ini", settings::cuttingSettingsKeys(), metric,
                                             [](const auto& dir, bool m) {
                                                 return settings::loadCuttingSettings(dir, m);
                                             });
    }
}

TEST(FactoryFiles, AreWrittenWithCrLf)
{
    for (const char* name :
         {"Quorel.ini", "Editor.ini", "Simulator.ini", "CommMonitor.ini", "Path.ini", "CuttingSetting.ini"}) {
        const std::string bytes = testsupport::readBytes(kFactoryFolder / name);
        ASSERT_FALSE(bytes.empty()) << name;
        for (std::size_t i = 0; i < bytes.size(); ++i) {
            if (bytes[i] == '\n') {
                ASSERT_TRUE(i > 0 && bytes[i - 1] == '\r') << name << " byte " << i;
            }
        }
    }
}

}  // namespace
