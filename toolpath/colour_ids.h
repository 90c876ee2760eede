#pragma once

// The arithmetic of colour-id picking, without GL: each move (or group of g consecutive
// moves) of the shown range is drawn in a colour that spells its id in the digits of the
// framebuffer's channels, and a pixel read back is turned into the id and the move again.
//
// Four-channel layout (the framebuffer has alpha bits): digits red, green, blue, alpha,
// alpha the least significant running 1..max, the others 0..max. Three-channel layout (no
// alpha): red, green, blue, blue running 1..max. So id 0, the cleared background, never
// names a move. Everything counted (ids, capacity, 2^bits, group size, id ranges) is 64-bit
// unsigned: with 32 bits of colour 2^bits neither overflows nor divides by zero.
//
// The calibration (what the display gives back for the smallest level of each channel,
// and whether every level reads back as itself) is measured by the view and handed in.

#include <array>
#include <cstdint>
#include <optional>

namespace toolpath {

// Bits of each channel of the framebuffer the ids are drawn into.
struct ChannelDepths {
    int red = 0;
    int green = 0;
    int blue = 0;
    int alpha = 0;
};

enum ColourChannel { kRedChannel = 0, kGreenChannel = 1, kBlueChannel = 2, kAlphaChannel = 3 };
inline constexpr int kChannelCount = 4;

// One pixel as read back: red, green, blue, alpha bytes.
using PixelBytes = std::array<std::uint8_t, kChannelCount>;
// The digits of an id, red first (the most significant).
using IdDigits = std::array<std::uint64_t, kChannelCount>;
// A colour as GL takes it, red, green, blue, alpha in 0..1.
using IdColour = std::array<float, kChannelCount>;

// The ids lo..hi a pixel may stand for when some channel does not read back exactly.
struct IdRange {
    std::uint64_t lo = 0;
    std::uint64_t hi = 0;
};

class ColourIds {
public:
    explicit ColourIds(ChannelDepths depths = {});

    const ChannelDepths& Depths() const { return m_depths; }
    // The largest value of a channel, 2^bits - 1 (0 without bits).
    std::uint64_t Maximum(int channel) const { return m_max[static_cast<std::size_t>(channel)]; }
    bool FourChannels() const { return Maximum(kAlphaChannel) != 0; }
    // The sum of the four channels' bits.
    int TotalBits() const;
    // How many ids there are; moves beyond them get no colour.
    std::uint64_t Capacity() const;
    // Moves per colour for a program of so many moves: moves / 2^bits, up to a whole
    // number; 0 for an empty program.
    std::uint64_t GroupSize(std::uint64_t moves) const;

    // The id after digits (all 0 before the first id); false, digits unchanged, when it
    // would be past the capacity.
    bool Advance(IdDigits& digits) const;
    // The id the digits spell.
    std::uint64_t IdOf(const IdDigits& digits) const;
    // The colour the digits are drawn in: each digit over its channel's maximum (alpha 1 in
    // the three-channel layout, where it carries nothing).
    IdColour ColourOf(const IdDigits& digits) const;
    // The probe colour: 1 / maximum per channel, 1 for a channel without bits.
    IdColour StepProbeColour() const;
    // Level v of one channel, the others 0.
    IdColour LevelColour(int channel, std::uint64_t level) const;

    // The calibration. A step of 0 counts as 1.
    void SetSteps(const PixelBytes& steps);
    std::uint8_t Step(int channel) const { return m_steps[static_cast<std::size_t>(channel)]; }
    void SetMismatch(int channel, bool mismatch) { m_mismatch[static_cast<std::size_t>(channel)] = mismatch; }
    bool Mismatch(int channel) const { return m_mismatch[static_cast<std::size_t>(channel)]; }
    // Candidates are confirmed in selection mode when any channel is inexact.
    bool ConfirmNeeded() const;

    // The digit a byte read back stands for (the byte over the channel's step).
    std::uint64_t DigitOf(int channel, std::uint8_t byte) const;
    // Whether the pixel carries an id: its least significant channel is not 0.
    bool IsHit(const PixelBytes& pixel) const;
    // The id the pixel spells (0 for the background).
    std::uint64_t Decode(const PixelBytes& pixel) const;
    // The ids the pixel may stand for, taken down by 1 each (when not 0): an exact channel
    // adds its digit to both ends, an inexact one 0 to lo and its maximum to hi.
    IdRange FallbackRange(const PixelBytes& pixel) const;

private:
    int LowestChannel() const { return FourChannels() ? kAlphaChannel : kBlueChannel; }
    int ChannelsUsed() const { return FourChannels() ? kChannelCount : kChannelCount - 1; }
    // What one unit of the channel's digit is worth in an id.
    std::uint64_t Weight(int channel) const;

    ChannelDepths m_depths;
    std::array<std::uint64_t, kChannelCount> m_max{};
    PixelBytes m_steps{1, 1, 1, 1};
    std::array<bool, kChannelCount> m_mismatch{};
};

// The move number (index + 1) id names, counted from the first shown move with group size
// g (a group's first move); 0 for id 0 and for a number above the move count.
std::uint64_t MoveNumberOfId(std::uint64_t id, std::uint64_t first, std::uint64_t group, std::uint64_t moves);
// The index of the first move of id's group; nothing for id 0, a group past the program
// or a start not below the move count.
std::optional<std::uint64_t> GroupStartOfId(std::uint64_t id, std::uint64_t first, std::uint64_t group,
                                            std::uint64_t moves);

}  // namespace toolpath
