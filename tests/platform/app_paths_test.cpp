/*
 * Checks that the app folder is the one holding the test executable, and that it can be made the
 * current directory. It checks that configuration files resolve under its Config folder, and that
 * stored paths written with backslashes resolve against a base folder while absolute paths stay as
 * they are.
 */
#include "platform/app_paths.h"

#include <gtest/gtest.h>

TEST(AppPaths, TheExecutablesFolderBecomesCurrent)
{
    const auto folder = platform::appFolder();
    ASSERT_FALSE(folder.empty());
    EXPECT_TRUE(std::filesystem::exists(folder / "platform_tests"));
    const auto before = std::filesystem::current_path();
    // A return of 1 means the change succeeded.
    EXPECT_EQ(platform::SetCurrentDirToAppFolder(), 1);
    EXPECT_EQ(std::filesystem::current_path(), folder);
    // Restores the earlier current directory so later tests see it unchanged.
    std::filesystem::current_path(before);
    EXPECT_EQ(platform::configFile("Quorel.ini"), folder / "Config" / "Quorel.ini");
}

TEST(AppPaths, StoredWindowsPathsResolveFromTheAppFolder)
{
    const std::filesystem::path base = "/opt/quorel";
    EXPECT_EQ(platform::resolveStoredPath("\\Controller\\Fanuc.ctl", base), "/opt/quorel/Controller/Fanuc.ctl");
    EXPECT_EQ(platform::resolveStoredPath(".\\Config\\Editor.ini", base), "/opt/quorel/Config/Editor.ini");
    EXPECT_EQ(platform::resolveStoredPath("Controller/Mazak.ctl", base), "/opt/quorel/Controller/Mazak.ctl");
    EXPECT_EQ(platform::resolveStoredPath("/home/u/a.ctl", base), "/home/u/a.ctl");
}
