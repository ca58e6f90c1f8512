// SPDX-License-Identifier: MIT
// The real program in a window, driven with the pointer and the keyboard on
// the test display, with its settings in a Wine prefix made here.
#include "DesktopSession.h"
#include "LibraryFixtures.h"
#include "TempDir.h"
#include "TestPictures.h"
#include "Utf16Bytes.h"

#include "capture/FaceFinder.h"
#include "capture/FaceFraming.h"
#include "formats/AreaAverage.h"

#include <gtest/gtest.h>
#include <wx/dir.h>
#include <wx/filefn.h>
#include <wx/filename.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <iostream>
#include <regex>
#include <sstream>
#include <thread>
#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>

namespace
{

const char* const APP_TITLE = "Vultane v2.0";
const char* const FILE_SELECTOR_TITLE = "Select a file to capture from";
const int STARTUP_FAILURE_STATUS = 255;
const char* const GAME_KEY = "HKCU\\Software\\Brelund\\Caldrith";

// The same requests are made of the Windows build, run through Wine
// (LUMBRAKE_RUNNER), in the prefix the environment names.
bool IsWindowsBuild()
{
    return !ProgramRunner().empty();
}

// Wine's registry tool, which now and then ends with status 1 and no word
// while the previous test's processes are still leaving the prefix: a
// change it refuses is asked for again, up to three times in all.
RunResult RunRegistryTool(const std::vector<std::string>& args, const RunOptions& options = {})
{
    RunResult result;
    for (int attempt = 0; attempt < 3; ++attempt)
    {
        if (attempt > 0)
            std::this_thread::sleep_for(std::chrono::seconds(1));
        result = RunProgram(ProgramRunner(), args, options);
        if (result.exitStatus == 0)
            break;
    }
    return result;
}

// A Linux path as a Windows program under Wine spells it.
std::string WindowsPath(const std::string& path)
{
    std::string windows = "Z:" + path;
    std::replace(windows.begin(), windows.end(), '/', '\\');
    return windows;
}

// Bytes as Wine's registry tool takes binary data.
std::string Hex(const std::vector<unsigned char>& bytes)
{
    std::string hex;
    for (const unsigned char byte : bytes)
        hex += wxString::Format("%02x", byte).ToStdString();
    return hex;
}

// The JPEG with its first Huffman table giving three codes of one bit: its
// headers read as sound, and libjpeg refuses to decode its pixels.
Bytes WithOversubscribedHuffmanTable(Bytes jpeg)
{
    size_t at = 2;
    while (at + 21 < jpeg.size() && jpeg[at] == 0xFF && jpeg[at + 1] != 0xC4)
        at += 2 + (size_t(jpeg[at + 2]) << 8 | jpeg[at + 3]);
    EXPECT_TRUE(at + 21 < jpeg.size() && jpeg[at + 1] == 0xC4) << "no Huffman table";
    if (at + 21 >= jpeg.size())
        return jpeg;
    unsigned char* counts = &jpeg[at + 5];
    int codes = 0;
    for (int length = 0; length < 16; ++length)
        codes += counts[length];
    std::fill(counts, counts + 16, 0);
    counts[0] = 3;
    counts[15] = static_cast<unsigned char>(codes - 3);
    return jpeg;
}

// The sanitizers' options as a program run as another user can use them:
// a file they name (the leak suppressions, in the clone, which may lie in a
// folder only its owner can enter) is copied into FOLDER, which every user
// can reach, and named there.
std::map<std::string, std::string> SanitizerOptionsWithin(const std::string& folder)
{
    std::map<std::string, std::string> environment;
    for (const char* variable : {"ASAN_OPTIONS", "LSAN_OPTIONS", "UBSAN_OPTIONS"})
    {
        const char* value = std::getenv(variable);
        if (!value || !*value)
            continue;
        std::string options;
        std::stringstream given(value);
        for (std::string option; std::getline(given, option, ':');)
        {
            const std::string key = "suppressions=";
            if (option.compare(0, key.size(), key) == 0)
            {
                const std::string copy = folder + "/" + variable + ".supp";
                WriteBytes(copy, ReadBytes(option.substr(key.size())));
                chmod(copy.c_str(), 0644);
                option = key + copy;
            }
            options += (options.empty() ? "" : ":") + option;
        }
        environment[variable] = options;
    }
    return environment;
}

class InteractiveRunTest : public testing::Test
{
protected:
    void SetUp() override
    {
        if (m_windowsBuild)
            WriteRegistry();
        else
            WriteWinePrefix();
        m_picture = MakeGradient(200, 150);
        WriteBytes(m_dir / "photo.png", EncodeWithToolkit(m_picture, wxBITMAP_TYPE_PNG));
    }

    // A prefix whose registry names C:\Games\Caldrith, a folder holding
    // one user file, player01.usr.
    void MakeGamePrefix(const std::string& prefix)
    {
        MakeFolders(prefix + "/drive_c/Games/Caldrith/users");
        MakeFolders(prefix + "/dosdevices");
        ASSERT_EQ(symlink("../drive_c", (prefix + "/dosdevices/c:").c_str()), 0);
        WriteBytes(prefix + "/drive_c/Games/Caldrith/users/player01.usr", {'u'});
        const std::string userReg = "WINE REGISTRY Version 2\n\n[Software\\\\Brelund\\\\Caldrith] 1700000000\n"
                                    "\"Location\"=\"C:\\\\Games\\\\Caldrith\"\n";
        WriteBytes(prefix + "/user.reg", Bytes(userReg.begin(), userReg.end()));
    }

    // A prefix of the test's own whose registry names the game folder, in
    // other letter case than the folders on disk, and the last login.
    void WriteWinePrefix()
    {
        for (const char* folder : {"prefix", "prefix/drive_c", "prefix/drive_c/Games",
                                   "prefix/drive_c/Games/Caldrith", "prefix/dosdevices", "home", "runtime"})
            ASSERT_EQ(mkdir((m_dir / folder).c_str(), 0700), 0);
        ASSERT_EQ(symlink("../drive_c", (m_dir / "prefix/dosdevices/c:").c_str()), 0);
        const std::string userReg =
            "WINE REGISTRY Version 2\n"
            ";; All keys relative to \\\\User\\\\S-1-5-21-0-0-0-1000\n\n"
            "[Software\\\\Brelund\\\\Caldrith] 1700000000\n"
            "#time=1da2b3c4d5e6f70\n"
            "\"Location\"=\"C:\\\\GAMES\\\\caldrith\\\\\"\n"
            "\"LogData\"=hex:70,00,6c,00,61,00,79,00,65,00,72,00,30,00,31,00,00,00\n";
        WriteBytes(m_dir / "prefix/user.reg", Bytes(userReg.begin(), userReg.end()));
        m_gameFolder = m_dir / "prefix/drive_c/Games/Caldrith";
        m_gameFolderNamed = m_dir / "prefix/dosdevices/c:/Games/Caldrith";
    }

    // The shared prefix's registry, written with Wine's own tool, names a
    // game folder of the test's and the last login.
    void WriteRegistry()
    {
        m_gameFolder = m_dir / "game";
        m_gameFolderNamed = WindowsPath(m_gameFolder);
        ASSERT_EQ(mkdir(m_gameFolder.c_str(), 0700), 0);
        const std::vector<std::vector<std::string>> values = {
            {"Location", "REG_SZ", WindowsPath(m_gameFolder) + "\\"},
            {"LogData", "REG_BINARY", Hex(Utf16(u"player01"))}};
        for (const auto& value : values)
        {
            const RunResult added =
                RunRegistryTool({"reg", "add", GAME_KEY, "/v", value[0], "/t", value[1], "/d", value[2], "/f"});
            ASSERT_EQ(added.exitStatus, 0) << added.out << added.err;
        }
    }

    void RemoveSettings()
    {
        if (!m_windowsBuild)
        {
            std::remove((m_dir / "prefix/user.reg").c_str());
            return;
        }
        const RunResult deleted = RunProgram(ProgramRunner(), {"reg", "delete", GAME_KEY, "/f"}, {});
        ASSERT_EQ(deleted.exitStatus, 0) << deleted.err;
    }

