#pragma once

// Report lists that draw their rows themselves, column by column: the icon list (tool
// library and tool list), the auto-width list (program statistics) and the drag list
// (program manager), whose selected rows move by drag and drop and which reports the
// current row to its owner.

#include "controls/widgets/drag_rows_list.h"
#include "controls/widgets/owner_drawn_list.h"

#include <QIcon>

#include <array>
#include <atomic>

namespace controls {

class CIconListCtrl : public OwnerDrawnList {
    Q_OBJECT
public:
    explicit CIconListCtrl(QWidget* parent = nullptr) : OwnerDrawnList(parent) {}
    void SetIcon(const QIcon& icon);
    // Every column as wide as its widest text (its heading's included, the icon before
    // the first column's), the last one also taking the room that is left.
    void FitColumnsToTexts();
    int sizeHintForColumn(int column) const override;

protected:
    void drawCell(QPainter& painter, const ListCell& cell) const override;

private:
    // What the first column's text is moved right by for the icon before it.
    int iconRoom(int textHeight) const;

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

class CDragCheckListCtrl : public DragRowsList {
    Q_OBJECT
public:
    static constexpr int kMinColumnWidth = 80;

    explicit CDragCheckListCtrl(QWidget* parent = nullptr);

    void SetProgramIcon(const QIcon& icon) { m_programIcon = icon; }
    void SetToolIcon(const QIcon& icon) { m_toolIcon = icon; }
    void SetDoneIcon(const QIcon& icon) { m_doneIcon = icon; }
    // Set while the list must not be rearranged; the owner's worker clears it.
    void SetLocked(bool locked) { m_locked.store(locked); }
    bool IsLocked() const { return m_locked.load(); }

protected:
    void drawCell(QPainter& painter, const ListCell& cell) const override;
    bool mayBeginDrag() override { return !IsLocked(); }

private:
    void keepWidth(int column, int oldSize, int newSize);

    std::atomic<bool> m_locked{false};
    QIcon m_programIcon;
    QIcon m_toolIcon;
    QIcon m_doneIcon;
    bool m_adjusting = false;
};

}  // namespace controls
