/*
 * Tests the mapping between stored paper codes and Qt page sizes, and between the stored
 * page-setup record and a QPageLayout. A table of named cases checks each paper code in both
 * directions. An unknown code or size falls back to A4, and a record with margins and orientation
 * goes into a layout and comes back unchanged through storePageLayout.
 */
#include "editor/print/page_setup_mapping.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using namespace editor::print;

struct PaperCase {
    const char* name;
    int code;
    QPageSize::PageSizeId size;
};

class PaperCodes : public testing::TestWithParam<PaperCase> {};

// Each row is checked in both directions, so code 9 must give A4 and A4 must give 9; a size that
// maps to one code but back to another fails here.
TEST_P(PaperCodes, MapToTheirPageSizeAndBack)
{
    EXPECT_EQ(pageSizeOfPaper(GetParam().code).id(), GetParam().size);
    EXPECT_EQ(paperOfPageSize(QPageSize(GetParam().size)), GetParam().code);
}

INSTANTIATE_TEST_SUITE_P(Codes, PaperCodes,
                         testing::Values(PaperCase{"A4", 9, QPageSize::A4}, PaperCase{"Letter", 1, QPageSize::Letter},
                                         PaperCase{"A3", 8, QPageSize::A3}, PaperCase{"A5", 11, QPageSize::A5},
                                         PaperCase{"Legal", 5, QPageSize::Legal}),
                         [](const testing::TestParamInfo<PaperCase>& info) { return std::string(info.param.name); });

TEST(PageSetupMapping, AnUnknownPaperIsA4)
{
    EXPECT_EQ(pageSizeOfPaper(70).id(), QPageSize::A4);
    // B5 is not among the table's sizes, so it falls back to A4's code, just as the unknown code
    // 70 falls back to A4.
    EXPECT_EQ(paperOfPageSize(QPageSize(QPageSize::B5)), kPaperA4);
}

// The record's margins are hundredths of a millimetre; a record never filled has 10 mm.
TEST(PageSetupMapping, MarginsAndOrientationGoBothWays)
{
    settings::PageSetup record;
    EXPECT_EQ(pageLayoutFrom(record, kPaperA4, kPortrait).margins(QPageLayout::Millimeter), QMarginsF(10, 10, 10, 10));
    record.structSize = 84;
    // 1250 hundredths become 12.5 mm and 3175 become 31.75 mm, and storing the layout must give
    // back the same integers.
    record.margins = {1250, 500, 2000, 3175};
    const QPageLayout layout = pageLayoutFrom(record, kPaperLetter, kLandscape);
    EXPECT_EQ(layout.orientation(), QPageLayout::Landscape);
    EXPECT_EQ(layout.pageSize().id(), QPageSize::Letter);
    EXPECT_EQ(layout.margins(QPageLayout::Millimeter), QMarginsF(12.5, 5, 20, 31.75));
    settings::PageSetup back;
    int paper = 0;
    int orientation = 0;
    storePageLayout(layout, back, paper, orientation);
    EXPECT_EQ(back.structSize, 84u);
    EXPECT_EQ(back.margins, record.margins);
    EXPECT_EQ(paper, kPaperLetter);
    EXPECT_EQ(orientation, kLandscape);
}

}  // namespace
