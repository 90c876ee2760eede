#pragma once

// The mnemonics of a menu (the character after a single '&' of an item's text): within
// one menu no two shown items may share one, or the key only reaches the first of them.
// Checked over a menu bar or a popup, every submenu included.

#include <QAction>
#include <QMap>
#include <QMenu>
#include <QMenuBar>
#include <QStringList>

namespace testsupport {

// The item's mnemonic in upper case; null without one ("&&" is a plain '&').
inline QChar mnemonicOf(const QString& text)
{
    for (qsizetype i = 0; i + 1 < text.size(); ++i) {
        if (text[i] != QLatin1Char('&')) {
            continue;
        }
        if (text[i + 1] == QLatin1Char('&')) {
            ++i;
            continue;
        }
        return text[i + 1].toUpper();
    }
    return {};
}

// "where: item / item" for every mnemonic that more than one shown item of a menu has.
inline void collectMnemonicClashes(const QString& where, const QList<QAction*>& items, QStringList& clashes)
{
    QMap<QChar, QStringList> byMnemonic;
    for (const QAction* item : items) {
        if (item->isSeparator() || !item->isVisible()) {
            continue;
        }
        if (const QChar mnemonic = mnemonicOf(item->text()); !mnemonic.isNull()) {
            byMnemonic[mnemonic] << item->text();
        }
        if (const auto* submenu = item->menu<QMenu*>()) {
            collectMnemonicClashes(where + QStringLiteral(" > ") + item->text(), submenu->actions(), clashes);
        }
    }
    for (auto it = byMnemonic.cbegin(); it != byMnemonic.cend(); ++it) {
        if (it.value().size() > 1) {
            clashes << where + QStringLiteral(": ") + it.value().join(QStringLiteral(" / "));
        }
    }
}

inline QStringList mnemonicClashes(const QMenuBar& bar)
{
    QStringList clashes;
    collectMnemonicClashes(QStringLiteral("menu bar"), bar.actions(), clashes);
    return clashes;
}

inline QStringList mnemonicClashes(const QMenu& menu)
{
    QStringList clashes;
    collectMnemonicClashes(menu.title().isEmpty() ? QStringLiteral("popup") : menu.title(), menu.actions(), clashes);
    return clashes;
}

// How many shown items, submenus included, carry a mnemonic: a check over no items
// proves nothing.
inline int mnemonicCount(const QList<QAction*>& items)
{
    int count = 0;
    for (const QAction* item : items) {
        if (item->isSeparator() || !item->isVisible()) {
            continue;
        }
        count += mnemonicOf(item->text()).isNull() ? 0 : 1;
        if (const auto* submenu = item->menu<QMenu*>()) {
            count += mnemonicCount(submenu->actions());
        }
    }
    return count;
}

}  // namespace testsupport
