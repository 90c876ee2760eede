#pragma once

// The part import and save-part dialogs as the document's part commands run them.

#include "app/doc/part_choices.h"

namespace quorel {

class CQuorelDoc;

// "零件" for the document: it starts from the part colour and visibility of the
// document's tool-path view (from the document's own when it has none); the colour and
// visibility controls show only while that view has a program loaded.
PartImportDialog partImportDialogFor(CQuorelDoc& document);

// "保存零件", with no parent window.
std::optional<PartExportChoice> runSavePartDialog();

}  // namespace quorel
