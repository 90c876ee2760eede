#include "nc/nc_interpreter.h"

#include "nc/builtin_pass.h"
#include "nc/controller_parser.h"
#include "nc/motion_emitter.h"
#include "nc/normalize_word.h"
#include "nc/run_pacer.h"
#include "nc/table_driven_pass.h"

#include <cmath>
#include <cstring>
#include <limits>

namespace nc {
namespace {

void normalise(float (&v)[3])
{
    const float length = std::sqrt(v[0] * v[0] + v[1] * v[1] + v[2] * v[2]);
    if (length > 0.0f) {
        for (float& c : v) {
            c /= length;
        }
    }
}

}  // namespace

CNcInterpreter::CNcInterpreter(const std::filesystem::path& ctlPath)
    : m_Pi(std::acos(-1.0)), m_TwoPi(2.0 * std::acos(-1.0)), m_circle(simulate::BuildUnitCircleTable())
{
    LoadControllerFile(ctlPath);
}

bool CNcInterpreter::LoadControllerFile(const std::filesystem::path& path)
{
    m_ControllerLoaded = false;
    ControllerModel model;
    std::string bytes;
    if (!ReadControllerFile(path, bytes) && ParseControllerText(bytes, model)) {
        m_model = std::move(model);
        m_ControllerLoaded = true;
    } else {
        m_model = ControllerModel{};
    }
    return m_ControllerLoaded;
}

MultiAxisParams CNcInterpreter::GetMultiAxisParams()
{
    normalise(m_model.multiAxis.fourthDirection);
    normalise(m_model.multiAxis.fifthDirection);
    return m_model.multiAxis;
}

void CNcInterpreter::GetRapidExtraCode(std::string& code, bool& arcCentreAbsolute) const
{
    code = m_model.rapidExtraCode;
    arcCentreAbsolute = m_model.arcCentreAbsolute;
}

void CNcInterpreter::GetProgramFormat(std::string& start, std::string& end, std::string& commentStart,
                                      std::string& commentEnd, bool& exactMatch) const
{
    start = m_model.programStart;
    end = m_model.programEnd;
    commentStart = m_model.commentStart;
    commentEnd = m_model.commentEnd;
    exactMatch = m_model.exactMatch;
}

std::string CNcInterpreter::NormalizeWord(std::string_view text) { return nc::NormalizeWord(text); }

std::size_t CNcInterpreter::GetLongestLineLength(const ProgramLines& lines)
{
    std::size_t longest = 0;
    for (std::size_t i = 0, n = lines.Count(); i < n; ++i) {
        const std::string_view line = lines.Line(i);
        const void* nul = std::memchr(line.data(), '\0', line.size());
        longest = std::max(longest, nul ? static_cast<std::size_t>(static_cast<const char*>(nul) - line.data())
                                        : line.size());
    }
    return longest;
}

bool CNcInterpreter::Run(const ProgramLines& lines, const RunSettings& settings)
{
    m_extents.Reset();
    m_transform.Reset();
    m_PathKind = 0;
    const std::size_t count = lines.Count();
    if (!m_records.Start(static_cast<unsigned>(std::min<std::size_t>(count, 0xffffffffu)))) {
        if (settings.prompt != nullptr) {
            settings.prompt->message(kRecordsOutOfMemoryMessage, platform::MessageIcon::Error);
        }
        return false;
    }
    const std::size_t longest = GetLongestLineLength(lines);
    if (longest == 0) {
        m_records.Take();
        tellNoMoves(settings, true);
        return false;
    }
    m_Values.fill(0.0f);
    constexpr float kUnknown = std::numeric_limits<float>::max();
    m_Values[kAddrX] = m_Values[kAddrY] = m_Values[kAddrZ] = kUnknown;
    m_KeepRunning.store(true, std::memory_order_relaxed);

    MotionEmitter emitter(m_records, m_extents, m_transform, m_circle, settings, &m_Values, m_Pi);
    RunPacer pacer(settings.progress, m_KeepRunning);
    bool ok = false;
    bool startFound = true;
    try {
        if (m_ControllerLoaded) {
            const MultiAxisParams& axes = m_model.multiAxis;
            emitter.SetRotaryAxes(m_model.has4thAxis, axes.fourthCounterClockwisePositive, m_model.has5thAxis,
                                  axes.fifthCounterClockwisePositive);
            TableDrivenPass pass(m_model, emitter, m_transform, m_Values, settings, m_KeepRunning, m_Pi);
            ok = pass.Run(lines, longest, pacer);
            m_PathKind = pass.PathKind();
            startFound = pass.StartFound();
        } else {
            BuiltinPass pass(emitter, settings, m_Pi);
            ok = pass.Run(lines, pacer);
            m_PathKind = pass.PathKind();
        }
    } catch (const std::bad_alloc&) {
        // A working buffer could not be had: the records so far stay.
        if (settings.prompt != nullptr) {
            settings.prompt->message(kRecordsOutOfMemoryMessage, platform::MessageIcon::Error);
        }
        ok = false;
    }
    if (m_records.lines.size() == 0 && m_records.arcs.size() == 0 && !emitter.Spoke()
        && m_KeepRunning.load(std::memory_order_relaxed)) {
        tellNoMoves(settings, startFound);
    }
    return ok;
}

void CNcInterpreter::tellNoMoves(const RunSettings& settings, bool startFound) const
{
    if (settings.prompt == nullptr) {
        return;
    }
    if (startFound) {
        settings.prompt->message(kNoMotionMessage, platform::MessageIcon::Warning);
        return;
    }
    std::string text = kStartMarkerMissingMessage;
    text.replace(text.find("%s"), 2, m_model.programStart);
    settings.prompt->message(text, platform::MessageIcon::Warning);
}

int CNcInterpreter::GetPathKind()
{
    if (m_PathKind != 1 && m_PathKind != 2) {
        m_PathKind = 1;
    }
    return m_PathKind;
}

}  // namespace nc