    // The program sees a desktop of its own: nothing of the machine's
    // session (bus, runtime or config folders) reaches it, so a test run
    // does not depend on what the machine happens to have started. Under
    // Wine the prefix and its server are the environment's.
    RunOptions Options(const std::string& language = "C.UTF-8")
    {
        RunOptions options;
        options.workingDir = m_dir.Path();
        options.environment = {{"LANG", language}, {"LC_ALL", language}, {"LANGUAGE", ""}};
        // Wine says on its "winediag" channel that the display refused the
        // program, which the session then starts again; all else stays quiet.
        if (m_windowsBuild)
        {
            options.environment["WINEDEBUG"] = "-all,err+winediag";
            return options;
        }
        options.environment.insert({{"WINEPREFIX", m_dir / "prefix"},
                                    {"HOME", m_dir / "home"},
                                    {"XDG_RUNTIME_DIR", m_dir / "runtime"},
                                    {"XDG_CONFIG_HOME", ""},
                                    {"XDG_DATA_HOME", ""},
                                    {"XDG_CACHE_HOME", ""},
                                    {"DBUS_SESSION_BUS_ADDRESS", ""},
                                    {"GSETTINGS_BACKEND", "memory"},
                                    {"NO_AT_BRIDGE", "1"}});
        return options;
    }

    std::string UsersFolder() const { return m_gameFolder + "/users"; }

    // The system's fatal box ends a Windows program with status 1.
    int FatalExitStatus() const { return m_windowsBuild ? 1 : 3; }

    void MakeUserFiles(std::initializer_list<const char*> names)
    {
        mkdir(UsersFolder().c_str(), 0755);
        for (const char* name : names)
            WriteBytes(UsersFolder() + "/" + name, {'u'});
    }

    // GTK's selector takes a typed path after Ctrl+L; the Windows one has
    // its name field focused and takes the path as Windows spells it.
    // Typed again, it replaces what the name field holds, more slowly.
    void TypeInSelector(DesktopSession& session, const std::string& selector, const std::string& path,
                        bool again = false)
    {
        if (!m_windowsBuild)
            session.Keys(selector, {"ctrl+l"});
        if (again)
            session.Keys(selector, {"End", "shift+Home"});
        session.Type(selector, m_windowsBuild ? WindowsPath(path) : path, again ? 80 : 20);
    }

    // Presses Return in the selector until it closes. On a busy machine
    // GTK's selector may not yet have taken in a path typed into it, or its
    // completion, arriving late, may have changed the path; the toolkit then
    // complains ("Please choose an existing file.") in a box titled "Error"
    // over the still open selector, closed here before the path is typed
    // again for the next try. A completion list shown late takes the
    // keyboard, and the Return with it: a selector still open after a while
    // without a complaint gets another. False if the selector stays open.
    bool ConfirmSelector(DesktopSession& session, const std::string& selector, const std::string& path)
    {
        const int ATTEMPTS = 4;
        const int PATIENCE_SECONDS = 15;
        for (int attempt = 0; attempt < ATTEMPTS; ++attempt)
        {
            session.Keys(selector, {"Return"});
            const std::string complaint = session.WaitUntilGoneOrAnswered(selector, "Error", PATIENCE_SECONDS);
            if (complaint.empty() && session.WaitUntilGone(selector, 1))
                return true;
            if (complaint.empty())
                continue;
            ++m_selectorComplaints;
            if (!session.Dismiss(complaint, "Return"))
                return false;
            TypeInSelector(session, selector, path, true);
        }
        return false;
    }

    // Picks the picture in the file selector and returns the capture window.
    std::string OpenPicture(DesktopSession& session, const std::string& path,
                            const std::string& selectorTitle = FILE_SELECTOR_TITLE)
    {
        const std::string selector = session.WaitForNewWindow(selectorTitle);
        EXPECT_FALSE(selector.empty()) << "no file selector";
        if (selector.empty())
            return "";
        TypeInSelector(session, selector, path);
        EXPECT_TRUE(ConfirmSelector(session, selector, path))
            << "file selector stayed open after " << m_selectorComplaints << " complaints";
        return session.WaitForNewWindow(APP_TITLE);
    }

    void ExpectEndsWith(DesktopSession& session, int expectedStatus)
    {
        int status = -1;
        ASSERT_TRUE(session.WaitForExit(status)) << "the program did not end";
        EXPECT_EQ(status, expectedStatus);
    }

    // Accepts the ID the dialog that opens offers, then the confirmation,
    // and waits for the program to end as a save ends it.
    void AcceptTheOfferedIdAndTheConfirmation(DesktopSession& session)
    {
        const std::string idDialog = session.WaitForNewWindow(APP_TITLE);
        ASSERT_FALSE(idDialog.empty()) << "no ID dialog";
        ASSERT_TRUE(session.Dismiss(idDialog, "Return")) << "ID dialog stayed open";
        const std::string confirmation = session.WaitForNewWindow(APP_TITLE);
        ASSERT_FALSE(confirmation.empty()) << "no confirmation";
        EXPECT_TRUE(session.Dismiss(confirmation, "Return"));
        ExpectEndsWith(session, 0);
    }

    // Opens the picture and presses Return at once, which saves its top-left
    // corner for the one player the game knows; the portrait must be there.
    void SaveTheCorner(DesktopSession& session, const std::string& picture, const std::string& portrait)
    {
        const std::string frame = OpenPicture(session, picture);
        ASSERT_FALSE(frame.empty()) << "no capture window";
        session.Keys(frame, {"Return"});
        const std::string confirmation = session.WaitForNewWindow(APP_TITLE);
        ASSERT_FALSE(confirmation.empty()) << "no confirmation";
        EXPECT_TRUE(session.Dismiss(confirmation, "Return"));
        ExpectEndsWith(session, 0);
        EXPECT_EQ(ReadBytes(portrait), ExpectedPortrait(m_picture, 0, 0));
    }

