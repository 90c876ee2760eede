#pragma once

// Qt's raster painting hands large fills to its global thread pool, which starts a thread
// when it first needs one. Such a thread is born under its maker's name and takes its own
// only once it first runs, so a thread count taken in between would see one more worker.
// Test mains start all of the pool's threads before any test runs and keep them.

#include <QSemaphore>
#include <QThreadPool>

namespace testsupport {

inline void startQtPoolThreads()
{
    QThreadPool* pool = QThreadPool::globalInstance();
    pool->setExpiryTimeout(-1);  // never ended, so never started again
    const int threads = pool->maxThreadCount();
    // Each task holds its thread until all have started, so every thread is started; a
    // task runs only once its thread carries its name.
    QSemaphore started;
    QSemaphore release;
    for (int i = 0; i < threads; ++i) {
        pool->start([&started, &release] {
            started.release();
            release.acquire();
        });
    }
    started.acquire(threads);
    release.release(threads);
    pool->waitForDone();
}

}  // namespace testsupport
