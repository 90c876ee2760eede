/*
 * Shows and edits the header and footer print choices, each held as a Part that pairs its widgets
 * with the values last chosen. Load fills the Part values from the settings, clamping indices, and
 * ShowPart then pushes them into the widgets. User actions update the values through the lambdas
 * set up in BuildPart, and StoreInto writes those values, not the widgets, into the settings.
 * Restoring defaults takes the same path as the first load but with empty texts.
 */
#include "editor/print/editor_print_page.h"

#include "platform/gbk.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include <algorithm>

namespace editor::print {

namespace {

// Combo index of the custom-text entry, the last of the five items; only this item enables the
// text edit.
constexpr int kCustomTextItem = 4;
constexpr int kLastItem = 4;
constexpr int kLastPosition = 2;
// The stored texts keep at most this many bytes.
constexpr std::size_t kMaxTextBytes = 254;

}  // namespace

CEditorPrintPage::CEditorPrintPage(std::filesystem::path configFolder, std::function<void()> printSetup,
                                   QWidget* parent)
    : QWidget(parent), m_configFolder(std::move(configFolder)), m_printSetup(std::move(printSetup))
{
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(BuildPart(m_parts[0], QString::fromUtf8("打印页眉")));
    layout->addWidget(BuildPart(m_parts[1], QString::fromUtf8("打印页脚")));
    auto* buttons = new QHBoxLayout;
    auto* setup = new QPushButton(QString::fromUtf8("打印设置..."), this);
    auto* defaults = new QPushButton(QString::fromUtf8("恢复默认"), this);
    setup->setObjectName(QStringLiteral("printSetup"));
    defaults->setObjectName(QStringLiteral("restoreDefaults"));
    buttons->addWidget(setup);
    buttons->addStretch();
    buttons->addWidget(defaults);
    layout->addLayout(buttons);
    layout->addStretch();
    connect(setup, &QPushButton::clicked, this, [this] { OnPrintSetup(); });
    connect(defaults, &QPushButton::clicked, this, [this] { OnRestoreDefaults(); });
    OnInitDialog();
}

QWidget* CEditorPrintPage::BuildPart(Part& part, const QString& title)
{
    auto* box = new QGroupBox(this);
    auto* grid = new QVBoxLayout(box);
    part.check = new QCheckBox(title, box);
    part.combo = new QComboBox(box);
    for (const char* item : {"页码", "第X页 共Y页", "文件名", "日期", "自定义"}) {
        part.combo->addItem(QString::fromUtf8(item));
    }
    part.edit = new QLineEdit(box);
    auto* row = new QHBoxLayout;
    row->addWidget(part.combo);
    row->addWidget(part.edit, 1);
    auto* positions = new QHBoxLayout;
    auto* group = new QButtonGroup(box);
    const char* names[] = {"居左", "居中", "居右"};
    for (int i = 0; i <= kLastPosition; ++i) {
        part.positions[i] = new QRadioButton(QString::fromUtf8(names[i]), box);
        group->addButton(part.positions[i], i);
        positions->addWidget(part.positions[i]);
    }
    positions->addStretch();
    grid->addWidget(part.check);
    grid->addLayout(row);
    grid->addLayout(positions);
    // Each lambda keeps a reference to an element of m_parts, which lives as long as this page and
    // its widgets. activated and textEdited fire only on user changes, so the setCurrentIndex and
    // setText calls made while showing a part do not write back into it.
    connect(part.check, &QCheckBox::clicked, this, [this, &part] { OnToggled(part); });
    connect(part.combo, &QComboBox::activated, this, [this, &part](int item) { OnItemChanged(part, item); });
    connect(group, &QButtonGroup::idClicked, this, [&part](int position) { part.position = position; });
    connect(part.edit, &QLineEdit::textEdited, this, [&part](const QString& text) { part.text = text; });
    return box;
}

void CEditorPrintPage::OnInitDialog() { Load(settings::loadEditorSettings(m_configFolder), false); }

void CEditorPrintPage::OnRestoreDefaults()
{
    Load(settings::loadEditorSettings(m_configFolder, settings::SettingsSource::Factory), true);
}

void CEditorPrintPage::OnPrintSetup()
{
    if (m_printSetup) {
        m_printSetup();
    }
}

void CEditorPrintPage::Load(const settings::EditorSettings& s, bool emptyTexts)
{
    const auto text = [emptyTexts](const std::string& stored) {
        return emptyTexts ? QString() : platform::fromGbk(stored);
    };
    const auto assign = [](Part& part, bool enabled, int item, int position, QString value) {
        part.enabled = enabled;
        // Clamping keeps out-of-range stored values usable as indices: a stored position of 7
        // becomes 2, so positions[position] in ShowPart stays inside the array.
        part.item = std::clamp(item, 0, kLastItem);
        part.position = std::clamp(position, 0, kLastPosition);
        part.text = std::move(value);
    };
    assign(m_parts[0], s.printHeader, s.headerItem, s.headerPosition, text(s.headerText));
    assign(m_parts[1], s.printFooter, s.footerItem, s.footerPosition, text(s.footerText));
    for (Part& part : m_parts) {
        // The edit gets the text even for a disabled or non-custom part. With emptyTexts set,
        // ShowPart then clears every edit that ends up disabled.
        part.edit->setText(part.text);
        ShowPart(part, emptyTexts);
    }
}

void CEditorPrintPage::ShowPart(Part& part, bool emptyDisabledEdit)
{
    part.check->setChecked(part.enabled);
    part.combo->setEnabled(part.enabled);
    for (QRadioButton* button : part.positions) {
        button->setEnabled(part.enabled);
    }
    if (!part.enabled) {
        part.edit->setEnabled(false);
    } else {
        part.combo->setCurrentIndex(part.item);
        // Item and position reach the widgets only while the part is enabled; a disabled part
        // keeps whatever the combo and radios showed before.
        part.positions[part.position]->setChecked(true);
        ShowEdit(part);
    }
    // This runs after ShowEdit so it sees the edit's final state: an enabled part on a non-custom
    // item also has a disabled edit, so it is cleared too.
    if (emptyDisabledEdit && !part.edit->isEnabled()) {
        part.edit->clear();
    }
}

void CEditorPrintPage::ShowEdit(Part& part)
{
    const bool custom = part.item == kCustomTextItem;
    part.edit->setEnabled(custom);
    if (custom) {
        part.edit->setText(part.text);
    }
}

void CEditorPrintPage::OnToggled(Part& part)
{
    // The stored flag is flipped rather than read from the check box. The edit keeps its text when
    // disabled because emptyDisabledEdit is false.
    part.enabled = !part.enabled;
    ShowPart(part, false);
}

void CEditorPrintPage::OnItemChanged(Part& part, int item)
{
    part.item = std::clamp(item, 0, kLastItem);
    ShowEdit(part);
}

void CEditorPrintPage::StoreInto(settings::EditorSettings& s) const
{
    const auto bytes = [](const QString& text) {
        // Each text is converted to GBK and handed to cutGbk with the 254-byte limit before it is
        // stored.
        return std::string(platform::cutGbk(platform::toGbk(text), kMaxTextBytes));
    };
    s.printHeader = m_parts[0].enabled;
    s.headerItem = m_parts[0].item;
    s.headerPosition = m_parts[0].position;
    s.headerText = bytes(m_parts[0].text);
    s.printFooter = m_parts[1].enabled;
    s.footerItem = m_parts[1].item;
    s.footerPosition = m_parts[1].position;
    s.footerText = bytes(m_parts[1].text);
}

}  // namespace editor::print
