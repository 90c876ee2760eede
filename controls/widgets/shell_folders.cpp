/*
 * Presents the file system as a tree that is filled lazily and as a combo box of places.
 * CShellFolderTree keeps each item's path and Kind in item data roles and reads a folder only when
 * its item is first expanded. Under a home root it adds a computer item that lists mounted
 * volumes. FindItemByPath expands items as it goes, so it can reach folders not yet read.
 * CShellComboBox copies the root, its children and the computer's volumes into indented entries,
 * with one extra slot after them for a shown item. CDefinedFileDialog is a non-native QFileDialog
 * placed at given coordinates.
 */
#include "controls/widgets/shell_folders.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QSysInfo>
#include <QPainter>
#include <QStorageInfo>
#include <QStyledItemDelegate>

#include <algorithm>
#include <vector>

namespace controls {

namespace {

// Keeps the wait cursor up and the tree's drawing off while a folder is read.
class ReadingGuard {
public:
    // Being a scoped object, the guard restores the cursor and drawing on every way out of
    // fillItem.
    explicit ReadingGuard(QWidget* widget) : m_widget(widget)
    {
        QApplication::setOverrideCursor(Qt::WaitCursor);
        // With updates off, adding many children does not repaint the tree after each one.
        m_widget->setUpdatesEnabled(false);
    }
    ~ReadingGuard()
    {
        m_widget->setUpdatesEnabled(true);
        QApplication::restoreOverrideCursor();
    }
    ReadingGuard(const ReadingGuard&) = delete;
    ReadingGuard& operator=(const ReadingGuard&) = delete;

private:
    QWidget* m_widget;
};

bool isPathPrefix(const QString& prefix, const QString& path)
{
    if (prefix.isEmpty()) {
        return false;
    }
    // An equal path matches, and "/" is a prefix of every absolute path.
    if (path == prefix || prefix == QLatin1String("/")) {
        return path.startsWith(prefix);
    }
    // Example: "/home/a" prefixes "/home/a/b" but not "/home/ab". startsWith has already ensured
    // that path is longer, so at() stays in range.
    return path.startsWith(prefix) && path.at(prefix.size()) == QLatin1Char('/');
}

bool hasSubFolders(const QString& path)
{
    // Hidden folders do not count, since the filter does not ask for them.
    return !QDir(path).entryList(QDir::Dirs | QDir::NoDotAndDotDot).isEmpty();
}

bool isNetworkVolume(const QStorageInfo& volume)
{
    // The type is lowercased first; the "nfs" prefix also covers variants such as nfs4.
    const QByteArray type = volume.fileSystemType().toLower();
    return type.startsWith("nfs") || type == "cifs" || type == "smb" || type == "smb3" || type == "smbfs";
}

bool isRemovableVolume(const QStorageInfo& volume)
{
    const QString root = volume.rootPath();
    // Only volumes mounted under /media/ or /run/media/ count as removable.
    return root.startsWith(QLatin1String("/media/")) || root.startsWith(QLatin1String("/run/media/"));
}

}  // namespace

CShellFolderTree::CShellFolderTree(QWidget* parent) : QTreeWidget(parent)
{
    setHeaderHidden(true);
    setColumnCount(1);
    // This connection drives the lazy reading of folders.
    connect(this, &QTreeWidget::itemExpanded, this, &CShellFolderTree::onExpanded);
}

QString CShellFolderTree::PathOf(const QTreeWidgetItem* item)
{
    return item ? item->data(0, kPathRole).toString() : QString();
}

CShellFolderTree::Kind CShellFolderTree::KindOf(const QTreeWidgetItem* item)
{
    // The item must not be null, unlike in PathOf.
    return static_cast<Kind>(item->data(0, kKindRole).toInt());
}

bool CShellFolderTree::IsPlace(const QTreeWidgetItem* item)
{
    // The computer item has an empty path but is still a place; file items never are.
    return item != nullptr && KindOf(item) != Kind::File && (KindOf(item) == Kind::Computer || !PathOf(item).isEmpty());
}

QTreeWidgetItem* CShellFolderTree::newChild(QTreeWidgetItem* parent, const QString& text, const QString& path,
                                           Kind kind, const QIcon& icon)
{
    auto* item = parent ? new QTreeWidgetItem(parent) : new QTreeWidgetItem(this);
    item->setText(0, text);
    item->setIcon(0, icon);
    item->setData(0, kPathRole, path);
    item->setData(0, kKindRole, static_cast<int>(kind));
    return item;
}

void CShellFolderTree::Initialize(const QString& rootPath, bool showFiles)
{
    clear();
    m_showFiles = showFiles;
    // An empty root path means the home folder, and it also turns on the computer item.
    m_homeRoot = rootPath.isEmpty();
    m_rootPath = m_homeRoot ? QDir::homePath() : QDir(rootPath).absolutePath();
    const QFileInfo info(m_rootPath);
    // A root such as "/" has no file name, so its full path becomes the text.
    const QString text = info.fileName().isEmpty() ? m_rootPath : info.fileName();
    QTreeWidgetItem* root = newChild(nullptr, text, m_rootPath, Kind::Folder, m_icons.icon(info));
    fillItem(root);
    // Expanding emits itemExpanded, but the root already has children, so onExpanded does not read
    // it again.
    root->setExpanded(true);
}

void CShellFolderTree::Refresh()
{
    QTreeWidgetItem* root = RootItem();
    if (root == nullptr) {
        return;
    }
    clearSelection();
    // takeChildren hands the items back without deleting them, so qDeleteAll frees them.
    qDeleteAll(root->takeChildren());
    fillItem(root);
    root->setExpanded(true);
}

void CShellFolderTree::onExpanded(QTreeWidgetItem* item)
{
    // A folder is read once; later expansions show what is already there.
    if (item->childCount() == 0 && item->childIndicatorPolicy() != QTreeWidgetItem::DontShowIndicator) {
        // Items marked DontShowIndicator are known to be empty and are never read again.
        fillItem(item);
    }
}

void CShellFolderTree::fillItem(QTreeWidgetItem* item)
{
    const bool isRoot = item == RootItem();
    // The root is always read; other items that are known to be empty are skipped.
    if (!isRoot && item->childIndicatorPolicy() == QTreeWidgetItem::DontShowIndicator) {
        return;
    }
    // Old children go first, so reading a folder twice does not duplicate its entries.
    qDeleteAll(item->takeChildren());
    ReadingGuard guard(this);
    if (KindOf(item) == Kind::Computer) {
        fillComputer(item);
    } else {
        fillFolder(item, PathOf(item));
        if (isRoot && m_homeRoot) {
            QTreeWidgetItem* computer =
                newChild(item, QSysInfo::machineHostName(), QString(), Kind::Computer, m_icons.icon(QFileIconProvider::Computer));
            computer->setChildIndicatorPolicy(QTreeWidgetItem::ShowIndicator);
        }
    }
    // An empty folder loses its arrow and collapses, so later expansions do nothing.
    if (!isRoot && item->childCount() == 0) {
        item->setChildIndicatorPolicy(QTreeWidgetItem::DontShowIndicator);
        item->setExpanded(false);
    }
}

void CShellFolderTree::fillFolder(QTreeWidgetItem* item, const QString& path)
{
    QDir::Filters filters = QDir::Dirs | QDir::NoDotAndDotDot;
    if (m_showFiles) {
        filters |= QDir::Files;
    }
    // Hidden entries stay out: QDir lists them only when asked to.
    const QFileInfoList entries =
        QDir(path).entryInfoList(filters, QDir::DirsFirst | QDir::Name | QDir::IgnoreCase);
    for (const QFileInfo& entry : entries) {
        const bool folder = entry.isDir();
        QTreeWidgetItem* child = newChild(item, entry.fileName(), entry.absoluteFilePath(),
                                          folder ? Kind::Folder : Kind::File, m_icons.icon(entry));
        // With files shown, every folder may hold something; otherwise a folder is expandable only
        // if a subfolder is found one level down.
        const bool expandable = folder && (m_showFiles || hasSubFolders(entry.absoluteFilePath()));
        child->setChildIndicatorPolicy(expandable ? QTreeWidgetItem::ShowIndicator : QTreeWidgetItem::DontShowIndicator);
    }
}

void CShellFolderTree::fillComputer(QTreeWidgetItem* item)
{
    std::vector<QStorageInfo> volumes;
    for (const QStorageInfo& volume : QStorageInfo::mountedVolumes()) {
        if (volume.isValid() && volume.isReady()) {
            volumes.push_back(volume);
        }
    }
    // The root volume comes first, then the rest by root path, ignoring case; stable_sort keeps
    // the mounted order for equal keys.
    std::stable_sort(volumes.begin(), volumes.end(), [](const QStorageInfo& a, const QStorageInfo& b) {
        if (a.isRoot() != b.isRoot()) {
            return a.isRoot();
        }
        return a.rootPath().compare(b.rootPath(), Qt::CaseInsensitive) < 0;
    });
    for (const QStorageInfo& volume : volumes) {
        const bool network = isNetworkVolume(volume);
        const QString text = volume.displayName().isEmpty() ? volume.rootPath() : volume.displayName();
        QTreeWidgetItem* child = newChild(item, text, volume.rootPath(), Kind::Volume,
                                          m_icons.icon(network ? QFileIconProvider::Network : QFileIconProvider::Drive));
        // Network and removable volumes are marked expandable without being listed here.
        const bool expandable = network || isRemovableVolume(volume) || m_showFiles || hasSubFolders(volume.rootPath());
        child->setChildIndicatorPolicy(expandable ? QTreeWidgetItem::ShowIndicator : QTreeWidgetItem::DontShowIndicator);
    }
}

QTreeWidgetItem* CShellFolderTree::FindItemByText(QTreeWidgetItem* start, const QString& text) const
{
    // The walk covers start, its following siblings and all their loaded descendants, depth first.
    // It never climbs to the parent's siblings and never reads a folder.
    for (QTreeWidgetItem* item = start; item != nullptr;) {
        if (item->text(0).compare(text, Qt::CaseInsensitive) == 0) {
            return item;
        }
        if (item->childCount() > 0) {
            if (QTreeWidgetItem* found = FindItemByText(item->child(0), text)) {
                return found;
            }
        }
        QTreeWidgetItem* parent = item->parent();
        // child() and topLevelItem() return null past the last index, which ends the loop.
        const int next = (parent ? parent->indexOfChild(item) : indexOfTopLevelItem(item)) + 1;
        item = parent ? parent->child(next) : topLevelItem(next);
    }
    return nullptr;
}

QTreeWidgetItem* CShellFolderTree::FindSiblingByText(QTreeWidgetItem* start, const QString& text) const
{
    // Same walk over start and its following siblings, without going down.
    for (QTreeWidgetItem* item = start; item != nullptr;) {
        if (item->text(0).compare(text, Qt::CaseInsensitive) == 0) {
            return item;
        }
        QTreeWidgetItem* parent = item->parent();
        const int next = (parent ? parent->indexOfChild(item) : indexOfTopLevelItem(item)) + 1;
        item = parent ? parent->child(next) : topLevelItem(next);
    }
    return nullptr;
}

QTreeWidgetItem* CShellFolderTree::FindItemByPath(QTreeWidgetItem* start, const QString& path)
{
    // Cleaning drops a trailing slash and resolves "..", so "/home/a/" matches an item whose path
    // is "/home/a".
    const QString target = QDir::cleanPath(path);
    QTreeWidgetItem* item = start;
    while (item != nullptr) {
        const QString itemPath = PathOf(item);
        if (itemPath == target && KindOf(item) != Kind::Computer) {
            return item;
        }
        // The home root and the computer item hold places outside their own path.
        const bool container = (item == RootItem() && m_homeRoot) || KindOf(item) == Kind::Computer;
        if (container || isPathPrefix(itemPath, target)) {
            item->setExpanded(true);
            // This is called directly because setExpanded emits nothing for an item that is
            // already expanded; onExpanded's own check keeps a folder from being read twice.
            onExpanded(item);
            if (item->childCount() == 0) {
                if (container && item->parent() != nullptr) {
                    // A container with nothing in it, such as a computer item with no volumes, is
                    // passed over in favour of its next sibling.
                    item = item->parent()->child(item->parent()->indexOfChild(item) + 1);
                    continue;
                }
                return nullptr;
            }
            QTreeWidgetItem* found = FindItemByPath(item->child(0), target);
            // Under an ancestor folder the target is found there or nowhere. A container instead
            // falls through to its siblings: "/mnt/x" under a home root misses every home folder,
            // then goes through the computer item and the "/" volume.
            if (found != nullptr || !container) {
                return found;
            }
        }
        QTreeWidgetItem* parent = item->parent();
        const int next = (parent ? parent->indexOfChild(item) : indexOfTopLevelItem(item)) + 1;
        item = parent ? parent->child(next) : topLevelItem(next);
    }
    return nullptr;
}

void CShellFolderTree::SelectParent()
{
    QTreeWidgetItem* selected = currentItem();
    // A top-level item or no current item leaves the selection as it is.
    if (selected == nullptr || selected->parent() == nullptr) {
        return;
    }
    QTreeWidgetItem* parent = selected->parent();
    parent->setExpanded(true);
    setCurrentItem(parent);
    parent->setSelected(true);
    scrollToItem(parent, QAbstractItemView::PositionAtTop);
}

namespace {

// Draws combo entries moved right by their indentation.
class IndentDelegate final : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        QStyleOptionViewItem indented = option;
        // Example: an indent of 4 moves the entry's rectangle right by four times kIndentPixels.
        indented.rect.adjust(index.data(CShellComboBox::kIndentRole).toInt() * CShellComboBox::kIndentPixels, 0, 0, 0);
        QStyledItemDelegate::paint(painter, indented, index);
    }
};

}  // namespace

