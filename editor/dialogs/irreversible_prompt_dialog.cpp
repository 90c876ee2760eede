/*
 * Asks a three-way question and keeps the answer in m_result, which the caller reads with
 * GetResult once the dialog has closed. Each button ends the dialog with its own code: accept for
 * save first, the overridden reject for run directly, and QDialog::reject for cancel. The check
 * box works apart from the answer and writes the prompt flag to the settings folder as soon as it
 * is clicked.
 */
#include "editor/dialogs/irreversible_prompt_dialog.h"

#include "controls/widgets/resource_icon.h"
#include "platform/ui/message_box.h"
#include "settings/editor_settings.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace editor {
namespace {

constexpr int kQuestionIcon = 212;
constexpr int kIconSide = 32;

}  // namespace

CIrreversiblePromptDlg::CIrreversiblePromptDlg(std::filesystem::path configFolder, QWidget* parent)
    : QDialog(parent), m_configFolder(std::move(configFolder))
{
    setWindowTitle(QString::fromUtf8(platform::ui::kCaption));

    auto* icon = new QLabel(this);
    icon->setPixmap(controls::ResourceIcon(kQuestionIcon, kIconSide).pixmap(kIconSide, kIconSide));
    icon->setFixedSize(kIconSide, kIconSide);
    auto* text = new QLabel(QStringLiteral("此次操作包括此前所有操作将不可撤消,你是否要先保存原程序再执行本次操作?"), this);
    text->setWordWrap(true);
    m_dontShow = new QCheckBox(QStringLiteral("不再显示此窗口"), this);
    m_saveFirst = new QPushButton(QStringLiteral("先保存再执行"), this);
    m_runDirectly = new QPushButton(QStringLiteral("直接执行"), this);
    m_cancel = new QPushButton(QStringLiteral("取消"), this);

    auto* message = new QHBoxLayout;
    message->addWidget(icon, 0, Qt::AlignTop);
    message->addWidget(text, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(m_dontShow);
    buttons->addStretch();
    buttons->addWidget(m_saveFirst);
    buttons->addWidget(m_runDirectly);
    buttons->addWidget(m_cancel);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(message);
    layout->addLayout(buttons);

    // Enter presses 先保存再执行.
    m_saveFirst->setDefault(true);
    connect(m_saveFirst, &QPushButton::clicked, this, [this] {
        m_result = kSaveFirst;
        accept();
    });
    connect(m_runDirectly, &QPushButton::clicked, this, &CIrreversiblePromptDlg::reject);
    connect(m_cancel, &QPushButton::clicked, this, [this] {
        m_result = kCancel;
        // QDialog::reject is called past the override, which would otherwise overwrite kCancel
        // with kRunDirectly.
        QDialog::reject();
    });
    // clicked fires only on user clicks, so each click on the box writes the file again.
    connect(m_dontShow, &QCheckBox::clicked, this, &CIrreversiblePromptDlg::OnDontShow);
}

// "直接执行" is the dialog's cancel button: Esc and the close box answer with it.
void CIrreversiblePromptDlg::reject()
{
    m_result = kRunDirectly;
    QDialog::reject();
}

void CIrreversiblePromptDlg::OnDontShow(bool ticked)
{
    // m_showFlag follows the box even when the write fails; the failure is only shown as a
    // warning, and the answer buttons keep working.
    m_showFlag = !ticked;
    if (const std::error_code error = settings::writeIrreversiblePrompt(m_configFolder, m_showFlag)) {
        platform::ui::showMessage(QStringLiteral("无法写入 Editor.ini：") + QString::fromStdString(error.message()),
                                  QMessageBox::Warning, QMessageBox::Ok, QMessageBox::NoButton, this);
    }
}

}  // namespace editor
