#pragma once

// What the translate, rotate and mirror dialogs share: their own fields above, the number
// format group below, and "确定" and "取消". Only "确定" closes them with OK.

#include "editor/ncfunctions/number_format_group.h"

#include <QDialog>

#include <filesystem>

class QLayout;
class QPushButton;
class QVBoxLayout;

namespace editor::ncfunctions {

class CCoordinateDlg : public QDialog {
    Q_OBJECT
public:
    NcNumberFormat Format() const { return m_format->Format(); }
    CNumberFormatGroup* FormatGroup() const { return m_format; }
    QPushButton* OkButton() const { return m_ok; }

protected:
    // configFolder holds Quorel.ini, which gives the number format's opening values.
    CCoordinateDlg(const QString& title, const std::filesystem::path& configFolder, QWidget* parent);
    // The dialog's own fields, above the number format.
    void SetFields(QLayout* fields);

private:
    QVBoxLayout* m_layout;
    CNumberFormatGroup* m_format;
    QPushButton* m_ok;
};

}  // namespace editor::ncfunctions
