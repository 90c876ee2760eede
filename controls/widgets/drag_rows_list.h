#pragma once

// An owner-drawn list whose selected rows move by drag and drop: a 2-pixel line marks
// the row they will follow, the list scrolls a row every 100 ms while the pointer is held
// above or below it, and the owner hears of the current row on every press and drop.

#include "controls/widgets/owner_drawn_list.h"

#include <QBasicTimer>

#include <vector>

namespace controls {

class DragRowsList : public OwnerDrawnList {
    Q_OBJECT
public:
    static constexpr int kScrollMs = 100;

    explicit DragRowsList(QWidget* parent = nullptr);

    int CurrentRow() const { return m_currentRow; }
    int DropTarget() const { return m_dropTarget; }
    bool IsDragging() const { return m_dragging; }

signals:
    // On every left press (the row under the pointer, -1 off the rows) and after every
    // drop (the current row's new place).
    void currentRowReported(int row);

protected:
    // Asked once when the pointer starts to drag; false moves nothing.
    virtual bool mayBeginDrag() { return true; }
    // By default only a press on a selected row can start a drag, so that a press that
    // selects also lets the pointer extend the selection.
    void setDragFromAnyRow(bool any) { m_dragFromAnyRow = any; }
    void setCurrentRow(int row) { m_currentRow = row; }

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

    std::vector<int> m_dragged;
    int m_dropTarget = -1;
    int m_currentRow = -1;
    int m_lineRow = -1;
    bool m_pressed = false;
    bool m_dragging = false;
    bool m_dragFromAnyRow = false;
    QPoint m_pressPos;
    Scroll m_scroll = Scroll::None;
    QBasicTimer m_scrollTimer;
};

}  // namespace controls