CShellComboBox::CShellComboBox(QWidget* parent) : QComboBox(parent)
{
    setItemDelegate(new IndentDelegate(this));
}

void CShellComboBox::addEntry(const QTreeWidgetItem* item, int indent)
{
    // The item's path becomes the entry's user data.
    addItem(item->icon(0), item->text(0), CShellFolderTree::PathOf(item));
    setItemData(count() - 1, indent, kIndentRole);
}

void CShellComboBox::FillFromTree(const CShellFolderTree* tree)
{
    if (tree == nullptr || tree->RootItem() == nullptr) {
        return;
    }
    const QTreeWidgetItem* root = tree->RootItem();
    if (CShellFolderTree::IsPlace(root) && !root->text(0).isEmpty()) {
        addEntry(root, 0);
    }
    constexpr int kChildIndent = 2;
    constexpr int kVolumeIndent = 4;
    for (int i = 0; i < root->childCount(); ++i) {
        const QTreeWidgetItem* child = root->child(i);
        if (!CShellFolderTree::IsPlace(child)) {
            // The first child that is not a place ends the whole fill.
            return;
        }
        if (!child->text(0).isEmpty()) {
            addEntry(child, kChildIndent);
        }
        if (CShellFolderTree::KindOf(child) == CShellFolderTree::Kind::Computer) {
            for (int v = 0; v < child->childCount(); ++v) {
                if (!CShellFolderTree::IsPlace(child->child(v))) {
                    return;
                }
                addEntry(child->child(v), kVolumeIndent);
            }
        }
    }
    // The extra slot sits right after the places; ShowTreeItem writes the shown item there.
    m_extraIndex = count();
}

