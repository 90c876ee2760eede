#pragma once

// "环境信息" (command 32967): a scrolling page of what the computer is (processor,
// BIOS, memory, disks, devices, printers, screen, system). It only shows; it writes
// nothing.

#include "platform/system_info.h"

#include <QDialog>
#include <QScrollArea>

#include <filesystem>

class QComboBox;
class QLabel;

namespace quorel {

// The page's host: a mouse-wheel message moves the page by one step of
// max(scrollable / 10, 10) pixels, whatever its delta, and never past either end.
class CSystemInfoScroller : public QScrollArea {
    Q_OBJECT
public:
    static constexpr int kWheelDivisor = 10;
    static constexpr int kMinWheelStep = 10;
    static constexpr int kLineDivisor = 20;
    static constexpr int kMinLineStep = 5;

    explicit CSystemInfoScroller(QWidget* parent = nullptr);
    int WheelStep() const;

protected:
    void wheelEvent(QWheelEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
};

class CSystemInfoDlg : public QWidget {
    Q_OBJECT
public:
    // The facts of the file tree below root ("/" in the program).
    explicit CSystemInfoDlg(const std::filesystem::path& root, QWidget* parent = nullptr);

    QLabel* Field(int id) const;
    QComboBox* Drives() const { return m_drives; }
    QComboBox* Printers() const { return m_printers; }
    // The page is as tall as its sections, so the wheel stops at the last one, not on
    // blank space.
    void FitHeightToSections();

protected:
    bool event(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    QLabel* addField(int id);
    void showDisk();
    void showPrinter(int index);

    std::filesystem::path m_root;
    std::vector<std::pair<int, QLabel*>> m_fields;
    QComboBox* m_drives = nullptr;
    QComboBox* m_printers = nullptr;
};

class CEnvironmentInfoDlg : public QDialog {
    Q_OBJECT
public:
    static constexpr int kHostHeightUnits = 237;

    explicit CEnvironmentInfoDlg(const std::filesystem::path& root = "/", QWidget* parent = nullptr);

    CSystemInfoDlg* Page() const { return m_page; }
    CSystemInfoScroller* Scroller() const { return m_scroller; }

private:
    CSystemInfoDlg* m_page = nullptr;
    CSystemInfoScroller* m_scroller = nullptr;
};

}  // namespace quorel
