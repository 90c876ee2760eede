/*
 * Runs the screen commands on the view: distance measuring, redraw and saving the view as a
 * picture. Each handler first deals with a running simulation. The picture save grabs the
 * framebuffer, asks for a path, remembers its folder and writes through SavePicture. Errors are
 * reported in message boxes.
 */
#include "toolpath/ui/screen_commands.h"

#include "toolpath/picture_format.h"
#include "toolpath/ui/picture_saver.h"
#include "toolpath/ui/simu_view.h"

#include "controls/widgets/file_dialogs.h"
#include "docview/command_ids.h"
#include "docview/simulation_command_rules.h"
#include "platform/app_paths.h"
#include "platform/gbk.h"
#include "platform/ui/message_box.h"
#include "settings/path_settings.h"

#include <QFile>
#include <QImage>

#include <utility>

namespace toolpath {

namespace {

constexpr int kKeepScreenDistance = 2;
const char* const kPictureTitle = "保存为位图";
const char* const kPictureFilter =
    "JPG File (*.JPG);;BMP (*.BMP);;JP2 (*.JP2);;PNG (*.PNG);;JPC (*.JPC);;TIF (*.TIF);;All files (*.*)";
const char* const kPictureSuffix = "JPG";
const char* const kInvalidFileName = "无效文件名";
const char* const kSaveFailed = "文件保存失败";

// The stored GBK folder from the settings comes first. When it is empty, the user's documents
// folder is used.
QString pictureFolder(SimuView& view)
{
    const QString stored = platform::fromGbk(view.Services().app.Paths().savePicturePath);
    if (!stored.isEmpty()) {
        return stored;
    }
    return QString::fromStdString(platform::documentsFolder().string());
}

}  // namespace

void OnScreenDistance(SimuView& view)
{
    if (view.IsRunning()) {
        view.SetRunFlag(false);
    }
    view.CloseMeasureWindows(kKeepScreenDistance);
    // A measurement already under way is left as it is, not restarted.
    if (view.Measuring().IsMeasuring()) {
        return;
    }
    view.EndPickModes();
    view.Measuring().StartMeasuring();
}

void OnRefresh(SimuView& view)
{
    // A refresh refuses with a message while running. Otherwise it clears the flag, ends the picks
    // and invalidates the drawn trace.
    if (view.IsRunning()) {
        view.RefuseWhileRunning();
        return;
    }
    view.SetRunFlag(false);
    view.EndPickModes();
    view.InvalidateTrace();
}

void OnSavePicture(SimuView& view)
{
    if (view.IsRunning()) {
        view.RefuseWhileRunning();
        return;
    }
    // What the view shows now, its highlights and marks included; not the dialog that
    // opens over it. The modes end after the picture is taken, as they end before a
    // screen-distance or a refresh.
    const QImage picture = view.grabFramebuffer();
    view.EndPickModes();
    // An empty grab ends the command without a message.
    if (picture.isNull()) {
        return;
    }
    const QString path = controls::chooseSaveFile(&view, QString::fromUtf8(kPictureTitle), pictureFolder(view),
                                                  QString::fromUtf8(kPictureFilter), QString::fromUtf8(kPictureSuffix));
    if (path.isEmpty()) {
        return;
    }
    const SimuViewServices& services = view.Services();
    // Without a validFileName service, every path counts as invalid.
    if (!services.validFileName || !services.validFileName(path)) {
        platform::ui::showMessage(QString::fromUtf8(kInvalidFileName), QMessageBox::Warning);
        return;
    }
    // The folder is remembered before the save is attempted. For "/data/pics/a.JPG" it stores
    // "/data/pics/"; a path without '/' gives lastIndexOf -1 and stores an empty folder, so the
    // documents folder is offered next time.
    services.app.Paths().savePicturePath = platform::toGbk(path.left(path.lastIndexOf(QLatin1Char('/')) + 1));
    const std::optional<PictureFormat> format = pictureFormatOf(path.toStdString());
    // A suffix that pictureFormatOf does not know ends the command silently.
    if (!format) {
        return;
    }
    if (const std::error_code error = SavePicture(picture, path, *format)) {
        // The system's reason tells the user what to change before saving again.
        platform::ui::showMessage(QString::fromUtf8(kSaveFailed) + QStringLiteral("\n") + path + QStringLiteral("\n") +
                                      QString::fromStdString(error.message()),
                                  QMessageBox::Critical);
    }
}

void ScreenCommands(quorel::CommandSet& commands, SimuView& view)
{
    // The handler table mirrors the other command files: one entry per id, and the enabled check
    // is looked up by the same id.
    const std::pair<int, void (*)(SimuView&)> handlers[] = {
        {cmd::ScreenDistance, &OnScreenDistance},
        {cmd::RefreshView, &OnRefresh},
        {cmd::SaveAsPicture, &OnSavePicture},
    };
    for (const auto& [id, handler] : handlers) {
        commands.add(id, {[&view, handler = handler] { handler(view); },
                          [&view, id = id] { return quorel::ToolpathCommandEnabled(view, id).value_or(false); }});
    }
}

}  // namespace toolpath
