#pragma once

// The rules of the two gouge-check editors over the texts of their controls, without
// widgets: the numbers as the edits show them, what a left edit becomes, the checks of
// 确定 (or of the sheet's OK) and the store of the checked texts into the record.

#include "gouge/overcut_setting.h"

#include <optional>
#include <string>

namespace gouge::ui {

// Control ids, the same in the page and the dialog (and the widgets' object names).
namespace overcut {
enum Id : int {
    ProgramStart = 1049,  // radios: nStartMode 0, 1, 2
    ToolPosition = 1050,
    GivenLine = 1138,
    StartLine = 1103,
    CheckGouge = 1047,
    StopOnGouge = 1048,
    CheckShank = 1140,
    StopOnShank = 1141,
    CheckHolder = 1106,
    StopOnHolder = 1164,
    FastMode = 1165,
    HideToolAndPath = 1166,
    OutputReport = 1167,
    SafetyDistance = 1104,
    Tolerance = 1105,
    CutTolerance = 1118,
    RestoreDefaults = 1175,  // page only
    Ok = 1264,               // dialog only
    Cancel = 2,              // dialog only
};
}  // namespace overcut

// What the radio group and the four edits hold.
struct OverCutTexts {
    int startMode = -1;  // the selected radio's index, -1 when none is selected
    std::string startLine;
    std::string safetyDistance;
    std::string tolerance;
    std::string cutTolerance;
};

// The record's numbers as the edits show them: "%.4lf" and "%u", then normalised.
OverCutTexts overCutTexts(const OverCutSetting& setting);
std::string numberText(double value);

// What an edit holds after the focus left it.
std::string safetyTextOnLeaving(std::string text);
std::string toleranceTextOnLeaving(std::string text);

// The page checks the cutting tolerance before the start line, the dialog after it.
enum class CheckOrder { Page, Dialog };

struct OverCutRefusal {
    const char* message;  // UTF-8
    int fieldId;          // the edit that gets the focus with its text selected
};

// The checks in the editor's order, stopping at the first refusal. A refused tolerance or
// cutting tolerance has its text set to the nearest good value first; a tolerance below
// 0.0001 is raised to it without a refusal.
std::optional<OverCutRefusal> checkOverCutTexts(OverCutTexts& texts, CheckOrder order);

// Stores checked texts into setting: the start mode clamped to 0..2 and every number
// that is within its range; a number outside it leaves its field as it was.
void storeOverCutTexts(const OverCutTexts& texts, OverCutSetting& setting);

}  // namespace gouge::ui
