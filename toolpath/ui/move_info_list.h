#pragma once

// The panel's coordinate list: eleven rows of a label and a value, no header, grid lines.
// Mouse presses are swallowed, so no row is ever selected or focused by a click.

#include "toolpath/move_info.h"

#include <QTableWidget>

namespace toolpath::ui {

class CMoveInfoList : public QTableWidget {
    Q_OBJECT
public:
    static constexpr int kRows = 11;

    explicit CMoveInfoList(QWidget* parent = nullptr);

    // The type in the first row; the values, when given, in the rows below.
    void Show(const MoveInfo& info);
    // Every value emptied, the labels kept.
    void Clear();
    QString Value(int row) const;
    QString Label(int row) const;

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void SetValue(int row, const QString& text);
};

}  // namespace toolpath::ui
