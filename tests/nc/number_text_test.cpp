/*
 * Checks the readers that take a number from the front of a text. ParseLeadingFloat is checked
 * against a table, including overflow and underflow, and under a comma-decimal locale.
 * ParseLeadingInt is checked on blanks, signs, empty text and an oversized value.
 */
#include "nc/number_text.h"

#include <gtest/gtest.h>

#include <clocale>
#include <optional>
#include <string>

namespace {

struct FloatCase {
    std::string text;
    std::optional<float> value;
};

TEST(NumberText, FloatsReadAsTheCLibraryReadsThem)
{
    // Leading blanks are skipped and reading stops at the first byte that cannot extend the
    // number, so "1,5" gives 1 and "1.2.3" gives 1.2. Text with no digits gives 0. Only overflow
    // gives nullopt: 1 followed by 39 zeros is 1e39, past float's largest value of about 3.4e38.
    // Underflow past 400 zeros gives 0 instead.
    const FloatCase cases[] = {
        {"12.345", 12.345f}, {"-0.5", -0.5f},       {"+7", 7.0f},      {".25", 0.25f},     {"5.", 5.0f},
        {"  3X", 3.0f},      {"1,5", 1.0f},         {"1.2.3", 1.2f},   {"-", 0.0f},        {"X1", 0.0f},
        {"", 0.0f},          {"0.1", 0.1f},         {"123456789012345678", 123456789012345678.0f},
        {"0." + std::string(30, '0') + "1", 1e-31f},
        {std::string(400, '9'), std::nullopt},      {"1" + std::string(39, '0'), std::nullopt},
        {"0." + std::string(400, '0') + "1", 0.0f},
    };
    for (const FloatCase& c : cases) {
        EXPECT_EQ(nc::ParseLeadingFloat(c.text), c.value) << c.text;
    }
}

// The point stays the decimal point whatever the process locale says.
TEST(NumberText, LocaleDoesNotMatter)
{
    // The name is copied into a string before switching, because a later setlocale call may
    // overwrite the text it returned.
    const char* old = std::setlocale(LC_NUMERIC, nullptr);
    const std::string saved = old ? old : "C";
    if (std::setlocale(LC_NUMERIC, "de_DE.UTF-8") == nullptr) {
        GTEST_SKIP() << "no comma-decimal locale";
    }
    EXPECT_EQ(nc::ParseLeadingFloat("1.5"), 1.5f);
    // EXPECT_EQ does not abort the test, so this restore runs whenever the switch above succeeded.
    std::setlocale(LC_NUMERIC, saved.c_str());
}

TEST(NumberText, IntegersStopAtTheFirstOtherByte)
{
    EXPECT_EQ(nc::ParseLeadingInt("81"), 81);
    // The leading blank is skipped, and the blank after the 8 ends the number.
    EXPECT_EQ(nc::ParseLeadingInt(" 8 1"), 8);
    EXPECT_EQ(nc::ParseLeadingInt("-3"), -3);
    EXPECT_EQ(nc::ParseLeadingInt(""), 0);
    // This value is too large for the result, so nullopt comes back rather than a truncated
    // number.
    EXPECT_EQ(nc::ParseLeadingInt("99999999999"), std::nullopt);
}

}  // namespace
