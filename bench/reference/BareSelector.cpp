// SPDX-License-Identifier: MIT
// The floor under the window's own time: a toolkit program that asks for a
// file with the same selector and, once one is chosen, shows a window of
// the same title painted white at once, with no picture read; with
// BARE_VIEW=WIDTHxHEIGHT, a white bitmap of that size, drawn as the capture
// window draws its view. The window benchmark drives it as it drives
// lumbrake.
#include <wx/dcclient.h>
#include <wx/filedlg.h>
#include <wx/frame.h>
#include <wx/wx.h>

#include <cstdio>
#include <cstring>

class WhiteFrame : public wxFrame
{
public:
    WhiteFrame() : wxFrame(nullptr, wxID_ANY, "Vultane v2.0")
    {
        int width = 400, height = 300;
        wxString view;
        if (wxGetEnv("BARE_VIEW", &view))
            std::sscanf(view.utf8_str(), "%dx%d", &width, &height);
        wxImage white(width, height, false);
        std::memset(white.GetData(), 0xFF, size_t(width) * height * 3);
        m_bitmap = wxBitmap(white);
        SetClientSize(width, height);
        Bind(wxEVT_PAINT, &WhiteFrame::OnPaint, this);
    }

private:
    void OnPaint(wxPaintEvent&)
    {
        wxPaintDC dc(this);
        dc.DrawBitmap(m_bitmap, 0, 0);
    }

    wxBitmap m_bitmap;
};

class BareApp : public wxApp
{
public:
    bool OnInit() override
    {
        wxFileDialog selector(nullptr, "Select a file to capture from", "", "", "*.*", wxFD_OPEN);
        if (selector.ShowModal() != wxID_OK)
            return false;
        (new WhiteFrame)->Show();
        return true;
    }
};

wxIMPLEMENT_APP(BareApp);
