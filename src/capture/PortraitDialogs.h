// SPDX-License-Identifier: MIT
// The dialogs of saving a portrait: asking for the player's ID, or which
// of the game's players, with the portrait shown as it will be saved; and
// saying where it was saved, with the portrait read back from the file.
// Laid out with sizers from their texts and font, so that they hold under
// large fonts and scaled screens, and shown beside the capture window,
// wholly inside the work area of its display.
#ifndef LUMBRAKE_CAPTURE_PORTRAITDIALOGS_H
#define LUMBRAKE_CAPTURE_PORTRAITDIALOGS_H

#include <wx/bitmap.h>
#include <wx/dialog.h>
#include <wx/image.h>

class wxListBox;
class wxStaticText;
class wxTextCtrl;

// How many times larger than its own size a dialog shows the portrait too,
// each of its pixels a square; more on a scaled screen.
const int PORTRAIT_ENLARGED = 3;

// The player list shows at least this many names at once, and is as wide
// as its longest name up to LONGEST_LISTED characters, scrolled past them.
const int LISTED_ROWS = 7;
const int LONGEST_LISTED = 40;

// The portrait at its own size, one of its pixels to one of the screen's,
// and, where asked, enlarged beside it.
class PortraitView : public wxWindow
{
public:
    PortraitView(wxWindow* parent, const wxImage& portrait, bool enlarged);

    // What it shows, for the tests: the portrait and its enlarged copy.
    const wxBitmap& GetActualSize() const { return m_actual; }
    const wxBitmap& GetEnlarged() const { return m_enlarged; }

private:
    void OnPaint(wxPaintEvent& event);

    wxBitmap m_actual;
    wxBitmap m_enlarged;
    int m_gap;

    wxDECLARE_EVENT_TABLE();
};

// A dialog of saving: a message, what the player answers or reads beside
// it, the portrait and the buttons.
class PortraitDialog : public wxDialog
{
public:
    // The message as given, before it was broken into lines.
    const wxString& GetMessage() const { return m_message; }
    // Breaks the message into lines where the dialog is wider than width,
    // so that it is not, however long its words (a path) are.
    void FitWithin(int width);

protected:
    PortraitDialog(const wxString& caption, const wxString& message);
    // The message, made to be put in the dialog's sizer.
    wxStaticText* GetMessageText() const { return m_messageText; }

private:
    wxString m_message;
    wxStaticText* m_messageText;
};

// The player types an ID; offered is there to start with. Return accepts,
// Escape cancels.
class PlayerIdDialog : public PortraitDialog
{
public:
    PlayerIdDialog(const wxString& caption, const wxString& message, const wxString& offered,
                   const wxImage& portrait);

    wxString GetValue() const;
    void SetValue(const wxString& value);

private:
    wxTextCtrl* m_entry;
};

// The player chooses one of ids, in their order, the first to start with.
// Return or a double click accepts, Escape cancels.
class PlayerChoiceDialog : public PortraitDialog
{
public:
    PlayerChoiceDialog(const wxString& caption, const wxString& message, const wxArrayString& ids,
                       const wxImage& portrait);

    wxListBox* GetList() const { return m_list; }
    wxString GetStringSelection() const;

private:
    void OnDoubleClick(wxCommandEvent& event);

    wxListBox* m_list;

    wxDECLARE_EVENT_TABLE();
};

// A message with an OK button, and the portrait at its own size where it
// is given; a warning is marked as one.
class NoticeDialog : public PortraitDialog
{
public:
    NoticeDialog(const wxString& caption, const wxString& message, const wxImage& portrait = wxImage(),
                 bool warning = false);
};

// Shows the dialog modally beside the window over (DialogPlacement.h),
// its message broken into lines to fit the work area of over's display;
// its result.
int ShowOnScreen(PortraitDialog& dialog, const wxWindow* over);

#endif
