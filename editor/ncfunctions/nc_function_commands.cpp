/*
 * Connects the NC function menu commands to one editor view. Each command opens its dialog and
 * turns the answers into a parameter list. It then hands the list to Run, which opens an undo
 * record (possibly after the irreversible prompt), applies RunNcFunction under a wait cursor, puts
 * the caret back at the first line and stores the parameters with the kind. One NcFunctionCommands
 * object, holding a reference to the view and its own copy of the services, is shared by every
 * command closure through a shared_ptr. addNcFunctionCommands also installs the editor's rerun
 * callback, which runs a function again from recorded parameters without the view's caret
 * handling.
 */
#include "editor/ncfunctions/nc_function_commands.h"

#include "editor/ncfunctions/line_dialogs.h"
#include "editor/ncfunctions/mirror_dialog.h"
#include "editor/ncfunctions/nc_function_run.h"
#include "editor/ncfunctions/rotate_dialog.h"
#include "editor/ncfunctions/speed_dialogs.h"
#include "editor/ncfunctions/translate_dialogs.h"

#include "editor/dialogs/irreversible_prompt_dialog.h"
#include "editor/view/editor_messages.h"
#include "editor/view/quorel_view.h"

#include "docview/command_ids.h"
#include "platform/ui/message_box.h"

#include <QApplication>
#include <QPointer>
#include <QScrollBar>

#include <algorithm>
#include <memory>

namespace editor::ncfunctions {
namespace {

// The override cursor is restored when the scope ends, also when RunNcFunction leaves by an
// exception. Copying is deleted so that each set is paired with exactly one restore.
class WaitCursor {
public:
    WaitCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~WaitCursor() { QApplication::restoreOverrideCursor(); }
    WaitCursor(const WaitCursor&) = delete;
    WaitCursor& operator=(const WaitCursor&) = delete;
};

// The rerun callback passes owner.data(), which is null once the view has been destroyed.
void showOutOfMemory(QWidget* owner)
{
    platform::ui::showMessage(QString::fromUtf8(msg::kOutOfMemory), QMessageBox::Critical, QMessageBox::Ok,
                              QMessageBox::NoButton, owner);
}

// The application's interpreter and decimal separator as they are when a function runs.
TransformContext contextOf(const NcFunctionServices& services)
{
    // Both services are called at each run rather than when the commands are added, so a changed
    // interpreter or separator applies to the next run. An empty std::function gives a null
    // interpreter and no comma.
    return {services.interpreter ? services.interpreter() : nullptr,
            services.decimalComma ? services.decimalComma() : false};
}

class NcFunctionCommands {
public:
    NcFunctionCommands(CQuorelView& view, NcFunctionServices services) : m_view(view), m_services(std::move(services)) {}

    void GoToLine();
    void AddLineNumbers();
    // The functions without a dialog: line numbers and spaces removed, spaces added, case.
    void RunPlain(int kind) { Run(kind, {}); }
    void AdjustFeed();
    void AdjustSpindle();
    void TranslateByIncrements();
    void TranslateByTwoPoints();
    void Rotate();
    void Mirror();

private:
    const std::filesystem::path& ConfigFolder() const { return m_services.configFolder; }
    // The prompt before the undo history is cleared: false cancels the function.
    bool AskIrreversible();
    // Records the text, runs the function and leaves the caret at the start.
    void Run(int kind, std::vector<double> parameters);

