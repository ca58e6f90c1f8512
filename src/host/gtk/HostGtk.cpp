// SPDX-License-Identifier: MIT
// What the Linux program asks GTK itself, where the toolkit cannot tell:
// an entry's height, patterns GTK's file selector matches as the home
// platform's, and a selector that answers when the player chooses.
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

namespace
{

// The class handler has run by now: the button shows pressed and GTK's
// timer is armed; the click it would give 250 ms later is given here.
void ClickAtOnce(GtkButton* button, gpointer)
{
    gtk_button_clicked(button);
}

} // namespace

void AnswerSelectorAtOnce(wxWindow* selector)
{
    GtkWidget* open = gtk_dialog_get_widget_for_response(GTK_DIALOG(selector->GetHandle()), GTK_RESPONSE_ACCEPT);
    if (open && GTK_IS_BUTTON(open))
        g_signal_connect(open, "activate", G_CALLBACK(ClickAtOnce), nullptr);
}
