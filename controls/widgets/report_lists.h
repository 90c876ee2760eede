#pragma once

// Report lists that draw their rows themselves, column by column: the icon list (tool
// library and tool list), the auto-width list (program statistics), the mark-icon list
// (gouge check hits) and the drag list (program manager), whose selected rows move by
// drag and drop and which reports the current row to its owner.

#include <QBasicTimer>
#include <QIcon>
#include <QTreeWidget>

#include <array>
#include <atomic>
#include <vector>

namespace controls {

// One cell being drawn.
struct ListCell {
    QRect cell;
    QRect text;  // the cell less one pixel, moved down to centre the font
    const QTreeWidgetItem* item;
    int row;
    int column;
    bool selected;
};

// Rows of one height (0: the list's own) drawn cell by cell by the derived class.
class OwnerDrawnList : public QTreeWidget {
    Q_OBJECT
public:
    explicit OwnerDrawnList(QWidget* parent = nullptr);
    void SetRowHeight(int height);
    int RowHeight() const { return m_rowHeight; }

protected:
    void drawRow(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    virtual void drawCell(QPainter& painter, const ListCell& cell) const = 0;
    // An icon drawn square, its side the text rectangle's height, its top at the cell's.
    static void drawIcon(QPainter& painter, const QIcon& icon, int left, const ListCell& cell);

private:
    int m_rowHeight = 0;
};

class CIconListCtrl : public OwnerDrawnList {
    Q_OBJECT
public:
    explicit CIconListCtrl(QWidget* parent = nullptr) : OwnerDrawnList(parent) {}
    void SetIcon(const QIcon& icon);

protected:
    void drawCell(QPainter& painter, const ListCell& cell) const override;

private:
    QIcon m_icon;
};

// Widens a column whose cell text does not fit to the text's width + 10.
class CAutoWidthListCtrl : public OwnerDrawnList {
    Q_OBJECT
public:
    static constexpr int kTextSlack = 10;
    explicit CAutoWidthListCtrl(QWidget* parent = nullptr) : OwnerDrawnList(parent) {}

protected:
    void drawCell(QPainter& painter, const ListCell& cell) const override;
};

class CMarkIconListCtrl : public OwnerDrawnList {
    Q_OBJECT
public:
    static constexpr int kMinColumnWidth = 10;
    explicit CMarkIconListCtrl(QWidget* parent = nullptr);
    void SetIcons(const QIcon& first, const QIcon& second, const QIcon& third);

protected:
    void drawCell(QPainter& painter, const ListCell& cell) const override;

private:
    void keepWidth(int column, int newSize);
    std::array<QIcon, 3> m_icons;
    bool m_adjusting = false;
};

class CDragCheckListCtrl : public OwnerDrawnList {
    Q_OBJECT
public:
    static constexpr int kMinColumnWidth = 80;
    static constexpr int kScrollMs = 100;

    explicit CDragCheckListCtrl(QWidget* parent = nullptr);

    void SetProgramIcon(const QIcon& icon) { m_programIcon = icon; }
    void SetToolIcon(const QIcon& icon) { m_toolIcon = icon; }
    void SetDoneIcon(const QIcon& icon) { m_doneIcon = icon; }
    // Set while the list must not be rearranged; the owner's worker clears it.
    void SetLocked(bool locked) { m_locked.store(locked); }
    bool IsLocked() const { return m_locked.load(); }
    int CurrentRow() const { return m_currentRow; }
    int DropTarget() const { return m_dropTarget; }

signals:
    // On every left press (the row under the pointer, -1 off the rows) and after every
    // drop (the current row's new place).
    void currentRowReported(int row);

protected:
    void drawCell(QPainter& painter, const ListCell& cell) const override;
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void timerEvent(QTimerEvent* event) override;

private:
    enum class Scroll { None, Up, Down };
    void beginDrag();
    void setDropTarget(int row);
    void drop();
    void keepWidth(int column, int oldSize, int newSize);

    std::atomic<bool> m_locked{false};
    QIcon m_programIcon;
    QIcon m_toolIcon;
    QIcon m_doneIcon;
    std::vector<int> m_dragged;
    int m_dropTarget = -1;
    int m_currentRow = -1;
    int m_lineRow = -1;
    bool m_pressed = false;
    bool m_dragging = false;
    QPoint m_pressPos;
    Scroll m_scroll = Scroll::None;
    QBasicTimer m_scrollTimer;
    bool m_adjusting = false;
};

}  // namespace controls
