/*
 * Turns facts about the graphics context into the messages the view shows, in a fixed order:
 * antialiasing, then colour depth, then software rendering.
 */
#include "toolpath/adapter_advice.h"

namespace toolpath {

bool isSoftwareRenderer(std::string_view renderer)
{
    return renderer.find("llvmpipe") != std::string_view::npos || renderer.find("softpipe") != std::string_view::npos;
}

std::vector<std::string_view> adapterAdvice(const AdapterFacts& facts, bool checkCompatible)
{
    std::vector<std::string_view> messages;
    // A failed context gives only this message, even when no advice was asked for.
    if (!facts.validContext) {
        messages.push_back(kNoContextMessage);
        return messages;
    }
    if (!checkCompatible) {
        return messages;
    }
    if (facts.samples > 1) {
        messages.push_back(kAntialiasingAdvice);
    }
    // For example, 8 bits each of red, green and blue with no alpha sum to 24, which is below 32.
    if (facts.colourBits() < kFullColourBits) {
        messages.push_back(kColourDepthAdvice);
    }
    if (isSoftwareRenderer(facts.renderer)) {
        messages.push_back(kNoAccelerationAdvice);
    }
    return messages;
}

}  // namespace toolpath
