// SPDX-License-Identifier: MIT
#include "capture/CaptureFrame.h"

#include "capture/FaceFraming.h"
#include "capture/SavePortrait.h"
#include "capture/WorkArea.h"

#include "handlers/ImagePixels.h"
#include "formats/Orientation.h"
#include "handlers/StreamPixelClaim.h"
#include "handlers/ReaderMessages.h"
#include "errors/ErrorTexts.h"
#include "formats/PortraitFile.h"
#include "host/Host.h"
#include "host/Threads.h"

#include <wx/app.h>
#include <wx/dcclient.h>
#include <wx/utils.h>

#include <algorithm>
#include <cmath>
#include <numeric>
#include <thread>

wxBEGIN_EVENT_TABLE(CaptureFrame, wxFrame)
    EVT_PAINT(CaptureFrame::OnPaint)
    EVT_MOTION(CaptureFrame::OnMouse)
    EVT_LEFT_DOWN(CaptureFrame::OnMouse)
    EVT_LEFT_UP(CaptureFrame::OnMouse)
    EVT_MOUSEWHEEL(CaptureFrame::OnMouseWheel)
    EVT_KEY_DOWN(CaptureFrame::OnKeyDown)
    EVT_KEY_UP(CaptureFrame::OnKeyUp)
    EVT_MOUSE_CAPTURE_LOST(CaptureFrame::OnMouseCaptureLost)
    EVT_IDLE(CaptureFrame::OnIdle)
wxEND_EVENT_TABLE()

CaptureFrame::CaptureFrame(const wxString& picturePath, const wxString& gameDir, const wxString& lastLogin,
                           FaceFinder& faces, const FatalErrorBox& reporter)
    : wxFrame(nullptr, wxID_ANY, wxTheApp->GetAppName(), wxDefaultPosition, wxDefaultSize,
              wxDEFAULT_FRAME_STYLE, "frame"),
      m_gameDir(gameDir), m_lastLogin(lastLogin), m_reporter(reporter),
      m_rung(0), m_boxX(0), m_boxY(0), m_wheelRotation(0), m_pressed(false)
{
    {
        const PicturePixelLimit limit(MOST_SHOWN_PIXELS);
        const ReaderMessagesToStandardError readers;
        if (!m_picture.Load(picturePath, AvailableClientSize()))
            m_reporter.ReportAndExit(Failure(OPEN_IMAGE_FAILED_TEXT));
    }
    m_pointerSeen = m_pointerFollowed = wxGetMousePosition();
    // The Return that chose the picture may still be held as the window
    // opens, and its repeats would save the portrait unframed: a key held
    // from before saves nothing until it has been let go.
    for (int key : {int(WXK_RETURN), int(WXK_NUMPAD_ENTER), int(WXK_SPACE)})
        if (wxGetKeyState(wxKeyCode(key)))
            m_heldFromBefore.push_back(key);
    OpenAtItsFace(faces);
    SetIcon(LumbrakeIcon());
    // A frame without child windows takes no keyboard focus on GTK unless
    // told to, and the arrow keys, Enter, Space and Escape would never
    // arrive.
    SetCanFocus(true);
    SetFocus();
}

CaptureFrame::~CaptureFrame()
{
    FinishFaceSearch();
}

void CaptureFrame::FinishFaceSearch()
{
    if (m_finerSearch.joinable())
        m_finerSearch.join();
}

void CaptureFrame::SavePortrait()
{
    // Taken first: the dialogs show it as it will be saved.
    const RgbPixels portrait = CapturedPixels();
    if (portrait.data.empty())
        m_reporter.ReportAndExit(Failure(OPEN_IMAGE_FAILED_TEXT));
    const UsersFolders folders = UsersFoldersOf(m_gameDir);
    // The pointer is moved over the dialogs, and rests where the player
    // closed them: over the window, it has not moved the box. What the
    // window hears of it meanwhile (GTK reports its moves while the dialog
    // closes, before ShowModal returns) and once the dialog is gone (the
    // enter, a motion, an idle look at where it rests) leaves the box as
    // it was.
    m_answering = true;
    const wxString id = AskForPlayer(folders, m_lastLogin, PortraitAsSaved(portrait.View()), this, m_reporter);
    m_answering = false;
    m_pointerSeen = m_pointerFollowed = wxGetMousePosition();
    if (id.empty())
        return;
    if (SavePlayerPortrait(portrait.View(), folders, id, this, m_reporter))
        Close(false);
}

