// SPDX-License-Identifier: MIT
#include "capture/PortraitDialogs.h"

#include "formats/PortraitFile.h"
#include "host/Host.h"

#include <wx/artprov.h>
#include <wx/dcclient.h>
#include <wx/display.h>
#include <wx/intl.h>
#include <wx/listbox.h>
#include <wx/sizer.h>
#include <wx/statbmp.h>
#include <wx/stattext.h>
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

// The list of players as the choice has always been sized: five or six
// names at once.
const wxSize PLAYER_LIST_SIZE(200, 150);

// A bitmap of image with one of its pixels to one of the screen's, whatever
// the screen's scale (GTK doubles what it draws at GDK_SCALE=2).
wxBitmap ScreenPixels(const wxImage& image, double screenScale)
{
    return wxBitmap(image, wxBITMAP_SCREEN_DEPTH, screenScale);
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
            // TRANSLATORS: under the portrait the player is about to save,
            // shown at its own size and, beside it, enlarged.
            wxStaticText* caption = new wxStaticText(dialog, wxID_ANY, _("As the game will show it, and enlarged"));
            caption->Wrap(view->GetMinSize().x);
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
        m_enlarged = ScreenPixels(
            portrait.Scale(portrait.GetWidth() * times, portrait.GetHeight() * times, wxIMAGE_QUALITY_NEAREST),
            screenScale);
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

PlayerIdDialog::PlayerIdDialog(const wxString& caption, const wxString& message, const wxString& offered,
                               const wxImage& portrait)
    : wxDialog(nullptr, wxID_ANY, caption)
{
    wxBoxSizer* texts = new wxBoxSizer(wxVERTICAL);
    texts->Add(new wxStaticText(this, wxID_ANY, message), wxSizerFlags().Border(wxBOTTOM));
    // As wide as some twenty-five characters of the dialog's font, its
    // height the font's own.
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
    : wxDialog(nullptr, wxID_ANY, caption)
{
    wxBoxSizer* texts = new wxBoxSizer(wxVERTICAL);
    texts->Add(new wxStaticText(this, wxID_ANY, message), wxSizerFlags().Border(wxBOTTOM));
    m_list = new wxListBox(this, wxID_ANY, wxDefaultPosition, wxDefaultSize, ids, wxLB_SINGLE);
    m_list->SetMinSize(FromDIP(PLAYER_LIST_SIZE));
    if (!ids.empty())
        m_list->SetSelection(0);
    texts->Add(m_list, wxSizerFlags().Expand());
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
    : wxDialog(nullptr, wxID_ANY, caption), m_message(message)
{
    wxBoxSizer* texts = new wxBoxSizer(wxHORIZONTAL);
    if (warning)
        texts->Add(new wxStaticBitmap(this, wxID_ANY, wxArtProvider::GetBitmap(wxART_WARNING, wxART_MESSAGE_BOX)),
                   wxSizerFlags().Border(wxRIGHT));
    texts->Add(new wxStaticText(this, wxID_ANY, message), wxSizerFlags(1).Centre());
    LayOut(this, WithPortrait(this, portrait, false, texts), wxOK);
}

int ShowOnScreen(wxDialog& dialog, const wxWindow* over)
{
    const int display = over ? wxDisplay::GetFromWindow(over) : wxNOT_FOUND;
    const wxRect area = wxDisplay(display == wxNOT_FOUND ? 0u : unsigned(display)).GetClientArea();
    const wxSize size = dialog.GetSize();
    // Centred, and where larger than the area, from its top-left corner.
    const wxPoint position(area.x + std::max(0, (area.width - size.x) / 2),
                           area.y + std::max(0, (area.height - size.y) / 2));
    dialog.Move(position);
    return dialog.ShowModal();
}
