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
    GtkWidget* widget = GTK_WIDGET(entry->GetHandle());
    gint minimum = 0, natural = 0;
    gtk_widget_get_preferred_height(widget, &minimum, &natural);
    // The theme's least height holds a line of text at 96 dpi with room to
    // spare, and GTK asks for no more under a larger font (Xft.dpi: 192),
    // where the text then touches the border: at least the line as the
    // entry draws it, a quarter of a line above and below, and the border.
    PangoLayout* layout = gtk_widget_create_pango_layout(widget, "Xgjy");
    int width = 0, line = 0;
    pango_layout_get_pixel_size(layout, &width, &line);
    g_object_unref(layout);
    GtkStyleContext* style = gtk_widget_get_style_context(widget);
    GtkBorder padding{}, border{};
    gtk_style_context_get_padding(style, gtk_style_context_get_state(style), &padding);
    gtk_style_context_get_border(style, gtk_style_context_get_state(style), &border);
    const int around = padding.top + padding.bottom + border.top + border.bottom;
    return std::max({natural, entry->GetBestSize().y, line * 3 / 2 + around});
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
