/*
 * Builds and runs the machining-time dialog: feed edits, an override slider mirrored by a percent
 * edit, a compute button that hands the dialog to the given callback, a read-only result, and a
 * close button. SetOverride keeps the slider and the override edit in step, blocking the slider's
 * signal so the update does not loop back. Focus-out checks of the edits are queued through the
 * event filter and gated by m_validate, which a left press on close and reject both clear. A
 * process-wide QPointer tracks the single open dialog; reject clears it before the dialog
 * schedules its own deletion.
 */
#include "toolpath/ui/machining_time_dlg.h"

#include "toolpath/machining_time.h"
#include "toolpath/ui/query_dialog_look.h"

#include "controls/widgets/display_controls.h"
#include "controls/widgets/icon_button.h"
#include "controls/widgets/number_edits.h"
#include "platform/ui/message_box.h"

#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPointer>
#include <QRadioButton>
#include <QSlider>
#include <QTimer>
#include <QToolTip>
#include <QVBoxLayout>

namespace toolpath {

namespace {

const char* const kFeedMustBePositive = "输入数字必须大于0,请重新输入";
const char* const kOverrideRange = "请输入0～200之间的整数,并且为10的倍数";
const char* const kTypeANumber = "请输入数字";
const char* const kStartFeed = "1000";
constexpr int kResultHeight = 60;

// The one open dialog of the process.
QPointer<CMachiningTimeDlg>& openDialog()
{
    // QPointer nulls itself when the dialog is destroyed, so a deleted dialog never reads as open.
    static QPointer<CMachiningTimeDlg> dialog;
    return dialog;
}

std::string utf8(const QString& text) { return text.toStdString(); }

}  // namespace

CMachiningTimeDlg::CMachiningTimeDlg(std::function<void(CMachiningTimeDlg&)> compute)
    : QDialog(nullptr), m_computeResult(std::move(compute)), m_override(kPlainOverride)
{
    setWindowTitle(QStringLiteral("加工时间"));

    m_programFeeds = new QRadioButton(QStringLiteral("使用程序切削速度"), this);
    m_setFeeds = new QRadioButton(QStringLiteral("设置切削速度"), this);
    m_programFeeds->setChecked(true);

    auto* feeds = new QGridLayout;
    feeds->addWidget(m_programFeeds, 0, 0, 1, 2);
    feeds->addWidget(m_setFeeds, 1, 0, 1, 2);
    const char* const labels[] = {"快速直线(G0)", "直线(G1)", "顺时针圆(G2)", "逆时针圆(G3)", "其它"};
    controls::CNumberTipEdit* edits[5];
    // These rows follow the two radio-button rows (2 to 6). Every edit gets the event filter, so
    // leaving any of them queues a check.
    for (int i = 0; i < 5; ++i) {
        edits[i] = new controls::CNumberTipEdit(this);
        feeds->addWidget(new QLabel(QString::fromUtf8(labels[i]), this), i + 2, 0);
        feeds->addWidget(edits[i], i + 2, 1);
        edits[i]->installEventFilter(this);
    }
    // edits[0] is the rapid feed, edits[1..3] are the G1, G2 and G3 feeds that CuttingFeedText
    // indexes as 0..2, and edits[4] is the 其它 edit, which is disabled here.
    m_rapid = edits[0];
    std::copy(edits + 1, edits + 4, m_cutting);
    m_other = edits[4];
    m_rapid->setText(QString::fromUtf8(kStartFeed));
    for (controls::CNumberTipEdit* edit : m_cutting) {
        edit->setText(QString::fromUtf8(kStartFeed));
    }
    // Program feeds is the starting choice, so the cutting-feed edits start disabled to match.
    EnableCuttingFeeds(false);
    m_other->setEnabled(false);

    auto* overrideGroup = new QGroupBox(QStringLiteral("进给倍率"), this);
    m_slider = new QSlider(Qt::Horizontal, overrideGroup);
    // The slider runs from 0 to kMostOverride, and every step, page and tick is kOverrideStep.
    m_slider->setRange(0, kMostOverride);
    m_slider->setTickInterval(kOverrideStep);
    m_slider->setSingleStep(kOverrideStep);
    m_slider->setPageStep(kOverrideStep);
    m_slider->setTickPosition(QSlider::TicksBelow);
    m_slider->setValue(kPlainOverride);
    m_slider->setToolTip(QString::fromUtf8(kTypeANumber));
    m_overrideEdit = new controls::CNumberTipEdit(overrideGroup);
    m_overrideEdit->setText(QString::fromStdString(OverrideText(kPlainOverride)));
    m_overrideEdit->installEventFilter(this);
    auto* ticks = new QHBoxLayout;
    ticks->addWidget(new QLabel(QStringLiteral("0"), overrideGroup));
    ticks->addStretch(1);
    ticks->addWidget(new QLabel(QStringLiteral("100"), overrideGroup));
    ticks->addStretch(1);
    ticks->addWidget(new QLabel(QStringLiteral("200"), overrideGroup));
    auto* percent = new QHBoxLayout;
    percent->addStretch(1);
    percent->addWidget(m_overrideEdit);
    percent->addWidget(new QLabel(QStringLiteral("%"), overrideGroup));
    auto* groupLayout = new QVBoxLayout(overrideGroup);
    groupLayout->addWidget(m_slider);
    groupLayout->addLayout(ticks);
    groupLayout->addLayout(percent);

    m_compute = new QPushButton(QStringLiteral("计算加工时间"), this);
    // Auto-default is off, so Enter in the dialog does not press this button and start a
    // computation.
    m_compute->setAutoDefault(false);
    m_result = new controls::CReadOnlyRichEdit(this);
    m_result->setFixedHeight(kResultHeight);
    SetReadOutLook(*m_result);
    m_close = new controls::CIconButton(this);
    SetCloseLook(*m_close);
    m_close->installEventFilter(this);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(feeds);
    layout->addWidget(overrideGroup);
    layout->addWidget(m_compute);
    layout->addWidget(m_result);
    layout->addWidget(m_close, 0, Qt::AlignHCenter);

    connect(m_programFeeds, &QRadioButton::clicked, this, [this] { EnableCuttingFeeds(false); });
    connect(m_setFeeds, &QRadioButton::clicked, this, [this] { EnableCuttingFeeds(true); });
    connect(m_slider, &QSlider::valueChanged, this, &CMachiningTimeDlg::OnHScroll);
    connect(m_compute, &QPushButton::clicked, this, [this] {
        // With an empty callback the button does nothing.
        if (m_computeResult) {
            m_computeResult(*this);
        }
    });
    // Close goes through reject, so the checks are switched off, the tracker is cleared and the
    // deletion is scheduled.
    connect(m_close, &QPushButton::clicked, this, &CMachiningTimeDlg::reject);
}

bool CMachiningTimeDlg::UsesProgramFeeds() const { return m_programFeeds->isChecked(); }
QString CMachiningTimeDlg::RapidFeedText() const { return m_rapid->text(); }
// There is no bounds check: arcKind must be 0, 1 or 2.
QString CMachiningTimeDlg::CuttingFeedText(int arcKind) const { return m_cutting[arcKind]->text(); }
QString CMachiningTimeDlg::OverrideFieldText() const { return m_overrideEdit->text(); }
void CMachiningTimeDlg::SetResult(const QString& text) { m_result->setPlainText(text); }
QString CMachiningTimeDlg::Result() const { return m_result->toPlainText(); }

void CMachiningTimeDlg::EnableCuttingFeeds(bool enable)
{
    for (controls::CNumberTipEdit* edit : m_cutting) {
        edit->setEnabled(enable);
    }
}

void CMachiningTimeDlg::SetOverride(int value)
{
    m_override = value;
    m_overrideEdit->setText(QString::fromStdString(OverrideText(value)));
    // The blocker suppresses valueChanged. Without it, moving the slider would call OnHScroll,
    // which would snap and set the override again.
    const QSignalBlocker quiet(m_slider);
    m_slider->setValue(value);
}

// The slider snaps down to its tick and names the override in its tip.
void CMachiningTimeDlg::OnHScroll(int position)
{
    // The snapped value goes through SetOverride, so the percent edit shows the tick value, not
    // the raw position.
    SetOverride(OverrideAtTick(position));
    const QString tip = QString::fromStdString(OverrideTip(m_override));
    m_slider->setToolTip(tip);
    // The tip is shown above the slider's centre only while the slider is on screen. Otherwise it
    // is only stored as the slider's tooltip.
    if (m_slider->isVisible()) {
        QToolTip::showText(m_slider->mapToGlobal(QPoint(m_slider->width() / 2, 0)), tip, m_slider);
    }
}

void CMachiningTimeDlg::OnKillFocusFeed(controls::CNumberTipEdit* edit)
{
    // Nothing happens while checks are off or while the text is accepted.
    if (!m_validate || FeedTextAccepted(utf8(edit->text()))) {
        return;
    }
    // Checks stay off while the message box is up, so focus changes caused by the box start no
    // further check.
    m_validate = false;
    platform::ui::showMessage(QString::fromUtf8(kFeedMustBePositive), QMessageBox::Warning, QMessageBox::Ok,
                              QMessageBox::NoButton, this);
    // A refused feed is cleared, not restored.
    edit->clear();
    m_validate = true;
}

void CMachiningTimeDlg::OnKillFocusOverride()
{
    if (!m_validate) {
        return;
    }
    // An accepted text is stored and written back through SetOverride, which also moves the slider
    // to match.
    if (const std::optional<int> value = OverrideFromText(utf8(m_overrideEdit->text()))) {
        SetOverride(*value);
        return;
    }
    m_validate = false;
    platform::ui::showMessage(QString::fromUtf8(kOverrideRange), QMessageBox::Warning, QMessageBox::Ok,
                              QMessageBox::NoButton, this);
    // A refused text is replaced by the last accepted override.
    SetOverride(m_override);
    m_validate = true;
}

bool CMachiningTimeDlg::eventFilter(QObject* watched, QEvent* event)
{
    // The press on 关闭 arrives before the queued focus-out check runs, so clearing m_validate here
    // silences that check.
    if (watched == m_close && event->type() == QEvent::MouseButtonPress &&
        static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
        m_validate = false;
    }
    if (event->type() == QEvent::FocusOut) {
        // The press that moved the focus reaches its button only after this: check once it
        // has, so a press on 关闭 is known by then.
        if (watched == m_overrideEdit) {
            QTimer::singleShot(0, this, [this] { OnKillFocusOverride(); });
        } else if (auto* edit = qobject_cast<controls::CNumberTipEdit*>(watched)) {
            // The edit is held through QPointer, so a queued check is skipped if the edit is
            // destroyed before it runs.
            QTimer::singleShot(0, this, [this, edit = QPointer(edit)] {
                if (edit) {
                    OnKillFocusFeed(edit);
                }
            });
        }
    }
    // Events are only observed here, never filtered out.
    return QDialog::eventFilter(watched, event);
}

void CMachiningTimeDlg::reject()
{
    // Leaving an edit while closing checks nothing.
    m_validate = false;
    // The tracker is cleared only when it points at this dialog.
    if (openDialog() == this) {
        openDialog() = nullptr;
    }
    QDialog::reject();
    // deleteLater waits for the event loop, so the code still running in this event sees a live
    // dialog.
    deleteLater();
}

CMachiningTimeDlg* MachiningTimeWindow() { return openDialog().data(); }

bool OpenMachiningTimeWindow(std::function<void(CMachiningTimeDlg&)> compute)
{
    // A second open leaves the open dialog as it is and reports false.
    if (openDialog()) {
        return false;
    }
    auto* dialog = new CMachiningTimeDlg(std::move(compute));  // deletes itself when closed
    openDialog() = dialog;
    dialog->show();
    return true;
}

void CloseMachiningTimeWindow()
{
    // reject clears the tracker and schedules the deletion.
    if (CMachiningTimeDlg* dialog = openDialog()) {
        dialog->reject();
    }
}

}  // namespace toolpath
