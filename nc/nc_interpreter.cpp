/*
 * Holds a controller definition, either loaded from a file or shared from another object, and runs
 * program lines through it, or through the built-in dialect when there is none. LoadControllerFile
 * parses into a fresh model and publishes it only once parsing succeeds, so readers see a whole
 * model or none. The getters read through GetControllerModel, which falls back to one static empty
 * model. Run stores its outcome in m_last for the result accessors and exposes its progress to
 * Stop.
 */
#include "nc/nc_interpreter.h"

#include "nc/controller_parser.h"
#include "nc/normalize_word.h"

#include <cmath>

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

std::string ControllerFieldOutOfRangeMessage(const std::filesystem::path& file, std::string_view field)
{
    const auto name = file.u8string();
    return "控制系统文件 " + std::string(name.begin(), name.end()) + " 中的" + std::string(field) + "超出数值范围";
}

CNcInterpreter::CNcInterpreter(const std::filesystem::path& ctlPath) { LoadControllerFile(ctlPath); }

CNcInterpreter::CNcInterpreter(std::shared_ptr<const ControllerModel> definition) : m_definition(std::move(definition))
{
}

bool CNcInterpreter::LoadControllerFile(const std::filesystem::path& path)
{
    // Both are cleared before anything is read, so a failed load leaves no definition in force and
    // no error from an earlier load.
    m_definition.reset();
    m_loadError.clear();
    auto model = std::make_shared<ControllerModel>();
    std::string bytes;
    std::string refusedField;
    if (!ReadControllerFile(path, bytes) && ParseControllerText(bytes, *model, &refusedField)) {
        // The direction vectors are made unit length before the model is shared, so every reader
        // of the definition sees them normalised; a zero vector stays zero.
        normalise(model->multiAxis.fourthDirection);
        normalise(model->multiAxis.fifthDirection);
        m_definition = std::move(model);
    } else if (!refusedField.empty()) {
        m_loadError = ControllerFieldOutOfRangeMessage(path, refusedField);
    }
    return m_definition != nullptr;
}

const ControllerModel& CNcInterpreter::GetControllerModel() const
{
    // One static empty model, so the returned reference stays valid when there is no definition.
    static const ControllerModel empty;
    return m_definition ? *m_definition : empty;
}

void CNcInterpreter::GetRapidExtraCode(std::string& code, bool& arcCentreAbsolute) const
{
    const ControllerModel& model = GetControllerModel();
    code = model.rapidExtraCode;
    arcCentreAbsolute = model.arcCentreAbsolute;
}

void CNcInterpreter::GetProgramFormat(std::string& start, std::string& end, std::string& commentStart,
                                      std::string& commentEnd, bool& exactMatch) const
{
    const ControllerModel& model = GetControllerModel();
    start = model.programStart;
    end = model.programEnd;
    commentStart = model.commentStart;
    commentEnd = model.commentEnd;
    exactMatch = model.exactMatch;
}

std::string CNcInterpreter::NormalizeWord(std::string_view text) { return nc::NormalizeWord(text); }

bool CNcInterpreter::Run(const ProgramLines& lines, const RunSettings& settings, platform::IProgress* progress,
                         platform::IUserPrompt* prompt)
{
    platform::StoppableProgress stoppable(progress);
    GoOnPrompt goOn;
    platform::IUserPrompt& asked = prompt != nullptr ? *prompt : goOn;
    {
        // m_running is set and cleared under the mutex that Stop takes, so Stop reaches this
        // stack-local progress only while the run lasts; clearing it before returning keeps Stop
        // from touching it after it is gone.
        const std::lock_guard lock(m_runMutex);
        m_running = &stoppable;
    }
    m_last = m_definition ? Interpret(*m_definition, lines, settings, stoppable, asked)
                          : InterpretBuiltin(lines, settings, stoppable, asked);
    {
        const std::lock_guard lock(m_runMutex);
        m_running = nullptr;
    }
    return m_last.ok;
}

void CNcInterpreter::Stop()
{
    const std::lock_guard lock(m_runMutex);
    if (m_running != nullptr) {
        m_running->RequestStop();
    }
}

}  // namespace nc
