// SPDX-License-Identifier: MIT
// What the picture readers say while the window loads a picture. libpng
// and libtiff warn about the insides of files they then read whole and
// correctly (a common sRGB profile libpng knows to be slightly off, a
// camera's private TIFF tag); the toolkit would show each warning in a box
// of its own over the window, which tells the player nothing they can act
// on. A picture that does not load is reported by the caller, once.
#ifndef LUMBRAKE_HANDLERS_READERMESSAGES_H
#define LUMBRAKE_HANDLERS_READERMESSAGES_H

class wxLog;

// While one lives, the toolkit's messages go to standard error as
// "lumbrake: <message>", for a player who started the program from a
// terminal, and none reaches a box.
class ReaderMessagesToStandardError
{
public:
    ReaderMessagesToStandardError();
    ~ReaderMessagesToStandardError();
    ReaderMessagesToStandardError(const ReaderMessagesToStandardError&) = delete;
    ReaderMessagesToStandardError& operator=(const ReaderMessagesToStandardError&) = delete;

private:
    wxLog* m_ours;
    wxLog* m_before;
};

#endif
