// SPDX-License-Identifier: MIT
// The window that shows the picture with the capture box over it. A picture
// larger than the screen is shown smaller, at one of the ladder's scales;
// the box is always BOX_WIDTH x BOX_HEIGHT pixels on the screen, and a
// capture takes the picture area under it, averaged down to the portrait's
// size from the picture itself. A picture that holds a face opens with the
// box on it, at the scale that frames it (FaceFraming.h).
#ifndef LUMBRAKE_CAPTURE_CAPTUREFRAME_H
#define LUMBRAKE_CAPTURE_CAPTUREFRAME_H

#include "capture/FaceFinder.h"
#include "capture/ShownPicture.h"
#include "capture/ViewLadder.h"
#include "formats/RgbPixels.h"
#include "saving/FatalErrorBox.h"

#include <wx/bitmap.h>
#include <wx/dc.h>
#include <wx/frame.h>
#include <wx/image.h>

// No picture larger than this is shown: it would take gigabytes.
const unsigned long long MOST_SHOWN_PIXELS = 256ull * 1024 * 1024;

class CaptureFrame : public wxFrame
{
public:
    // The picture at picturePath, for a player of the game in gameDir;
    // lastLogin is the ID offered where the player must type one. Faces are
    // looked for with faces. Failures go to reporter; both outlive the
    // window.
    CaptureFrame(const wxString& picturePath, const wxString& gameDir, const wxString& lastLogin,
                 FaceFinder& faces, const FatalErrorBox& reporter);
    ~CaptureFrame() override;

    // Moves the box's top-left corner to (x, y) in the window, kept inside
    // the shown picture, and repaints the old and the new box area.
    void MoveBox(int x, int y);

    // Asks which player the area under the box is for, writes the portrait,
    // confirms and closes the window.
    void SavePortrait();

    // The portrait's pixels: the picture area under the box, upright.
    RgbPixels CapturedPixels() const;

    wxPoint GetBoxPosition() const { return wxPoint(m_boxX, m_boxY); }
    ViewScale GetScale() const { return VIEW_LADDER[m_rung]; }

private:
    // The scale and the box's place the picture opens with: the largest
    // scale at which it fits and the top-left corner, or where its most
    // prominent face is framed.
    void OpenAtItsFace(FaceFinder& faces);
    // The picture upright at the ladder's rung; not ok if it can't be
    // decoded.
    wxImage ViewAt(int rung) const;
    // Shows view, the picture at the ladder's rung; reports a view that is
    // not ok.
    void ShowView(int rung, const wxImage& view);
    // Shows the picture at the ladder's rung, keeping the picture point
    // under the box's centre there as far as the box may stay.
    void ShowAtRung(int rung);
    // One rung towards larger (steps < 0) or smaller scales, within those
    // offered.
    void StepScale(int steps);
    wxSize AvailableClientSize();
    // Moves the window back onto the screen after it grew.
    void KeepOnScreen();

    void OnPaint(wxPaintEvent& event);
    // The box's border pixels, each drawn in the complement of its colour.
    void DrawInvertedOutline(wxDC& dc) const;
    void OnMouse(wxMouseEvent& event);
    void OnMouseWheel(wxMouseEvent& event);
    void OnKeyDown(wxKeyEvent& event);
    void OnMouseCaptureLost(wxMouseCaptureLostEvent& event);
    // Catches up with a pointer whose last move never arrived.
    void OnIdle(wxIdleEvent& event);
    void FollowPointer(const wxPoint& client);

    const wxString m_gameDir;
    const wxString m_lastLogin;
    const FatalErrorBox& m_reporter;

    ShownPicture m_picture;
    // What the window shows: the picture upright at the rung's scale.
    int m_rung;
    wxImage m_view;
    wxBitmap m_bitmap;
    int m_boxX;
    int m_boxY;
    // Wheel turns not yet a whole step, as touchpads send them.
    int m_wheelRotation;
    // Whether the left button was pressed in this window and not yet
    // released: only such a press's release captures.
    bool m_pressed;
    // Screen positions: where the pointer was at the last look, and the
    // position the box was last put under.
    wxPoint m_pointerSeen;
    wxPoint m_pointerFollowed;

    wxDECLARE_EVENT_TABLE();
};

#endif
