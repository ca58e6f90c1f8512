#include "host/SelectorWildcard.h"

// GTK compares case exactly, so both cases go into the patterns.
wxString SelectorWildcard(const wxString& wildcard)
{
    return CaseInsensitivePatterns(wildcard);
}
