#include "platform/ui/message_box.h"

#include <QApplication>
#include <QPushButton>
#include <QThread>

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
    if (app == nullptr || QThread::currentThread() == app->thread()) {
        return f();
    }
    int result = 0;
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
        if (defaultButton != QMessageBox::NoButton) {
            box.setDefaultButton(defaultButton);
        }
        return box.exec();
    }));
}

int showChoice(const QString& text, QMessageBox::Icon icon, const QStringList& buttons, int escapeIndex,
               QWidget* owner)
{
    return onUiThread([&] {
        if (auto interceptor = currentInterceptor()) {
            return interceptor({text, icon, QMessageBox::NoButton, buttons});
        }
        QMessageBox box(icon, QString::fromLatin1(kCaption), text, QMessageBox::NoButton, owner);
        std::vector<QPushButton*> pushButtons;
        for (const QString& label : buttons) {
            pushButtons.push_back(box.addButton(label, QMessageBox::ActionRole));
        }
        if (escapeIndex >= 0 && escapeIndex < static_cast<int>(pushButtons.size())) {
            box.setEscapeButton(pushButtons[static_cast<std::size_t>(escapeIndex)]);
        }
        box.exec();
        for (std::size_t i = 0; i < pushButtons.size(); ++i) {
            if (box.clickedButton() == pushButtons[i]) {
                return static_cast<int>(i);
            }
        }
        return escapeIndex;
    });
}

void MessageBoxPrompt::message(std::string_view text, MessageIcon icon)
{
    showMessage(fromUtf8(text), toQtIcon(icon));
}

int MessageBoxPrompt::choose(std::string_view text, MessageIcon icon, std::span<const std::string> buttons,
                             int escapeIndex)
{
    QStringList labels;
    for (const auto& b : buttons) {
        labels << fromUtf8(b);
    }
    return showChoice(fromUtf8(text), toQtIcon(icon), labels, escapeIndex);
}

ScopedMessageInterceptor::ScopedMessageInterceptor(MessageInterceptor interceptor)
{
    std::lock_guard lock(g_interceptorMutex);
    m_previous = std::exchange(g_interceptor, std::move(interceptor));
}

ScopedMessageInterceptor::~ScopedMessageInterceptor()
{
    std::lock_guard lock(g_interceptorMutex);
    g_interceptor = std::move(m_previous);
}

}  // namespace platform::ui
