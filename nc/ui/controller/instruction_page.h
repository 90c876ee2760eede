#pragma once

// The instruction page ("指令格式"): one row per command code with its function, modal
// flag and the address letters it takes.

#include "nc/ui/controller/table_page.h"

namespace nc::ui {

class CInstructionPage final : public CTablePage {
    Q_OBJECT
public:
    static constexpr int kCodeColumn = 0;
    static constexpr int kFunctionColumn = 1;
    static constexpr int kModalColumn = 2;
    static constexpr int kLettersColumn = 3;

    explicit CInstructionPage(QWidget* parent = nullptr);

    void SetDefaults() override;

protected:
    void fillNewRow(int row) override;
    std::string formatRows() const override;
};

}  // namespace nc::ui
