/*
 * Reduces a byte stream to a 64-bit value by mixing it, 32 bytes a stripe, into four 64-bit lanes,
 * eight bytes per lane. add keeps a stripe that is not yet full in m_pending between calls, so the
 * bytes feed the lanes in the same stripes however they were cut. finish is const: it folds the
 * lanes, the total byte count and the pending bytes into one value without changing state, so more
 * bytes can be added afterwards.
 */
#include "editor/model/text_fingerprint.h"

#include <bit>
#include <cstring>

namespace editor {
namespace {

constexpr std::uint64_t kPrime1 = 0x9e3779b185ebca87ull;
constexpr std::uint64_t kPrime2 = 0xc2b2ae3d27d4eb4full;
constexpr std::uint64_t kPrime3 = 0x165667b19e3779f9ull;
constexpr std::uint64_t kPrime4 = 0x85ebca77c2b2ae63ull;
constexpr std::uint64_t kPrime5 = 0x27d4eb2f165667c5ull;

// One lane step: add the word times a constant, rotate left by 31 bits, multiply by another
// constant.
std::uint64_t mixInto(std::uint64_t lane, std::uint64_t word)
{
    return std::rotl(lane + word * kPrime2, 31) * kPrime1;
}

std::uint64_t load64(const unsigned char* p)
{
    std::uint64_t word = 0;
    // memcpy reads an unaligned word in the machine's byte order, so the same bytes can give
    // different values on machines of different byte order.
    std::memcpy(&word, p, sizeof word);
    return word;
}

}  // namespace

void StreamFingerprint::takeStripe(const unsigned char* stripe)
{
    for (std::size_t lane = 0; lane < m_lanes.size(); ++lane) {
        m_lanes[lane] = mixInto(m_lanes[lane], load64(stripe + 8 * lane));
    }
}

void StreamFingerprint::add(std::string_view bytes)
{
    const auto* p = reinterpret_cast<const unsigned char*>(bytes.data());
    std::size_t left = bytes.size();
    // The total counts every byte, including those left pending, so finish sees the full length.
    m_total += left;
    // The pending stripe is filled first to keep the byte order: with 20 bytes pending and 40
    // added, 12 complete the stripe and the other 28 become the new pending bytes.
    if (m_pendingSize > 0) {
        const std::size_t take = std::min(left, kStripe - m_pendingSize);
        std::memcpy(m_pending.data() + m_pendingSize, p, take);
        m_pendingSize += take;
        p += take;
        left -= take;
        if (m_pendingSize < kStripe) {
            return;
        }
        takeStripe(m_pending.data());
        m_pendingSize = 0;
    }
    for (; left >= kStripe; p += kStripe, left -= kStripe) {
        takeStripe(p);
    }
    std::memcpy(m_pending.data(), p, left);
    m_pendingSize = left;
}

std::uint64_t StreamFingerprint::finish() const
{
    std::uint64_t hash = std::rotl(m_lanes[0], 1) + std::rotl(m_lanes[1], 7) + std::rotl(m_lanes[2], 12) +
                         std::rotl(m_lanes[3], 18);
    // Each lane is mixed once more on its own before being folded in, so the lanes influence the
    // value beyond their rotated sum.
    for (const std::uint64_t lane : m_lanes) {
        hash = (hash ^ mixInto(0, lane)) * kPrime1 + kPrime4;
    }
    hash += m_total;
    std::size_t i = 0;
    // The pending bytes go in 8 at a time, then one by one: with 13 pending, one word and then 5
    // single bytes.
    for (; i + 8 <= m_pendingSize; i += 8) {
        hash = std::rotl(hash ^ mixInto(0, load64(m_pending.data() + i)), 27) * kPrime1 + kPrime4;
    }
    for (; i < m_pendingSize; ++i) {
        hash = std::rotl(hash ^ (m_pending[i] * kPrime5), 11) * kPrime1;
    }
    // Alternating shifts and multiplies spread every input bit over the whole value.
    hash ^= hash >> 33;
    hash *= kPrime2;
    hash ^= hash >> 29;
    hash *= kPrime3;
    hash ^= hash >> 32;
    return hash;
}

}  // namespace editor
