// SPDX-License-Identifier: MIT
// The toolkit's image handler of a format the table gives to its decoder
// library (formats/PictureFormats.h): recognised by the table's own test,
// decoded whole by formats/LibraryPicture.h, alpha kept as the toolkit's
// own readers keep it.
#ifndef LUMBRAKE_HANDLERS_LIBRARYIMAGEHANDLER_H
#define LUMBRAKE_HANDLERS_LIBRARYIMAGEHANDLER_H

#include "formats/PictureFormats.h"

#include <wx/image.h>

class LibraryImageHandler : public wxImageHandler
{
public:
    // For a row of the table, which outlives the handler. Named as the
    // toolkit names its own, after the format's first word ("WebP file"),
    // and of a bitmap type of its own past the toolkit's: the toolkit has
    // none of these formats, and keeps one handler per type.
    explicit LibraryImageHandler(const PictureFormat& format);

    bool LoadFile(wxImage* image, wxInputStream& stream, bool verbose = true, int index = -1) override;

protected:
    bool DoCanRead(wxInputStream& stream) override;

private:
    const PictureFormat& m_format;
};

#endif
