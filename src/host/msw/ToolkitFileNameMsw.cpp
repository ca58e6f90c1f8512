// SPDX-License-Identifier: MIT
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
