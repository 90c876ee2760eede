/*
 * Converts between the stored page set-up record, with its paper and orientation codes, and a Qt
 * page layout. A fixed table pairs five paper codes with Qt page sizes and is searched in both
 * directions, falling back to A4 either way. Margins are in hundredths of a millimetre in the
 * record and in millimetres in the layout. A record whose size field is zero yields 10 mm margins.
 */
#include "editor/print/page_setup_mapping.h"

#include <QMarginsF>
#include <QRectF>
#include <QSizeF>

#include <cmath>
#include <cstddef>
#include <utility>

namespace editor::print {

namespace {

constexpr std::pair<int, QPageSize::PageSizeId> kPapers[] = {
    {kPaperA4, QPageSize::A4},         {kPaperLetter, QPageSize::Letter}, {kPaperA3, QPageSize::A3},
    {kPaperA5, QPageSize::A5},         {kPaperLegal, QPageSize::Legal},
};

// The record's flags: margins given, in hundredths of a millimetre.
constexpr std::uint32_t kMarginsFlag = 0x00000002;
constexpr std::uint32_t kHundredthsOfMillimetresFlag = 0x00000008;
constexpr double kHundredthsPerMm = 100.0;

double toMm(std::int32_t hundredths) { return static_cast<double>(hundredths) / kHundredthsPerMm; }
// Rounds to the nearest hundredth, so 25.4 mm stores as 2540 and 0.004 mm as 0.
std::int32_t toHundredths(double mm) { return static_cast<std::int32_t>(std::lround(mm * kHundredthsPerMm)); }

}  // namespace

QPageSize pageSizeOfPaper(int paperCode)
{
    for (const auto& [code, id] : kPapers) {
        if (code == paperCode) {
            return QPageSize(id);
        }
    }
    return QPageSize(QPageSize::A4);
}

int paperOfPageSize(const QPageSize& size)
{
    for (const auto& [code, id] : kPapers) {
        if (size.id() == id) {
            return code;
        }
    }
    return kPaperA4;
}

settings::PageRect printMargins(const settings::PageSetup& record)
{
    if (record.structSize != 0) {
        return record.margins;
    }
    return {kDefaultMarginHundredthsMm, kDefaultMarginHundredthsMm, kDefaultMarginHundredthsMm,
            kDefaultMarginHundredthsMm};
}

QPageLayout pageLayoutFrom(const settings::PageSetup& record, int paperCode, int orientation)
{
    const settings::PageRect m = printMargins(record);
    QPageLayout layout(pageSizeOfPaper(paperCode),
                       orientation == kLandscape ? QPageLayout::Landscape : QPageLayout::Portrait,
                       QMarginsF(toMm(m.left), toMm(m.top), toMm(m.right), toMm(m.bottom)), QPageLayout::Millimeter);
    // The printout places its text itself; margins larger than the paper are kept as they are.
    layout.setMode(QPageLayout::FullPageMode);
    // The mode is switched first, so setting the margins again takes them without the limits that
    // standard mode applies.
    layout.setMargins(QMarginsF(toMm(m.left), toMm(m.top), toMm(m.right), toMm(m.bottom)));
    return layout;
}

void storePageLayout(const QPageLayout& layout, settings::PageSetup& record, int& paperCode, int& orientation)
{
    const QMarginsF m = layout.margins(QPageLayout::Millimeter);
    // fullRect follows the orientation, so a landscape A4 stores a width of 29700 and a height of
    // 21000.
    const QSizeF paper = layout.fullRect(QPageLayout::Millimeter).size();
    record.structSize = static_cast<std::uint32_t>(settings::kPageSetupBlockSize);
    // OR keeps any other flag bits the record already had.
    record.flags |= kMarginsFlag | kHundredthsOfMillimetresFlag;
    record.paperWidth = toHundredths(paper.width());
    record.paperHeight = toHundredths(paper.height());
    record.margins = {toHundredths(m.left()), toHundredths(m.top()), toHundredths(m.right()), toHundredths(m.bottom())};
    paperCode = paperOfPageSize(layout.pageSize());
    orientation = layout.orientation() == QPageLayout::Landscape ? kLandscape : kPortrait;
}

}  // namespace editor::print
