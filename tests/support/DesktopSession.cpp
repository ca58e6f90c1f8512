// SPDX-License-Identifier: MIT
#include "DesktopSession.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <iterator>
#include <sstream>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace
{

// Generous: the first start of GTK on a cold machine is slow. A wait only
// lasts this long when a test is failing anyway.
const auto WINDOW_TIMEOUT = std::chrono::seconds(60);
const auto EXIT_TIMEOUT = std::chrono::seconds(30);
const int MAX_STARTS = 3;

// What is printed when the display refuses the program's connection: by
// GTK, and by Wine's X11 driver, whose words are on its "winediag" channel
// and end the program with status 1 for a thread's connection, or leave it
// with no driver at all for its first.
const char* const DISPLAY_REFUSED[] = {"Unable to initialize GTK+", "x11drv: Can't open display",
                                       "no driver could be loaded"};

void Pause(int milliseconds)
{
    std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
}

} // namespace

DesktopSession::DesktopSession(const std::vector<std::string>& args, const RunOptions& options)
    : DesktopSession(LumbrakeExecutable(), args, options)
{
}

DesktopSession::DesktopSession(const std::string& program, const std::vector<std::string>& args,
                               const RunOptions& options)
    : m_program(program), m_args(args), m_options(options)
{
    Start();
}

void DesktopSession::Start()
{
    ++m_starts;
    m_ended = false;
    m_status = -1;
    m_pid = StartProgram(m_program, m_args, m_options, m_output / "stderr");
}

bool DesktopSession::RestartIfDisplayRefused()
{
    if (!HasEnded() || m_starts >= MAX_STARTS)
        return false;
    const auto bytes = ReadBytes(m_output / "stderr");
    const std::string err(bytes.begin(), bytes.end());
    if (std::none_of(std::begin(DISPLAY_REFUSED), std::end(DISPLAY_REFUSED),
                     [&](const char* words) { return err.find(words) != std::string::npos; }))
        return false;
    std::cout << "The display refused the program's connection; starting it again." << std::endl;
    Start();
    return true;
}

DesktopSession::~DesktopSession()
{
    const bool running = m_pid > 0 && !HasEnded();
    if (running && testing::Test::HasFailure())
    {
        std::istringstream ids(Xdotool({"search", "--all", "--onlyvisible", "--pid", std::to_string(m_pid), "--name", "."}));
        std::string id;
        while (ids >> id)
        {
            std::string title = Xdotool({"getwindowname", id});
            title.erase(title.find_last_not_of('\n') + 1);
            std::cout << "Still shown: window " << id << " \"" << title << "\"" << std::endl;
        }
    }
    if (running)
    {
        kill(m_pid, SIGKILL);
        waitpid(m_pid, nullptr, 0);
    }
    if (testing::Test::HasFailure())
    {
        const auto err = ReadBytes(m_output / "stderr");
        std::cout << "The program " << (running ? "was still running" : "had ended with status " + std::to_string(m_status))
                  << "; its standard error:\n"
                  << std::string(err.begin(), err.end()) << std::endl;
    }
}

bool DesktopSession::HasEnded()
{
    int raw = 0;
    if (!m_ended && m_pid > 0 && waitpid(m_pid, &raw, WNOHANG) == m_pid)
    {
        m_ended = true;
        m_status = WIFEXITED(raw) ? WEXITSTATUS(raw) : 128 + WTERMSIG(raw);
    }
    return m_ended;
}

std::string DesktopSession::Xdotool(const std::vector<std::string>& args)
{
    RunOptions options;
    RunResult result;
    // A refused connection is retried, so that it never reads as "no such
    // window". So is an X error: a window that goes away while xdotool walks
    // the tree (a closing file selector, say) ends it with nothing printed.
    for (int attempt = 0; attempt < 5; ++attempt)
    {
        result = RunProgram("/usr/bin/xdotool", args, options);
        if (result.err.find("open display") == std::string::npos &&
            result.err.find("X Error") == std::string::npos)
            break;
        Pause(200);
    }
    return result.out;
}

std::string DesktopSession::WaitForNewWindow(const std::string& title, int seconds)
{
    const auto deadline =
        std::chrono::steady_clock::now() + (seconds > 0 ? std::chrono::seconds(seconds) : WINDOW_TIMEOUT);
    while (std::chrono::steady_clock::now() < deadline && (!HasEnded() || RestartIfDisplayRefused()))
    {
        std::istringstream ids(Xdotool({"search", "--all", "--onlyvisible", "--pid", std::to_string(m_pid),
                                        "--name", "^" + title + "$"}));
        std::string id;
        while (ids >> id)
            if (m_seen.insert(id).second)
            {
                Pause(300); // let it finish mapping and painting
                return id;
            }
        Pause(100);
    }
    return "";
}

bool DesktopSession::Focus(const std::string& window)
{
    for (int attempt = 0; attempt < 20; ++attempt)
    {
        Xdotool({"windowfocus", "--sync", window});
        Pause(100);
        std::istringstream focused(Xdotool({"getwindowfocus"}));
        std::string id;
        if (focused >> id && id == window)
            return true;
    }
    return false;
}

bool DesktopSession::IsShown(const std::string& window)
{
    std::istringstream ids(Xdotool({"search", "--all", "--onlyvisible", "--pid", std::to_string(m_pid), "--name", "."}));
    std::string id;
    while (ids >> id)
        if (id == window)
            return true;
    return false;
}

