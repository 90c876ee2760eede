#include "app/toolbar_style.h"

#include "app/toolbar_icons.h"

namespace quorel {

void applyLargeIcons(std::span<QToolBar* const> toolbars, bool large)
{
    const int side = large ? kLargeToolbarIconSize : kToolbarIconSize;
    for (QToolBar* toolbar : toolbars) {
        if (toolbar != nullptr) {
            toolbar->setIconSize(QSize(side, side));
        }
    }
}

void applyTextLabels(QToolBar* toolbar, bool withText)
{
    if (toolbar != nullptr) {
        toolbar->setToolButtonStyle(withText ? Qt::ToolButtonTextBesideIcon : Qt::ToolButtonIconOnly);
    }
}

bool hasTextLabels(const QToolBar* toolbar)
{
    return toolbar != nullptr && toolbar->toolButtonStyle() == Qt::ToolButtonTextBesideIcon;
}

}  // namespace quorel
