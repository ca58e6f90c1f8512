// SPDX-License-Identifier: MIT
// What the Linux program asks GTK itself, where the toolkit cannot tell:
// an entry's height, and patterns GTK's file selector matches as the home
// platform's.
#include "host/Host.h"

#include "host/gtk/SelectorPatterns.h"

#include <gtk/gtk.h>

#include <algorithm>

int TextEntryHeight(wxWindow* entry)
{
    gint minimum = 0, natural = 0;
    gtk_widget_get_preferred_height(GTK_WIDGET(entry->GetHandle()), &minimum, &natural);
    return std::max(natural, entry->GetBestSize().y);
}

wxString SelectorWildcard(const wxString& wildcard)
{
    // GTK's patterns match case as it stands.
    return CaseInsensitivePatterns(wildcard);
}
