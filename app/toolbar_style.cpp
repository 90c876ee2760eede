/*
 * Sets the toolbars' icon size and button style, and derives button labels from menu texts.
 */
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
        // Text beside the icon is the only style hasTextLabels recognises, so the two functions
        // must keep using the same style.
        toolbar->setToolButtonStyle(withText ? Qt::ToolButtonTextBesideIcon : Qt::ToolButtonIconOnly);
    }
}

bool hasTextLabels(const QToolBar* toolbar)
{
    return toolbar != nullptr && toolbar->toolButtonStyle() == Qt::ToolButtonTextBesideIcon;
}

QString toolbarButtonText(const QString& menuText)
{
    // Without a tab indexOf gives -1 and left(-1) keeps the whole text. Example: "Save &As..."
    // then a tab and "Ctrl+S" gives "Save As"; "A && B" gives "A & B"; a lone '&' at the end is
    // dropped.
    QString text = menuText.left(menuText.indexOf(QLatin1Char('\t')));
    QString label;
    label.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        // "&&" stands for one '&'; a single '&' marks the mnemonic.
        if (text[i] == QLatin1Char('&')) {
            if (i + 1 < text.size() && text[i + 1] == QLatin1Char('&')) {
                label += QLatin1Char('&');
                ++i;
            }
            continue;
        }
        label += text[i];
    }
    if (label.endsWith(QStringLiteral("..."))) {
        label.chop(3);
    }
    // The dots are chopped before trimming, so a space before them goes as well.
    return label.trimmed();
}

}  // namespace quorel
