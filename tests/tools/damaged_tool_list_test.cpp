/*
 * Feeds damaged tool-list bytes to the reader and checks that it either refuses them or keeps only
 * complete records. The bytes start with a four-byte count, low byte first. Each record follows as
 * a text of fields split by 0x11 and ended by 0x13, then a 56-byte parameter block ended by 0x13.
 * The table test goes through CToolData::LoadToolList on a temp file and also requires that no
 * prompt is shown, while the random test calls decodeToolList on the bytes directly.
 */
#include "support/recording_prompt.h"
#include "support/temp_dir.h"
#include "tools/param_block.h"
#include "tools/tool_data.h"
#include "tools/tool_list_file.h"

#include <gtest/gtest.h>

#include <optional>
#include <random>

using namespace std::string_literals;

namespace {

// The count is written in two's complement through the uint32 cast, low byte first: -5 becomes FB
// FF FF FF, and 0x7FFFFFFF becomes FF FF FF 7F.
std::string countHeader(std::int32_t n)
{
    std::string bytes(4, '\0');
    for (int i = 0; i < 4; ++i) {
        bytes[static_cast<std::size_t>(i)] = static_cast<char>(static_cast<std::uint32_t>(n) >> (8 * i));
    }
    return bytes;
}

// Encodes a record with only its name set and returns the block's bytes as a string, so that it
// can be spliced between record ends.
std::string block(std::string name)
{
    tools::ToolRecord tool;
    tool.name = std::move(name);
    const auto b = tools::encodeParamBlock(tool);
    return std::string(reinterpret_cast<const char*>(b.data()), b.size());
}

}  // namespace

// Damaged files are refused or read as far as they hold complete records; none may make
// the reader run past its bytes (this runs under the address sanitizer).
TEST(DamagedToolList, IsRefusedOrReadPartially)
{
    struct Case {
        const char* what;
        std::string bytes;
        std::optional<std::vector<std::string>> names;  // nothing: refused
        // The expected first field, the diameter, is checked only when at least one record was
        // read.
        std::string firstDiameter = {};
    };
    // One complete record: thirteen text fields with diameter 10 first, 50 fourth and number 1
    // last, followed by the block for T1.
    const std::string good = "10\x11\x11\x11" "50\x11\x11\x11\x11\x11\x11\x11\x11\x11" "1\x13" + block("T1") + "\x13";
    // A file is refused only when its count is cut short or is not positive. A count larger than
    // the bytes hold still reads the records that are there, and a cut record is dropped while the
    // load still succeeds. Text fields are cut to 20 bytes, a NUL ends the text, and a name that
    // fills the block is cut to 24 bytes.
    const std::vector<Case> cases = {
        {"empty file", "", std::nullopt},
        {"cut inside the count", "\x02\x00"s, std::nullopt},
        {"negative count", countHeader(-5) + good, std::nullopt},
        {"huge count", countHeader(0x7FFFFFFF) + good + good, std::vector<std::string>{"T1", "T1"}, "10"},
        {"cut inside the first text", countHeader(1) + "10\x11" "2", std::vector<std::string>{}},
        {"cut inside the first block", countHeader(1) + good.substr(0, good.size() - 20), std::vector<std::string>{}},
        {"no field separators", countHeader(1) + "1234567890123456789012345\x13" + block("T1") + "\x13",
         std::vector<std::string>{"T1"}, "12345678901234567890"},
        {"no record ends at all", countHeader(3) + std::string(200, 'x'), std::vector<std::string>{}},
        {"a NUL inside the text", countHeader(1) + "8\0" "9\x11" "7\x13"s + block("T1") + "\x13",
         std::vector<std::string>{"T1"}, "8"},
        {"a block without a name terminator", countHeader(1) + "5\x13" + std::string(56, 'N') + "\x13",
         std::vector<std::string>{std::string(24, 'N')}, "5"},
        // Only the structure is judged: an empty text and 56 bytes between record ends are a record.
        {"only record ends", countHeader(2) + std::string(100, '\x13'),
         std::vector<std::string>{std::string(24, '\x13')}},
        {"garbage, then a good record", countHeader(2) + "zz\x13" "short\x13" + good, std::vector<std::string>{"T1"},
         "10"},
    };
    testsupport::TempDir dir;
    for (const auto& c : cases) {
        testsupport::RecordingPrompt prompt;
        std::vector<tools::ToolRecord> read;
        const bool ok = tools::CToolData().LoadToolList(dir.write("bad.lst", c.bytes), read, prompt);
        EXPECT_EQ(ok, c.names.has_value()) << c.what;
        EXPECT_TRUE(prompt.texts().empty()) << c.what;
        // A refused file leaves no names to compare.
        if (!ok || !c.names) {
            continue;
        }
        std::vector<std::string> names;
        for (const auto& t : read) {
            names.push_back(t.name);
        }
        EXPECT_EQ(names, *c.names) << c.what;
        if (!read.empty()) {
            EXPECT_EQ(read.front().toolDims[0], c.firstDiameter) << c.what;
        }
    }
}

TEST(DamagedToolList, RandomBytesNeverReadMoreThanTheCount)
{
    // The fixed seed makes a failing round number point to an input that can be rebuilt.
    std::mt19937 random(12);
    std::uniform_int_distribution<int> byte(0, 255);
    std::uniform_int_distribution<int> length(0, 400);
    std::uniform_int_distribution<int> count(-2, 6);
    for (int round = 0; round < 3000; ++round) {
        const std::int32_t n = count(random);
        std::string bytes = countHeader(n);
        const int size = length(random);
        for (int i = 0; i < size; ++i) {
            // Plenty of separators and record ends, so that records half form.
            const int b = byte(random);
            // Values below 40 become 0x13 and values from 40 to 79 become 0x11, about a third of
            // all bytes. The remaining values pass through unchanged.
            bytes += static_cast<char>(b < 40 ? 0x13 : b < 80 ? 0x11 : b);
        }
        const auto read = tools::decodeToolList(bytes);
        // The count is drawn from -2 to 6, and any count of 0 or below must be refused even when
        // bytes follow it.
        ASSERT_EQ(read.has_value(), n > 0) << round;
        if (read) {
            EXPECT_LE(read->size(), static_cast<std::size_t>(n)) << round;
            for (const auto& t : *read) {
                // Whatever the bytes, a name stays within kNameCapacity and a number within 20
                // bytes.
                EXPECT_LE(t.name.size(), tools::kNameCapacity);
                EXPECT_LE(t.number.size(), 20u);
            }
        }
    }
}
