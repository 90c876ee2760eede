#pragma once

// The communication monitor's list of machine tools: one row per machine (name, the
// selected row's picture, transfer status, program, progress, start time), drawn cell by
// cell; rows move by drag and drop once the user unlocks them, and never while a
// transfer runs, since the transfers follow their rows.

#include "controls/widgets/drag_rows_list.h"

#include <QIcon>
#include <QPixmap>

#include <array>
#include <functional>

namespace transfer::ui {

class CMonitorHeaderCtrl;

class CMachineListCtrl : public controls::DragRowsList {
    Q_OBJECT
public:
    static constexpr int kColumnCount = 6;
    static constexpr int kMinColumnWidth = 10;
    static constexpr int kPictureColumn = 1;
    static constexpr int kStatusColumn = 2;
    static inline const QColor kHighlightFill{220, 96, 40};
    static inline const QColor kHighlightFoot{255, 0, 0};
    static constexpr int kHighlightFootHeight = 2;
    static inline const QColor kOddRowFill{245, 245, 245};
    static inline const QColor kRunningName{255, 0, 0};
    static inline const QColor kHighlightedName{0, 0, 255};
    static inline const QColor kArrow{0, 255, 0};

    // anyTransferRunning: asked when a drag starts.
    explicit CMachineListCtrl(std::function<bool()> anyTransferRunning, QWidget* parent = nullptr);

    CMonitorHeaderCtrl* Header() const { return m_header; }
    // The machine icon and the selected row's picture (null: the cell is drawn without).
    void SetPictures(const QIcon& machineIcon, const QPixmap& rowPicture);

    // The highlighted row is the selected one; -1 for none.
    int Highlighted() const;
    void SetHighlighted(int row);

    // Widths set by the program, past the rules for the user's changes.
    void SetColumnWidths(const std::array<int, kColumnCount>& widths);

    bool ColumnWidthsLocked() const { return m_lockColumnWidths; }
    void SetColumnWidthsLocked(bool locked);
    bool RowsLocked() const { return m_lockRows; }
    void SetRowsLocked(bool locked) { m_lockRows = locked; }

signals:
    // A press on a row, a context menu asked on one, or the dragged row's new place after
    // a drop.
    void machineSelected(int row);
    void contextMenuAsked(QPoint globalPos);
    // A click or a double click anywhere in the list.
    void clicked();

protected:
    void drawCell(QPainter& painter, const controls::ListCell& cell) const override;
    bool mayBeginDrag() override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    void drawMachineCell(QPainter& painter, const controls::ListCell& cell) const;
    void drawStatusArrow(QPainter& painter, const controls::ListCell& cell, const QString& text) const;
    void keepWidth(int column, int oldSize, int newSize);
    void applyResizeModes();

    std::function<bool()> m_anyTransferRunning;
    CMonitorHeaderCtrl* m_header;
    QIcon m_machineIcon;
    QPixmap m_rowPicture;
    bool m_lockColumnWidths = false;
    bool m_lockRows = true;
    bool m_adjusting = false;
};

}  // namespace transfer::ui
