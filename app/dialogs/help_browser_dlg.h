#pragma once

// "Quorel帮助" inside the program: the help pages in a text browser, whatever programs the
// desktop has. It does not block the program, so the help stays open beside it.

#include <QDialog>

class QTextBrowser;

namespace quorel {

class CHelpBrowserDlg : public QDialog {
    Q_OBJECT
public:
    // Shows the page file (an HTML file of the Help folder).
    explicit CHelpBrowserDlg(const QString& file, QWidget* parent = nullptr);

    QTextBrowser* Browser() const { return m_browser; }

private:
    QTextBrowser* m_browser = nullptr;
};

}  // namespace quorel
