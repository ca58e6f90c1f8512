// The toolkit's XPM reader behind a check of the text's shape. That reader
// strips "/* ... */" comments and then keeps what lies between double
// quotes, in place and by scanning for NUL; a comment or quoted string that
// never ends, or that ends the text, makes it read beyond its buffer, and a
// quoted string near the front makes it copy a string onto itself. Such
// files are refused here instead.
#ifndef LUMBRAKE_FORMATS_CHECKEDXPMHANDLER_H
#define LUMBRAKE_FORMATS_CHECKEDXPMHANDLER_H

#include <wx/imagxpm.h>

#include <string>

// Whether the toolkit's reader stays inside text, scanned as that reader
// scans it: up to its first NUL, comments outside quoted strings removed,
// and the character after each comment and after each closing quote
// passed over; whether its copies of the quoted strings stay clear of
// their sources; and whether the size the first string states is one the
// text can hold (see PictureClaim.h).
bool IsSafeXpmText(std::string text);

class CheckedXpmHandler : public wxXPMHandler
{
public:
    bool LoadFile(wxImage* image, wxInputStream& stream, bool verbose = true, int index = -1) override;
};

#endif
