// SPDX-License-Identifier: MIT
// A capture window on a picture the test made, in a game folder of its own.
#ifndef LUMBRAKE_TESTS_FRAMEFIXTURE_H
#define LUMBRAKE_TESTS_FRAMEFIXTURE_H

#include "capture/CaptureFrame.h"
#include "saving/FatalErrorBox.h"

#include "TempDir.h"

#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/weakref.h>

#include <string>

class FrameFixture : public testing::Test
{
protected:
    void TearDown() override;

    // Writes the picture as PNG into the test folder and opens a shown
    // window on it; the game folder is the test folder.
    CaptureFrame* OpenFrame(const wxImage& picture, const std::string& lastLogin = "");
    // The same for a picture file as it stands, under the given name;
    // m_picture is then the file's pixels as the toolkit reads them.
    CaptureFrame* OpenFile(const std::vector<unsigned char>& file, const std::string& name,
                           const std::string& lastLogin = "");

    // Sends the window an event as the toolkit would deliver it; true when
    // the window passed it on for default processing.
  public:
    bool SendKey(int keyCode);
    void SendMouse(wxEventType type, int x, int y);
    // A turn of the wheel; 120 is one notch away from the user.
    void SendWheel(int rotation);

protected:
    bool FrameIsClosing() const
    {
        return !m_frame || m_frame->IsBeingDeleted() || wxTheApp->IsScheduledForDestruction(m_frame);
    }
    std::string UsersFolder() const { return m_dir / "users"; }
    // The face detector the windows use.
    static FaceFinder& Faces();

    TempDir m_dir;
    // The game folder the window is given; the test folder where empty.
    std::string m_gameDir;
    // The window's error path, as a window run has it.
    FatalErrorBox m_errors;
    wxImage m_picture;
    wxWeakRef<CaptureFrame> m_frame;
};

#endif
