#pragma once

// A prompt for benchmarks: messages vanish and every question takes its escape choice.

#include "platform/user_prompt.h"

namespace benchsupport {

class SilentPrompt final : public platform::IUserPrompt {
public:
    void message(std::string_view, platform::MessageIcon) override {}
    int choose(std::string_view, platform::MessageIcon, std::span<const std::string>, int escapeIndex) override
    {
        return escapeIndex;
    }
};

}  // namespace benchsupport
