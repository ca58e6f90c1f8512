// SPDX-License-Identifier: MIT
// The floor under the window's own time: a toolkit program that asks for a
// file with the same selector and, once one is chosen, shows a window of
// the same title painted white at once, with no picture read. The window
// benchmark drives it as it drives lumbrake.
#include <wx/dcclient.h>
#include <wx/filedlg.h>
#include <wx/frame.h>
#include <wx/wx.h>

class WhiteFrame : public wxFrame
{
public:
    WhiteFrame() : wxFrame(nullptr, wxID_ANY, "Vultane v2.0")
    {
        SetClientSize(400, 300);
        Bind(wxEVT_PAINT, &WhiteFrame::OnPaint, this);
    }

private:
    void OnPaint(wxPaintEvent&)
    {
        wxPaintDC dc(this);
        dc.SetBackground(*wxWHITE_BRUSH);
        dc.Clear();
    }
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
