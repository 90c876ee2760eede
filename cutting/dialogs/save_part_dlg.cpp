/*
 * Implements a save dialog for a part: a folder tree, a folder combo and an icon list of the shown
 * folder, plus name, file type and Binary or Ascii format. Picking a folder in the combo or
 * double-clicking one in the list makes it the tree's current item, and OnTreeSelChanged then
 * checks it with CanShowItem and fills the list through ShowFolder. A watcher on the mount folders
 * restarts a single-shot timer on each change, and the timer rebuilds tree and combo once. accept
 * builds the target from the combo's text, the name and the filter extension, and stores path and
 * format.
 */
#include "cutting/dialogs/save_part_dlg.h"

#include "cutting/dialogs/save_part_path.h"

#include "controls/widgets/icon_button.h"
#include "controls/widgets/own_ok_button.h"
#include "controls/widgets/shell_folders.h"
#include "platform/ui/message_box.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>

#include <functional>

namespace cutting::dialogs {

namespace {

using controls::CShellFolderTree;

constexpr int kUpIcon = 338;
constexpr const char* kUpTip = "向上一级";
constexpr const char* kReplaceQuestion = "已存在，要替换它吗?";
// Index 0 is selected at start, so STL filtering is the default and "All Files" gives the ".*"
// that ShowFolder treats as no filter.
constexpr const char* kFileTypes[] = {"STL Files (*.stl)", "All Files (*.*)"};
// The values of m_Format; accept derives m_Binary from whether it is kFormatBinary.
constexpr int kFormatBinary = 0;
constexpr int kFormatAscii = 1;
constexpr QSize kLargeIcon{32, 32};
// A list cell: this many average characters wide, the icon over this many text rows.
constexpr int kListCellChars = 14;
// The grid cell is kListCellChars average characters wide and the icon height plus two text rows
// high: with a character width of 7 and a font height of 16 that is 98 by 32 + 32 = 64 pixels.
constexpr int kListCellTextRows = 2;

// Dialog units: a quarter of the average character width, an eighth of the font height.
constexpr int kUnitsPerCharWidth = 4;
constexpr int kUnitsPerFontHeight = 8;
// The dialog and its controls in dialog units.
constexpr QSize kDialogUnits{358, 277};
// Each rectangle is x, y, width, height in dialog units; toPixels scales all four.
constexpr QRect kLookInLabel{7, 9, 46, 8};
constexpr QRect kFolderComboRect{55, 6, 272, 14};
constexpr QRect kUpRect{331, 5, 20, 16};
constexpr QRect kTreeRect{7, 26, 112, 188};
constexpr QRect kListRect{123, 26, 228, 188};
constexpr QRect kNameLabel{7, 224, 52, 8};
constexpr QRect kNameRect{60, 221, 216, 14};
constexpr QRect kTypeLabel{7, 242, 52, 8};
constexpr QRect kTypeRect{60, 239, 216, 14};
constexpr QRect kFormatGroup{283, 217, 68, 36};
// These two are relative to the format group, because the radio buttons are its children.
constexpr QRect kBinaryInGroup{8, 11, 56, 10};
constexpr QRect kAsciiInGroup{8, 23, 56, 10};
constexpr QRect kSaveRect{243, 257, 50, 14};
constexpr QRect kCancelRect{301, 257, 50, 14};

// Scales by the dialog's own font: x and width by the average character width over 4, y and height
// by the font height over 8, multiplying before the integer division. With width 6 and height 16,
// kSaveRect {243, 257, 50, 14} becomes {364, 514, 75, 28}.
QRect toPixels(const QWidget& widget, const QRect& units)
{
    const int x = widget.fontMetrics().averageCharWidth();
    const int y = widget.fontMetrics().height();
    return {units.x() * x / kUnitsPerCharWidth, units.y() * y / kUnitsPerFontHeight,
            units.width() * x / kUnitsPerCharWidth, units.height() * y / kUnitsPerFontHeight};
}

// A combo or an edit keeps the height it needs; its row is centred on the template's.
void placeField(QWidget& field, const QWidget& dialog, const QRect& units)
{
    QRect rect = toPixels(dialog, units);
    const int height = field.sizeHint().height();
    // A 14-unit row at font height 16 is 28 pixels; a field whose hint is 22 high moves down (28 -
    // 22) / 2 = 3 and keeps 22. A field taller than its row moves up instead.
    rect.adjust(0, (rect.height() - height) / 2, 0, 0);
    rect.setHeight(height);
    field.setGeometry(rect);
}

// The folder combo, telling the dialog when its list drops down.
class NotifyingFolderCombo final : public controls::CShellComboBox {
public:
    NotifyingFolderCombo(std::function<void()> droppingDown, QWidget* parent)
        : controls::CShellComboBox(parent), m_droppingDown(std::move(droppingDown))
    {
    }
    void showPopup() override
    {
        // Called before the popup opens, so the dialog records the index in effect before the user
        // picks a new one.
        m_droppingDown();
        controls::CShellComboBox::showPopup();
    }

private:
    std::function<void()> m_droppingDown;
};

// The wait cursor while a folder is read.
class WaitCursor {
public:
    // Override cursors stack; the destructor pops this one whichever way the scope is left.
    WaitCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~WaitCursor() { QApplication::restoreOverrideCursor(); }
    WaitCursor(const WaitCursor&) = delete;
    WaitCursor& operator=(const WaitCursor&) = delete;
};

QTreeWidgetItem* childByText(QTreeWidgetItem* parent, const QString& text)
{
    // Compares the first column case-insensitively and returns the first match; a null parent or
    // no match gives null.
    for (int i = 0; parent != nullptr && i < parent->childCount(); ++i) {
        if (parent->child(i)->text(0).compare(text, Qt::CaseInsensitive) == 0) {
            return parent->child(i);
        }
    }
    return nullptr;
}

}  // namespace

QStringList CSavePartDlg::MountFolders()
{
    // The usual mount points of removable volumes, a list to pass as the constructor's
    // mountFolders.
    return {QStringLiteral("/media"), QStringLiteral("/run/media"), QStringLiteral("/mnt")};
}

CSavePartDlg::CSavePartDlg(QWidget* parent, const QStringList& mountFolders)
    : controls::CAnchorDialog(parent), m_mountFolders(mountFolders)
{
    setWindowTitle(QStringLiteral("保存零件"));
    // The combo reports each drop-down so OnFolderSelChange can go back to the previous entry when
    // the new one cannot be shown.
    m_folderCombo = new NotifyingFolderCombo([this] { OnFolderDropDown(); }, this);
    m_up = new controls::CIconButton(this);
    m_tree = new CShellFolderTree(this);
    m_list = new QListWidget(this);
    m_nameEdit = new QLineEdit(this);
    m_typeCombo = new QComboBox(this);
    m_save = new QPushButton(QStringLiteral("保存(&S)"), this);
    // layOut takes the last QPushButton child as this button, so no other push button may be
    // created between here and that call.
    auto* cancel = new QPushButton(QStringLiteral("取消"), this);
    // layOut creates the format radio buttons, so it must run before one of them is checked below.
    layOut();

    m_up->setToolTip(QString::fromUtf8(kUpTip));
    m_up->SetIcon(kUpIcon);
    m_up->DrawBorder(true);
    m_list->setViewMode(QListView::IconMode);
    m_list->setSelectionMode(QAbstractItemView::SingleSelection);
    m_list->setResizeMode(QListView::Adjust);
    m_list->setMovement(QListView::Static);
    m_list->setIconSize(kLargeIcon);
    m_list->setWordWrap(true);
    m_list->setUniformItemSizes(true);
    m_list->setGridSize(QSize(fontMetrics().averageCharWidth() * kListCellChars,
                              kLargeIcon.height() + kListCellTextRows * fontMetrics().height()));
    m_list->setTextElideMode(Qt::ElideMiddle);
    // Deep folders scroll sideways instead of cutting their names.
    m_tree->header()->setStretchLastSection(false);
    m_tree->header()->setSectionResizeMode(0, QHeaderView::ResizeToContents);

    m_Format = kFormatBinary;
    m_binary->setChecked(true);
    for (const char* type : kFileTypes) {
        m_typeCombo->addItem(QString::fromUtf8(type));
    }
    m_typeCombo->setCurrentIndex(0);
    // ShowFolder filters the list by this extension, so it is set before the tree first selects a
    // folder.
    m_FilterExt = filterExtension(m_typeCombo->currentText());

    controls::UseOwnOkButton(*this, *m_save);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(m_up, &QPushButton::clicked, this, &CSavePartDlg::OnUpOneLevel);
    connect(m_tree, &QTreeWidget::currentItemChanged, this, &CSavePartDlg::OnTreeSelChanged);
    // activated is emitted only for a user's choice, not for setCurrentIndex, so resetting the
    // index in code does not come back here.
    connect(m_folderCombo, &QComboBox::activated, this, &CSavePartDlg::OnFolderSelChange);
    connect(m_list, &QListWidget::itemClicked, this, &CSavePartDlg::OnListClick);
    connect(m_list, &QListWidget::itemDoubleClicked, this, &CSavePartDlg::OnListDblClk);
    connect(m_typeCombo, &QComboBox::currentIndexChanged, this, &CSavePartDlg::OnTypeSelChange);

    // The connections above already exist, so selecting the computer in the built tree fills the
    // list through OnTreeSelChanged before the combo is filled.
    m_tree->Initialize();
    SelectComputer();
    m_folderCombo->FillFromTree(m_tree);
    const QTreeWidgetItem* computer = ComputerItem();
    // findText gives -1 when the computer's name is not in the combo; max turns that, like a
    // missing computer item, into the first entry.
    m_folderCombo->setCurrentIndex(std::max(0, computer ? m_folderCombo->findText(computer->text(0)) : 0));

    // Changes come in bursts; each one restarts the single-shot timer, so the refresh runs once,
    // kDeviceSettleMs after the last change.
    m_deviceTimer.setSingleShot(true);
    m_deviceTimer.setInterval(kDeviceSettleMs);
    m_deviceTimer.setTimerType(Qt::PreciseTimer);
    connect(&m_deviceTimer, &QTimer::timeout, this, &CSavePartDlg::RefreshAfterDeviceChange);
    connect(&m_deviceWatcher, &QFileSystemWatcher::directoryChanged, this, [this] { m_deviceTimer.start(); });
    WatchMountFolders();
}

CSavePartDlg::~CSavePartDlg() = default;

QPushButton* CSavePartDlg::UpButton() const { return m_up; }

void CSavePartDlg::layOut()
{
    // The buddy lets the label's mnemonic move focus to its field.
    const auto label = [this](const char* text, const QRect& units, QWidget* buddy) {
        auto* shown = new QLabel(QString::fromUtf8(text), this);
        shown->setGeometry(toPixels(*this, units));
        shown->setBuddy(buddy);
        return shown;
    };
    // The whole dialog from its size in units: with width 6 and height 16, 358 by 277 units is 537
    // by 554 pixels.
    resize(toPixels(*this, QRect(QPoint(), kDialogUnits)).size());
    label("保存在(&I)：", kLookInLabel, m_folderCombo);
    placeField(*m_folderCombo, *this, kFolderComboRect);
    m_up->setGeometry(toPixels(*this, kUpRect));
    m_tree->setGeometry(toPixels(*this, kTreeRect));
    m_list->setGeometry(toPixels(*this, kListRect));
    QLabel* nameLabel = label("文件名(&N)：", kNameLabel, m_nameEdit);
    placeField(*m_nameEdit, *this, kNameRect);
    QLabel* typeLabel = label("文件类型(&T)：", kTypeLabel, m_typeCombo);
    placeField(*m_typeCombo, *this, kTypeRect);
    auto* group = new QGroupBox(QStringLiteral("文件格式"), this);
    group->setGeometry(toPixels(*this, kFormatGroup));
    m_binary = new QRadioButton(QStringLiteral("Binary"), group);
    m_binary->setGeometry(toPixels(*this, kBinaryInGroup));
    m_ascii = new QRadioButton(QStringLiteral("Ascii"), group);
    m_ascii->setGeometry(toPixels(*this, kAsciiInGroup));
    m_save->setGeometry(toPixels(*this, kSaveRect));
    // The last push button child is the cancel button created last in the constructor.
    QWidget* cancel = findChildren<QPushButton*>().back();
    cancel->setGeometry(toPixels(*this, kCancelRect));

    using namespace controls;
    // Fields given two anchors are tied to two corners, so they stretch with the dialog; the
    // others are tied to one corner and only move.
    AddAnchor(m_folderCombo, kAnchorTopLeft, kAnchorTopRight);
    AddAnchor(m_up, kAnchorTopRight);
    AddAnchor(m_tree, kAnchorTopLeft, kAnchorBottomLeft);
    AddAnchor(m_list, kAnchorTopLeft, kAnchorBottomRight);
    AddAnchor(nameLabel, kAnchorBottomLeft);
    AddAnchor(m_nameEdit, kAnchorBottomLeft, kAnchorBottomRight);
    AddAnchor(typeLabel, kAnchorBottomLeft);
    AddAnchor(m_typeCombo, kAnchorBottomLeft, kAnchorBottomRight);
    AddAnchor(group, kAnchorBottomRight);
    AddAnchor(m_save, kAnchorBottomRight);
    AddAnchor(cancel, kAnchorBottomRight);
}

QTreeWidgetItem* CSavePartDlg::ComputerItem() const
{
    // The first direct child of the tree's root whose kind is Computer, or null when the tree has
    // none.
    QTreeWidgetItem* root = m_tree->RootItem();
    for (int i = 0; root != nullptr && i < root->childCount(); ++i) {
        if (CShellFolderTree::KindOf(root->child(i)) == CShellFolderTree::Kind::Computer) {
            return root->child(i);
        }
    }
    return nullptr;
}

bool CSavePartDlg::CanShowItem(const QTreeWidgetItem* item) const
{
    // A place other than the computer is shown only if it is a directory that can be read and
    // entered; the computer is listed from its tree children, not from a path.
    if (item == nullptr || !CShellFolderTree::IsPlace(item)) {
        return false;
    }
    if (CShellFolderTree::KindOf(item) == CShellFolderTree::Kind::Computer) {
        return true;
    }
    const QFileInfo folder(CShellFolderTree::PathOf(item));
    return folder.isDir() && folder.isReadable() && folder.isExecutable();
}

void CSavePartDlg::ShowFolder(QTreeWidgetItem* item, bool comboFollows)
{
    if (item == nullptr) {
        return;
    }
    // The wait cursor is restored whichever way ShowFolder ends.
    const WaitCursor wait;
    const bool computer = CShellFolderTree::KindOf(item) == CShellFolderTree::Kind::Computer;
    // The computer has no folder path; an empty m_FolderPath stands for it here.
    m_FolderPath = computer ? QString() : CShellFolderTree::PathOf(item);
    // The combo follows only a real folder that still exists, and only when the caller asks.
    if (!m_FolderPath.isEmpty() && QFileInfo::exists(m_FolderPath) && comboFollows) {
        m_folderCombo->ShowTreeItem(m_tree, item, m_FolderPath, m_FolderPath);
    }
    // Updates stay off while the list is rebuilt, so it repaints once.
    m_list->setUpdatesEnabled(false);
    m_list->clear();
    const auto add = [this](const QIcon& icon, const QString& name, const QString& path, bool place) {
        auto* entry = new QListWidgetItem(icon, name, m_list);
        // kFolderRole marks folders and volumes; the computer's own entry has an empty path.
        entry->setData(kPathRole, path);
        entry->setData(kFolderRole, place);
    };
    if (computer) {
        item->setExpanded(true);
        for (int i = 0; i < item->childCount(); ++i) {
            const QTreeWidgetItem* volume = item->child(i);
            add(volume->icon(0), volume->text(0), CShellFolderTree::PathOf(volume), true);
        }
    } else {
        // Folders are always listed; files only match the filter. With ".stl", "a.STL" is listed
        // and "b.txt" is not, since the comparison ignores case.
        const bool anyType = m_FilterExt == QLatin1String(".*");
        const QFileInfoList entries = QDir(m_FolderPath)
                                          .entryInfoList(QDir::Dirs | QDir::Files | QDir::NoDotAndDotDot,
                                                         QDir::DirsFirst | QDir::Name | QDir::IgnoreCase);
        for (const QFileInfo& entry : entries) {
            const bool folder = entry.isDir();
            if (!folder && !anyType && pathExtension(entry.fileName()).compare(m_FilterExt, Qt::CaseInsensitive) != 0) {
                continue;
            }
            add(m_icons.icon(entry), entry.fileName(), entry.absoluteFilePath(), folder);
        }
        // The top folder also holds the computer, as the tree does.
        if (item == m_tree->RootItem()) {
            if (const QTreeWidgetItem* computerItem = ComputerItem()) {
                add(computerItem->icon(0), computerItem->text(0), QString(), true);
            }
        }
    }
    m_list->setUpdatesEnabled(true);
    // Focus goes back to the tree after every fill.
    m_tree->setFocus();
}

void CSavePartDlg::SelectComputer()
{
    QTreeWidgetItem* computer = ComputerItem();
    if (computer == nullptr) {
        return;
    }
    m_tree->raise();
    computer->setExpanded(true);
    m_tree->setCurrentItem(computer);
    computer->setSelected(true);
    m_tree->scrollToItem(computer);
}

void CSavePartDlg::OnTreeSelChanged(QTreeWidgetItem* current, QTreeWidgetItem* previous)
{
    // m_Refreshing is set while the tree is rebuilt, so the passing current-item changes there
    // read no folders.
    if (m_Refreshing || current == nullptr) {
        return;
    }
    // A folder that cannot be shown is refused by going back to the previous item with signals
    // blocked, so this handler is not entered again and the list keeps the previous folder.
    if (!CanShowItem(current)) {
        if (previous != nullptr) {
            const QSignalBlocker quiet(m_tree);
            m_tree->setCurrentItem(previous);
            previous->setSelected(true);
            m_tree->scrollToItem(previous, QAbstractItemView::PositionAtTop);
        }
        return;
    }
    ShowFolder(current, true);
}

void CSavePartDlg::OnFolderDropDown()
{
    // No selection gives -1, which is not recorded, so the last valid index stays.
    if (m_folderCombo->currentIndex() >= 0) {
        m_LastFolderSel = m_folderCombo->currentIndex();
    }
}

void CSavePartDlg::OnFolderSelChange(int index)
{
    const QString text = m_folderCombo->itemText(index);
    const QString path = m_folderCombo->itemData(index).toString();
    // An entry without text names nothing to go to.
    if (text.isEmpty()) {
        return;
    }
    QTreeWidgetItem* root = m_tree->RootItem();
    QTreeWidgetItem* target = nullptr;
    // An entry with no path is the computer, matched by its shown name; the root is matched by its
    // path; any other path is searched from the root's first child.
    if (path.isEmpty()) {
        QTreeWidgetItem* computer = ComputerItem();
        target = computer != nullptr && computer->text(0) == text ? computer : nullptr;
    } else if (root != nullptr && path == CShellFolderTree::PathOf(root)) {
        target = root;
    } else if (root != nullptr && root->childCount() > 0) {
        target = m_tree->FindItemByPath(root->child(0), path);
    }
    // The index recorded at the drop-down is put back, so the combo keeps showing the folder that
    // is still shown.
    if (target == nullptr || !CanShowItem(target)) {
        m_folderCombo->setCurrentIndex(m_LastFolderSel);
        return;
    }
    target->setExpanded(true);
    // Changing the tree's current item shows the folder through OnTreeSelChanged, which also makes
    // the combo follow.
    m_tree->setCurrentItem(target);
    target->setSelected(true);
    m_tree->scrollToItem(target, QAbstractItemView::PositionAtTop);
}

void CSavePartDlg::OnListClick(QListWidgetItem* item)
{
    QTreeWidgetItem* folder = m_tree->currentItem();
    if (item == nullptr || item->text().isEmpty() || folder == nullptr) {
        return;
    }
    folder->setExpanded(true);
    // An entry that has a tree child of the same name is taken as a folder and leaves the name
    // field alone; the name of any other entry is copied into it.
    if (childByText(folder, item->text()) == nullptr) {
        m_nameEdit->setText(item->text());
    }
}

void CSavePartDlg::OnListDblClk(QListWidgetItem* item)
{
    QTreeWidgetItem* folder = m_tree->currentItem();
    if (item == nullptr || folder == nullptr) {
        return;
    }
    folder->setExpanded(true);
    QTreeWidgetItem* child = childByText(folder, item->text());
    // A double click on a file, which has no tree child, or on a folder that cannot be shown does
    // nothing.
    if (child == nullptr || !CanShowItem(child)) {
        return;
    }
    child->setExpanded(true);
    m_tree->setCurrentItem(child);
    child->setSelected(true);
    m_tree->scrollToItem(child);
}

void CSavePartDlg::OnTypeSelChange()
{
    // The current folder is shown again with the new filter, so the list holds only files of the
    // chosen type.
    m_FilterExt = filterExtension(m_typeCombo->currentText());
    QTreeWidgetItem* folder = m_tree->currentItem();
    m_tree->setFocus();
    if (folder != nullptr) {
        folder->setSelected(true);
        ShowFolder(folder, true);
    }
}

void CSavePartDlg::OnUpOneLevel() { m_tree->SelectParent(); }

// Rebuilds the watch list from scratch: each mount folder that exists, and each of its direct
// subfolders, so a volume that appears one level down is seen.
void CSavePartDlg::WatchMountFolders()
{
    QStringList folders;
    for (const QString& mount : m_mountFolders) {
        if (!QFileInfo(mount).isDir()) {
            continue;
        }
        folders << mount;
        // Volumes of a user are mounted one level down (/media/<user>/<volume>).
        for (const QFileInfo& sub : QDir(mount).entryInfoList(QDir::Dirs | QDir::NoDotAndDotDot)) {
            folders << sub.absoluteFilePath();
        }
    }
    // Both lists are checked first, as QFileSystemWatcher warns on an empty list.
    if (!m_deviceWatcher.directories().isEmpty()) {
        m_deviceWatcher.removePaths(m_deviceWatcher.directories());
    }
    if (!folders.isEmpty()) {
        m_deviceWatcher.addPaths(folders);
    }
}

void CSavePartDlg::RefreshAfterDeviceChange()
{
    // The flag keeps OnTreeSelChanged idle while the tree's items are rebuilt.
    m_Refreshing = true;
    m_tree->setUpdatesEnabled(false);
    m_tree->Refresh();
    m_tree->setUpdatesEnabled(true);
    m_Refreshing = false;
    // Runs after the flag is cleared, so selecting the computer shows its volumes in the list
    // again.
    SelectComputer();
    m_folderCombo->RefillFromTree(m_tree);
    const QTreeWidgetItem* computer = ComputerItem();
    m_folderCombo->setCurrentIndex(std::max(0, computer ? m_folderCombo->findText(computer->text(0)) : 0));
    // Watching again picks up user folders created or removed under the mount folders.
    WatchMountFolders();
}

void CSavePartDlg::accept()
{
    const int selected = m_folderCombo->currentIndex();
    // The folder is the combo's shown text, not the tree's current item; no selection gives an
    // empty folder.
    const QString folder = selected >= 0 ? m_folderCombo->itemText(selected) : QString();
    const SavePartTarget target = savePartTarget(folder, m_nameEdit->text(), m_FilterExt);
    // A non-empty refusal from savePartTarget is shown as an error and the dialog stays open.
    if (!target.refusal.isEmpty()) {
        platform::ui::showMessage(target.refusal, QMessageBox::Critical, QMessageBox::Ok, QMessageBox::NoButton, this);
        return;
    }
    // An existing file is replaced only after a Yes; any other answer leaves the dialog open.
    if (QFileInfo::exists(target.path)) {
        const auto answer =
            platform::ui::showMessage(target.path + QString::fromUtf8(kReplaceQuestion), QMessageBox::Warning,
                                      QMessageBox::Yes | QMessageBox::No, QMessageBox::NoButton, this);
        if (answer != QMessageBox::Yes) {
            return;
        }
    }
    // Path and format are stored only here, after every check passed; until then m_Format keeps
    // the binary value set by the constructor.
    m_Path = target.path;
    m_Format = m_binary->isChecked() ? kFormatBinary : kFormatAscii;
    m_Binary = m_Format == kFormatBinary;
    controls::CAnchorDialog::accept();
}

}  // namespace cutting::dialogs
