#pragma once

// What the tool-path view's runs and steps show, as the view receives it: trace pieces
// queued for the next frame and the tool stored under the viewport's lock; on a run's
// thread each frame is asked for and waited for (bounded, outside the lock), so the run
// never gets more than one frame ahead of the screen, and a hidden view asks for none.
// Move reports and messages go to the UI thread in order, never waited for.

#include "toolpath/run_sink.h"

namespace toolpath {

class SimuView;

class ViewRunSink final : public IRunSink {
public:
    explicit ViewRunSink(SimuView& view) : m_view(view) {}

    void AddTraceSegment(const simulate::Point3f& from, const simulate::Point3f& to, nc::PathItemKind kind) override;
    void ShowToolFrame(const ToolFrame& frame) override;
    void ReportCurrentMove(std::uint32_t move) override;
    void ReportMessage(std::string_view text) override;
    void ClearTrace() override;
    void ShowRange(std::uint32_t from, std::uint32_t to) override;
    void DrawMoveWhole(std::uint32_t move) override;
    void SetCurrentTransform(const simulate::Matrix4& transform) override;
    void RedrawPreviousLayers() override;
    void LayerBackward() override;

private:
    bool OnViewThread() const;

    SimuView& m_view;
};

}  // namespace toolpath
