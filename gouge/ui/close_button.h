#pragma once

// 关闭 of the gouge check's windows: icon 307, never the default button, so Enter does
// nothing.

#include "controls/widgets/icon_button.h"

namespace gouge::ui {

inline constexpr int kCloseIcon = 307;

inline controls::CIconButton* makeCloseButton(QWidget* parent)
{
    auto* button = new controls::CIconButton(QStringLiteral("关闭"), parent);
    button->SetIcon(kCloseIcon);
    button->setAutoDefault(false);
    button->setDefault(false);
    return button;
}

}  // namespace gouge::ui
