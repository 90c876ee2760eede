#pragma once

// The dialogs of the line commands: go to a line (206 "跳至行") and add line numbers
// (208 "添加行号"). Both close on Enter; input out of range is refused with a message
// that names the limits, and the dialog stays open.

#include <QDialog>

#include <cstdint>

class QLineEdit;
class QPushButton;

namespace editor::ncfunctions {

class CGoToLineDlg : public QDialog {
    Q_OBJECT
public:
    static constexpr std::int64_t kMaxLine = 4294967295LL;  // an unsigned 32-bit number

    explicit CGoToLineDlg(QWidget* parent = nullptr);

    std::int64_t LineNumber() const { return m_line; }
    QLineEdit* LineEdit() const { return m_edit; }
    QPushButton* OkButton() const { return m_ok; }

    void accept() override;

private:
    QLineEdit* m_edit;
    QPushButton* m_ok;
    std::int64_t m_line = 0;
};

class CLineNumbersDlg : public QDialog {
    Q_OBJECT
public:
    static constexpr int kMaxNumber = 2147483647;
    static constexpr int kMaxStep = 1000;

    explicit CLineNumbersDlg(QWidget* parent = nullptr);

    int Start() const { return m_start; }
    int Maximum() const { return m_maximum; }
    int Step() const { return m_step; }
    QLineEdit* StartEdit() const { return m_startEdit; }
    QLineEdit* MaximumEdit() const { return m_maximumEdit; }
    QLineEdit* StepEdit() const { return m_stepEdit; }
    QPushButton* OkButton() const { return m_ok; }

    void accept() override;

private:
    QLineEdit* m_startEdit;
    QLineEdit* m_maximumEdit;
    QLineEdit* m_stepEdit;
    QPushButton* m_ok;
    int m_start = 1;
    int m_maximum = 1000;
    int m_step = 1;
};

}  // namespace editor::ncfunctions
