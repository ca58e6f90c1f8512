// SPDX-License-Identifier: MIT
// Drives the real program on the test display like a person would: real
// pointer moves, clicks and key presses through xdotool.
#ifndef LUMBRAKE_TESTS_DESKTOPSESSION_H
#define LUMBRAKE_TESTS_DESKTOPSESSION_H

#include "RunProgram.h"
#include "TempDir.h"

#include <set>
#include <string>
#include <sys/types.h>
#include <vector>

class DesktopSession
{
public:
    // Starts the program under test, or the given copy of it, in the
    // background.
    DesktopSession(const std::vector<std::string>& args, const RunOptions& options);
    DesktopSession(const std::string& program, const std::vector<std::string>& args,
                   const RunOptions& options);
    // Kills the program if it is still running. When the test has failed,
    // prints how the program ended and what it wrote on standard error.
    ~DesktopSession();

    // Waits for a shown window with exactly this title that was not seen
    // before; returns its id, or "" after a timeout or when the program has
    // ended. The timeout is generous unless given, in seconds.
    std::string WaitForNewWindow(const std::string& title, int seconds = 0);

    // Waits until the window is no longer shown; false after a timeout,
    // generous unless given in seconds.
    bool WaitUntilGone(const std::string& window, int seconds = 0);

    // Waits until the window is no longer shown, and returns ""; or, while
    // it is still shown, for a new window with this title over it, and
    // returns that window. "" also after a timeout, generous unless given.
    std::string WaitUntilGoneOrAnswered(const std::string& window, const std::string& title, int seconds = 0);

    // Presses the key in the window until the window goes away or the
    // program ends: a key sent while a new window is still settling can be
    // lost, most of all in the slower sanitizer build. False if it stays.
    bool Dismiss(const std::string& window, const std::string& key);

    // Gives the window the keyboard focus (there is no window manager to do
    // it); false if it never took it. Then types or presses keys, unless
    // the window is gone: with no window manager the keys would go to
    // whatever window lies under the pointer, such as the capture window
    // that a selector closing meanwhile opened.
    bool Focus(const std::string& window);
    void Keys(const std::string& window, const std::vector<std::string>& keys);
    // Presses the key in the window and holds it, the keyboard repeating
    // it, until let go of wherever the focus is then.
    void HoldKey(const std::string& window, const std::string& key);
    void LetGoOfKey(const std::string& key);
    // Types with a pause of delayMs between keys.
    void Type(const std::string& window, const std::string& text, int delayMs = 20);
    void MovePointer(const std::string& window, int x, int y);
    // Presses and releases the left button where the pointer is; or only
    // presses it, or only releases it.
    void Click();
    void DoubleClick();
    void PressButton();
    void ReleaseButton();
    // Turns the wheel where the pointer is: notches away from the user when
    // positive, towards when negative.
    void TurnWheel(int notches);
    // Width and height of the window.
    std::pair<int, int> Size(const std::string& window);
    // Waits up to seconds for the window to take the size; false if it
    // does not.
    bool WaitForSize(const std::string& window, std::pair<int, int> size, int seconds);

    // Waits for the program to end; false if it had to be killed.
    bool WaitForExit(int& status);
    // What the program has written on standard error so far, its lines
    // ending in "\n" whatever the host ends them with.
    std::string StandardError();

private:
    std::string Xdotool(const std::vector<std::string>& args);
    void Start();
    // Starts the program again if it ended because it could not connect to
    // the display, which the virtual display now and then refuses.
    bool RestartIfDisplayRefused();
    // True once the program has ended; its status is then in m_status.
    bool HasEnded();
    bool IsShown(const std::string& window);

    TempDir m_output;
    std::string m_program;
    std::vector<std::string> m_args;
    RunOptions m_options;
    int m_starts = 0;
    pid_t m_pid = -1;
    bool m_ended = false;
    int m_status = -1;
    std::set<std::string> m_seen;
};

#endif
