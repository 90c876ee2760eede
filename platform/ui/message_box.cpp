/*
 * Shows message and choice boxes on the Qt UI thread. showMessage and showChoice run the box
 * through onUiThread, so a caller on another thread blocks until the box closes. MessageBoxPrompt
 * instead hands each question to a shared Channel. There a worker waits on a condition variable
 * for the answer tagged with its own question id, and RequestStop can release every waiter and
 * reject the open boxes. An interceptor installed by ScopedMessageInterceptor answers in place of
 * every box, and the previous interceptor comes back when its scope ends.
 */
#include "platform/ui/message_box.h"
#include "platform/ui/queued_call.h"

#include <QApplication>
#include <QPushButton>

#include <algorithm>
#include <QThread>

#include <QPointer>

#include <condition_variable>
#include <mutex>
#include <vector>

namespace platform::ui {
namespace {

std::mutex g_interceptorMutex;
MessageInterceptor g_interceptor;

MessageInterceptor currentInterceptor()
{
    std::lock_guard lock(g_interceptorMutex);
    return g_interceptor;
}

// Runs f on the UI thread and returns its result; directly when already there.
template <typename F>
int onUiThread(F f)
{
    QCoreApplication* app = QCoreApplication::instance();
    // With no application object, or when already on the UI thread, f runs directly.
    if (app == nullptr || QThread::currentThread() == app->thread()) {
        return f();
    }
    int result = 0;
    // BlockingQueuedConnection holds the caller until the UI thread has run the lambda, so the
    // references to f and result still exist when it runs.
    QMetaObject::invokeMethod(app, [&] { result = f(); }, Qt::BlockingQueuedConnection);
    return result;
}

QString fromUtf8(std::string_view text)
{
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

}  // namespace

QMessageBox::Icon toQtIcon(MessageIcon icon)
{
    switch (icon) {
    case MessageIcon::Information: return QMessageBox::Information;
    case MessageIcon::Warning: return QMessageBox::Warning;
    // Error maps to Critical; None gives NoIcon.
    case MessageIcon::Error: return QMessageBox::Critical;
    case MessageIcon::Question: return QMessageBox::Question;
    case MessageIcon::None: break;
    }
    return QMessageBox::NoIcon;
}

QMessageBox::StandardButton showMessage(const QString& text, QMessageBox::Icon icon,
                                        QMessageBox::StandardButtons buttons,
                                        QMessageBox::StandardButton defaultButton, QWidget* owner)
{
    return static_cast<QMessageBox::StandardButton>(onUiThread([&] {
        if (auto interceptor = currentInterceptor()) {
            return interceptor({text, icon, buttons, {}});
        }
        QMessageBox box(icon, QString::fromLatin1(kCaption), text, buttons, owner);
        // NoButton leaves the default choice to QMessageBox.
        if (defaultButton != QMessageBox::NoButton) {
            box.setDefaultButton(defaultButton);
        }
        return box.exec();
    }));
}

void showMessageAt(const QString& text, QMessageBox::Icon icon, QPoint topLeft, std::function<void()> closed,
                   QWidget* owner)
{
    if (auto interceptor = currentInterceptor()) {
        // With an interceptor, closed runs before this returns.
        interceptor({text, icon, QMessageBox::Ok, {}, topLeft});
        if (closed) {
            closed();
        }
        return;
    }
    auto* box = new QMessageBox(icon, QString::fromLatin1(kCaption), text, QMessageBox::Ok, owner);
    // The box is non-modal and this returns at once; WA_DeleteOnClose frees the box when it
    // closes.
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->setWindowModality(Qt::NonModal);
    if (closed) {
        QObject::connect(box, &QDialog::finished, box, [closed = std::move(closed)] { closed(); });
    }
    box->move(topLeft);
    box->show();
}

namespace {

// A message box on the UI thread; opened sees the box before it runs.
int execMessage(const QString& text, QMessageBox::Icon icon, const std::function<void(QMessageBox*)>& opened)
{
    if (auto interceptor = currentInterceptor()) {
        return interceptor({text, icon, QMessageBox::Ok, {}});
    }
    QMessageBox box(icon, QString::fromLatin1(kCaption), text, QMessageBox::Ok);
    opened(&box);
    return box.exec();
}

// The choice box on the UI thread; opened sees the box before it runs.
int execChoice(const QString& text, QMessageBox::Icon icon, const QStringList& buttons, int escapeIndex,
               QWidget* owner, const std::function<void(QMessageBox*)>& opened)
{
    if (auto interceptor = currentInterceptor()) {
        return interceptor({text, icon, QMessageBox::NoButton, buttons});
    }
    QMessageBox box(icon, QString::fromLatin1(kCaption), text, QMessageBox::NoButton, owner);
    std::vector<QPushButton*> pushButtons;
    for (const QString& label : buttons) {
        pushButtons.push_back(box.addButton(label, QMessageBox::ActionRole));
    }
    // An escapeIndex out of range sets no escape button, but it is still what is returned when no
    // button was clicked.
    if (escapeIndex >= 0 && escapeIndex < static_cast<int>(pushButtons.size())) {
        box.setEscapeButton(pushButtons[static_cast<std::size_t>(escapeIndex)]);
    }
    if (opened) {
        opened(&box);
    }
    box.exec();
    for (std::size_t i = 0; i < pushButtons.size(); ++i) {
        if (box.clickedButton() == pushButtons[i]) {
            return static_cast<int>(i);
        }
    }
    // No clicked button, for instance after closeOpenBoxes rejected the box, reads as escapeIndex.
    // Example: with buttons {"Yes", "No", "Cancel"} and escapeIndex 2, Escape gives 2.
    return escapeIndex;
}

}  // namespace

int showChoice(const QString& text, QMessageBox::Icon icon, const QStringList& buttons, int escapeIndex,
               QWidget* owner)
{
    return onUiThread([&] { return execChoice(text, icon, buttons, escapeIndex, owner, {}); });
}

struct MessageBoxPrompt::Channel {
    std::mutex mutex;
    std::condition_variable answered;
    bool stopped = false;          // under mutex
    std::uint64_t nextQuestion = 0;  // under mutex
    // Answers are tagged with their question id, so workers asking at once each take only their
    // own.
    std::vector<std::pair<std::uint64_t, int>> answers;  // under mutex, until taken
    std::vector<QPointer<QMessageBox>> openBoxes;  // UI thread only

