#include "app/dialogs/help_browser_dlg.h"

#include <QDialogButtonBox>
#include <QPushButton>
#include <QTextBrowser>
#include <QUrl>
#include <QVBoxLayout>

namespace quorel {

namespace {

constexpr QSize kStartSize(760, 600);

}  // namespace

CHelpBrowserDlg::CHelpBrowserDlg(const QString& file, QWidget* parent) : QDialog(parent)
{
    setWindowTitle(QStringLiteral("Quorel帮助"));
    // Maximise and minimise like any document window; the help is read beside the program.
    setWindowFlags(windowFlags() | Qt::WindowMinMaxButtonsHint);
    m_browser = new QTextBrowser(this);
    // Links within the pages stay here; a web address goes to the desktop's browser.
    m_browser->setOpenExternalLinks(true);
    m_browser->setSource(QUrl::fromLocalFile(file));
    auto* buttons = new QDialogButtonBox(this);
    QPushButton* close = buttons->addButton(QStringLiteral("关闭"), QDialogButtonBox::RejectRole);
    close->setAutoDefault(false);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_browser);
    layout->addWidget(buttons);
    resize(kStartSize);
}

}  // namespace quorel
