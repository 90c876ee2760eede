/*
 * Runs the current-cut settings command. runCurrentCutSettings checks the view's values and shows
 * the dialog on them. On OK it passes the result to applyCurrentCutSettings, which writes it into
 * the view, the model and the application's bands.
 */
#include "cutting/dialogs/current_cut_settings.h"

namespace cutting::dialogs {

bool applyCurrentCutSettings(ICurrentCutSettingsView& view, const CurrentCutValues& chosen,
                             settings::AllowanceBands& appBands)
{
    if (!view.HasCuttingModel()) {
        return false;
    }
    // This comparison must come before TakeCutSettings, because after that call the view no longer
    // holds the old mode.
    const bool spaceSavingChanged = view.CurrentCutSettings().spaceSaving != chosen.spaceSaving;
    view.TakeCutSettings(chosen);
    if (spaceSavingChanged) {
        view.RebuildStockList(chosen.spaceSaving);
    }
    // A copy: the view and the application each own theirs.
    appBands = chosen.bands;
    if (view.HasCutResult()) {
        view.SetLevelColours(chosen.bands);
    }
    return true;
}

void runCurrentCutSettings(ICurrentCutSettingsView& view, settings::AllowanceBands& appBands, QWidget* parent)
{
    CurrentCutValues current = view.CurrentCutSettings();
    const int count = current.bands.count();
    // Values the band editor cannot show open no dialog at all. That means a count outside the
    // allowed range, or limit and colour lists of different lengths.
    if (count < settings::kMinAllowanceBands || count > settings::kMaxAllowanceBands ||
        current.bands.limits.size() != current.bands.colours.size()) {
        return;
    }
    CCurrentCutSettingsDlg dialog(std::move(current), parent);
    if (dialog.exec() != QDialog::Accepted) {
        return;
    }
    applyCurrentCutSettings(view, dialog.Values(), appBands);
}

}  // namespace cutting::dialogs
