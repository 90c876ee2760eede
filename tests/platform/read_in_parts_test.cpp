#include "platform/read_in_parts.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <fcntl.h>
#include <unistd.h>

namespace {

// A file of the given size whose every 8-byte word holds its own offset, so a part read to
// the wrong place or a byte lost at a part's edge shows.
std::filesystem::path numberedFile(std::size_t size)
{
    const std::filesystem::path file = std::filesystem::temp_directory_path() /
                                       ("read_in_parts_" + std::to_string(::getpid()) + "_" + std::to_string(size));
    std::string bytes(size, '\0');
    for (std::uint64_t at = 0; at < size; at += 8) {
        std::memcpy(bytes.data() + at, &at, std::min<std::size_t>(8, size - at));
    }
    std::ofstream(file, std::ios::binary) << bytes;
    return file;
}

struct ReadCase {
    std::size_t fileSize;
    std::size_t asked;
};

class ReadFileStart : public ::testing::TestWithParam<ReadCase> {};

// Small and big files (one part and several, sizes off the parts' boundaries), read whole
// or asked for more than they hold: the bytes from the start, in place, and the file's
// offset left where it was.
TEST_P(ReadFileStart, ReadsTheBytesInPlaceUpToTheFilesEnd)
{
    const ReadCase c = GetParam();
    const std::filesystem::path file = numberedFile(c.fileSize);
    std::string expected(c.fileSize, '\0');
    std::ifstream(file, std::ios::binary).read(expected.data(), static_cast<std::streamsize>(c.fileSize));
    const int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
    ASSERT_GE(fd, 0);
    std::vector<char> data(c.asked + 1, 'z');
    const std::int64_t got = platform::readFileStart(fd, data.data(), c.asked);
    EXPECT_EQ(::lseek(fd, 0, SEEK_CUR), 0);
    ::close(fd);
    std::filesystem::remove(file);
    const std::size_t expectedLength = std::min(c.fileSize, c.asked);
    ASSERT_EQ(got, static_cast<std::int64_t>(expectedLength)) << c.fileSize << " " << c.asked;
    EXPECT_TRUE(std::string_view(data.data(), expectedLength) == std::string_view(expected).substr(0, expectedLength));
    EXPECT_EQ(data[c.asked], 'z');  // nothing written past what was asked
}

constexpr std::size_t kBig = platform::kReadInPartsFrom;

INSTANTIATE_TEST_SUITE_P(Sizes, ReadFileStart,
                         ::testing::Values(ReadCase{0, 0}, ReadCase{100, 100}, ReadCase{100, 4096},
                                           ReadCase{kBig - 1, kBig - 1}, ReadCase{2 * kBig + 12345, 2 * kBig + 12345},
                                           ReadCase{2 * kBig + 12345, 2 * kBig + 12345 + 40'000'000},
                                           ReadCase{2 * kBig + 12345, kBig + 7}));

}  // namespace