wxSize CaptureFrame::AvailableClientSize()
{
    return WorkAreaOf(this).GetSize() - (GetSize() - GetClientSize());
}

void CaptureFrame::OpenAtItsFace(FaceFinder& faces)
{
    const OfferedRungs& rungs = m_picture.Rungs();
    const int rung = rungs.first;
    const wxSize upright = m_picture.UprightSize();
    const ViewScale shown = VIEW_LADDER[rung];
    if (ScaledLength(upright.x, shown) <= BOX_WIDTH && ScaledLength(upright.y, shown) <= BOX_HEIGHT)
    {
        ShowView(rung, ViewAt(rung));
        MoveBox(0, 0);
        return;
    }
    // The detector searches a copy of the picture, made on the search's own
    // thread while the first view is decoded and becomes the window's
    // bitmap: for a JPEG a decoding of its own at eighths of the size.
    const SearchPlan first = FirstSearch(upright.x, upright.y);
    std::vector<FoundFace> found;
    const auto search = [&] {
        const RgbPixels copy = m_picture.UprightScaled(first.copy);
        if (!copy.data.empty())
            found = faces.Find(copy.View(), first.doubled);
    };
    std::thread searching;
    StartOrRun(searching, search); // with no thread to be had, one after the other
    const wxImage view = ViewAt(rung);
    if (!view.IsOk() && searching.joinable())
        searching.join(); // before the failure is reported and the program ends
    ShowView(rung, view);
    if (searching.joinable())
        searching.join();
    MoveBox(0, 0);
    TakeFaces(found, first.CopyScale());

    // Faces smaller than the first copy holds large enough are looked for
    // in a finer copy, which would keep the window from opening for as
    // long again: after the first paint, framed where the player has not
    // yet touched the window.
    const SearchPlan finer = FinerSearch(upright.x, upright.y);
    if (!IsFiner(finer, first))
        return;
    // With no thread to be had, the first search's faces are all: not
    // searched here, which would keep the window from the player as long.
    StartThread(m_finerSearch, [this, &faces, finer] {
        const RgbPixels copy = m_picture.UprightScaled(finer.copy);
        if (copy.data.empty())
            return;
        const std::vector<FoundFace> finerFound = faces.Find(copy.View(), finer.doubled);
        CallAfter([this, finerFound, finer] { TakeFinerFaces(finerFound, finer.CopyScale()); });
    });
}

void CaptureFrame::TakeFaces(const std::vector<FoundFace>& found, double copyScale)
{
    if (found.empty())
        return;
    m_faces = FacesInTurn(found);
    m_facesScale = copyScale;
    FrameFaceInTurn(0);
}

void CaptureFrame::TakeFinerFaces(const std::vector<FoundFace>& found, double copyScale)
{
    // The finer copy holds the first one's faces, and smaller ones.
    const FoundFace* widest = WidestFace(found);
    if (!widest)
        return;
    // The face already framed stays as it is framed, where the finer copy
    // finds it widest too.
    bool same = false;
    if (!m_faces.empty())
    {
        const FoundFace& framed = m_faces.front();
        const double before = (framed.left + framed.width / 2.0) / m_facesScale;
        const double now = (widest->left + widest->width / 2.0) / copyScale;
        same = std::abs(before - now) < widest->width / copyScale / 2;
    }
    m_faces = FacesInTurn(found);
    m_facesScale = copyScale;
    m_faceShown = 0;
    if (!m_playerActed && !same)
        FrameFaceInTurn(0);
}

void CaptureFrame::FrameFaceInTurn(size_t index)
{
    if (index >= m_faces.size())
        return;
    m_faceShown = index;
    const FramedFace framed = FrameFace(m_faces[index], m_facesScale, m_picture.Rungs());
    if (framed.rung != m_rung)
        ShowView(framed.rung, ViewAt(framed.rung));
    MoveBox(framed.boxX, framed.boxY);
}

