/*
 * Describes Editor.ini as one table of key rows over EditorSettings, most of them naming a factory
 * section, and loads the file over a caller's starting values. Every writer goes through
 * writeKeysNamed, which looks each requested key up in the table and writes just those keys, in
 * the order given, in one update of the file. Three fixed key lists decide what the settings
 * sheet, the page set-up command and the irreversible-action prompt write. Compile-time checks
 * make sure that each listed key has a row. autoSaveTimerInterval turns the stored minutes into a
 * timer period.
 */
#include "settings/editor_settings.h"

#include "settings/key_table_io.h"
#include "settings/settings_file.h"

#include <algorithm>
#include <cstdint>
#include <iterator>
#include <limits>
#include <utility>

namespace settings {

namespace {

using E = EditorSettings;

constexpr std::string_view kSetting = "Setting";
constexpr std::string_view kDefault = "Default";
constexpr std::string_view kPrint = "Print_Setting";
constexpr std::string_view kPrintDefault = "Print_Default";
constexpr std::size_t kTextBuffer = 255;

// Colours for a missing Editor.ini: the letters stay black on a white page.
constexpr Colour kReadableBackground = Colour::rgb(255, 255, 255);
constexpr Colour kReadableLineNumber = Colour::rgb(128, 128, 128);
constexpr Colour kReadableLineNumberBackground = Colour::rgb(236, 236, 236);

// index picks the slot of letterColours the row fills, for example ColPercentSign fills slot 26;
// Default holds the factory copy.
constexpr KeyRow<E> letterColour(std::string_view key, std::size_t index)
{
    return {.section = kSetting, .key = key, .rule = Rule::Block, .member = &E::letterColours, .index = index,
            .factorySection = kDefault};
}

// Generic over the member type, so one helper covers the Colour, LogFont and PageSetup rows.
template <class T>
constexpr KeyRow<E> block(std::string_view section, std::string_view key, T E::*member, std::string_view factory)
{
    return {.section = section, .key = key, .rule = Rule::Block, .member = member, .factorySection = factory};
}

constexpr KeyRow<E> flag(std::string_view key, bool E::*member, int def)
{
    return {.section = kSetting, .key = key, .rule = Rule::Flag, .member = member, .intDefault = def,
            .factorySection = kDefault};
}

// The accepted range runs from 0 to max: 0 to 4 for the printed item, 0 to 2 for its position; the
// factory copies are in Print_Default.
constexpr KeyRow<E> printChoice(std::string_view key, int E::*member, int def, int max)
{
    return {.section = kPrint, .key = key, .rule = Rule::Integer, .member = member, .intDefault = def, .min = 0,
            .max = max, .factorySection = kPrintDefault};
}

// IntervalTimeForSaving is read as a plain integer here, but writeEditorSettings writes it as raw
// text. strHeader, strFooter and the three page set-up rows name no factory section (PAGESETUP
// passes an empty one).
constexpr KeyRow<E> kKeys[] = {
    letterColour("ColA", 0),
    letterColour("ColB", 1),
    letterColour("ColC", 2),
    letterColour("ColD", 3),
    letterColour("ColE", 4),
    letterColour("ColF", 5),
    letterColour("ColG", 6),
    letterColour("ColH", 7),
    letterColour("ColI", 8),
    letterColour("ColJ", 9),
    letterColour("ColK", 10),
    letterColour("ColL", 11),
    letterColour("ColM", 12),
    letterColour("ColN", 13),
    letterColour("ColO", 14),
    letterColour("ColP", 15),
    letterColour("ColQ", 16),
    letterColour("ColR", 17),
    letterColour("ColS", 18),
    letterColour("ColT", 19),
    letterColour("ColU", 20),
    letterColour("ColV", 21),
    letterColour("ColW", 22),
    letterColour("ColX", 23),
    letterColour("ColY", 24),
    letterColour("ColZ", 25),
    letterColour("ColPercentSign", 26),
    letterColour("Colpound", 27),
    letterColour("ColSlash", 28),
    block(kSetting, "ColSingleColorInPro", &E::singleColour, kDefault),
    block(kSetting, "ColEditorGRD", &E::editorBackground, kDefault),
    block(kSetting, "ColLineNum", &E::lineNumberColour, kDefault),
    block(kSetting, "ColLineNumGRD", &E::lineNumberBackground, kDefault),
    flag("SingleColorInProcedure", &E::singleColourInProgram, 0),
    block(kSetting, "LOGFONT", &E::textFont, kDefault),
    block(kSetting, "LINEFONT", &E::lineNumberFont, kDefault),
    flag("bDisLineNumber", &E::showLineNumbers, 1),
    flag("bHScroll", &E::horizontalScrollBar, 1),
    flag("bVScroll", &E::verticalScrollBar, 1),
    flag("bPrompt", &E::promptBeforeIrreversible, 1),
    flag("AutoSave", &E::autoSave, 0),
    {.section = kSetting, .key = "IntervalTimeForSaving", .rule = Rule::Integer, .member = &E::autoSaveIntervalMinutes,
     .intDefault = 30, .factorySection = kDefault},
    flag("PromptToSave", &E::promptToSave, 0),

    {.section = kPrint, .key = "bPrintHeader", .rule = Rule::BoundedFlag, .member = &E::printHeader, .intDefault = 0,
     .factorySection = kPrintDefault},
    {.section = kPrint, .key = "bPrintFooter", .rule = Rule::BoundedFlag, .member = &E::printFooter, .intDefault = 1,
     .factorySection = kPrintDefault},
    printChoice("PrintingItemOnHeader", &E::headerItem, 0, 4),
    printChoice("PrintingItemOnFooter", &E::footerItem, 0, 4),
    printChoice("PosOfPrintOnHeader", &E::headerPosition, 1, 2),
    printChoice("PosOfPrintOnFooter", &E::footerPosition, 1, 2),
    {.section = kPrint, .key = "strHeader", .rule = Rule::Text, .member = &E::headerText, .buffer = kTextBuffer},
    {.section = kPrint, .key = "strFooter", .rule = Rule::Text, .member = &E::footerText, .buffer = kTextBuffer},
    block(kPrint, "PAGESETUP", &E::pageSetup, {}),
    {.section = kPrint, .key = "PAPERSIZE", .rule = Rule::Integer, .member = &E::paperSize, .intDefault = 9},
    {.section = kPrint, .key = "PAPERORIENT", .rule = Rule::Integer, .member = &E::paperOrientation, .intDefault = 1},
};

// The longest period a millisecond timer with a signed 32-bit interval takes, in minutes.
constexpr std::int64_t kMaxTimerMinutes = std::numeric_limits<std::int32_t>::max() / 60000;

// Evaluated at compile time, so a table that fails tableIsConsistent fails the build.
static_assert(tableIsConsistent(kKeys));

}  // namespace

std::span<const KeyRow<EditorSettings>> editorSettingsKeys() { return kKeys; }

EditorSettings loadEditorSettings(const std::filesystem::path& configFolder, SettingsSource source,
                                  EditorSettings start)
{
    const std::filesystem::path file = configFolder / kEditorSettingsFile;
    std::error_code error;
    // The file is used below even when error is set; error only decides whether the readable
    // colours are put in.
    const platform::IniFile ini = readSettingsFile(file, &error);
    EditorSettings values = std::move(start);
    // These three colours replace whatever start held for them, and only when the file could not
    // be read.
    if (error) {
        // Without the file (missing or unreadable) every colour block would stay zero:
        // black text on black.
        values.editorBackground = kReadableBackground;
        values.lineNumberColour = kReadableLineNumber;
        values.lineNumberBackground = kReadableLineNumberBackground;
    }
    // Only the factory flag of the context is set; no row of this table uses the unit section or
    // an inch default.
    readKeys(ini, editorSettingsKeys(), values, {.factory = source == SettingsSource::Factory});
    return values;
}

namespace {

// The sheet's order of the keys it writes; the page set-up command writes the other
// three keys of Print_Setting.
constexpr std::string_view kSheetKeys[] = {
    "ColA", "ColB", "ColC", "ColD", "ColE", "ColF", "ColG", "ColH", "ColI", "ColJ", "ColK", "ColL", "ColM", "ColN",
    "ColO", "ColP", "ColQ", "ColR", "ColS", "ColT", "ColU", "ColV", "ColW", "ColX", "ColY", "ColZ",
    "ColPercentSign", "Colpound", "ColSlash", "SingleColorInProcedure", "ColSingleColorInPro", "ColEditorGRD",
    "ColLineNum", "ColLineNumGRD", "LOGFONT", "LINEFONT", "bDisLineNumber", "bHScroll", "bVScroll", "bPrompt",
    "AutoSave", "IntervalTimeForSaving", "PromptToSave",
    "PrintingItemOnHeader", "PrintingItemOnFooter", "PosOfPrintOnHeader", "PosOfPrintOnFooter", "strHeader",
    "strFooter", "bPrintHeader", "bPrintFooter",
};
// The page set-up command's keys, written in this order.
constexpr std::string_view kPageSetupKeys[] = {"PAGESETUP", "PAPERSIZE", "PAPERORIENT"};
// A one-key list, so writeIrreversiblePrompt touches bPrompt alone.
constexpr std::string_view kPromptKeys[] = {"bPrompt"};

// A linear search by key name that also works in constant expressions; it returns nullptr for an
// unknown key, and the first row wins if a key appears twice.
constexpr const KeyRow<E>* rowOf(std::string_view key)
{
    for (const KeyRow<E>& row : kKeys) {
        if (row.key == key) {
            return &row;
        }
    }
    return nullptr;
}

constexpr bool keysAreInTheTable(std::span<const std::string_view> keys)
{
    return std::all_of(keys.begin(), keys.end(), [](std::string_view key) { return rowOf(key) != nullptr; });
}
// These checks let writeKeysNamed dereference rowOf's result without a null check: a list naming a
// key with no row, such as "ColAA", fails the build.
static_assert(keysAreInTheTable(kSheetKeys) && keysAreInTheTable(kPageSetupKeys) && keysAreInTheTable(kPromptKeys));

// Every writer of Editor.ini: the named keys of values in the order given, every other key
// kept; IntervalTimeForSaving as intervalText when one is given.
std::error_code writeKeysNamed(const std::filesystem::path& configFolder, std::span<const std::string_view> keys,
                               const EditorSettings& values, const std::string_view* intervalText = nullptr)
{
    // All the listed keys go into one update of the file.
    return updateSettingsFile(configFolder / kEditorSettingsFile, [&](platform::IniFile& ini) {
        for (const std::string_view key : keys) {
            const KeyRow<E>& row = *rowOf(key);
            // The interval row is matched by its member rather than by its key, so this still
            // holds if the key name of autoSaveIntervalMinutes changes.
            if (intervalText != nullptr && row.member == MemberRef<E>(&E::autoSaveIntervalMinutes)) {
                // Written as it stands, without the Integer rule, so
                // values.autoSaveIntervalMinutes is not used for this key.
                ini.writeString(row.section, row.key, *intervalText);
            } else {
                writeKey(ini, row, values, {});
            }
        }
    });
}

}  // namespace

std::error_code writeEditorSettings(const std::filesystem::path& configFolder, const EditorSettings& values,
                                    std::string_view intervalText)
{
    // Both checks run before the file is opened; a header text holding a line break, or an
    // intervalText of "30\n", gives invalid_argument.
    if (!textsFitOnOneLine(editorSettingsKeys(), values) || !fitsOnOneLine(intervalText)) {
        return std::make_error_code(std::errc::invalid_argument);
    }
    // The sheet's order writes section Setting first, then the print keys; the page set-up keys
    // are not in kSheetKeys.
    return writeKeysNamed(configFolder, kSheetKeys, values, &intervalText);
}

std::error_code writeEditorPageSetup(const std::filesystem::path& configFolder, const EditorSettings& values)
{
    // No intervalText is needed, because this list holds no interval key.
    return writeKeysNamed(configFolder, kPageSetupKeys, values);
}

std::error_code writeIrreversiblePrompt(const std::filesystem::path& configFolder, bool prompt)
{
    // Only bPrompt is listed, so the other fields of this default-built value are never written.
    EditorSettings values;
    values.promptBeforeIrreversible = prompt;
    return writeKeysNamed(configFolder, kPromptKeys, values);
}

std::chrono::milliseconds autoSaveTimerInterval(int minutes)
{
    // Clamped in 64 bits before multiplying: 0 or -5 gives 1 minute (60000 ms), and 100000 gives
    // 35791 minutes, which is 2147460000 ms, just under the 32-bit limit 2147483647.
    const std::int64_t clamped = std::clamp<std::int64_t>(minutes, 1, kMaxTimerMinutes);
    return std::chrono::milliseconds(clamped * 60000);
}

}  // namespace settings
