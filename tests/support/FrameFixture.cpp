// SPDX-License-Identifier: MIT
#include "FrameFixture.h"


#include "TestPictures.h"
#include "WindowTesting.h"

// Opens a capture window on a picture file written to the test folder and hands it key and mouse
// events directly. An open function must come first, since the senders go through m_frame. Each
// event is handled before its sender returns.
void FrameFixture::TearDown()
{
    // The check also covers a window the test closed itself, already queued for deletion or gone,
    // so none is destroyed twice.
    if (!FrameIsClosing())
        m_frame->Destroy();
    ProcessPendingEvents();
}

CaptureFrame* FrameFixture::OpenFrame(const wxImage& picture, const std::string& lastLogin)
{
    OpenFile(EncodeWithToolkit(picture, wxBITMAP_TYPE_PNG), "picture.png", lastLogin);
    // Replaces the decoded pixels that OpenFile stored with the picture as the test made it.
    m_picture = picture;
    return m_frame;
}

CaptureFrame* FrameFixture::OpenFile(const std::vector<unsigned char>& file, const std::string& name,
                                     const std::string& lastLogin)
{
    m_picture = DecodeWithToolkit(file);
    const std::string path = m_dir / name;
    WriteBytes(path, file);
    m_frame = new CaptureFrame(path, m_gameDir.empty() ? m_dir.Path() : m_gameDir, lastLogin, Faces(), m_errors);
    ShowAndWait(m_frame);
    // Settled: the finer face search has framed what it found.
    m_frame->FinishFaceSearch();
    ProcessPendingEvents();
    return m_frame;
}

FaceFinder& FrameFixture::Faces()
{
    // Made once for the test program, as the program makes it once.
    static FaceFinder faces;
    return faces;
}

bool FrameFixture::SendKey(int keyCode)
{
    wxKeyEvent event(wxEVT_KEY_DOWN);
    event.m_keyCode = keyCode;
    event.SetEventObject(m_frame);
    m_frame->ProcessWindowEvent(event);
    return event.GetSkipped();
}

void FrameFixture::SendMouse(wxEventType type, int x, int y)
{
    wxMouseEvent event(type);
    event.m_x = x;
    event.m_y = y;
    // Only a press carries the held button; a motion event sent here reports the left button as
    // up.
    event.m_leftDown = type == wxEVT_LEFT_DOWN;
    event.SetEventObject(m_frame);
    m_frame->ProcessWindowEvent(event);
}

void FrameFixture::SendWheel(int rotation)
{
    wxMouseEvent event(wxEVT_MOUSEWHEEL);
    event.m_wheelRotation = rotation;
    event.m_wheelDelta = 120;
    event.m_wheelAxis = wxMOUSE_WHEEL_VERTICAL;
    event.SetEventObject(m_frame);
    m_frame->ProcessWindowEvent(event);
}
