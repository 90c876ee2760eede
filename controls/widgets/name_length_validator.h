#pragma once

// Keeps a name within the bytes its GBK form may take: typing or pasting past the
// limit is refused, and a text set from a record is cut so that it never ends inside a
// two-byte character.

#include <QValidator>

#include <cstddef>
#include <string>
#include <string_view>

namespace controls {

class NameLengthValidator final : public QValidator {
    Q_OBJECT
public:
    NameLengthValidator(std::size_t maxBytes, QObject* parent);
    State validate(QString& input, int& pos) const override;

private:
    std::size_t m_maxBytes;
};

// The GBK name cut to maxBytes without a lone lead byte at its end.
std::string cutName(std::string_view gbkName, std::size_t maxBytes);

}  // namespace controls
