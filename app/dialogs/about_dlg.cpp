/*
 * Builds the about dialog as a grid, with the icon spanning two rows on the left and the version
 * label and OK button on top. The maker line, the web link row and the mail line follow below.
 * Activating the link passes its URL to the given launcher, or to QDesktopServices when the
 * launcher is empty.
 */
#include "app/dialogs/about_dlg.h"

#include "app/quorel_app.h"
#include "app/program_icon.h"

#include <QDesktopServices>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QUrl>

namespace quorel {

namespace {

constexpr int kIconSide = 32;
constexpr const char* kMakerLine = "Quorel 开发组 · NC 编辑、模拟与传输工作台";
constexpr const char* kWebAddress = "https://quorel.example.org/";
constexpr const char* kMailLine = "技术支持：support@quorel.example.org";

}  // namespace

CAboutDlg::CAboutDlg(UrlLauncher launcher, QWidget* parent) : QDialog(parent), m_launcher(std::move(launcher))
{
    setWindowTitle(QStringLiteral("About Quorel"));
    setWindowIcon(programIcon());
    auto* icon = new QLabel(this);
    icon->setObjectName(QStringLiteral("programIcon"));
    // The icon label shows the window icon at 32 by 32 pixels.
    icon->setPixmap(windowIcon().pixmap(kIconSide, kIconSide));
    m_version = new QLabel(QStringLiteral("Quorel Version 1.0"), this);
    m_version->setText(CQuorelApp::kRegistryKey);
    const QString address = QString::fromUtf8(kWebAddress);
    // The address is both the href and the visible text; the one %1 placeholder is filled in both
    // places.
    m_link = new QLabel(QStringLiteral("<a href=\"%1\">%1</a>").arg(address), this);
    // Only link interaction is on, by mouse or keyboard, so activation arrives through
    // linkActivated and goes to the handler below.
    m_link->setTextInteractionFlags(Qt::LinksAccessibleByMouse | Qt::LinksAccessibleByKeyboard);
    connect(m_link, &QLabel::linkActivated, this, [this](const QString& link) {
        if (m_launcher) {
            m_launcher(QUrl(link));
        } else {
            QDesktopServices::openUrl(QUrl(link));
        }
    });
    auto* ok = new QPushButton(QStringLiteral("确定"), this);
    // OK is the default button, so Enter accepts the dialog.
    ok->setDefault(true);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);

    auto* layout = new QGridLayout(this);
    layout->addWidget(icon, 0, 0, 2, 1, Qt::AlignTop);
    layout->addWidget(m_version, 0, 1);
    layout->addWidget(ok, 0, 2);
    layout->addWidget(new QLabel(QString::fromUtf8(kMakerLine), this), 1, 1, 1, 2);
    auto* web = new QHBoxLayout;
    web->addWidget(new QLabel(QStringLiteral("WWW："), this));
    web->addWidget(m_link);
    web->addStretch();
    layout->addLayout(web, 2, 1, 1, 2);
    layout->addWidget(new QLabel(QString::fromUtf8(kMailLine), this), 3, 1, 1, 2);
}

}  // namespace quorel
