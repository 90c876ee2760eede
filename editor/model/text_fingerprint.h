#pragma once

// A 64-bit fingerprint of a byte stream fed in pieces of any size: the same bytes give the
// same value however they were cut. Four independent lanes take 32 bytes a step, so a
// long program is fingerprinted at memory speed; the document compares fingerprints to
// tell whether the program changed since it was loaded or saved.

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

namespace editor {

class StreamFingerprint {
public:
    void add(std::string_view bytes);
    std::uint64_t finish() const;

private:
    static constexpr std::size_t kStripe = 32;
    void takeStripe(const unsigned char* stripe);

    std::array<std::uint64_t, 4> m_lanes{0x60ea27eeadc0b5d6ull, 0xc2b2ae3d27d4eb4full, 0x0ull, 0x61c8864e7a143579ull};
    std::array<unsigned char, kStripe> m_pending{};
    std::size_t m_pendingSize = 0;
    std::uint64_t m_total = 0;
};

}  // namespace editor
