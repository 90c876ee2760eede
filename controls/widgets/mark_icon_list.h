#pragma once

// The mark-icon list: one row per entry, its number in the first column and up to three
// marks drawn as icons in the next three (the gouge check's hits: tool, shank, holder).
// The rows live in a model of the list's own, one small value each, so that a hundred
// thousand hits are shown without an item object per row.

#include "controls/widgets/owner_drawn_list.h"

#include <QIcon>
#include <QStringList>
#include <QTreeView>

#include <array>
#include <cstdint>
#include <optional>
#include <vector>

namespace controls {

struct MarkIconRow {
    std::int64_t number = 0;
    std::uint8_t marks = 0;  // bit c - 1: a mark in column c (1..3)
};

class MarkIconRows;

class CMarkIconListCtrl : public QTreeView {
    Q_OBJECT
public:
    static constexpr int kMinColumnWidth = 10;
    static constexpr int kMarkColumns = 3;

    explicit CMarkIconListCtrl(QWidget* parent = nullptr);
    ~CMarkIconListCtrl() override;

    void SetHeadings(const QStringList& headings);
    void SetIcons(const QIcon& first, const QIcon& second, const QIcon& third);
    void SetRowHeight(int height);
    int RowHeight() const { return m_rowHeight->Height(); }

    // Replaces every row; the selection goes.
    void SetRows(std::vector<MarkIconRow> rows);
    void RemoveRow(int row);
    int RowCount() const;
    std::optional<MarkIconRow> Row(int row) const;

    // The selected row, or -1.
    int SelectedRow() const;
    // Makes the row current and selected (nothing for a row the list does not have).
    void SelectRow(int row);
    // The row under a point of the viewport, or -1.
    int RowAt(const QPoint& point) const;

signals:
    void selectedRowChanged();

protected:
    void drawRow(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    void selectionChanged(const QItemSelection& selected, const QItemSelection& deselected) override;

private:
    void drawCell(QPainter& painter, const ListCell& cell) const;
    void keepWidth(int column, int newSize);

    MarkIconRows* m_rows;
    RowHeightDelegate* m_rowHeight;
    std::array<QIcon, kMarkColumns> m_icons;
    bool m_adjusting = false;
};

}  // namespace controls
