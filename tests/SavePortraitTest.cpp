// SPDX-License-Identifier: MIT
// Saving the portrait under the box for a player, answering the dialogs.
#include "FrameFixture.h"
#include "TestPictures.h"
#include "WindowTesting.h"

#include "DialogTesting.h"

#include <gtest/gtest.h>
#include <wx/choicdlg.h>
#include <wx/dir.h>
#include <wx/listbox.h>
#include <wx/msgdlg.h>
#include <wx/textdlg.h>

#include <sys/stat.h>
#include <unistd.h>

namespace
{

using SavePortraitTest = FrameFixture;

// Answers the ID entry dialog: remembers what it offered, types an answer.
class ExpectIdEntry : public wxExpectModalBase<wxTextEntryDialog, ExpectIdEntry>
{
public:
    ExpectIdEntry(wxString* offered, const wxString& answer, int button = wxID_OK)
        : m_offered(offered), m_answer(answer), m_button(button)
    {
    }

protected:
    int OnInvoked(wxTextEntryDialog* dialog) const override
    {
        *m_offered = dialog->GetValue();
        EXPECT_EQ(dialog->GetTitle(), "Vultane v2.0");
        dialog->SetValue(m_answer);
        return m_button;
    }

private:
    wxString* m_offered;
    wxString m_answer;
    int m_button;
};

// Answers the user choice: remembers the choices, picks one and presses OK
// the way the dialog's own button does, which is when it stores the choice.
class ExpectUserChoice : public wxExpectModalBase<wxSingleChoiceDialog, ExpectUserChoice>
{
public:
    ExpectUserChoice(wxArrayString* offered, int pick) : m_offered(offered), m_pick(pick) {}

protected:
    int OnInvoked(wxSingleChoiceDialog* dialog) const override
    {
        EXPECT_EQ(dialog->GetTitle(), "Vultane v2.0");
        wxListBox* list = nullptr;
        for (wxWindow* child : dialog->GetChildren())
            if (!list)
                list = dynamic_cast<wxListBox*>(child);
        if (!list)
        {
            ADD_FAILURE() << "no list in the choice dialog";
            return wxID_CANCEL;
        }
        *m_offered = list->GetStrings();
        // Five or six names are wholly visible at once.
        EXPECT_EQ(list->GetSize().y, 150);
        EXPECT_GE(list->GetSize().x, 200);
        dialog->SetSelection(m_pick);
        // The dialog's OK handler also ends its modal run, which the hook
        // stands in for here; the toolkit's complaint about that is expected.
        wxCommandEvent ok(wxEVT_BUTTON, wxID_OK);
        ok.SetEventObject(dialog);
        const wxAssertHandler_t handler = wxSetAssertHandler(nullptr);
        dialog->GetEventHandler()->ProcessEvent(ok);
        wxSetAssertHandler(handler);
        return wxID_OK;
    }

private:
    wxArrayString* m_offered;
    int m_pick;
};

// Answers a message box and remembers its text.
class ExpectMessage : public wxExpectModalBase<wxMessageDialog, ExpectMessage>
{
public:
    explicit ExpectMessage(wxString* text) : m_text(text) {}

protected:
    int OnInvoked(wxMessageDialog* dialog) const override
    {
        *m_text = dialog->GetMessage();
        EXPECT_EQ(dialog->GetTitle(), "Vultane v2.0");
        return wxID_OK;
    }

private:
    wxString* m_text;
};

void MakeUserFiles(const std::string& folder, std::initializer_list<const char*> names)
{
    mkdir(folder.c_str(), 0755);
    for (const char* name : names)
        WriteBytes(folder + "/" + name, {'u'});
}

TEST_F(SavePortraitTest, NoUserFilesAsksForTheIdWithTheLastLoginOffered)
{
    CaptureFrame* frame = OpenFrame(MakeGradient(200, 150), "player01");
    frame->MoveBox(30, 40);
    wxString offered, confirmation;
    wxTEST_DIALOG(frame->SavePortrait(), ExpectIdEntry(&offered, "player01"),
                  ExpectMessage(&confirmation));

    EXPECT_EQ(offered, "player01");
    const std::string portrait = UsersFolder() + "/player01.mug";
    EXPECT_EQ(confirmation, "Saved portrait as \"" + portrait + "\"");
    EXPECT_EQ(ReadBytes(portrait), ExpectedPortrait(m_picture, 30, 40));
    EXPECT_TRUE(FrameIsClosing());
}

TEST_F(SavePortraitTest, TypedIdIsUsedAsItStandsSpacesIncluded)
{
    CaptureFrame* frame = OpenFrame(MakeGradient(200, 150));
    wxString offered, confirmation;
    wxTEST_DIALOG(frame->SavePortrait(), ExpectIdEntry(&offered, " my name "),
                  ExpectMessage(&confirmation));
    EXPECT_EQ(offered, "");
    EXPECT_EQ(ReadBytes(UsersFolder() + "/ my name .mug"), ExpectedPortrait(m_picture));
}

TEST_F(SavePortraitTest, NoIdWritesNothingAndKeepsTheWindowOpen)
{
    const struct
    {
        const char* answer;
        int button;
    } cases[] = {{"", wxID_OK}, {"player01", wxID_CANCEL}};
    CaptureFrame* frame = OpenFrame(MakeGradient(200, 150), "player01");
    for (const auto& c : cases)
    {
        wxString offered;
        wxTEST_DIALOG(frame->SavePortrait(), ExpectIdEntry(&offered, c.answer, c.button));
        EXPECT_FALSE(FrameIsClosing()) << c.answer;
    }
    EXPECT_TRUE(wxDir(UsersFolder()).IsOpened());
    EXPECT_TRUE(ListFolder(UsersFolder()).empty());
}

TEST_F(SavePortraitTest, IdThatLeavesTheUsersFolderIsRefused)
{
    CaptureFrame* frame = OpenFrame(MakeGradient(200, 150));
    for (const char* id : {"../escape", "..", ".", "a/b", "a\\b"})
    {
        wxString offered, warning;
        wxTEST_DIALOG(frame->SavePortrait(), ExpectIdEntry(&offered, id), ExpectMessage(&warning));
        EXPECT_TRUE(warning.Contains("/")) << id;
        EXPECT_FALSE(FrameIsClosing()) << id;
    }
    EXPECT_TRUE(ListFolder(UsersFolder()).empty());
    EXPECT_EQ(ListFolder(m_dir.Path()), (std::vector<std::string>{"picture.png", "users"}));
}

TEST_F(SavePortraitTest, OneUserFileNamesThePlayerWithoutAsking)
{
    MakeUserFiles(UsersFolder(), {"player01.usr", "notes.txt"});
    mkdir((UsersFolder() + "/folder.usr").c_str(), 0755); // folders are not players
    CaptureFrame* frame = OpenFrame(MakeGradient(200, 150));
    frame->MoveBox(152, 94);
    wxString confirmation;
    wxTEST_DIALOG(frame->SavePortrait(), ExpectMessage(&confirmation));
    EXPECT_EQ(ReadBytes(UsersFolder() + "/player01.mug"), ExpectedPortrait(m_picture, 152, 94));
    EXPECT_TRUE(FrameIsClosing());
}

TEST_F(SavePortraitTest, SeveralUserFilesAreOfferedByNameRegardlessOfCase)
{
    MakeUserFiles(UsersFolder(), {"erin.usr", "Dave.usr", "bob.usr", "Carol.usr", "alice.usr"});
    CaptureFrame* frame = OpenFrame(MakeGradient(200, 150));

    wxArrayString offered;
    wxString confirmation;
    wxTEST_DIALOG(frame->SavePortrait(), ExpectUserChoice(&offered, 1), ExpectMessage(&confirmation));

    EXPECT_EQ(wxJoin(offered, ','), "alice,bob,Carol,Dave,erin");
    EXPECT_EQ(ReadBytes(UsersFolder() + "/bob.mug"), ExpectedPortrait(m_picture));
    EXPECT_TRUE(FrameIsClosing());
}

// Shown at a quarter, a picture of flat 4 x 4 blocks gives a portrait of the
// blocks' colours: the area under the box, averaged down from the picture.
TEST_F(SavePortraitTest, ScaledPictureSavesTheAreaUnderTheBoxAveragedDown)
{
    MakeUserFiles(UsersFolder(), {"player01.usr"});
    const wxImage colours = MakeNoise(1500, 200);
    CaptureFrame* frame = OpenFile(
        EncodeWithToolkit(colours.Scale(6000, 800, wxIMAGE_QUALITY_NORMAL), wxBITMAP_TYPE_BMP), "blocks.bmp");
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
    ASSERT_EQ(chmod(first.c_str(), 0600), 0);
    // player02's portrait is kept elsewhere and linked into the game.
    const std::string kept = m_dir / "kept.mug";
    WriteBytes(kept, std::vector<unsigned char>(9000, 0x44));
    ASSERT_EQ(symlink(kept.c_str(), (UsersFolder() + "/player02.mug").c_str()), 0);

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
    ASSERT_EQ(lstat((UsersFolder() + "/player02.mug").c_str(), &info), 0);
    EXPECT_TRUE(S_ISLNK(info.st_mode));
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
             t.SendMouse(wxEVT_LEFT_UP, 60, 60);
             t.SendMouse(wxEVT_LEFT_DOWN, 60, 60);
             t.SendMouse(wxEVT_LEFT_UP, 60, 60);
         }},
    };
    for (const auto& c : cases)
    {
        MakeUserFiles(UsersFolder(), {"player01.usr"});
        std::remove((UsersFolder() + "/player01.mug").c_str());
        CaptureFrame* frame = OpenFrame(MakeGradient(200, 150));
        frame->MoveBox(7, 9);
        wxString confirmation;
        wxTEST_DIALOG(c.request(*this), ExpectMessage(&confirmation));
        EXPECT_FALSE(frame->HasCapture()) << c.name;
        EXPECT_EQ(ReadBytes(UsersFolder() + "/player01.mug"), ExpectedPortrait(m_picture, 7, 9)) << c.name;
        EXPECT_TRUE(FrameIsClosing()) << c.name;
        ProcessPendingEvents();
    }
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
    wxMouseCaptureLostEvent lost(frame->GetId());
    frame->GetEventHandler()->ProcessEvent(lost);
    SendMouse(wxEVT_LEFT_UP, 60, 60);
    EXPECT_FALSE(FrameIsClosing());
    EXPECT_EQ(ListFolder(UsersFolder()), std::vector<std::string>{"player01.usr"});
    if (frame->HasCapture())
        frame->ReleaseMouse();
}

} // namespace
