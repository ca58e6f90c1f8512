// SPDX-License-Identifier: MIT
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
