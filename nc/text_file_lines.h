#pragma once

// A text file read whole and cut into program lines for the interpreter, outside the
// editor (a program loaded straight into a simulation). Lines end as the editor's loader
// ends them: CR LF, a lone CR and a lone LF each end one line, a final line end adds no
// empty line, and the text ends at its first NUL byte. Each line is handed out with CR LF.

#include "nc/program_lines.h"
#include "nc/record_block.h"

#include "platform/user_prompt.h"

#include <cstddef>
#include <filesystem>
#include <string>
#include <string_view>

namespace nc {

inline constexpr std::string_view kChooseFileMessage = "请选择文件";
inline constexpr std::string_view kFileMissingMessage = "文件不存在或损坏，请重新选择";
inline constexpr std::string_view kFileTooLargeMessage = "文件太大或损坏";

// The lines of a loaded file: one buffer holding every line followed by CR LF, and a view
// of each line into it (the CR LF included). The buffer never moves once loaded.
struct TextFileLines {
    RecordBlock<char> bytes;
    RecordBlock<std::string_view> lines;

    std::span<const std::string_view> Lines() const { return {lines.data(), lines.size()}; }
    ViewProgramLines View() const { return ViewProgramLines(Lines()); }
};

// False for an empty path ("请选择文件"), a file that cannot be read ("文件不存在或
// 损坏，请重新选择"), an empty file (no message), more lines than a line array may
// hold ("文件太大或损坏") and exhausted memory (no message). out is left empty then.
bool LoadTextFileLines(const std::filesystem::path& path, TextFileLines& out, platform::IUserPrompt* prompt,
                       std::size_t maxLines = 999'999'995);

}  // namespace nc
