#pragma once

// The one box that says a file could not be written: "无法保存 <file>: <reason>".

#include <filesystem>
#include <system_error>

class QWidget;

namespace quorel {

// Shows the box, owned by owner (none: the application's), when ec holds an error;
// returns whether it did.
bool ShowSaveFailure(const std::filesystem::path& file, const std::error_code& ec, QWidget* owner = nullptr);

}  // namespace quorel