    const bool m_windowsBuild = IsWindowsBuild();
    // How often a selector said the typed path names no file.
    int m_selectorComplaints = 0;
    TempDir m_dir;
    std::string m_gameFolder;
    // The same folder as the program names it: through the prefix's drive,
    // or as Windows spells it.
    std::string m_gameFolderNamed;
    wxImage m_picture;
};

TEST_F(InteractiveRunTest, TypicalRequestSavesTheAreaUnderTheBoxForTheLastLogin)
{
    DesktopSession session({}, Options());
    const std::string frame = OpenPicture(session, m_dir / "photo.png");
    ASSERT_FALSE(frame.empty()) << "no capture window";
    EXPECT_EQ(session.Size(frame), std::make_pair(200, 150));

    // The box follows the pointer, which sits at its centre: (110, 70)
    // puts it at (86, 42); the keys then nudge it to (88, 41).
    session.Focus(frame);
    session.MovePointer(frame, 20, 20);
    session.MovePointer(frame, 110, 70);
    session.Keys(frame, {"Right", "Right", "Right", "Left", "Up"});
    session.Click();

    // No user files: the ID is asked for, the last login offered.
    ASSERT_NO_FATAL_FAILURE(AcceptTheOfferedIdAndTheConfirmation(session));
    EXPECT_EQ(ReadBytes(UsersFolder() + "/player01.mug"), ExpectedPortrait(m_picture, 88, 41));
}

// A dialog over the picture, closed with a click on its Cancel: the box
// stays where the player put it, not where the pointer came to rest over
// the picture when the dialog went.
TEST_F(InteractiveRunTest, CancelClickedOverThePictureLeavesTheBoxWhereItWas)
{
    const wxImage picture = MakeGradient(1560, 1160); // no room beside it on the 1600 x 1200 display
    WriteBytes(m_dir / "wide.png", EncodeWithToolkit(picture, wxBITMAP_TYPE_PNG));
    DesktopSession session({}, Options());
    const std::string frame = OpenPicture(session, m_dir / "wide.png");
    ASSERT_FALSE(frame.empty()) << "no capture window";
    session.Focus(frame);
    session.MovePointer(frame, 20, 20);
    session.MovePointer(frame, 124, 128); // the box at (100, 100)
    session.Keys(frame, {"Return"});
    const std::string idDialog = session.WaitForNewWindow(APP_TITLE);
    ASSERT_FALSE(idDialog.empty()) << "no ID dialog";
    // Cancel is left of OK on GTK, right of it on Windows.
    const std::pair<int, int> size = session.Size(idDialog);
    session.MovePointer(idDialog, m_windowsBuild ? size.first - 45 : size.first - 135, size.second - 20);
    session.Click();
    ASSERT_TRUE(session.WaitUntilGone(idDialog)) << "the click missed Cancel";
    // What the window hears of the pointer now resting over it comes first.
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    session.Keys(frame, {"Return"});
    ASSERT_NO_FATAL_FAILURE(AcceptTheOfferedIdAndTheConfirmation(session));
    EXPECT_EQ(ReadBytes(UsersFolder() + "/player01.mug"), ExpectedPortrait(picture, 100, 100));
}

// A camera photo opens scaled into the screen; the wheel shows it smaller
// and the portrait is the area under the box averaged down from the photo.
TEST_F(InteractiveRunTest, LargePhotoOpensInsideTheScreenAndTheWheelZooms)
{
    MakeUserFiles({"player02.usr"});
    const Bytes photo = EncodeWithToolkit(MakeGradient(4000, 3000), wxBITMAP_TYPE_JPEG);
    WriteBytes(m_dir / "IMG_0001.jpg", photo);
    DesktopSession session({}, Options());
    const std::string frame = OpenPicture(session, m_dir / "IMG_0001.jpg");
    ASSERT_FALSE(frame.empty()) << "no capture window";
    EXPECT_EQ(session.Size(frame), std::make_pair(1500, 1125)); // three eighths, on the 1600 x 1200 display

    session.Focus(frame); // Windows gives the wheel to the focused window
    session.MovePointer(frame, 400, 300);
    // A slow build may take seconds to show the new scale, and the moves
    // below must come after it; a notch it never got is turned once more.
    session.TurnWheel(-1);
    if (!session.WaitForSize(frame, {1333, 1000}, 20))
        session.TurnWheel(-1);
    ASSERT_TRUE(session.WaitForSize(frame, {1333, 1000}, 20)) << "not shown at a third";
    session.MovePointer(frame, 20, 20);
    session.MovePointer(frame, 500, 400); // the box at (476, 372)
    session.Click();
    const std::string confirmation = session.WaitForNewWindow(APP_TITLE);
    ASSERT_FALSE(confirmation.empty());
    EXPECT_TRUE(session.Dismiss(confirmation, "Return"));

    ExpectEndsWith(session, 0);
    const wxImage area = ImageOf(AreaAverage(ViewOf(DecodeWithToolkit(photo)), {1, 3}, 476, 372, 48, 56));
    EXPECT_EQ(ReadBytes(UsersFolder() + "/player02.mug"), ExpectedPortrait(area));
}

// Pictures saved from the web (WebP, AVIF) and a phone's tiled HEIC taken
// sideways open upright in the window and save like any other picture.
TEST_F(InteractiveRunTest, WebAndPhonePicturesOpenUprightAndSave)
{
    MakeUserFiles({"player01.usr"});
    for (const char* file : {"lossy_alpha.webp", "ten_bit.avif", "grid_turned.heic"})
    {
        SCOPED_TRACE(file);
        wxImage upright;
        ASSERT_TRUE(upright.LoadFile(wxString::FromUTF8(PictureFixture(file)), wxBITMAP_TYPE_ANY));
        WriteBytes(m_dir / file, ReadBytes(PictureFixture(file)));
        DesktopSession session({}, Options());
        const std::string frame = OpenPicture(session, m_dir / file);
        ASSERT_FALSE(frame.empty()) << "no capture window";
        EXPECT_EQ(session.Size(frame), std::make_pair(upright.GetWidth(), upright.GetHeight()));
        session.Keys(frame, {"Return"});
        const std::string confirmation = session.WaitForNewWindow(APP_TITLE);
        ASSERT_FALSE(confirmation.empty()) << "no confirmation";
        EXPECT_TRUE(session.Dismiss(confirmation, "Return"));
        ExpectEndsWith(session, 0);
        EXPECT_EQ(ReadBytes(UsersFolder() + "/player01.mug"), ExpectedPortrait(upright, 0, 0));
    }
}

// Double-clicking a picture in the selector, the second press held a moment:
// the capture window opens under the pointer before the button comes up.
// That release is not a capture; the player's own click is.
TEST_F(InteractiveRunTest, ReleaseOfAPressMadeInTheSelectorSavesNothing)
{
    MakeUserFiles({"player02.usr"}); // a capture would save without asking
    DesktopSession session({}, Options());
    const std::string selector = session.WaitForNewWindow(FILE_SELECTOR_TITLE);
    ASSERT_FALSE(selector.empty()) << "no file selector";
    TypeInSelector(session, selector, m_dir / "photo.png");
    const std::pair<int, int> size = session.Size(selector);
    session.MovePointer(selector, size.first - 4, size.second - 4); // a margin, nothing to click
    session.PressButton();
    ASSERT_TRUE(ConfirmSelector(session, selector, m_dir / "photo.png")) << "file selector stayed open";
    const std::string frame = session.WaitForNewWindow(APP_TITLE);
    ASSERT_FALSE(frame.empty()) << "no capture window";
    session.MovePointer(frame, 100, 75);
    session.ReleaseButton();
    EXPECT_EQ(session.WaitForNewWindow(APP_TITLE, 3), "") << "the release saved";
    EXPECT_EQ(ListFolder(UsersFolder()), std::vector<std::string>{"player02.usr"});

    session.MovePointer(frame, 101, 75); // the box at (77, 47)
    session.Click();
    const std::string confirmation = session.WaitForNewWindow(APP_TITLE);
    ASSERT_FALSE(confirmation.empty()) << "the click did not save";
    EXPECT_TRUE(session.Dismiss(confirmation, "Return"));
    ExpectEndsWith(session, 0);
    EXPECT_EQ(ReadBytes(UsersFolder() + "/player02.mug"), ExpectedPortrait(m_picture, 77, 47));
}

TEST_F(InteractiveRunTest, OneUserFileSavesWithoutAsking)
{
    MakeUserFiles({"player02.usr"});
    DesktopSession session({}, Options());
    const std::string frame = OpenPicture(session, m_dir / "photo.png");
    ASSERT_FALSE(frame.empty());
    session.MovePointer(frame, 199, 149); // box in the bottom-right corner
    session.Keys(frame, {"Return"});
    const std::string confirmation = session.WaitForNewWindow(APP_TITLE);
    ASSERT_FALSE(confirmation.empty());
    EXPECT_TRUE(session.Dismiss(confirmation, "Return"));

    ExpectEndsWith(session, 0);
    EXPECT_EQ(ReadBytes(UsersFolder() + "/player02.mug"), ExpectedPortrait(m_picture, 152, 94));
}

TEST_F(InteractiveRunTest, SeveralUserFilesAreChosenFrom)
{
    // Offered by name, whatever the folder's listing order: the second is
    // bob.
    MakeUserFiles({"Carol.usr", "bob.usr", "alice.usr"});

    DesktopSession session({}, Options());
    const std::string frame = OpenPicture(session, m_dir / "photo.png");
    ASSERT_FALSE(frame.empty());
    session.Keys(frame, {"space"});
    const std::string choice = session.WaitForNewWindow(APP_TITLE);
    ASSERT_FALSE(choice.empty()) << "no user choice";
    session.Keys(choice, {"Down"});
    ASSERT_TRUE(session.Dismiss(choice, "Return")) << "user choice stayed open";
    const std::string confirmation = session.WaitForNewWindow(APP_TITLE);
    ASSERT_FALSE(confirmation.empty());
    EXPECT_TRUE(session.Dismiss(confirmation, "Return"));

    ExpectEndsWith(session, 0);
    EXPECT_EQ(ReadBytes(UsersFolder() + "/bob.mug"), ExpectedPortrait(m_picture, 0, 0));
    EXPECT_EQ(ListFolder(UsersFolder()).size(), 4u);
}

// Cameras name their pictures in upper case; the selector's filter lists them
// as the home platform's does. Each folder holds only the camera's picture:
// opening the folder and pressing Return picks the first picture listed.
TEST_F(InteractiveRunTest, FileSelectorListsPicturesWhateverTheCaseOfTheirExtension)
{
    // A GIF was once left out of the filter.
    const std::pair<const char*, wxSize> pictures[] = {
        {"IMG_0001.JPG", {120, 90}}, {"Scan.PNG", {130, 100}}, {"Drawing.GIF", {110, 80}}};
    for (const auto& [name, size] : pictures)
    {
        SCOPED_TRACE(name);
        const std::string folder = m_dir / (std::string("camera-") + name);
        ASSERT_EQ(mkdir(folder.c_str(), 0755), 0);
        WriteBytes(folder + "/" + name, EncodeWithToolkit(MakeGradient(size.x, size.y), wxBITMAP_TYPE_PNG));

        DesktopSession session({}, Options());
        const std::string selector = session.WaitForNewWindow(FILE_SELECTOR_TITLE);
        ASSERT_FALSE(selector.empty()) << "no file selector";
        session.Keys(selector, {"ctrl+l"});
        session.Type(selector, folder + "/");
        session.Keys(selector, {"Return"});
        // Opens the first picture listed, once the folder has been read.
        ASSERT_TRUE(session.Dismiss(selector, "Return")) << "the picture was not listed";
        const std::string frame = session.WaitForNewWindow(APP_TITLE);
        ASSERT_FALSE(frame.empty()) << "no capture window";
        EXPECT_EQ(session.Size(frame), std::make_pair(size.x, size.y));
        session.Keys(frame, {"Escape"});
        ExpectEndsWith(session, 0);
    }
}

TEST_F(InteractiveRunTest, WithoutSettingsTheGameFolderIsTheProgramsOwn)
{
    // A copy of the program in a folder of its own, started from elsewhere
    // with no game settings.
    const wxFileName executable(LumbrakeExecutable());
    const std::string program = m_dir / ("program/" + executable.GetFullName().ToStdString());
    ASSERT_EQ(mkdir((m_dir / "program").c_str(), 0755), 0);
    ASSERT_EQ(mkdir((m_dir / "program/users").c_str(), 0755), 0);
    // With the library it loads from beside itself, where the build has one.
    for (const wxString& file : {executable.GetFullName(), wxString("liblumbrake-toolkit.so")})
    {
        const wxString from = executable.GetPathWithSep() + file;
        if (wxFileExists(from))
        {
            ASSERT_TRUE(wxCopyFile(from, m_dir / ("program/" + file.ToStdString())));
        }
    }
    chmod(program.c_str(), 0755);
    WriteBytes(m_dir / "program/users/solo.usr", {'u'});
    RemoveSettings();

    DesktopSession session(program, {}, Options());
    const std::string frame = OpenPicture(session, m_dir / "photo.png");
    ASSERT_FALSE(frame.empty());
    session.Keys(frame, {"Return"});
    const std::string confirmation = session.WaitForNewWindow(APP_TITLE);
    ASSERT_FALSE(confirmation.empty());
    EXPECT_TRUE(session.Dismiss(confirmation, "Return"));

    ExpectEndsWith(session, 0);
    EXPECT_EQ(ReadBytes(m_dir / "program/users/solo.mug"), ExpectedPortrait(m_picture, 0, 0));
    EXPECT_FALSE(FileExists(UsersFolder()));
}

TEST_F(InteractiveRunTest, EscapeClosesWithoutSaving)
{
    DesktopSession session({}, Options());
    const std::string frame = OpenPicture(session, m_dir / "photo.png");
    ASSERT_FALSE(frame.empty());
    session.Keys(frame, {"Escape"});
    ExpectEndsWith(session, 0);
    EXPECT_FALSE(FileExists(UsersFolder()));
}

// A phone photo with a face opens with the face framed, and Return saves
// it at once: the portrait is the area the face detector's finding puts
// the box over, worked out here by the same detector, so that the Windows
// program under Wine must find the same face as the Linux one.
TEST_F(InteractiveRunTest, PhotoWithAFaceSavesTheFramedFaceAtOnce)
{
    MakeUserFiles({"player01.usr"});
    const FacePhoto photo = MakeFacePhoto({1000, 750}, 2.25, {300, 100});
    WriteBytes(m_dir / "IMG_0002.png", EncodeWithToolkit(photo.picture, wxBITMAP_TYPE_PNG));

    // As the window searches a photo that fits the screen: the photo itself.
    FaceFinder faces;
    const std::vector<FoundFace> found = faces.Find(ViewOf(photo.picture));
    const FoundFace* face = WidestFace(found);
    ASSERT_NE(face, nullptr) << "the detector finds no face in the test's photo";
    // The face, 198 pixels wide, is framed at a sixth; the view of 166 x
    // 125 is shown twice magnified.
    const FramedFace framed = FrameFace(*face, 1.0, RungsFor(1000, 750, 1000, 750));
    const ViewScale scale = VIEW_LADDER[framed.rung];
    ASSERT_EQ(scale, (ViewScale{1, 6}));

    DesktopSession session({}, Options());
    const std::string frame = OpenPicture(session, m_dir / "IMG_0002.png");
    ASSERT_FALSE(frame.empty()) << "no capture window";
    EXPECT_EQ(session.Size(frame), std::make_pair(332, 250));
    session.Keys(frame, {"Return"});
    const std::string confirmation = session.WaitForNewWindow(APP_TITLE);
    ASSERT_FALSE(confirmation.empty()) << "no confirmation";
    EXPECT_TRUE(session.Dismiss(confirmation, "Return"));
    ExpectEndsWith(session, 0);

    const int boxX = std::max(0, std::min(framed.boxX, 166 - 48));
    const int boxY = std::max(0, std::min(framed.boxY, 125 - 56));
    const wxImage area = ImageOf(AreaAverage(ViewOf(photo.picture), scale, boxX, boxY, 48, 56));
    EXPECT_EQ(ReadBytes(UsersFolder() + "/player01.mug"), ExpectedPortrait(area));
}

// A sound photo whose colour profile libpng warns about opens with the
// capture window alone: no box with the warning over it.
TEST_F(InteractiveRunTest, PhotoWhoseReaderWarnsOpensWithTheWindowAlone)
{
    WriteBytes(m_dir / "astronaut.png", ReadBytes(PictureFixture("astronaut.png")));
    DesktopSession session({}, Options());
    const std::string frame = OpenPicture(session, m_dir / "astronaut.png");
    ASSERT_FALSE(frame.empty()) << "no capture window";
    EXPECT_EQ(session.WaitForNewWindow(std::string(APP_TITLE) + " Warning", 3), "") << "a warning box opened";
    session.Keys(frame, {"Escape"});
    ExpectEndsWith(session, 0);
    if (!m_windowsBuild)
    {
        EXPECT_NE(session.StandardError().find("lumbrake: iCCP: known incorrect sRGB profile"), std::string::npos)
            << session.StandardError();
    }
}

// A Linux player's game as each launcher keeps it, in a prefix of its own
// under a home made for the case; no WINEPREFIX names it.
struct LauncherCase
{
    const char* name;
    std::vector<std::string> prefixes; // under home; the last one is the game's
    std::string listFile;              // under home, naming the prefix
    std::string listText;              // "HOME" stands for the home folder
    std::map<std::string, std::string> environment = {}; // "HOME" as in listText
};

const LauncherCase LAUNCHER_CASES[] = {
    {"Steam", {".local/share/Steam/steamapps/compatdata/2200/pfx"}, "", ""},
    {"SteamAsASnap", {"snap/steam/common/.local/share/Steam/steamapps/compatdata/2200/pfx"}, "", ""},
    {"SteamLibraryListedAsBefore2021", {"disk2/SteamLibrary/steamapps/compatdata/2200/pfx"},
     ".local/share/Steam/steamapps/libraryfolders.vdf",
     "\"LibraryFolders\"\n{\n\t\"TimeNextStatsReport\"\t\t\"1600000000\"\n\t\"1\"\t\t\"HOME/disk2/SteamLibrary\"\n}\n"},
    {"Lutris", {"wine/caldrith"}, ".config/lutris/games/caldrith-1700000000.yml",
     "game:\n  exe: HOME/wine/caldrith/drive_c/Games/Caldrith/game.exe\n  prefix: HOME/wine/caldrith\n"},
    {"UmusDefaultPrefix", {"Games/umu/umu-default"}, "", ""},
    {"Faugus", {"wine/faugus caldrith"}, ".local/share/faugus-launcher/games.json",
     "[\n  {\n    \"title\": \"Caldrith\",\n    \"prefix\": \"HOME/wine/faugus caldrith\"\n  }\n]\n"},
    {"BottlesFlatpak", {".var/app/com.usebottles.bottles/data/bottles/bottles/Caldrith"}, "", ""},
    {"BottlesWhereXdgDataHomePutsThem", {"data/bottles/bottles/Caldrith"}, "", "", {{"XDG_DATA_HOME", "HOME/data"}}},
    {"PlayOnLinux", {".PlayOnLinux/wineprefix/Caldrith"}, "", ""},
    {"TwoPrefixesTheNewerUsed", {".wine", ".local/share/wineprefixes/caldrith"}, "", ""},
};

void PrintTo(const LauncherCase& c, std::ostream* out)
{
    *out << c.name;
}

// One program run per launcher, so that the cases run side by side.
class LauncherPrefixTest : public InteractiveRunTest, public testing::WithParamInterface<LauncherCase>
{
protected:
    void SetUp() override
    {
        // Before the Windows build's settings would be written for nothing.
        if (m_windowsBuild)
            GTEST_SKIP() << "the Windows build reads the registry itself";
        InteractiveRunTest::SetUp();
    }
};

TEST_P(LauncherPrefixTest, TheGameIsFoundInTheLaunchersPrefix)
{
    const LauncherCase& c = GetParam();
    const auto inHome = [](std::string text, const std::string& home) {
        for (size_t at; (at = text.find("HOME")) != std::string::npos;)
            text.replace(at, 4, home);
        return text;
    };
    const std::string home = m_dir / "home";
    std::string game;
    for (size_t i = 0; i < c.prefixes.size(); ++i)
    {
        const std::string prefix = home + "/" + c.prefixes[i];
        MakeGamePrefix(prefix);
        // Each a second older than the next: the last was written last.
        const timespec written[2] = {{time_t(1700000000 + i), 0}, {time_t(1700000000 + i), 0}};
        ASSERT_EQ(utimensat(AT_FDCWD, (prefix + "/user.reg").c_str(), written, 0), 0);
        game = prefix + "/drive_c/Games/Caldrith";
    }
    if (!c.listFile.empty())
    {
        const std::string text = inHome(c.listText, home);
        MakeFolders(home + "/" + c.listFile.substr(0, c.listFile.rfind('/')));
        WriteBytes(home + "/" + c.listFile, Bytes(text.begin(), text.end()));
    }

    RunOptions options = Options();
    options.environment["WINEPREFIX"] = "";
    options.environment["HOME"] = home;
    for (const auto& variable : c.environment)
        options.environment[variable.first] = inHome(variable.second, home);
    DesktopSession session({}, options);
    SaveTheCorner(session, m_dir / "photo.png", game + "/users/player01.mug");
}

INSTANTIATE_TEST_SUITE_P(Launchers, LauncherPrefixTest, testing::ValuesIn(LAUNCHER_CASES),
                         [](const testing::TestParamInfo<LauncherCase>& info) { return info.param.name; });

// Players without the Linux package run the Windows program in the game's
// own prefix, here one laid out as Steam lays out a Proton game's
// (compatdata/<app>/ with Proton's version file, the prefix in pfx/), its
// registry written with Wine's own tool: the portrait lands in the game's
// Location inside that prefix.
TEST_F(InteractiveRunTest, TheWindowsProgramRunsInAProtonPrefix)
{
    if (!m_windowsBuild)
        GTEST_SKIP() << "the Linux program finds Proton prefixes itself (LauncherPrefixTest)";
    const std::string compatdata = m_dir / "home/.local/share/Steam/steamapps/compatdata/2200";
    const std::string prefix = compatdata + "/pfx";
    MakeFolders(compatdata);
    WriteBytes(compatdata + "/version", {'9', '.', '0', '-', '3', '0', '0', '\n'});
    RunOptions inPrefix;
    inPrefix.environment["WINEPREFIX"] = prefix;
    inPrefix.timeoutSeconds = 300;
    // Wine makes the prefix as the first program asks for it.
    const RunResult added =
        RunRegistryTool({"reg", "add", GAME_KEY, "/v", "Location", "/t", "REG_SZ", "/d", "C:\\Games\\Caldrith", "/f"},
                        inPrefix);
    ASSERT_EQ(added.exitStatus, 0) << added.out << added.err;
    const std::string game = prefix + "/drive_c/Games/Caldrith";
    MakeFolders(game + "/users");
    WriteBytes(game + "/users/player01.usr", {'u'});

    RunOptions options = Options();
    options.environment["WINEPREFIX"] = prefix;
    {
        DesktopSession session({}, options);
        SaveTheCorner(session, m_dir / "photo.png", game + "/users/player01.mug");
    }
    RunProgram("/bin/sh", {"-c", "wineserver --kill"}, inPrefix);
    EXPECT_FALSE(FileExists(m_gameFolder + "/users/player01.mug")) << "saved in the shared prefix's game";
}

// No prefix holds the game: the player is told and chooses the game folder,
// which later runs use without asking.
TEST_F(InteractiveRunTest, WithoutAnyPrefixThePlayerChoosesTheGameFolderOnce)
{
    if (m_windowsBuild)
        GTEST_SKIP() << "the Windows build reads the registry itself";
    RemoveSettings();
    // A fresh game folder: no users folder yet, so the ID is typed.
    const std::string chosen = m_dir / "my game";
    ASSERT_EQ(mkdir(chosen.c_str(), 0755), 0);
    RunOptions options = Options();
    options.environment["WINEPREFIX"] = "";
    const auto captureFor = [&](DesktopSession& session, const std::string& id) {
        const std::string frame = OpenPicture(session, m_dir / "photo.png");
        ASSERT_FALSE(frame.empty()) << "no capture window";
        session.Keys(frame, {"Return"});
        const std::string idDialog = session.WaitForNewWindow(APP_TITLE);
        ASSERT_FALSE(idDialog.empty()) << "no ID dialog";
        session.Type(idDialog, id);
        ASSERT_TRUE(session.Dismiss(idDialog, "Return")) << "ID dialog stayed open";
        const std::string confirmation = session.WaitForNewWindow(APP_TITLE);
        ASSERT_FALSE(confirmation.empty()) << "no confirmation";
        EXPECT_TRUE(session.Dismiss(confirmation, "Return"));
        ExpectEndsWith(session, 0);
        EXPECT_EQ(ReadBytes(chosen + "/users/" + id + ".mug"), ExpectedPortrait(m_picture, 0, 0));
    };

    {
        DesktopSession session({}, options);
        const std::string question = session.WaitForNewWindow(APP_TITLE);
        ASSERT_FALSE(question.empty()) << "not asked for the game folder";
        session.Keys(question, {"Escape"});
        ExpectEndsWith(session, STARTUP_FAILURE_STATUS);
    }
    {
        DesktopSession session({}, options);
        const std::string question = session.WaitForNewWindow(APP_TITLE);
        ASSERT_FALSE(question.empty()) << "not asked for the game folder";
        ASSERT_TRUE(session.Dismiss(question, "Return"));
        const std::string folders = session.WaitForNewWindow("Choose the game's folder");
        ASSERT_FALSE(folders.empty()) << "no folder selector";
        TypeInSelector(session, folders, chosen);
        ASSERT_TRUE(ConfirmSelector(session, folders, chosen)) << "folder selector stayed open";
        captureFor(session, "first");
    }
    {
        // Not asked again: the file selector comes first.
        DesktopSession session({}, options);
        captureFor(session, "second");
    }
}

// A game folder whose users folder cannot be made is said before the file
// selector opens, with the folder and the reason: on Linux with the offer of
// another folder, on Windows in the fatal box.
TEST_F(InteractiveRunTest, AnUnusableGameFolderIsSaidBeforeThePictureIsChosen)
{
    WriteBytes(UsersFolder(), {'f'}); // its name taken by a file
    DesktopSession session({}, Options());
    const std::string box = session.WaitForNewWindow(m_windowsBuild ? "Error" : APP_TITLE);
    ASSERT_FALSE(box.empty()) << "nothing said";
    if (m_windowsBuild)
    {
        EXPECT_TRUE(session.Dismiss(box, "Return"));
        ExpectEndsWith(session, FatalExitStatus());
        const std::string said = std::string(APP_TITLE) + ": Couldn't create directory\n" + m_gameFolderNamed +
                                 "\\users: ";
        EXPECT_NE(session.StandardError().find(said), std::string::npos) << session.StandardError();
    }
    else
    {
        session.Keys(box, {"Escape"}); // declines choosing another folder
        ExpectEndsWith(session, STARTUP_FAILURE_STATUS);
    }
    EXPECT_EQ(ReadBytes(UsersFolder()), Bytes{'f'});
}

// Windows puts a legacy game's writes under Program Files into the player's
// VirtualStore copy, and the game reads that copy first. Wine does neither,
// so these tests lay out what Windows would leave: the game's own users
// folder unwritable (as Program Files is to a player), players in the copy,
// and the UAC policy as the registry holds it (Wine's own says UAC is off).
class ProgramFilesGameTest : public InteractiveRunTest
{
protected:
    void SetUp() override
    {
        if (!m_windowsBuild)
            GTEST_SKIP() << "only Windows redirects a game's writes";
        InteractiveRunTest::SetUp();
        const std::string prefix = std::getenv("WINEPREFIX") ? std::getenv("WINEPREFIX") : "";
        ASSERT_FALSE(prefix.empty()) << "the tests' Wine prefix is named by WINEPREFIX";
        // A name of the test's own: the folder outlives a test that fails.
        const std::string game = "Caldrith-" + m_dir.Path().substr(m_dir.Path().rfind('-') + 1);
        m_windowsGame = "C:\\Program Files (x86)\\" + game;
        m_ownUsers = prefix + "/drive_c/Program Files (x86)/" + game + "/users";
        m_copyNamed = WineOutput({"cmd", "/c", "echo %LOCALAPPDATA%"}) + "\\VirtualStore\\Program Files (x86)\\" +
                      game + "\\users";
        m_copy = WineOutput({"winepath", "-u", m_copyNamed});
        ASSERT_FALSE(m_copy.empty());
        while (!m_copy.empty() && m_copy.back() == '/')
            m_copy.pop_back();
        MakeFolders(m_ownUsers);
        MakeFolders(m_copy);
        Wine({"reg", "add", GAME_KEY, "/v", "Location", "/t", "REG_SZ", "/d", m_windowsGame, "/f"});
    }

