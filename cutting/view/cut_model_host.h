#pragma once

// What the cutting view's tool objects (the queries, the section) read from the view that
// holds the cutting model and its scene: both come and go with the simulation, so they are
// asked for each time.

#include "cutting/part/stock_box_setting.h"

namespace cuttinggl {
class CCutScene;
}
namespace zmap {
class CCuttingModel;
}

namespace cutting {

class ICutModelHost {
public:
    // Null while no simulation is loaded.
    virtual zmap::CCuttingModel* Model() const = 0;
    virtual cuttinggl::CCutScene* Scene() const = 0;
    virtual bool SpaceSaving() const = 0;
    virtual const BlankBox& GetBlankBox() const = 0;
    // A full-quality frame.
    virtual void Redraw() = 0;
    // A query or a section ends the allowance map first.
    virtual bool IsAllowanceShown() const = 0;
    virtual void ShowAllowanceMap(bool on) = 0;

protected:
    ~ICutModelHost() = default;
};

}  // namespace cutting
