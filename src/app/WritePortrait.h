#ifndef LUMBRAKE_APP_WRITEPORTRAIT_H
#define LUMBRAKE_APP_WRITEPORTRAIT_H

#include <wx/image.h>
#include <wx/string.h>

#include <string>

// Saves the portrait of the box at (x, y) in source to path, the file
// system's own bytes for the name, and reports a failure through the
// application's error path.
void WritePortrait(const wxImage& source, int x, int y, const std::string& path);

// The bytes the file system knows a name by, converted as the toolkit
// converts the names it opens; empty when the name has no such bytes.
std::string FileSystemName(const wxString& path);

#endif
