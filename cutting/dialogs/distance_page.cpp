/*
 * Lays out the distance page's widgets and keeps the two picked points as float triples, with
 * FLT_MAX in every coordinate meaning not yet picked. A pick in the view arrives through
 * SetFirstPoint or SetSecondPoint. The first of these also moves the check to the second button,
 * so the next pick goes there. The button slots keep one of the two checked and, when a view is
 * set, tell it which query step to take. Each point change, and each type change the view accepts,
 * goes through ShowDistance, which writes nothing until both points hold values.
 */
#include "cutting/dialogs/distance_page.h"

#include "controls/widgets/display_controls.h"
#include "controls/widgets/resource_icon.h"
#include "cutting/dialogs/query_texts.h"
#include "cutting/dialogs/query_view.h"

#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QToolButton>

#include <cfloat>
#include <cmath>

namespace cutting::dialogs {

namespace {

constexpr int kPickIcon = 252;
constexpr int kFirstPointStep = 1;
constexpr int kSecondPointStep = 2;
// The order must match DistanceType, because the combo's index is used directly as the type.
constexpr std::array<const char*, 4> kTypeTexts{"3D", "2D沿X轴", "2D沿Y轴", "2D沿Z轴"};
constexpr QSize kPointTextSize{260, 44};

// A real pick with all three coordinates at FLT_MAX would read as not picked.
constexpr std::array<float, 3> kNotPicked{FLT_MAX, FLT_MAX, FLT_MAX};

bool picked(const std::array<float, 3>& point) { return point != kNotPicked; }

// The 3D type gives the straight-line length. Any other type compares the single coordinate at
// index type − kAlongX. Example: a=(1,5,0) and b=(4,1,0) give 5 in 3D, and along Y (index 1) give
// |5−1| = 4. The caller must keep type within k3D..kAlongZ.
float distanceOf(int type, const std::array<float, 3>& a, const std::array<float, 3>& b)
{
    if (type == CDistancePage::k3D) {
        const float dx = a[0] - b[0];
        const float dy = a[1] - b[1];
        const float dz = a[2] - b[2];
        return std::sqrt(dx * dx + dy * dy + dz * dz);
    }
    const int axis = type - CDistancePage::kAlongX;
    return std::fabs(a[axis] - b[axis]);
}

controls::CReadOnlyRichEdit* pointText(QWidget* parent)
{
    auto* text = new controls::CReadOnlyRichEdit(parent);
    text->setFixedHeight(kPointTextSize.height());
    text->setMinimumWidth(kPointTextSize.width());
    return text;
}

QToolButton* pickButton(const char* tip, QWidget* parent)
{
    auto* button = new QToolButton(parent);
    button->setIcon(controls::ResourceIcon(kPickIcon));
    button->setCheckable(true);
    button->setToolTip(QString::fromUtf8(tip));
    return button;
}

}  // namespace

CDistancePage::CDistancePage(QWidget* parent) : QWidget(parent), m_First(kNotPicked), m_Second(kNotPicked)
{
    m_type = new QComboBox(this);
    for (const char* text : kTypeTexts) {
        m_type->addItem(QString::fromUtf8(text));
    }
    m_firstButton = pickButton("选择第一点", this);
    m_secondButton = pickButton("选择第二点", this);
    m_firstText = pointText(this);
    m_secondText = pointText(this);
    m_distanceText = pointText(this);

    auto* grid = new QGridLayout(this);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->addWidget(new QLabel(QStringLiteral("距离类型:"), this), 0, 0);
    grid->addWidget(m_type, 0, 1, Qt::AlignLeft);
    grid->addWidget(new QLabel(QStringLiteral("第一点:"), this), 1, 0);
    grid->addWidget(m_firstButton, 1, 1, Qt::AlignLeft);
    grid->addWidget(m_firstText, 2, 0, 1, 2);
    grid->addWidget(new QLabel(QStringLiteral("第二点:"), this), 3, 0);
    grid->addWidget(m_secondButton, 3, 1, Qt::AlignLeft);
    grid->addWidget(m_secondText, 4, 0, 1, 2);
    grid->addWidget(m_distanceText, 5, 0, 1, 2);
    grid->setColumnStretch(1, 1);

    // The first pick goes to the first point.
    m_firstButton->setChecked(true);
    // This runs before the connections below, so this starting choice reaches no slot.
    m_type->setCurrentIndex(k3D);

    connect(m_firstButton, &QToolButton::clicked, this, &CDistancePage::OnFirstButton);
    connect(m_secondButton, &QToolButton::clicked, this, &CDistancePage::OnSecondButton);
    connect(m_type, &QComboBox::currentIndexChanged, this, &CDistancePage::OnTypeChanged);
}

void CDistancePage::SetFirstPoint(float x, float y, float z)
{
    m_firstText->setPlainText(PickedPointText(x, y, z));
    // Moving the check here means the next pick in the view fills the second point.
    m_firstButton->setChecked(false);
    m_secondButton->setChecked(true);
    m_First = {x, y, z};
    ShowDistance(m_type->currentIndex());
}

void CDistancePage::SetSecondPoint(float x, float y, float z)
{
    m_secondText->setPlainText(PickedPointText(x, y, z));
    m_Second = {x, y, z};
    ShowDistance(m_type->currentIndex());
}

void CDistancePage::ShowDistance(int type)
{
    // The range check also covers −1, which currentIndex returns when the combo has no current
    // item.
    if (!picked(m_First) || !picked(m_Second) || type < k3D || type > kAlongZ) {
        return;
    }
    m_distanceText->setPlainText(DistanceText(distanceOf(type, m_First, m_Second)));
}

void CDistancePage::OnFirstButton()
{
    // A click on the checked button leaves it checked: one of the two is always on.
    m_firstButton->setChecked(true);
    // Unchecking the other button keeps exactly one of the two on.
    m_secondButton->setChecked(false);
    if (m_pView != nullptr) {
        m_pView->SetQueryStep(kFirstPointStep);
    }
}

void CDistancePage::OnSecondButton()
{
    m_firstButton->setChecked(false);
    m_secondButton->setChecked(true);
    if (m_pView != nullptr) {
        m_pView->SetQueryStep(kSecondPointStep);
    }
}

void CDistancePage::OnTypeChanged(int type)
{
    // Without a view or a loaded model, the distance text keeps the value computed for the
    // previous type.
    if (m_pView == nullptr || !m_pView->HasCuttingModel()) {
        return;
    }
    m_pView->SetOverlayMode(type);
    ShowDistance(type);
}

}  // namespace cutting::dialogs
