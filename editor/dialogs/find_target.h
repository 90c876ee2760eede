#pragma once

// What the find and replace dialogs need of the editor view they search.

namespace editor {

class CTextEditor;

class IFindTarget {
public:
    virtual ~IFindTarget() = default;
    // The text with its caret, selection and undo history.
    virtual CTextEditor& SearchedEditor() = 0;
    // After a search or a replacement: scrolls to the selection, measures the text
    // again and redraws.
    virtual void UpdateTextExtent() = 0;
};

}  // namespace editor
