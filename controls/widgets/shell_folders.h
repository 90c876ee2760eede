#pragma once

// Folder browsing over the file system: a tree filled one folder at a time when first
// expanded, a combo that mirrors the top of that tree plus the folder being shown, and
// a file dialog that opens where the caller says. Every item carries its absolute path.
// Without a root the top item is the home folder; below it come its sub-folders, then a
// computer item (the host name) whose children are the mounted volumes, "/" first.
// Hidden entries (the trash among them) are never listed.

#include <QComboBox>
#include <QFileDialog>
#include <QFileIconProvider>
#include <QString>
#include <QTreeWidget>

namespace controls {

class CShellFolderTree : public QTreeWidget {
    Q_OBJECT
public:
    // What an item stands for.
    enum class Kind { Folder, File, Computer, Volume };
    static constexpr int kPathRole = Qt::UserRole + 1;
    static constexpr int kKindRole = Qt::UserRole + 2;

    explicit CShellFolderTree(QWidget* parent = nullptr);

    // Lists rootPath (empty: the home folder with the computer item), folders only or
    // folders and files, and expands the top item.
    void Initialize(const QString& rootPath = {}, bool showFiles = false);
    // Reads the whole tree again from the disk.
    void Refresh();
    QTreeWidgetItem* RootItem() const { return topLevelItem(0); }

    // First item, depth first from start over its following siblings and what has been
    // read below them, whose text equals text without regard to case.
    QTreeWidgetItem* FindItemByText(QTreeWidgetItem* start, const QString& text) const;
    QTreeWidgetItem* FindSiblingByText(QTreeWidgetItem* start, const QString& text) const;
    // Walks down from start along the items whose path is a path-component prefix of
    // path, reading each on the way; the item of path itself, or none.
    QTreeWidgetItem* FindItemByPath(QTreeWidgetItem* start, const QString& path);
    void SelectParent();

    static QString PathOf(const QTreeWidgetItem* item);
    static Kind KindOf(const QTreeWidgetItem* item);
    // Whether the item stands for a place (a folder, a volume or the computer).
    static bool IsPlace(const QTreeWidgetItem* item);

private:
    void fillItem(QTreeWidgetItem* item);
    void fillFolder(QTreeWidgetItem* item, const QString& path);
    void fillComputer(QTreeWidgetItem* item);
    void onExpanded(QTreeWidgetItem* item);
    QTreeWidgetItem* newChild(QTreeWidgetItem* parent, const QString& text, const QString& path, Kind kind,
                              const QIcon& icon);

    QString m_rootPath;
    bool m_showFiles = false;
    bool m_homeRoot = true;
    QFileIconProvider m_icons;
};

class CShellComboBox : public QComboBox {
    Q_OBJECT
public:
    static constexpr int kIndentRole = Qt::UserRole + 3;
    static constexpr int kIndentPixels = 5;

    explicit CShellComboBox(QWidget* parent = nullptr);

    void FillFromTree(const CShellFolderTree* tree);
    void RefillFromTree(const CShellFolderTree* tree);
    // Puts the entry for the folder being shown at the extra-entry index and selects it.
    void ShowTreeItem(const CShellFolderTree* tree, const QTreeWidgetItem* item, const QString& text, const QString& path);
    int ExtraEntryIndex() const { return m_extraIndex; }
    int Indent(int index) const { return itemData(index, kIndentRole).toInt(); }

private:
    void addEntry(const QTreeWidgetItem* item, int indent);
    int m_extraIndex = 0;
};

// A file dialog (never the desktop's own) whose top-left corner is at (x, y).
class CDefinedFileDialog : public QFileDialog {
    Q_OBJECT
public:
    CDefinedFileDialog(int x, int y, bool openFileDialog, const QString& defaultExtension, const QString& fileName,
                       const QString& filter, QWidget* parent = nullptr);
};

}  // namespace controls
