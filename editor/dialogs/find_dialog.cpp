/*
 * Runs the find dialog's one command: at each click the text combo and the option controls are
 * read and handed, with the view and the search state, to RunFindNext. m_search holds where the
 * search goes on from. StartSearch resets it to the caret, so Find Next after a click in the view
 * starts there.
 */
#include "editor/dialogs/find_dialog.h"

#include "editor/dialogs/find_target.h"
#include "editor/dialogs/search_steps.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace editor {

CFindDlg::CFindDlg(IFindTarget& target, QWidget* parent) : QDialog(parent, Qt::Tool), m_target(target)
{
    setWindowTitle(QStringLiteral("查找"));
    setModal(false);

    auto* label = new QLabel(QStringLiteral("查找内容(&N):"), this);
    m_text = MakeHistoryCombo(this, "searchText");
    label->setBuddy(m_text);

    m_findNext = new QPushButton(QStringLiteral("查找下一个(&F)"), this);
    m_findNext->setObjectName(QStringLiteral("findNext"));
    auto* cancel = new QPushButton(QStringLiteral("取消(&C)"), this);
    cancel->setObjectName(QStringLiteral("cancel"));
    // No button is an auto-default one, so Enter presses none of them; keyPressEvent swallows
    // Enter as well.
    for (QPushButton* button : {m_findNext, cancel}) {
        button->setAutoDefault(false);
    }

    m_options = MakeSearchOptionControls(this);
    auto* checks = new QVBoxLayout;
    checks->addWidget(m_options.matchCase);
    checks->addWidget(m_options.searchAll);
    auto* layout = new QGridLayout(this);
    layout->addWidget(label, 0, 0);
    layout->addWidget(m_text, 0, 1, 1, 2);
    layout->addWidget(m_findNext, 0, 3);
    layout->addLayout(checks, 1, 0, 1, 2);
    layout->addWidget(m_options.direction, 1, 2);
    layout->addWidget(cancel, 1, 3, Qt::AlignTop);

    connect(m_findNext, &QPushButton::clicked, this, &CFindDlg::OnFindNext);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    // Any edit marks the text for the history and re-checks whether Find Next may be enabled.
    connect(m_text, &QComboBox::editTextChanged, this, [this] {
        m_historyPending = true;
        updateButtons();
    });
    updateButtons();
}

void CFindDlg::StartSearch(int line, int column)
{
    m_search.StartSearch(line, column);
    updateButtons();
}

// Find Next is enabled only while the combo's text is non-empty.
void CFindDlg::updateButtons() { m_findNext->setEnabled(!m_text->currentText().isEmpty()); }

void CFindDlg::OnFindNext()
{
    const QString text = m_text->currentText();
    // The text enters the history once per edit: repeated Find Next clicks on the same text add
    // nothing.
    if (m_historyPending && !text.isEmpty()) {
        AddToHistory(*m_text, text, false);
        m_historyPending = false;
    }
    RunFindNext(m_target, m_search, SearchBytes(*m_text), m_options.Read(), this);
}

void CFindDlg::keyPressEvent(QKeyEvent* event)
{
    // Enter is no command here: only the button finds.
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        event->accept();
        return;
    }
    // Other keys, Esc among them, go to QDialog, whose Esc handling rejects and so hides the
    // dialog.
    QDialog::keyPressEvent(event);
}

}  // namespace editor
