// SPDX-License-Identifier: MIT
// The picture a capture window shows. One that fits the screen at its own
// size is held whole, as the toolkit reads it. A larger JPEG, a camera's
// photo most of all, is held as its file's bytes: the window shows it
// decoded at a reduced size, and a capture decodes at full size only the
// area under the box. A still WebP picture is held so too, at any size. A
// HEIF picture is held in libheif's own buffer, without a copy. Other large
// pictures are held whole and averaged down.
#ifndef LUMBRAKE_CAPTURE_SHOWNPICTURE_H
#define LUMBRAKE_CAPTURE_SHOWNPICTURE_H

#include "capture/ViewLadder.h"
#include "formats/HeldLibraryPicture.h"
#include "formats/JpegPicture.h"
#include "formats/Orientation.h"
#include "formats/WebpPicture.h"
#include "formats/RgbPixels.h"

#include <wx/gdicmn.h>
#include <wx/image.h>
#include <wx/string.h>

class ShownPicture
{
public:
    // Reads the picture for a window whose inside may take room on the
    // screen; false if it can't be read.
    bool Load(const wxString& path, wxSize room);

    // How the stored picture is to be turned to show upright.
    int Orientation() const { return m_orientation; }
    // The scales offered for it.
    const OfferedRungs& Rungs() const { return m_rungs; }
    // Its size at full size, upright.
    wxSize UprightSize() const;
    // The picture held whole by the toolkit, or an image that is not ok
    // (then Scaled gives it at any scale).
    const wxImage& Whole() const { return m_whole; }

    // The stored picture's shown pixels at scale, as stored (not turned).
    // Empty if decoding fails.
    RgbPixels Scaled(ViewScale scale) const;
    // The same, turned upright. Nothing here changes after Load: this may
    // run on one thread while the window decodes on another.
    RgbPixels UprightScaled(ViewScale scale) const;
    // The shown pixels of an area of the stored picture at scale, averaged
    // from the full-size picture. Empty if decoding fails.
    RgbPixels AveragedArea(ViewScale scale, PixelArea area) const;

private:
    enum class Storage
    {
        WHOLE,      // m_whole
        JPEG_BYTES, // m_jpeg
        WEBP_BYTES, // m_webp
        HELD,       // m_held
    };

    // Takes the picture the toolkit read into m_whole.
    bool TakeWhole(wxSize room);
    wxSize StoredSize() const;
    // The stored picture's pixels under area at full size, black beyond it,
    // from a picture held as bytes.
    RgbPixels DecodeArea(PixelArea area) const;

    Storage m_storage = Storage::WHOLE;
    wxImage m_whole;
    JpegPicture m_jpeg;
    WebpPicture m_webp;
    HeldLibraryPicture m_held;
    int m_orientation = UPRIGHT;
    OfferedRungs m_rungs;
};

#endif
