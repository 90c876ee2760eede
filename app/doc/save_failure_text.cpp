/*
 * Joins the failure's message, the file's path and the system's reason, one per line.
 */
#include "app/doc/save_failure_text.h"

namespace quorel {

QString saveFailureText(const char* message, const QString& path, const std::error_code& reason)
{
    return QString::fromUtf8(message) + QStringLiteral("\n") + path + QStringLiteral("\n")
           + QString::fromStdString(reason.message());
}

}  // namespace quorel
