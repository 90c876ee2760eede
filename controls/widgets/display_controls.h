#pragma once

// Small controls that show things: a colour swatch, a progress bar with its own centred
// caption, a flat icon drop-down whose frame rises under the pointer, a label drawn at
// once, and a rich text read-out that ignores left clicks.

#include <QBasicTimer>
#include <QColor>
#include <QComboBox>
#include <QLabel>
#include <QProgressBar>
#include <QString>
#include <QTextEdit>
#include <QWidget>

namespace controls {

// A rectangle in one colour, filled and outlined.
class CColorSwatch : public QWidget {
    Q_OBJECT
public:
    explicit CColorSwatch(QWidget* parent = nullptr);
    void SetColor(const QColor& color);
    QColor Color() const { return m_color; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QColor m_color = Qt::black;
};

// A progress bar that draws its bar and a caption (its text, or the percentage) in two
// colours split at the bar's edge, repainting only when the bar's pixel width changes.
class CCaptionProgressCtrl : public QProgressBar {
    Q_OBJECT
public:
    explicit CCaptionProgressCtrl(QWidget* parent = nullptr);

    void SetRange(int lower, int upper);
    void SetBarColor(const QColor& color) { m_barColor = color; }
    void SetBkColor(const QColor& color) { m_backColor = color; }
    // The previous position.
    int SetPos(int position);
    int GetPos() const { return m_position; }
    // The caption replaces the percentage; an empty one shows the percentage again.
    void SetCaption(const QString& caption);
    QString Caption() const { return m_caption; }
    QString text() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    int barWidth(int clientWidth) const;

    int m_position = 0;
    int m_lower = 0;
    int m_upper = 100;
    QString m_caption;
    int m_lastBarWidth = -1;
    QColor m_barColor;
    QColor m_backColor;
    QColor m_textOverBack;
    QColor m_textOverBar;
};

// A drop-down list of icons; its frame is flat at rest, raised while the pointer is over
// it and sunken while pressed or focused.
class CFlatIconComboBox : public QComboBox {
    Q_OBJECT
public:
    enum class Frame { Flat = 1, Raised = 2, Sunken = 3 };
    static constexpr int kIconSide = 22;

    explicit CFlatIconComboBox(QWidget* parent = nullptr);

    void SetEditHeight(int itemHeight, int iconSize);
    // The index of the new item, or -1 when the icon resource cannot be loaded.
    int AddIcon(int iconId);
    Frame CurrentFrame() const { return m_frame; }
    virtual bool IsCursorOver() const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void timerEvent(QTimerEvent* event) override;
    QSize sizeHint() const override;

private:
    void startHoverTimer();
    void timerStep();
    void setFrame(Frame frame);

    QBasicTimer m_timer;
    bool m_pressed = false;
    bool m_hovered = false;
    Frame m_frame = Frame::Flat;
    int m_itemHeight = 24;
    int m_iconSize = kIconSide;
};

// A label whose SetText draws at once, for text that changes often.
class CBufferedStatic : public QLabel {
    Q_OBJECT
public:
    explicit CBufferedStatic(QWidget* parent = nullptr) : QLabel(parent) {}
    void SetText(const QString& text);
};

// A rich text read-out that ignores left clicks.
class CReadOnlyRichEdit : public QTextEdit {
    Q_OBJECT
public:
    explicit CReadOnlyRichEdit(QWidget* parent = nullptr);

protected:
    void mousePressEvent(QMouseEvent* event) override;
};

}  // namespace controls
