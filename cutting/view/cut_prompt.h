#pragma once

// The cutting model's prompt. Each start of a cut asks through a message-box prompt of its
// own: a stopped cut's prompt answers every later question with its cancel choice, which
// must not answer the next cut's questions.
//
// Thread ownership: Renew on the UI thread while no cut runs; the questions come from the
// cut's worker (or from the UI thread during a load); RequestStop from the UI thread.

#include "platform/ui/message_box.h"

#include <memory>

namespace cutting {

class CutPrompt final : public platform::IUserPrompt {
public:
    void message(std::string_view text, platform::MessageIcon icon) override { m_current->message(text, icon); }
    int choose(std::string_view text, platform::MessageIcon icon, std::span<const std::string> buttons,
               int escapeIndex) override
    {
        return m_current->choose(text, icon, buttons, escapeIndex);
    }

    // A pending question gets its cancel answer, an open box closes; so do later ones
    // until Renew.
    void RequestStop() { m_current->RequestStop(); }
    void Renew() { m_current = std::make_unique<platform::ui::MessageBoxPrompt>(); }

private:
    std::unique_ptr<platform::ui::MessageBoxPrompt> m_current = std::make_unique<platform::ui::MessageBoxPrompt>();
};

}  // namespace cutting
