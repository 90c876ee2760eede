#include "nc/builtin_pass.h"

#include "nc/run_pacer.h"

namespace nc {

BuiltinPass::BuiltinPass(MotionEmitter& emitter, const RunSettings& settings, double pi)
    : m_emitter(emitter), m_settings(settings), m_pi(pi)
{
}

bool BuiltinPass::Run(const ProgramLines&, RunPacer&) { return false; }

}  // namespace nc
