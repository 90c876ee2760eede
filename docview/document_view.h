#pragma once

// The contract between a document and its views: every view of a child frame's column
// gives its command set (the first stop of the command route while it is the active
// view), is told when it becomes or stops being the active view, and may refuse its
// frame's closing.

#include "docview/command_set.h"

namespace quorel {

class DocumentView {
public:
    virtual ~DocumentView() = default;
    virtual CommandSet& ViewCommands() = 0;
    virtual void OnActivateView(bool /*active*/) {}
    virtual bool CanCloseFrame() const { return true; }
};

}  // namespace quorel
