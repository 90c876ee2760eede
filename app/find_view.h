#pragma once

// The view of a kind in the active document, through the one finder of docview: a
// document whose views have none of the kind is reported with "Cannot Locate the View.";
// no document or no views give null silently.

#include "app/quorel_app.h"

#include "docview/find_view.h"

#include <QWidget>

#include <vector>

namespace quorel {

// The view of the kind among views; reports a document whose views have none of it.
template <class View>
View* FindViewOfClassIn(const std::vector<QWidget*>& views)
{
    return FindViewOfClass<View>(views, MissingView::Report);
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
