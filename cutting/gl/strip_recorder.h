#pragma once

// Records what a stock drawing emits: its strips vertex by vertex with the normal and
// colour current at each, the display lists it calls, and the threads it was called on.
// Tests check strip order, diagonals, normals, colours and winding on the recording.

#include "cutting/gl/strip_emitter.h"

#include <cstddef>
#include <thread>
#include <vector>

namespace cuttinggl {

struct RecordedVertex {
    std::array<float, 3> position{};
    std::array<float, 3> normal{};
    Rgb colour{};
};

struct RecordedStrip {
    std::vector<RecordedVertex> vertices;
};

struct RecordedListCall {
    unsigned list = 0;
    std::size_t stripsBefore = 0;  // strips recorded before the call
};

class StripRecorder : public IStripEmitter {
public:
    void beginStrip() override;
    void endStrip() override;
    void normal(float x, float y, float z) override;
    void colour(const Rgb& rgb) override;
    void vertex(float x, float y, float z) override;
    void callList(unsigned list) override;

    const std::vector<RecordedStrip>& strips() const { return m_strips; }
    const std::vector<RecordedListCall>& listCalls() const { return m_listCalls; }
    // Every thread that made a call, each once, in order of first call.
    const std::vector<std::thread::id>& threads() const { return m_threads; }
    // A vertex outside a strip, a strip begun inside one or ended outside one.
    int misuses() const { return m_misuses; }
    bool stripOpen() const { return m_open; }
    void clear();

private:
    void noteThread();

    std::vector<RecordedStrip> m_strips;
    std::vector<RecordedListCall> m_listCalls;
    std::vector<std::thread::id> m_threads;
    std::array<float, 3> m_normal{0.0f, 0.0f, 1.0f};
    Rgb m_colour{1.0f, 1.0f, 1.0f};
    bool m_open = false;
    int m_misuses = 0;
};

}  // namespace cuttinggl
