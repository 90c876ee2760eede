/*
 * Checks the combo that lists letters with their colours: its item order, the colour it looks up
 * for a letter, and what DrawItem paints in the item's bar. The fixture gives every item a
 * distinct colour and hands the combo a pointer to its own table. Later edits to that table reach
 * the combo without a new SetColors call.
 */
#include "editor/dialogs/choice_dialogs.h"
#include "editor/dialogs/letter_color_combo.h"

#include "settings/key_table.h"

#include <QImage>
#include <QPainter>
#include <gtest/gtest.h>

namespace {

// The item rectangle the tests draw into; barPixel samples it at a quarter of its width and half
// its height.
constexpr QRect kItem(0, 0, 40, 16);

struct LetterComboTest : testing::Test {
    LetterComboTest()
    {
        for (std::size_t i = 0; i < colours.size(); ++i) {
            // Red and blue vary with the index, so any mix-up between items would show.
            colours[i] = settings::Colour::rgb(static_cast<std::uint8_t>(10 + i), 200, static_cast<std::uint8_t>(i));
        }
        combo.SetColors(colours.data());
    }
    // Item index drawn on white; the pixel in the middle of the bar.
    QColor barPixel(int index)
    {
        QImage image(kItem.size(), QImage::Format_RGB32);
        image.fill(Qt::white);
        QPainter painter(&image);
        combo.DrawItem(painter, index, kItem, false);
        painter.end();
        return image.pixelColor(kItem.width() / 4, kItem.height() / 2);
    }

    settings::LetterColours colours;
    editor::CLetterColorComboBox combo;
};

TEST_F(LetterComboTest, ItemsAreTheLettersInColourIndexOrder)
{
    ASSERT_EQ(combo.count(), 29);
    struct Case {
        const char* name;
        int item;
        const char* text;
    };
    for (const Case& c : {Case{"first letter", 0, "A"}, Case{"last letter", 25, "Z"}, Case{"percent", 26, "%"},
                          Case{"pound", 27, "#"}, Case{"slash", 28, "/"}}) {
        EXPECT_EQ(combo.itemText(c.item), QString::fromLatin1(c.text)) << c.name;
        EXPECT_EQ(combo.GetLetterColor(QString::fromLatin1(c.text)), colours[static_cast<std::size_t>(c.item)]) << c.name;
    }
    // The lookup ignores case: a lower-case letter finds the same entry as its capital.
    EXPECT_EQ(combo.GetLetterColor(QStringLiteral("n")), colours[13]);
}

TEST_F(LetterComboTest, TheBarShowsTheLettersColourAndOtherTextsAreBlack)
{
    EXPECT_EQ(barPixel(13), editor::toQColor(colours[13]));
    // Texts that are not one of the listed letters draw the bar black.
    combo.setItemText(13, QStringLiteral("N1"));
    EXPECT_EQ(barPixel(13), QColor(Qt::black));
    combo.setItemText(13, QStringLiteral("?"));
    EXPECT_EQ(barPixel(13), QColor(Qt::black));
}

TEST_F(LetterComboTest, TheOwnersChangesShowAtTheNextDraw)
{
    colours[0] = settings::Colour::rgb(1, 2, 3);
    EXPECT_EQ(barPixel(0), QColor(1, 2, 3));
}

TEST_F(LetterComboTest, ColourModeOffDrawsBlankItemsAndKeepsTheSelection)
{
    combo.setCurrentIndex(5);
    combo.SetColorMode(false);
    EXPECT_EQ(barPixel(5), QColor(Qt::white));
    EXPECT_EQ(combo.currentIndex(), 5);
    combo.SetColorMode(true);
    EXPECT_EQ(barPixel(5), editor::toQColor(colours[5]));
}

TEST_F(LetterComboTest, WithoutATableNothingIsDrawn)
{
    editor::CLetterColorComboBox bare;
    EXPECT_EQ(bare.GetLetterColor(QStringLiteral("A")), settings::Colour{});
    QImage image(kItem.size(), QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    // Even when drawn with its last argument true, a combo with no table leaves the item white,
    // and its lookup returns a default Colour.
    bare.DrawItem(painter, 0, kItem, true);
    painter.end();
    EXPECT_EQ(image.pixelColor(kItem.width() / 4, kItem.height() / 2), QColor(Qt::white));
}

}  // namespace
