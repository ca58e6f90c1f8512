// What the program asks of the host it runs on. Each platform has its own
// source files for these, chosen by the build: HostGtk.cpp and
// HostSettingsWine.cpp on Linux, where the game runs under Wine;
// HostMsw.cpp and HostSettingsMsw.cpp on Windows.
#ifndef LUMBRAKE_HOST_HOST_H
#define LUMBRAKE_HOST_HOST_H

#include <wx/icon.h>
#include <wx/string.h>

// The game's settings in the host's per-user registry: sets each field from
// its value where that value is present and usable ("Location" naming an
// existing folder, "LogData" the last login), and leaves it as it was
// otherwise.
void ReadHostSettings(wxString& gameDir, wxString& lastLogin);

// Where the host has no fatal exit facility, the process ends with this
// status once the user has dismissed the error box.
const int FATAL_EXIT_STATUS = 3;

// Shows line in the host's error box, then ends the process at once: no
// clean-up runs and the caller's code after the call never runs.
[[noreturn]] void ShowFatalErrorAndExit(const wxString& line);

// The program's 48 x 48 icon: the "LUMBRAKE" icon resource on Windows, the
// same picture compiled in elsewhere.
wxIcon LumbrakeIcon();

// The file selector's wildcard as this host's selector needs it to match
// names regardless of case, as the home platform's does.
wxString SelectorWildcard(const wxString& wildcard);

#endif
