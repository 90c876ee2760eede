#pragma once

// The multi-axis page ("多轴参数"): RTCP, non-orthogonal axes, the direction, position and
// positive turning sense of the 4th and 5th axes, and the pivot length.

#include "nc/ui/controller/section_page.h"

#include <array>

class QCheckBox;
class QLineEdit;
class QRadioButton;

namespace nc::ui {

class CMultiAxisPage final : public CSectionPage {
    Q_OBJECT
public:
    // The kept texts: 4th axis I, J, K, X, Y, Z, 5th axis I, J, K, X, Y, Z, pivot length.
    static constexpr int kKeptTexts = 13;
    static constexpr int kFourthDirection = 0;
    static constexpr int kFifthDirection = 6;

    explicit CMultiAxisPage(QWidget* parent = nullptr);

    std::string GetSectionText() override;
    // The radio pairs are shown exactly as stored; ApplyMachineKind repairs them.
    bool SetSectionText(std::string_view text) override;
    void SetDefaults() override;

    // Enables what a machine of that kind has (-1: none selected) and repairs radio
    // pairs that are both on or both off.
    void ApplyMachineKind(int kind);

    // The texts written by the last GetSectionText, cleaned up as numbers.
    const std::array<std::string, kKeptTexts>& KeptTexts() const { return m_kept; }
    // The field of a kept text, for the editor to point at.
    QLineEdit* NumberField(int kept) const { return m_numbers.at(static_cast<std::size_t>(kept)); }

private:
    void updatePivot();

    QCheckBox* m_rtcp;
    QCheckBox* m_nonOrthogonal;
    std::array<QLineEdit*, kKeptTexts> m_numbers{};
    QRadioButton* m_fourthCcw;
    QRadioButton* m_fourthCw;
    QRadioButton* m_fifthCcw;
    QRadioButton* m_fifthCw;
    std::array<std::string, kKeptTexts> m_kept;
};

}  // namespace nc::ui
