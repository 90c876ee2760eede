// The tool-path view loading an NC file from disk (the import command).
#include "toolpath/ui/simu_view.h"

#include "docview/simulation_messages.h"
#include "nc/text_file_lines.h"
#include "platform/ui/message_box.h"
#include "settings/general_settings.h"

#include <filesystem>

namespace toolpath {

namespace {

const char* const kInvalidFileName = "无效文件名";

}  // namespace

void SimuView::RefuseWhileRunning()
{
    m_worker.SetKeepRunning(false);
    platform::ui::showMessage(QString::fromUtf8(quorel::msg::kStopSimulationFirst), QMessageBox::Warning);
}

bool SimuView::ImportProgramFile(const QString& path)
{
    if (!m_services.validFileName || !m_services.validFileName(path)) {
        platform::ui::showMessage(QString::fromUtf8(kInvalidFileName), QMessageBox::Warning);
        return false;
    }
    nc::TextFileLines lines;
    platform::ui::MessageBoxPrompt prompt;
    // An empty file fails without a word and changes nothing.
    if (!nc::LoadTextFileLines(std::filesystem::path(path.toStdU16String()), lines, &prompt)) {
        return false;
    }
    ClearProgram();
    // The file's lines are not the editor's: a move must not select the editor line of
    // the same number. The next load from the editor takes the flag from the panel again.
    m_editorSync = false;
    LoadProgramLines(lines.View(), false);
    ViewIsoFitted();
    ActivateAfterLoad();
    m_worker.SetKeepRunning(false);
    if (m_services.setTitle) {
        m_services.setTitle(m_services.app.General().displayTotalPath ? path : QString());
    }
    return true;
}

}  // namespace toolpath
