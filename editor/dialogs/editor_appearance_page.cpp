/*
 * A settings page that edits a copy of the editor settings, m_values, loaded from the config
 * folder. Colour buttons write entries of m_values through colourOf, and the font buttons replace
 * its fonts. The display check boxes are read directly when StoreInto copies everything into the
 * caller's settings. The letter row edits the colour picked in the letter combo, tracked in
 * m_current; in single-colour mode that row is disabled and the single row is enabled instead. The
 * constructor only builds widgets, so OnInitDialog must run before the values show.
 */
#include "editor/dialogs/editor_appearance_page.h"

#include "editor/dialogs/choice_dialogs.h"
#include "editor/dialogs/letter_color_combo.h"
#include "editor/dialogs/log_font_mapping.h"

#include "controls/widgets/display_controls.h"
#include "controls/widgets/resource_icon.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace editor {
namespace {

constexpr int kColourButtonIcon = 238;
constexpr int kSwatchWidth = 60;
constexpr int kSwatchHeight = 20;

}  // namespace

CEditorAppearancePage::CEditorAppearancePage(std::filesystem::path configFolder, QWidget* parent)
    : QWidget(parent), m_configFolder(std::move(configFolder))
{
    auto* colours = new QGroupBox(QStringLiteral("颜色"), this);
    m_letters = new CLetterColorComboBox(colours);
    m_single = new QCheckBox(QStringLiteral("单一颜色"), colours);
    // Each of the five rows gets a swatch and a button; the row captured in the lambda selects
    // which colour OnColour edits.
    for (int row = 0; row < kRows; ++row) {
        m_swatches[row] = new controls::CColorSwatch(colours);
        m_swatches[row]->setFixedSize(kSwatchWidth, kSwatchHeight);
        m_buttons[row] = new QPushButton(colours);
        m_buttons[row]->setIcon(controls::ResourceIcon(kColourButtonIcon));
        connect(m_buttons[row], &QPushButton::clicked, this, [this, row] { OnColour(static_cast<Row>(row)); });
    }
    auto* grid = new QGridLayout(colours);
    grid->addWidget(new QLabel(QStringLiteral("程序字"), colours), 0, 0);
    grid->addWidget(m_letters, 0, 1);
    grid->addWidget(m_swatches[kLetter], 0, 2);
    grid->addWidget(m_buttons[kLetter], 0, 3);
    grid->addWidget(m_single, 1, 1);
    grid->addWidget(m_swatches[kSingle], 1, 2);
    grid->addWidget(m_buttons[kSingle], 1, 3);
    // labels is indexed from kBackground, so its order must match kBackground, kLineNumber and
    // kLineNumberBackground; the enum value doubles as the grid row.
    const char* labels[] = {"编辑器背景", "行号字", "行号背景"};
    for (int row = kBackground; row < kRows; ++row) {
        grid->addWidget(new QLabel(QString::fromUtf8(labels[row - kBackground]), colours), row, 0, 1, 2);
        grid->addWidget(m_swatches[row], row, 2);
        grid->addWidget(m_buttons[row], row, 3);
    }

    auto* fonts = new QGroupBox(QStringLiteral("字体"), this);
    auto* programFont = new QPushButton(QStringLiteral("程序字体..."), fonts);
    auto* lineNumberFont = new QPushButton(QStringLiteral("行号字体..."), fonts);
    auto* fontLayout = new QVBoxLayout(fonts);
    fontLayout->addWidget(programFont);
    fontLayout->addWidget(lineNumberFont);

    m_showLineNumbers = new QCheckBox(QStringLiteral("显示行号"), this);
    m_hScroll = new QCheckBox(QStringLiteral("水平滚动条"), this);
    m_vScroll = new QCheckBox(QStringLiteral("垂直滚动条"), this);
    m_prompt = new QCheckBox(QStringLiteral("不能撤销的操作提示"), this);
    m_restore = new QPushButton(QStringLiteral("恢复默认"), this);

    auto* right = new QVBoxLayout;
    right->addWidget(fonts);
    for (QWidget* box : {static_cast<QWidget*>(m_showLineNumbers), static_cast<QWidget*>(m_hScroll),
                         static_cast<QWidget*>(m_vScroll), static_cast<QWidget*>(m_prompt)}) {
        right->addWidget(box);
    }
    right->addStretch();
    right->addWidget(m_restore);
    auto* layout = new QHBoxLayout(this);
    layout->addWidget(colours);
    layout->addLayout(right);

    // index is -1 when the combo is emptied; m_current then makes colourOf(kLetter) return null,
    // and the letter button does nothing.
    connect(m_letters, &QComboBox::currentIndexChanged, this, [this](int index) {
        m_current = index;
        if (index >= 0) {
            m_swatches[kLetter]->SetColor(toQColor(m_values.letterColours[static_cast<std::size_t>(index)]));
        }
    });
    // The flag goes into m_values rather than being read back from the box, since StoreInto takes
    // it from m_values.
    connect(m_single, &QCheckBox::clicked, this, [this](bool on) {
        m_values.singleColourInProgram = on;
        ApplySingleColourLook();
    });
    connect(programFont, &QPushButton::clicked, this, &CEditorAppearancePage::OnProgramFont);
    connect(lineNumberFont, &QPushButton::clicked, this, &CEditorAppearancePage::OnLineNumberFont);
    connect(m_restore, &QPushButton::clicked, this, &CEditorAppearancePage::OnRestoreDefaults);
}

