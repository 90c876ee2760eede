#pragma once

// The recent-file list of the File menu, kept under the program's registry key.

#include <QString>
#include <QStringList>

class QSettings;

namespace quorel {

class RecentFileList {
public:
    // capacity 0 means no list at all (bRecentFiles off).
    explicit RecentFileList(int capacity = 0);

    int capacity() const { return m_capacity; }
    int size() const { return static_cast<int>(m_entries.size()); }
    // Entry index, empty when there is none.
    QString entry(int index) const;
    const QStringList& entries() const { return m_entries; }

    // Puts the path first; an equal entry further down is dropped, the oldest falls off.
    void add(const QString& path);
    void remove(int index);

    void load(QSettings& settings);
    void save(QSettings& settings) const;

private:
    int m_capacity = 0;
    QStringList m_entries;
};

}  // namespace quorel
