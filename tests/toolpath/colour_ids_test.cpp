// Colour-id picking's arithmetic: the layouts the channel depths give, the group size,
// the ids walked through every carry and read back from the bytes a display returns, and
// the id range an inexact channel leaves.
#include "toolpath/colour_ids.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <optional>

namespace {

using toolpath::ChannelDepths;
using toolpath::ColourIds;
using toolpath::IdDigits;
using toolpath::PixelBytes;

// What an 8-bit-per-channel display stores for a colour component.
std::uint8_t storedByte(float component) { return static_cast<std::uint8_t>(std::lround(component * 255.0f)); }

// All four components are stored, alpha included, even for layouts without an alpha depth.
PixelBytes stored(const toolpath::IdColour& colour)
{
    return {storedByte(colour[0]), storedByte(colour[1]), storedByte(colour[2]), storedByte(colour[3])};
}

// The ids calibrated as the step probe finds them on such a display.
ColourIds calibrated(ChannelDepths depths)
{
    // The steps are set from the probe colour as the display would store it, so the rounding of
    // storedByte is what the later decodes must undo.
    ColourIds ids(depths);
    ids.SetSteps(stored(ids.StepProbeColour()));
    return ids;
}

// The lowest channel loses its zero value: 5,6,5 gives 32*64*31 = 63,488, and 8,8,8,8 gives
// 256*256*256*255. There are four channels only when alpha has a depth; 1,1,1,1 gives 2*2*2*1 = 8,
// and all zero depths give 0.
TEST(ColourIds, TheDepthsChooseTheLayoutAndItsCapacity)
{
    struct Case {
        ChannelDepths depths;
        bool fourChannels;
        std::uint64_t capacity;
    };
    for (const Case& c : {Case{{5, 6, 5, 0}, false, 63'488}, Case{{8, 8, 8, 8}, true, 4'278'190'080},
                          Case{{8, 8, 8, 0}, false, 256 * 256 * 255}, Case{{2, 2, 2, 0}, false, 48},
                          Case{{1, 1, 1, 1}, true, 8}, Case{{0, 0, 0, 0}, false, 0}}) {
        const ColourIds ids(c.depths);
        SCOPED_TRACE(c.capacity);
        EXPECT_EQ(ids.FourChannels(), c.fourChannels);
        EXPECT_EQ(ids.Capacity(), c.capacity);
    }
}

TEST(ColourIds, SixteenBitColourSpellsIdsInRedGreenAndBlue)
{
    const ColourIds ids({5, 6, 5, 0});
    for (const IdDigits& d : {IdDigits{0, 0, 1, 0}, IdDigits{2, 3, 4, 0}, IdDigits{31, 63, 31, 0}}) {
        // For {2, 3, 4}: (2*64 + 3)*31 + 4 = 4065; blue's digit counts up from 1 in base 31.
        EXPECT_EQ(ids.IdOf(d), (d[0] * 64 + d[1]) * 31 + d[2]);
    }
}

TEST(ColourIds, TheGroupSizeIsTheMovesOverTwoToTheBitsTakenUp)
{
    struct Case {
        ChannelDepths depths;
        std::uint64_t moves;
        std::uint64_t group;
    };
    constexpr std::uint64_t k2To32 = std::uint64_t{1} << 32;
    // The divisor is 2 to the sum of the depths, not the capacity: 5,6,5 takes 65,536 moves in
    // groups of 1 although only 63,488 ids exist. It rounds up (20 moves over 16 gives 2), and
    // 16,16,16,16, at 64 bits, still gives 1 for 7 moves.
    for (const Case& c : {Case{{8, 8, 8, 8}, 0, 0}, Case{{8, 8, 8, 8}, 1, 1}, Case{{8, 8, 8, 8}, 5'000'000, 1},
                          Case{{8, 8, 8, 8}, k2To32, 1}, Case{{8, 8, 8, 8}, k2To32 + 1, 2},
                          Case{{5, 6, 5, 0}, 65'536, 1}, Case{{5, 6, 5, 0}, 65'537, 2}, Case{{1, 1, 1, 1}, 20, 2},
                          Case{{1, 1, 1, 1}, 16, 1}, Case{{16, 16, 16, 16}, 7, 1}, Case{{16, 16, 16, 16}, 0, 0}}) {
        SCOPED_TRACE(c.moves);
        EXPECT_EQ(ColourIds(c.depths).GroupSize(c.moves), c.group);
    }
}

TEST(ColourIds, TheBackgroundAndAPixelWithoutItsLowestDigitNeverDecodeToAMove)
{
    for (const ChannelDepths depths : {ChannelDepths{8, 8, 8, 8}, ChannelDepths{8, 8, 8, 0}, ChannelDepths{5, 6, 5, 0}}) {
        const ColourIds ids = calibrated(depths);
        EXPECT_FALSE(ids.IsHit({0, 0, 0, 0}));
        EXPECT_EQ(ids.Decode({0, 0, 0, 0}), 0u);
        EXPECT_EQ(toolpath::MoveNumberOfId(ids.Decode({0, 0, 0, 0}), 0, 1, 100), 0u);
        // The lowest digit is alpha's with four channels and blue's with three, and a zero there
        // is never a hit.
        const PixelBytes noLowest = ids.FourChannels() ? PixelBytes{255, 255, 255, 0} : PixelBytes{255, 255, 0, 255};
        EXPECT_FALSE(ids.IsHit(noLowest));
    }
}

// Every id of a small layout in drawing order: each is the one after the last, and the
// bytes of its colour read back as it, through every carry, until the capacity.
TEST(ColourIds, EveryIdIsDrawnAndReadBackThroughEveryCarryUpToTheCapacity)
{
    for (const ChannelDepths depths : {ChannelDepths{2, 1, 2, 1}, ChannelDepths{2, 2, 2, 0}, ChannelDepths{5, 6, 5, 0},
                                       ChannelDepths{1, 3, 1, 2}}) {
        const ColourIds ids = calibrated(depths);
        SCOPED_TRACE(ids.Capacity());
        IdDigits digits{};
        std::uint64_t count = 0;
        // Advance starts from all-zero digits and returns false once the last id is reached, so
        // the count is the number of ids drawn.
        while (ids.Advance(digits)) {
            ++count;
            ASSERT_EQ(ids.IdOf(digits), count);
            const PixelBytes pixel = stored(ids.ColourOf(digits));
            ASSERT_TRUE(ids.IsHit(pixel));
            ASSERT_EQ(ids.Decode(pixel), count);
        }
        EXPECT_EQ(count, ids.Capacity());
        EXPECT_EQ(ids.IdOf(digits), ids.Capacity()) << "the last id stays when the ids are used up";
    }
}

TEST(ColourIds, ThirtyTwoBitIdsCarryFromAlphaUpToRed)
{
    const ColourIds ids = calibrated({8, 8, 8, 8});
    struct Case {
        IdDigits before;
        IdDigits after;
    };
    // Alpha, the lowest digit, runs 1 to 255 and then restarts at 1; the higher digits run 0 to
    // 255, so {0,0,0,255} becomes {0,0,1,1}.
    for (const Case& c : {Case{{0, 0, 0, 0}, {0, 0, 0, 1}}, Case{{0, 0, 0, 254}, {0, 0, 0, 255}},
                          Case{{0, 0, 0, 255}, {0, 0, 1, 1}}, Case{{0, 0, 255, 255}, {0, 1, 0, 1}},
                          Case{{0, 255, 255, 255}, {1, 0, 0, 1}}, Case{{254, 255, 255, 255}, {255, 0, 0, 1}}}) {
        IdDigits digits = c.before;
        ASSERT_TRUE(ids.Advance(digits));
        EXPECT_EQ(digits, c.after);
        EXPECT_EQ(ids.IdOf(digits), ids.IdOf(c.before) + 1);
        EXPECT_EQ(ids.Decode(stored(ids.ColourOf(digits))), ids.IdOf(digits));
    }
    IdDigits last{255, 255, 255, 255};
    // All 255s decode to ((255*256 + 255)*256 + 255)*255 + 255 = 4,278,190,080, the capacity.
    EXPECT_EQ(ids.Decode({255, 255, 255, 255}), ids.Capacity());
    EXPECT_EQ(ids.Decode({0, 0, 0, 1}), 1u);
    EXPECT_FALSE(ids.Advance(last));
    EXPECT_EQ(last, (IdDigits{255, 255, 255, 255}));
}

TEST(ColourIds, ABytePerStepIsOneDigitAndAStepOfZeroCountsAsOne)
{
    ColourIds ids({5, 6, 5, 0});
    // Red's step of 8 and green's of 4 make 24 and 20 the digits 3 and 5; blue's step of 0 is read
    // as 1, so 7 stays 7.
    ids.SetSteps({8, 4, 0, 0});
    EXPECT_EQ(ids.Step(toolpath::kBlueChannel), 1);
    EXPECT_EQ(ids.Decode({8 * 3, 4 * 5, 7, 0}), (3u * 64 + 5) * 31 + 7);
    EXPECT_EQ(ids.DigitOf(toolpath::kRedChannel, 15), 1u) << "integer division";
}

TEST(ColourIds, AnInexactChannelWidensTheIdsAPixelMayStandFor)
{
    struct Case {
        ChannelDepths depths;
        int inexact;  // a channel, or -1
        PixelBytes pixel;
        std::uint64_t lo;
        std::uint64_t hi;
    };
    constexpr std::uint64_t kRed8 = 256ull * 256 * 255;
    constexpr std::uint64_t kGreen8 = 256ull * 255;
    const std::uint64_t exact8 = 1 * kRed8 + 2 * kGreen8 + 3 * 255 + 4;
    const std::uint64_t exact565 = (3ull * 64 + 5) * 31 + 7;
    for (const Case& c : {
             // The bounds are one below the decoded ids, so an exact pixel gives lo = hi = exact8
             // - 1. An inexact channel's digit is taken over its whole span: blue 0 to 255 moves
             // the bound by -3*255 and +252*255, and alpha in 8,8,8,8 spans 1 to 255, giving 0 to
             // 254.
             Case{{8, 8, 8, 8}, -1, {1, 2, 3, 4}, exact8 - 1, exact8 - 1},
             Case{{8, 8, 8, 8}, toolpath::kBlueChannel, {1, 2, 3, 4}, exact8 - 3 * 255 - 1, exact8 - 3 * 255 + 255 * 255 - 1},
             Case{{8, 8, 8, 8}, toolpath::kRedChannel, {1, 2, 3, 4}, exact8 - kRed8 - 1, exact8 + 254 * kRed8 - 1},
             Case{{8, 8, 8, 8}, toolpath::kAlphaChannel, {0, 0, 0, 9}, 0, 254},
             Case{{5, 6, 5, 0}, toolpath::kGreenChannel, {3, 5, 7, 0}, exact565 - 5 * 31 - 1, exact565 + 58 * 31 - 1},
             Case{{5, 6, 5, 0}, toolpath::kAlphaChannel, {3, 5, 7, 200}, exact565 - 1, exact565 - 1},
         }) {
        ColourIds ids(c.depths);
        if (c.inexact >= 0) {
            ids.SetMismatch(c.inexact, true);
        }
        SCOPED_TRACE(c.inexact);
        EXPECT_EQ(ids.ConfirmNeeded(), c.inexact >= 0);
        const toolpath::IdRange range = ids.FallbackRange(c.pixel);
        EXPECT_EQ(range.lo, c.lo);
        EXPECT_EQ(range.hi, c.hi);
    }
}

// Ids count from one within the shown moves: the group start is first + (id - 1) * group, so id 3,
// first 4, group 1 gives 6, and id 3, group 4 gives 8. The move number is that start plus one. An
// id of 0, a start at or past the moves, or an empty program gives 0 and no group start.
TEST(ColourIds, AnIdNamesTheFirstMoveOfItsGroupCountedFromTheFirstShownMove)
{
    struct Case {
        std::uint64_t id, first, group, moves;
        std::uint64_t number;
        std::optional<std::uint64_t> groupStart;
    };
    for (const Case& c : {
             Case{0, 0, 1, 10, 0, std::nullopt},   // the background
             Case{1, 0, 1, 10, 1, 0},              // the first move
             Case{10, 0, 1, 10, 10, 9},            // the last move
             Case{11, 0, 1, 10, 0, std::nullopt},  // past the program
             Case{3, 4, 1, 10, 7, 6},              // from the first shown move
             Case{3, 0, 4, 10, 9, 8},              // the third group of four
             Case{4, 0, 4, 10, 0, std::nullopt},   // a group that would start past the moves
             Case{1, 0, 0, 0, 0, std::nullopt},    // an empty program
         }) {
        SCOPED_TRACE(c.id);
        EXPECT_EQ(toolpath::MoveNumberOfId(c.id, c.first, c.group, c.moves), c.number);
        EXPECT_EQ(toolpath::GroupStartOfId(c.id, c.first, c.group, c.moves), c.groupStart);
    }
}

}  // namespace