wxImage CaptureFrame::ViewAt(int rung) const
{
    // The bitmap is made from the picture as shown: at full size only when
    // it fits on the screen.
    const ViewScale scale = VIEW_LADDER[rung];
    const int orientation = m_picture.Orientation();
    const bool whole = scale == ViewScale{1, 1} && m_picture.Whole().IsOk();
    if (whole && orientation == UPRIGHT)
        return m_picture.Whole();
    if (whole)
        return ImageOf(Upright(ViewOf(m_picture.Whole()), orientation));
    return ImageOf(m_picture.UprightScaled(scale));
}

void CaptureFrame::ShowView(int rung, const wxImage& view)
{
    if (!view.IsOk())
        m_reporter.ReportAndExit(Failure(OPEN_IMAGE_FAILED_TEXT));
    m_rung = rung;
    m_view = view;
    // Magnified only below the scale at which the picture fits, as far as
    // the screen holds it.
    m_zoom = 1;
    const int shorter = std::min(m_view.GetWidth(), m_view.GetHeight());
    if (rung > m_picture.Rungs().first && shorter < MAGNIFIED_SIDE)
    {
        const wxSize room = AvailableClientSize();
        m_zoom = (MAGNIFIED_SIDE + shorter - 1) / shorter;
        while (m_zoom > 1 && (m_zoom * m_view.GetWidth() > room.x || m_zoom * m_view.GetHeight() > room.y))
            --m_zoom;
    }
    m_shown = m_zoom == 1 ? m_view : Magnified(m_view, m_zoom);
    // On a scaled screen (GDK_SCALE=2) the window's pixels are larger than
    // the screen's: the picture is drawn with the screen's own, from a
    // view made at the screen's scale, where the picture has them. The
    // box, the pointer and the capture stay in the window's pixels.
    m_screenScale = ScreenScale();
    m_sharp = m_zoom == 1 && m_screenScale > 1 ? SharpView(rung, m_screenScale) : wxImage();
    m_bitmap = m_sharp.IsOk() ? wxBitmap(m_sharp, wxBITMAP_SCREEN_DEPTH, m_screenScale) : wxBitmap(m_shown);
    SetClientSize(m_shown.GetWidth(), m_shown.GetHeight());
    KeepOnScreen();
    Refresh(false);
}

int CaptureFrame::ScreenScale() const
{
    // A whole factor only: a bitmap of a fractional one would not line
    // its pixels up with the screen's.
    const double factor = GetContentScaleFactor();
    const long whole = std::lround(factor);
    return whole > 1 && std::abs(factor - double(whole)) < 0.01 ? int(whole) : 1;
}

wxImage CaptureFrame::SharpView(int rung, int screenScale) const
{
    const ViewScale shown = VIEW_LADDER[rung];
    ViewScale sharp{shown.numerator * screenScale, shown.denominator};
    if (sharp.numerator > sharp.denominator)
        return wxImage(); // the picture has no more pixels than the view
    const int common = std::gcd(sharp.numerator, sharp.denominator);
    sharp = {sharp.numerator / common, sharp.denominator / common};
    wxImage view = ImageOf(m_picture.UprightScaled(sharp));
    if (!view.IsOk())
        return wxImage();
    // Its sides rounded as the view's were: cut or widened by a pixel to
    // cover the view's exactly.
    const wxSize covered(m_view.GetWidth() * screenScale, m_view.GetHeight() * screenScale);
    if (view.GetSize() != covered)
        view.Resize(covered, wxPoint(0, 0), 0, 0, 0);
    return view;
}

void CaptureFrame::ShowAtRung(int rung)
{
    // The box's centre in upright picture pixels, before and after.
    const ViewScale before = GetScale();
    const ViewScale after = VIEW_LADDER[rung];
    const double centreX = (m_boxX + BOX_WIDTH / 2.0) * before.denominator / before.numerator;
    const double centreY = (m_boxY + BOX_HEIGHT / 2.0) * before.denominator / before.numerator;
    ShowView(rung, ViewAt(rung));
    MoveBox(int(std::lround(centreX * after.numerator / after.denominator - BOX_WIDTH / 2.0)),
            int(std::lround(centreY * after.numerator / after.denominator - BOX_HEIGHT / 2.0)));
}

