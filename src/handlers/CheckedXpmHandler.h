// SPDX-License-Identifier: MIT
// The toolkit's XPM reader without its unsafe steps. That reader strips
// "/* ... */" comments from the text and then packs the quoted strings to
// the front of its own buffer with strncpy, which overlaps its source for
// any picture whose rows are longer than the text before them; a comment or
// quoted string that never ends makes it read beyond its buffer. Here the
// strings are taken out of the text the same way, into a list of our own,
// and handed to the toolkit's decoder, which reads such a list safely once
// the two headers it asserts on are dealt with (WithoutRepeatedColours).
#ifndef LUMBRAKE_HANDLERS_CHECKEDXPMHANDLER_H
#define LUMBRAKE_HANDLERS_CHECKEDXPMHANDLER_H

#include <wx/imagxpm.h>

#include <string>
#include <vector>

// The lines the toolkit's reader gives its decoder for text: up to the
// first NUL, comments outside quoted strings removed (and the character
// after each comment passed over), then what lies between each pair of
// double quotes (the character after each closing quote passed over), split
// at line breaks; the last line keeps its line break, as there. False, with
// lines empty, where that reader would run off the end of the text (a
// comment or a quoted string that never ends) or finds no string.
bool XpmLines(std::string text, std::vector<std::string>& lines);

// The decoder asserts where the header gives a pixel 64 characters or more,
// which it cannot read, and where the colour map defines a key twice, which
// it reads with the key's last definition. False for the first; for the
// second, the lines lose every definition of a key but its last, and the
// header counts the colours left. Other lines are left to the decoder.
bool WithoutRepeatedColours(std::vector<std::string>& lines);

class CheckedXpmHandler : public wxXPMHandler
{
public:
    bool LoadFile(wxImage* image, wxInputStream& stream, bool verbose = true, int index = -1) override;
};

#endif
