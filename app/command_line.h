#pragma once

// The program's command line: at most one NC program file to open.

#include <QString>
#include <QStringList>

namespace quorel {

// The longest file name the opening routes take, in characters.
inline constexpr qsizetype kMaxFileNameLength = 254;

// The file named on the command line (the first positional argument); empty when none.
QString commandLineFile(const QStringList& arguments);

// A file name of 1 to 254 characters; anything else is refused with "无效文件名".
bool isValidFileNameLength(const QString& name);

}  // namespace quorel
