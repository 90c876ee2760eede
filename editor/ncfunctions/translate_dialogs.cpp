/*
 * Builds two coordinate dialogs whose fields are columns of three signed-number edits for X, Y and
 * Z, all made by one helper that returns the edits in axis order. The increment dialog reads its
 * three edits straight into an Offsets value. The two-point dialog builds two boxed columns, one
 * per point, and returns the second point minus the first on each axis. Both hand their finished
 * layout to the base class through SetFields and keep raw edit pointers for the header's
 * accessors.
 */
#include "editor/ncfunctions/translate_dialogs.h"

#include "editor/ncfunctions/dialog_rows.h"

#include "controls/widgets/number_edits.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>

namespace editor::ncfunctions {
namespace {

const QString kOpeningText = QStringLiteral("0.");

enum class Direction { Across, Down };

// One labelled signed-number edit per axis, side by side or one under the other.
std::array<QLineEdit*, 3> axisEdits(QGridLayout& grid, Direction direction, const std::array<QString, 3>& labels,
                                    QWidget* parent)
{
    std::array<QLineEdit*, 3> edits{};
    for (int axis = 0; axis < 3; ++axis) {
        auto* edit = new controls::CSignedNumberEdit(parent);
        edit->setText(kOpeningText);
        edit->setMaximumWidth(kCoordinateEditWidth);
        // Down puts axis n on row n, with its label in column 0 and its edit in column 1. Across
        // keeps row 0 and uses columns 2n and 2n+1, so Z's edit lands in column 5 and the stretch
        // goes to column 6.
        const int row = direction == Direction::Down ? axis : 0;
        const int column = direction == Direction::Down ? 0 : 2 * axis;
        grid.addWidget(new QLabel(labels[static_cast<std::size_t>(axis)], parent), row, column);
        grid.addWidget(edit, row, column + 1);
        edits[static_cast<std::size_t>(axis)] = edit;
    }
    // Spare width goes after the edits, which stay beside their labels.
    grid.setColumnStretch(direction == Direction::Down ? 2 : 6, 1);
    return edits;
}

}  // namespace

CTranslateDlg::CTranslateDlg(const std::filesystem::path& configFolder, QWidget* parent)
    : CCoordinateDlg(QStringLiteral("增量平移"), configFolder, parent)
{
    auto* grid = new QGridLayout;
    m_edits = axisEdits(*grid, Direction::Down, {QStringLiteral("X增量"), QStringLiteral("Y增量"), QStringLiteral("Z增量")}, this);
    SetFields(grid);
}

Offsets CTranslateDlg::GetOffsets() const
{
    return {static_cast<float>(numberOf(*m_edits[0])), static_cast<float>(numberOf(*m_edits[1])),
            static_cast<float>(numberOf(*m_edits[2]))};
}

CTwoPointTranslateDlg::CTwoPointTranslateDlg(const std::filesystem::path& configFolder, QWidget* parent)
    : CCoordinateDlg(QStringLiteral("通过两点平移"), configFolder, parent)
{
    const std::array<QString, 3> labels{QStringLiteral("X"), QStringLiteral("Y"), QStringLiteral("Z")};
    auto* fields = new QHBoxLayout;
    const auto point = [&](const QString& title, std::array<QLineEdit*, 3>& edits) {
        auto* group = new QGroupBox(title, this);
        auto* grid = new QGridLayout(group);
        edits = axisEdits(*grid, Direction::Down, labels, group);
        fields->addWidget(group);
    };
    point(QStringLiteral("第一点"), m_first);
    point(QStringLiteral("第二点"), m_second);
    SetFields(fields);
}

Offsets CTwoPointTranslateDlg::GetOffsets() const
{
    // The difference is taken in double, then stored as the transform's float.
    const auto delta = [this](std::size_t axis) {
        // For example, a first X of 10 and a second X of 12.5 give dx = 2.5, and a second point
        // left of the first gives a negative offset.
        return static_cast<float>(numberOf(*m_second[axis]) - numberOf(*m_first[axis]));
    };
    return {delta(0), delta(1), delta(2)};
}

}  // namespace editor::ncfunctions
