// The view commands: the text font, the background, the word colours and the line-number
// column of this one view, the program statistics, and the right-click menu.

#include "editor/view/quorel_view.h"

#include "editor/dialogs/choice_dialogs.h"
#include "editor/dialogs/program_statistics_dialog.h"
#include "editor/view/gbk_text_metrics.h"
#include "editor/view/glyph_run_cache.h"
#include "editor/dialogs/log_font_mapping.h"
#include "editor/view/view_context_menu.h"

#include <QContextMenuEvent>

namespace editor {

// The text font, its metrics and its glyph cache change only on a choice; a cancelled dialog keeps
// all three.
void CQuorelView::OnEditorFont()
{
    if (const std::optional<QFont> chosen = ChooseFont(m_fontText, this)) {
        m_fontText = toQFont(ProgramFontAfterChoice(toLogFont(*chosen), toLogFont(m_fontLineNumber)));
        // Metrics and glyphs are made anew so that measuring and drawing both use the new font;
        // the old ones would still measure with the old font.
        m_textMetrics = std::make_unique<GbkTextMetrics>(m_fontText);
        m_textGlyphs = std::make_unique<GlyphRunCache>(m_fontText);
    }
    // Chosen or not, the lines are measured again with the view's font.
    m_nLineHeight = std::max(1, m_textMetrics->Height());
    // The order matters: the line height first, then every line, then the longest width, and only
    // then the scroll sizes, which are computed from that height and width.
    m_editor.RemeasureAll();
    CalcLongestLineWidth();
    ResetScrollSizes();
    viewport()->update();
}

void CQuorelView::OnEditorBackColor()
{
    // A cancelled dialog leaves the colour as it was and asks for no repaint.
    if (const std::optional<QColor> chosen = ChooseColour(m_crBack, this)) {
        m_crBack = *chosen;
        viewport()->update();
    }
}

WordColours CQuorelView::WordColors() const
{
    WordColours table;
    for (std::size_t i = 0; i < m_crLetter.size(); ++i) {
        table[i] = toColour(m_crLetter[i]);
    }
    table[kLineNumberWordColour] = toColour(m_crLineNumber);
    return table;
}

void CQuorelView::OnEditorWordColor()
{
    // The dialog edits a copy; only on acceptance are the letter colours and the line-number
    // colour taken back from it.
    WordColours table = WordColors();
    CWordColorDlg dialog(table, m_host.ConfigFolder(), this);
    if (dialog.exec() != QDialog::Accepted) {
        return;
    }
    for (std::size_t i = 0; i < m_crLetter.size(); ++i) {
        m_crLetter[i] = toQColor(table[i]);
    }
    m_crLineNumber = toQColor(table[kLineNumberWordColour]);
    viewport()->update();
}

void CQuorelView::OnShowLineNumbers()
{
    m_bShowLineNumbers = !m_bShowLineNumbers;
    // Hidden numbers need no gutter, so the text starts at the left edge; the caret's x changes by
    // the gutter's width, hence ScrollToCaret.
    if (m_bShowLineNumbers) {
        CalcLineNumberWidth();
    } else {
        m_nGutterWidth = 0;
    }
    ScrollToCaret();
    viewport()->update();
}

void CQuorelView::OnProgramStatistics()
{
    CProgramStatisticsDlg dialog(&GetLines(), this);
    dialog.exec();
}

void CQuorelView::contextMenuEvent(QContextMenuEvent* event)
{
    m_editor.EndTypingRun();
    // The menu runs modally, and it is freed as soon as exec returns.
    const std::unique_ptr<QMenu> menu = MakeEditContextMenu(m_host, this);
    menu->exec(event->globalPos());
}

}  // namespace editor
