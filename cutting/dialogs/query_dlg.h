#pragma once

// "查询": the modeless dialog in which the cutting view shows its answers, on one of two
// pages made for the mode: a point with its normal, an area or a volume on the result page;
// two picked points and their distance on the distance page. Closing it (关闭, Esc, the
// title bar) ends the view's query and hides it; Enter does nothing. The view destroys it.

#include <QDialog>
#include <QPointer>

class QPushButton;

namespace cutting::dialogs {

class CDistancePage;
class CQueryResultPage;
class IQueryView;

class CQueryDlg : public QDialog {
    Q_OBJECT
public:
    enum Mode : int { kResultMode = 1, kDistanceMode = 2 };

    // viewWindow is the view's own window and the dialog's parent: the dialog calls the
    // view only while that window lives.
    CQueryDlg(int mode, IQueryView* view, QWidget* viewWindow);

    void SetTitle(const QString& title) { setWindowTitle(title); }

    // Each is ignored unless the dialog has the page it addresses.
    void ShowPointInfo(float x, float y, float z, float nx, float ny, float nz);
    void SetFirstPoint(float x, float y, float z);
    void SetSecondPoint(float x, float y, float z);
    void ShowArea(float area);
    void ShowVolume(float volume);

    // The page of the mode; the other is null.
    CQueryResultPage* ResultPage() const { return m_resultPage; }
    CDistancePage* DistancePage() const { return m_distancePage; }
    QPushButton* CloseButton() const { return m_close; }

    // Enter: nothing.
    void accept() override {}
    // 关闭, Esc and the title bar: the view's query ends, then the dialog hides.
    void reject() override;

private:
    IQueryView* m_pView = nullptr;
    QPointer<QWidget> m_viewWindow;
    CQueryResultPage* m_resultPage = nullptr;
    CDistancePage* m_distancePage = nullptr;
    QPushButton* m_close = nullptr;
};

}  // namespace cutting::dialogs
