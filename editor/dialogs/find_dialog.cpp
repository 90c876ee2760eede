#include "editor/dialogs/find_dialog.h"

#include "editor/dialogs/find_target.h"
#include "editor/dialogs/search_steps.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace editor {
namespace {

// Wide enough for a line of NC words.
constexpr int kTextWidth = 220;

}  // namespace

CFindDlg::CFindDlg(IFindTarget& target, QWidget* parent) : QDialog(parent, Qt::Tool), m_target(target)
{
    setWindowTitle(QStringLiteral("查找"));
    setModal(false);

    auto* label = new QLabel(QStringLiteral("查找内容(&N):"), this);
    m_text = new QComboBox(this);
    m_text->setObjectName(QStringLiteral("searchText"));
    m_text->setEditable(true);
    m_text->setInsertPolicy(QComboBox::NoInsert);
    m_text->setMinimumWidth(kTextWidth);
    label->setBuddy(m_text);

    m_findNext = new QPushButton(QStringLiteral("查找下一个(&F)"), this);
    m_findNext->setObjectName(QStringLiteral("findNext"));
    auto* cancel = new QPushButton(QStringLiteral("取消(&C)"), this);
    cancel->setObjectName(QStringLiteral("cancel"));
    for (QPushButton* button : {m_findNext, cancel}) {
        button->setAutoDefault(false);
    }

    m_matchCase = new QCheckBox(QStringLiteral("区分大小写(&C)"), this);
    m_matchCase->setObjectName(QStringLiteral("matchCase"));
    m_matchCase->setChecked(true);
    m_searchAll = new QCheckBox(QStringLiteral("搜索全部(&E)"), this);
    m_searchAll->setObjectName(QStringLiteral("searchAll"));

    auto* direction = new QGroupBox(QStringLiteral("方向"), this);
    m_up = new QRadioButton(QStringLiteral("向上(&U)"), direction);
    m_up->setObjectName(QStringLiteral("up"));
    m_down = new QRadioButton(QStringLiteral("向下(&D)"), direction);
    m_down->setObjectName(QStringLiteral("down"));
    m_down->setChecked(true);
    auto* directionLayout = new QHBoxLayout(direction);
    directionLayout->addWidget(m_up);
    directionLayout->addWidget(m_down);

    auto* checks = new QVBoxLayout;
    checks->addWidget(m_matchCase);
    checks->addWidget(m_searchAll);
    auto* layout = new QGridLayout(this);
    layout->addWidget(label, 0, 0);
    layout->addWidget(m_text, 0, 1, 1, 2);
    layout->addWidget(m_findNext, 0, 3);
    layout->addLayout(checks, 1, 0, 1, 2);
    layout->addWidget(direction, 1, 2);
    layout->addWidget(cancel, 1, 3, Qt::AlignTop);

    connect(m_findNext, &QPushButton::clicked, this, &CFindDlg::OnFindNext);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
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

void CFindDlg::updateButtons() { m_findNext->setEnabled(!m_text->currentText().isEmpty()); }

void CFindDlg::OnFindNext()
{
    const QString text = m_text->currentText();
    if (m_historyPending && !text.isEmpty()) {
        AddToHistory(*m_text, text, false);
        m_historyPending = false;
    }
    const FindOptions options{!m_up->isChecked() || m_down->isChecked(), m_matchCase->isChecked(),
                              m_searchAll->isChecked()};
    RunFindNext(m_target, m_search, SearchBytes(*m_text), options, this);
}

void CFindDlg::keyPressEvent(QKeyEvent* event)
{
    // Enter is no command here: only the button finds.
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

}  // namespace editor
