// SPDX-License-Identifier: MIT
// Saving the portrait under the box for a player, answering the dialogs.
#include "FrameFixture.h"
#include "TestPictures.h"
#include "WindowTesting.h"

#include "DialogTesting.h"
#include "RunProgram.h"

#include "capture/PortraitDialogs.h"
#include "capture/SavePortrait.h"
#include "formats/PortraitFile.h"

#include <gtest/gtest.h>
#include <wx/dir.h>
#include <wx/display.h>
#include <wx/listbox.h>

#include <cstdlib>
#include <sys/stat.h>
#include <unistd.h>

namespace
{

using SavePortraitTest = FrameFixture;

// The portrait a dialog shows, at its own size and enlarged (an image that
// is not IsOk() where it shows none).
struct ShownPortrait
{
    wxImage actual;
    wxImage enlarged;
};

// Looks at the dialog's direct children only and takes the first PortraitView. A dialog without
// one gives two images that are not IsOk(), so callers can tell a missing portrait from a wrong
// one.
ShownPortrait PortraitShownBy(wxWindow* dialog)
{
    for (wxWindow* child : dialog->GetChildren())
        if (const PortraitView* view = dynamic_cast<PortraitView*>(child))
            return {view->GetActualSize().ConvertToImage(),
                    view->GetEnlarged().IsOk() ? view->GetEnlarged().ConvertToImage() : wxImage()};
    return {};
}

// Every dialog opens wholly inside the work area of the display it is on,
// beside the capture window: the tests' windows leave room for it.
void ExpectInsideTheWorkArea(wxDialog* dialog)
{
    const int display = wxDisplay::GetFromWindow(dialog);
    ASSERT_NE(display, wxNOT_FOUND);
    const wxRect area = wxDisplay(unsigned(display)).GetClientArea();
    const wxRect at = dialog->GetScreenRect();
    EXPECT_TRUE(area.Contains(at)) << "at " << at.x << "," << at.y;
    for (const wxWindow* window : wxTopLevelWindows)
    {
        const bool picture = dynamic_cast<const CaptureFrame*>(window) && window->IsShown();
        EXPECT_FALSE(picture && window->GetScreenRect().Intersects(at)) << "over the picture, at " << at.x << ","
                                                                        << at.y;
    }
}

// What the ID and choice dialogs must show: the portrait that will be
// written, decoded again, at its own size and three times enlarged.
void ExpectShowsThePortrait(wxDialog* dialog, const wxImage& expected)
{
    if (!expected.IsOk())
        return;
    const ShownPortrait shown = PortraitShownBy(dialog);
    ASSERT_TRUE(shown.actual.IsOk()) << "no portrait shown";
    EXPECT_EQ(PixelsOf(shown.actual), PixelsOf(expected));
    ASSERT_TRUE(shown.enlarged.IsOk()) << "no enlarged portrait";
    // Each pixel a square of 3 x 3, the first row and column too.
    ASSERT_EQ(shown.enlarged.GetSize(), wxSize(3 * BOX_WIDTH, 3 * BOX_HEIGHT));
    int unlike = 0;
    for (int y = 0; y < 3 * BOX_HEIGHT; ++y)
        for (int x = 0; x < 3 * BOX_WIDTH; ++x)
            for (int channel = 0; channel < 3; ++channel)
                unlike += shown.enlarged.GetData()[(y * 3 * BOX_WIDTH + x) * 3 + channel] !=
                          expected.GetData()[((y / 3) * BOX_WIDTH + x / 3) * 3 + channel];
    EXPECT_EQ(unlike, 0) << "enlarged pixels unlike the portrait's";
}

// Answers the ID entry dialog: remembers what it offered, types an answer.
class ExpectIdEntry : public wxExpectModalBase<PlayerIdDialog, ExpectIdEntry>
{
public:
    // OnInvoked is const, so the offered text leaves through a pointer; the string it points to
    // must outlive the dialog call.
    ExpectIdEntry(wxString* offered, const wxString& answer, int button = wxID_OK, wxImage portrait = wxImage())
        : m_offered(offered), m_answer(answer), m_button(button), m_portrait(portrait)
    {
    }

protected:
    // The value is read before SetValue overwrites it. The returned button is what ShowModal gives
    // the calling code, without a button being pressed on screen.
    int OnInvoked(PlayerIdDialog* dialog) const override
    {
        *m_offered = dialog->GetValue();
        EXPECT_EQ(dialog->GetTitle(), "Vultane v2.0");
        ExpectInsideTheWorkArea(dialog);
        ExpectShowsThePortrait(dialog, m_portrait);
        dialog->SetValue(m_answer);
        return m_button;
    }

private:
    wxString* m_offered;
    wxString m_answer;
    int m_button;
    wxImage m_portrait;
};

// Answers the user choice: remembers the choices, picks one and presses OK.
class ExpectUserChoice : public wxExpectModalBase<PlayerChoiceDialog, ExpectUserChoice>
{
public:
    ExpectUserChoice(wxArrayString* offered, int pick, wxImage portrait = wxImage(), int button = wxID_OK)
        : m_offered(offered), m_pick(pick), m_portrait(portrait), m_button(button)
    {
    }

protected:
    int OnInvoked(PlayerChoiceDialog* dialog) const override
    {
        EXPECT_EQ(dialog->GetTitle(), "Vultane v2.0");
        ExpectInsideTheWorkArea(dialog);
        ExpectShowsThePortrait(dialog, m_portrait);
        wxListBox* list = dialog->GetList();
        *m_offered = list->GetStrings();
        // Seven names are wholly visible at once, each of them whole up
        // to the longest that is not scrolled to.
        dialog->Show();
        ProcessPendingEvents();
        EXPECT_GE(list->GetCountPerPage(), LISTED_ROWS);
        for (const wxString& name : list->GetStrings())
        {
            const int needed = name.length() <= size_t(LONGEST_LISTED) ? list->GetTextExtent(name).x : 0;
            EXPECT_GE(list->GetClientSize().x, needed) << name;
        }
        dialog->Hide();
        EXPECT_EQ(list->GetSelection(), 0);
        list->SetSelection(m_pick);
        return m_button;
    }

private:
    wxArrayString* m_offered;
    int m_pick;
    wxImage m_portrait;
    int m_button;
};

// Answers a message, a confirmation or a warning, and remembers its text
// and the portrait it shows.
class ExpectMessage : public wxExpectModalBase<NoticeDialog, ExpectMessage>
{
public:
    explicit ExpectMessage(wxString* text, wxImage* portrait = nullptr) : m_text(text), m_portrait(portrait) {}

protected:
    int OnInvoked(NoticeDialog* dialog) const override
    {
        *m_text = dialog->GetMessage();
        EXPECT_EQ(dialog->GetTitle(), "Vultane v2.0");
        ExpectInsideTheWorkArea(dialog);
        const ShownPortrait shown = PortraitShownBy(dialog);
        // A notice may show the portrait at its own size; unlike the ID and choice dialogs it must
        // have no enlarged one.
        EXPECT_FALSE(shown.enlarged.IsOk());
        if (m_portrait)
            *m_portrait = shown.actual;
        return wxID_OK;
    }

private:
    wxString* m_text;
    wxImage* m_portrait;
};

void MakeUserFiles(const std::string& folder, std::initializer_list<const char*> names)
{
    // The result of mkdir is ignored because the folder may be there already, as when a test calls
    // this after a save attempt or once per round.
    mkdir(folder.c_str(), 0755);
    for (const char* name : names)
        WriteBytes(folder + "/" + name, {'u'});
}

TEST_F(SavePortraitTest, NoUserFilesAsksForTheIdWithTheLastLoginOffered)
{
    CaptureFrame* frame = OpenFrame(MakeGradient(200, 150), "player01");
    frame->MoveBox(30, 40);
    wxString offered, confirmation;
    wxImage confirmed;
    const wxImage preview = DecodePortrait(ExpectedPortrait(m_picture, 30, 40));
    // The dialogs must come in the order listed, and each must appear: first the ID entry, then
    // the confirmation. A further dialog fails the test.
    wxTEST_DIALOG(frame->SavePortrait(), ExpectIdEntry(&offered, "player01", wxID_OK, preview),
                  ExpectMessage(&confirmation, &confirmed));

    EXPECT_EQ(offered, "player01");
    const std::string portrait = UsersFolder() + "/player01.mug";
    EXPECT_EQ(confirmation, "Saved portrait as \"" + portrait + "\"");
    EXPECT_EQ(ReadBytes(portrait), ExpectedPortrait(m_picture, 30, 40));
    // The confirmation shows what the file holds, at its own size.
    ASSERT_TRUE(confirmed.IsOk()) << "no portrait confirmed";
    EXPECT_EQ(PixelsOf(confirmed), PixelsOf(DecodePortrait(ReadBytes(portrait))));
    EXPECT_TRUE(FrameIsClosing());
}

// Under Wine the game folder is reached through the prefix's drive, a
// link; the player is told the folder the portrait really is in.
TEST_F(SavePortraitTest, ConfirmationNamesTheFolderNotTheLinkToIt)
{
    ASSERT_EQ(mkdir((m_dir / "dosdevices").c_str(), 0755), 0);
    ASSERT_EQ(symlink(m_dir.Path().c_str(), (m_dir / "dosdevices/c:").c_str()), 0);
    m_gameDir = m_dir / "dosdevices/c:";
    CaptureFrame* frame = OpenFrame(MakeGradient(200, 150), "player01");
    wxString offered, confirmation;
    wxTEST_DIALOG(frame->SavePortrait(), ExpectIdEntry(&offered, "player01"), ExpectMessage(&confirmation));

    char* real = realpath(UsersFolder().c_str(), nullptr);
    ASSERT_NE(real, nullptr);
    EXPECT_EQ(confirmation, "Saved portrait as \"" + std::string(real) + "/player01.mug\"");
    std::free(real);
    EXPECT_EQ(ReadBytes(UsersFolder() + "/player01.mug"), ExpectedPortrait(m_picture));
}

TEST_F(SavePortraitTest, TypedIdIsUsedAsItStandsSpacesIncluded)
{
    CaptureFrame* frame = OpenFrame(MakeGradient(200, 150));
    wxString offered, confirmation;
    wxTEST_DIALOG(frame->SavePortrait(), ExpectIdEntry(&offered, " my name "),
                  ExpectMessage(&confirmation));
    EXPECT_EQ(offered, "");
    // The blanks at both ends stay in the file name; trimming would write "my name.mug" instead.
    EXPECT_EQ(ReadBytes(UsersFolder() + "/ my name .mug"), ExpectedPortrait(m_picture));
}

TEST_F(SavePortraitTest, NoIdWritesNothingAndKeepsTheWindowOpen)
{
    // Two ways of giving no ID: OK on an empty field, and Cancel with a usable ID typed.
    const struct
    {
        const char* answer;
        int button;
    } cases[] = {{"", wxID_OK}, {"player01", wxID_CANCEL}};
    CaptureFrame* frame = OpenFrame(MakeGradient(200, 150), "player01");
    // Both cases run on one frame, so the second also shows that the window still takes a save
    // after the first came to nothing.
    for (const auto& c : cases)
    {
        wxString offered;
        wxTEST_DIALOG(frame->SavePortrait(), ExpectIdEntry(&offered, c.answer, c.button));
        EXPECT_FALSE(FrameIsClosing()) << c.answer;
    }
    // The folder must exist, so that the empty listing below means nothing was written rather than
    // nothing to list.
    EXPECT_TRUE(wxDir(UsersFolder()).IsOpened());
    EXPECT_TRUE(ListFolder(UsersFolder()).empty());
}

TEST_F(SavePortraitTest, CancellingEitherDialogKeepsTheWindowAndTheBox)
{
    CaptureFrame* frame = OpenFrame(MakeGradient(200, 150), "player01");
    frame->MoveBox(30, 40);
    wxString offered;
    wxTEST_DIALOG(frame->SavePortrait(), ExpectIdEntry(&offered, "player01", wxID_CANCEL));
    EXPECT_FALSE(FrameIsClosing());
    EXPECT_EQ(frame->GetBoxPosition(), wxPoint(30, 40));

    // The user files appear while the frame is open. The next save must look at the folder again
    // and offer a choice instead of the ID entry.
    MakeUserFiles(UsersFolder(), {"player01.usr", "player02.usr"});
    wxArrayString ids;
    wxTEST_DIALOG(frame->SavePortrait(), ExpectUserChoice(&ids, 1, wxImage(), wxID_CANCEL));
    EXPECT_FALSE(FrameIsClosing());
    EXPECT_EQ(frame->GetBoxPosition(), wxPoint(30, 40));
    EXPECT_EQ(ListFolder(UsersFolder()), (std::vector<std::string>{"player01.usr", "player02.usr"}));
}

TEST_F(SavePortraitTest, IdThatLeavesTheUsersFolderIsRefused)
{
    CaptureFrame* frame = OpenFrame(MakeGradient(200, 150));
    // A slash or backslash is refused inside the ID, the latter although Linux allows it in file
    // names; "." and ".." are refused as whole names.
    for (const char* id : {"../escape", "..", ".", "a/b", "a\\b"})
    {
        wxString offered, warning;
        wxTEST_DIALOG(frame->SavePortrait(), ExpectIdEntry(&offered, id), ExpectMessage(&warning));
        EXPECT_TRUE(warning.Contains("/")) << id;
        EXPECT_FALSE(FrameIsClosing()) << id;
    }
    EXPECT_TRUE(ListFolder(UsersFolder()).empty());
    // A "../escape" that got through would land one level up as escape.mug, where the listing of
    // the users folder alone would miss it.
    EXPECT_EQ(ListFolder(m_dir.Path()), (std::vector<std::string>{"picture.png", "users"}));
}

TEST_F(SavePortraitTest, OneUserFileNamesThePlayerWithoutAsking)
{
    MakeUserFiles(UsersFolder(), {"player01.usr", "notes.txt"});
    mkdir((UsersFolder() + "/folder.usr").c_str(), 0755); // folders are not players
    CaptureFrame* frame = OpenFrame(MakeGradient(200, 150));
    // The box touches the bottom right corner: 200 - 152 = 48 columns and 150 - 94 = 56 rows
    // remain, just the size of a portrait. A limit off by one would shift or cut it.
    frame->MoveBox(152, 94);
    wxString confirmation;
    wxImage confirmed;
    wxTEST_DIALOG(frame->SavePortrait(), ExpectMessage(&confirmation, &confirmed));
    EXPECT_EQ(ReadBytes(UsersFolder() + "/player01.mug"), ExpectedPortrait(m_picture, 152, 94));
    // Where no dialog asks, the confirmation is where the player sees it.
    ASSERT_TRUE(confirmed.IsOk()) << "no portrait confirmed";
    EXPECT_EQ(PixelsOf(confirmed), PixelsOf(DecodePortrait(ExpectedPortrait(m_picture, 152, 94))));
    EXPECT_TRUE(FrameIsClosing());
}

TEST_F(SavePortraitTest, SeveralUserFilesAreOfferedByNameRegardlessOfCase)
{
    MakeUserFiles(UsersFolder(), {"erin.usr", "Dave.usr", "bob.usr", "Carol.usr", "alice.usr",
                                  "Wilhelmina-Augusta von Hohenzollern.usr"});
    CaptureFrame* frame = OpenFrame(MakeGradient(200, 150));

    wxArrayString offered;
    wxString confirmation;
    wxTEST_DIALOG(frame->SavePortrait(),
                  ExpectUserChoice(&offered, 1, DecodePortrait(ExpectedPortrait(m_picture))),
                  ExpectMessage(&confirmation));

    EXPECT_EQ(wxJoin(offered, ','), "alice,bob,Carol,Dave,erin,Wilhelmina-Augusta von Hohenzollern");
    EXPECT_EQ(ReadBytes(UsersFolder() + "/bob.mug"), ExpectedPortrait(m_picture));
    EXPECT_TRUE(FrameIsClosing());
}

// Shown at a quarter, a picture of flat 4 x 4 blocks gives a portrait of the
// blocks' colours: the area under the box, averaged down from the picture.
TEST_F(SavePortraitTest, ScaledPictureSavesTheAreaUnderTheBoxAveragedDown)
{
    MakeUserFiles(UsersFolder(), {"player01.usr"});
    // Each of the 1500 x 200 colours fills one block of the 6000 x 800 file. At a quarter, one
    // shown pixel averages 16 equal ones and gives the colour back exactly, so the small picture
    // serves as the expected result. BMP stores it without loss.
    const wxImage colours = MakeNoise(1500, 200);
    CaptureFrame* frame = OpenFile(
        EncodeWithToolkit(colours.Scale(6000, 800, wxIMAGE_QUALITY_NORMAL), wxBITMAP_TYPE_BMP), "blocks.bmp");
    // 6000 / 4 = 1500 and 800 / 4 = 200. At another scale the box position would name other pixels
    // and the comparison would mean nothing.
    ASSERT_EQ(frame->GetClientSize(), wxSize(1500, 200)) << "the window tests' display is 1600 x 1200";
    frame->MoveBox(700, 100);
    wxString confirmation;
    wxTEST_DIALOG(frame->SavePortrait(), ExpectMessage(&confirmation));
    EXPECT_EQ(ReadBytes(UsersFolder() + "/player01.mug"), ExpectedPortrait(colours, 700, 100));
}

TEST_F(SavePortraitTest, ExistingPortraitIsReplacedKeepingItsPermissionsAndLinks)
{
    MakeUserFiles(UsersFolder(), {"player01.usr", "player02.usr"});
    const std::string first = UsersFolder() + "/player01.mug";
    WriteBytes(first, std::vector<unsigned char>(9000, 0x33));
    // 0600 differs from the 0644 a new file commonly gets, so a portrait made anew without copying
    // the mode would be noticed.
    ASSERT_EQ(chmod(first.c_str(), 0600), 0);
    // player02's portrait is kept elsewhere and linked into the game.
    const std::string kept = m_dir / "kept.mug";
    WriteBytes(kept, std::vector<unsigned char>(9000, 0x44));
    ASSERT_EQ(symlink(kept.c_str(), (UsersFolder() + "/player02.mug").c_str()), 0);

    // Pick 0 is player01 with the plain file, pick 1 is player02 with the link. A save closes the
    // frame, so each round opens its own.
    for (int pick : {0, 1})
    {
        CaptureFrame* frame = OpenFrame(MakeGradient(200, 150));
        wxArrayString offered;
        wxString confirmation;
        wxTEST_DIALOG(frame->SavePortrait(), ExpectUserChoice(&offered, pick), ExpectMessage(&confirmation));
        ProcessPendingEvents();
    }
    EXPECT_EQ(ReadBytes(first), ExpectedPortrait(m_picture));
    struct stat info;
    ASSERT_EQ(stat(first.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 07777, 0600u);
    EXPECT_EQ(ReadBytes(kept), ExpectedPortrait(m_picture));
    // lstat looks at the link itself, where stat would follow it to kept.mug and could not tell
    // whether the link was replaced by a file.
    ASSERT_EQ(lstat((UsersFolder() + "/player02.mug").c_str(), &info), 0);
    EXPECT_TRUE(S_ISLNK(info.st_mode));
    // The full listing also shows that no temporary or backup file stays behind.
    EXPECT_EQ(ListFolder(UsersFolder()),
              (std::vector<std::string>{"player01.mug", "player01.usr", "player02.mug", "player02.usr"}));
}

TEST_F(SavePortraitTest, CaptureRequestsFromKeysAndMouseSave)
{
    const struct
    {
        const char* name;
        void (*request)(SavePortraitTest&);
    } cases[] = {
        {"enter", [](SavePortraitTest& t) { t.SendKey(WXK_RETURN); }},
        {"space", [](SavePortraitTest& t) { t.SendKey(WXK_SPACE); }},
        {"press_and_release", [](SavePortraitTest& t) {
             t.SendMouse(wxEVT_LEFT_DOWN, 60, 60);
             t.SendMouse(wxEVT_LEFT_UP, 60, 60);
         }},
        // The press of a double click in the file selector, released over
        // the new window, then a click of the player's own.
        {"release_without_press_then_click", [](SavePortraitTest& t) {
             // This release has no press before it and must be ignored; only the full click after
             // it may save, with exactly one confirmation expected.
             t.SendMouse(wxEVT_LEFT_UP, 60, 60);
             t.SendMouse(wxEVT_LEFT_DOWN, 60, 60);
             t.SendMouse(wxEVT_LEFT_UP, 60, 60);
         }},
    };
    for (const auto& c : cases)
    {
        MakeUserFiles(UsersFolder(), {"player01.usr"});
        // Removes the portrait of the round before, so that the file read below was written by
        // this request. On the first round there is none and the failure does not matter.
        std::remove((UsersFolder() + "/player01.mug").c_str());
        CaptureFrame* frame = OpenFrame(MakeGradient(200, 150));
        // The clicks at 60, 60 must not move the box: the portrait is still expected from 7, 9.
        frame->MoveBox(7, 9);
        wxString confirmation;
        wxTEST_DIALOG(c.request(*this), ExpectMessage(&confirmation));
        EXPECT_FALSE(frame->HasCapture()) << c.name;
        EXPECT_EQ(ReadBytes(UsersFolder() + "/player01.mug"), ExpectedPortrait(m_picture, 7, 9)) << c.name;
        EXPECT_TRUE(FrameIsClosing()) << c.name;
        ProcessPendingEvents();
    }
}

// The Return that chose the picture, still held as the window opens (the
// selector answers on its press), repeats over the window: its repeats
// save nothing until it has been let go; the next press saves.
TEST_F(SavePortraitTest, ReturnHeldFromTheSelectorSavesNothingUntilLetGo)
{
    struct HeldReturn
    {
        HeldReturn() { RunProgram("/usr/bin/env", {"xdotool", "keydown", "Return"}, RunOptions{}); }
        ~HeldReturn() { RunProgram("/usr/bin/env", {"xdotool", "keyup", "Return"}, RunOptions{}); }
    };
    MakeUserFiles(UsersFolder(), {"player01.usr"});
    CaptureFrame* frame = nullptr;
    {
        const HeldReturn held;
        frame = OpenFrame(MakeGradient(200, 150));
        SendKey(WXK_RETURN); // a repeat: no dialog may open, nothing saved
        EXPECT_FALSE(FileExists(UsersFolder() + "/player01.mug"));
        EXPECT_FALSE(FrameIsClosing());
    }
    wxKeyEvent letGo(wxEVT_KEY_UP);
    letGo.m_keyCode = WXK_RETURN;
    letGo.SetEventObject(frame);
    frame->ProcessWindowEvent(letGo);
    wxString confirmation;
    wxTEST_DIALOG(SendKey(WXK_RETURN), ExpectMessage(&confirmation));
    EXPECT_EQ(ReadBytes(UsersFolder() + "/player01.mug"), ExpectedPortrait(m_picture, 0, 0));
    ProcessPendingEvents();
}

TEST_F(SavePortraitTest, ReleaseWhosePressWasMadeElsewhereSavesNothing)
{
    MakeUserFiles(UsersFolder(), {"player01.usr"});
    CaptureFrame* frame = OpenFrame(MakeGradient(200, 150));
    // No dialog may open: this hook fails on any that does.
    const FailingModalHook noDialog(__FILE__, __LINE__, __func__);
    SendMouse(wxEVT_LEFT_UP, 60, 60);
    EXPECT_FALSE(FrameIsClosing());
    EXPECT_EQ(ListFolder(UsersFolder()), std::vector<std::string>{"player01.usr"});

    // A press whose capture another program took: its release, if one
    // comes, is not the player's capture either.
    SendMouse(wxEVT_LEFT_DOWN, 60, 60);
    // The event is made by hand, so the toolkit itself may still count the frame as holding the
    // mouse; the release at the end of the test settles that.
    wxMouseCaptureLostEvent lost(frame->GetId());
    frame->GetEventHandler()->ProcessEvent(lost);
    SendMouse(wxEVT_LEFT_UP, 60, 60);
    EXPECT_FALSE(FrameIsClosing());
    EXPECT_EQ(ListFolder(UsersFolder()), std::vector<std::string>{"player01.usr"});
    if (frame->HasCapture())
        frame->ReleaseMouse();
}

} // namespace
