#pragma once

// What the application's opening routes and the main frame need of the documents. The
// document, its child frame and its three views implement these; until they exist the
// application runs with no template and opens nothing.

#include "docview/command_set.h"

#include <QString>

#include <memory>
#include <string_view>
#include <vector>

class QMdiSubWindow;
class QWidget;

namespace quorel {

class IQuorelDocument {
public:
    virtual ~IQuorelDocument() = default;
    // The document's views, in the order of the child frame's columns.
    virtual std::vector<QWidget*> Views() const = 0;
    // Has the document's editor view load the pending open path.
    virtual void LoadProgramText() = 0;
    // Saves the program (an untitled document asks for a name); false when not saved.
    virtual bool OnFileSave() = 0;
    // Puts a program's bytes into the document's editor as an edit not yet saved; false
    // (after its message) when they cannot be held, or the document has no editor.
    virtual bool LoadProgramBytes(std::string_view /*bytes*/) { return false; }
};

class IDocumentTemplate {
public:
    virtual ~IDocumentTemplate() = default;
    // A new document with its child frame and views for the path (an empty path makes an
    // untitled one); null when the framework could not make it.
    virtual IQuorelDocument* OpenDocumentFile(const QString& path) = 0;
    // Brings the window of the document that already holds the file to the front, which
    // reloads the file when it changed on disk (asking first when the window holds
    // edits); false when no document holds it. One file has one document, so that no
    // save of one copy overwrites the edits of another.
    virtual bool ActivateDocumentOf(const QString& /*path*/) { return false; }
    virtual std::vector<IQuorelDocument*> Documents() const = 0;
    // The document that the child frame shows; null for a window of another kind.
    virtual IQuorelDocument* DocumentOfFrame(QMdiSubWindow* frame) const = 0;
    // Closes every document, each asking what it asks before it closes; false when the
    // user kept one (the rest stay open too).
    virtual bool CloseAllDocuments() = 0;
    // The holders of the child frame on the command route (its active view, document and
    // the frame); none for a window of another kind.
    virtual CommandRoute CommandRouteOf(QMdiSubWindow* /*frame*/) const { return {}; }
};

}  // namespace quorel
