#pragma once

// What the editor asks of the tool-path simulation of its child frame: while the
// simulation holds its editing lock or is in its program-line locate mode, the text
// cannot change; a click locates the program line in the path.

namespace editor {

class ISimulationLink {
public:
    virtual ~ISimulationLink() = default;
    virtual bool HoldsEditingLock() const = 0;
    virtual void ClearEditingLock() = 0;
    virtual bool InLocateMode() const = 0;
    // The path's move of the program line; false when the line has none.
    virtual bool LocateProgramLine(int line) = 0;
};

}  // namespace editor
