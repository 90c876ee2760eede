/*
 * Builds the check summary: the application icon, the labels and the values side by side over a
 * sunken rule, with the close button at the bottom right.
 */
#include "gouge/ui/gouge_result_dlg.h"

#include "gouge/ui/close_button.h"

#include <QApplication>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QStyle>
#include <QVBoxLayout>

#include <utility>

namespace gouge::ui {

namespace {

constexpr int kAppIconSide = 32;

}  // namespace

CGougeResultDlg::CGougeResultDlg(QString labels, QString values, QWidget* parent)
    : QDialog(parent), m_labels(new QLabel(std::move(labels), this)), m_values(new QLabel(std::move(values), this)),
      m_close(makeCloseButton(this))
{
    setWindowTitle(QStringLiteral("过切碰撞检查"));
    auto* icon = new QLabel(this);
    // The application's window icon is drawn 32 by 32 pixels.
    icon->setPixmap(QApplication::windowIcon().pixmap(kAppIconSide, kAppIconSide));
    icon->setAlignment(Qt::AlignTop);
    m_labels->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    m_values->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    auto* texts = new QHBoxLayout;
    texts->addWidget(icon);
    texts->addWidget(m_labels);
    // Stretch factor 1 gives the values column all extra width, so the labels keep their natural
    // width and stay line for line with the values.
    texts->addWidget(m_values, 1);
    auto* line = new QFrame(this);
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Sunken);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(m_close);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(texts);
    layout->addWidget(line);
    layout->addLayout(buttons);
    // Closing rejects, the same result Esc gives.
    connect(m_close, &QPushButton::clicked, this, &QDialog::reject);
}

}  // namespace gouge::ui
