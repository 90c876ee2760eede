#pragma once

// The child frame's splitter of three columns: the editor always, and at most one of the
// two simulation views beside it. A hidden column keeps its view; shown again it comes
// back as wide as it was, shown the first time it takes half the editor's room.

#include <QSplitter>

#include <atomic>

namespace quorel {

class CHideSplitterWnd : public QSplitter {
    Q_OBJECT
public:
    static constexpr int kBarWidth = 5;

    explicit CHideSplitterWnd(QWidget* parent = nullptr);

    // Shows column 1 (tool path) or 2 (cutting) as the second column; nothing while a
    // second column is shown.
    void ShowColumn(int column);
    // Hides column when it is the second column shown.
    void HideColumn(int column);
    // Leaves only the editor.
    void HideSimColumns();
    void SetFirstColumnWidth(int width);

    // Which view is the second column: 1, 2, or -1 for none.
    int ExtraColumn() const { return m_extraShown ? m_extraColumn : -1; }
    bool IsExtraShown() const { return m_extraShown; }

    // While set (by the cutting worker around a cut) the bar cannot be dragged.
    void SetLocked(bool locked) { m_locked.store(locked); }
    bool IsLocked() const { return m_locked.load(); }

protected:
    QSplitterHandle* createHandle() override;

private:
    friend class HideSplitterHandle;
    // The bar may move to x (splitter coordinates).
    bool MayMoveBarTo(int x, int pressX) const;

    std::atomic<bool> m_locked{false};
    bool m_extraShown = true;
    int m_extraColumn = -1;
    int m_savedWidth[3] = {0, 0, 0};
};

}  // namespace quorel
