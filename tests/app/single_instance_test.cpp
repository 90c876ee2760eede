/*
 * Tests the guard that tells a starting program whether another instance already holds it. The
 * tests cover the lock-file name derived from a guard name, and guards within one process that see
 * each other through a shared folder. They also launch two real program processes, where
 * Quorel.ini's SingleInstance decides whether the second one exits. XDG_RUNTIME_DIR is set to a
 * temp lock folder, and the lock is detected by trying flock on the file found there.
 */
#include "app/single_instance.h"

#include "platform/app_paths.h"
#include "support/temp_dir.h"

#include <QProcess>
#include <QProcessEnvironment>
#include <gtest/gtest.h>

#include <chrono>
#include <fcntl.h>
#include <memory>
#include <sys/file.h>
#include <thread>
#include <unistd.h>

namespace {

using quorel::SingleInstanceGuard;

TEST(SingleInstanceGuard, LockFileIsNamedFromTheGuardName)
{
    // The space, comma and '!' each become '_', and ".lock" is appended.
    EXPECT_EQ(quorel::instanceLockFileName("This is BrassKettle,ReadOnly!"), "This_is_BrassKettle_ReadOnly_.lock");
}

TEST(SingleInstanceGuard, SeesEveryHolderAndForgetsThemWhenTheyEnd)
{
    testsupport::TempDir folder;
    // Held in unique_ptr so the guards can be ended in a chosen order with reset.
    auto first = std::make_unique<SingleInstanceGuard>(folder.path());
    ASSERT_TRUE(first->valid());
    EXPECT_FALSE(first->alreadyExisted());
    // A second instance sees the first, and is seen itself by a third even after the
    // first has gone: every instance holds the guard.
    auto second = std::make_unique<SingleInstanceGuard>(folder.path());
    EXPECT_TRUE(second->alreadyExisted());
    first.reset();
    // A temporary guard is built and destroyed in one expression; it still sees second. Once both
    // holders are gone, a new guard sees nothing.
    EXPECT_TRUE(SingleInstanceGuard(folder.path()).alreadyExisted());
    second.reset();
    EXPECT_FALSE(SingleInstanceGuard(folder.path()).alreadyExisted());
}

// Two real processes of the program on one config folder and one lock folder.
class TwoInstances : public testing::TestWithParam<int> {
protected:
    // Kills whatever is still running and waits up to 5 s. With SingleInstance=0 both processes
    // are still alive at the end of the test.
    ~TwoInstances() override
    {
        for (QProcess* p : {&first, &second}) {
            if (p->state() != QProcess::NotRunning) {
                p->kill();
                p->waitForFinished(5000);
            }
        }
    }

    void startProgram(QProcess& process)
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        // offscreen needs no display, and QUOREL_APP_FOLDER points the program at the temp config.
        // detect_leaks=0 stops AddressSanitizer builds from reporting leaks.
        env.insert("QT_QPA_PLATFORM", "offscreen");
        env.insert("QUOREL_APP_FOLDER", QString::fromStdString(appFolder.path().string()));
        env.insert("XDG_RUNTIME_DIR", QString::fromStdString(lockFolder.path().string()));
        env.insert("ASAN_OPTIONS", "detect_leaks=0");
        process.setProcessEnvironment(env);
        process.start(QString::fromStdString((platform::appFolder() / "quorel").string()), {});
        ASSERT_TRUE(process.waitForStarted(10000));
    }

    // True once some process holds the lock file.
    bool lockHeld() const
    {
        const auto file = lockFolder.path() / quorel::instanceLockFileName(quorel::kInstanceMutexName);
        // If the file is missing, no one holds the lock. A non-blocking exclusive flock that fails
        // means another process holds it. If the probe wins the lock, close releases it again.
        const int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
        if (fd < 0) {
            return false;
        }
        const bool held = ::flock(fd, LOCK_EX | LOCK_NB) != 0;
        ::close(fd);
        return held;
    }

    testsupport::TempDir appFolder;
    testsupport::TempDir lockFolder;
    QProcess first;
    QProcess second;
};

TEST_P(TwoInstances, SecondStartFollowsTheSetting)
{
    const int singleInstance = GetParam();
    appFolder.write("Config/Quorel.ini", "[Setting]\r\nSingleInstance=" + std::to_string(singleInstance) + "\r\n");
    startProgram(first);
    // Polls at most 200 × 50 ms = 10 s, so the second process starts only after the first holds
    // the lock.
    for (int i = 0; i < 200 && !lockHeld(); ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    ASSERT_TRUE(lockHeld());

    startProgram(second);
    // With 1, the second must exit normally with code 0 within 30 s. With 0, it must still be
    // running after 3 s. In both cases the first keeps running.
    if (singleInstance == 1) {
        ASSERT_TRUE(second.waitForFinished(30000));
        EXPECT_EQ(second.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(second.exitCode(), 0);
    } else {
        EXPECT_FALSE(second.waitForFinished(3000)) << "the second instance ended";
    }
    EXPECT_EQ(first.state(), QProcess::Running);
}

INSTANTIATE_TEST_SUITE_P(SingleInstanceSetting, TwoInstances, testing::Values(1, 0));

}  // namespace
