#pragma once

// Single-line edits that filter what the user enters: the three number edits, the
// number edit that answers a wrong key with a tip, the read-out edit and the edit whose
// text can be selected but not changed. Every route that inserts text (keys, input
// method, paste keys, the context menu, the middle-button paste, drops) passes the rule.

#include <QLineEdit>
#include <QString>

namespace controls {

// The rule of one kind of number edit.
enum class NumberKind { Signed, Unsigned, Integer };

// Whether a pasted text may go into an edit of that kind: not empty, and wholly the
// number head that a typed number may start with (sign only first, at most one point).
bool pasteAllowed(NumberKind kind, const QString& text);

// A line edit whose inserting routes all pass one character or paste filter.
class FilteredLineEdit : public QLineEdit {
    Q_OBJECT
public:
    explicit FilteredLineEdit(QWidget* parent = nullptr);

protected:
    // One typed character; the implementation inserts it itself or drops it.
    virtual void typeCharacter(QChar ch) = 0;
    // True when the clipboard-like text may be inserted as it is.
    virtual bool acceptsPaste(const QString& text) const = 0;

    void keyPressEvent(QKeyEvent* event) override;
    void inputMethodEvent(QInputMethodEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dropEvent(QDropEvent* event) override;

    // Passes one character to the edit's own insertion.
    void insertPlain(QChar ch);

private:
    void pasteChecked();
    bool acceptsDropped(const QDropEvent* event) const;
};

// Decimal number edits: CSignedNumberEdit, CUnsignedNumberEdit and CIntegerEdit.
class NumberEdit : public FilteredLineEdit {
    Q_OBJECT
public:
    NumberEdit(NumberKind kind, QWidget* parent);

protected:
    void typeCharacter(QChar ch) override;
    bool acceptsPaste(const QString& text) const override { return pasteAllowed(m_kind, text); }

private:
    NumberKind m_kind;
};

class CSignedNumberEdit final : public NumberEdit {
    Q_OBJECT
public:
    explicit CSignedNumberEdit(QWidget* parent = nullptr) : NumberEdit(NumberKind::Signed, parent) {}
};

class CUnsignedNumberEdit final : public NumberEdit {
    Q_OBJECT
public:
    explicit CUnsignedNumberEdit(QWidget* parent = nullptr) : NumberEdit(NumberKind::Unsigned, parent) {}
};

class CIntegerEdit final : public NumberEdit {
    Q_OBJECT
public:
    explicit CIntegerEdit(QWidget* parent = nullptr) : NumberEdit(NumberKind::Integer, parent) {}
};

// Digits and points only; any other key shows the tip "请输入数字" until a good key.
class CNumberTipEdit final : public FilteredLineEdit {
    Q_OBJECT
public:
    explicit CNumberTipEdit(QWidget* parent = nullptr);
    bool TipShown() const { return m_tipShown; }

protected:
    void typeCharacter(QChar ch) override;
    bool acceptsPaste(const QString&) const override { return true; }
    void mousePressEvent(QMouseEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    void hideTip();
    bool m_tipShown = false;
};

// A read-out field: the mouse does nothing over it and the pointer stays an arrow.
class CDisplayOnlyEdit final : public QLineEdit {
    Q_OBJECT
public:
    explicit CDisplayOnlyEdit(QWidget* parent = nullptr);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
};

// Text that can be selected with the mouse and walked with Left and Right, never changed.
class CLockableEdit final : public QLineEdit {
    Q_OBJECT
public:
    explicit CLockableEdit(QWidget* parent = nullptr);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    void inputMethodEvent(QInputMethodEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
};

}  // namespace controls
