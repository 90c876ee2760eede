// CommMonitor.ini options and Path.ini initial folders.

#include "settings/monitor_settings.h"
#include "settings/path_settings.h"

#include "platform/ini_file.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

namespace {

TEST(MonitorSettings, FlagsAreHeldToZeroOrOne)
{
    testsupport::TempDir dir;
    // With no file, keepProgramAfterFinishing is on and alwaysShowDetailWindow is off.
    EXPECT_TRUE(settings::loadMonitorSettings(dir.path()).keepProgramAfterFinishing);
    EXPECT_FALSE(settings::loadMonitorSettings(dir.path()).alwaysShowDetailWindow);

    // Values are clamped to 0 or 1, so only positive values count as on: -1 and -5 read as off and
    // 3 as on. Each key is read from its own section.
    dir.write("CommMonitor.ini", "[List]\r\nm_DisProAfterFinishing=-1\r\nm_DisTimeAfterFinishing=0\r\n"
                                 "[GlobeForCommunication]\r\nm_DisMessageAfterFinishing=3\r\n"
                                 "[Panel]\r\nm_AlwaysDisDetailWindow=-5\r\n");
    const auto m = settings::loadMonitorSettings(dir.path());
    EXPECT_FALSE(m.keepProgramAfterFinishing);
    // The progress key is absent, so it takes its default, on.
    EXPECT_TRUE(m.keepProgressAfterFinishing);
    EXPECT_FALSE(m.keepTimeAfterFinishing);
    EXPECT_TRUE(m.announceEndOfTransfer);
    EXPECT_FALSE(m.alwaysShowDetailWindow);
}

TEST(MonitorSettings, TheDialogShowsAMissingStartTimeClearAndRestoresFromDefault)
{
    testsupport::TempDir dir;
    struct Shown {
        bool program, progress, time, message, always;
    };
    // Loads as the dialog shows it. `factory` true reads the [Default] section, as the last check
    // shows.
    const auto shown = [&](bool factory) {
        const auto m = settings::loadMonitorSettingsAsShown(dir.path(), factory);
        return Shown{m.keepProgramAfterFinishing, m.keepProgressAfterFinishing, m.keepTimeAfterFinishing,
                     m.announceEndOfTransfer, m.alwaysShowDetailWindow};
    };
    const auto same = [](Shown a, Shown b) {
        return a.program == b.program && a.progress == b.progress && a.time == b.time && a.message == b.message &&
               a.always == b.always;
    };
    // With no file the dialog shows the time flag cleared, while the plain loader gives it on.
    EXPECT_TRUE(same(shown(false), {true, true, false, true, false}));
    EXPECT_TRUE(settings::loadMonitorSettings(dir.path()).keepTimeAfterFinishing) << "the program keeps it";

    // In [List], time 5 clamps to on and program -2 to off; the other keys are missing there and
    // take their defaults. In [Default], m_AlwaysDisDetailWindow=7 clamps to on.
    dir.write("CommMonitor.ini", "[List]\r\nm_DisTimeAfterFinishing=5\r\nm_DisProAfterFinishing=-2\r\n"
                                 "[Default]\r\nm_DisProAfterFinishing=0\r\nm_DisProgressAfterFinishing=0\r\n"
                                 "m_DisTimeAfterFinishing=1\r\nm_DisMessageAfterFinishing=0\r\n"
                                 "m_AlwaysDisDetailWindow=7\r\n");
    EXPECT_TRUE(same(shown(false), {false, true, true, true, false}));
    EXPECT_TRUE(same(shown(true), {false, false, true, false, true}));
}

TEST(MonitorSettings, WriterPutsEachKeyInItsSection)
{
    testsupport::TempDir dir;
    settings::MonitorSettings m;
    m.keepProgressAfterFinishing = true;
    m.alwaysShowDetailWindow = true;
    // The writer returns false on success. A default-constructed MonitorSettings writes 0 for the
    // program flag, so the on that a missing key gives comes from the loader, not from the struct.
    ASSERT_FALSE(settings::writeMonitorSettings(dir.path(), m));
    EXPECT_EQ(dir.read("CommMonitor.ini"),
              "[List]\r\nm_DisProAfterFinishing=0\r\nm_DisProgressAfterFinishing=1\r\nm_DisTimeAfterFinishing=0\r\n"
              "[GlobeForCommunication]\r\nm_DisMessageAfterFinishing=0\r\n[Panel]\r\nm_AlwaysDisDetailWindow=1\r\n");
}

TEST(PathSettings, EmptyFoldersBecomeTheDocumentsFolder)
{
    testsupport::TempDir dir;
    // SaveASPath is present but empty and the receive-program key is absent. Both give the
    // documents folder.
    dir.write("Path.ini", "[Setting]\r\nOpenPath=/data/nc/\r\nSaveASPath=\r\n");
    const auto p = settings::loadPathSettings(dir.path(), "/home/op/Documents");
    EXPECT_EQ(p.openPath, "/data/nc/");
    EXPECT_EQ(p.saveAsPath, "/home/op/Documents");
    EXPECT_EQ(p.receiveProgramPath, "/home/op/Documents");
}

TEST(PathSettings, OnlyChangedFoldersAreWrittenAndTheDocumentsFolderAsEmpty)
{
    testsupport::TempDir dir;
    const std::string original = "[Setting]\r\nOpenPath=/data/nc/\r\nSendProPath=/old/\r\n";
    dir.write("Path.ini", original);
    const std::string docs = "/home/op/Documents";
    const auto shown = settings::loadPathSettings(dir.path(), docs);

    // Writing values identical to the loaded ones leaves the file byte for byte as it was.
    ASSERT_FALSE(settings::writePathSettings(dir.path(), shown, shown, docs));
    EXPECT_EQ(dir.read("Path.ini"), original);

    auto edited = shown;
    // A folder equal to the documents folder is stored as empty, which reads back as the documents
    // folder. The new SavePicPath is appended to the end of the section, and SendProPath is kept.
    edited.openPath = docs;
    edited.savePicturePath = "/pictures/";
    ASSERT_FALSE(settings::writePathSettings(dir.path(), shown, edited, docs));
    EXPECT_EQ(dir.read("Path.ini"), "[Setting]\r\nOpenPath=\r\nSendProPath=/old/\r\nSavePicPath=/pictures/\r\n");
    EXPECT_EQ(settings::loadPathSettings(dir.path(), docs).openPath, docs);
}

}  // namespace
