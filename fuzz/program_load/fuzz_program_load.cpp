// Any bytes loaded as a program: the lines are those the file's line breaks make (CR LF,
// a lone CR and a lone LF end one line each, the text ends at the first NUL, a final
// break adds no empty line), and the text as a save writes it loads back the same.

#include "editor/model/program_file.h"
#include "editor/model/program_text.h"
#include "support/fuzz_check.h"
#include "support/input_parts.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace {

std::vector<std::string_view> expectedLines(std::string_view bytes)
{
    bytes = bytes.substr(0, bytes.find('\0'));
    std::vector<std::string_view> lines;
    while (!bytes.empty()) {
        const std::size_t end = bytes.find_first_of("\r\n");
        if (end == std::string_view::npos) {
            lines.push_back(bytes);
            break;
        }
        lines.push_back(bytes.substr(0, end));
        const std::size_t breakLength = bytes.compare(end, 2, "\r\n") == 0 ? 2 : 1;
        bytes.remove_prefix(end + breakLength);
    }
    return lines;
}

void checkLines(const editor::CProgramText& text, const std::vector<std::string_view>& lines)
{
    FUZZ_CHECK(text.GetLineCount() == static_cast<int>(lines.size()), "one line per line break");
    for (std::size_t i = 0; i < lines.size(); ++i) {
        FUZZ_CHECK(text.Line(static_cast<int>(i)) == lines[i], "each line's bytes as in the file");
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view bytes = fuzzsupport::asText(data, size);
    editor::CProgramText text;
    if (editor::LoadProgramBytes(bytes, text) != editor::LoadStatus::Loaded) {
        return 0;
    }
    const std::vector<std::string_view> lines = expectedLines(bytes);
    checkLines(text, lines);

    std::string saved;
    for (int i = 0; i < text.GetLineCount(); ++i) {
        saved += text.LineWithCrLf(i);
    }
    FUZZ_CHECK(static_cast<std::int64_t>(saved.size()) == text.JoinedSize(), "joined size of the saved text");
    editor::CProgramText again;
    FUZZ_CHECK(editor::LoadProgramBytes(saved, again) == editor::LoadStatus::Loaded, "a saved text loads");
    checkLines(again, lines);
    return 0;
}
