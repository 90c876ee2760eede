#pragma once

// The machine list's flat header: each title centred on an olive fill with a light line
// along the section's left edge; the space right of the last section in the window colour.

#include <QHeaderView>

namespace transfer::ui {

class CMonitorHeaderCtrl : public QHeaderView {
    Q_OBJECT
public:
    static inline const QColor kFill{200, 200, 10};

    explicit CMonitorHeaderCtrl(QWidget* parent = nullptr);

protected:
    void paintSection(QPainter* painter, const QRect& rect, int logicalIndex) const override;
    void paintEvent(QPaintEvent* event) override;
};

}  // namespace transfer::ui
