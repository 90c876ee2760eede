#pragma once

// The canned-cycle page ("固定循环"): how the R plane and the hole bottom are given.

#include "nc/ui/controller/section_page.h"

class QComboBox;

namespace nc::ui {

class CCannedCyclePage final : public CSectionPage {
    Q_OBJECT
public:
    explicit CCannedCyclePage(QWidget* parent = nullptr);

    // A combo without a selection is written as 1 ("绝对值").
    std::string GetSectionText() override;
    bool SetSectionText(std::string_view text) override;
    void SetDefaults() override;

private:
    QComboBox* m_rPlane;
    QComboBox* m_holeBottom;
};

}  // namespace nc::ui
