// Quorel: the program's entry.
//
// Environment: QUOREL_APP_FOLDER, when set, stands for the executable's folder (the
// folder that holds Config/, Controller/, Resource/ and Help/); the single-instance lock
// lives in XDG_RUNTIME_DIR (else /tmp).

#include "app/quorel_app.h"

#include "app/frame/program_doc_template.h"
#include "app/main_frame.h"
#include "app/running_transfers.h"
#include "platform/ui/translations.h"

#include <QSurfaceFormat>

int main(int argc, char** argv)
{
    // The 3D views draw with the fixed-function pipeline, display lists and GL_SELECT:
    // the format must be set before the application object exists.
    QSurfaceFormat format;
    format.setRenderableType(QSurfaceFormat::OpenGL);
    format.setVersion(2, 1);
    format.setProfile(QSurfaceFormat::CompatibilityProfile);
    format.setOption(QSurfaceFormat::DeprecatedFunctions);
    format.setDepthBufferSize(24);
    format.setStencilBufferSize(8);
    format.setAlphaBufferSize(8);
    QSurfaceFormat::setDefaultFormat(format);

    quorel::CQuorelApp app(argc, argv);
    platform::ui::installChineseTranslations(app);
    quorel::InstallProgramDocTemplate(app);
    app.SetMainFrameServices([] {
        quorel::MainFrameServices services;
        services.runningTransferCount = &quorel::runningTransferCount;
        return services;
    });
    if (!app.InitInstance(quorel::startupOptionsFromEnvironment(), QCoreApplication::arguments())) {
        return app.ExitInstance();
    }
    const int result = QApplication::exec();
    const int exitResult = app.ExitInstance();
    return result != 0 ? result : exitResult;
}
