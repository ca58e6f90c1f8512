#include "capture/CaptureFrame.h"

#include "app/PortraitApp.h"
#include "formats/PortraitFile.h"
#include "host/Host.h"

#include <wx/dcclient.h>
#include <wx/intl.h>
#include <wx/utils.h>

#include <algorithm>

wxBEGIN_EVENT_TABLE(CaptureFrame, wxFrame)
    EVT_PAINT(CaptureFrame::OnPaint)
    EVT_MOTION(CaptureFrame::OnMouse)
    EVT_LEFT_DOWN(CaptureFrame::OnMouse)
    EVT_LEFT_UP(CaptureFrame::OnMouse)
    EVT_KEY_DOWN(CaptureFrame::OnKeyDown)
    EVT_MOUSE_CAPTURE_LOST(CaptureFrame::OnMouseCaptureLost)
    EVT_IDLE(CaptureFrame::OnIdle)
wxEND_EVENT_TABLE()

CaptureFrame::CaptureFrame(const wxString& path)
    : wxFrame(nullptr, wxID_ANY, wxTheApp->GetAppName(), wxDefaultPosition, wxDefaultSize,
              wxDEFAULT_FRAME_STYLE, "frame"),
      m_boxX(0), m_boxY(0), m_imageWidth(0), m_imageHeight(0)
{
    if (!m_image.LoadFile(path, wxBITMAP_TYPE_ANY))
        wxGetApp().ReportError(_("Unable to open image file"));
    // A portrait has no transparency: shown with it, hidden colours would be
    // saved unseen and the box would vanish over them.
    if (m_image.HasAlpha())
        m_image.ClearAlpha();
    m_image.SetMask(false);

    m_bitmap = wxBitmap(m_image);
    m_imageWidth = m_image.GetWidth();
    m_imageHeight = m_image.GetHeight();
    SetClientSize(m_imageWidth, m_imageHeight);
    m_memDC.SelectObject(m_bitmap);
    m_pointerSeen = m_pointerFollowed = wxGetMousePosition();
    SetIcon(LumbrakeIcon());
    // A frame without child windows takes no keyboard focus on GTK unless
    // told to, and the arrow keys, Enter, Space and Escape would never
    // arrive.
    SetCanFocus(true);
    SetFocus();
}

CaptureFrame::~CaptureFrame()
{
    m_memDC.SelectObject(wxNullBitmap);
}

void CaptureFrame::OnPaint(wxPaintEvent&)
{
    wxPaintDC dc(this);
    // The blit restores the picture first, so the outline drawn next never
    // accumulates or leaves traces.
    dc.Blit(0, 0, m_bitmap.GetWidth(), m_bitmap.GetHeight(), &m_memDC, 0, 0, wxCOPY, false);
    DrawInvertedOutline(dc);
}

void CaptureFrame::DrawInvertedOutline(wxDC& dc) const
{
    // Inverting is done here, from the picture's own pixels: drawing modes
    // such as wxINVERT are not honoured by every toolkit port (GTK 3 draws
    // nothing with them).
    const wxRect box(m_boxX, m_boxY, BOX_WIDTH, BOX_HEIGHT);
    const wxRect edges[] = {
        wxRect(box.x, box.y, box.width, 1),
        wxRect(box.x, box.GetBottom(), box.width, 1),
        wxRect(box.x, box.y + 1, 1, box.height - 2),
        wxRect(box.GetRight(), box.y + 1, 1, box.height - 2),
    };
    const wxRect picture(0, 0, m_imageWidth, m_imageHeight);
    for (wxRect edge : edges)
    {
        edge.Intersect(picture);
        if (edge.IsEmpty())
            continue; // beyond a picture smaller than the box: not drawn
        wxImage strip = m_image.GetSubImage(edge);
        unsigned char* rgb = strip.GetData();
        for (int i = 0; i < edge.width * edge.height * 3; ++i)
            rgb[i] = static_cast<unsigned char>(~rgb[i]);
        dc.DrawBitmap(wxBitmap(strip), edge.GetPosition());
    }
}

void CaptureFrame::OnMouse(wxMouseEvent& event)
{
    if (event.GetEventType() == wxEVT_MOTION)
    {
        FollowPointer(event.GetPosition());
    }
    else if (event.GetEventType() == wxEVT_LEFT_DOWN)
    {
        // Keeps the box following the pointer, and the release coming here,
        // when the pointer leaves the window with the button held.
        if (!HasCapture())
            CaptureMouse();
    }
    else if (event.GetEventType() == wxEVT_LEFT_UP)
    {
        if (HasCapture())
            ReleaseMouse();
        SavePortrait();
    }
}

void CaptureFrame::FollowPointer(const wxPoint& client)
{
    m_pointerFollowed = ClientToScreen(client);
    MoveBox(client.x - BOX_WIDTH / 2, client.y - BOX_HEIGHT / 2);
}

void CaptureFrame::OnIdle(wxIdleEvent& event)
{
    event.Skip();
    // GTK reports motion as hints: once one is sent, further moves are not
    // reported until it has been handled. Moves made while a long paint
    // held the hint back are lost, and a pointer that came to rest then
    // would never be followed. Once the queue is empty, look where it is.
    const wxPoint pointer = wxGetMousePosition();
    if (pointer == m_pointerSeen)
        return;
    m_pointerSeen = pointer;
    const wxPoint client = ScreenToClient(pointer);
    if (pointer == m_pointerFollowed || !IsEnabled() ||
        (!HasCapture() && !GetClientRect().Contains(client)))
        return;
    FollowPointer(client);
}

void CaptureFrame::OnMouseCaptureLost(wxMouseCaptureLostEvent&)
{
    // Another program took the pointer; nothing is held that needs undoing.
}

void CaptureFrame::OnKeyDown(wxKeyEvent& event)
{
    switch (event.GetKeyCode())
    {
    case WXK_RETURN:
    case WXK_SPACE:
        SavePortrait();
        break;
    case WXK_ESCAPE:
        Close(false);
        break;
    case WXK_LEFT:
        MoveBox(m_boxX - 1, m_boxY);
        break;
    case WXK_UP:
        MoveBox(m_boxX, m_boxY - 1);
        break;
    case WXK_RIGHT:
        MoveBox(m_boxX + 1, m_boxY);
        break;
    case WXK_DOWN:
        MoveBox(m_boxX, m_boxY + 1);
        break;
    default:
        event.Skip();
        break;
    }
}

void CaptureFrame::MoveBox(int x, int y)
{
    RefreshRect(wxRect(m_boxX, m_boxY, BOX_WIDTH, BOX_HEIGHT), false);
    m_boxX = std::max(0, std::min(x, m_imageWidth - BOX_WIDTH));
    m_boxY = std::max(0, std::min(y, m_imageHeight - BOX_HEIGHT));
    RefreshRect(wxRect(m_boxX, m_boxY, BOX_WIDTH, BOX_HEIGHT), false);
}
