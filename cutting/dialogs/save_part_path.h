#pragma once

// The file the save-part dialog names: the file type's extension, the path composed from
// the folder and the file name, and the checks that refuse them, in the dialog's order.

#include <QString>

namespace cutting::dialogs {

// The extension of the last name in path: from its last '.' on, unless a blank follows
// that point; empty when there is none.
QString pathExtension(const QString& path);

// The extension a file type's text names: ".stl" from "STL Files (*.stl)", ".*" from
// "All Files (*.*)"; ".*" when the text holds no "(*" with a character before ")".
QString filterExtension(const QString& typeText);

// folder, a "/" unless folder ends in one, and name; a name without an extension gets
// filterExt, or ".stl" when that is ".*" or empty.
QString composeSavePartPath(const QString& folder, const QString& name, const QString& filterExt);

// The path to write, or the message that refuses the folder and name (a folder that does
// not exist, an empty or too long name, a path too long).
struct SavePartTarget {
    QString path;
    QString refusal;
};
SavePartTarget savePartTarget(const QString& folder, const QString& name, const QString& filterExt);

}  // namespace cutting::dialogs
