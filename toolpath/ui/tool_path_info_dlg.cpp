/*
 * Builds a read-only dialog showing a title and twenty label/value fields, copied once from a
 * PathInfoTexts, with a close button that rejects it. ShowToolPathInfo builds one on the stack and
 * runs it modally.
 */
#include "toolpath/ui/tool_path_info_dlg.h"

#include "toolpath/ui/query_dialog_look.h"

#include "controls/widgets/icon_button.h"
#include "controls/widgets/number_edits.h"

#include <QGridLayout>
#include <QVBoxLayout>

namespace toolpath {

namespace {

constexpr int kDialogWidth = 300;

}  // namespace

CToolPathInfoDlg::CToolPathInfoDlg(const PathInfoTexts* owner, QWidget* parent) : QDialog(parent)
{
    setWindowTitle(QStringLiteral("刀轨信息"));
    resize(kDialogWidth, sizeHint().height());

    m_title = new controls::CDisplayOnlyEdit(this);
    auto* rows = new QGridLayout;
    // Field i goes to grid row i / 2, column i % 2. For example, i = 5 lands in row 2, column 1,
    // the value beside the label of field 4.
    for (int i = 0; i < kPathInfoTexts; ++i) {
        auto* field = new controls::CDisplayOnlyEdit(this);
        m_fields.at(static_cast<std::size_t>(i)) = field;
        rows->addWidget(field, i / 2, i % 2);
    }
    m_close = new controls::CIconButton(this);
    SetCloseLook(*m_close);
    connect(m_close, &QPushButton::clicked, this, &QDialog::reject);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_title);
    layout->addLayout(rows);
    layout->addWidget(m_close, 0, Qt::AlignHCenter);

    // Texts are copied in after the layout is built, and nothing updates them later; a null owner
    // leaves every field empty.
    if (owner != nullptr) {
        m_title->setText(owner->title);
        for (int i = 0; i < kPathInfoTexts; ++i) {
            m_fields.at(static_cast<std::size_t>(i))->setText(owner->texts.at(static_cast<std::size_t>(i)));
        }
    }
}

void ShowToolPathInfo(const PathInfoTexts& texts, QWidget* owner)
{
    CToolPathInfoDlg dialog(&texts, owner);
    dialog.exec();
}

}  // namespace toolpath
