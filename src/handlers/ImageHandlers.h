// SPDX-License-Identifier: MIT
// The toolkit's image handlers of the program: one checked reader per row
// of the picture formats' table (formats/PictureFormats.h), in its order.
#ifndef LUMBRAKE_HANDLERS_IMAGEHANDLERS_H
#define LUMBRAKE_HANDLERS_IMAGEHANDLERS_H

#include "formats/PictureFormats.h"

#include <wx/image.h>
#include <wx/string.h>

// A new handler for the format's row, for the toolkit to own.
wxImageHandler* NewImageHandler(const PictureFormat& format);

// Registers a handler for every format, in the table's order, in place of
// the toolkit's own BMP reader; once per process.
void RegisterImageHandlers();

// The file selector's filters, "name|patterns" each: every format of the
// table, then every file. The names are translated; the patterns are not.
wxString PictureFileFilters();

#endif