    CQuorelView& m_view;
    NcFunctionServices m_services;
};

// Once the view no longer prompts, this returns true without showing anything. Clearing the
// dialog's flag turns the prompt off for later runs even when this run is cancelled. Only kCancel
// stops the function; kSaveFirst saves first when saveDocument is set.
bool NcFunctionCommands::AskIrreversible()
{
    if (!m_view.PromptsBeforeIrreversible()) {
        return true;
    }
    CIrreversiblePromptDlg prompt(ConfigFolder(), &m_view);
    prompt.exec();
    if (!prompt.ShowFlag()) {
        m_view.SetPromptsBeforeIrreversible(false);
    }
    switch (prompt.GetResult()) {
    case CIrreversiblePromptDlg::kSaveFirst:
        if (m_services.saveDocument) {
            m_services.saveDocument();
        }
        return true;
    case CIrreversiblePromptDlg::kCancel:
        return false;
    default:
        return true;
    }
}

// BeginNcFunctionUndo receives AskIrreversible as a callback and returns false when the function
// must not run, in which case nothing is changed.
void NcFunctionCommands::Run(int kind, std::vector<double> parameters)
{
    CTextEditor& editor = m_view.Editor();
    if (!editor.BeginNcFunctionUndo(kind, [this] { return AskIrreversible(); })) {
        return;
    }
    std::optional<TextError> result;
    {
        // The inner block ends the wait cursor before any out-of-memory message box appears.
        WaitCursor wait;
        result = RunNcFunction(kind, parameters, editor.Text(), contextOf(m_services));
    }
    // result is a std::optional, so an empty result (unknown kind or wrong parameter length)
    // compares unequal here.
    if (result == TextError::OutOfMemory) {
        showOutOfMemory(&m_view);
    }
    editor.SetCaret({0, -1});
    editor.SetSelStart({0, -1});
    editor.SetSelEnd({-1, editor.SelEnd().column});
    editor.SetSelCollapsed(true);
    // The parameters are stored only after the run, so the record keeps exactly the list this run
    // used.
    editor.SetNcFunctionParameters(kind, std::move(parameters));
    // Lines may have grown or shrunk: the longest line and the scroll sizes follow, so
    // that text the function lengthened can be scrolled to.
    m_view.UpdateTextExtent();
}

void NcFunctionCommands::GoToLine()
{
    CGoToLineDlg dialog(&m_view);
    if (dialog.exec() != QDialog::Accepted) {
        return;
    }
    const int count = m_view.GetLineCount();
    // An empty program has no line to go to, and the clamp below needs count >= 1.
    if (count == 0) {
        return;
    }
    // The clamp is done in 64 bits. For a 120-line program, 500 becomes 120, and 0 or a negative
    // number becomes 1.
    const int line = static_cast<int>(std::clamp<std::int64_t>(dialog.LineNumber(), 1, count));
    m_view.verticalScrollBar()->setValue(line * m_view.LineHeight());
    CTextEditor& editor = m_view.Editor();
    editor.EndTypingRun();
    // The dialog's numbers start at 1 and the editor's lines at 0, hence line - 1.
    editor.SetCaret({line - 1, -1});
    editor.SetSelStart({line - 1, -1});
    editor.SetSelEnd({-1, editor.SelEnd().column});
    editor.SetSelCollapsed(true);
    m_view.viewport()->update();
    m_view.ScrollToCaret();
    m_view.ShowCaretPosition();
}

void NcFunctionCommands::AddLineNumbers()
{
    CLineNumbersDlg dialog(&m_view);
    if (dialog.exec() != QDialog::Accepted) {
        return;
    }
    // The list holds start, maximum and step in that order, three values as kLineNumberCount
    // expects.
    Run(cmd::AddLineNumbers, LineNumberParameters(dialog.Start(), dialog.Maximum(), dialog.Step()));
}

void NcFunctionCommands::AdjustFeed()
{
    // The dialog refuses a zero itself; a fresh one opens should one still get through.
    while (true) {
        CFeedRateDlg dialog(&m_view);
        // Cancelling in any round returns without an undo record.
        if (dialog.exec() != QDialog::Accepted) {
            return;
        }
        if (dialog.Refusal().isEmpty()) {
            Run(cmd::AdjustFeed, FeedParameters(dialog.ByPercent(), dialog.AddZero(), dialog.Percent(), dialog.Value()));
            return;
        }
    }
}

// Works like AdjustFeed: only an accepted dialog with no refusal runs, and it passes no add-zero
// flag.
void NcFunctionCommands::AdjustSpindle()
{
    while (true) {
        CSpindleSpeedDlg dialog(&m_view);
        if (dialog.exec() != QDialog::Accepted) {
            return;
        }
        if (dialog.Refusal().isEmpty()) {
            Run(cmd::AdjustSpindle, SpindleParameters(dialog.ByPercent(), dialog.Percent(), dialog.Value()));
            return;
        }
    }
}

void NcFunctionCommands::TranslateByIncrements()
{
    CTranslateDlg dialog(ConfigFolder(), &m_view);
    if (dialog.exec() != QDialog::Accepted) {
        return;
    }
    const Offsets offsets = dialog.GetOffsets();
    // When dx, dy and dz are all zero, the function returns before Run, so no undo record is
    // opened and no prompt is shown.
    if (offsets.isZero()) {
        return;
    }
    Run(cmd::TranslateByIncrements, CoordinateParameters(dialog.Format(), offsets.dx, offsets.dy, offsets.dz));
}

void NcFunctionCommands::TranslateByTwoPoints()
{
    CTwoPointTranslateDlg dialog(ConfigFolder(), &m_view);
    if (dialog.exec() != QDialog::Accepted) {
        return;
    }
    const Offsets offsets = dialog.GetOffsets();
    if (offsets.isZero()) {
        return;
    }
    Run(cmd::TranslateByTwoPoints, CoordinateParameters(dialog.Format(), offsets.dx, offsets.dy, offsets.dz));
}

void NcFunctionCommands::Rotate()
{
    CRotateDlg dialog(ConfigFolder(), &m_view);
    // An angle of exactly 0 is also treated as nothing to do. CentreZ is read but never passed on,
    // because the list carries only centre x, centre y and the angle.
    if (dialog.exec() != QDialog::Accepted || dialog.Angle() == 0) {
        return;
    }
    Run(cmd::Rotate, CoordinateParameters(dialog.Format(), dialog.CentreX(), dialog.CentreY(), dialog.Angle()));
}

void NcFunctionCommands::Mirror()
{
    CMirrorDlg dialog(ConfigFolder(), &m_view);
    if (dialog.exec() != QDialog::Accepted) {
        return;
    }
    // The axis (0 or 1) travels as a float and is read back as an int by RunNcFunction.
    Run(cmd::Mirror, CoordinateParameters(dialog.Format(), static_cast<float>(dialog.Axis()), dialog.X(), dialog.Y()));
}

}  // namespace

void addNcFunctionCommands(quorel::CommandSet& commands, CQuorelView& view, NcFunctionServices services)
{
    // The program outlives its view: its redo keeps the services, not the view.
    view.Editor().SetNcFunctionRerun(
        [services, owner = QPointer<CQuorelView>(&view)](int kind, const std::vector<double>& parameters,
                                                          CTextEditor& editor) {
            // This mirrors Run without the undo prompt and the caret reset. It returns true only
            // for TextError::None, so an empty result or any error gives false.
            std::optional<TextError> result;
            {
                WaitCursor wait;
                result = RunNcFunction(kind, parameters, editor.Text(), contextOf(services));
            }
            // RemeasureAll runs whatever the result, since a failed transform may still have
            // changed lines.
            editor.RemeasureAll();
            if (result == TextError::OutOfMemory) {
                showOutOfMemory(owner.data());
            }
            return result == TextError::None;
        });

    // The shared_ptr keeps the commands object alive as long as any closure held by the command
    // set.
    auto functions = std::make_shared<NcFunctionCommands>(view, std::move(services));
    // The view is captured by reference. This check serves as every command's enabled state, so a
    // program with no lines disables all of them.
    const auto hasLines = [&view] { return view.GetLineCount() > 0; };
    // add captures commands by reference and is only called within this function.
    const auto add = [&](int id, std::function<void()> run) { commands.add(id, {std::move(run), hasLines, {}}); };
    using F = NcFunctionCommands;
    const auto member = [&](int id, void (F::*run)()) { add(id, [functions, run] { ((*functions).*run)(); }); };
    member(cmd::GoToLine, &F::GoToLine);
    member(cmd::AddLineNumbers, &F::AddLineNumbers);
    // The five functions without a dialog use their command id as the kind, and RunPlain passes an
    // empty list, matching parameterCount's 0.
    for (const int id : {cmd::DeleteLineNumbers, cmd::DeleteSpaces, cmd::AddSpaces, cmd::UpperCase, cmd::LowerCase}) {
        add(id, [functions, id] { functions->RunPlain(id); });
    }
    member(cmd::TranslateByIncrements, &F::TranslateByIncrements);
    member(cmd::TranslateByTwoPoints, &F::TranslateByTwoPoints);
    member(cmd::Rotate, &F::Rotate);
    member(cmd::Mirror, &F::Mirror);
    member(cmd::AdjustFeed, &F::AdjustFeed);
    member(cmd::AdjustSpindle, &F::AdjustSpindle);
}

}  // namespace editor::ncfunctions
