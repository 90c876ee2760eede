#pragma once

// The real printers and dialogs: the system's default printer and Qt's print, page
// set-up and preview dialogs.

#include "editor/print/print_services.h"

#include <functional>

namespace editor::print {

class CSystemPrinterSource final : public IPrinterSource {
public:
    // present: the main frame's printer-present flag.
    explicit CSystemPrinterSource(std::function<bool()> present) : m_present(std::move(present)) {}
    bool PrinterPresent() const override { return m_present && m_present(); }
    bool HasDefaults() const override;
    std::unique_ptr<QPrinter> MakePrinter() override;

private:
    std::function<bool()> m_present;
};

class CQtPrintDialogs final : public IPrintDialogs {
public:
    bool ChoosePrint(QPrinter& printer, int minPage, int maxPage, PrintChoice& choice, QWidget* parent) override;
    bool ChoosePageSetup(QPrinter& printer, QWidget* parent) override;
    void Preview(QPrinter& printer, const std::function<void(QPrinter&)>& paint, QWidget* parent) override;
};

}  // namespace editor::print
