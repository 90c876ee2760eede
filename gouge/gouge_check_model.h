#pragma once

// The engine of the gouge and collision check. It lays the part on a height grid over the
// path's extent, sweeps the tool (and, when those checks are on, the shank and the holder,
// grown by the safety distance) along the moves into a second grid on the same raster,
// and reports where they went below the part by more than the tolerance: item by item
// (the animated check, one move's depth) or over the whole path (the fast check).
//
// Threads: one thread owns a model from Prepare to its end (the view's forward run, its
// check thread or the UI thread) and takes no lock; the whole-path passes share the
// swept grid's rows among helper threads of their own that end with the pass. Prepare
// asks its questions through the prompt from the owner's thread; its caller holds no
// drawing lock meanwhile.

#include "gouge/gouge_check_input.h"
#include "gouge/gouge_holder_part.h"
#include "gouge/gouge_tool.h"
#include "gouge/path_pass.h"
#include "gouge/sweep_context.h"
#include "platform/progress.h"
#include "platform/user_prompt.h"
#include "zmap/grid_memory.h"
#include "zmap/row_allocator.h"
#include "zmap/stock_grid.h"
#include "zmap/tool_footprint.h"

#include <climits>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace gouge {

// Hit bits of CheckItem.
enum GougeHit : std::uint8_t { kGougeHit = 1, kShankHit = 2, kHolderHit = 4 };

// The depth from which the fast check counts a gouge.
inline constexpr float kWholePathGougeDepth = 0.0001f;

// What the fast check found; a pass cancelled ends the check (its comparison still ran).
struct WholePathResult {
    float maxGouge = 0.0f;
    bool gouge = false;
    bool shankHit = false;
    bool holderHit = false;
    bool cancelled = false;
};

class CGougeCheckModel : public zmap::CStockGrid {
public:
    explicit CGougeCheckModel(platform::IUserPrompt& prompt,
                              zmap::IRowAllocator& allocator = zmap::defaultRowAllocator());
    ~CGougeCheckModel() override;

    // Where the memory the system can give is learnt (tests give their own figure).
    void SetAvailableMemory(zmap::AvailableMemory available) { m_availableMemory = std::move(available); }

    // Sets everything up; false when no check can run. A tool, shank or holder that
    // cannot be swept and a grid that cannot be had are told to the user; 结束操作 at the
    // memory question, and what the caller must not give (no cell size, tool list, moves
    // or part), end it without a word.
    bool Prepare(GougeCheckInput input);

    // Sweeps one item with every solid whose check is on and compares around it: kGougeHit,
    // kShankHit, kHolderHit bits; 0 for an item that hit nothing or is not a move.
    std::uint8_t CheckItem(int index);
    // The deepest gouge of that one item; 0 without one or with the gouge check off.
    float MeasureGouge(int index);
    float GetMaxGouge() const { return m_MaxGouge; }
    // Another tool on the same raster (a tool-change item of the animated check); false
    // leaves the model without a usable sweeper.
    bool ChangeTool(tools::ToolRecord tool);

    // One item into the swept grid without a region and without comparing; nothing when
    // that solid's sweeper does not exist.
    void SweepToolUnmarked(int index);
    void SweepShank(int index);
    void SweepHolder(int index);
    // Whole-grid comparisons, the rows split among `cutters` threads (0: as many as pay).
    float FindGougeAll(int cutters = 1);
    bool AnyGougeAll(int cutters = 1);

    // The whole-path passes: the items from `first` on swept by one solid (a tool change
    // is swept past: every move goes with the tool Prepare got), the rows shared among
    // `cutters` sweepers (0: as many as pay on this machine). The progress counts items and
    // is polled once per chunk.
    enum class Solid { Tool, Shank, Holder };
    PassOutcome SweepPath(Solid solid, int first, platform::IProgress& progress, int cutters = 0);
    // The fast check: for each check that is on, its pass and its comparison; a cancelled
    // pass still compares, and the later ones are skipped. passStarting hears of each pass
    // before it sweeps (the panel names it).
    WholePathResult CheckWholePath(int first, platform::IProgress& progress, int cutters = 0,
                                   const std::function<void(Solid)>& passStarting = {});

    // The sweepers mark each item's extent through this (grid-local, the tool axis's); the
    // first mark of an item wins.
    void MarkSweptBox(float x1, float x2, float y1, float y2);

    SweepContext sweepContext() const;
    const zmap::ToolFootprint& toolProfile() const { return m_profile; }
    int shankMargin() const { return m_ShankMargin; }
    int holderMargin() const { return m_HolderMargin; }
    float gougeTolerance() const { return m_GougeTolerance; }
    float partTopZ() const { return m_PartTopZ; }
    const CGougeHolderPart* shankSweeper() const { return m_pShankPart.get(); }
    const CGougeHolderPart* holderSweeper() const { return m_pHolderPart.get(); }

private:
    bool EstimateGridMemory(const GougeCheckInput& input);
    float GetGridMargin(const GougeCheckInput& input) const;
    bool BuildToolGrid(bool keepCellSize);
    bool BuildSweptGrid();
    bool BuildPartGrid();
    bool BuildSweepers();
    // Why the tool grid or a sweeper could not be built, as the user is told.
    void TellRefusal();
    // Sweeps with the tool and marks the item's region.
    bool SweepTool(int index);
    bool FindGouge();
    bool FindPartCollision(int margin);
    // The per-item window around the marked region; false when it lies off the raster.
    struct Window {
        int row0, row1, col0, col1;
    };
    bool RegionWindow(int margin, Window& window) const;
    void ClearRegion() { m_RowMin = INT_MAX; }
    // After cells were raised, no sweeper may trust what it remembers of them.
    void CellsReset();
    // A fresh sweeper of the solid, set up, laid on all rows; null when it cannot be had.
    std::unique_ptr<IItemSweeper> MakeCutter(Solid solid);
    IItemSweeper* SolidSweeper(Solid solid) const;
    int CuttersFor(int cutters, int items) const;

    platform::IUserPrompt& m_prompt;
    zmap::IRowAllocator& m_allocator;
    zmap::AvailableMemory m_availableMemory;

    nc::PathRecordsView m_path;
    const simulate::UnitCircleTable* m_pUnitCircle = nullptr;
    const std::vector<tools::ToolRecord>* m_pToolList = nullptr;
    QLTriangles* m_pPartTriangles = nullptr;
    tools::ToolRecord m_Tool;
    zmap::ToolFootprint m_profile;
    float m_Tolerance = 0.0f;
    float m_GougeTolerance = 0.0f;
    float m_SafetyDistance = 0.0f;
    float m_PartTopZ = 0.0f;
    float m_MaxGouge = 0.0f;
    int m_RowMin = INT_MAX;
    int m_RowMax = 0;
    int m_ColMin = 0;
    int m_ColMax = 0;
    bool m_bCheckGouge = false;
    bool m_bCheckShank = false;
    bool m_bCheckHolder = false;
    // Which solid the last BuildToolGrid or BuildSweepers could not sweep, and why.
    struct Refusal {
        Solid solid = Solid::Tool;
        SweepRefusal why = SweepRefusal::None;
    };
    Refusal m_refusal;
    std::unique_ptr<CGougeTool> m_pToolSweeper;
    std::unique_ptr<CGougeHolderPart> m_pShankPart;
    std::unique_ptr<CGougeHolderPart> m_pHolderPart;
    int m_ShankMargin = 0;
    int m_HolderMargin = 0;
};

}  // namespace gouge
