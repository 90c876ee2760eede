#pragma once

// The program-format page ("其它"): program and comment markers, and whether codes are
// matched exactly.

#include "nc/ui/controller/section_page.h"

#include <array>

class QCheckBox;
class QLineEdit;

namespace nc::ui {

class CProgramFormatPage final : public CSectionPage {
    Q_OBJECT
public:
    static constexpr int kMarkers = 4;

    explicit CProgramFormatPage(QWidget* parent = nullptr);

    std::string GetSectionText() override;
    bool SetSectionText(std::string_view text) override;
    void SetDefaults() override;

private:
    std::array<QLineEdit*, kMarkers> m_markers{};
    QCheckBox* m_exactMatch;
};

}  // namespace nc::ui
