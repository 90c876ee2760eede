/*
 * Counts a name in GBK bytes: validate refuses any text whose GBK form is longer than the
 * constructor's limit, and cutName trims through platform::cutGbk.
 */
#include "controls/widgets/name_length_validator.h"

#include "platform/gbk.h"

namespace controls {

NameLengthValidator::NameLengthValidator(std::size_t maxBytes, QObject* parent)
    : QValidator(parent), m_maxBytes(maxBytes)
{
}

QValidator::State NameLengthValidator::validate(QString& input, int&) const
{
    return platform::toGbk(input).size() <= m_maxBytes ? Acceptable : Invalid;
}

std::string cutName(std::string_view gbkName, std::size_t maxBytes)
{
    return std::string(platform::cutGbk(gbkName, maxBytes));
}

}  // namespace controls
