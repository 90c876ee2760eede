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

CNcInterpreter::CNcInterpreter(const std::filesystem::path& ctlPath)
    : m_Pi(std::acos(-1.0)), m_TwoPi(2.0 * std::acos(-1.0))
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

int CNcInterpreter::GetPathKind()
{
    if (m_PathKind != 1 && m_PathKind != 2) {
        m_PathKind = 1;
    }
    return m_PathKind;
}

}  // namespace nc
