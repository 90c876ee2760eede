#pragma once

// An IUserPrompt for engine tests: records every message and question, and answers
// questions from a script (button texts, in order), falling back to the escape choice.

#include "platform/user_prompt.h"

#include <deque>
#include <mutex>
#include <string>
#include <vector>

namespace testsupport {

class RecordingPrompt final : public platform::IUserPrompt {
public:
    struct Entry {
        std::string text;
        platform::MessageIcon icon;
        std::vector<std::string> buttons;  // empty for a message
        int answer = -1;
    };

    // The next question is answered with the button of this text.
    void answerNext(std::string buttonText)
    {
        std::lock_guard lock(m_mutex);
        m_script.push_back(std::move(buttonText));
    }

    void message(std::string_view text, platform::MessageIcon icon) override
    {
        std::lock_guard lock(m_mutex);
        m_entries.push_back({std::string(text), icon, {}, -1});
    }

    int choose(std::string_view text, platform::MessageIcon icon, std::span<const std::string> buttons,
               int escapeIndex) override
    {
        std::lock_guard lock(m_mutex);
        int answer = escapeIndex;
        if (!m_script.empty()) {
            for (std::size_t i = 0; i < buttons.size(); ++i) {
                if (buttons[i] == m_script.front()) {
                    answer = static_cast<int>(i);
                }
            }
            m_script.pop_front();
        }
        m_entries.push_back({std::string(text), icon, {buttons.begin(), buttons.end()}, answer});
        return answer;
    }

    std::vector<Entry> entries() const
    {
        std::lock_guard lock(m_mutex);
        return m_entries;
    }
    std::vector<std::string> texts() const
    {
        std::lock_guard lock(m_mutex);
        std::vector<std::string> out;
        for (const auto& e : m_entries) {
            out.push_back(e.text);
        }
        return out;
    }

private:
    mutable std::mutex m_mutex;
    std::deque<std::string> m_script;
    std::vector<Entry> m_entries;
};

}  // namespace testsupport
