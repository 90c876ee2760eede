/*
 * Loads program text into the editor model and performs the two raw edits on CProgramText:
 * deleting a range and inserting text. Both file-load paths go through FileLoaded, which updates
 * the has-text flag and the after-NUL flag only when the load succeeded. A failed load therefore
 * leaves those flags as they were. Each edit moves the caret and the selection to the position
 * CProgramText reports. It then re-measures line widths: only the edited line when the line count
 * is unchanged, otherwise every line.
 */
#include "editor/model/text_editor.h"

#include "editor/model/program_file_read.h"

namespace editor {

CTextEditor::CTextEditor(TextLimits limits) : m_text(limits) {}

LoadStatus CTextEditor::LoadFile(const std::filesystem::path& file)
{
    bool bytesAfterNul = false;
    const LoadStatus status = LoadProgramFile(file, m_text, &bytesAfterNul);
    return FileLoaded(status, bytesAfterNul);
}

LoadStatus CTextEditor::LoadFile(ProgramFileRead& read)
{
    // When the prepared read used other limits than this text's, its result is not taken, and the
    // file is read again from its path under the text's limits.
    if (read.Limits() != m_text.Limits()) {
        return LoadFile(read.File());
    }
    bool bytesAfterNul = false;
    const LoadStatus status = read.Take(m_text, &bytesAfterNul);
    return FileLoaded(status, bytesAfterNul);
}

LoadStatus CTextEditor::FileLoaded(LoadStatus status, bool bytesAfterNul)
{
    if (status == LoadStatus::Loaded) {
        // HasText follows the loaded line count, so a load that gives zero lines leaves it false.
        m_bHasText = m_text.GetLineCount() > 0;
        m_loadedBytesAfterNul = bytesAfterNul;
    }
    return status;
}

LoadStatus CTextEditor::LoadBytes(std::string_view bytes)
{
    const LoadStatus status = LoadProgramBytes(bytes, m_text);
    if (status == LoadStatus::Loaded) {
        m_bHasText = m_text.GetLineCount() > 0;
    }
    return status;
}

bool CTextEditor::HasSelection() const
{
    return m_selEnd.line != -1 && m_selStart.line != -1 && m_selStart != m_selEnd;
}

std::optional<std::string> CTextEditor::ExtractText(TextPosition a, TextPosition b, TextError* error) const
{
    return m_text.ExtractText(a, b, error);
}

bool CTextEditor::DeleteRange(TextPosition a, TextPosition b, TextError* error)
{
    // Only the caret is checked here. The positions a and b are checked by m_text.DeleteRange,
    // which reports failure as an empty optional.
    if (!m_text.IsValidPosition(m_caret)) {
        if (error != nullptr) {
            *error = TextError::InvalidPosition;
        }
        return false;
    }
    const std::optional<TextPosition> top = m_text.DeleteRange(a, b, error);
    if (!top) {
        return false;
    }
    m_caret = *top;
    m_selStart = *top;
    m_selEnd = *top;
    m_bSelCollapsed = true;
    // A deletion can shorten any line, the longest one included, so every line is measured again.
    m_text.RemeasureAll();
    return true;
}

bool CTextEditor::InsertText(TextPosition at, std::string_view text, TextError* error)
{
    const int linesBefore = m_text.GetLineCount();
    const std::optional<TextPosition> end = m_text.InsertText(at, text, error);
    if (!end) {
        return false;
    }
    m_caret = *end;
    m_selStart = at;
    m_selEnd = *end;
    m_bSelCollapsed = false;
    // An unchanged line count means the insert stayed within line at.line, which can only have
    // grown, so measuring that line is enough. For example, inserting "X" into a 3-line text keeps
    // 3 lines.
    if (m_text.GetLineCount() == linesBefore) {
        m_text.MeasureLine(at.line);
    } else {
        m_text.RemeasureAll();
    }
    return true;
}

}  // namespace editor
