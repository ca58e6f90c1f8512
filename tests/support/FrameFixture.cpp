#include "FrameFixture.h"

#include "app/PortraitApp.h"

#include "TestPictures.h"
#include "WindowTesting.h"

void FrameFixture::TearDown()
{
    if (!FrameIsClosing())
        m_frame->Destroy();
    ProcessPendingEvents();
}

CaptureFrame* FrameFixture::OpenFrame(const wxImage& picture, const std::string& lastLogin)
{
    m_picture = picture;
    const std::string path = m_dir / "picture.png";
    WriteBytes(path, EncodeWithToolkit(picture, wxBITMAP_TYPE_PNG));
    PortraitApp& app = wxGetApp();
    app.m_gameDir = m_dir.Path();
    app.m_lastLogin = lastLogin;
    m_frame = new CaptureFrame(path);
    ShowAndWait(m_frame);
    return m_frame;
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
    event.m_leftDown = type == wxEVT_LEFT_DOWN;
    event.SetEventObject(m_frame);
    m_frame->ProcessWindowEvent(event);
}
