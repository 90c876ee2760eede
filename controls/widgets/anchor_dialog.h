#pragma once

// A dialog base for dialogs the user may resize: each registered child is anchored to
// points of the client area given in percent, so it moves and stretches with the
// dialog; a size grip sits in the corner (hidden while maximised); the dialog never gets
// smaller than it started; and it can keep its placement in the application's settings.

#include <QDialog>
#include <QPoint>
#include <QPointer>
#include <QString>

#include <optional>
#include <vector>

class QSizeGrip;

namespace controls {

// Anchor points in percent of the client width and height.
inline constexpr QPoint kAnchorTopLeft{0, 0};
inline constexpr QPoint kAnchorTopCenter{50, 0};
inline constexpr QPoint kAnchorTopRight{100, 0};
inline constexpr QPoint kAnchorMiddleLeft{0, 50};
inline constexpr QPoint kAnchorMiddleCenter{50, 50};
inline constexpr QPoint kAnchorMiddleRight{100, 50};
inline constexpr QPoint kAnchorBottomLeft{0, 100};
inline constexpr QPoint kAnchorBottomCenter{50, 100};
inline constexpr QPoint kAnchorBottomRight{100, 100};
inline constexpr QPoint kNoAnchor{-1, -1};

// A saved window placement: the normal frame rectangle (right = x + width), the show
// command (1 normal, 2 minimised, 3 maximised) and the flags (2: restores maximised).
struct WindowPlacement {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;
    int showCommand = 1;
    int flags = 0;
};

// "l,t,r,b,show,flags", and its reading: empty unless all six numbers are there.
QString FormatPlacement(const WindowPlacement& placement);
std::optional<WindowPlacement> ParsePlacement(const QString& text);

class CAnchorDialog : public QDialog {
    Q_OBJECT
public:
    static constexpr int kShowNormal = 1;
    static constexpr int kShowMinimized = 2;
    static constexpr int kShowMaximized = 3;
    static constexpr int kRestoreToMaximized = 2;

    explicit CAnchorDialog(QWidget* parent = nullptr);
    ~CAnchorDialog() override;

    // Registers a child; without a bottom-right anchor the child keeps its size.
    void AddAnchor(QWidget* child, QPoint topLeft, QPoint bottomRight = kNoAnchor);
    // Keeps the placement under section/entry of the application's settings and
    // restores the one saved there.
    void EnableSaveRestore(const QString& section, const QString& entry);
    // The size at initialisation becomes the minimum; from now on children follow.
    // Runs by itself when the dialog is first shown.
    void OnInitDialog();
    void ArrangeLayout();
    QSizeGrip* SizeGrip() const { return m_grip; }
    WindowPlacement CurrentPlacement() const;

protected:
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    struct AnchorRecord {
        QPointer<QWidget> window;
        QPoint topLeftAnchor;
        QPoint topLeftMargin;
        QPoint bottomRightAnchor;
        QPoint bottomRightMargin;
    };
    void savePlacement() const;
    void restorePlacement();
    void applyPlacement(const WindowPlacement& placement);
    void placeGrip();

    std::vector<AnchorRecord> m_anchors;
    bool m_layoutReady = false;
    bool m_saveRestore = false;
    QString m_section;
    QString m_entry;
    QSizeGrip* m_grip = nullptr;
    // Read before the first show; applied once the window's frame is known.
    std::optional<WindowPlacement> m_pendingPlacement;
};

}  // namespace controls
