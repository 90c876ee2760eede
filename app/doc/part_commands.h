#pragma once

// The document's part commands: import a part model (IGES, STEP, STL) after the part
// import dialog, and save the part as an STL file after the save-part dialog. Both run
// on worker threads (PartIoRun) while the status bar shows their progress.

#include "app/doc/part_choices.h"
#include "app/doc/part_io_status.h"
#include "app/doc/quorel_doc.h"

#include <string>

namespace quorel {

// Import: asks, checks the path, and imports unless only the colour or visibility
// changed (then the views are refreshed) or nothing changed at all.
void ImportPart(CQuorelDoc& doc, const PartIoStatus& status, const PartImportDialog& dialog);
// Export: "当前没有零件实体" without a part; otherwise asks and exports.
void SavePart(CQuorelDoc& doc, const PartIoStatus& status, const PartExportDialog& dialog);

// A tolerance text that is not a number above 0 becomes "0.05".
std::string partToleranceText(const std::string& typed);
// The number a tolerance text starts with (blanks and a plus sign skipped), 0 for none.
double partToleranceValue(const std::string& text);

}  // namespace quorel
