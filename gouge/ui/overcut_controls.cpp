/*
 * Builds the controls the gouge-check page and dialog share and keeps their enabled and checked
 * states in step with the user's clicks. ShowSetting turns a copy of the record into texts and box
 * states. ValidateInto reads the texts back, runs checkOverCutTexts over them and either reports a
 * refusal or stores the boxes and numbers into the record. Box i stands for flag i of
 * kOverCutFlags. The first six boxes are check/stop pairs, the check at index 2p and its stop at
 * 2p+1, and the pair handlers rely on that.
 */
#include "gouge/ui/overcut_controls.h"

#include "controls/widgets/number_edits.h"
#include "platform/ui/message_box.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QFocusEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QRadioButton>
#include <QVBoxLayout>

namespace gouge::ui {

namespace {

// The boxes in the order of kOverCutFlags, with their texts.
struct BoxRow {
    int id;
    const char* text;
};
// The order must match kOverCutFlags: three check/stop pairs (gouge, shank, holder), then fast
// mode, hide tool and path, and output report.
constexpr BoxRow kBoxes[] = {
    {overcut::CheckGouge, "过切检查"},       {overcut::StopOnGouge, "发生过切时停止"},
    {overcut::CheckShank, "刀柄碰撞检查"},   {overcut::StopOnShank, "发生刀柄碰撞时停止"},
    {overcut::CheckHolder, "夹头碰撞检查"},  {overcut::StopOnHolder, "发生夹头碰撞时停止"},
    {overcut::FastMode, "快速模式"},         {overcut::HideToolAndPath, "不显示刀具及刀轨"},
    {overcut::OutputReport, "输出检查报告"},
};
// Equal lengths let m_boxes[i], kBoxes[i] and kOverCutFlags[i] share one index throughout.
static_assert(std::size(kBoxes) == kOverCutFlags.size());
constexpr std::size_t kCheckPairs = 3;  // check, stop: gouge, shank, holder
constexpr int kEditWidth = 90;

// The object name is the decimal id, for example "1104" for the safety distance, which is how
// Control finds a widget again.
template <class T>
T* withId(T* widget, int id)
{
    widget->setObjectName(QString::number(id));
    return widget;
}

QString text(const std::string& utf8) { return QString::fromStdString(utf8); }

// Rewrites an edit only when its text changes, so that its undo and selection stay.
void rewrite(QLineEdit* edit, const std::string& utf8)
{
    if (const QString t = text(utf8); edit->text() != t) {
        edit->setText(t);
    }
}

// Focus moving to another control of the window leaves an edit; the window losing the
// activation (a message box, another program) or a popup menu over the edit does not.
bool leavesTheEdit(const QFocusEvent* event)
{
    return event->reason() != Qt::ActiveWindowFocusReason && event->reason() != Qt::PopupFocusReason;
}

}  // namespace

COverCutControls::COverCutControls(QWidget* parent) : QWidget(parent)
{
    auto* start = new QGroupBox(this);
    m_startModes = new QButtonGroup(this);
    const char* modeTexts[] = {"程序开始", "当前刀具位置", "指定程序行:"};
    const int modeIds[] = {overcut::ProgramStart, overcut::ToolPosition, overcut::GivenLine};
    auto* startGrid = new QGridLayout(start);
    // The mode serves as the index into both arrays and as the button's id in the group, so
    // checkedId later yields the start mode itself.
    for (int mode = kStartAtProgramStart; mode <= kStartAtGivenLine; ++mode) {
        auto* radio = withId(new QRadioButton(QString::fromUtf8(modeTexts[mode]), start), modeIds[mode]);
        m_startModes->addButton(radio, mode);
    }
    m_startLine = withId(new controls::CIntegerEdit(start), overcut::StartLine);
    m_startLine->setFixedWidth(kEditWidth);
    auto* givenLine = new QHBoxLayout;
    // The given-line radio shares a row with the start-line edit it enables.
    givenLine->addWidget(m_startModes->button(kStartAtGivenLine));
    givenLine->addWidget(m_startLine);
    givenLine->addStretch();
    startGrid->addWidget(m_startModes->button(kStartAtProgramStart), 0, 0);
    startGrid->addWidget(m_startModes->button(kStartAtToolPosition), 0, 1);
    startGrid->addLayout(givenLine, 1, 0, 1, 2);

    auto* checks = new QGroupBox(this);
    auto* checkGrid = new QGridLayout(checks);
    for (std::size_t i = 0; i < m_boxes.size(); ++i) {
        m_boxes[i] = withId(new QCheckBox(QString::fromUtf8(kBoxes[i].text), checks), kBoxes[i].id);
    }
    // Pair p goes to grid row p, with the check in column 0 and its stop box in column 1.
    for (std::size_t pair = 0; pair < kCheckPairs; ++pair) {
        checkGrid->addWidget(m_boxes[2 * pair], static_cast<int>(pair), 0);
        checkGrid->addWidget(m_boxes[2 * pair + 1], static_cast<int>(pair), 1);
    }
    auto* options = new QGroupBox(this);
    auto* optionRow = new QHBoxLayout(options);
    // Boxes 6 to 8 (fast mode, hide, report) share one row below the pairs.
    for (std::size_t i = 2 * kCheckPairs; i < m_boxes.size(); ++i) {
        optionRow->addWidget(m_boxes[i]);
    }
    optionRow->addStretch();

    auto* numbers = new QGroupBox(this);
    auto* numberGrid = new QGridLayout(numbers);
    // Number c takes column 2c for its label and 2c+1 for its edit, so the three numbers fill
    // columns 0 to 5, and the stretch on column 6 keeps them packed to the left.
    auto addNumber = [&](int column, const char* label, int id) {
        auto* edit = withId(new controls::CUnsignedNumberEdit(numbers), id);
        edit->setFixedWidth(kEditWidth);
        numberGrid->addWidget(new QLabel(QString::fromUtf8(label), numbers), 0, 2 * column);
        numberGrid->addWidget(edit, 0, 2 * column + 1);
        return edit;
    };
    m_safetyDistance = addNumber(0, "安全距离:", overcut::SafetyDistance);
    m_tolerance = addNumber(1, "公差:", overcut::Tolerance);
    m_cutTolerance = addNumber(2, "切削公差:", overcut::CutTolerance);
    numberGrid->setColumnStretch(6, 1);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(start);
    layout->addWidget(checks);
    layout->addWidget(options);
    layout->addWidget(numbers);

    connect(m_startModes, &QButtonGroup::idClicked, this, &COverCutControls::OnStartModeClicked);
    for (std::size_t pair = 0; pair < kCheckPairs; ++pair) {
        // Only the checks (even indices) get this handler; clicking one re-evaluates whether its
        // stop box is enabled.
        connect(m_boxes[2 * pair], &QCheckBox::clicked, this, [this, pair] { OnCheckClicked(pair); });
    }
    connect(box(overcut::FastMode), &QCheckBox::clicked, this, &COverCutControls::OnFastModeClicked);
    // Only these two edits are rewritten when the focus leaves them; the cutting tolerance is
    // changed only by the checks of OK.
    m_safetyDistance->installEventFilter(this);
    m_tolerance->installEventFilter(this);
}

// Returns nullptr for an id no child carries; ControlAs then gives nullptr too.
QWidget* COverCutControls::Control(int id) const { return findChild<QWidget*>(QString::number(id)); }

// A linear search over kBoxes; an id that is not one of the nine boxes gives nullptr, while
// fastMode and the fast-mode code dereference the result for box ids.
QCheckBox* COverCutControls::box(int id) const
{
    for (std::size_t i = 0; i < m_boxes.size(); ++i) {
        if (kBoxes[i].id == id) {
            return m_boxes[i];
        }
    }
    return nullptr;
}

bool COverCutControls::fastMode() const { return box(overcut::FastMode)->isChecked(); }

void COverCutControls::ShowSetting(const OverCutSetting& setting)
{
    // The fast-mode rule is applied to a copy, so the caller's record is left as given.
    OverCutSetting shown = setting;
    applyFastModeRule(shown);
    showTexts(overCutTexts(shown));
    for (std::size_t i = 0; i < m_boxes.size(); ++i) {
        // Any positive flag checks its box. ValidateInto writes back exactly 1 or 0.
        m_boxes[i]->setChecked(shown.*kOverCutFlags[i] > 0);
    }
    // Must follow the box updates, because it reads the checks and the fast-mode box.
    enableStops();
    box(overcut::HideToolAndPath)->setEnabled(!fastMode());
    box(overcut::OutputReport)->setEnabled(!fastMode());
}

void COverCutControls::showTexts(const OverCutTexts& texts)
{
    selectStartMode(texts.startMode);
    m_startLine->setText(text(texts.startLine));
    m_safetyDistance->setText(text(texts.safetyDistance));
    m_tolerance->setText(text(texts.tolerance));
    m_cutTolerance->setText(text(texts.cutTolerance));
}

void COverCutControls::selectStartMode(int mode)
{
    // button() is null for an id outside the group, for example -1 or 3, which clears every radio
    // instead.
    if (QAbstractButton* radio = m_startModes->button(mode)) {
        radio->setChecked(true);
    } else {
        // An exclusive group cannot uncheck its checked button.
        m_startModes->setExclusive(false);
        for (QAbstractButton* b : m_startModes->buttons()) {
            b->setChecked(false);
        }
        // Restored at once so that later clicks behave as radios again.
        m_startModes->setExclusive(true);
    }
    m_startLine->setEnabled(mode == kStartAtGivenLine);
}

OverCutTexts COverCutControls::readTexts() const
{
    return {.startMode = m_startModes->checkedId(),
            .startLine = m_startLine->text().toStdString(),
            .safetyDistance = m_safetyDistance->text().toStdString(),
            .tolerance = m_tolerance->text().toStdString(),
            .cutTolerance = m_cutTolerance->text().toStdString()};
}

bool COverCutControls::ValidateInto(CheckOrder order, OverCutSetting& setting)
{
    OverCutTexts texts = readTexts();
    // May rewrite texts.tolerance and texts.cutTolerance, which is why those two are written back
    // before the refusal is looked at.
    const std::optional<OverCutRefusal> refusal = checkOverCutTexts(texts, order);
    // A refused or raised value is in its edit before the message shows.
    rewrite(m_tolerance, texts.tolerance);
    rewrite(m_cutTolerance, texts.cutTolerance);
    if (refusal) {
        platform::ui::showMessage(QString::fromUtf8(refusal->message), QMessageBox::Critical, QMessageBox::Ok,
                                  QMessageBox::NoButton, window());
        // The cast gives nullptr when the id is not a line edit, and then the focus is left where
        // it is.
        if (auto* edit = ControlAs<QLineEdit>(refusal->fieldId)) {
            edit->setFocus(Qt::OtherFocusReason);
            edit->selectAll();
        }
        return false;
    }
    // Reached only when every check passes, so a refusal leaves setting untouched.
    for (std::size_t i = 0; i < m_boxes.size(); ++i) {
        setting.*kOverCutFlags[i] = m_boxes[i]->isChecked() ? 1 : 0;
    }
    storeOverCutTexts(texts, setting);
    return true;
}

void COverCutControls::OnStartModeClicked(int mode) { m_startLine->setEnabled(mode == kStartAtGivenLine); }

void COverCutControls::OnCheckClicked(std::size_t pair)
{
    // A stop box is enabled only while its check is on and fast mode is off. For example, pair 1
    // enables box 3 (stop on shank collision) from box 2.
    m_boxes[2 * pair + 1]->setEnabled(m_boxes[2 * pair]->isChecked() && !fastMode());
}

void COverCutControls::enableStops()
{
    for (std::size_t pair = 0; pair < kCheckPairs; ++pair) {
        OnCheckClicked(pair);
    }
}

void COverCutControls::OnFastModeClicked(bool on)
{
    // Turning fast mode on clears all three stops before enableStops disables them. Turning it off
    // does not check them again.
    if (on) {
        for (std::size_t pair = 0; pair < kCheckPairs; ++pair) {
            m_boxes[2 * pair + 1]->setChecked(false);
        }
    }
    enableStops();
    // On: hide checked, report unchecked, both locked. Off: the reverse, both unlocked.
    box(overcut::HideToolAndPath)->setChecked(on);
    box(overcut::OutputReport)->setChecked(!on);
    box(overcut::HideToolAndPath)->setEnabled(!on);
    box(overcut::OutputReport)->setEnabled(!on);
}

bool COverCutControls::eventFilter(QObject* watched, QEvent* event)
{
    // Only focus-out events are handled, so the cast to QFocusEvent is valid.
    if (event->type() == QEvent::FocusOut && leavesTheEdit(static_cast<QFocusEvent*>(event))) {
        if (watched == m_safetyDistance) {
            rewrite(m_safetyDistance, safetyTextOnLeaving(m_safetyDistance->text().toStdString()));
        } else if (watched == m_tolerance) {
            rewrite(m_tolerance, toleranceTextOnLeaving(m_tolerance->text().toStdString()));
        }
    }
    // The filter never swallows the event: the edit still gets its focus-out after the rewrite.
    return QWidget::eventFilter(watched, event);
}

}  // namespace gouge::ui
