#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

namespace settings {

struct PageRect {
    std::int32_t left = 0;
    std::int32_t top = 0;
    std::int32_t right = 0;
    std::int32_t bottom = 0;
    friend bool operator==(const PageRect&, const PageRect&) = default;
};

// The 84-byte 32-bit PAGESETUPDLGA record of the last page set-up. Handles and hooks are
// kept only so that the block reads back as it was written; they mean nothing in a new run.
struct PageSetup {
    std::uint32_t structSize = 0;
    std::uint32_t owner = 0;
    std::uint32_t devMode = 0;
    std::uint32_t devNames = 0;
    std::uint32_t flags = 0;
    std::int32_t paperWidth = 0;
    std::int32_t paperHeight = 0;
    PageRect minMargins;
    PageRect margins;
    std::uint32_t instance = 0;
    std::uint32_t customData = 0;
    std::uint32_t setupHook = 0;
    std::uint32_t paintHook = 0;
    std::uint32_t templateName = 0;
    std::uint32_t templateHandle = 0;

    friend bool operator==(const PageSetup&, const PageSetup&) = default;
};

inline constexpr std::size_t kPageSetupBlockSize = 84;

void putPageSetup(std::span<std::uint8_t> block, const PageSetup& page);
PageSetup getPageSetup(std::span<const std::uint8_t> block);

}  // namespace settings
