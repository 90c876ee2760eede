#pragma once

// The cutting view's section: 截面 opens the section dialog on the blank's centre and
// diagonal, the dialog applies and ends the section through this object, and the scene
// draws it. It owns the dialog, a child window of the view.
//
// Thread ownership: UI thread only.

#include "cutting/dialogs/section_view.h"
#include "cutting/view/cut_model_host.h"

#include <memory>

class QWidget;

namespace quorel {
class IAppServices;
}
namespace cutting::dialogs {
class CSectionDlg;
}

namespace cutting {

class CutSection : public dialogs::ISectionView {
public:
    CutSection(ICutModelHost& host, QWidget& viewWindow, quorel::IAppServices& app);
    ~CutSection();
    CutSection(const CutSection&) = delete;
    CutSection& operator=(const CutSection&) = delete;

    // 截面: the section dialog ("没有切削模型" without a stock grid); nothing while one
    // exists.
    void OnSection();
    // dialogs::ISectionView: the scene shows the stock cut by the plane (while the dialog
    // exists), or whole again.
    void ApplySection(float px, float py, float pz, float nx, float ny, float nz, float size,
                      unsigned char showPlane, unsigned colour) override;
    void EndSection() override;
    // The section dialog's part of closing the view's windows before a command: a shown
    // dialog stays for the view commands and 截面 (true: the query dialog stays too);
    // otherwise the section ends (but for 结束) and the dialog is destroyed.
    bool CloseDialog(int command);
    dialogs::CSectionDlg* Dialog() const { return m_dialog.get(); }

private:
    ICutModelHost& m_host;
    QWidget& m_viewWindow;
    quorel::IAppServices& m_app;
    std::unique_ptr<dialogs::CSectionDlg> m_dialog;
};

}  // namespace cutting
