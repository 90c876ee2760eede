/*
 * Declares the translate page, its two modes and its accessors for the buttons, fields and labels.
 */
#pragma once

// The translate page: by increments, or so that the picked point lands on the position.

#include "cutting/dialogs/part_operation_page.h"

#include <array>

class QLabel;
class QRadioButton;

namespace cutting::dialogs {

class CPartTranslateDlg : public PartOperationPage {
    Q_OBJECT
public:
    // The values GetParams writes into its mode argument.
    enum Mode : int { kIncremental = 1, kToPosition = 2 };

    explicit CPartTranslateDlg(QWidget* parent = nullptr);

    void GetParams(int& mode, float& x, float& y, float& z) const;

    QRadioButton* IncrementalButton() const { return m_incremental; }
    QRadioButton* ToPositionButton() const { return m_toPosition; }
    // at() throws std::out_of_range for an axis outside 0 to 2.
    QLineEdit* Field(int axis) const { return m_fields.at(axis); }
    QLabel* Label(int axis) const { return m_labels.at(axis); }

private:
    void SetLabels(const std::array<const char*, 3>& texts);

    QRadioButton* m_incremental = nullptr;
    QRadioButton* m_toPosition = nullptr;
    std::array<QLabel*, 3> m_labels{};
    std::array<QLineEdit*, 3> m_fields{};
};

}  // namespace cutting::dialogs
