// SPDX-License-Identifier: MIT
#include "capture/PortraitDialogs.h"

#include "capture/DialogPlacement.h"
#include "capture/TextWrapping.h"
#include "capture/WorkArea.h"
#include "formats/PortraitFile.h"
#include "handlers/ImagePixels.h"
#include "host/Host.h"

#include <wx/artprov.h>
#include <wx/dcclient.h>
#include <wx/intl.h>
#include <wx/listbox.h>
#include <wx/sizer.h>
#include <wx/statbmp.h>
#include <wx/stattext.h>
#include <wx/settings.h>
#include <wx/textctrl.h>

#include <algorithm>
#include <cmath>

wxBEGIN_EVENT_TABLE(PortraitView, wxWindow)
    EVT_PAINT(PortraitView::OnPaint)
wxEND_EVENT_TABLE()

wxBEGIN_EVENT_TABLE(PlayerChoiceDialog, wxDialog)
    EVT_LISTBOX_DCLICK(wxID_ANY, PlayerChoiceDialog::OnDoubleClick)
wxEND_EVENT_TABLE()

namespace
{

// A bitmap of image with one of its pixels to one of the screen's, whatever
// the screen's scale (GTK doubles what it draws at GDK_SCALE=2).
wxBitmap ScreenPixels(const wxImage& image, double screenScale)
{
    return wxBitmap(image, wxBITMAP_SCREEN_DEPTH, screenScale);
}

// The room a text of this measured width is given past it: Windows (and
// Wine) draws a text a few pixels wider than it measures it, and cuts off
// what passes the measured width.
int SpareRoom(const wxWindow* text, int width)
{
    return std::max(text->GetCharWidth(), width / 40);
}

// Shows label as it stands (a path's "&" is no mnemonic), with room to
// spare.
void SetShownText(wxStaticText* text, const wxString& label)
{
    text->SetLabelText(label);
    text->SetMinSize(wxDefaultSize);
    const wxSize measured = text->GetBestSize();
    text->SetMinSize(wxSize(measured.x + SpareRoom(text, measured.x), measured.y));
}

// The width of the widest word of text in window's font: no line can be
// narrower.
int LongestWord(const wxWindow* window, const wxString& text)
{
    int widest = 0;
    for (const wxString& word : wxSplit(text, ' ', '\0'))
        widest = std::max(widest, window->GetTextExtent(word).x);
    return widest;
}

// What a dialog's texts and portrait sit in: the portrait beside them; an
// enlarged one with a word on what is shown.
wxBoxSizer* WithPortrait(wxWindow* dialog, const wxImage& portrait, bool enlarged, wxSizer* texts)
{
    wxBoxSizer* row = new wxBoxSizer(wxHORIZONTAL);
    if (portrait.IsOk())
    {
        wxBoxSizer* shown = new wxBoxSizer(wxVERTICAL);
        PortraitView* view = new PortraitView(dialog, portrait, enlarged);
        shown->Add(view);
        if (enlarged)
        {
            wxStaticText* caption = new wxStaticText(dialog, wxID_ANY, wxString());
            // TRANSLATORS: under the portrait the player is about to save,
            // shown at its own size and, beside it, enlarged.
            const wxString text = _("As the game will show it, and enlarged");
            // Its lines no wider than the portraits above it, less the room
            // SetShownText leaves.
            const int room = view->GetMinSize().x - SpareRoom(caption, view->GetMinSize().x);
            SetShownText(caption, WrappedText(text, std::max(room, LongestWord(caption, text)),
                                              [caption](const wxString& line) { return caption->GetTextExtent(line).x; }));
            shown->Add(caption, wxSizerFlags().Border(wxTOP));
        }
        row->Add(shown, wxSizerFlags().Border(wxRIGHT));
    }
    row->Add(texts, wxSizerFlags(1).Expand());
    return row;
}

// Lays the dialog out around its contents and the buttons.
void LayOut(wxDialog* dialog, wxSizer* contents, long buttons)
{
    wxBoxSizer* all = new wxBoxSizer(wxVERTICAL);
    all->Add(contents, wxSizerFlags(1).Expand().Border());
    all->Add(dialog->CreateSeparatedButtonSizer(buttons), wxSizerFlags().Expand().Border(wxLEFT | wxRIGHT | wxBOTTOM));
    dialog->SetSizerAndFit(all);
}

} // namespace

PortraitView::PortraitView(wxWindow* parent, const wxImage& portrait, bool enlarged)
    : wxWindow(parent, wxID_ANY), m_gap(parent->FromDIP(8))
{
    const double screenScale = parent->GetContentScaleFactor();
    m_actual = ScreenPixels(portrait, screenScale);
    // Of the screen's pixels: PORTRAIT_ENLARGED on a screen of 96 dpi, more
    // where the desktop is scaled, so that it keeps its size to the eye.
    const int times = PORTRAIT_ENLARGED * std::max(1, int(std::lround(parent->GetDPIScaleFactor())));
    if (enlarged)
        m_enlarged = ScreenPixels(Magnified(portrait, times), screenScale);
    wxSize size = m_actual.GetLogicalSize();
    if (m_enlarged.IsOk())
    {
        const wxSize enlargedSize = m_enlarged.GetLogicalSize();
        size = wxSize(size.x + m_gap + enlargedSize.x, std::max(size.y, enlargedSize.y));
    }
    SetMinSize(size);
    SetSize(size);
}

