#pragma once

// The one way a worker hands a call to the thread of a QObject: queued, run there from
// its event loop.
//
// Qt orders the hand-off with locks of its own. The system's Qt is not built with
// ThreadSanitizer, so a ThreadSanitizer build cannot see those locks and would take the
// call's own packing (made on the worker, read on the other thread) for a race. In such a
// build the packing is kept out of its sight, and what the worker did before the call is
// ordered before the call, as Qt's locks order it; everything else stays checked.

#include <QMetaObject>
#include <QObject>

#include <utility>

#if defined(__SANITIZE_THREAD__)
#define QUOREL_UNDER_THREAD_SANITIZER 1
#elif defined(__has_feature)
#if __has_feature(thread_sanitizer)
#define QUOREL_UNDER_THREAD_SANITIZER 1
#endif
#endif

#ifdef QUOREL_UNDER_THREAD_SANITIZER
extern "C" {
void __tsan_acquire(void* addr);
void __tsan_release(void* addr);
void __tsan_ignore_thread_begin();
void __tsan_ignore_thread_end();
}
#endif

namespace platform::ui {

// False when the call could not be queued (context has no thread with an event loop).
template <typename F>
bool queueCall(QObject* context, F&& call)
{
#ifdef QUOREL_UNDER_THREAD_SANITIZER
    __tsan_release(context);
    __tsan_ignore_thread_begin();
    const bool queued = QMetaObject::invokeMethod(
        context,
        [context, call = std::forward<F>(call)]() mutable {
            __tsan_acquire(context);
            call();
        },
        Qt::QueuedConnection);
    __tsan_ignore_thread_end();
    return queued;
#else
    return QMetaObject::invokeMethod(context, std::forward<F>(call), Qt::QueuedConnection);
#endif
}

}  // namespace platform::ui
