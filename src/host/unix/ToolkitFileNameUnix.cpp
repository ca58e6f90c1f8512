// SPDX-License-Identifier: MIT
// File names to and from the toolkit's text on Linux, converted as the
// toolkit converts the names it opens.
#include "host/Files.h"

#include <wx/string.h>

std::string FileName(const wxString& path)
{
    // Converted as the toolkit converts the names it opens.
    const wxScopedCharBuffer bytes = path.fn_str();
    return bytes ? std::string(bytes.data(), bytes.length()) : std::string();
}

wxString PathText(const std::string& name)
{
    return wxString(name.c_str(), *wxConvFileName);
}
