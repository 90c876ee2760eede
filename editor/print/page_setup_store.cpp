/*
 * Holds an editor settings object by reference, which must outlive the store. Set overwrites its
 * page set-up record and paper codes in memory, and Save writes them out, returning the error
 * code.
 */
#include "editor/print/print_services.h"

#include <utility>

namespace editor::print {

CPageSetupStore::CPageSetupStore(std::filesystem::path configFolder, settings::EditorSettings& settings)
    : m_configFolder(std::move(configFolder)), m_settings(settings)
{
}

void CPageSetupStore::Set(const settings::PageSetup& record, int paperSize, int orientation)
{
    m_settings.pageSetup = record;
    m_settings.paperSize = paperSize;
    m_settings.paperOrientation = orientation;
}

std::error_code CPageSetupStore::Save() const { return settings::writeEditorPageSetup(m_configFolder, m_settings); }

}  // namespace editor::print
