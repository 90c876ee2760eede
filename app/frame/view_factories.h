#pragma once

// The makers of a child frame's two simulation columns, registered at start-up (main.cpp)
// so the tool-path and cutting folders install their views without editing the frame.
// An empty maker gives the column its stand-in.

#include <QWidget>

#include <functional>

namespace quorel {

class CQuorelDoc;

struct SimulationViewFactories {
    // The tool-path column's view: a QWidget that is an IToolpathFrameView.
    std::function<QWidget*(CQuorelDoc& document, QWidget* parent)> toolpath;
    // The cutting column's view: a QWidget that is an ICuttingFrameView; ended is to be
    // called when its simulation ends (the frame clears the main frame's record).
    std::function<QWidget*(CQuorelDoc& document, std::function<void()> ended, QWidget* parent)> cutting;
};

// The stand-ins, until the real views exist.
QWidget* makeToolpathPlaceholder(CQuorelDoc& document, QWidget* parent);
QWidget* makeCuttingPlaceholder(CQuorelDoc& document, std::function<void()> ended, QWidget* parent);

}  // namespace quorel
