#include "platform/ui/translations.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QTranslator>

#include <memory>

namespace platform::ui {

bool installChineseTranslations(QCoreApplication& app)
{
    auto translator = std::make_unique<QTranslator>();
    if (!translator->load(QStringLiteral("qtbase_zh_CN"), QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        return false;
    }
    // Parented to the application, so it lives exactly as long as the translations are used.
    translator->setParent(&app);
    return app.installTranslator(translator.release());
}

}  // namespace platform::ui
