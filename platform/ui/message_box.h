#pragma once

// Every message box of the program: the caption "Quorel", the given icon, callable from
// any thread (a worker's call waits on the UI thread's answer).

#include "platform/user_prompt.h"

#include <QMessageBox>
#include <QPoint>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <optional>

namespace platform::ui {

inline constexpr const char* kCaption = "Quorel";

QMessageBox::StandardButton showMessage(const QString& text, QMessageBox::Icon icon,
                                        QMessageBox::StandardButtons buttons = QMessageBox::Ok,
                                        QMessageBox::StandardButton defaultButton = QMessageBox::NoButton,
                                        QWidget* owner = nullptr);

// A box that does not wait for its answer: shown on the UI thread (call it there) with its
// top-left corner at topLeft on the screen; closed runs there once the user closed it. Each
// box keeps its own place, however many are open.
void showMessageAt(const QString& text, QMessageBox::Icon icon, QPoint topLeft, std::function<void()> closed,
                   QWidget* owner = nullptr);

// A box with buttons of the given texts; returns the index chosen, escapeIndex for Esc.
int showChoice(const QString& text, QMessageBox::Icon icon, const QStringList& buttons, int escapeIndex,
               QWidget* owner = nullptr);

QMessageBox::Icon toQtIcon(MessageIcon icon);

// IUserPrompt answered by message boxes on the UI thread. A worker's call waits for the
// answer without blocking the UI thread's event handling on it, so the owner can stop and
// join the worker: once RequestStop was called (from any thread) every pending and later
// question answers its escape (cancel) choice at once, a box still open is closed, and a
// message not yet shown is dropped.
class MessageBoxPrompt final : public IUserPrompt {
public:
    MessageBoxPrompt();
    ~MessageBoxPrompt() override;
    MessageBoxPrompt(const MessageBoxPrompt&) = delete;
    MessageBoxPrompt& operator=(const MessageBoxPrompt&) = delete;

    void message(std::string_view text, MessageIcon icon) override;
    int choose(std::string_view text, MessageIcon icon, std::span<const std::string> buttons,
               int escapeIndex) override;

    void RequestStop();

    struct Channel;

private:
    // Shared with the calls queued on the UI thread, which may run after this object died.
    std::shared_ptr<Channel> m_channel;
};

// Test seam: while installed, boxes are not shown; the interceptor sees each request and
// answers it (a StandardButton value for standard boxes, an index for choices).
struct MessageRequest {
    QString text;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    QMessageBox::StandardButtons standardButtons;
    QStringList choices;
    // Where the box's top-left corner goes, for a box placed by the caller.
    std::optional<QPoint> topLeft;
};
using MessageInterceptor = std::function<int(const MessageRequest&)>;

class ScopedMessageInterceptor {
public:
    explicit ScopedMessageInterceptor(MessageInterceptor interceptor);
    ~ScopedMessageInterceptor();
    ScopedMessageInterceptor(const ScopedMessageInterceptor&) = delete;
    ScopedMessageInterceptor& operator=(const ScopedMessageInterceptor&) = delete;

private:
    MessageInterceptor m_previous;
};

}  // namespace platform::ui
