#pragma once

// Editor.ini: colours by NC address letter, fonts, display and autosave options
// (section Setting, factory copy Default) and the printout options (section
// Print_Setting, factory copy of the header and footer choices in Print_Default).

#include "settings/key_table.h"
#include "settings/settings_source.h"

#include <chrono>
#include <filesystem>
#include <span>
#include <string>
#include <string_view>
#include <system_error>

namespace settings {

inline constexpr std::string_view kEditorSettingsFile = "Editor.ini";

// Index of the colours of '%', '#' and '/' in EditorSettings::letterColours (0..25 are A..Z).
inline constexpr std::size_t kPercentColour = 26;
inline constexpr std::size_t kPoundColour = 27;
inline constexpr std::size_t kSlashColour = 28;

struct EditorSettings {
    LetterColours letterColours{};
    Colour singleColour;
    Colour editorBackground;
    Colour lineNumberColour;
    Colour lineNumberBackground;
    bool singleColourInProgram = false;  // all text in singleColour instead of letter colours
    LogFont textFont;
    LogFont lineNumberFont;
    bool showLineNumbers = false;
    bool horizontalScrollBar = false;
    bool verticalScrollBar = false;
    bool promptBeforeIrreversible = false;
    bool autoSave = false;
    int autoSaveIntervalMinutes = 0;  // as stored; see autoSaveTimerInterval
    bool promptToSave = false;

    bool printHeader = false;
    bool printFooter = false;
    int headerItem = 0;      // 0 page, 1 page X of Y, 2 file name, 3 date, 4 headerText
    int footerItem = 0;
    int headerPosition = 0;  // 0 left, 1 centre, 2 right
    int footerPosition = 0;
    std::string headerText;
    std::string footerText;
    PageSetup pageSetup;
    int paperSize = 0;         // printer paper size code (9: A4)
    int paperOrientation = 0;  // 1 portrait, 2 landscape
};

std::span<const KeyRow<EditorSettings>> editorSettingsKeys();

// The keys read over start: a colour or font block that is absent keeps start's value.
EditorSettings loadEditorSettings(const std::filesystem::path& configFolder,
                                  SettingsSource source = SettingsSource::Current, EditorSettings start = {});

// Writes what the editor settings sheet edits: section Setting, then the header and footer
// keys of Print_Setting, each in the sheet's order, keeping every other key (the page
// set-up keys among them). IntervalTimeForSaving is intervalText as it stands, even
// empty. A text that would break its line is refused before anything is written.
std::error_code writeEditorSettings(const std::filesystem::path& configFolder, const EditorSettings& values,
                                    std::string_view intervalText);

// Writes bPrompt alone, keeping every other key (the prompt's "do not show again" box).
std::error_code writeIrreversiblePrompt(const std::filesystem::path& configFolder, bool prompt);

// Writes the page set-up keys of Print_Setting (PAGESETUP, PAPERSIZE, PAPERORIENT) of
// values into Editor.ini, keeping every other key.
std::error_code writeEditorPageSetup(const std::filesystem::path& configFolder, const EditorSettings& values);

// The autosave timer period for a stored interval in minutes. An interval below one
// minute (0 is stored while autosave is off) counts as one minute, and a huge one is
// held to the longest period a timer takes, so the timer never fires at once or wraps.
std::chrono::milliseconds autoSaveTimerInterval(int minutes);

}  // namespace settings
