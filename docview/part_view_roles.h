#pragma once

// What the document asks of its two simulation views when the part model changes or the
// tool list is edited. The tool-path and cutting views implement these.

#include <QColor>

namespace quorel {

class IToolpathPartView {
public:
    virtual ~IToolpathPartView() = default;
    virtual void SetPartColor(const QColor& colour) = 0;
    virtual QColor PartColor() const = 0;
    // Shows or hides the part without redrawing.
    virtual void ShowPart(bool show) = 0;
    virtual bool IsPartShown() const = 0;
    // Takes the document's part container afresh and redraws.
    virtual void UpdatePart() = 0;
};

class ICuttingPartView {
public:
    virtual ~ICuttingPartView() = default;
    // A cutting simulation is loaded in the view.
    virtual bool HasLoadedSimulation() const = 0;
    virtual void ApplyPartModel() = 0;
    // Material has been cut.
    virtual bool HasCutResult() const = 0;
    virtual void ResetCut() = 0;
};

}  // namespace quorel
