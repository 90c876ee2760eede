#pragma once

#include <span>
#include <string>
#include <string_view>

namespace platform {

enum class MessageIcon { None, Information, Warning, Error, Question };

// How engines and workers tell the user something or ask a question. Texts are UTF-8.
// The UI implements it on its own thread (a worker's call blocks until the user has
// answered); tests answer from a script. Once a stop was requested, the UI answers a
// pending question with its cancel choice so that the owner can join the worker.
class IUserPrompt {
public:
    virtual ~IUserPrompt() = default;

    // A message box with one OK button.
    virtual void message(std::string_view text, MessageIcon icon) = 0;

    // A question with the given buttons (texts as the user sees them); returns the index
    // of the button chosen. escapeIndex is what Esc or closing the box answers.
    virtual int choose(std::string_view text, MessageIcon icon, std::span<const std::string> buttons,
                       int escapeIndex) = 0;
};

}  // namespace platform