void CShellComboBox::RefillFromTree(const CShellFolderTree* tree)
{
    // FillFromTree alone appends, so clearing first keeps entries from doubling.
    clear();
    FillFromTree(tree);
}

void CShellComboBox::ShowTreeItem(const CShellFolderTree* tree, const QTreeWidgetItem* item, const QString& text,
                                  const QString& path)
{
    if (tree == nullptr || item == nullptr || tree->topLevelItemCount() == 0) {
        return;
    }
    if (!text.isEmpty()) {
        // The slot is inserted the first time; later calls overwrite the same entry in place.
        if (count() == m_extraIndex) {
            insertItem(m_extraIndex, item->icon(0), text, path);
        } else {
            setItemIcon(m_extraIndex, item->icon(0));
            setItemText(m_extraIndex, text);
            setItemData(m_extraIndex, path);
        }
        // The extra entry is drawn with no indentation, whatever the tree item's depth.
        setItemData(m_extraIndex, 0, kIndentRole);
    }
    // The slot is made current even when the text is empty and no entry was written.
    setCurrentIndex(m_extraIndex);
}

CDefinedFileDialog::CDefinedFileDialog(int x, int y, bool openFileDialog, const QString& defaultExtension,
                                       const QString& fileName, const QString& filter, QWidget* parent)
    : QFileDialog(parent, QString(), QString(), filter)
{
    setOption(QFileDialog::DontUseNativeDialog);
    setAcceptMode(openFileDialog ? QFileDialog::AcceptOpen : QFileDialog::AcceptSave);
    // The suffix is added to a chosen name that has none of its own.
    setDefaultSuffix(defaultExtension);
    if (!fileName.isEmpty()) {
        selectFile(fileName);
    }
    // An explicit position keeps the dialog from being centred on its parent.
    move(x, y);
}

}  // namespace controls
