/*
 * Builds the part operations dialog: a GL preview of the part beside the envelope choice, the
 * picked position with its snap mode, and one stacked page for each of translate, rotate and
 * mirror. The three pages share one 应用 button: each page enables it when one of its fields
 * changes, and OnApply disables it after an apply that completes. OnApply reads the visible page
 * and changes the borrowed part in place through CPartTransform. When the part changed, it runs
 * the refresh callback and then refreshes the preview, which re-reads the part's box and drops the
 * pick.
 */
#include "cutting/dialogs/part_operation_dlg.h"

#include "controls/widgets/display_controls.h"
#include "cutting/dialogs/part_mirror_dlg.h"
#include "cutting/dialogs/part_preview_wnd.h"
#include "cutting/dialogs/part_rotate_dlg.h"
#include "cutting/dialogs/part_translate_dlg.h"
#include "cutting/part/part_transform.h"
#include "cutting/dialogs/wait_cursor.h"
#include "platform/ui/message_box.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStackedWidget>
#include <QVBoxLayout>

#include <array>
#include <cmath>
#include <utility>

namespace cutting::dialogs {

namespace {

constexpr int kSnapEditHeight = 26;
constexpr int kSnapItemHeight = 22;
// The snap modes' icons and tips, in the combo's order (end point, mid point, centre).
constexpr std::array<int, 3> kSnapIcons{377, 378, 379};
constexpr std::array<const char*, 3> kSnapTips{"端点", "中点", "圆心"};
constexpr QSize kPreviewSize(480, 360);

QPushButton* plainButton(const QString& text, QWidget* parent)
{
    auto* button = new QPushButton(text, parent);
    // Enter applies nothing and closes nothing.
    button->setAutoDefault(false);
    button->setDefault(false);
    return button;
}

}  // namespace

CPartOperationDlg::CPartOperationDlg(QLTriangles* part, float micron, std::function<void()> refreshViews,
                                     QWidget* parent)
    : QDialog(parent), m_pPart(part), m_fMicron(micron), m_refreshViews(std::move(refreshViews))
{
    setWindowTitle(QStringLiteral("零件操作"));

    m_Preview = new CPartPreviewWnd(this);
    m_Preview->setMinimumSize(kPreviewSize);

    auto* envelopeBox = new QGroupBox(QStringLiteral("包络体"), this);
    m_box = new QRadioButton(QStringLiteral("立方体"), envelopeBox);
    m_cylinder = new QRadioButton(QStringLiteral("圆柱体"), envelopeBox);
    m_transparent = new QCheckBox(QStringLiteral("透明"), envelopeBox);
    auto* envelopeLayout = new QHBoxLayout(envelopeBox);
    envelopeLayout->addWidget(m_box);
    envelopeLayout->addWidget(m_cylinder);
    envelopeLayout->addWidget(m_transparent);

    m_edPosition = new QLineEdit(this);
    m_edPosition->setReadOnly(true);
    m_cbSnap = new controls::CFlatIconComboBox(this);
    m_cbSnap->SetEditHeight(kSnapEditHeight, kSnapItemHeight);
    for (const int icon : kSnapIcons) {
        m_cbSnap->AddIcon(icon);
    }
    // Setting the index before the connect below fires no OnSnapChosen, so the first tip is set by
    // hand.
    m_cbSnap->setCurrentIndex(0);
    m_cbSnap->setToolTip(QString::fromUtf8(kSnapTips[0]));
    auto* positionRow = new QHBoxLayout;
    positionRow->addWidget(new QLabel(QStringLiteral("当前位置："), this));
    positionRow->addWidget(m_edPosition, 1);
    positionRow->addWidget(m_cbSnap);

    m_translate = new QRadioButton(QStringLiteral("平移"), this);
    m_rotate = new QRadioButton(QStringLiteral("旋转"), this);
    m_mirror = new QRadioButton(QStringLiteral("镜像"), this);
    auto* operations = new QButtonGroup(this);
    for (QRadioButton* button : {m_translate, m_rotate, m_mirror}) {
        operations->addButton(button);
    }
    auto* operationRow = new QHBoxLayout;
    operationRow->addWidget(m_translate);
    operationRow->addWidget(m_rotate);
    operationRow->addWidget(m_mirror);

    m_btnApply = plainButton(QStringLiteral("应用"), this);
    m_close = plainButton(QStringLiteral("关闭"), this);
    m_pages = new QStackedWidget(this);
    m_dlgTranslate = new CPartTranslateDlg(m_pages);
    m_dlgRotate = new CPartRotateDlg(m_pages);
    m_dlgMirror = new CPartMirrorDlg(m_pages);
    m_pages->addWidget(m_dlgTranslate);
    m_pages->addWidget(m_dlgRotate);
    m_pages->addWidget(m_dlgMirror);
    // The pages only borrow the button; any edit in a page's fields enables it.
    m_dlgTranslate->SetApplyButton(m_btnApply);
    m_dlgRotate->SetApplyButton(m_btnApply);
    m_dlgMirror->SetApplyButton(m_btnApply);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(m_btnApply);
    buttons->addWidget(m_close);

    auto* side = new QVBoxLayout;
    side->addWidget(envelopeBox);
    side->addLayout(positionRow);
    side->addLayout(operationRow);
    side->addWidget(m_pages);
    side->addStretch();
    side->addLayout(buttons);
    auto* layout = new QHBoxLayout(this);
    layout->addWidget(m_Preview, 1);
    layout->addLayout(side);

    // The position edit is handed to the preview, so each pick writes its text there; one micron
    // is the preview's tolerance.
    m_Preview->Setup(m_pPart, m_edPosition, m_fMicron);
    // If GL is not ready yet, the fit is only flagged, and initializeGL runs it later.
    m_Preview->ShowIsoFitted();
    m_edPosition->clear();
    m_box->setChecked(true);
    m_translate->setChecked(true);
    m_pages->setCurrentWidget(m_dlgTranslate);

    // These use clicked, so the setChecked calls above do not re-send the envelope; each switch
    // drops the pick.
    connect(m_box, &QRadioButton::clicked, this, [this] { m_Preview->SetEnvelopeMode(EnvelopeKind::Box); });
    connect(m_cylinder, &QRadioButton::clicked, this, [this] { m_Preview->SetEnvelopeMode(EnvelopeKind::Cylinder); });
    connect(m_transparent, &QCheckBox::toggled, m_Preview, &CPartPreviewWnd::SetTransparent);
    connect(m_cbSnap, &QComboBox::currentIndexChanged, this, &CPartOperationDlg::OnSnapChosen);
    connect(m_translate, &QRadioButton::clicked, this, [this] { ShowPage(m_dlgTranslate); });
    connect(m_rotate, &QRadioButton::clicked, this, [this] { ShowPage(m_dlgRotate); });
    connect(m_mirror, &QRadioButton::clicked, this, [this] { ShowPage(m_dlgMirror); });
    connect(m_btnApply, &QPushButton::clicked, this, &CPartOperationDlg::OnApply);
    // 关闭 only rejects; changes already applied to the part stay.
    connect(m_close, &QPushButton::clicked, this, &QDialog::reject);
}

// Frees the preview's GL lists while the preview still exists; the preview's own destructor calls
// DeleteLists as well.
CPartOperationDlg::~CPartOperationDlg()
{
    m_Preview->DeleteLists();
}

void CPartOperationDlg::ShowPage(QWidget* page)
{
    // Clicking the current operation again leaves 应用 as it is; a real switch enables it so the new
    // page can be applied without an edit.
    if (m_pages->currentWidget() == page) {
        return;
    }
    m_btnApply->setEnabled(true);
    m_pages->setCurrentWidget(page);
    page->setFocus();
}

void CPartOperationDlg::OnSnapChosen(int item)
{
    // Index -1 arrives when the combo has no current item; any index without a tip is ignored.
    if (item < 0 || item >= static_cast<int>(kSnapTips.size())) {
        return;
    }
    m_cbSnap->setToolTip(QString::fromUtf8(kSnapTips[item]));
    // The combo's entry order is taken as SnapMode's value order.
    m_Preview->SetSnapMode(static_cast<SnapMode>(item));
}

void CPartOperationDlg::OnApply()
{
    const WaitCursor wait;
    // keepApply means a page refused its input and took focus; OnApply then returns with 应用 still
    // enabled and no refresh.
    bool keepApply = false;
    bool changed = false;
    if (m_pPart != nullptr) {
        if (m_pages->currentWidget() == m_dlgTranslate) {
            float x = 0.0f;
            float y = 0.0f;
            float z = 0.0f;
            // In to-position mode the offset is measured from the picked point, so without a pick
            // the apply stops here and 应用 stays enabled.
            if (!m_Preview->GetSelectedPoint(x, y, z) && m_dlgTranslate->ToPositionButton()->isChecked()) {
                ShowFailure("请先选择点");
                return;
            }
            changed = ApplyTranslate();
        } else if (m_pages->currentWidget() == m_dlgRotate) {
            changed = ApplyRotate(keepApply);
        } else {
            changed = ApplyMirror(keepApply);
        }
    }
    if (keepApply) {
        return;
    }
    // A no-change result, such as a zero offset or angle or a failed transform, skips both
    // refreshes but still disables 应用.
    if (changed) {
        if (m_refreshViews) {
            m_refreshViews();
        }
        m_Preview->Refresh();
    }
    // With a null part nothing is applied, yet 应用 is disabled just as after a success.
    m_btnApply->setEnabled(false);
}

bool CPartOperationDlg::ApplyTranslate()
{
    int mode = CPartTranslateDlg::kIncremental;
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;
    m_dlgTranslate->GetParams(mode, x, y, z);
    // The fields hold the target point. For example, target (10, 0, 5) and picked point (2, 3, 5)
    // give offset (8, -3, 0), which moves the picked point onto the target.
    if (mode == CPartTranslateDlg::kToPosition) {
        float px = 0.0f;
        float py = 0.0f;
        float pz = 0.0f;
        m_Preview->GetSelectedPoint(px, py, pz);
        x -= px;
        y -= py;
        z -= pz;
    }
    // Only an exact zero offset counts as no change.
    if (x == 0.0f && y == 0.0f && z == 0.0f) {
        return false;
    }
    CPartTransform(m_pPart).Translate(x, y, z);
    return true;
}

bool CPartOperationDlg::ApplyRotate(bool& keepApply)
{
    CPartRotateDlg::Point first{};
    CPartRotateDlg::Point second{};
    float angle = 0.0f;
    m_dlgRotate->GetParams(first, second, angle);
    // Axis points that agree within one micron on every coordinate count as the same point. For
    // example, with micron 0.001, (0, 0, 0) and (0, 0, 0.0005) define no axis.
    const auto close = [this](float a, float b) { return std::fabs(a - b) <= m_fMicron; };
    if (close(first[0], second[0]) && close(first[1], second[1]) && close(first[2], second[2])) {
        ShowFailure("旋转轴参数错误");
        m_dlgRotate->FocusFirstEdit();
        keepApply = true;
        return false;
    }
    // A zero angle is no change: no message is shown, and 应用 is disabled.
    if (angle == 0.0f) {
        return false;
    }
    // On failure the message is shown and the part is reported unchanged, so no refresh runs.
    if (!CPartTransform(m_pPart).Rotate(first[0], first[1], first[2], second[0], second[1], second[2], angle,
                                        m_fMicron)) {
        ShowFailure("操作失败!");
        return false;
    }
    return true;
}

bool CPartOperationDlg::ApplyMirror(bool& keepApply)
{
    float i = 0.0f;
    float j = 0.0f;
    float k = 0.0f;
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;
    // GetParams has already shown its message for a zero normal; here only focus moves, and
    // keepApply leaves 应用 enabled.
    if (!m_dlgMirror->GetParams(i, j, k, x, y, z)) {
        m_dlgMirror->FocusFirstEdit();
        keepApply = true;
        return false;
    }
    if (!CPartTransform(m_pPart).Mirror(i, j, k, x, y, z)) {
        ShowFailure("操作失败!");
        return false;
    }
    return true;
}

void CPartOperationDlg::ShowFailure(const char* text)
{
    platform::ui::showMessage(QString::fromUtf8(text), QMessageBox::Critical, QMessageBox::Ok, QMessageBox::NoButton,
                              this);
}

}  // namespace cutting::dialogs
