#pragma once

// The tab control of the tabbed settings dialogs, painted in thin lines: chamfered tabs
// with a dark right edge, the current tab raised two pixels with a focus rectangle round
// its label, and a body frame left open under the current tab. Labels are always black.

#include <QTabWidget>

namespace controls {

class CFlatTabCtrl : public QTabWidget {
    Q_OBJECT
public:
    explicit CFlatTabCtrl(QWidget* parent = nullptr);

    // Tab i's rectangle in this widget's coordinates, before the current one is raised.
    QRect TabRect(int index) const;

protected:
    void paintEvent(QPaintEvent* event) override;
};

}  // namespace controls
