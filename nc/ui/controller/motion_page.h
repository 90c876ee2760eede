#pragma once

// The motion page ("运动功能"): the code that marks a rapid line, and how arc centres are
// given.

#include "nc/ui/controller/section_page.h"

class QLineEdit;
class QRadioButton;

namespace nc::ui {

class CMotionPage final : public CSectionPage {
    Q_OBJECT
public:
    explicit CMotionPage(QWidget* parent = nullptr);

    std::string GetSectionText() override;
    bool SetSectionText(std::string_view text) override;
    void SetDefaults() override;

private:
    QLineEdit* m_rapidExtra;
    QRadioButton* m_centreAbsolute;
    QRadioButton* m_centreRelative;
};

}  // namespace nc::ui
