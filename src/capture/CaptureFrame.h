// The window that shows the picture with the capture box over it.
#ifndef LUMBRAKE_CAPTURE_CAPTUREFRAME_H
#define LUMBRAKE_CAPTURE_CAPTUREFRAME_H

#include <wx/bitmap.h>
#include <wx/dc.h>
#include <wx/dcmemory.h>
#include <wx/frame.h>
#include <wx/image.h>

class CaptureFrame : public wxFrame
{
public:
    explicit CaptureFrame(const wxString& path);
    ~CaptureFrame() override;

    // Moves the box's top-left corner to (x, y), kept inside the picture,
    // and repaints the old and the new box area.
    void MoveBox(int x, int y);

    // Asks which player the area under the box is for, writes the portrait,
    // confirms and closes the window.
    void SavePortrait();

    wxPoint GetBoxPosition() const { return wxPoint(m_boxX, m_boxY); }

private:
    void OnPaint(wxPaintEvent& event);
    // The box's border pixels, each drawn in the complement of its colour.
    void DrawInvertedOutline(wxDC& dc) const;
    void OnMouse(wxMouseEvent& event);
    void OnKeyDown(wxKeyEvent& event);
    void OnMouseCaptureLost(wxMouseCaptureLostEvent& event);
    // Catches up with a pointer whose last move never arrived.
    void OnIdle(wxIdleEvent& event);
    void FollowPointer(const wxPoint& client);

    wxImage m_image;
    wxBitmap m_bitmap;
    wxMemoryDC m_memDC;
    int m_boxX;
    int m_boxY;
    int m_imageWidth;
    int m_imageHeight;
    // Screen positions: where the pointer was at the last look, and the
    // position the box was last put under.
    wxPoint m_pointerSeen;
    wxPoint m_pointerFollowed;

    wxDECLARE_EVENT_TABLE();
};

#endif