void CaptureFrame::KeepOnScreen()
{
    const wxRect area = WorkAreaOf(this);
    wxPoint position = GetPosition();
    const wxSize size = GetSize();
    position.x = std::max(area.x, std::min(position.x, area.GetRight() + 1 - size.x));
    position.y = std::max(area.y, std::min(position.y, area.GetBottom() + 1 - size.y));
    if (position != GetPosition())
        Move(position);
}

void CaptureFrame::StepScale(int steps)
{
    const OfferedRungs& offered = m_picture.Rungs();
    const int rung = std::max(offered.first, std::min(m_rung + steps, offered.last));
    if (rung != m_rung)
        ShowAtRung(rung);
}

RgbPixels CaptureFrame::CapturedPixels() const
{
    // The stored picture's area that shows under the box, turned upright.
    const ViewScale scale = GetScale();
    const int orientation = m_picture.Orientation();
    const bool swaps = SwapsSides(orientation);
    const PixelArea stored =
        StoredArea(orientation, swaps ? m_view.GetHeight() : m_view.GetWidth(),
                   swaps ? m_view.GetWidth() : m_view.GetHeight(), {m_boxX, m_boxY, BOX_WIDTH, BOX_HEIGHT});
    const RgbPixels area = m_picture.AveragedArea(scale, stored);
    return orientation == UPRIGHT || area.data.empty() ? area : Upright(area.View(), orientation);
}

void CaptureFrame::OnPaint(wxPaintEvent&)
{
    wxPaintDC dc(this);
    // The picture first, so the outline drawn next never accumulates or
    // leaves traces. Drawn as a bitmap, not blitted from a memory DC: on GTK
    // a memory DC paints the bitmap into a cairo surface of its own when the
    // bitmap is selected, one more conversion of the whole view before it is
    // first shown, while the bitmap keeps the surface it draws with.
    dc.DrawBitmap(m_bitmap, 0, 0, false);
    DrawInvertedOutline(dc);
}

void CaptureFrame::DrawInvertedOutline(wxDC& dc) const
{
    // Inverting is done here, from the picture's own pixels: drawing modes
    // such as wxINVERT are not honoured by every toolkit port (GTK 3 draws
    // nothing with them).
    const wxRect box(m_boxX * m_zoom, m_boxY * m_zoom, BOX_WIDTH * m_zoom, BOX_HEIGHT * m_zoom);
    const wxRect edges[] = {
        wxRect(box.x, box.y, box.width, 1),
        wxRect(box.x, box.GetBottom(), box.width, 1),
        wxRect(box.x, box.y + 1, 1, box.height - 2),
        wxRect(box.GetRight(), box.y + 1, 1, box.height - 2),
    };
    const wxRect picture(0, 0, m_shown.GetWidth(), m_shown.GetHeight());
    // From the pixels drawn: the screen's own where the picture is sharp.
    const int scale = m_sharp.IsOk() ? m_screenScale : 1;
    for (wxRect edge : edges)
    {
        edge.Intersect(picture);
        if (edge.IsEmpty())
            continue; // beyond a picture smaller than the box: not drawn
        const wxRect drawn(edge.x * scale, edge.y * scale, edge.width * scale, edge.height * scale);
        wxImage strip = (scale > 1 ? m_sharp : m_shown).GetSubImage(drawn);
        unsigned char* rgb = strip.GetData();
        for (int i = 0; i < drawn.width * drawn.height * 3; ++i)
            rgb[i] = static_cast<unsigned char>(~rgb[i]);
        dc.DrawBitmap(scale > 1 ? wxBitmap(strip, wxBITMAP_SCREEN_DEPTH, scale) : wxBitmap(strip),
                      edge.GetPosition());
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
        PlayerActs();
        m_pressed = true;
        // Keeps the box following the pointer, and the release coming here,
        // when the pointer leaves the window with the button held.
        if (!HasCapture())
            CaptureMouse();
    }
    else if (event.GetEventType() == wxEVT_LEFT_UP)
    {
        if (HasCapture())
            ReleaseMouse();
        // A release whose press was made elsewhere (the double click that
        // chose the picture in the file selector, held a moment) is not a
        // capture: the player has not framed anything yet.
        if (m_pressed)
        {
            m_pressed = false;
            SavePortrait();
        }
    }
}

