#pragma once

// Answers the next modal dialog of a type as a user would: a timer waits until it is the
// active modal widget, then hands it to the answer (which accepts or rejects it).

#include <QApplication>
#include <QTimer>
#include <QWidget>

#include <utility>

namespace testsupport {

inline constexpr int kModalPollMs = 5;

template <class Dialog, class Answer>
void answerNextModal(Answer answer)
{
    auto* timer = new QTimer(qApp);
    timer->setInterval(kModalPollMs);
    QObject::connect(timer, &QTimer::timeout, timer, [timer, answer = std::move(answer)]() mutable {
        QWidget* modal = QApplication::activeModalWidget();
        if (auto* dialog = qobject_cast<Dialog*>(modal)) {
            timer->stop();
            timer->deleteLater();
            answer(*dialog);
        }
    });
    timer->start();
}

// The same for the open popup menu.
template <class Answer>
void answerNextPopup(Answer answer)
{
    auto* timer = new QTimer(qApp);
    timer->setInterval(kModalPollMs);
    QObject::connect(timer, &QTimer::timeout, timer, [timer, answer = std::move(answer)]() mutable {
        if (QWidget* popup = QApplication::activePopupWidget()) {
            timer->stop();
            timer->deleteLater();
            answer(*popup);
        }
    });
    timer->start();
}

}  // namespace testsupport
