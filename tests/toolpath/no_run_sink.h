#pragma once

// A run sink that takes every report and keeps nothing, for tests that check the run's
// position rather than what it draws.

#include "toolpath/run_sink.h"

namespace toolpathtest {

class NoRunSink final : public toolpath::IRunSink {
public:
    void AddTraceSegment(const simulate::Point3f&, const simulate::Point3f&, nc::PathItemKind) override {}
    void ShowToolFrame(const toolpath::ToolFrame&) override {}
    void ReportCurrentMove(std::uint32_t) override {}
    void ReportMessage(std::string_view) override {}
    void ClearTrace() override {}
    void ShowRange(std::uint32_t, std::uint32_t) override {}
    void DrawMoveWhole(std::uint32_t) override {}
    void SetCurrentTransform(const simulate::Matrix4&) override {}
    void RedrawPreviousLayers() override {}
    void LayerBackward() override {}
};

} // namespace toolpathtest
