#pragma once

// The stored page set-up (the 84-byte record with its margins in hundredths of a
// millimetre, and the paper size and orientation codes of Editor.ini) as a Qt page
// layout and back.

#include "settings/page_setup.h"

#include <QPageLayout>

namespace editor::print {

// Paper codes as the printer settings store them.
inline constexpr int kPaperLetter = 1;
inline constexpr int kPaperLegal = 5;
inline constexpr int kPaperA3 = 8;
inline constexpr int kPaperA4 = 9;
inline constexpr int kPaperA5 = 11;
inline constexpr int kPortrait = 1;
inline constexpr int kLandscape = 2;
// Margins of a record that was never filled: 10 mm on every side.
inline constexpr int kDefaultMarginHundredthsMm = 1000;

// Page size of a paper code; A4 for a code this table does not know.
QPageSize pageSizeOfPaper(int paperCode);
// Paper code of a page size; A4's for a size the table does not know.
int paperOfPageSize(const QPageSize& size);

// The record's margins (the default ones while the record was never filled), the paper
// and orientation codes, as a layout.
QPageLayout pageLayoutFrom(const settings::PageSetup& record, int paperCode, int orientation);

// The margins the printout uses: the record's once it was filled, else the default ones.
settings::PageRect printMargins(const settings::PageSetup& record);

// Stores a layout into the record (filled: size field 84, margins in hundredths of a
// millimetre, paper size) and the paper and orientation codes.
void storePageLayout(const QPageLayout& layout, settings::PageSetup& record, int& paperCode, int& orientation);

}  // namespace editor::print
