/*
 * Holds the button lists of the eight main-frame toolbars as constant arrays, and one table of
 * their ids, titles and lists that is handed out by reference.
 */
#include "app/toolbar_table.h"

#include "docview/command_ids.h"

namespace quorel {
namespace {

using namespace cmd;

// Each array's length comes from its initializer and the span in ToolbarDefinition takes that
// length; this one has 19 entries, 5 of them separators, so 14 buttons.
constexpr int kStandard[] = {FileNew, FileOpen, FileSave, FileSaveAs, 0, EditCut, EditCopy, EditPaste, 0,
                             EditDelete, EditUndo, EditRedo, 0, EditFind, EditReplace, 0, Help, 0, FilePrint};
constexpr int kView[] = {PanMode, ZoomWindow, ZoomMode, RotateMode, ZoomFit, 0, ViewIso,
                         ViewTop, ViewFront, ViewLeft, ViewRight, ViewBottom, ViewBack};
constexpr int kNcFunctions[] = {GoToLine, AddLineNumbers, DeleteLineNumbers, AddSpaces, DeleteSpaces,
                                UpperCase, LowerCase, TranslateByTwoPoints, TranslateByIncrements, Rotate,
                                Mirror, AdjustFeed, AdjustSpindle};
constexpr int kTransfer[] = {SendFile, ReceiveProgram, SendCurrentWindow, ShowCommMonitor, MachineSettings};
constexpr int kSimulation[] = {BackToStart, BackByLayer, StepBack, RunBackward, 0, Pause, 0, RunForward,
                               StepForward, ForwardByLayer, ForwardToEnd, 0, SimulationSpeed, 0,
                               PickPath, PickProgram, DisplayLayer};
constexpr int kSimulationGuide[] = {StartSimulation, 0, ImportProgram, SimImportPart, SimPartOperation,
                                    SimToolAndHolder, GougeCheck, MachiningTime, ScreenDistance, SaveAsPicture,
                                    ShowSimPanel, 0, EndSimulation};
constexpr int kCutting[] = {StartCut, StopCut, CuttingSpeed, ResetCut, 0, ShowBlank, ShowPart, ShowCutModel};
constexpr int kCuttingGuide[] = {StartCutting, 0, ProgramManager, StockCube, CutImportPart, CutPartOperation,
                                 CutToolAndHolder, 0, Allowance, 0, QueryPoint, QueryDistance, QueryArea,
                                 QueryVolume, 0, Section, 0, EndCutting};

// Rows follow the show-toolbar index order, so reordering them changes which toolbar an index
// shows. The first and fifth rows have different control and resource ids; the others use one
// number for both.
const std::array<ToolbarDefinition, kToolbarCount> kTable{{
    {59392, 128, "标准工具", kStandard},
    {162, 162, "视图工具", kView},
    {225, 225, "NC功能", kNcFunctions},
    {202, 202, "NC通信", kTransfer},
    {59397, 158, "模拟工具", kSimulation},
    {390, 390, "模拟向导", kSimulationGuide},
    {360, 360, "切削工具", kCutting},
    {392, 392, "切削向导", kCuttingGuide},
}};

}  // namespace

// The table and its arrays are static, so the spans stay valid for the program's whole life.
const std::array<ToolbarDefinition, kToolbarCount>& toolbarTable() { return kTable; }

}  // namespace quorel
