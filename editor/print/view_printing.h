#pragma once

// The printing commands of an editor view: print, print preview and page set-up, with
// their checks and messages, and the view's one print job. The view forwards its
// commands here and cancels and joins the job before it goes.

#include "editor/print/print_job.h"
#include "editor/print/print_options.h"
#include "editor/print/print_services.h"

#include <QString>

#include <memory>
#include <optional>

class QPrinter;
class QWidget;

namespace editor::print {

// What the commands read of their view.
class IPrintedView {
public:
    virtual ~IPrintedView() = default;
    virtual const CProgramText& PrintedText() const = 0;
    // The program's full path; empty while untitled.
    virtual QString PrintedPath() const = 0;
    virtual void EndTypingRun() = 0;
    virtual QWidget* DialogParent() = 0;
};

class CViewPrinting {
public:
    CViewPrinting(IPrintedView& view, PrintServices services);
    ~CViewPrinting();

    // Copies the print settings at the view's initial update (the date item takes today).
    void TakeOptions(const settings::EditorSettings& s, const QFont& textFont, const QFont& lineNumberFont);
    const PrintOptions& Options() const { return m_options; }

    void OnFilePrint();
    void OnFilePrintPreview();
    void OnFilePrintSetup();
    // Asks a running job to stop before its next page.
    void AbortPrinting();
    // Cancels a running job and waits until it has ended (the document's close).
    void StopPrinting();
    bool IsPrinting() const { return m_job.IsPrinting(); }

    CPrintJob& Job() { return m_job; }

private:
    // The layout of the program on printer, or nothing after "页面设置不正确".
    std::optional<PrintLayout> CheckPageLayout(const QPrinter& printer) const;
    // Sets the program's page set-up on printer.
    void ApplyPageSetup(QPrinter& printer) const;
    // False, after "没有打印机", when no printer was installed (or printing has no services).
    bool CheckPrinterPresent() const;
    // A printer on the defaults with the program's page set-up; null after "没有找到打印机".
    std::unique_ptr<QPrinter> MakeSetUpPrinter() const;

    IPrintedView& m_view;
    PrintServices m_services;
    PrintOptions m_options;
    CPrintJob m_job;
};

}  // namespace editor::print
