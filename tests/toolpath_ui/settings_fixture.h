#pragma once

// A program folder of its own with Config/Simulator.ini written by the test, and the
// message boxes answered and recorded.

#include "platform/ui/message_box.h"
#include "support/temp_dir.h"
#include "tools/ui/tool_page_services.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace simtest {

class SettingsFolderTest : public ::testing::Test {
protected:
    SettingsFolderTest()
        : interceptor([this](const platform::ui::MessageRequest& request) {
              messages.push_back(request.text.toStdString());
              return static_cast<int>(QMessageBox::Ok);
          })
    {
    }

    void writeSimulatorIni(std::string_view bytes) { folder.write("Config/Simulator.ini", bytes); }
    std::string simulatorIni() const { return folder.read("Config/Simulator.ini"); }

    tools::ui::ToolPageServices services(bool metric = true) const
    {
        return {{}, [metric] { return metric; }, [this] { return folder.path(); }};
    }

    testsupport::TempDir folder;
    std::vector<std::string> messages;
    platform::ui::ScopedMessageInterceptor interceptor;
};

}  // namespace simtest
