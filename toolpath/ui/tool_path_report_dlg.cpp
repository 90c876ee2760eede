/*
 * Builds the report dialog: a read-only rich edit filling the dialog above a centred close button.
 * The text is filled once, at construction, from the view's records and scene box, and nothing
 * refreshes it afterwards.
 */
#include "toolpath/ui/tool_path_report_dlg.h"

#include "toolpath/path_report.h"
#include "toolpath/ui/query_dialog_look.h"
#include "toolpath/ui/simu_view.h"

#include "controls/widgets/display_controls.h"
#include "controls/widgets/icon_button.h"
#include "platform/gbk.h"

#include <QVBoxLayout>

namespace toolpath {

namespace {

constexpr int kDialogWidth = 340;
constexpr int kDialogHeight = 620;

}  // namespace

CToolPathReportDlg::CToolPathReportDlg(const SimuView* view, QWidget* parent) : QDialog(parent)
{
    setWindowTitle(QStringLiteral("刀轨报告"));
    resize(kDialogWidth, kDialogHeight);

    m_text = new controls::CReadOnlyRichEdit(this);
    SetReadOutLook(*m_text);
    m_close = new controls::CIconButton(this);
    SetCloseLook(*m_close);
    connect(m_close, &QPushButton::clicked, this, &QDialog::reject);

    auto* layout = new QVBoxLayout(this);
    // Stretch 1 gives the text all the spare height, while the close button keeps its size.
    layout->addWidget(m_text, 1);
    layout->addWidget(m_close, 0, Qt::AlignHCenter);

    if (view != nullptr) {
        // The text edit breaks paragraphs at line feeds alone.
        QString text = platform::fromGbk(BuildToolPathReport(view->Records(), view->SceneBox()));
        // The report arrives as GBK bytes and is converted to a QString before each CRLF pair
        // becomes a single line feed.
        m_text->insertPlainText(text.replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
        // Shown from its first line, the envelope.
        m_text->moveCursor(QTextCursor::Start);
    }
}

}  // namespace toolpath