void CEditorAppearancePage::OnInitDialog()
{
    // Discards unsaved edits on the page and reloads from the config folder. The combo goes back
    // to the first letter before ShowValues reads m_current.
    m_values = settings::loadEditorSettings(m_configFolder);
    m_letters->SetColors(m_values.letterColours.data());
    m_letters->setCurrentIndex(0);
    m_current = 0;
    ShowValues();
}

void CEditorAppearancePage::OnRestoreDefaults()
{
    // Read over the page's values: a key missing from Default keeps what the page shows.
    m_values = settings::loadEditorSettings(m_configFolder, settings::SettingsSource::Factory, m_values);
    // m_current is kept, so the letter swatch then shows the default colour of the letter still
    // selected.
    m_letters->SetColors(m_values.letterColours.data());
    ShowValues();
}

void CEditorAppearancePage::ShowValues()
{
    // Draws the letter and single rows with their enabled states; the loop covers the other three
    // rows, whose colours always exist.
    ApplySingleColourLook();
    for (const Row row : {kBackground, kLineNumber, kLineNumberBackground}) {
        m_swatches[row]->SetColor(toQColor(*colourOf(row)));
    }
    m_showLineNumbers->setChecked(m_values.showLineNumbers);
    m_hScroll->setChecked(m_values.horizontalScrollBar);
    m_vScroll->setChecked(m_values.verticalScrollBar);
    m_prompt->setChecked(m_values.promptBeforeIrreversible);
}

// Returns a pointer into m_values so that OnColour writes the choice in place. It is null only for
// the letter row with no valid letter selected.
settings::Colour* CEditorAppearancePage::colourOf(Row row)
{
    switch (row) {
    case kLetter:
        return m_current >= 0 && m_current < static_cast<int>(settings::kLetterColourCount)
                   ? &m_values.letterColours[static_cast<std::size_t>(m_current)]
                   : nullptr;
    case kSingle:
        return &m_values.singleColour;
    case kBackground:
        return &m_values.editorBackground;
    case kLineNumber:
        return &m_values.lineNumberColour;
    case kLineNumberBackground:
    // kRows is not a real row; it falls through with kLineNumberBackground to the last return.
    case kRows:
        break;
    }
    return &m_values.lineNumberBackground;
}

void CEditorAppearancePage::OnColour(Row row)
{
    settings::Colour* entry = colourOf(row);
    if (entry == nullptr) {
        return;
    }
    // Nothing changes on cancel.
    if (const auto chosen = ChooseColour(toQColor(*entry), this)) {
        *entry = toColour(*chosen);
        m_swatches[row]->SetColor(*chosen);
        update();
        m_letters->update();
    }
}

void CEditorAppearancePage::ApplySingleColourLook()
{
    const bool single = m_values.singleColourInProgram;
    // Disabled swatches show this fixed grey instead of a stored colour. With single mode on, the
    // letter swatch goes grey and the single swatch shows singleColour.
    const QColor unused = QColor::fromRgb(kUnusedSwatch);
    // Keeps the box in step when called from ShowValues after a load or restore.
    m_single->setChecked(single);
    m_letters->SetColorMode(!single);
    const settings::Colour* letter = colourOf(kLetter);
    // A null letter entry, with no letter selected, also shows grey.
    m_swatches[kLetter]->SetColor(single || letter == nullptr ? unused : toQColor(*letter));
    m_swatches[kSingle]->SetColor(single ? toQColor(m_values.singleColour) : unused);
    m_swatches[kSingle]->setEnabled(single);
    m_buttons[kSingle]->setEnabled(single);
    m_swatches[kLetter]->setEnabled(!single);
    m_buttons[kLetter]->setEnabled(!single);
    m_letters->setEnabled(!single);
}

void CEditorAppearancePage::OnProgramFont()
{
    // The dialog starts from the stored font, and a cancel leaves it unchanged. The result is
    // clamped against the line-number font so the program text stays the larger.
    if (const auto chosen = ChooseFont(toQFont(m_values.textFont), this)) {
        m_values.textFont = ProgramFontAfterChoice(toLogFont(*chosen), m_values.lineNumberFont);
    }
}

void CEditorAppearancePage::OnLineNumberFont()
{
    if (const auto chosen = ChooseFont(toQFont(m_values.lineNumberFont), this)) {
        // Clamped the other way: the line-number font may not exceed the program font.
        m_values.lineNumberFont = LineNumberFontAfterChoice(toLogFont(*chosen), m_values.textFont);
    }
}

// Colours and fonts come from m_values; the display flags come straight from their check boxes,
// which m_values does not mirror. Other fields of s are left untouched.
void CEditorAppearancePage::StoreInto(settings::EditorSettings& s) const
{
    s.letterColours = m_values.letterColours;
    s.singleColour = m_values.singleColour;
    s.editorBackground = m_values.editorBackground;
    s.lineNumberColour = m_values.lineNumberColour;
    s.lineNumberBackground = m_values.lineNumberBackground;
    s.singleColourInProgram = m_values.singleColourInProgram;
    s.textFont = m_values.textFont;
    s.lineNumberFont = m_values.lineNumberFont;
    s.showLineNumbers = m_showLineNumbers->isChecked();
    s.horizontalScrollBar = m_hScroll->isChecked();
    s.verticalScrollBar = m_vScroll->isChecked();
    s.promptBeforeIrreversible = m_prompt->isChecked();
}

}  // namespace editor
