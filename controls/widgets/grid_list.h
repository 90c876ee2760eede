#pragma once

// The controller pages' spreadsheet-like grid: framed cells, a shaded first column, a
// check-box column (2) whose flag is kept on the row itself, and a green-or-red value
// column (3 of five); it reports every scroll so that an in-place editor can close. Its
// header is painted flat. The colour item combo draws each item's first character in a
// colour of its own.

#include <QComboBox>
#include <QHeaderView>
#include <QTableWidget>

#include <vector>

namespace controls {

class CGridHeaderCtrl : public QHeaderView {
    Q_OBJECT
public:
    explicit CGridHeaderCtrl(QWidget* parent = nullptr);

protected:
    void paintSection(QPainter* painter, const QRect& rect, int logicalIndex) const override;
    void paintEvent(QPaintEvent* event) override;
};

class CGridListCtrl : public QTableWidget {
    Q_OBJECT
public:
    static constexpr int kCheckColumn = 2;
    static constexpr int kValueColumn = 3;
    static constexpr int kValueGridColumns = 5;

    explicit CGridListCtrl(QWidget* parent = nullptr);

    void SetRowHeight(int height);
    int RowHeight() const;
    // The check flag of a row; it travels with the row through inserts, removals and moves.
    bool GetRowFlag(int row) const;
    void SetRowFlag(int row, bool flag);
    // Moves a whole row (texts and flag) to index to.
    void MoveRow(int from, int to);
    int LastClickedRow() const { return m_lastClicked; }
    // The square of a row's check box that a click toggles.
    QRect CheckSquare(int row) const;

signals:
    // Every vertical or horizontal scroll and every wheel turn.
    void scrolled();

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void scrollContentsBy(int dx, int dy) override;

private:
    QTableWidgetItem* flagItem(int row);
    int m_lastClicked = -1;
};

class CColorItemComboBox : public QComboBox {
    Q_OBJECT
public:
    explicit CColorItemComboBox(QWidget* parent = nullptr);

    // Item i is drawn in colors[i]; items past the table in black.
    void SetItemColors(std::vector<QColor> colors);
    QColor GetItemColor(int index) const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    std::vector<QColor> m_colors;
};

}  // namespace controls
