// SPDX-License-Identifier: MIT
#include "capture/TextWrapping.h"

#include <wx/tokenzr.h>

namespace
{

using WidthOf = std::function<int(const wxString&)>;

// How much of a word longer than the room goes on a line: up to the last
// folder separator that fits, else as many characters as fit, at least one.
size_t FittingPart(const wxString& word, int width, const WidthOf& widthOf)
{
    size_t fits = 1;
    while (fits < word.length() && widthOf(word.substr(0, fits + 1)) <= width)
        ++fits;
    const size_t separator = word.find_last_of("/\\", fits - 1);
    return separator != wxString::npos && separator + 1 < word.length() ? separator + 1 : fits;
}

// One of the text's own lines, wrapped.
wxString WrappedLine(const wxString& line, int width, const WidthOf& widthOf)
{
    wxString wrapped, current;
    const auto endLine = [&] {
        if (!wrapped.empty())
            wrapped += '\n';
        wrapped += current;
        current.clear();
    };
    wxStringTokenizer words(line, " ", wxTOKEN_RET_EMPTY_ALL);
    while (words.HasMoreTokens())
    {
        wxString word = words.GetNextToken();
        if (!current.empty() && widthOf(current + ' ' + word) <= width)
        {
            current += ' ' + word;
            continue;
        }
        if (!current.empty())
            endLine();
        while (widthOf(word) > width && word.length() > 1)
        {
            const size_t part = FittingPart(word, width, widthOf);
            current = word.substr(0, part);
            word = word.substr(part);
            endLine();
        }
        current = word;
    }
    endLine();
    return wrapped;
}

} // namespace

wxString WrappedText(const wxString& text, int width, const std::function<int(const wxString&)>& widthOf)
{
    wxString wrapped;
    wxStringTokenizer lines(text, "\n", wxTOKEN_RET_EMPTY_ALL);
    bool first = true;
    while (lines.HasMoreTokens())
    {
        if (!first)
            wrapped += '\n';
        first = false;
        wrapped += WrappedLine(lines.GetNextToken(), width, widthOf);
    }
    return wrapped;
}
