#pragma once

// What the gouge check panel asks of the tool-path view that owns it: the check's options,
// speed, start, stop and rewind, the scene capture and the jump to a program line, the
// path records with the gouge of one move, and whether a check or any run is under way.
// The view implements it; tests use a fake.

#include "gouge/overcut_setting.h"
#include "gouge/ui/path_info_texts.h"
#include "nc/path_records.h"

#include <cstddef>

class QWidget;

namespace gouge::ui {

class IGougeCheckHost {
public:
    virtual ~IGougeCheckHost() = default;

    virtual void SetCheckOptions(const OverCutSetting& setting) = 0;
    virtual void SetCheckSpeed(int speed) = 0;
    // Starts the check after the view's own validation (which may refuse with a message).
    virtual void StartCheck() = 0;
    // False stops a running check at its next step.
    virtual void SetRunFlag(bool run) = 0;
    virtual void GoToStart() = 0;
    virtual void CaptureScene() = 0;
    // line: 0-based; whether a move of that line was found.
    virtual bool LocateProgramLine(int line) = 0;
    // The move records of the program shown (empty spans without one).
    virtual nc::PathRecordsView PathRecords() const = 0;
    // The deepest gouge of one item, negative after the view has shown an error.
    virtual double GetMoveGouge(std::size_t item) = 0;
    virtual bool IsChecking() const = 0;
    // Any run (forward, backward, or a check) is active.
    virtual bool IsRunActive() const = 0;
    // 刀轨信息: the tool-path information dialog over the texts, modal over parent.
    virtual void ShowToolPathInfo(const PathInfoTexts& texts, QWidget* parent) = 0;
};

}  // namespace gouge::ui
