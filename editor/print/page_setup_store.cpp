#include "editor/print/print_services.h"

#include "settings/editor_settings.h"

#include <utility>

namespace editor::print {

CPageSetupStore::CPageSetupStore(std::filesystem::path configFolder, const settings::PageSetup& record, int paperSize,
                                 int orientation)
    : m_configFolder(std::move(configFolder)), m_record(record), m_paperSize(paperSize), m_orientation(orientation)
{
}

void CPageSetupStore::Set(const settings::PageSetup& record, int paperSize, int orientation)
{
    m_record = record;
    m_paperSize = paperSize;
    m_orientation = orientation;
}

std::error_code CPageSetupStore::Save() const
{
    settings::EditorSettings values;
    values.pageSetup = m_record;
    values.paperSize = m_paperSize;
    values.paperOrientation = m_orientation;
    return settings::writeEditorPageSetup(m_configFolder, values);
}

}  // namespace editor::print
