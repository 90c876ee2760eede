#pragma once

// Finding the view of a kind among a document's views: the first view that is of the
// kind (or derives from it). A document with views of which none fits is reported with
// "Cannot Locate the View."; no document or no views give null silently.

#include "app/app_messages.h"
#include "app/quorel_app.h"

#include "platform/ui/message_box.h"

#include <QWidget>

#include <vector>

namespace quorel {

template <class View>
View* FindViewOfClassIn(const std::vector<QWidget*>& views)
{
    if (views.empty()) {
        return nullptr;
    }
    for (QWidget* view : views) {
        if (auto* match = dynamic_cast<View*>(view)) {
            return match;
        }
    }
    platform::ui::showMessage(QString::fromUtf8(msg::kCannotLocateView), QMessageBox::NoIcon);
    return nullptr;
}

// The view of the kind in the active child frame's document.
template <class View>
View* FindActiveViewOfClass()
{
    CQuorelApp* app = CQuorelApp::instance();
    IQuorelDocument* document = app != nullptr ? app->ActiveDocument() : nullptr;
    return document != nullptr ? FindViewOfClassIn<View>(document->Views()) : nullptr;
}

}  // namespace quorel
