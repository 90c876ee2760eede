/*
 * Turns move ids into framebuffer colours, and read-back pixels into ids again. The channels act
 * as the digits of a mixed-radix number whose least significant digit runs 1..max, so no id is 0.
 * Weight gives each digit its place value. Advance, IdOf and ColourOf step through ids and colours
 * while drawing. Decode and FallbackRange read them back using the per-channel steps and mismatch
 * flags, which SetSteps and SetMismatch must store first. MoveNumberOfId and GroupStartOfId then
 * map an id to moves when each colour stands for a group of moves.
 */
#include "toolpath/colour_ids.h"

#include <algorithm>

namespace toolpath {
namespace {

// Beyond this many bits 2^bits no longer fits; every program then has one move per colour.
constexpr int kCountBits = 64;

std::uint64_t maximumOf(int bits)
{
    if (bits <= 0) {
        return 0;
    }
    // Shifting a 64-bit value by 64 or more is undefined, so a full-width channel takes all ones
    // directly.
    return bits >= kCountBits ? ~std::uint64_t{0} : (std::uint64_t{1} << bits) - 1;
}

}  // namespace

ColourIds::ColourIds(ChannelDepths depths) : m_depths(depths)
{
    m_max = {maximumOf(depths.red), maximumOf(depths.green), maximumOf(depths.blue), maximumOf(depths.alpha)};
}

int ColourIds::TotalBits() const
{
    // Negative depths count as 0, as they do in maximumOf.
    return std::max(m_depths.red, 0) + std::max(m_depths.green, 0) + std::max(m_depths.blue, 0) +
           std::max(m_depths.alpha, 0);
}

std::uint64_t ColourIds::Weight(int channel) const
{
    std::uint64_t weight = 1;
    // Multiplies the radices of every less significant channel. Example with four 8-bit channels:
    // alpha 1, blue 255, green 255*256, red 255*256*256. With these weights the ids run
    // 1..Capacity with no gaps.
    for (int c = LowestChannel(); c > channel; --c) {
        // The least significant digit has no 0, so it counts max values, the others max + 1.
        weight *= c == LowestChannel() ? Maximum(c) : Maximum(c) + 1;
    }
    return weight;
}

std::uint64_t ColourIds::Capacity() const
{
    // Red's weight times its radix. With four 8-bit channels this is 255*256^3, which is also the
    // largest id, every digit at its maximum.
    return Weight(kRedChannel) * (Maximum(kRedChannel) + 1);
}

std::uint64_t ColourIds::GroupSize(std::uint64_t moves) const
{
    const int bits = TotalBits();
    if (bits >= kCountBits) {
        return moves == 0 ? 0 : 1;
    }
    // bits is below 64 here, so the shift is defined, and the division rounds up. Example: 2^32
    // colours and 10^10 moves give 2 remainder 1410065408, so groups of 3.
    const std::uint64_t colours = std::uint64_t{1} << bits;
    return moves / colours + (moves % colours != 0 ? 1 : 0);
}

bool ColourIds::Advance(IdDigits& digits) const
{
    IdDigits next = digits;
    const int lowest = LowestChannel();
    // Works like an odometer: the lowest digit wraps back to 1, higher ones to 0, and the carry
    // moves on. Only the copy changes until an increment fits, so a false return leaves digits as
    // they were.
    for (int c = lowest; c >= kRedChannel; --c) {
        auto& digit = next[static_cast<std::size_t>(c)];
        if (++digit <= Maximum(c)) {
            digits = next;
            return true;
        }
        digit = c == lowest ? 1 : 0;
    }
    return false;  // the red digit ran over: the ids are used up
}

std::uint64_t ColourIds::IdOf(const IdDigits& digits) const
{
    std::uint64_t id = 0;
    for (int c = kRedChannel; c < ChannelsUsed(); ++c) {
        id += digits[static_cast<std::size_t>(c)] * Weight(c);
    }
    return id;
}

IdColour ColourIds::ColourOf(const IdDigits& digits) const
{
    // Alpha starts at 1 so the three-channel layout, whose loop stops before alpha, draws opaque;
    // a channel without bits stays 0.
    IdColour colour{0, 0, 0, 1};
    for (int c = kRedChannel; c < ChannelsUsed(); ++c) {
        const std::uint64_t max = Maximum(c);
        colour[static_cast<std::size_t>(c)] =
            max == 0 ? 0.0f
                     : static_cast<float>(static_cast<double>(digits[static_cast<std::size_t>(c)]) /
                                          static_cast<double>(max));
    }
    return colour;
}

IdColour ColourIds::StepProbeColour() const
{
    IdColour colour{};
    for (int c = kRedChannel; c < kChannelCount; ++c) {
        const std::uint64_t max = Maximum(c);
        // A channel without bits would take 1 / 0; GL would clamp it to 1.
        colour[static_cast<std::size_t>(c)] = max == 0 ? 1.0f : static_cast<float>(1.0 / static_cast<double>(max));
    }
    return colour;
}

IdColour ColourIds::LevelColour(int channel, std::uint64_t level) const
{
    IdColour colour{};
    // For a channel without bits the whole colour stays 0.
    const std::uint64_t max = Maximum(channel);
    if (max != 0) {
        colour[static_cast<std::size_t>(channel)] =
            static_cast<float>(static_cast<double>(level) / static_cast<double>(max));
    }
    return colour;
}

void ColourIds::SetSteps(const PixelBytes& steps)
{
    for (std::size_t c = 0; c < m_steps.size(); ++c) {
        // A step of 0 would make DigitOf divide by zero, so it is stored as 1.
        m_steps[c] = steps[c] == 0 ? 1 : steps[c];
    }
}

bool ColourIds::ConfirmNeeded() const
{
    return std::any_of(m_mismatch.begin(), m_mismatch.end(), [](bool m) { return m; });
}

std::uint64_t ColourIds::DigitOf(int channel, std::uint8_t byte) const
{
    // Integer division floors: with a step of 8, bytes 24..31 all read as digit 3.
    return byte / Step(channel);
}

bool ColourIds::IsHit(const PixelBytes& pixel) const
{
    // The lowest digit of any drawn id is at least 1, so a 0 byte there means no id was drawn.
    return pixel[static_cast<std::size_t>(LowestChannel())] != 0;
}

std::uint64_t ColourIds::Decode(const PixelBytes& pixel) const
{
    std::uint64_t id = 0;
    for (int c = kRedChannel; c < ChannelsUsed(); ++c) {
        // Same sum as IdOf, with the digits recovered from bytes through the calibrated steps.
        id += DigitOf(c, pixel[static_cast<std::size_t>(c)]) * Weight(c);
    }
    return id;
}

IdRange ColourIds::FallbackRange(const PixelBytes& pixel) const
{
    IdRange range;
    for (int c = kRedChannel; c < ChannelsUsed(); ++c) {
        const std::uint64_t weight = Weight(c);
        // An inexact channel could hold any digit, so it adds 0 to lo and its full maximum to hi.
        // Example: four 8-bit channels, blue inexact, steps of 1, pixel red 0, green 0, alpha 3.
        // Then lo is 3 and hi is 65025 + 3, and after the decrement the range is 2..65027.
        if (Mismatch(c)) {
            range.hi += Maximum(c) * weight;
        } else {
            const std::uint64_t digit = DigitOf(c, pixel[static_cast<std::size_t>(c)]) * weight;
            range.lo += digit;
            range.hi += digit;
        }
    }
    // Subtracting only from a nonzero end keeps the unsigned value from wrapping to its largest.
    range.lo -= range.lo != 0 ? 1 : 0;
    range.hi -= range.hi != 0 ? 1 : 0;
    return range;
}

std::uint64_t MoveNumberOfId(std::uint64_t id, std::uint64_t first, std::uint64_t group, std::uint64_t moves)
{
    if (id == 0) {
        return 0;
    }
    // A group of 0 counts as 1. Example: first 10, group 3, id 2 gives 10 + 3 + 1 = 14. That is
    // the number of index 13, the first move of the second group.
    const std::uint64_t number = first + (id - 1) * std::max<std::uint64_t>(group, 1) + 1;
    return number > moves ? 0 : number;
}

std::optional<std::uint64_t> GroupStartOfId(std::uint64_t id, std::uint64_t first, std::uint64_t group,
                                            std::uint64_t moves)
{
    if (id == 0) {
        return std::nullopt;
    }
    const std::uint64_t offset = (id - 1) * group;
    // Example with first 10, group 3, id 2: the start 13 is returned for 20 moves, and nothing for
    // 13 moves.
    if (offset + 1 > moves || first + offset >= moves) {
        return std::nullopt;
    }
    return first + offset;
}

}  // namespace toolpath
