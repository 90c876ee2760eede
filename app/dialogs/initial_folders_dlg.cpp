/*
 * Edits the five starting folders of the file dialogs, one row of edit and browse button for each,
 * filled from the path settings read in the config folder. Rows, labels and PathSettings fields
 * share one index, so row i always reads and writes the field kMembers[i]. Browse, restore and
 * typing change only the edits; nothing is written until OK, which hands the folders as loaded and
 * as shown to the settings writer and keeps its outcome for the caller.
 */
#include "app/dialogs/initial_folders_dlg.h"

#include "controls/widgets/icon_button.h"
#include "platform/gbk.h"

#include <QFileDialog>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace quorel {

namespace {

constexpr int kBrowseIcon = 197;
constexpr const char* kBrowseTitle = "选择程序打开目录";

using P = settings::PathSettings;
// Row labels, in the same order as kMembers below; reordering one without the other would show a
// folder under the wrong name.
constexpr std::array<const char*, CInitialFoldersDlg::kFolderCount> kLabels{"程序打开", "程序另存为", "保存为位图",
                                                                           "程序发送", "程序接受"};
// Pointers to the PathSettings members, so one loop can fill the edits and read them back without
// naming each field.
constexpr std::array<std::string P::*, CInitialFoldersDlg::kFolderCount> kMembers{
    &P::openPath, &P::saveAsPath, &P::savePicturePath, &P::sendProgramPath, &P::receiveProgramPath};

}  // namespace

CInitialFoldersDlg::CInitialFoldersDlg(std::filesystem::path configFolder, QString documentsFolder,
                                       FolderChooser chooser, QWidget* parent)
    : QDialog(parent), m_configFolder(std::move(configFolder)), m_documents(std::move(documentsFolder)),
      m_chooser(std::move(chooser))
{
    setWindowTitle(QStringLiteral("初始目录"));
    // Kept unchanged as the folders as loaded, so OK can compare them with what is shown; the
    // documents folder goes in as GBK, like the settings strings.
    m_start = settings::loadPathSettings(m_configFolder, platform::toGbk(m_documents));
    auto* layout = new QVBoxLayout(this);
    for (int i = 0; i < kFolderCount; ++i) {
        const auto at = static_cast<std::size_t>(i);
        auto* group = new QGroupBox(QString::fromUtf8(kLabels[at]), this);
        auto* row = new QHBoxLayout(group);
        // The setting is stored in GBK and shown converted back to a QString.
        m_edits[at] = new QLineEdit(platform::fromGbk(m_start.*kMembers[at]), group);
        m_edits[at]->setMinimumWidth(320);
        auto* button = new controls::CIconButton(group);
        button->SetIcon(kBrowseIcon);
        button->setFixedSize(28, 24);
        m_browse[at] = button;
        row->addWidget(m_edits[at]);
        row->addWidget(button);
        layout->addWidget(group);
        // The index is captured by value, so each button browses for its own row.
        connect(button, &QPushButton::clicked, this, [this, i] { browse(i); });
    }
    m_restore = new QPushButton(QStringLiteral("恢复默认"), this);
    m_ok = new QPushButton(QStringLiteral("确定"), this);
    auto* cancel = new QPushButton(QStringLiteral("取消"), this);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(m_restore);
    buttons->addStretch();
    buttons->addWidget(m_ok);
    buttons->addWidget(cancel);
    layout->addLayout(buttons);

    // Restore only refills the edits with the documents folder; the file changes only if OK
    // follows.
    connect(m_restore, &QPushButton::clicked, this, [this] {
        for (QLineEdit* edit : m_edits) {
            edit->setText(m_documents);
        }
    });
    connect(m_ok, &QPushButton::clicked, this, &CInitialFoldersDlg::onOk);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
}

void CInitialFoldersDlg::browse(int index)
{
    QLineEdit* edit = Edit(index);
    const QString title = QString::fromUtf8(kBrowseTitle);
    // A chooser given by the caller takes the place of the system folder dialog, which otherwise
    // opens at the row's current text.
    QString folder = m_chooser ? m_chooser(this, title, edit->text())
                               : QFileDialog::getExistingDirectory(this, title, edit->text());
    // An empty answer means the choice was cancelled, and the row keeps its text.
    if (folder.isEmpty()) {
        return;
    }
    // Chosen folders are kept with a trailing slash: "C:/NC" becomes "C:/NC/", while "C:/NC/" is
    // left as it is.
    if (!folder.endsWith(QLatin1Char('/'))) {
        folder += QLatin1Char('/');
    }
    edit->setText(folder);
}

settings::PathSettings CInitialFoldersDlg::shownFolders() const
{
    settings::PathSettings shown;
    for (std::size_t i = 0; i < kMembers.size(); ++i) {
        // Each edit's text is converted to GBK into a fresh PathSettings, so the result holds
        // exactly what is shown.
        shown.*kMembers[i] = platform::toGbk(m_edits[i]->text());
    }
    return shown;
}

void CInitialFoldersDlg::onOk()
{
    // The write result is stored and the dialog is accepted even when the write fails; the caller
    // reads WriteResult to learn of an error.
    m_written = settings::writePathSettings(m_configFolder, m_start, shownFolders(), platform::toGbk(m_documents));
    accept();
}

}  // namespace quorel
