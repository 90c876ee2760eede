// Any profile file read as one of the settings files of the config folder, the machine
// settings file or a stored tool (picked by its length): what a loader reads, its writer
// writes so that the loader reads it back unchanged, and the machine list keeps every
// machine.

#include "platform/ini_file.h"
#include "settings/cutting_settings.h"
#include "settings/editor_settings.h"
#include "settings/general_settings.h"
#include "settings/key_table_io.h"
#include "settings/monitor_settings.h"
#include "settings/path_settings.h"
#include "settings/simulator_settings.h"
#include "settings/stored_tool.h"
#include "support/fuzz_check.h"
#include "support/input_parts.h"
#include "transfer/comm_settings.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

namespace {

// The monitor shows a machine's name in a 28-byte buffer, and the 6500-byte list of
// section names (each NUL-ended, the list ended by an empty name) bounds the rows an index
// can name.
constexpr std::size_t kShownNameBytes = 27;
constexpr std::size_t kMostNamedRows = (6500 - 1) / 2;

template <class S>
void roundTrip(const platform::IniFile& file, std::span<const settings::KeyRow<S>> table)
{
    for (const bool metric : {true, false}) {
        for (const bool factory : {false, true}) {
            const settings::KeyContext ctx{.metric = metric, .factory = factory};
            S loaded;
            settings::readKeys(file, table, loaded, ctx);
            platform::IniFile written = file;
            settings::writeKeys(written, table, loaded, ctx);
            const platform::IniFile reread = platform::IniFile::parse(written.bytes());
            S again;
            settings::readKeys(reread, table, again, ctx);
            for (const settings::KeyRow<S>& row : table) {
                if (!settings::sameValue(row, loaded, again)) {
                    std::fprintf(stderr, "key %.*s\n", static_cast<int>(row.key.size()), row.key.data());
                }
                FUZZ_CHECK(settings::sameValue(row, loaded, again), "a settings key reads back what was written");
            }
        }
    }
}

bool sameCommSettings(const transfer::CommSettings& a, const transfer::CommSettings& b)
{
    return a.portName == b.portName && a.baudIndex == b.baudIndex && a.parityIndex == b.parityIndex &&
           a.dataBitIndex == b.dataBitIndex && a.stopBitIndex == b.stopBitIndex && a.flowControl == b.flowControl &&
           a.xonChar == b.xonChar && a.xoffChar == b.xoffChar && a.sendTimeoutMs == b.sendTimeoutMs &&
           a.lineDelayMs == b.lineDelayMs && a.ignoreChars == b.ignoreChars && a.beginChar == b.beginChar &&
           a.endChar == b.endChar && a.sendPath == b.sendPath && a.waitXon == b.waitXon &&
           a.ignoreNull == b.ignoreNull && a.ignoreBlankLines == b.ignoreBlankLines &&
           a.ignoreLineNumbers == b.ignoreLineNumbers && a.receiveTimeoutMs == b.receiveTimeoutMs &&
           a.receiveBeginChar == b.receiveBeginChar && a.receiveEndChar == b.receiveEndChar &&
           a.deleteChars == b.deleteChars && a.receivePath == b.receivePath && a.sendXon == b.sendXon &&
           a.deleteBlankLines == b.deleteBlankLines;
}

void machines(const platform::IniFile& file)
{
    const std::vector<std::string> sections = file.sectionNames();
    const std::vector<std::string> rows = transfer::buildMachineList(file);
    // The list holds each named section once and nothing else but empty rows, which
    // never outnumber the names the section-name list could hold.
    std::size_t named = 0;
    for (const std::string& section : sections) {
        if (section.empty()) {
            continue;
        }
        ++named;
        const std::string shown = section.substr(0, kShownNameBytes);
        FUZZ_CHECK(std::find(rows.begin(), rows.end(), shown) != rows.end(), "every machine has a row");
    }
    FUZZ_CHECK(static_cast<std::size_t>(
                   std::count_if(rows.begin(), rows.end(), [](const std::string& r) { return !r.empty(); })) == named,
               "a row for each machine and no more");
    FUZZ_CHECK(rows.size() <= named + kMostNamedRows, "empty rows stay within what the list can name");

    for (const std::string& section : sections) {
        const auto loaded = transfer::readCommSettings(file, section);
        if (!loaded) {
            continue;
        }
        platform::IniFile written = file;
        transfer::writeCommSettings(written, section, *loaded);
        const auto again = transfer::readCommSettings(platform::IniFile::parse(written.bytes()), section);
        FUZZ_CHECK(again && sameCommSettings(*loaded, *again), "machine settings read back what was written");
    }
}

void storedTools(const platform::IniFile& file)
{
    for (const std::string_view section : {"MetricCutting", "EnglishCutting"}) {
        for (const std::string_view blockKey : {"Tool", "Paramerter"}) {
            const auto loaded = settings::readStoredTool(file, section, blockKey);
            if (!loaded) {
                continue;
            }
            platform::IniFile written = file;
            settings::writeStoredTool(written, section, blockKey, *loaded);
            const auto again = settings::readStoredTool(platform::IniFile::parse(written.bytes()), section, blockKey);
            FUZZ_CHECK(again == loaded, "a stored tool reads back what was written");
        }
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    // Each input is read as one of the files, picked by its length, so that every corpus
    // file keeps its bytes and a run costs one loader's work.
    const platform::IniFile file = platform::IniFile::parse(fuzzsupport::asText(data, size));
    switch (size % 8) {
    case 0:
        roundTrip(file, settings::generalSettingsKeys());
        break;
    case 1:
        roundTrip(file, settings::editorSettingsKeys());
        break;
    case 2:
        roundTrip(file, settings::cuttingSettingsKeys());
        break;
    case 3:
        roundTrip(file, settings::simulatorSettingsKeys());
        break;
    case 4:
        roundTrip(file, settings::monitorSettingsKeys());
        break;
    case 5:
        roundTrip(file, settings::pathSettingsKeys());
        break;
    case 6:
        storedTools(file);
        break;
    default:
        machines(file);
        break;
    }
    return 0;
}
