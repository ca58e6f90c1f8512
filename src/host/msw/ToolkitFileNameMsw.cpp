// SPDX-License-Identifier: MIT
// File names to and from the toolkit's text on Windows, where names are
// UTF-16 and the program holds them as UTF-8.
#include "host/Files.h"

#include <wx/string.h>

// Names are carried as UTF-8; PathText must decode the same encoding.
std::string FileName(const wxString& path)
{
    return path.utf8_string();
}

wxString PathText(const std::string& name)
{
    return wxString::FromUTF8(name);
}
