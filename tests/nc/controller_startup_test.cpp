/*
 * Tests which controller OpenStartupInterpreter picks from the configured path and the application
 * folder. It uses the configured file if it loads, else Controller/Fanuc.ctl, else a generic
 * interpreter with no controller loaded, and `source` reports which one was chosen. An empty
 * setting counts as configured and reads the factory file. Only a number beyond the float range
 * fills `refusal`, while other damage falls back with no refusal text.
 */
#include "nc/controller_startup.h"
#include "nc/ctl_format.h"
#include "nc/factory_controller.h"

#include "support/temp_dir.h"

#include <gtest/gtest.h>

namespace {

// An application folder with a Controller/ folder beside the executable.
class ControllerStartup : public ::testing::Test {
protected:
    void SetUp() override { std::filesystem::create_directory(m_app / "Controller"); }
    // Controller/Fanuc.ctl is the factory file that the fallbacks in these tests load.
    void writeFactory(std::string_view bytes) { m_app.write("Controller/Fanuc.ctl", bytes); }

    testsupport::TempDir m_app;
};

// The factory file is broken here, so a load can only come from the configured file.
TEST_F(ControllerStartup, ConfiguredFileIsUsed)
{
    writeFactory("broken");
    const auto configured = m_app.write("Controller/Mine.ctl", nc::FactoryControllerFile());
    const nc::StartupInterpreter s = nc::OpenStartupInterpreter(configured.string(), m_app.path());
    EXPECT_EQ(s.source, nc::StartupController::Configured);
    EXPECT_TRUE(s.interpreter->IsControllerLoaded());
}

TEST_F(ControllerStartup, StoredWindowsPathIsTakenFromTheAppFolder)
{
    m_app.write("Controller/Mine.ctl", nc::FactoryControllerFile());
    // A stored path starting with "\Controller\" is resolved against the application folder, so it
    // finds Mine.ctl there.
    const nc::StartupInterpreter s = nc::OpenStartupInterpreter("\\Controller\\Mine.ctl", m_app.path());
    EXPECT_EQ(s.source, nc::StartupController::Configured);
}

// An empty setting reads the factory file, yet `source` still reports Configured, not Factory.
TEST_F(ControllerStartup, EmptySettingMeansTheFactoryFile)
{
    writeFactory(nc::FactoryControllerFile());
    const nc::StartupInterpreter s = nc::OpenStartupInterpreter("", m_app.path());
    EXPECT_EQ(s.source, nc::StartupController::Configured);
    EXPECT_TRUE(s.interpreter->IsControllerLoaded());
}

struct BrokenConfigured {
    const char* name;
    std::string bytes;
};

// Lets gtest print a case by its name instead of dumping its bytes.
void PrintTo(const BrokenConfigured& c, std::ostream* os) { *os << c.name; }


class BrokenConfiguredFile : public ControllerStartup, public ::testing::WithParamInterface<BrokenConfigured> {};

TEST_P(BrokenConfiguredFile, FallsBackToTheFactoryFileSilently)
{
    // A working factory file, so each broken configured file falls back to Factory with a loaded
    // controller.
    writeFactory(nc::FactoryControllerFile());
    const auto configured = m_app.write("Controller/Mine.ctl", GetParam().bytes);
    const nc::StartupInterpreter s = nc::OpenStartupInterpreter(configured.string(), m_app.path());
    EXPECT_EQ(s.source, nc::StartupController::Factory);
    ASSERT_TRUE(s.interpreter);
    EXPECT_TRUE(s.interpreter->IsControllerLoaded());
}

// The cases are an empty file, six sections, the first 700 factory bytes and a short binary
// header. The binary string is given an explicit length of 10 so its embedded zero bytes are kept.
INSTANTIATE_TEST_SUITE_P(
    Files, BrokenConfiguredFile,
    ::testing::Values(BrokenConfigured{"Empty", ""},
                      BrokenConfigured{"SixSections", "0\x13" "1\x13" "2\x13" "3\x13" "4\x13" "5"},
                      BrokenConfigured{"Truncated", nc::FactoryControllerFile().substr(0, 700)},
                      BrokenConfigured{"Binary", std::string("\x7f" "ELF\x02\x01\x01\0\0\0", 10)}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ControllerStartup, MissingConfiguredFileFallsBackToo)
{
    writeFactory(nc::FactoryControllerFile());
    const nc::StartupInterpreter s = nc::OpenStartupInterpreter("/no/such/file.ctl", m_app.path());
    EXPECT_EQ(s.source, nc::StartupController::Factory);
}

// If both files fail, the result is Generic. An interpreter still exists, but it reports no
// controller loaded.
TEST_F(ControllerStartup, GenericOnlyWhenTheFactoryFileFailsToo)
{
    writeFactory(nc::FactoryControllerFile().substr(0, 100));
    const auto configured = m_app.write("Controller/Mine.ctl", "");
    const nc::StartupInterpreter s = nc::OpenStartupInterpreter(configured.string(), m_app.path());
    EXPECT_EQ(s.source, nc::StartupController::Generic);
    ASSERT_TRUE(s.interpreter);  // kept: it runs programs with the built-in dialect
    EXPECT_FALSE(s.interpreter->IsControllerLoaded());
}

// A number beyond the float range is not a silent fallback: the refusal names the file
// and the field, and the factory file runs.
TEST_F(ControllerStartup, NumberBeyondTheFloatRangeIsReported)
{
    // "1e39" is above float's largest value, about 3.4e38, so the configured file is refused. The
    // refusal names the file and the field "参考点 X", and the factory file runs instead.
    writeFactory(nc::FactoryControllerFile());
    nc::ControllerSections sections = nc::FactoryControllerSections();
    std::vector<std::string> machine;
    for (std::string_view f : nc::SplitFields(sections[nc::kSectionMachine])) {
        machine.emplace_back(f);
    }
    machine.at(3) = "1e39";
    sections[nc::kSectionMachine] = nc::JoinFields(machine);
    const auto configured = m_app.write("Controller/Mine.ctl", nc::JoinSections(sections));
    const nc::StartupInterpreter s = nc::OpenStartupInterpreter(configured.string(), m_app.path());
    EXPECT_EQ(s.source, nc::StartupController::Factory);
    EXPECT_NE(s.refusal.find("Mine.ctl"), std::string::npos) << s.refusal;
    EXPECT_NE(s.refusal.find("参考点 X"), std::string::npos) << s.refusal;

    // Other damage to a file also falls back, but leaves `refusal` empty.
    const nc::StartupInterpreter damaged = nc::OpenStartupInterpreter(
        m_app.write("Controller/Broken.ctl", "broken").string(), m_app.path());
    EXPECT_TRUE(damaged.refusal.empty());
}

}  // namespace