bool DesktopSession::WaitUntilGone(const std::string& window, int seconds)
{
    const auto deadline =
        std::chrono::steady_clock::now() + (seconds > 0 ? std::chrono::seconds(seconds) : WINDOW_TIMEOUT);
    while (std::chrono::steady_clock::now() < deadline)
    {
        if (!IsShown(window))
            return true;
        Pause(100);
    }
    return false;
}

std::string DesktopSession::WaitUntilGoneOrAnswered(const std::string& window, const std::string& title,
                                                    int seconds)
{
    const auto deadline =
        std::chrono::steady_clock::now() + (seconds > 0 ? std::chrono::seconds(seconds) : WINDOW_TIMEOUT);
    while (std::chrono::steady_clock::now() < deadline && !HasEnded())
    {
        std::istringstream ids(Xdotool({"search", "--all", "--onlyvisible", "--pid", std::to_string(m_pid),
                                        "--name", "^" + title + "$"}));
        std::string id;
        while (ids >> id)
        {
            if (m_seen.count(id))
                continue;
            // The window hides before the next one shows, so a window still
            // shown after the new one appeared is the one being answered.
            if (IsShown(window))
            {
                m_seen.insert(id);
                Pause(300); // let it finish mapping and painting
                return id;
            }
            return "";
        }
        if (!IsShown(window))
            return "";
        Pause(100);
    }
    return "";
}

bool DesktopSession::Dismiss(const std::string& window, const std::string& key)
{
    // As long as a window may take to come: a sanitized program among
    // others on a busy machine took over 15 s to list a folder.
    const auto TIMEOUT = WINDOW_TIMEOUT;
    const auto RETRY_AFTER = std::chrono::seconds(3);
    // A window can vanish from the list for a moment while the toolkit maps
    // it again, and a key sent meanwhile is lost: only a window that stays
    // away this long is gone.
    const auto GONE_FOR = std::chrono::seconds(1);
    const auto deadline = std::chrono::steady_clock::now() + TIMEOUT;
    auto nextKey = std::chrono::steady_clock::now();
    auto lastSeen = std::chrono::steady_clock::now();
    while (std::chrono::steady_clock::now() < deadline)
    {
        if (HasEnded())
            return true;
        const auto now = std::chrono::steady_clock::now();
        if (IsShown(window))
        {
            lastSeen = now;
            if (now >= nextKey)
            {
                Keys(window, {key});
                nextKey = std::chrono::steady_clock::now() + RETRY_AFTER;
            }
        }
        else if (now - lastSeen >= GONE_FOR)
            return true;
        Pause(100);
    }
    return false;
}

void DesktopSession::Keys(const std::string& window, const std::vector<std::string>& keys)
{
    if (!Focus(window) && !IsShown(window))
        return;
    for (const std::string& key : keys)
    {
        Xdotool({"key", key});
        Pause(50);
    }
    Pause(200);
}

void DesktopSession::HoldKey(const std::string& window, const std::string& key)
{
    if (!Focus(window) && !IsShown(window))
        return;
    Xdotool({"keydown", key});
}

void DesktopSession::LetGoOfKey(const std::string& key)
{
    Xdotool({"keyup", key});
    Pause(200);
}

void DesktopSession::Type(const std::string& window, const std::string& text, int delayMs)
{
    if (!Focus(window) && !IsShown(window))
        return;
    Xdotool({"type", "--delay", std::to_string(delayMs), text});
    Pause(200);
}

void DesktopSession::MovePointer(const std::string& window, int x, int y)
{
    Xdotool({"mousemove", "--window", window, std::to_string(x), std::to_string(y)});
    Pause(200);
}

void DesktopSession::Click()
{
    Xdotool({"click", "1"});
    Pause(200);
}

void DesktopSession::DoubleClick()
{
    Xdotool({"click", "--repeat", "2", "--delay", "80", "1"});
    Pause(200);
}

void DesktopSession::PressButton()
{
    Xdotool({"mousedown", "1"});
    Pause(200);
}

void DesktopSession::ReleaseButton()
{
    Xdotool({"mouseup", "1"});
    Pause(200);
}

void DesktopSession::TurnWheel(int notches)
{
    Xdotool({"click", "--repeat", std::to_string(std::abs(notches)), notches > 0 ? "4" : "5"});
    Pause(200);
}

std::pair<int, int> DesktopSession::Size(const std::string& window)
{
    std::istringstream shell(Xdotool({"getwindowgeometry", "--shell", window}));
    std::string line;
    int width = -1, height = -1;
    while (std::getline(shell, line))
    {
        if (line.rfind("WIDTH=", 0) == 0)
            width = std::stoi(line.substr(6));
        if (line.rfind("HEIGHT=", 0) == 0)
            height = std::stoi(line.substr(7));
    }
    return {width, height};
}

bool DesktopSession::WaitForSize(const std::string& window, std::pair<int, int> size, int seconds)
{
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
    while (Size(window) != size)
    {
        if (std::chrono::steady_clock::now() > deadline)
            return false;
        Pause(100);
    }
    return true;
}

bool DesktopSession::WaitForExit(int& status)
{
    const auto deadline = std::chrono::steady_clock::now() + EXIT_TIMEOUT;
    while (std::chrono::steady_clock::now() < deadline)
    {
        if (HasEnded())
        {
            status = m_status;
            return true;
        }
        Pause(50);
    }
    return false;
}

std::string DesktopSession::StandardError()
{
    const auto err = ReadBytes(m_output / "stderr");
    std::string text;
    for (const unsigned char c : err)
        if (c != '\r') // Windows programs end their lines with "\r\n"
            text += char(c);
    return text;
}
