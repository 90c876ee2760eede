#pragma once

// "保存零件": where the part is written as an STL file, and whether as binary or text. It
// browses the file system itself: a folder tree (the home folder, its folders, and the
// computer with the mounted volumes), a combo of the tree's top places and the folder
// shown, a file list filtered by the file type, and up one level. Volumes that come or go
// refresh the tree and the combo. Only 保存 ends it with OK, after the checks and the
// replace question; Enter does nothing.

#include "controls/widgets/anchor_dialog.h"

#include <QFileIconProvider>
#include <QFileSystemWatcher>
#include <QString>
#include <QStringList>
#include <QTimer>

class QLineEdit;
class QListWidget;
class QListWidgetItem;
class QComboBox;
class QPushButton;
class QRadioButton;
class QTreeWidgetItem;

namespace controls {
class CIconButton;
class CShellComboBox;
class CShellFolderTree;
}  // namespace controls

namespace cutting::dialogs {

class CSavePartDlg : public controls::CAnchorDialog {
    Q_OBJECT
public:
    // Where mounted volumes appear; a change inside them is a device coming or going.
    static QStringList MountFolders();
    // How long the dialog waits after a device change before it reads the tree again.
    static constexpr int kDeviceSettleMs = 2000;
    // The list's roles: the entry's path, and whether it is a place to open.
    static constexpr int kPathRole = Qt::UserRole + 1;
    static constexpr int kFolderRole = Qt::UserRole + 2;

    explicit CSavePartDlg(QWidget* parent = nullptr, const QStringList& mountFolders = MountFolders());
    ~CSavePartDlg() override;

    // The file to write and its format, set on the way to OK.
    const QString& Path() const { return m_Path; }
    bool IsBinary() const { return m_Binary; }

    // The folder the list shows (empty for the computer) and the type's extension.
    const QString& FolderPath() const { return m_FolderPath; }
    const QString& FilterExt() const { return m_FilterExt; }

    controls::CShellFolderTree* FolderTree() const { return m_tree; }
    controls::CShellComboBox* FolderCombo() const { return m_folderCombo; }
    QListWidget* FileList() const { return m_list; }
    QLineEdit* NameEdit() const { return m_nameEdit; }
    QComboBox* TypeCombo() const { return m_typeCombo; }
    QPushButton* UpButton() const;
    QRadioButton* BinaryButton() const { return m_binary; }
    QRadioButton* AsciiButton() const { return m_ascii; }
    QPushButton* SaveButton() const { return m_save; }

    // 保存: the checks and the replace question, then OK.
    void accept() override;

private:
    void layOut();
    QTreeWidgetItem* ComputerItem() const;
    // Whether the tree item is a place whose entries can be read.
    bool CanShowItem(const QTreeWidgetItem* item) const;
    // Lists the item's entries; the combo then shows the folder's path when comboFollows.
    void ShowFolder(QTreeWidgetItem* item, bool comboFollows);
    void SelectComputer();
    void OnTreeSelChanged(QTreeWidgetItem* current, QTreeWidgetItem* previous);
    void OnFolderDropDown();
    void OnFolderSelChange(int index);
    void OnListClick(QListWidgetItem* item);
    void OnListDblClk(QListWidgetItem* item);
    void OnTypeSelChange();
    void OnUpOneLevel();
    void RefreshAfterDeviceChange();
    void WatchMountFolders();

    controls::CShellComboBox* m_folderCombo = nullptr;
    controls::CIconButton* m_up = nullptr;
    controls::CShellFolderTree* m_tree = nullptr;
    QListWidget* m_list = nullptr;
    QLineEdit* m_nameEdit = nullptr;
    QComboBox* m_typeCombo = nullptr;
    QRadioButton* m_binary = nullptr;
    QRadioButton* m_ascii = nullptr;
    QPushButton* m_save = nullptr;
    QFileIconProvider m_icons;

    int m_Format = 0;
    bool m_Binary = true;
    QString m_Path;
    bool m_Refreshing = false;
    QString m_FolderPath;
    int m_LastFolderSel = 0;
    QString m_FilterExt;

    QStringList m_mountFolders;
    QFileSystemWatcher m_deviceWatcher;
    QTimer m_deviceTimer;
};

}  // namespace cutting::dialogs
