#pragma once

// A save that failed, as the user reads it: what failed, the file, and the system's reason
// (a full disk, a read-only folder, no permission), which tells what to change before saving
// again.

#include <QString>

#include <system_error>

namespace quorel {

QString saveFailureText(const char* message, const QString& path, const std::error_code& reason);

}  // namespace quorel
