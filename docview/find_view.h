#pragma once

// Finding the view of a kind among a document's views: the first that is of the kind (or
// derives from it). Asked to report, a document with views of which none fits says
// "Cannot Locate the View."; no views give null silently.

#include "platform/ui/message_box.h"

#include <QPointer>
#include <QWidget>

#include <vector>

namespace quorel {

inline constexpr const char* kCannotLocateView = "Cannot Locate the View.\r\n";

enum class MissingView { Quiet, Report };

template <class View, class Widget>
View* FindViewOfClass(const std::vector<Widget>& views, MissingView missing = MissingView::Quiet)
{
    if (views.empty()) {
        return nullptr;
    }
    for (QWidget* view : views) {
        if (auto* match = dynamic_cast<View*>(view)) {
            return match;
        }
    }
    if (missing == MissingView::Report) {
        platform::ui::showMessage(QString::fromUtf8(kCannotLocateView), QMessageBox::NoIcon);
    }
    return nullptr;
}

}  // namespace quorel
