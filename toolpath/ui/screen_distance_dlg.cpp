/*
 * A modeless window that shows two measured screen points and their distance. At most one window
 * exists, tracked by a static QPointer. The measuring code feeds click results through Show. The
 * point buttons and closing call back through the restart and close hooks. The window deletes
 * itself when closed.
 */
#include "toolpath/ui/screen_distance_dlg.h"

#include "toolpath/ui/query_dialog_look.h"

#include "controls/widgets/display_controls.h"
#include "controls/widgets/icon_button.h"
#include "controls/widgets/resource_icon.h"

#include <QButtonGroup>
#include <QGridLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

#include <optional>
#include <string>

namespace toolpath {

namespace {

constexpr int kReadOutWidth = 260;
constexpr int kReadOutLines = 1;

// A function-local static QPointer, so it reads null once the window has been deleted.
QPointer<CScreenDistanceDlg>& openWindow()
{
    static QPointer<CScreenDistanceDlg> window;
    return window;
}

controls::CReadOnlyRichEdit* makeReadOut(QWidget* parent)
{
    auto* readOut = new controls::CReadOnlyRichEdit(parent);
    SetReadOutLook(*readOut);
    readOut->setLineWrapMode(QTextEdit::NoWrap);
    readOut->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    readOut->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The margins count the frame and the document margin on both sides. With line spacing 17,
    // frame 1 and margin 4, the height is 17 + 2·(1+4) = 27 pixels.
    const int margins = 2 * (readOut->frameWidth() + static_cast<int>(readOut->document()->documentMargin()));
    readOut->setFixedHeight(readOut->fontMetrics().lineSpacing() * kReadOutLines + margins);
    readOut->setMinimumWidth(kReadOutWidth);
    return readOut;
}

QPushButton* makePointButton(QWidget* parent)
{
    auto* button = new QPushButton(parent);
    button->setCheckable(true);
    button->setAutoDefault(false);
    button->setIcon(controls::ResourceIcon(kPointButtonIcon));
    return button;
}

// An absent text leaves the read-out unchanged, so one result can update just some of the fields.
void setText(controls::CReadOnlyRichEdit& readOut, const std::optional<std::string>& text)
{
    if (text) {
        readOut.setPlainText(QString::fromStdString(*text));
    }
}

}  // namespace

CScreenDistanceDlg::CScreenDistanceDlg(Hooks hooks) : QDialog(nullptr), m_hooks(std::move(hooks))
{
    setWindowTitle(QStringLiteral("屏幕距离"));
    m_firstButton = makePointButton(this);
    m_secondButton = makePointButton(this);
    // The program always presses one and releases the other.
    auto* pair = new QButtonGroup(this);
    pair->setExclusive(true);
    pair->addButton(m_firstButton);
    pair->addButton(m_secondButton);
    m_first = makeReadOut(this);
    m_second = makeReadOut(this);
    m_distance = makeReadOut(this);
    m_close = new controls::CIconButton(this);
    SetCloseLook(*m_close);

    auto* points = new QGridLayout;
    points->addWidget(new QLabel(QStringLiteral("第一点:"), this), 0, 0);
    points->addWidget(m_firstButton, 0, 1);
    points->addWidget(m_first, 0, 2);
    points->addWidget(new QLabel(QStringLiteral("第二点:"), this), 1, 0);
    points->addWidget(m_secondButton, 1, 1);
    points->addWidget(m_second, 1, 2);
    // The distance read-out spans all three columns of the third row.
    points->addWidget(m_distance, 2, 0, 1, 3);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(points);
    layout->addWidget(m_close, 0, Qt::AlignHCenter);

    m_first->setPlainText(QString::fromUtf8(kChooseFirstPoint));
    // The first button starts pressed, matching the prompt for the first point.
    Press(MeasureButton::First);
    connect(m_firstButton, &QPushButton::clicked, this, &CScreenDistanceDlg::OnFirstPoint);
    connect(m_secondButton, &QPushButton::clicked, this, &CScreenDistanceDlg::OnSecondPoint);
    connect(m_close, &QPushButton::clicked, this, &CScreenDistanceDlg::reject);
}

MeasureButton CScreenDistanceDlg::Pressed() const
{
    if (m_firstButton->isChecked()) {
        return MeasureButton::First;
    }
    // None only when neither button is checked.
    return m_secondButton->isChecked() ? MeasureButton::Second : MeasureButton::None;
}

void CScreenDistanceDlg::Press(MeasureButton button)
{
    // None leaves the buttons as they are.
    if (button == MeasureButton::None) {
        return;
    }
    (button == MeasureButton::First ? m_firstButton : m_secondButton)->setChecked(true);
}

void CScreenDistanceDlg::Show(const MeasureClickResult& result)
{
    Press(result.press);
    setText(*m_first, result.firstText);
    setText(*m_second, result.secondText);
    setText(*m_distance, result.distanceText);
}

QString CScreenDistanceDlg::FirstText() const { return m_first->toPlainText(); }
QString CScreenDistanceDlg::SecondText() const { return m_second->toPlainText(); }
QString CScreenDistanceDlg::DistanceText() const { return m_distance->toPlainText(); }

void CScreenDistanceDlg::OnFirstPoint()
{
    Press(MeasureButton::First);
    m_first->setPlainText(QString::fromUtf8(kChooseFirstPoint));
    m_second->clear();
    // Both hooks are optional. Restart runs after the buttons and texts have been reset.
    if (m_hooks.restart) {
        m_hooks.restart();
    }
}

void CScreenDistanceDlg::OnSecondPoint()
{
    Press(MeasureButton::Second);
    m_first->clear();
    m_second->setPlainText(QString::fromUtf8(kChooseSecondPoint));
    if (m_hooks.restart) {
        m_hooks.restart();
    }
}

void CScreenDistanceDlg::reject()
{
    // The close hook can keep the window open by returning false.
    if (m_hooks.close && !m_hooks.close()) {
        return;
    }
    // The slot is cleared only if it still names this window, so a newer window stays registered.
    if (openWindow() == this) {
        openWindow() = nullptr;
    }
    QDialog::reject();
    // Deletion waits for the event loop because reject runs from a signal of this window's own
    // button.
    deleteLater();
}

CScreenDistanceDlg* ScreenDistanceWindow() { return openWindow().data(); }

CScreenDistanceDlg* OpenScreenDistanceWindow(CScreenDistanceDlg::Hooks hooks)
{
    // Opening replaces any existing window. The old one goes through CloseScreenDistanceWindow,
    // not reject, so its close hook is not asked.
    CloseScreenDistanceWindow();
    auto* window = new CScreenDistanceDlg(std::move(hooks));  // deletes itself when closed
    openWindow() = window;
    window->show();
    return window;
}

void CloseScreenDistanceWindow()
{
    // The slot is cleared before hiding, so ScreenDistanceWindow reports none at once, even though
    // deletion is deferred.
    if (CScreenDistanceDlg* window = openWindow()) {
        openWindow() = nullptr;
        window->hide();
        window->deleteLater();
    }
}

}  // namespace toolpath
