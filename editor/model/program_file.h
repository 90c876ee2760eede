#pragma once

// Reading an NC program file into a program text and writing it back. Lines in the file
// end in CR, LF or CR LF; a saved file ends every line, the last one too, in CR LF.

#include "editor/model/program_text.h"

#include "platform/progress.h"

#include <filesystem>
#include <string_view>
#include <system_error>

namespace editor {

enum class LoadStatus {
    Loaded,
    CannotOpen,   // missing, unreadable, a folder, or a read failed
    TooLarge,     // more lines or a longer line than the text may hold
    OutOfMemory,
};

// Splits bytes into lines: the text ends at the first NUL byte; CR LF, a lone CR and a
// lone LF each end one line; a final line break adds no empty line. The longest line is
// measured by the bytes each line consumed (its text and its line end; one more for the
// last line), the first of equal lines winning. On failure out is left as it was.
LoadStatus LoadProgramBytes(std::string_view bytes, CProgramText& out);

// The same from a file, read in blocks (the file is never held whole besides the text).
// bytesAfterNul, when given, tells whether the file goes on after a NUL that ended the
// text (what the load left out).
LoadStatus LoadProgramFile(const std::filesystem::path& file, CProgramText& out, bool* bytesAfterNul = nullptr);

// Writes every line followed by CR LF through a temporary file and a rename: on failure
// the old file is left as it was and the error is returned. An empty text writes an
// empty file. progress, when given, counts lines; cancelling leaves the old file.
std::error_code SaveProgramFile(const std::filesystem::path& file, const CProgramText& text,
                                platform::IProgress* progress = nullptr);

}  // namespace editor