    void TearDown() override
    {
        if (!m_windowsBuild)
            return;
        SetWritable(m_ownUsers, true);
        SetWritable(m_copy, true);
        std::filesystem::remove_all(std::filesystem::path(m_ownUsers).parent_path());
        std::filesystem::remove_all(std::filesystem::path(m_copy).parent_path());
        Wine({"reg", "add", POLICY_KEY, "/v", "EnableLUA", "/t", "REG_DWORD", "/d", "0", "/f"});
        RunProgram(ProgramRunner(), {"reg", "delete", POLICY_KEY, "/v", "EnableVirtualization", "/f"}, {});
    }

    void SetPolicy(const char* value, const char* data)
    {
        Wine({"reg", "add", POLICY_KEY, "/v", value, "/t", "REG_DWORD", "/d", data, "/f"});
    }

    // Unwritable even to root, as CI runs: immutable.
    static void SetWritable(const std::string& folder, bool writable)
    {
        if (geteuid() == 0)
            RunProgram("/usr/bin/chattr", {writable ? "-i" : "+i", folder}, {});
        else
            chmod(folder.c_str(), writable ? 0755 : 0555);
    }

    void Wine(const std::vector<std::string>& args)
    {
        const RunResult result = RunRegistryTool(args);
        ASSERT_EQ(result.exitStatus, 0) << result.out << result.err;
    }

