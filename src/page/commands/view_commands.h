#pragma once
// The glue between the page view and the command families: what a command
// works on, taken from a view, and the opening every update handler shares.

#include <string>

#include "page/commands/command_context.h"

class CQuorinView;
namespace plat {
class CmdUI;
}

// Maps every command family on each new page view (the application calls it at start-up).
void InstallPageCommands();

// Puts the link dialogs behind the image map's Assign Link to Hotspot commands.
void InstallLinkDialogs();

// The command context of the view's main page. The view owns everything it refers to.
CommandContext CommandContextOf(CQuorinView& view);

// The common opening of the update handlers: a view showing a page of its
// own, or a frameset page, disables (and unchecks) the command. True when it did.
bool DisabledForPageState(CQuorinView& view, plat::CmdUI& ui);
// Only a view showing a page of its own.
bool DisabledForOwnPage(CQuorinView& view, plat::CmdUI& ui);

// View > Launch Navigator, IExplorer or Custom with File (command ids 33219
// to 33221) on a saved page file: whether the browser and the file are
// known, and the launch, which says why a browser could not be started.
bool CanLaunchBrowser(unsigned commandId, const std::string& pagePath);
void LaunchBrowser(unsigned commandId, const std::string& pagePath);
