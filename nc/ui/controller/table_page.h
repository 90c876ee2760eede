#pragma once

// The part the address and instruction pages share: a table in the controller grid with
// in-place cell editors (an edit for text columns, a combo for name columns; the flag
// column is toggled by the grid itself) and the add, delete, up and down buttons. An
// open editor commits into its cell and hides when the grid scrolls, the header is
// pressed, a button is used or the section is written.

#include "nc/ui/controller/section_page.h"

#include <QString>

#include <vector>

class QComboBox;
class QLineEdit;
class QPushButton;

namespace controls {
class CGridListCtrl;
class CIconButton;
}  // namespace controls

namespace nc::ui {

class CTablePage : public CSectionPage {
    Q_OBJECT
public:
    ~CTablePage() override;

    std::string GetSectionText() override;
    // Replaces all rows; on a bad row the rows before it stay.
    bool SetSectionText(std::string_view text) override;

    // Commits the open cell editor into its cell and hides it.
    void EndCellEdit();

    // The buttons' actions.
    void AddRow();
    void DeleteRow();
    void MoveUp();
    void MoveDown();

    controls::CGridListCtrl* Grid() const { return m_grid; }
    QLineEdit* CellEdit() const { return m_edit; }
    // The combo that edits a column, null for a text or flag column.
    QComboBox* CellCombo(int column) const;
    int SelectedRow() const { return m_selected; }
    // The cell editor that is open now, or null.
    QWidget* OpenEditor() const { return m_open; }
    QString CellText(int row, int column) const;

protected:
    enum class ColumnKind { Text, Combo, Flag };
    struct Column {
        const char* header;
        int widthEighths;  // of the grid's client width
        ColumnKind kind;
    };

    CTablePage(std::vector<Column> columns, QWidget* parent);

    // Gives a combo column its editor (a child of the grid, hidden, item 0 selected).
    void setCellCombo(int column, QComboBox* combo);

    // The texts and flag of a row just added.
    virtual void fillNewRow(int row) = 0;
    // Whether a stored field may go into a text or combo column.
    virtual bool acceptField(int column, std::string_view field) const;
    // The section text of the rows as they stand.
    virtual std::string formatRows() const = 0;

    std::string cellGbk(int row, int column) const;
    void setCellText(int row, int column, const QString& text);

    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void onCellClicked(int row, int column);
    void openEdit(int row, int column);
    void openCombo(int row, int column);
    void selectAndShow(int row);
    void widenColumns();
    int lastTextColumn() const;

    std::vector<Column> m_columns;
    std::vector<QComboBox*> m_combos;  // by column
    controls::CGridListCtrl* m_grid;
    QLineEdit* m_edit;
    QPushButton* m_add;
    QPushButton* m_delete;
    controls::CIconButton* m_up;
    controls::CIconButton* m_down;
    QWidget* m_open = nullptr;
    int m_openRow = -1;
    int m_openColumn = -1;
    int m_selected = -1;
};

}  // namespace nc::ui
