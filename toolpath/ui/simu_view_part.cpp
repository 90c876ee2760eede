// The tool-path view's part layer: the document's part, its colour, shown or hidden.
#include "toolpath/ui/simu_view.h"

#include "toolpath/scene_box.h"
#include "toolpath/ui/sim_panel_dlg.h"

#include "modelgate/modelgate.h"

namespace toolpath {

void SimuView::UpdatePart()
{
    m_partBox.Reset();
    if (m_services.part != nullptr && m_services.part->GetTriangleCount() > 0) {
        float maxX = 0, minX = 0, maxY = 0, minY = 0, maxZ = 0, minZ = 0;
        m_services.part->GetBoundingBox(&maxX, &minX, &maxY, &minY, &maxZ, &minZ);
        m_partBox = partBoxFromBounds(maxX, minX, maxY, minY, maxZ, minZ);
    }
    m_partDrawer.MarkDirty();
    UpdateSceneBox();
    InvalidateTrace();
}

// The part's colour is the settings copy's, which the first show fills from colPart.
QColor SimuView::PartColor() const
{
    const tools::Colour colour = m_settings.partColour;
    return QColor(static_cast<int>(colour & 0xFF), static_cast<int>((colour >> 8) & 0xFF),
                  static_cast<int>((colour >> 16) & 0xFF));
}

void SimuView::SetPartColor(const QColor& colour)
{
    // Drawn in the new colour once the document asks for the part to be updated.
    m_settings.partColour = static_cast<tools::Colour>(colour.red()) | (static_cast<tools::Colour>(colour.green()) << 8) |
                            (static_cast<tools::Colour>(colour.blue()) << 16);
    m_settings.partLight = toLight(m_settings.partColour);
}

void SimuView::ShowPart(bool show)
{
    m_showPart = show;
    // The panel's 显示零件 box says whether the part is drawn, whoever shows or hides it.
    if (m_panel != nullptr) {
        m_panel->SetShowPart(show);
    }
    UpdateSceneBox();
    InvalidateTrace();
}

}  // namespace toolpath
