/*
 * Keeps a most-recent-first list of paths, capped at the capacity, and reads and writes it as
 * File1, File2, ... keys in one settings group. With a capacity of 0, add does nothing, load only
 * clears the list, and save writes nothing.
 */
#include "app/recent_file_list.h"

#include <QSettings>

#include <algorithm>

namespace quorel {
namespace {

const QString kGroup = QStringLiteral("Recent File List");

// Keys are 1-based: index 0 maps to File1, index 3 to File4.
QString entryKey(int index) { return QStringLiteral("File%1").arg(index + 1); }

}  // namespace

RecentFileList::RecentFileList(int capacity) : m_capacity(std::max(0, capacity)) {}

QString RecentFileList::entry(int index) const
{
    return index >= 0 && index < m_entries.size() ? m_entries.at(index) : QString();
}

void RecentFileList::add(const QString& path)
{
    if (m_capacity == 0 || path.isEmpty()) {
        return;
    }
    // Removing before prepending keeps each path once: adding B to [A, B, C] gives [B, A, C].
    m_entries.removeAll(path);
    m_entries.prepend(path);
    while (m_entries.size() > m_capacity) {
        m_entries.removeLast();
    }
}

void RecentFileList::remove(int index)
{
    if (index >= 0 && index < m_entries.size()) {
        m_entries.removeAt(index);
    }
}

void RecentFileList::load(QSettings& settings)
{
    m_entries.clear();
    if (m_capacity == 0) {
        return;
    }
    settings.beginGroup(kGroup);
    for (int i = 0; i < m_capacity; ++i) {
        const QString path = settings.value(entryKey(i)).toString();
        // Empty keys and repeated paths are skipped, so with File2 empty, File3 becomes index 1.
        if (!path.isEmpty() && !m_entries.contains(path)) {
            m_entries.append(path);
        }
    }
    settings.endGroup();
}

void RecentFileList::save(QSettings& settings) const
{
    if (m_capacity == 0) {
        return;
    }
    settings.beginGroup(kGroup);
    // Clearing the group first drops stale keys: a list that shrank from 4 entries to 2 would
    // otherwise leave File3 and File4 to be read back.
    settings.remove(QString());
    for (int i = 0; i < m_entries.size(); ++i) {
        settings.setValue(entryKey(i), m_entries.at(i));
    }
    settings.endGroup();
}

}  // namespace quorel
