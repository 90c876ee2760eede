#pragma once

// "刀轨信息": one move's kind and coordinates, for the gouge-check panel's selected hit. The
// panel prepares the texts; the dialog only shows them.

#include <QDialog>
#include <QString>

#include <array>
#include <functional>

namespace controls {
class CDisplayOnlyEdit;
class CIconButton;
}  // namespace controls

namespace toolpath {

inline constexpr int kPathInfoRows = 10;
inline constexpr int kPathInfoTexts = 2 * kPathInfoRows;

// What the owner hands the dialog: the title ("刀轨类型：" and the kind) and, row by row,
// a label and its value ("X1 =", "12.3456"); texts not filled stay empty.
struct PathInfoTexts {
    QString title;
    std::array<QString, kPathInfoTexts> texts;
};

class CToolPathInfoDlg : public QDialog {
    Q_OBJECT
public:
    // owner: the panel's texts, read once here; null shows empty fields.
    explicit CToolPathInfoDlg(const PathInfoTexts* owner, QWidget* parent = nullptr);

    controls::CDisplayOnlyEdit* Title() const { return m_title; }
    // Field i: the label (even) or value (odd) of row i / 2.
    controls::CDisplayOnlyEdit* Field(int i) const { return m_fields.at(static_cast<std::size_t>(i)); }
    controls::CIconButton* CloseButton() const { return m_close; }

private:
    controls::CDisplayOnlyEdit* m_title;
    std::array<controls::CDisplayOnlyEdit*, kPathInfoTexts> m_fields{};
    controls::CIconButton* m_close;
};

// Opens the dialog modally over owner with the texts: the function the view hands the
// gouge-check panel.
using ShowPathInfo = std::function<void(const PathInfoTexts& texts, QWidget* owner)>;
void ShowToolPathInfo(const PathInfoTexts& texts, QWidget* owner);

}  // namespace toolpath
