#pragma once

// A push button that draws itself: an icon left of its caption, flat until the pointer
// is over it, with colours by state, an optional one-pixel border, raised edges when not
// flat, pushed in while pressed or checked, and a greyed look when disabled.

#include <QColor>
#include <QIcon>
#include <QImage>
#include <QPixmap>
#include <QPushButton>

#include <array>

namespace controls {

// A copy in which every pixel that is not black takes the grey level
// trunc(0.299 R + 0.587 G + 0.114 B); alpha is kept.
QImage GreyCopy(const QImage& image);

class CIconButton : public QPushButton {
    Q_OBJECT
public:
    // Colour slots: background and caption when active (hovered or pressed), inactive,
    // and focused.
    enum ColorSlot { BackActive = 0, TextActive, BackInactive, TextInactive, BackFocus, TextFocus, kColorSlots };
    static constexpr int kNoOutIcon = 0;
    static constexpr int kGreyOutIcon = -2;
    static constexpr int kBadSlot = 3;
    static constexpr int kBadOffset = 5;

    explicit CIconButton(QWidget* parent = nullptr);
    CIconButton(const QString& text, QWidget* parent);

    // Icons by resource id; an out id of 0 means none, -2 a grey copy of the in icon.
    void SetIcon(int inIconId, int outIconId = kNoOutIcon);
    // 0, or 1 when the in icon cannot be read (the button is left without images).
    int SetIconHandles(const QIcon& in, const QIcon& out = {}, bool greyOut = false);
    int SetFlat(bool flat, bool repaint = true);
    int DrawBorder(bool enable, bool repaint = true);
    int SetDefaultColors(bool repaint = true);
    // 0; 3 for a slot above 5; 5 for an offset outside -255..255 (nothing changes then).
    int OffsetColor(int slot, int offset, bool repaint = true);

    QColor Color(int slot) const { return m_colors.at(static_cast<std::size_t>(slot)); }
    bool IsHovered() const { return m_hovered; }

protected:
    virtual int PaintBackground(QPainter& painter, const QRect& rect);
    virtual int PaintBorder(QPainter& painter, const QRect& rect);

    void paintEvent(QPaintEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void leaveHover();
    void moveFocusOnDisable();
    void paintRaisedEdges(QPainter& painter, const QRect& rect) const;

    bool m_flat = true;
    bool m_drawBorder = true;
    bool m_hovered = false;
    QPixmap m_in;
    QPixmap m_out;
    std::array<QColor, kColorSlots> m_colors;
};

}  // namespace controls
