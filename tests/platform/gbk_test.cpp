#include "platform/gbk.h"

#include <gtest/gtest.h>

TEST(Gbk, ConvertsBothWays)
{
    const std::string gbk = "\xCE\xC4\xBC\xFE\xB2\xBB\xB4\xE6\xD4\xDA\xBB\xF2\xCB\xF0\xBB\xB5";
    EXPECT_EQ(platform::utf8ToGbk("文件不存在或损坏"), gbk);
    EXPECT_EQ(platform::gbkToUtf8(gbk), "文件不存在或损坏");
    EXPECT_EQ(platform::fromGbk("G01 X1.5 (\xB5\xB6\xBE\xDF)"), QStringLiteral("G01 X1.5 (刀具)"));
    EXPECT_EQ(platform::toGbk(QStringLiteral("(刀具)")), "(\xB5\xB6\xBE\xDF)");
}

TEST(Gbk, TextToGbkIsWhatTheConverterGivesForAsciiAndMixedText)
{
    // Plain ASCII takes a shorter way than text with other characters; both must agree
    // with the converter, control bytes and the last ASCII character included.
    // Long texts are narrowed a block at a time: a character beyond ASCII in a later
    // block, or at a block's last place, still counts.
    const QString longAscii = QStringLiteral("G1 X1.5 Y2\r\n").repeated(300);
    for (const QString& text : {QStringLiteral("G01 X1.5\r\nM30\t\x01\x7f"), QStringLiteral("X1\r\n(刀具) \x7f"),
                                QStringLiteral("\u00e9"), QString(), longAscii, longAscii + QStringLiteral("(刀)"),
                                QString(1023, QLatin1Char('X')) + QStringLiteral("\u0100") + longAscii}) {
        const QByteArray utf8 = text.toUtf8();
        const std::string expected = platform::utf8ToGbk(std::string_view(utf8.constData(), static_cast<std::size_t>(utf8.size())));
        EXPECT_EQ(platform::toGbk(text), expected) << text.left(40).toStdString();
        // Written into a string that held other bytes: they are replaced, in its memory
        // when it has room.
        std::string into = "previous bytes";
        into.reserve(8192);
        const char* memory = into.data();
        platform::toGbk(text, into);
        EXPECT_EQ(into, expected) << text.left(40).toStdString();
        if (text == longAscii) {
            EXPECT_EQ(into.data(), memory);
        }
    }
}

TEST(Gbk, BrokenSequencesAreReplacedAndTheRestFollows)
{
    struct Case {
        std::string gbk;
        std::string utf8;
    };
    const Case cases[] = {
        {"A\xFF" "B", "A\xEF\xBF\xBD" "B"},                 // a byte that starts nothing
        {"X1\xB5", "X1\xEF\xBF\xBD"},                    // a lead byte cut at the end
        {"\xB5\xB6\x80Z", "刀\xE2\x82\xAC" "Z"},         // glibc maps 0x80 to the euro sign
        {std::string("N1\0N2", 5), std::string("N1\0N2", 5)},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(platform::gbkToUtf8(c.gbk), c.utf8);
    }
}

TEST(Gbk, CharactersGbkCannotHoldBecomeOneQuestionMarkEach)
{
    EXPECT_EQ(platform::utf8ToGbk("a\xF0\x9F\x98\x80" "b"), "a?b");
    EXPECT_EQ(platform::utf8ToGbk(""), "");
}
