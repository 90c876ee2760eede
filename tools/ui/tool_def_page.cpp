/*
 * Shows a library entry read-only: the constructor builds disabled edits in a tool column and a
 * shank column, and ShowTool clears them, loads the named entry from the library file and fills
 * each field through shown. shown blanks a value that the entry's kind does not use or that lies
 * out of range. The caption of the second tool dimension depends on the kind.
 */
#include "tools/ui/tool_def_page.h"

#include "numtext/normalize_number_text.h"
#include "platform/gbk.h"
#include "tools/dimension_ranges.h"
#include "tools/tool_data.h"
#include "controls/widgets/name_length_validator.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>

#include <utility>

namespace tools::ui {

namespace {

// The text shown for a value: normalised when it is used and in range, else empty.
QString shown(const std::string& text, double limit, bool used)
{
    // Unused or out-of-range values show empty; only a copy is normalised, so the entry is left as
    // read.
    if (!used || !inOpenRange(text, limit)) {
        return {};
    }
    std::string normalized = text;
    app::NormalizeNumberText(normalized);
    return QString::fromStdString(normalized);
}

QString kindText(std::int32_t libraryKind)
{
    const std::string_view name = libraryKindName(libraryKind);
    // The size is passed explicitly because a string_view need not end in a terminator.
    return QString::fromUtf8(name.data(), static_cast<qsizetype>(name.size()));
}

}  // namespace

CToolDefPage::CToolDefPage(ToolPageServices services, QWidget* parent)
    : CTabPage(parent), m_services(std::move(services))
{
    auto edit = [this](int id) {
        auto* e = withId(new QLineEdit(this), id);
        // Disabled so the displayed values cannot be edited.
        e->setEnabled(false);
        return e;
    };
    m_name = edit(tooldef::Name);
    m_type = edit(tooldef::Type);
    m_toolEdits = {edit(tooldef::Diameter), edit(tooldef::Second), edit(tooldef::Angle), edit(tooldef::Length)};
    m_shankEdits = {edit(tooldef::ShankTopDiameter), edit(tooldef::ShankBottomDiameter),
                    edit(tooldef::ShankConeHeight), edit(tooldef::ShankTotalLength)};
    m_shankCheck = withId(new QCheckBox(QStringLiteral("定义刀柄"), this), tooldef::ShankDefined);
    m_shankCheck->setEnabled(false);
    m_secondLabel = withId(new QLabel(QStringLiteral("刀角半径"), this), tooldef::SecondLabel);

    auto* grid = new QGridLayout(this);
    // Puts a caption in the given column and its field in the next, so the tool block uses columns
    // 0 and 1 and the shank block uses columns 2 and 3.
    auto row = [this, grid](int at, int column, QWidget* label, QLineEdit* field) {
        grid->addWidget(label, at, column);
        grid->addWidget(field, at, column + 1);
    };
    auto label = [this](const char* text) { return new QLabel(QString::fromUtf8(text), this); };
    row(0, 0, label("名称"), m_name);
    row(1, 0, label("刀具类型"), m_type);
    row(2, 0, label("刀具直径"), m_toolEdits[0]);
    row(3, 0, m_secondLabel, m_toolEdits[1]);
    row(4, 0, label("锥度角"), m_toolEdits[2]);
    row(5, 0, label("长度"), m_toolEdits[3]);
    grid->addWidget(m_shankCheck, 0, 2, 1, 2);
    row(1, 2, label("上底直径"), m_shankEdits[0]);
    row(2, 2, label("下底直径"), m_shankEdits[1]);
    row(3, 2, label("锥体高度"), m_shankEdits[2]);
    row(4, 2, label("总长"), m_shankEdits[3]);
    grid->setRowStretch(6, 1);
    // Labels keep their width; the read-outs share what is left.
    grid->setColumnStretch(1, 1);
    grid->setColumnStretch(3, 1);
    // The width fits the longer of the two captions ShowTool switches between, so changing the
    // caption does not shift the layout.
    m_secondLabel->setMinimumWidth(m_secondLabel->fontMetrics().horizontalAdvance(QStringLiteral("锥体上底直径")));
    clear();
}

void CToolDefPage::clear()
{
    m_name->clear();
    m_type->clear();
    for (QLineEdit* e : m_toolEdits) {
        e->clear();
    }
    for (QLineEdit* e : m_shankEdits) {
        e->clear();
    }
    m_shankCheck->setChecked(false);
}

void CToolDefPage::ShowTool(const std::string& name)
{
    // Clearing first means an empty name or a failed read leaves an empty tab rather than the
    // previous entry.
    clear();
    if (name.empty()) {
        return;
    }
    CToolData data;
    ToolRecord tool;
    if (!data.LoadFromIni(tool, name, libraryFile(m_services))) {
        return;
    }
    // The record holds the library numbering, so the simulator kinds are converted before
    // comparing.
    const int taper = toLibraryKind(kind::Taper);
    const int bullNose = toLibraryKind(kind::BullNose);
    const int chamfer = toLibraryKind(kind::Chamfer);
    m_secondLabel->setText(tool.kind == taper ? QStringLiteral("锥体上底直径") : QStringLiteral("刀角半径"));
    m_name->setText(platform::fromGbk(controls::cutName(tool.name, kNameEditLength)));
    m_type->setText(kindText(tool.kind));
    const auto& dims = tool.toolDims;
    m_toolEdits[dim::Diameter]->setText(shown(dims[dim::Diameter], kDiameterLimit, true));
    m_toolEdits[dim::CornerRadiusOrTopDiameter]->setText(
        shown(dims[dim::CornerRadiusOrTopDiameter], kDiameterLimit, tool.kind == bullNose || tool.kind == taper));
    m_toolEdits[dim::Angle]->setText(shown(dims[dim::Angle], kAngleLimit, tool.kind == taper || tool.kind == chamfer));
    m_toolEdits[dim::Length]->setText(shown(dims[dim::Length], kLengthLimit, true));
    // Only exactly 1 counts as a shank; any other value unchecks the box and blanks all four shank
    // fields.
    const bool shank = tool.shankDefined == 1;
    m_shankCheck->setChecked(shank);
    for (std::size_t i = 0; i < m_shankEdits.size(); ++i) {
        m_shankEdits[i]->setText(shown(tool.shankDims[i], kConeLimits[i], shank));
    }
}

}  // namespace tools::ui
