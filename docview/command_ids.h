/*
 * Defines the program's command ids as int constants in namespace cmd, grouped as the menus are.
 * Groups are not number ranges: the file group mixes 57600s and 32800s ids, and ids of different
 * groups interleave, so code may rely only on the spans noted here. The cutting view's command
 * files and query table look commands up by these values, so two commands given one value could
 * not be told apart.
 */
#pragma once

// Command ids of the menus, toolbars and context menus. Each QAction carries its id as
// data, so a handler can be found by id and a toolbar button by its command.

namespace cmd {

// File
inline constexpr int FileNew = 57600;
inline constexpr int FileOpen = 57601;
inline constexpr int FileSave = 57603;
inline constexpr int FileSaveAs = 57604;
inline constexpr int FilePrintSetup = 57606;
inline constexpr int FilePrint = 57607;
inline constexpr int FilePrintDirect = 57608;
inline constexpr int FilePrintPreview = 57609;
// The recent-file ids span 57616 to 57624, both ends counted, which makes nine ids.
inline constexpr int FileMruFirst = 57616;
inline constexpr int FileMruLast = 57624;
inline constexpr int AppExit = 57665;
// SaveAll and CloseAll sit in the 32800s, apart from the other file ids, and CloseAll has the
// lower value.
inline constexpr int SaveAll = 32852;
inline constexpr int CloseAll = 32850;

// Edit
inline constexpr int EditCopy = 57634;
inline constexpr int EditCut = 57635;
inline constexpr int EditFind = 57636;
inline constexpr int EditPaste = 57637;
inline constexpr int EditReplace = 57641;
inline constexpr int EditUndo = 57643;
inline constexpr int EditRedo = 57644;
inline constexpr int EditDelete = 32844;
inline constexpr int EditSelectAll = 32853;

// The communication monitor's context menu
inline constexpr int MonitorStop = 32942;
// With MonitorStop above, the monitor menu's five ids run 32942 to 32946 without a gap.
inline constexpr int MonitorToggleDetails = 32943;
inline constexpr int MonitorMachineInfo = 32944;
inline constexpr int MonitorLockColumnWidths = 32945;
inline constexpr int MonitorLockRows = 32946;

// View
inline constexpr int EditorWordColor = 32948;
inline constexpr int EditorBackColor = 32949;
inline constexpr int SimulatorColors = 32950;
inline constexpr int EditorFont = 32952;
inline constexpr int ShowLineNumbers = 32953;
inline constexpr int CommMonitorItems = 32954;
inline constexpr int ProgramStatistics = 32956;
inline constexpr int ToolbarSettings = 32770;
// The seven standard views, fit and the four drag modes run 32864 to 32875 without a gap.
inline constexpr int ViewTop = 32864;
inline constexpr int ViewFront = 32865;
inline constexpr int ViewLeft = 32866;
inline constexpr int ViewRight = 32867;
inline constexpr int ViewIso = 32868;
inline constexpr int ViewBottom = 32869;
inline constexpr int ViewBack = 32870;
inline constexpr int ZoomFit = 32871;
inline constexpr int RotateMode = 32872;
inline constexpr int PanMode = 32873;
inline constexpr int ZoomMode = 32874;
inline constexpr int ZoomWindow = 32875;

// NC functions
inline constexpr int GoToLine = 32918;
// From GoToLine on, the NC function ids are not consecutive: 32919, 32920, 32929 and 32933 are not
// given.
inline constexpr int Mirror = 32921;
inline constexpr int Rotate = 32922;
inline constexpr int AddLineNumbers = 32923;
inline constexpr int DeleteLineNumbers = 32924;
inline constexpr int DeleteSpaces = 32925;
inline constexpr int AddSpaces = 32926;
inline constexpr int UpperCase = 32927;
inline constexpr int LowerCase = 32928;
inline constexpr int AdjustFeed = 32930;
inline constexpr int AdjustSpindle = 32931;
inline constexpr int TranslateByTwoPoints = 32932;
inline constexpr int TranslateByIncrements = 32934;

// NC transfer
inline constexpr int SendFile = 32906;
inline constexpr int ReceiveProgram = 32907;
inline constexpr int ShowCommMonitor = 32908;
inline constexpr int MachineSettings = 32909;
inline constexpr int SendCurrentWindow = 32912;

// Tool-path simulation
inline constexpr int StartSimulation = 32854;
inline constexpr int EndSimulation = 32855;
inline constexpr int BackToStart = 32860;
inline constexpr int BackByLayer = 32861;
inline constexpr int SimulationSpeed = 32862;
inline constexpr int StepBack = 32876;
inline constexpr int RunBackward = 32877;
inline constexpr int Pause = 32878;
// Stops a tool-path run; no menu item of its own, the toolbar and keys send it.
inline constexpr int StopSimulation = 32879;
inline constexpr int RunForward = 32880;
inline constexpr int StepForward = 32881;
inline constexpr int ForwardByLayer = 32882;
inline constexpr int ForwardToEnd = 32883;
inline constexpr int PickPath = 32892;
inline constexpr int DisplayLayer = 32893;
inline constexpr int ShowSimPanel = 32895;
inline constexpr int ToolPathReport = 32900;
inline constexpr int MachiningTime = 32901;
inline constexpr int ScreenDistance = 32903;
inline constexpr int RefreshView = 32904;
inline constexpr int SaveAsPicture = 32905;
inline constexpr int PickProgram = 32962;
// The tool-path simulation has its own tool ids, and the cutting view's ToolCommands registers
// only CutToolAndHolder and CutToolLibrary.
inline constexpr int SimToolAndHolder = 32970;
inline constexpr int SimToolLibrary = 32973;
inline constexpr int GougeCheck = 32976;
inline constexpr int ImportProgram = 32978;
inline constexpr int GougeCheckSettings = 32979;
inline constexpr int ToolList = 32980;
// 32982-32985: the gouge check panel's context menu "POP".
inline constexpr int GougePathInfo = 32982;
inline constexpr int GougeCheckInfo = 32983;
inline constexpr int GougeDeleteHit = 32984;
inline constexpr int GougeClearHits = 32985;
inline constexpr int SavePart = 32986;
// Part operations and part import have one id per simulation: 33050 and 33053 here, 33051 and
// 33054 in the cutting group.
inline constexpr int SimPartOperation = 33050;
inline constexpr int SimImportPart = 33053;

// Cutting simulation
inline constexpr int StartCutting = 32990;
// CloseSectionDialog treats EndCutting apart from other commands: a visible section dialog is
// destroyed without ending the section.
inline constexpr int EndCutting = 32991;
// StockCube and StockFromPart, 32992 and 33007, are the two commands that StockCommands adds.
inline constexpr int StockCube = 32992;
inline constexpr int CutToolAndHolder = 32995;
inline constexpr int CutToolLibrary = 32996;
inline constexpr int ShowCutModel = 33002;
inline constexpr int ShowPart = 33003;
inline constexpr int CuttingSettingsCurrent = 33005;
inline constexpr int ShowBlank = 33006;
inline constexpr int StockFromPart = 33007;
inline constexpr int StopCut = 33009;
inline constexpr int StartCut = 33010;
// A cutting command with no menu text of its own; enabled as start cut is.
inline constexpr int CutCommand33011 = 33011;
inline constexpr int ResetCut = 33012;
inline constexpr int CuttingSpeed = 33014;
inline constexpr int ProgramManager = 33016;
inline constexpr int Allowance = 33017;
// The four query ids are matched against the query table of the cutting view's query file.
// QueryPoint, 33026, is the one not adjacent to the others, and 33025 is not given.
inline constexpr int QueryDistance = 33022;
inline constexpr int QueryArea = 33023;
inline constexpr int QueryVolume = 33024;
inline constexpr int QueryPoint = 33026;
inline constexpr int Section = 33027;
inline constexpr int CutPartOperation = 33051;
inline constexpr int CutImportPart = 33054;

// Settings
inline constexpr int GeneralSettings = 32957;
inline constexpr int EditorSettings = 32958;
inline constexpr int CommSettings = 32959;
inline constexpr int FolderSettings = 32961;
inline constexpr int SimulatorSettings = 32988;
inline constexpr int ControllerSettings = 32989;
// The settings ids are not consecutive; CuttingSettings, 33018, lies among the cutting
// simulation's ids.
inline constexpr int CuttingSettings = 33018;

// Window
inline constexpr int MaximizeWindow = 32859;
// The MDI tab ids run 32838 to 32842 without a gap, while MaximizeWindow stands apart from them.
inline constexpr int MdiTabNewGroupVertical = 32838;
inline constexpr int MdiTabNewGroupHorizontal = 32839;
inline constexpr int MdiTabPreviousGroup = 32840;
inline constexpr int MdiTabCancel = 32841;
inline constexpr int MdiTabNextGroup = 32842;

// Help
inline constexpr int EnvironmentInfo = 32967;
inline constexpr int Help = 32968;
// AppAbout shares the 57600s with the file and edit ids.
inline constexpr int AppAbout = 57664;

// Status bar panes and the progress control laid over pane 2.
inline constexpr int PaneCaret = 32885;
// With PaneCaret above, the three panes run 32885 to 32887, and the progress control, 32890, is
// not adjacent to them.
inline constexpr int PaneProgress = 32886;
inline constexpr int PaneCutText = 32887;
inline constexpr int StatusProgress = 32890;

}  // namespace cmd