    bool isStopped()
    {
        const std::lock_guard lock(mutex);
        return stopped;
    }

    void keepOpenBox(QMessageBox* box)
    {
        // QPointer turns null when its box is deleted, so finished boxes are pruned on each new
        // one.
        std::erase_if(openBoxes, [](const auto& open) { return open.isNull(); });
        openBoxes.emplace_back(box);
    }

    void closeOpenBoxes()
    {
        for (const QPointer<QMessageBox>& box : openBoxes) {
            if (box) {
                box->reject();
            }
        }
    }

    // Runs show on the UI thread and waits for its answer, or for a stop (then stopAnswer).
    int ask(std::function<int(Channel&)> show, int stopAnswer)
    {
        QCoreApplication* app = QCoreApplication::instance();
        if (app == nullptr || QThread::currentThread() == app->thread()) {
            // On the UI thread, show runs at once unless a stop was requested.
            return isStopped() ? stopAnswer : show(*this);
        }
        std::unique_lock lock(mutex);
        if (stopped) {
            return stopAnswer;
        }
        // The id is drawn under the lock; the lock is released before queueing so the UI-thread
        // lambda can take it.
        const std::uint64_t id = nextQuestion++;
        lock.unlock();
        queueCall(
            app,
            [self = shared(), id, show = std::move(show)] {
                // Asked after the stop: the worker has had its answer already.
                if (self->isStopped()) {
                    return;
                }
                const int answer = show(*self);
                const std::lock_guard done(self->mutex);
                if (!self->stopped) {
                    self->answers.emplace_back(id, answer);
                    self->answered.notify_all();
                }
            });
        lock.lock();
        for (;;) {
            // Checked before the answers, so after a stop a worker gets stopAnswer; the loop also
            // absorbs spurious wake-ups.
            if (stopped) {
                return stopAnswer;
            }
            const auto it = std::find_if(answers.begin(), answers.end(), [&](const auto& a) { return a.first == id; });
            if (it != answers.end()) {
                const int answer = it->second;
                answers.erase(it);
                return answer;
            }
            answered.wait(lock);
        }
    }

    // self is a weak reference to the owning shared_ptr, set by the constructor; shared() is empty
    // before that.
    std::shared_ptr<Channel> shared() { return self.lock(); }
    std::weak_ptr<Channel> self;
};

MessageBoxPrompt::MessageBoxPrompt() : m_channel(std::make_shared<Channel>()) { m_channel->self = m_channel; }

MessageBoxPrompt::~MessageBoxPrompt() = default;

void MessageBoxPrompt::message(std::string_view text, MessageIcon icon)
{
    // text is turned into a QString before queueing, so the caller's string_view need not outlive
    // the call.
    m_channel->ask(
        [text = fromUtf8(text), icon = toQtIcon(icon)](Channel& channel) {
            execMessage(text, icon, [&](QMessageBox* box) { channel.keepOpenBox(box); });
            return 0;
        },
        0);
}

int MessageBoxPrompt::choose(std::string_view text, MessageIcon icon, std::span<const std::string> buttons,
                             int escapeIndex)
{
    QStringList labels;
    for (const auto& b : buttons) {
        labels << fromUtf8(b);
    }
    return m_channel->ask(
        [text = fromUtf8(text), icon = toQtIcon(icon), labels, escapeIndex](Channel& channel) {
            return execChoice(text, icon, labels, escapeIndex, nullptr,
                              [&](QMessageBox* box) { channel.keepOpenBox(box); });
        },
        escapeIndex);
}

void MessageBoxPrompt::RequestStop()
{
    {
        const std::lock_guard lock(m_channel->mutex);
        // Every waiting worker wakes and returns its stop answer, and questions queued but not yet
        // shown are dropped by their own stop check.
        m_channel->stopped = true;
        m_channel->answered.notify_all();
    }
    QCoreApplication* app = QCoreApplication::instance();
    if (app == nullptr) {
        return;
    }
    if (QThread::currentThread() == app->thread()) {
        // Rejecting the open boxes ends their exec; answers given after the stop are not stored.
        m_channel->closeOpenBoxes();
    } else {
        queueCall(app, [channel = m_channel] { channel->closeOpenBoxes(); });
    }
}

ScopedMessageInterceptor::ScopedMessageInterceptor(MessageInterceptor interceptor)
{
    std::lock_guard lock(g_interceptorMutex);
    // The previous interceptor is kept and restored by the destructor, so nested scopes unwind in
    // order.
    m_previous = std::exchange(g_interceptor, std::move(interceptor));
}

ScopedMessageInterceptor::~ScopedMessageInterceptor()
{
    std::lock_guard lock(g_interceptorMutex);
    g_interceptor = std::move(m_previous);
}

}  // namespace platform::ui
