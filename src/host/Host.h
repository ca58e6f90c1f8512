// SPDX-License-Identifier: MIT
// What the program asks of the host it runs on. Each platform has its own
// source files for these, chosen by the build: on Linux, where the game
// runs under Wine, unix/HostUnix.cpp, unix/HostFoldersUnix.cpp,
// gtk/HostGtk.cpp and wine/HostSettingsWine.cpp; on Windows
// msw/HostMsw.cpp, msw/HostFoldersMsw.cpp and msw/HostSettingsMsw.cpp.
#ifndef LUMBRAKE_HOST_HOST_H
#define LUMBRAKE_HOST_HOST_H

#include <wx/icon.h>
#include <wx/string.h>
#include <wx/window.h>

// The game's settings in the host's per-user registry: sets each field from
// its value where that value is present and usable ("Location" naming an
// existing folder, "LogData" the last login), and leaves it as it was
// otherwise. True when the game folder was set. On Linux the registry is
// that of the Wine prefix that holds the game's key (see wine/LauncherPlaces.h).
bool ReadHostSettings(wxString& gameDir, wxString& lastLogin);

// How asking the player for the game folder went.
enum class FolderChoice
{
    CHOSEN,     // gameDir is the player's choice, remembered for later runs
    CANCELLED,  // the player declined: the run ends as a cancelled selector ends it
    NOT_OFFERED // this host does not ask (Windows, where the registry is the game's own)
};

// The game folder the player chose on an earlier run; empty when none was
// chosen, or it is gone.
wxString RememberedGameFolder();

// Where the settings named no game folder: says so, naming briefly where
// the host looked, and lets the player choose the folder.
FolderChoice AskForMissingGameFolder(wxString& gameDir);

// Where portraits cannot be saved into the game folder: shows problem and
// lets the player choose another folder.
FolderChoice AskForUsableGameFolder(const wxString& problem, wxString& gameDir);

// The copy of folder that the game's own reads and writes are redirected
// to (Windows' VirtualStore, while UAC virtualizes a legacy program's writes
// into a protected folder; see VirtualStore.h); empty where nothing is
// redirected.
wxString RedirectedCopy(const wxString& folder);

// The folder the file selector opens in; empty for the working folder.
wxString SelectorFolder();
// Remembers the picture's folder for the next run's selector, where the
// host does that.
void RememberPictureFolder(const wxString& picturePath);

// Where the host has no fatal exit facility, the process ends with this
// status once the user has dismissed the error box.
const int FATAL_EXIT_STATUS = 3;

// Shows line in the host's error box, then ends the process at once: no
// clean-up runs and the caller's code after the call never runs.
[[noreturn]] void ShowFatalErrorAndExit(const wxString& line);

// The program's 48 x 48 icon: the "LUMBRAKE" icon resource on Windows, the
// same picture compiled in elsewhere.
wxIcon LumbrakeIcon();

// The height a one-line text entry needs to show its text whole, with
// room around it. GTK's own measure: the toolkit's guess, made from its
// font's size at 96 dpi, leaves out the tops and tails of the text under
// large fonts (Xft.dpi: 192). Elsewhere the toolkit's guess.
int TextEntryHeight(wxWindow* entry);

// The height of one row of a list box, as the host lays its rows out; the
// toolkit sizes lists from a guess of it.
int ListRowHeight(wxWindow* list);

// The file selector's wildcard as this host's selector needs it to match
// names regardless of case, as the home platform's does.
wxString SelectorWildcard(const wxString& wildcard);

// Makes a file selector not yet shown answer as soon as the player chooses,
// whether by a click on its Open button, Return or a double-click. GTK
// holds an activated default button pressed for 250 ms before it answers
// (twice for a typed path, whose existence it checks in between); there
// the button answers at once, GTK's own checks still first. The selector
// must be destroyed when it returns: GTK's timer runs until then. Nothing
// elsewhere, where the selector answers at once.
void AnswerSelectorAtOnce(wxWindow* selector);

#endif
