/*
 * Builds the mirror dialog on the coordinate frame: two radio buttons choose a mirror plane
 * parallel to ZY or to ZX, each with its own coordinate edit. Only the chosen plane's label and
 * edit are enabled, and they are updated each time the choice changes. Axis reports the chosen
 * plane as kParallelZY or kParallelZX, and X and Y read the edits' leading numbers as float. Both
 * edits are always read, whichever is enabled.
 */
#include "editor/ncfunctions/mirror_dialog.h"

#include "editor/ncfunctions/dialog_rows.h"

#include "controls/widgets/number_edits.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QRadioButton>
#include <QVBoxLayout>

namespace editor::ncfunctions {

CMirrorDlg::CMirrorDlg(const std::filesystem::path& configFolder, QWidget* parent)
    : CCoordinateDlg(QStringLiteral("镜像"), configFolder, parent)
{
    auto* plane = new QGroupBox(QStringLiteral("镜像平面"), this);
    m_zy = new QRadioButton(QStringLiteral("平行ZY"), plane);
    m_zx = new QRadioButton(QStringLiteral("平行ZX"), plane);
    // ZY is chosen at first, so the X edit starts enabled.
    m_zy->setChecked(true);
    m_xLabel = new QLabel(QStringLiteral("X ="), plane);
    m_yLabel = new QLabel(QStringLiteral("Y ="), plane);
    m_x = new controls::CSignedNumberEdit(plane);
    m_y = new controls::CSignedNumberEdit(plane);
    m_x->setText(QStringLiteral("0."));
    m_y->setText(QStringLiteral("0."));
    m_x->setMaximumWidth(kCoordinateEditWidth);
    m_y->setMaximumWidth(kCoordinateEditWidth);
    auto* grid = new QGridLayout(plane);
    grid->addWidget(m_zy, 0, 0);
    grid->addWidget(m_xLabel, 0, 1, Qt::AlignRight);
    grid->addWidget(m_x, 0, 2);
    grid->addWidget(m_zx, 1, 0);
    grid->addWidget(m_yLabel, 1, 1, Qt::AlignRight);
    grid->addWidget(m_y, 1, 2);
    grid->setColumnStretch(3, 1);

    auto* fields = new QVBoxLayout;
    fields->addWidget(plane);
    SetFields(fields);

    // Watching only m_zy is enough: both buttons share a parent, so choosing ZX unchecks m_zy and
    // fires its toggled signal too.
    connect(m_zy, &QRadioButton::toggled, this, &CMirrorDlg::OnChoosePlane);
    // Called once by hand, since setChecked above ran before the connection existed.
    OnChoosePlane();
}

void CMirrorDlg::OnChoosePlane()
{
    const bool zy = m_zy->isChecked();
    m_x->setEnabled(zy);
    m_xLabel->setEnabled(zy);
    m_y->setEnabled(!zy);
    m_yLabel->setEnabled(!zy);
}

int CMirrorDlg::Axis() const { return m_zy->isChecked() ? kParallelZY : kParallelZX; }
// The number is read even while the edit is disabled, and narrowing to float can drop digits the
// edit shows.
float CMirrorDlg::X() const { return static_cast<float>(numberOf(*m_x)); }
float CMirrorDlg::Y() const { return static_cast<float>(numberOf(*m_y)); }

}  // namespace editor::ncfunctions
