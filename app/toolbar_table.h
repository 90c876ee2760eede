#pragma once

// The eight toolbars of the main frame, in the order whose index the show-toolbar
// message uses. A button of 0 is a separator.

#include <array>
#include <span>

namespace quorel {

struct ToolbarDefinition {
    int controlId;
    int resourceId;
    const char* title;
    std::span<const int> buttons;
};

inline constexpr int kToolbarCount = 8;

const std::array<ToolbarDefinition, kToolbarCount>& toolbarTable();

}  // namespace quorel
