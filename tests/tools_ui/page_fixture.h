#pragma once

// A temporary program folder with Config/ for the tool pages, and services over it.

#include "tools/tool_record.h"
#include "tools/ui/tool_page_services.h"

#include "support/temp_dir.h"

#include <optional>

namespace tooltest {

class PageFixture {
public:
    PageFixture();

    tools::ui::ToolPageServices services();
    // Writes the tool into the library under its name.
    void putLibraryTool(const tools::ToolRecord& tool) const;
    // Writes the stored default tool of the unit.
    void putDefaultTool(const tools::ToolRecord& tool, bool metric) const;

    testsupport::TempDir folder;
    std::optional<tools::ToolRecord> viewTool;
    bool metric = true;
};

// A complete solid tool in the library numbering.
tools::ToolRecord solidTool(const char* name, int libraryKind);

}  // namespace tooltest
