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

int ListRowHeight(wxWindow* list)
{
    // The toolkit's list is a tree view in a scrolled window; a row is as
    // high as its cell with the text in it, and the separator below.
    GtkWidget* scrolled = GTK_WIDGET(list->GetHandle());
    GtkWidget* child = GTK_IS_BIN(scrolled) ? gtk_bin_get_child(GTK_BIN(scrolled)) : nullptr;
    if (!child || !GTK_IS_TREE_VIEW(child))
        return list->GetCharHeight();
    GtkTreeView* tree = GTK_TREE_VIEW(child);
    GtkTreeViewColumn* column = gtk_tree_view_get_column(tree, 0);
    GtkTreeModel* model = gtk_tree_view_get_model(tree);
    GtkTreeIter first;
    if (!column || !model || !gtk_tree_model_get_iter_first(model, &first))
        return list->GetCharHeight() * 3 / 2;
    gtk_tree_view_column_cell_set_cell_data(column, model, &first, FALSE, FALSE);
    gint height = 0;
    gtk_tree_view_column_cell_get_size(column, nullptr, nullptr, nullptr, nullptr, &height);
    gint separator = 0;
    gtk_widget_style_get(child, "vertical-separator", &separator, nullptr);
    return std::max(height + separator, list->GetCharHeight());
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
