// SPDX-License-Identifier: MIT
// The picture a capture window shows. One that fits the screen at its own
// size is held whole, as the toolkit reads it. A larger JPEG, a camera's
// photo most of all, is held as its file's bytes: the window shows it
// decoded at a reduced size, and a capture decodes at full size only the
// area under the box. A still picture its decoder library decodes in parts
// (WebP) is held so too, at any size; one its library holds (HEIF), in the
// library's own buffer, without a copy. Which library reads a format is
// the format table's to say. Other large pictures are held whole and
// averaged down.
#ifndef LUMBRAKE_CAPTURE_SHOWNPICTURE_H
#define LUMBRAKE_CAPTURE_SHOWNPICTURE_H

#include "capture/ViewLadder.h"
#include "formats/BytesPicture.h"
#include "formats/DecodedPicture.h"
#include "formats/HeldLibraryPicture.h"
#include "formats/JpegPicture.h"
#include "formats/Orientation.h"
#include "formats/RgbPixels.h"

#include <wx/gdicmn.h>
#include <wx/image.h>
#include <wx/string.h>

#include <memory>
#include <vector>

class ShownPicture
{
public:
    // Reads the picture for a window whose inside may take room on the
    // screen, once; false if it can't be read.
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
    // Holds a picture its decoder library holds or decodes in parts.
    bool HoldThroughLibrary(const PictureDecoder& decoder, std::vector<unsigned char> bytes, wxSize room);
    // Holds a JPEG as its bytes where it can be shown so, else has the
    // toolkit read it from them.
    bool HoldJpeg(std::unique_ptr<JpegPicture> jpeg, wxSize room);
    // Takes the picture the toolkit read into m_whole.
    bool TakeWhole(wxSize room);
    wxSize StoredSize() const;
    // The pixels of a picture held decoded, the library's or the toolkit's.
    RgbView Decoded() const;

    // A picture held as its file's bytes, or null; else the picture is the
    // library's held one, if any, or the toolkit's whole one.
    std::unique_ptr<BytesPicture> m_bytes;
    HeldLibraryPicture m_held;
    wxImage m_whole;
    int m_orientation = UPRIGHT;
    OfferedRungs m_rungs;
};

#endif
