#pragma once

// The main frame's menus, one file each: every file lays out its menu's commands with
// their texts and binds the commands that the application and the frame handle.
// Commands of subsystems that bind their own handlers stay disabled until they do.

class QMenu;
class QMenuBar;

namespace quorel {

class CQuorelApp;
class CMainFrame;
class CommandTable;

struct MenuContext {
    QMenuBar& bar;
    CommandTable& commands;
    CQuorelApp& app;
    CMainFrame& frame;
};

// In menu-bar order.
QMenu* buildFileMenu(MenuContext& context);
QMenu* buildEditMenu(MenuContext& context);
QMenu* buildViewMenu(MenuContext& context);
QMenu* buildNcFunctionMenu(MenuContext& context);
QMenu* buildTransferMenu(MenuContext& context);
QMenu* buildSimulationMenu(MenuContext& context);
QMenu* buildCuttingMenu(MenuContext& context);
QMenu* buildSettingsMenu(MenuContext& context);
QMenu* buildWindowMenu(MenuContext& context);
QMenu* buildHelpMenu(MenuContext& context);

}  // namespace quorel
