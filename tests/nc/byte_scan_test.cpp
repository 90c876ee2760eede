#include "nc/byte_scan.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

namespace {

// A run of number bytes is found sixteen bytes at a time: runs of every length up to
// three reads, starting anywhere, ended by every kind of byte (the bytes just outside the
// number set included), give the count the byte-by-byte test gives.
TEST(NumberBytesFrom, CountsAsTheByteTest)
{
    const std::string enders = std::string(",/:*X \r\n\x80\xff", 10) + std::string(1, '\0');
    const std::string numberBytes = "0123456789+-.";
    std::uint32_t seed = 7;
    auto next = [&seed](std::uint32_t below) {
        seed = seed * 1664525u + 1013904223u;
        return (seed >> 8) % below;
    };
    for (std::size_t run = 0; run <= 48; ++run) {
        for (const char ender : enders) {
            for (std::size_t at = 0; at < 3; ++at) {
                std::string text(at, 'G');
                for (std::size_t i = 0; i < run; ++i) {
                    text += numberBytes[next(static_cast<std::uint32_t>(numberBytes.size()))];
                }
                text += ender;
                text.append(16, '5');  // room for the last read, number bytes all
                std::size_t expected = 0;
                while (nc::isNumberChar(text[at + expected])) {
                    ++expected;
                }
                ASSERT_EQ(expected, run);
                EXPECT_EQ(nc::numberBytesFrom(text.data() + at), static_cast<int>(run))
                    << "run " << run << " ended by " << static_cast<int>(static_cast<unsigned char>(ender));
            }
        }
    }
}

}  // namespace
