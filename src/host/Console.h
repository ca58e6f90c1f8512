// SPDX-License-Identifier: MIT
// Text for the user who started the program from a command line.
// ConsolePosix.cpp writes it to standard output; ConsoleMsw.cpp, for a
// program that has no console of its own, to the output it was given, else
// to the console of the program that started it, else in a message box.
#ifndef LUMBRAKE_HOST_CONSOLE_H
#define LUMBRAKE_HOST_CONSOLE_H

#include <string>

// Shows text (UTF-8); false when it could be shown nowhere.
bool ShowCommandLineText(const std::string& text);

#endif
