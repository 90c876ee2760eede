#pragma once

// The program's stored fonts (the 60-byte font records of the settings files) as Qt fonts
// and back. The classic Chinese faces 宋体 and 新宋体 are rarely installed here: they fall
// back to an installed CJK face.

#include "settings/log_font.h"

#include <QFont>

namespace editor {

QFont toQFont(const settings::LogFont& font);
// height holds the pixel height as a character height (negative), as the font dialog
// stores it; face names go back in GBK.
settings::LogFont toLogFont(const QFont& font);

}  // namespace editor
