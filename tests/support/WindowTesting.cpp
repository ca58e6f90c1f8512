// SPDX-License-Identifier: MIT
#include "WindowTesting.h"

#include <wx/app.h>
#include <wx/dcmemory.h>
#include <wx/dcscreen.h>
#include <wx/utils.h>

#ifdef __WXGTK__
#include <gtk/gtk.h>
#endif

#include <chrono>
#include <thread>

// Drives real windows from a test by turning the event loop by hand, and reads back what they
// paint. ShowAndWait and GrabClientArea both lean on ProcessPendingEvents, which runs several
// rounds because handling one event can queue another.
void ProcessPendingEvents()
{
    for (int round = 0; round < 5; ++round)
    {
        wxYield();
        wxTheApp->ProcessIdle();
    }
}

void ShowAndWait(wxWindow* window)
{
    window->Show();
    window->Raise();
    // Waits at most 100 turns of 10 ms or more, then goes on even if the window is still not
    // shown.
    for (int i = 0; i < 100 && !window->IsShownOnScreen(); ++i)
    {
        ProcessPendingEvents();
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    // The first expose arrives a little after mapping.
    for (int i = 0; i < 10; ++i)
    {
        ProcessPendingEvents();
        window->Update();
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
}

wxImage GrabClientArea(wxWindow* window)
{
    // GTK 3 paints on its frame clock, a little after the invalidation.
    for (int i = 0; i < 10; ++i)
    {
        ProcessPendingEvents();
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    const wxSize size = window->GetClientSize();
#ifdef __WXGTK__
    // Read back from the X server: the toolkit's screen DC keeps serving the
    // first picture it took.
    GdkPixbuf* pixbuf = gdk_pixbuf_get_from_window(window->GTKGetDrawingWindow(), 0, 0, size.x, size.y);
    // Cleared to black, so a failed read still returns a picture of the right size.
    wxImage image(size.x, size.y, true);
    if (!pixbuf)
        return image;
    const int channels = gdk_pixbuf_get_n_channels(pixbuf);
    const int stride = gdk_pixbuf_get_rowstride(pixbuf);
    const guchar* pixels = gdk_pixbuf_get_pixels(pixbuf);
    for (int y = 0; y < size.y; ++y)
        for (int x = 0; x < size.x; ++x)
        {
            // Rows can be padded, so they are stepped by the stride; a fourth channel is left out.
            const guchar* p = pixels + y * stride + x * channels;
            image.SetRGB(x, y, p[0], p[1], p[2]);
        }
    g_object_unref(pixbuf);
    return image;
#else
    const wxPoint origin = window->ClientToScreen(wxPoint(0, 0));
    wxBitmap bitmap(size.x, size.y, 24);
    {
        // The block ends the memory DC's hold on the bitmap before it is converted.
        wxScreenDC screen;
        wxMemoryDC memory(bitmap);
        memory.Blit(0, 0, size.x, size.y, &screen, origin.x, origin.y);
    }
    return bitmap.ConvertToImage();
#endif
}