void PortraitView::OnPaint(wxPaintEvent&)
{
    wxPaintDC dc(this);
    dc.DrawBitmap(m_actual, 0, 0);
    if (m_enlarged.IsOk())
        dc.DrawBitmap(m_enlarged, m_actual.GetLogicalSize().x + m_gap, 0);
}

PortraitDialog::PortraitDialog(const wxString& caption, const wxString& message)
    : wxDialog(nullptr, wxID_ANY, caption), m_message(message)
{
    m_messageText = new wxStaticText(this, wxID_ANY, wxString());
    SetShownText(m_messageText, message);
}

void PortraitDialog::FitWithin(int width)
{
    // What its contents ask for: a window larger than the screen may
    // already have been cut to it.
    const int over = GetBestSize().x - width;
    if (over <= 0)
        return;
    const int room = std::max(m_messageText->GetCharWidth(), m_messageText->GetBestSize().x - over);
    SetShownText(m_messageText, WrappedText(m_message, room, [this](const wxString& line) {
        return m_messageText->GetTextExtent(line).x;
    }));
    GetSizer()->SetSizeHints(this);
}

PlayerIdDialog::PlayerIdDialog(const wxString& caption, const wxString& message, const wxString& offered,
                               const wxImage& portrait)
    : PortraitDialog(caption, message)
{
    wxBoxSizer* texts = new wxBoxSizer(wxVERTICAL);
    texts->Add(GetMessageText(), wxSizerFlags().Border(wxBOTTOM));
    // As wide as some twenty-five characters of the dialog's font, as
    // high as its text needs.
    m_entry = new wxTextCtrl(this, wxID_ANY, offered);
    m_entry->SetMinSize(wxSize(m_entry->GetCharWidth() * 25, TextEntryHeight(m_entry)));
    texts->Add(m_entry, wxSizerFlags().Expand());
    LayOut(this, WithPortrait(this, portrait, true, texts), wxOK | wxCANCEL);
    m_entry->SetFocus();
    m_entry->SelectAll();
}

wxString PlayerIdDialog::GetValue() const
{
    return m_entry->GetValue();
}

void PlayerIdDialog::SetValue(const wxString& value)
{
    m_entry->SetValue(value);
}

PlayerChoiceDialog::PlayerChoiceDialog(const wxString& caption, const wxString& message, const wxArrayString& ids,
                                       const wxImage& portrait)
    : PortraitDialog(caption, message)
{
    wxBoxSizer* texts = new wxBoxSizer(wxVERTICAL);
    texts->Add(GetMessageText(), wxSizerFlags().Border(wxBOTTOM));
    m_list = new wxListBox(this, wxID_ANY, wxDefaultPosition, wxDefaultSize, ids, wxLB_SINGLE | wxLB_HSCROLL);
    // Sized from its font and names: the toolkit's own size is a guess of
    // its rows' height.
    const wxSize frame = m_list->GetSize() - m_list->GetClientSize();
    const int longest = m_list->GetTextExtent(wxString('M', LONGEST_LISTED)).x;
    const int widest = std::min(m_list->GetBestSize().x, longest + wxSystemSettings::GetMetric(wxSYS_VSCROLL_X, this));
    m_list->SetMinSize(wxSize(std::max(widest, m_list->GetCharWidth() * 20),
                              LISTED_ROWS * ListRowHeight(m_list) + frame.y));
    if (!ids.empty())
        m_list->SetSelection(0);
    texts->Add(m_list, wxSizerFlags(1).Expand());
    LayOut(this, WithPortrait(this, portrait, true, texts), wxOK | wxCANCEL);
    m_list->SetFocus();
}

wxString PlayerChoiceDialog::GetStringSelection() const
{
    return m_list->GetStringSelection();
}

void PlayerChoiceDialog::OnDoubleClick(wxCommandEvent&)
{
    if (m_list->GetSelection() != wxNOT_FOUND)
        EndModal(wxID_OK);
}

NoticeDialog::NoticeDialog(const wxString& caption, const wxString& message, const wxImage& portrait, bool warning)
    : PortraitDialog(caption, message)
{
    wxBoxSizer* texts = new wxBoxSizer(wxHORIZONTAL);
    if (warning)
        texts->Add(new wxStaticBitmap(this, wxID_ANY, wxArtProvider::GetBitmap(wxART_WARNING, wxART_MESSAGE_BOX)),
                   wxSizerFlags().Border(wxRIGHT));
    texts->Add(GetMessageText(), wxSizerFlags(1).Centre());
    LayOut(this, WithPortrait(this, portrait, false, texts), wxOK);
}

int ShowOnScreen(PortraitDialog& dialog, const wxWindow* over)
{
    const wxRect area = WorkAreaOf(over);
    dialog.FitWithin(area.width);
    // Beside the window, or where it is not shown, in the middle of the area.
    const wxRect window = over && over->IsShown() ? over->GetScreenRect() : area;
    dialog.Move(DialogPosition(area, window, dialog.GetSize(), dialog.FromDIP(8)));
    return dialog.ShowModal();
}
