#pragma once

// 切削设置 (33005) of the cutting view: the current cutting settings dialog over the
// view's values, and what its OK changes in the loaded simulation and in the
// application's current allowance bands. No file is written.

#include "cutting/dialogs/current_cut_settings_dlg.h"

class QWidget;

namespace cutting::dialogs {

// The loaded cutting simulation as the command changes it (the cutting view).
class ICurrentCutSettingsView {
public:
    virtual ~ICurrentCutSettingsView() = default;
    // The view's tolerance, modes and bands.
    virtual CurrentCutValues CurrentCutSettings() const = 0;
    virtual bool HasCuttingModel() const = 0;
    // Something was cut: the model holds the bands it colours the allowance map with.
    virtual bool HasCutResult() const = 0;
    // The view's own copies of the values.
    virtual void TakeCutSettings(const CurrentCutValues& values) = 0;
    // The stock's display list dropped or rebuilt for the new space-saving mode.
    virtual void RebuildStockList(bool spaceSaving) = 0;
    // The model's bands (CCuttingModel::LoadLevelColours), and the legend rebuilt and the
    // view repainted when the allowance map is shown.
    virtual void SetLevelColours(const settings::AllowanceBands& bands) = 0;
};

// What OK changes: nothing without a cutting model; otherwise the view takes the values,
// rebuilds the stock list when space saving changed, hands the bands to the model once
// something was cut, and appBands (the bands views opened later start from) become the
// dialog's. Returns whether anything was applied.
bool applyCurrentCutSettings(ICurrentCutSettingsView& view, const CurrentCutValues& chosen,
                             settings::AllowanceBands& appBands);

// The command: the dialog on the view's values (only with 2 to 6 bands), applied on OK.
void runCurrentCutSettings(ICurrentCutSettingsView& view, settings::AllowanceBands& appBands, QWidget* parent);

}  // namespace cutting::dialogs
