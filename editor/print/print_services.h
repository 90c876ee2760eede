#pragma once

// What printing needs of the program around the view: whether there is a printer and a
// printer to print on, the print, page set-up and preview dialogs, the program's one
// page set-up record, and today's date. The application gives the real ones; tests print
// to PDF files and answer the dialogs themselves.

#include "settings/editor_settings.h"
#include "settings/page_setup.h"

#include <QDate>

#include <filesystem>
#include <functional>
#include <memory>
#include <system_error>

class QPrinter;
class QWidget;

namespace editor::print {

class IPrinterSource {
public:
    virtual ~IPrinterSource() = default;
    // A printer was installed when the program started.
    virtual bool PrinterPresent() const = 0;
    // There is a default printer to print on.
    virtual bool HasDefaults() const = 0;
    // A printer on the defaults; null when there are none.
    virtual std::unique_ptr<QPrinter> MakePrinter() = 0;
};

// The choices of the print dialog.
struct PrintChoice {
    bool pageRange = false;  // the user chose pages from..to
    int fromPage = 1;
    int toPage = 1;
    int copies = 1;
    bool collate = false;
};

class IPrintDialogs {
public:
    virtual ~IPrintDialogs() = default;
    // Pages minPage..maxPage can be chosen; false when the user cancelled.
    virtual bool ChoosePrint(QPrinter& printer, int minPage, int maxPage, PrintChoice& choice, QWidget* parent) = 0;
    // Edits the printer's page layout; false when the user cancelled.
    virtual bool ChoosePageSetup(QPrinter& printer, QWidget* parent) = 0;
    // Shows the pages that paint draws on the printer it is given.
    virtual void Preview(QPrinter& printer, const std::function<void(QPrinter&)>& paint, QWidget* parent) = 0;
};

// The page set-up the whole program prints with: the record and paper codes of the
// program's editor settings, and whether the set-up has run yet in this run. Saving
// writes them to Editor.ini.
class CPageSetupStore {
public:
    // settings must outlive the store.
    CPageSetupStore(std::filesystem::path configFolder, settings::EditorSettings& settings);

    const settings::PageSetup& Record() const { return m_settings.pageSetup; }
    int PaperSize() const { return m_settings.paperSize; }
    int Orientation() const { return m_settings.paperOrientation; }
    bool Used() const { return m_used; }
    void MarkUsed() { m_used = true; }
    void Set(const settings::PageSetup& record, int paperSize, int orientation);
    // Writes PAGESETUP, PAPERSIZE and PAPERORIENT.
    std::error_code Save() const;

private:
    std::filesystem::path m_configFolder;
    settings::EditorSettings& m_settings;
    bool m_used = false;
};

struct PrintServices {
    IPrinterSource* printers = nullptr;
    IPrintDialogs* dialogs = nullptr;
    CPageSetupStore* pageSetup = nullptr;
    std::function<QDate()> today;
};

}  // namespace editor::print
