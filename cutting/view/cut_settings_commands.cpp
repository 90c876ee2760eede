/*
 * Binds 切削设置 to the current-settings dialog through an adapter over the view. The adapter reads
 * the view's bands, tolerance, space-saving and tool flags. It writes accepted values back with
 * SetCutSettings and a redraw, rebuilds the scene's stock list on request, and loads new band
 * colours into the model. The command is enabled only when the shared cutting rule answers true.
 */
#include "cutting/view/cut_settings_commands.h"

#include "cutting/dialogs/current_cut_settings.h"
#include "cutting/gl/cut_scene.h"
#include "cutting/view/solid_cut_view.h"
#include "docview/command_ids.h"
#include "docview/simulation_command_rules.h"
#include "settings/cutting_settings.h"
#include "zmap/cutting_model.h"

namespace cutting {

namespace {

// The view as the dialog's command changes it.
class ViewCutSettings final : public dialogs::ICurrentCutSettingsView {
public:
    explicit ViewCutSettings(CSolidCutView& view) : m_view(view) {}

    dialogs::CurrentCutValues CurrentCutSettings() const override
    {
        return {m_view.Settings().bands, m_view.Settings().cutTolerance, m_view.SpaceSaving(), m_view.Settings().showTool};
    }
    bool HasCuttingModel() const override { return m_view.Model() != nullptr; }
    bool HasCutResult() const override { return m_view.HasCutResult(); }
    void TakeCutSettings(const dialogs::CurrentCutValues& values) override
    {
        m_view.SetCutSettings(values.tolerance, values.spaceSaving, values.showTool, values.bands);
        m_view.Redraw();
    }
    void RebuildStockList(bool spaceSaving) override
    {
        if (cuttinggl::CCutScene* scene = m_view.Scene()) {
            scene->RebuildStockList(spaceSaving);
        }
    }
    void SetLevelColours(const settings::AllowanceBands& bands) override
    {
        // Each colour is converted with ref() into the type the model loads, in the same order as
        // the band limits it is paired with.
        std::vector<tools::Colour> colours;
        colours.reserve(bands.colours.size());
        for (const settings::Colour& colour : bands.colours) {
            colours.push_back(colour.ref());
        }
        // The legend follows the model's bands at the next frame that shows it.
        m_view.Model()->LoadLevelColours(colours, bands.limits);
        // Only a shown allowance map needs an immediate redraw.
        if (m_view.IsAllowanceShown()) {
            m_view.Redraw();
        }
    }

private:
    CSolidCutView& m_view;
};

void OnCuttingSettings(CSolidCutView& view)
{
    // target is a local, so it lives only for the dialog call below; the application's allowance
    // settings are passed alongside it.
    ViewCutSettings target(view);
    dialogs::runCurrentCutSettings(target, view.Services().app.Cutting().allowance, &view);
}

}  // namespace

void CutSettingsCommands(quorel::CommandSet& commands, CSolidCutView& view)
{
    commands.add(cmd::CuttingSettingsCurrent,
                 {[&view] { OnCuttingSettings(view); },
                  [&view] { return quorel::CuttingCommandEnabled(view, cmd::CuttingSettingsCurrent).value_or(false); },
                  {}});
}

}  // namespace cutting
