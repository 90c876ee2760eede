#pragma once

// The interpretation of a program without a controller definition: a fixed reader of a
// generic controller (G, X, Y, Z, R, I, J, K, F, T and M words).

#include "nc/motion_emitter.h"
#include "nc/program_lines.h"

namespace nc {

class RunPacer;

class BuiltinPass {
public:
    BuiltinPass(MotionEmitter& emitter, const RunSettings& settings, double pi);
    bool Run(const ProgramLines& lines, RunPacer& pacer);
    int PathKind() const { return m_pathKind; }

private:
    MotionEmitter& m_emitter;
    const RunSettings& m_settings;
    double m_pi;
    int m_pathKind = 1;
};

}  // namespace nc
