/*
 * Reads each field of the gouge-check block through little-endian word accessors at fixed byte
 * offsets and writes back a clamped value where it is out of range. The block is taken by value,
 * so the caller receives a corrected copy and its own stays untouched.
 */
#include "toolpath/gouge_check_block.h"

#include "platform/le_bytes.h"

#include <algorithm>
#include <bit>
#include <cstdint>

namespace toolpath {
namespace {

constexpr std::size_t kWord = 4;
constexpr std::size_t kModeOffset = 0;
constexpr std::size_t kCountOffset = 1 * kWord;
constexpr std::size_t kStepOffset = 2 * kWord;
constexpr std::size_t kFirstFlagOffset = 3 * kWord;
// The flags fill the nine words from byte 12 up to byte 48; the end is exclusive and equals the
// distance offset.
constexpr std::size_t kFlagEnd = 12 * kWord;
constexpr std::size_t kDistanceOffset = 12 * kWord;
constexpr std::size_t kToleranceOffset = 14 * kWord;

constexpr std::int32_t kLargestMode = 2;
constexpr float kFallbackStep = 0.25f;
constexpr double kDistanceLimit = 10000.0;
constexpr double kLargestDistance = 9999.9;
constexpr double kFallbackTolerance = 0.005;
constexpr double kLargestTolerance = 0.9999;

double getF64(const settings::OverCutBlock& block, std::size_t offset)
{
    const std::uint64_t low = platform::le::getU32(block, offset);
    const std::uint64_t high = platform::le::getU32(block, offset + kWord);
    // The low word comes first in the block. Joining both words into 64 bits and reinterpreting
    // them gives the double.
    return std::bit_cast<double>(low | (high << 32));
}

void putF64(settings::OverCutBlock& block, std::size_t offset, double value)
{
    const auto bits = std::bit_cast<std::uint64_t>(value);
    platform::le::putU32(block, offset, static_cast<std::uint32_t>(bits));
    platform::le::putU32(block, offset + kWord, static_cast<std::uint32_t>(bits >> 32));
}

}  // namespace

settings::OverCutBlock clampGougeCheckBlock(settings::OverCutBlock block)
{
    using platform::le::getF32;
    using platform::le::getI32;
    using platform::le::putF32;
    using platform::le::putI32;
    putI32(block, kModeOffset, std::clamp(getI32(block, kModeOffset), 0, kLargestMode));
    // Only an exact 0 is replaced.
    if (getI32(block, kCountOffset) == 0) {
        putI32(block, kCountOffset, 1);
    }
    // Written as not-greater-than so that a NaN step is replaced as well.
    if (!(getF32(block, kStepOffset) > 0.0f)) {
        putF32(block, kStepOffset, kFallbackStep);
    }
    for (std::size_t offset = kFirstFlagOffset; offset < kFlagEnd; offset += kWord) {
        putI32(block, offset, std::clamp(getI32(block, offset), 0, 1));
    }
    const double distance = getF64(block, kDistanceOffset);
    if (distance < 0.0) {
        putF64(block, kDistanceOffset, 0.0);
    } else if (distance > kDistanceLimit) {
        putF64(block, kDistanceOffset, kLargestDistance);
    }
    const double tolerance = getF64(block, kToleranceOffset);
    // As with the step, the negated test also replaces a NaN tolerance.
    if (!(tolerance > 0.0)) {
        putF64(block, kToleranceOffset, kFallbackTolerance);
    } else if (tolerance >= 1.0) {
        putF64(block, kToleranceOffset, kLargestTolerance);
    }
    return block;
}

}  // namespace toolpath
