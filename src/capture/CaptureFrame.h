// SPDX-License-Identifier: MIT
// The window that shows the picture with the capture box over it. A picture
// larger than the screen is shown smaller, at one of the ladder's scales;
// the box is always BOX_WIDTH x BOX_HEIGHT pixels on the screen, and a
// capture takes the picture area under it, averaged down to the portrait's
// size from the picture itself. A picture that holds a face opens with the
// box on it, at the scale that frames it (FaceFraming.h); Tab goes through
// the faces. A view smaller than MAGNIFIED_SIDE on its shorter side, of a
// picture shown below the scale at which it fits, is shown magnified by a
// whole factor, the box with it, so that the window shows the portrait's
// own pixels and is never a postage stamp.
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

#include <thread>
#include <vector>

// No picture larger than this is shown: it would take gigabytes.
const unsigned long long MOST_SHOWN_PIXELS = 256ull * 1024 * 1024;

// The shorter side a view shown below its picture's fitting scale is
// magnified to, at least, in the window's own pixels.
const int MAGNIFIED_SIDE = 240;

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

    // The box's top-left corner in pixels of the view (the picture at the
    // scale shown), whatever the magnification.
    wxPoint GetBoxPosition() const { return wxPoint(m_boxX, m_boxY); }
    ViewScale GetScale() const { return VIEW_LADDER[m_rung]; }
    // Window pixels per view pixel.
    int GetMagnification() const { return m_zoom; }
    // What the window draws the picture from.
    const wxBitmap& GetShownBitmap() const { return m_bitmap; }
    // Waits for the finer face search made after the first paint; what it
    // found is then handled with the next events.
    void FinishFaceSearch();

private:
    // The scale and the box's place the picture opens with: the largest
    // scale at which it fits and the top-left corner, or where its widest
    // face is framed; then a finer search for faces begins.
    void OpenAtItsFace(FaceFinder& faces);
    // Keeps the faces found, in turn, and frames the first of them.
    void TakeFaces(const std::vector<FoundFace>& found, double copyScale);
    // What the finer search found, on the window's thread: framed while
    // the player has not yet touched the window.
    void TakeFinerFaces(const std::vector<FoundFace>& found, double copyScale);
    // Shows the face at this place in turn at its own rung, the box on it.
    void FrameFaceInTurn(size_t index);
    // The player moved the pointer over the window, pressed a key or
    // turned the wheel: from now on nothing moves the box but the player.
    void PlayerActs() { m_playerActed = true; }
    // The picture upright at the ladder's rung; not ok if it can't be
    // decoded.
    wxImage ViewAt(int rung) const;
    // Shows view, the picture at the ladder's rung; reports a view that is
    // not ok.
    void ShowView(int rung, const wxImage& view);
    // The screen's pixels per window pixel, where that is a whole number
    // above 1 (GDK_SCALE=2); 1 otherwise, and on Windows, whose windows
    // have the screen's pixels.
    int ScreenScale() const;
    // The picture upright at the ladder's rung, screenScale times the
    // view's size; not ok where the picture has no pixels to spare.
    wxImage SharpView(int rung, int screenScale) const;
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
    void OnKeyUp(wxKeyEvent& event);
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
    // The view magnified by m_zoom, as the window shows it.
    wxImage m_shown;
    // The view at the screen's pixels on a scaled screen, where it is drawn
    // from; not ok where m_shown is drawn.
    wxImage m_sharp;
    int m_screenScale = 1;
    wxBitmap m_bitmap;
    int m_zoom = 1;
    int m_boxX;
    int m_boxY;
    // Wheel turns not yet a whole step, as touchpads send them.
    int m_wheelRotation;
    // Whether the left button was pressed in this window and not yet
    // released: only such a press's release captures.
    bool m_pressed;
    // Screen positions: where the pointer was at the last look, and where
    // it was last known to rest: where the box was last put under it, or
    // where it was as the window opened or a dialog closed.
    wxPoint m_pointerSeen;
    wxPoint m_pointerFollowed;

    // The faces found, in turn (FacesInTurn), in pixels of a copy with
    // m_facesScale copy pixels per picture pixel; the one Tab showed last.
    std::vector<FoundFace> m_faces;
    double m_facesScale = 1;
    size_t m_faceShown = 0;
    bool m_playerActed = false;
    // Whether the player is answering the dialogs of saving.
    bool m_answering = false;
    // Keys that saves are made with, held down as the window opened.
    std::vector<int> m_heldFromBefore;
    // The finer search, on a thread of its own once the window is painted.
    std::thread m_finerSearch;

    wxDECLARE_EVENT_TABLE();
};

#endif
