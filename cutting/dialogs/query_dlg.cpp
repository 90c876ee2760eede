/*
 * Builds the query dialog around one page chosen by the mode and forwards the view's answers to
 * that page. The constructor creates either the distance page, which is handed the view, or the
 * result page, and each Show and Set method first tests its own page pointer, so a call meant for
 * the other mode does nothing. Closing goes through reject, which ends the view's query only while
 * the view's window still exists, then hides the dialog.
 */
#include "cutting/dialogs/query_dlg.h"

#include "cutting/dialogs/distance_page.h"
#include "cutting/dialogs/query_result_page.h"
#include "cutting/dialogs/query_texts.h"
#include "cutting/dialogs/query_view.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

namespace cutting::dialogs {

CQueryDlg::CQueryDlg(int mode, IQueryView* view, QWidget* viewWindow)
    : QDialog(viewWindow), m_pView(view), m_viewWindow(viewWindow)
{
    setWindowTitle(QStringLiteral("查询"));
    setModal(false);

    auto* layout = new QVBoxLayout(this);
    // Only kDistanceMode gets the distance page; any other value, unknown ones included, gets the
    // result page.
    if (mode == kDistanceMode) {
        m_distancePage = new CDistancePage(this);
        m_distancePage->SetView(view);
        layout->addWidget(m_distancePage);
    } else {
        m_resultPage = new CQueryResultPage(this);
        layout->addWidget(m_resultPage);
    }

    // Connected to reject, so 关闭 does what Esc and the title bar do.
    m_close = new QPushButton(QStringLiteral("关闭"), this);
    // No button is the default, so Enter finds nothing to press.
    m_close->setAutoDefault(false);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(m_close);
    layout->addLayout(buttons);
    connect(m_close, &QPushButton::clicked, this, &CQueryDlg::reject);
}

void CQueryDlg::ShowPointInfo(float x, float y, float z, float nx, float ny, float nz)
{
    if (m_resultPage != nullptr) {
        m_resultPage->SetText(PointInfoText(x, y, z, nx, ny, nz));
    }
}

void CQueryDlg::SetFirstPoint(float x, float y, float z)
{
    if (m_distancePage != nullptr) {
        m_distancePage->SetFirstPoint(x, y, z);
    }
}

void CQueryDlg::SetSecondPoint(float x, float y, float z)
{
    if (m_distancePage != nullptr) {
        m_distancePage->SetSecondPoint(x, y, z);
    }
}

void CQueryDlg::ShowArea(float area)
{
    if (m_resultPage != nullptr) {
        m_resultPage->SetText(QueryValueText(area));
    }
}

void CQueryDlg::ShowVolume(float volume)
{
    if (m_resultPage != nullptr) {
        m_resultPage->SetText(QueryValueText(volume));
    }
}

void CQueryDlg::reject()
{
    // m_viewWindow is a QPointer that becomes null once the view's window is destroyed, and from
    // then on the view is not called.
    if (m_pView != nullptr && m_viewWindow != nullptr) {
        m_pView->EndQuery();
    }
    QDialog::reject();
}

}  // namespace cutting::dialogs
