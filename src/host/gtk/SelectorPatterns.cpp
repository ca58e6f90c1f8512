// SPDX-License-Identifier: MIT
#include "host/gtk/SelectorPatterns.h"

#include <wx/tokenzr.h>

wxString CaseInsensitivePatterns(const wxString& wildcard)
{
    wxString result;
    // The '\0' turns off wxSplit's escape character, so a backslash before '|' does not join two
    // fields.
    const wxArrayString fields = wxSplit(wildcard, '|', '\0');
    for (size_t i = 0; i < fields.size(); ++i)
    {
        if (i > 0)
            result += '|';
        // Even fields are the filters' names, odd ones their patterns.
        if (i % 2 == 0)
        {
            result += fields[i];
            continue;
        }
        for (const wxUniChar c : fields[i])
        {
            const wxString lower = wxString(c).Lower();
            const wxString upper = wxString(c).Upper();
            // Characters without case stay bare; inside a bracket, '*' would lose its wildcard
            // meaning.
            result += lower == upper ? wxString(c) : "[" + lower + upper + "]";
        }
    }
    return result;
}