void CaptureFrame::FollowPointer(const wxPoint& client)
{
    // Only a pointer that moved moves the box: not one the window opened
    // under, nor one a dialog closed over, nor a window that moved or grew
    // under a pointer at rest.
    const wxPoint screen = ClientToScreen(client);
    if (m_answering || screen == m_pointerFollowed)
        return;
    m_pointerFollowed = screen;
    PlayerActs();
    // On the view's pixels, however magnified.
    const auto toView = [this](int at) { return at >= 0 ? at / m_zoom : -((m_zoom - 1 - at) / m_zoom); };
    MoveBox(toView(client.x) - BOX_WIDTH / 2, toView(client.y) - BOX_HEIGHT / 2);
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

void CaptureFrame::OnMouseWheel(wxMouseEvent& event)
{
    if (event.GetWheelAxis() != wxMOUSE_WHEEL_VERTICAL)
    {
        event.Skip();
        return;
    }
    PlayerActs();
    // Touchpads send fractions of a step; they add up to whole ones.
    const int delta = event.GetWheelDelta() > 0 ? event.GetWheelDelta() : 120;
    m_wheelRotation += event.GetWheelRotation();
    const int steps = m_wheelRotation / delta;
    m_wheelRotation -= steps * delta;
    // Turning the wheel away brings the picture nearer: a larger scale.
    if (steps != 0)
        StepScale(-steps);
}

void CaptureFrame::OnMouseCaptureLost(wxMouseCaptureLostEvent&)
{
    // Another program took the pointer: its release will not come here.
    m_pressed = false;
}

void CaptureFrame::OnKeyUp(wxKeyEvent& event)
{
    m_heldFromBefore.erase(std::remove(m_heldFromBefore.begin(), m_heldFromBefore.end(), event.GetKeyCode()),
                           m_heldFromBefore.end());
    event.Skip();
}

void CaptureFrame::OnKeyDown(wxKeyEvent& event)
{
    if (std::find(m_heldFromBefore.begin(), m_heldFromBefore.end(), event.GetKeyCode()) != m_heldFromBefore.end())
        return;
    PlayerActs();
    switch (event.GetKeyCode())
    {
    case WXK_TAB:
        // Through the faces, widest first, then left to right; backwards
        // with Shift. Without a face, the toolkit's.
        if (m_faces.empty())
        {
            event.Skip();
            break;
        }
        FrameFaceInTurn(event.ShiftDown() ? (m_faceShown + m_faces.size() - 1) % m_faces.size()
                                          : (m_faceShown + 1) % m_faces.size());
        break;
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
    case '+':
    case '=': // the plus key's own, unshifted on many keyboards
    case WXK_ADD:
    case WXK_NUMPAD_ADD:
        StepScale(-1);
        break;
    case '-':
    case WXK_SUBTRACT:
    case WXK_NUMPAD_SUBTRACT:
        StepScale(1);
        break;
    default:
        event.Skip();
        break;
    }
}

void CaptureFrame::MoveBox(int x, int y)
{
    RefreshRect(wxRect(m_boxX * m_zoom, m_boxY * m_zoom, BOX_WIDTH * m_zoom, BOX_HEIGHT * m_zoom), false);
    m_boxX = std::max(0, std::min(x, m_view.GetWidth() - BOX_WIDTH));
    m_boxY = std::max(0, std::min(y, m_view.GetHeight() - BOX_HEIGHT));
    RefreshRect(wxRect(m_boxX * m_zoom, m_boxY * m_zoom, BOX_WIDTH * m_zoom, BOX_HEIGHT * m_zoom), false);
}
