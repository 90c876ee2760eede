/*
 * Loads, edits and measures a program in a scrolling Qt view. The constructor builds commands,
 * metrics, glyph caches and printing from the fonts as they stand. OnInitialUpdate then reads the
 * host's settings and rebuilds everything that depends on the fonts. Load and edit operations go
 * through m_editor and report a failed status or TextError in a message box. On success most of
 * them remeasure in one order: longest line width, scroll sizes, line-number width, then scrolling
 * and a viewport update.
 */
#include "editor/view/quorel_view.h"

#include "editor/dialogs/choice_dialogs.h"
#include "editor/dialogs/find_dialog.h"
#include "editor/dialogs/replace_dialog.h"

#include "editor/view/editor_messages.h"
#include "editor/view/editor_view_commands.h"
#include "editor/view/gbk_text_metrics.h"
#include "editor/view/glyph_run_cache.h"
#include "editor/view/row_strip.h"
#include "editor/dialogs/log_font_mapping.h"

#include "platform/ui/message_box.h"

#include <QFile>
#include <QScrollBar>

namespace editor {
namespace {

void showError(const char* text, QMessageBox::Icon icon = QMessageBox::Warning)
{
    platform::ui::showMessage(QString::fromUtf8(text), icon);
}

// A failed range operation's message: sizes beyond the limits, or memory.
void reportTextError(TextError error)
{
    // TextError::None and any other value show no message.
    if (error == TextError::TooLarge) {
        showError(msg::kFileTooLarge);
    } else if (error == TextError::OutOfMemory) {
        showError(msg::kOutOfMemory, QMessageBox::Critical);
    }
}

}  // namespace

CQuorelView::CQuorelView(IEditorHost& host, QWidget* parent, const quorel::CommandGroups<CQuorelView>* commandGroups)
    : QAbstractScrollArea(parent), m_host(host), m_editor(host.Program())
{
    addEditCommands(m_commands, *this);
    addPrintCommands(m_commands, *this);
    // Caller command groups are applied after the view's own edit and print commands.
    if (commandGroups != nullptr) {
        commandGroups->applyTo(m_commands, *this);
    }
    setFocusPolicy(Qt::StrongFocus);
    viewport()->setCursor(Qt::ArrowCursor);
    // WA_OpaquePaintEvent tells Qt the paint covers every viewport pixel, so Qt does not clear it
    // first.
    viewport()->setAttribute(Qt::WA_OpaquePaintEvent);
    setAttribute(Qt::WA_InputMethodEnabled);
    // Letter colours stay black until OnInitialUpdate reads them from the settings.
    m_crLetter.fill(Qt::black);
    // The user's scrolling ends the typing run; the view's own scrolling to the caret does not.
    connect(verticalScrollBar(), &QScrollBar::actionTriggered, this, [this] { m_editor.EndTypingRun(); });
    connect(horizontalScrollBar(), &QScrollBar::actionTriggered, this, [this] { m_editor.EndTypingRun(); });
    // These are built from the fonts as they stand before OnInitialUpdate, which builds them
    // again.
    m_textMetrics = std::make_unique<GbkTextMetrics>(m_fontText);
    m_numberMetrics = std::make_unique<GbkTextMetrics>(m_fontLineNumber);
    m_textGlyphs = std::make_unique<GlyphRunCache>(m_fontText);
    m_numberGlyphs = std::make_unique<GlyphRunCache>(m_fontLineNumber);
    // Printing is given this view as its IPrintedView and the host's print services.
    m_printing = std::make_unique<print::CViewPrinting>(static_cast<print::IPrintedView&>(*this), m_host.PrintServices());
}

// Printing is reset in the body, before any member is destroyed, while the view it was given is
// still whole.
CQuorelView::~CQuorelView() { m_printing.reset(); }

void CQuorelView::OnInitialUpdate()
{
    m_bPainted = false;
    const settings::EditorSettings& s = m_host.EditorSettings();
    // New fonts leave the old metrics and glyph caches stale, so both are rebuilt from the new
    // fonts.
    m_fontText = toQFont(s.textFont);
    m_fontLineNumber = toQFont(s.lineNumberFont);
    m_textMetrics = std::make_unique<GbkTextMetrics>(m_fontText);
    m_numberMetrics = std::make_unique<GbkTextMetrics>(m_fontLineNumber);
    m_textGlyphs = std::make_unique<GlyphRunCache>(m_fontText);
    m_numberGlyphs = std::make_unique<GlyphRunCache>(m_fontLineNumber);
    m_bShowLineNumbers = s.showLineNumbers;
    m_crSingle = toQColor(s.singleColour);
    m_crBack = toQColor(s.editorBackground);
    m_crLineNumber = toQColor(s.lineNumberColour);
    m_crGutter = toQColor(s.lineNumberBackground);
    m_bSingleColor = s.singleColourInProgram;
    m_bHScroll = s.horizontalScrollBar;
    m_bVScroll = s.verticalScrollBar;
    m_bPrompt = s.promptBeforeIrreversible;
    for (std::size_t i = 0; i < m_crLetter.size(); ++i) {
        m_crLetter[i] = toQColor(s.letterColours[i]);
    }
    m_printing->TakeOptions(s, m_fontText, m_fontLineNumber);
    setHorizontalScrollBarPolicy(m_bHScroll ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(m_bVScroll ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff);

    m_editor.Reset();
    m_host.SetProgramPath(QString());
    m_nLongestWidth = 0;
    // The line height is kept at least 1 pixel, even when the font reports no height.
    m_nLineHeight = std::max(1, m_textMetrics->Height());
    m_host.SetDocumentTitle(m_host.DisplayTotalPath() ? m_host.DefaultFileName() : QString());
    // The gutter is four digits wide, each as wide as "9" in the line-number font; a width of 0
    // hides it.
    m_nGutterWidth = m_bShowLineNumbers ? 4 * m_numberMetrics->Width("9", false) : 0;
    ResetScrollSizes();
    viewport()->update();
    // The dialogs are made once; later calls keep the existing ones.
    if (!m_findDlg) {
        m_findDlg = std::make_unique<CFindDlg>(*this, this);
        m_replaceDlg = std::make_unique<CReplaceDlg>(*this, this);
    }
}

QString CQuorelView::TitleForPath(const QString& path) const
{
    return m_host.DisplayTotalPath() ? path : QString();
}

bool CQuorelView::LoadFile()
{
    // A view that already has a path is treated as loaded, so nothing is read again.
    if (!PathName().isEmpty()) {
        return true;
    }
    const QString path = m_host.PendingOpenPath();
    if (path.isEmpty()) {
        showError(msg::kChooseFile);
        return false;
    }
    const std::unique_ptr<ProgramFileRead> read = m_host.TakeProgramFileRead();
    const std::filesystem::path file = QFile::encodeName(path).toStdString();
    // A prepared read is used only when it is for this same file, and its status is reported here.
    // Otherwise the file is read from the path, which reports its own failure.
    if (read != nullptr && read->File() == file ? !reportLoad(m_editor.LoadFile(*read)) : !ReadProgramFile(path)) {
        return false;
    }
    SetPathName(path);
    CalcLongestLineWidth();
    ResetScrollSizes();
    CalcLineNumberWidth();
    m_host.SetDocumentTitle(TitleForPath(path));
    ScrollToCaret();
    viewport()->update();
    return true;
}

bool CQuorelView::ReloadFile()
{
    const QString path = PathName();
    // The typing run ends before the read, even when the read then fails.
    m_editor.EndTypingRun();
    if (path.isEmpty() || !ReadProgramFile(path)) {
        return false;
    }
    afterTextReplaced();
    return true;
}

bool CQuorelView::LoadBytes(std::string_view bytes)
{
    m_editor.EndTypingRun();
    if (!reportLoad(m_editor.LoadBytes(bytes))) {
        return false;
    }
    afterTextReplaced();
    return true;
}

void CQuorelView::afterTextReplaced()
{
    // Undo history refers to the replaced text, so it is cleared and the caret and selection are
    // reset before measuring.
    m_editor.ClearUndoHistory();
    m_editor.SetCaret({0, -1});
    m_editor.SetSelStart({0, -1});
    m_editor.SetSelEnd({-1, -1});
    m_editor.SetSelCollapsed(true);
    CalcLongestLineWidth();
    ResetScrollSizes();
    CalcLineNumberWidth();
    ScrollToCaret();
    ShowCaretPosition();
    viewport()->update();
}

bool CQuorelView::ReadProgramFile(const QString& path)
{
    return reportLoad(m_editor.LoadFile(QFile::encodeName(path).toStdString()));
}

bool CQuorelView::reportLoad(LoadStatus status)
{
    switch (status) {
    case LoadStatus::Loaded:
        return true;
    case LoadStatus::CannotOpen:
        showError(msg::kFileMissingChooseAgain);
        return false;
    case LoadStatus::TooLarge:
        showError(msg::kFileTooLarge);
        return false;
    case LoadStatus::OutOfMemory:
        showError(msg::kOutOfMemory, QMessageBox::Critical);
        return false;
    }
    // Reached only for a status outside the listed values.
    return false;
}

std::optional<std::string> CQuorelView::ExtractText(int line1, int col1, int line2, int col2)
{
    TextError error = TextError::None;
    std::optional<std::string> text = m_editor.ExtractText({line1, col1}, {line2, col2}, &error);
    // An empty result reports the error that ExtractText set.
    if (!text) {
        reportTextError(error);
    }
    return text;
}

void CQuorelView::DeleteRange(int line1, int col1, int line2, int col2)
{
    TextError error = TextError::None;
    // On failure nothing is remeasured or scrolled.
    if (!m_editor.DeleteRange({line1, col1}, {line2, col2}, &error)) {
        reportTextError(error);
        return;
    }
    CalcLongestLineWidth();
    ResetScrollSizes();
    CalcLineNumberWidth();
    // Scrolling to the selection start and then to the caret leaves the caret in view when both
    // cannot fit.
    ScrollToSelStart();
    ScrollToCaret();
    viewport()->update();
}

void CQuorelView::InsertText(int line, int col, std::string_view text)
{
    TextError error = TextError::None;
    if (!m_editor.InsertText({line, col}, text, &error)) {
        reportTextError(error);
        return;
    }
    CalcLongestLineWidth();
    ResetScrollSizes();
    CalcLineNumberWidth();
    ScrollToSelStart();
    ScrollToCaret();
    viewport()->update();
}

void CQuorelView::FindLongestLine(int first, int last)
{
    if (GetLineCount() == 0) {
        return;
    }
    // Equal bounds pass the single line to m_editor.FindLongestLine; any wider range remeasures
    // every line.
    if (first == last) {
        m_editor.FindLongestLine(first);
    } else {
        m_editor.RemeasureAll();
    }
    CalcLongestLineWidth();
}

int CQuorelView::CalcLongestLineWidth()
{
    // An empty program leaves m_nLongestWidth unchanged and returns 0.
    if (GetLineCount() == 0) {
        return 0;
    }
    // The second argument is true exactly when the view is not in single-colour mode.
    m_nLongestWidth = m_textMetrics->Width(GetLines().Line(GetLines().LongestLine()), !m_bSingleColor);
    return m_nLongestWidth;
}

void CQuorelView::UpdateTextExtent()
{
    // The view scrolls to the selection before the widths and scroll sizes change.
    ScrollToSelection();
    m_editor.RemeasureAll();
    CalcLongestLineWidth();
    ResetScrollSizes();
    viewport()->update();
}

}  // namespace editor
