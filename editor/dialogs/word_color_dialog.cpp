/*
 * Lets the user change an editor view's letter colours and its line-number colour, writing each
 * choice straight into the caller's WordColours table. The letter combo picks which letter entry
 * m_current names; the colour buttons open ChooseColour on that entry or on the line-number entry,
 * and showSwatches repaints both swatches from the table after every change. The restore buttons
 * reload factory colours through factoryOver, and m_lastUsed, set by the buttons and by the event
 * filter on the combo, tells "单项恢复默认" which single entry to restore.
 */
#include "editor/dialogs/word_color_dialog.h"

#include "editor/dialogs/choice_dialogs.h"
#include "editor/dialogs/letter_color_combo.h"

#include "controls/widgets/display_controls.h"
#include "controls/widgets/own_ok_button.h"
#include "controls/widgets/resource_icon.h"

#include <QFocusEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

namespace editor {
namespace {

// The resource icon of both colour buttons and the fixed size of both swatches.
constexpr int kColourButtonIcon = 238;
constexpr int kSwatchWidth = 60;
constexpr int kSwatchHeight = 20;

QPushButton* colourButton(QWidget* parent)
{
    auto* button = new QPushButton(parent);
    button->setIcon(controls::ResourceIcon(kColourButtonIcon));
    return button;
}

controls::CColorSwatch* swatch(QWidget* parent)
{
    auto* made = new controls::CColorSwatch(parent);
    made->setFixedSize(kSwatchWidth, kSwatchHeight);
    return made;
}

}  // namespace

CWordColorDlg::CWordColorDlg(WordColours& table, std::filesystem::path configFolder, QWidget* parent)
    : QDialog(parent), m_table(table), m_configFolder(std::move(configFolder))
{
    setWindowTitle(QStringLiteral("字颜色"));

    auto* words = new QGroupBox(QStringLiteral("程序字"), this);
    m_letters = new CLetterColorComboBox(words);
    m_letterSwatch = swatch(words);
    m_letterButton = colourButton(words);
    auto* wordsLayout = new QHBoxLayout(words);
    wordsLayout->addWidget(m_letters);
    wordsLayout->addWidget(m_letterSwatch);
    wordsLayout->addWidget(m_letterButton);

    auto* numbers = new QGroupBox(QStringLiteral("行号字"), this);
    m_lineNumberSwatch = swatch(numbers);
    m_lineNumberButton = colourButton(numbers);
    auto* numbersLayout = new QHBoxLayout(numbers);
    numbersLayout->addStretch();
    numbersLayout->addWidget(m_lineNumberSwatch);
    numbersLayout->addWidget(m_lineNumberButton);

    m_restoreAll = new QPushButton(QStringLiteral("全部恢复默认"), this);
    m_restoreOne = new QPushButton(QStringLiteral("单项恢复默认"), this);
    m_ok = new QPushButton(QStringLiteral("确定"), this);
    m_cancel = new QPushButton(QStringLiteral("取消"), this);
    auto* buttons = new QGridLayout;
    buttons->addWidget(m_restoreAll, 0, 0);
    buttons->addWidget(m_restoreOne, 0, 1);
    buttons->addWidget(m_ok, 1, 0);
    buttons->addWidget(m_cancel, 1, 1);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(words);
    layout->addWidget(numbers);
    layout->addLayout(buttons);

    controls::UseOwnOkButton(*this, *m_ok);
    connect(m_cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(m_letterButton, &QPushButton::clicked, this, &CWordColorDlg::OnLetterColor);
    connect(m_lineNumberButton, &QPushButton::clicked, this, &CWordColorDlg::OnLineNumberColor);
    connect(m_restoreAll, &QPushButton::clicked, this, &CWordColorDlg::OnRestoreAll);
    connect(m_restoreOne, &QPushButton::clicked, this, &CWordColorDlg::OnRestoreOne);
    // An index of -1 (no item selected) still becomes m_current, which makes hasLetter false and
    // leaves the letter swatch with its last colour.
    connect(m_letters, &QComboBox::currentIndexChanged, this, [this](int index) {
        m_current = index;
        if (index >= 0) {
            m_letterSwatch->SetColor(toQColor(m_table[static_cast<std::size_t>(index)]));
        }
    });
    m_letters->installEventFilter(this);

    // The combo is filled from the table and set to item 0; that selection goes through the lambda
    // above and sets m_current again, and showSwatches then paints both swatches.
    m_current = 0;
    m_letters->SetColors(m_table.data());
    m_letters->setCurrentIndex(0);
    showSwatches();
}

bool CWordColorDlg::eventFilter(QObject* watched, QEvent* event)
{
    // The user's focus, not the window's activation, makes the combo the last-used control.
    if (watched == m_letters && event->type() == QEvent::FocusIn &&
        static_cast<QFocusEvent*>(event)->reason() != Qt::ActiveWindowFocusReason) {
        m_lastUsed = LastUsed::LetterCombo;
    }
    return QDialog::eventFilter(watched, event);
}

void CWordColorDlg::showSwatches()
{
    // The line-number swatch is painted even when no letter is selected.
    if (hasLetter()) {
        m_letterSwatch->SetColor(toQColor(m_table[static_cast<std::size_t>(m_current)]));
    }
    m_lineNumberSwatch->SetColor(toQColor(m_table[kLineNumberWordColour]));
    update();
    m_letters->update();
}

void CWordColorDlg::OnLetterColor()
{
    // The button counts as last used even when no letter is selected or the colour dialog is
    // cancelled; the entry changes only when a colour comes back.
    m_lastUsed = LastUsed::LetterButton;
    if (!hasLetter()) {
        return;
    }
    settings::Colour& entry = m_table[static_cast<std::size_t>(m_current)];
    if (const auto chosen = ChooseColour(toQColor(entry), this)) {
        entry = toColour(*chosen);
        showSwatches();
    }
}

void CWordColorDlg::OnLineNumberColor()
{
    m_lastUsed = LastUsed::LineNumberButton;
    settings::Colour& entry = m_table[kLineNumberWordColour];
    if (const auto chosen = ChooseColour(toQColor(entry), this)) {
        entry = toColour(*chosen);
        showSwatches();
    }
}

// The factory colours read over the table's, so a key missing from Default keeps its entry.
settings::EditorSettings CWordColorDlg::factoryOver() const
{
    // Example: a table whose letter 3 was changed to red keeps red at 3 when Default has no key
    // for it, because the load starts from these values.
    settings::EditorSettings start;
    std::copy_n(m_table.begin(), settings::kLetterColourCount, start.letterColours.begin());
    start.lineNumberColour = m_table[kLineNumberWordColour];
    return settings::loadEditorSettings(m_configFolder, settings::SettingsSource::Factory, start);
}

void CWordColorDlg::OnRestoreAll()
{
    m_lastUsed = LastUsed::RestoreAll;
    // Nothing is restored while no letter is selected, the line-number colour included.
    if (!hasLetter()) {
        return;
    }
    const settings::EditorSettings factory = factoryOver();
    std::copy(factory.letterColours.begin(), factory.letterColours.end(), m_table.begin());
    m_table[kLineNumberWordColour] = factory.lineNumberColour;
    showSwatches();
}

void CWordColorDlg::OnRestoreOne()
{
    if (!hasLetter()) {
        return;
    }
    // Only a letter control or the line-number button selects an entry; after None, RestoreAll or
    // RestoreOne nothing changes but the swatches are repainted. Setting RestoreOne afterwards
    // makes a second press in a row restore nothing.
    if (m_lastUsed == LastUsed::LetterButton || m_lastUsed == LastUsed::LetterCombo) {
        const auto index = static_cast<std::size_t>(m_current);
        // Each single restore reads the whole factory set again and keeps only the one entry.
        m_table[index] = factoryOver().letterColours[index];
    } else if (m_lastUsed == LastUsed::LineNumberButton) {
        m_table[kLineNumberWordColour] = factoryOver().lineNumberColour;
    }
    showSwatches();
    m_lastUsed = LastUsed::RestoreOne;
}

}  // namespace editor
