/*
 * Edits seven colours and the axes flag of the active tool-path view. The constructor builds one
 * row per colour, reads the view's current values into m_colours and m_showAxes, and paints the
 * swatches. The colour buttons, the check box and the two restore buttons change only that working
 * copy, while m_lastItem records the item touched last for the single-item restore. accept hands
 * the copy to whatever view is active when OK is pressed.
 */
#include "toolpath/ui/sim_colors_dlg.h"

#include "controls/widgets/display_controls.h"
#include "settings/simulator_settings.h"
#include "toolpath/ui/colour_rows.h"
#include "toolpath/ui/simu_view.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace toolpath::ui {

namespace {

// The labels are in the same index order as kSwatches and kColourButtons, so row i's label, swatch
// and button all describe the same item.
constexpr std::array<const char*, kViewColourCount> kLabels{"G0", "G1", "G2", "G3", "其它", "预选颜色", "背景颜色"};

}  // namespace

CSimColorsDlg::CSimColorsDlg(std::filesystem::path configFolder, ActiveSimuView activeView, QWidget* parent)
    : QDialog(parent), m_configFolder(std::move(configFolder)), m_activeView(std::move(activeView))
{
    setWindowTitle(QStringLiteral("模拟器"));
    auto* grid = new QGridLayout;
    for (std::size_t i = 0; i < kViewColourCount; ++i) {
        const int row = static_cast<int>(i);
        // row is captured by value, so each button reports its own index to OnColourButton, which
        // also makes that index the last item.
        m_swatches[i] = addColourRow(*grid, row, QString::fromUtf8(kLabels[i]),
                                     {simcolours::kSwatches[i], simcolours::kColourButtons[i]}, *this,
                                     [this, row] { OnColourButton(row); });
    }
    // Control looks up children by the id written in decimal, so this check box and the restore
    // buttons can be reached through it.
    m_axes = withId(new QCheckBox(QStringLiteral("显示坐标系"), this), simcolours::DisplayCoordinate);
    grid->addWidget(m_axes, static_cast<int>(kViewColourCount), 0, 1, 3);
    connect(m_axes, &QCheckBox::clicked, this, &CSimColorsDlg::OnDisplayCoordinate);

    auto* restoreAll = withId(new QPushButton(QStringLiteral("全部恢复默认"), this), simcolours::RestoreAll);
    auto* restoreItem = withId(new QPushButton(QStringLiteral("单项恢复默认"), this), simcolours::RestoreItem);
    for (QPushButton* button : {restoreAll, restoreItem}) {
        // With autoDefault off, focusing a restore button does not make it the default, so Enter
        // keeps pressing OK.
        button->setAutoDefault(false);
    }
    connect(restoreAll, &QPushButton::clicked, this, &CSimColorsDlg::OnRestoreAll);
    connect(restoreItem, &QPushButton::clicked, this, &CSimColorsDlg::OnRestoreItem);
    auto* ok = new QPushButton(QStringLiteral("确定"), this);
    ok->setDefault(true);
    auto* cancel = new QPushButton(QStringLiteral("取消"), this);
    cancel->setAutoDefault(false);
    connect(ok, &QPushButton::clicked, this, &CSimColorsDlg::accept);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);

    auto* restoreRow = new QHBoxLayout;
    restoreRow->addWidget(restoreAll);
    restoreRow->addWidget(restoreItem);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addLayout(restoreRow);
    layout->addLayout(buttons);

    // Without a view the swatches stay black and the box unchecked.
    const SimuView* view = m_activeView ? m_activeView() : nullptr;
    if (view == nullptr) {
        m_axes->setChecked(false);
        return;
    }
    // The colours are converted into the dialog's own colour type. m_showAxes starts true but is
    // overwritten here.
    const ViewColours colours = view->Colours();
    for (std::size_t i = 0; i < kViewColourCount; ++i) {
        m_colours[i] = toColourRef(colours.colours[i]);
    }
    m_showAxes = colours.showAxes;
    m_axes->setChecked(m_showAxes);
    showColours();
}

QWidget* CSimColorsDlg::Control(int id) const { return findChild<QWidget*>(QString::number(id)); }

void CSimColorsDlg::showColours()
{
    for (std::size_t i = 0; i < kViewColourCount; ++i) {
        m_swatches[i]->SetColor(toQColor(m_colours[i]));
    }
}

void CSimColorsDlg::OnColourButton(int index)
{
    m_lastItem = index;
    const auto i = static_cast<std::size_t>(index);
    // chooseColour is given the stored colour and the swatch; update repaints the dialog only when
    // it reports a change. index always comes from a row in 0 to 6.
    if (chooseColour(m_colours.at(i), *m_swatches.at(i), *this)) {
        update();
    }
}

void CSimColorsDlg::OnDisplayCoordinate()
{
    // Clicking the box makes the axes the last item, so 单项恢复默认 then restores only the flag.
    m_lastItem = simcolours::kAxesItem;
    m_showAxes = m_axes->isChecked();
}

void CSimColorsDlg::restore(const std::function<bool(int item)>& restores)
{
    // start is seeded with the current colours before loadSimulatorDefaults reads the factory
    // values.
    settings::SimulatorSettings start;
    for (std::size_t i = 0; i < kViewColourCount; ++i) {
        start.*settings::kSimulatorColours[i] = m_colours[i];
    }
    const settings::SimulatorSettings factory = settings::loadSimulatorDefaults(m_configFolder, start);
    for (std::size_t i = 0; i < kViewColourCount; ++i) {
        // For example, with m_lastItem equal to 2, only G2's factory colour is copied. kAxesItem
        // is 7, outside 0 to 6, so it never matches a colour.
        if (restores(static_cast<int>(i))) {
            m_colours[i] = factory.*settings::kSimulatorColours[i];
        }
    }
    if (restores(simcolours::kAxesItem)) {
        m_showAxes = factory.displayCoordinate;
        m_axes->setChecked(m_showAxes);
    }
    showColours();
}

void CSimColorsDlg::OnRestoreAll()
{
    restore([](int) { return true; });
}

void CSimColorsDlg::OnRestoreItem()
{
    // Before anything has been touched, the single-item restore does nothing.
    if (m_lastItem == simcolours::kNoItem) {
        return;
    }
    restore([this](int item) { return item == m_lastItem; });
}

void CSimColorsDlg::accept()
{
    // The view is asked for again at OK, so it may differ from the view whose colours were read.
    // Without a view the dialog only closes.
    if (SimuView* view = m_activeView ? m_activeView() : nullptr) {
        ViewColours colours;
        for (std::size_t i = 0; i < kViewColourCount; ++i) {
            colours.colours[i] = toColourF(m_colours[i]);
        }
        colours.showAxes = m_showAxes;
        view->SetColours(colours);
    }
    QDialog::accept();
}

}  // namespace toolpath::ui