    std::string WineOutput(const std::vector<std::string>& args)
    {
        std::string out = RunProgram(ProgramRunner(), args, {}).out;
        while (!out.empty() && (out.back() == '\n' || out.back() == '\r'))
            out.pop_back();
        return out;
    }

    // What the fatal box said, also written on standard error.
    std::string FatalText(DesktopSession& session)
    {
        const std::string box = session.WaitForNewWindow("Error");
        EXPECT_FALSE(box.empty()) << "no fatal box";
        if (!box.empty())
        {
            EXPECT_TRUE(session.Dismiss(box, "Return"));
        }
        ExpectEndsWith(session, FatalExitStatus());
        return session.StandardError();
    }

    // The system's words for ERROR_ACCESS_DENIED: Windows says "Access is
    // denied.", Wine "Access denied.".
    static constexpr const char* ACCESS_DENIED = "Access (is )?denied\\.";

    // text, matched as it stands.
    static std::string Quoted(const std::string& text)
    {
        return std::regex_replace(text, std::regex(R"([.^$|()\[\]{}*+?\\])"), R"(\$&)");
    }

    static constexpr const char* POLICY_KEY = "HKLM\\SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Policies\\System";
    std::string m_windowsGame;
    std::string m_ownUsers;
    std::string m_copy;
    std::string m_copyNamed;
};

// UAC on (EnableVirtualization missing counts as on): the players of both
// folders are offered, and the portrait goes into the copy, since the game
// folder cannot be written.
TEST_F(ProgramFilesGameTest, PortraitsGoIntoTheVirtualStoreCopy)
{
    SetPolicy("EnableLUA", "1");
    WriteBytes(m_ownUsers + "/alice.usr", {'u'});
    WriteBytes(m_copy + "/bob.usr", {'u'});
    WriteBytes(m_copy + "/Alice.usr", {'u'});
    SetWritable(m_ownUsers, false);

    DesktopSession session({}, Options());
    const std::string frame = OpenPicture(session, m_dir / "photo.png");
    ASSERT_FALSE(frame.empty()) << "no capture window: " << session.StandardError();
    session.Keys(frame, {"space"});
    const std::string choice = session.WaitForNewWindow(APP_TITLE);
    ASSERT_FALSE(choice.empty()) << "no user choice";
    session.Keys(choice, {"Down"}); // alice once, then bob
    ASSERT_TRUE(session.Dismiss(choice, "Return")) << "user choice stayed open";
    const std::string confirmation = session.WaitForNewWindow(APP_TITLE);
    ASSERT_FALSE(confirmation.empty()) << "no confirmation: " << session.StandardError();
    EXPECT_TRUE(session.Dismiss(confirmation, "Return"));

    ExpectEndsWith(session, 0);
    EXPECT_EQ(ReadBytes(m_copy + "/bob.mug"), ExpectedPortrait(m_picture, 0, 0));
    EXPECT_EQ(ListFolder(m_ownUsers), (std::vector<std::string>{"alice.usr"}));
}

// Without virtualization the game writes its own folder, so only that one
// counts; where neither can be written, the box names both and says what
// helps.
TEST_F(ProgramFilesGameTest, WhereNeitherFolderServesTheFatalBoxNamesThem)
{
    SetWritable(m_ownUsers, false);
    const std::string own = std::string(APP_TITLE) + ": Couldn't open output file\n" + m_windowsGame + "\\users: ";
    {
        SCOPED_TRACE("UAC on, file virtualization off");
        SetPolicy("EnableLUA", "1");
        SetPolicy("EnableVirtualization", "0");
        DesktopSession session({}, Options());
        const std::string said = FatalText(session);
        EXPECT_TRUE(std::regex_search(said, std::regex(Quoted(own) + ACCESS_DENIED))) << said;
        EXPECT_EQ(said.find("VirtualStore"), std::string::npos) << said;
    }
    {
        SCOPED_TRACE("both on, the copy unwritable too");
        SetPolicy("EnableVirtualization", "1");
        SetWritable(m_copy, false);
        DesktopSession session({}, Options());
        const std::string said = FatalText(session);
        EXPECT_TRUE(std::regex_search(said, std::regex(Quoted(own) + ACCESS_DENIED + "\n" + Quoted(m_copyNamed) +
                                                       ": " + ACCESS_DENIED +
                                                       "\nPortraits can be saved when the game is installed outside")))
            << said;
    }
    EXPECT_TRUE(ListFolder(m_copy).empty());
}

// The program as a package installs it, in folders its user cannot write,
// run by a player whose game lives in ~/.wine: it opens the file selector in
// the player's pictures folder and writes nothing beside itself. The test
// runs as root in CI, so the program runs as "nobody".
TEST_F(InteractiveRunTest, AnInstalledProgramNeverWritesBesideItself)
{
    if (m_windowsBuild)
        GTEST_SKIP() << "installing is the Linux package's";
    const passwd* nobody = getpwnam("nobody");
    const bool asRoot = geteuid() == 0;
    ASSERT_TRUE(!asRoot || nobody) << "no user to run as";
    // A folder every user can reach, with the installation, the player's
    // home and the display's key in it.
    TempDir base;
    ASSERT_EQ(chmod(base.Path().c_str(), 0755), 0);
    const std::string installed = base / "usr";
    RunOptions quiet;
    const RunResult install =
        RunProgram(LUMBRAKE_CMAKE, {"--install", LUMBRAKE_BUILD_DIR, "--prefix", installed}, quiet);
    ASSERT_EQ(install.exitStatus, 0) << install.err;
    ASSERT_EQ(RunProgram("/bin/chmod", {"-R", "a-w", installed}, quiet).exitStatus, 0);
    const std::vector<std::string> before = ListFolder(installed + "/bin");

    const std::string home = base / "home";
    MakeGamePrefix(home + "/.wine");
    MakeFolders(home + "/Pictures");
    MakeFolders(home + "/runtime");
    WriteBytes(home + "/Pictures/holiday.png", EncodeWithToolkit(m_picture, wxBITMAP_TYPE_PNG));
    std::string authority = std::getenv("XAUTHORITY") ? std::getenv("XAUTHORITY") : "";
    if (!authority.empty())
    {
        WriteBytes(base / "Xauthority", ReadBytes(authority));
        authority = base / "Xauthority";
        chmod(authority.c_str(), 0644);
    }
    if (asRoot)
    {
        ASSERT_EQ(RunProgram("/bin/chown", {"-R", "nobody:", home}, quiet).exitStatus, 0);
    }

    RunOptions options = Options();
    // The program reads nothing from the clone, which its user may not enter.
    for (const auto& [variable, value] : SanitizerOptionsWithin(base.Path()))
        options.environment[variable] = value;
    options.environment["HOME"] = home;
    options.environment["WINEPREFIX"] = "";
    options.environment["XDG_RUNTIME_DIR"] = home + "/runtime";
    options.environment["XDG_PICTURES_DIR"] = home + "/Pictures";
    options.environment["XAUTHORITY"] = authority;
    options.workingDir = home;
    std::vector<std::string> args;
    std::string program = installed + "/bin/lumbrake";
    if (asRoot)
    {
        args = {"--reuid=nobody", "--regid=" + std::to_string(nobody->pw_gid), "--clear-groups", program};
        program = "/usr/bin/setpriv";
    }
    DesktopSession session(program, args, options);
    // Only the picture's name: the selector opened where it lies.
    SaveTheCorner(session, "holiday.png", home + "/.wine/drive_c/Games/Caldrith/users/player01.mug");
    EXPECT_EQ(ListFolder(installed + "/bin"), before);
    RunProgram("/bin/chmod", {"-R", "u+w", installed}, quiet);
}

// A picture no reader takes, a sound one too large to ever hold in memory
// (400 megapixels, 1.2 GB as the window needs it, in a file of 50 KB),
// refused before anything that size is taken, and a photo larger than the
// screen whose headers are sound and whose pixels can't be decoded, which
// fails while the face search works on it too.
TEST_F(InteractiveRunTest, UnloadablePictureEndsWithAnErrorBox)
{
    const std::pair<const char*, Bytes> pictures[] = {
        {"broken.png", {'n', 'o', 't', ' ', 'a', ' ', 'p', 'n', 'g'}},
        {"huge.png", FlatPng(20000, 20000)},
        {"bad-tables.jpg", WithOversubscribedHuffmanTable(MakeJpeg({3200, 2400}))},
    };
    for (const auto& [name, bytes] : pictures)
    {
        SCOPED_TRACE(name);
        WriteBytes(m_dir / name, bytes);
        DesktopSession session({}, Options());
        const std::string selector = session.WaitForNewWindow(FILE_SELECTOR_TITLE);
        ASSERT_FALSE(selector.empty());
        TypeInSelector(session, selector, m_dir / name);
        ASSERT_TRUE(ConfirmSelector(session, selector, m_dir / name)) << "file selector stayed open";
        const std::string errorBox = session.WaitForNewWindow("Error");
        ASSERT_FALSE(errorBox.empty()) << "no error box";
        EXPECT_TRUE(session.Dismiss(errorBox, "Return"));

        ExpectEndsWith(session, FatalExitStatus());
        EXPECT_FALSE(FileExists(UsersFolder()));
    }
}

// Whatever stops the portrait being written ends the program with the error
// box and no confirmation, and leaves what was there as it was: no part of
// a new portrait, no temporary file.
TEST_F(InteractiveRunTest, WriteFailuresEndWithAnErrorBoxAndKeepWhatWasThere)
{
    const std::string gameFolder = m_gameFolder;
    const Bytes oldPortrait(700, 0x42);
    // Noise compresses badly, so the new portrait is well past the limit.
    wxImage noisy(200, 150, false);
    for (int i = 0; i < 200 * 150 * 3; ++i)
        noisy.GetData()[i] = (i * 2654435761u) >> 24;
    WriteBytes(m_dir / "noise.png", EncodeWithToolkit(noisy, wxBITMAP_TYPE_PNG));

    enum Obstacle { DISK_FULL, PORTRAIT_NAME_IS_A_FOLDER };
    const struct
    {
        const char* name;
        Obstacle obstacle;
        const char* text;
        const char* reason; // as the Linux and the Windows build say it
        const char* windowsReason;
    } cases[] = {
        {"disk full", DISK_FULL, "Couldn't write output file", "File too large",
         "General failure"}, // Wine's word for the file size limit it meets
        {"portrait name is a folder", PORTRAIT_NAME_IS_A_FOLDER, "Couldn't open output file", "Is a directory",
         "Access denied"},
    };
    for (const auto& c : cases)
    {
        const Obstacle obstacle = c.obstacle;
        SCOPED_TRACE(c.name);
        wxRemoveFile(UsersFolder());
        wxFileName::Rmdir(UsersFolder(), wxPATH_RMDIR_RECURSIVE);
        MakeUserFiles({"player01.usr"});
        if (obstacle == PORTRAIT_NAME_IS_A_FOLDER)
            mkdir((UsersFolder() + "/player01.mug").c_str(), 0755);
        const bool hasOldPortrait = obstacle == DISK_FULL;
        if (hasOldPortrait)
            WriteBytes(UsersFolder() + "/player01.mug", oldPortrait);
        const std::vector<std::string> before = ListFolder(gameFolder);
        const std::vector<std::string> usersBefore =
            wxDirExists(UsersFolder()) ? ListFolder(UsersFolder()) : std::vector<std::string>{};

        RunOptions options = Options();
        options.fileSizeLimit = obstacle == DISK_FULL ? 1024 : 0;
        DesktopSession session({}, options);
        const std::string frame = OpenPicture(session, m_dir / "noise.png");
        ASSERT_FALSE(frame.empty()) << "no capture window";
        session.Keys(frame, {"Return"});
        // ID dialog or confirmation would come first; the error box must.
        const std::string errorBox = session.WaitForNewWindow("Error");
        ASSERT_FALSE(errorBox.empty()) << "no error box";
        EXPECT_TRUE(session.Dismiss(errorBox, "Return"));
        ExpectEndsWith(session, FatalExitStatus());
        // The box's text, also on standard error: what failed, then where
        // and why.
        const std::string separator = m_windowsBuild ? "\\" : "/";
        const std::string portrait = m_gameFolderNamed + separator + "users" + separator + "player01.mug";
        const std::string reason = m_windowsBuild ? c.windowsReason : c.reason;
        EXPECT_NE(session.StandardError().find(std::string(APP_TITLE) + ": " + c.text + "\n" + portrait + ": " +
                                               reason),
                  std::string::npos)
            << session.StandardError();

        EXPECT_EQ(ListFolder(gameFolder), before);
        if (wxDirExists(UsersFolder()))
        {
            EXPECT_EQ(ListFolder(UsersFolder()), usersBefore);
        }
        if (hasOldPortrait)
        {
            EXPECT_EQ(ReadBytes(UsersFolder() + "/player01.mug"), oldPortrait);
        }
    }
}

TEST_F(InteractiveRunTest, CancelledFileSelectorEndsWithoutAWindow)
{
    DesktopSession session({}, Options());
    const std::string selector = session.WaitForNewWindow(FILE_SELECTOR_TITLE);
    ASSERT_FALSE(selector.empty());
    session.Keys(selector, {"Escape"});
    ExpectEndsWith(session, STARTUP_FAILURE_STATUS);
}

// GTK's selector answers as soon as the picture is chosen, however it is
// chosen, and once: no second answer, and no second window, follows the
// capture window, which goes on as any other.
TEST_F(InteractiveRunTest, SelectorAnswersOnceHoweverThePictureIsChosen)
{
    if (m_windowsBuild)
        GTEST_SKIP() << "GTK's selector: the first row's place is its own";
    // A folder with the picture alone, where the selector opens with it
    // listed first and selected.
    const std::string chosen = m_dir / "chosen";
    ASSERT_EQ(mkdir(chosen.c_str(), 0700), 0);
    WriteBytes(chosen + "/photo.png", ReadBytes(m_dir / "photo.png"));
    const int FIRST_ROW_X = 300, FIRST_ROW_Y = 84;
    for (const char* how : {"typed path", "double-click on its row", "Return in the list"})
    {
        SCOPED_TRACE(how);
        RunOptions options = Options();
        options.environment["XDG_PICTURES_DIR"] = chosen;
        DesktopSession session({}, options);
        const std::string selector = session.WaitForNewWindow(FILE_SELECTOR_TITLE);
        ASSERT_FALSE(selector.empty()) << "no file selector";
        if (std::string(how) == "typed path")
        {
            TypeInSelector(session, selector, m_dir / "photo.png");
            ASSERT_TRUE(ConfirmSelector(session, selector, m_dir / "photo.png")) << "file selector stayed open";
        }
        else if (std::string(how) == "double-click on its row")
        {
            // GTK lists the folder a moment after the selector is shown.
            for (int attempt = 0; attempt < 5 && !session.WaitUntilGone(selector, 1); ++attempt)
            {
                session.MovePointer(selector, FIRST_ROW_X, FIRST_ROW_Y);
                session.DoubleClick();
            }
        }
        else
        {
            session.Keys(selector, {"Return"});
        }
        const std::string frame = session.WaitForNewWindow(APP_TITLE);
        ASSERT_FALSE(frame.empty()) << "no capture window";
        EXPECT_EQ(session.WaitForNewWindow(APP_TITLE, 2), "") << "a second window";
        EXPECT_EQ(session.StandardError(), "");
        session.Keys(frame, {"Escape"});
        ExpectEndsWith(session, 0);
    }
}

// What GTK's selector does itself stays as it was: a typed folder is
// opened, a typed name of no file is GTK's complaint, Return with no file
// chosen does nothing, and Escape, or Cancel, ends the run.
TEST_F(InteractiveRunTest, SelectorKeepsItsOwnAnswersToWhatIsNotAPicture)
{
    if (m_windowsBuild)
        GTEST_SKIP() << "GTK's selector";
    const std::string empty = m_dir / "empty";
    ASSERT_EQ(mkdir(empty.c_str(), 0700), 0);
    RunOptions options = Options();
    options.environment["XDG_PICTURES_DIR"] = empty;
    for (const char* ending : {"Escape", "Cancel"})
    {
        SCOPED_TRACE(ending);
        DesktopSession session({}, options);
        const std::string selector = session.WaitForNewWindow(FILE_SELECTOR_TITLE);
        ASSERT_FALSE(selector.empty()) << "no file selector";
        session.Keys(selector, {"Return"}); // nothing chosen in the empty folder
        EXPECT_FALSE(session.WaitUntilGone(selector, 1)) << "Return with nothing chosen closed the selector";

        TypeInSelector(session, selector, m_dir / "missing.png");
        session.Keys(selector, {"Return"});
        const std::string complaint = session.WaitUntilGoneOrAnswered(selector, "Error", 15);
        ASSERT_FALSE(complaint.empty()) << "no complaint about a missing file";
        ASSERT_TRUE(session.Dismiss(complaint, "Return"));

        TypeInSelector(session, selector, m_dir.Path() + "/", true);
        session.Keys(selector, {"Return"});
        EXPECT_FALSE(session.WaitUntilGone(selector, 1)) << "a typed folder closed the selector";
        EXPECT_EQ(session.WaitForNewWindow(APP_TITLE, 1), "");

        if (std::string(ending) == "Escape")
        {
            session.Keys(selector, {"Escape"});
        }
        else
        {
            const std::pair<int, int> size = session.Size(selector);
            session.MovePointer(selector, size.first - 140, size.second - 24); // GTK's Cancel, left of Open
            session.Click();
        }
        ExpectEndsWith(session, STARTUP_FAILURE_STATUS);
    }
}

// Each language's player sees the program's texts in it, the file
// selector's title first.
struct LanguageCase
{
    const char* locale;
    const char* selectorTitle;
};

const LanguageCase LANGUAGE_CASES[] = {
    {"de_DE.UTF-8", "Wählen Sie das Bild, aus dem das Porträt entstehen soll"},
    {"es_ES.UTF-8", "Elija la imagen de la que saldrá el retrato"},
    {"fr_FR.UTF-8", "Choisissez l’image dont sera tiré le portrait"},
    {"pl_PL.UTF-8", "Wybierz obraz, z którego powstanie portret"},
    {"ru_RU.UTF-8", "Выберите изображение для портрета"},
};

void PrintTo(const LanguageCase& language, std::ostream* os)
{
    *os << language.locale;
}

class LanguageTest : public InteractiveRunTest, public testing::WithParamInterface<LanguageCase>
{
};

TEST_P(LanguageTest, UsersGetTheTextsInTheirLanguage)
{
    DesktopSession session({"two", "arguments"}, Options(GetParam().locale));
    const std::string selector = session.WaitForNewWindow(GetParam().selectorTitle);
    ASSERT_FALSE(selector.empty()) << "file selector not in " << GetParam().locale;
    TypeInSelector(session, selector, m_dir / "broken.png");
    session.Keys(selector, {"Escape", "Escape"});
    ExpectEndsWith(session, STARTUP_FAILURE_STATUS);
}

INSTANTIATE_TEST_SUITE_P(Languages, LanguageTest, testing::ValuesIn(LANGUAGE_CASES),
                         [](const testing::TestParamInfo<LanguageCase>& info) {
                             return std::string(info.param.locale).substr(0, 2);
                         });

} // namespace
