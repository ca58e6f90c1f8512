// SPDX-License-Identifier: MIT
#include "handlers/CheckedXpmHandler.h"

#include "handlers/StreamPixelClaim.h"

#include <wx/stream.h>
#include <wx/xpmdecod.h>

#include <algorithm>
#include <cstdio>
#include <set>

namespace
{

// Comments outside quoted strings removed, as the toolkit's reader removes
// them; false for a comment that never ends.
bool RemoveComments(std::string& text)
{
    for (size_t p = 0; p < text.size(); ++p)
    {
        const char c = text[p];
        if (c == '"' || c == '\'')
        {
            // Quotes here may be escaped; the strings are taken out later
            // without that rule, as the reader does.
            for (++p; p < text.size(); ++p)
                if (text[p] == c && text[p - 1] != '\\')
                    break;
            if (p >= text.size())
                return true;
            continue;
        }
        if (c != '/' || p + 1 >= text.size() || text[p + 1] != '*')
            continue;
        const size_t end = text.find("*/", p + 2);
        if (end == std::string::npos)
            return false;
        text.erase(p, end + 2 - p);
        // The loop's step passes over the character now at p, as the
        // reader's does.
    }
    return true;
}

} // namespace

bool WithoutRepeatedColours(std::vector<std::string>& lines)
{
    unsigned width = 0, height = 0, colours = 0, charsPerPixel = 0;
    if (lines.empty() ||
        std::sscanf(lines[0].c_str(), "%u %u %u %u", &width, &height, &colours, &charsPerPixel) != 4)
        return true; // the decoder refuses such a header itself
    if (charsPerPixel >= 64)
        return false;
    if (colours >= lines.size())
        return true; // too few colour lines: the decoder refuses them
    // From the last definition back, each key kept where it is defined last.
    std::set<std::string> defined;
    std::vector<bool> kept(colours + 1, true);
    for (unsigned i = colours; i >= 1; --i)
    {
        if (lines[i].size() < charsPerPixel)
            return true; // a line too short for its key: the decoder refuses it
        kept[i] = defined.insert(lines[i].substr(0, charsPerPixel)).second;
    }
    if (defined.size() == colours)
        return true;
    std::vector<std::string> unique;
    unique.push_back(std::to_string(width) + " " + std::to_string(height) + " " + std::to_string(defined.size()) +
                     " " + std::to_string(charsPerPixel));
    for (size_t i = 1; i < lines.size(); ++i)
        if (i > colours || kept[i])
            unique.push_back(lines[i]);
    lines.swap(unique);
    return true;
}

bool XpmLines(std::string text, std::vector<std::string>& lines)
{
    lines.clear();
    text.resize(std::min(text.size(), text.find('\0')));
    if (!RemoveComments(text))
        return false;

    std::string strings;
    for (size_t p = 0; p < text.size(); ++p)
    {
        if (text[p] != '"')
            continue;
        const size_t close = text.find('"', p + 1);
        if (close == std::string::npos)
            return false;
        strings.append(text, p + 1, close - p - 1);
        strings += '\n';
        p = close + 1;
    }
    if (strings.empty())
        return false;

    // The reader ends every line but the last at its line break.
    size_t start = 0;
    for (size_t end = strings.find('\n'); end != std::string::npos && end + 1 < strings.size(); end = strings.find('\n', start))
    {
        lines.push_back(strings.substr(start, end - start));
        start = end + 1;
    }
    lines.push_back(strings.substr(start));
    return true;
}

bool CheckedXpmHandler::LoadFile(wxImage* image, wxInputStream& stream, bool, int)
{
    const wxFileOffset start = stream.TellI();
    const wxFileOffset size = stream.GetLength();
    std::vector<std::string> lines;
    if (start != wxInvalidOffset && size != wxInvalidOffset && size >= start)
    {
        std::string text(size_t(size - start), '\0');
        text.resize(stream.Read(&text[0], text.size()).LastRead());
        // The first line states the picture's width and height.
        unsigned width = 0;
        unsigned height = 0;
        if (XpmLines(text, lines) && std::sscanf(lines[0].c_str(), "%u %u", &width, &height) == 2 &&
            !IsPlausibleClaim(width, height, text.size()))
            lines.clear();
        if (!WithoutRepeatedColours(lines))
            lines.clear();
    }
    if (lines.empty())
    {
        image->Destroy();
        return false;
    }

    std::vector<const char*> data;
    for (const std::string& line : lines)
        data.push_back(line.c_str());
    data.push_back(nullptr); // where the decoder stops reading lines
    const wxImage decoded = wxXPMDecoder().ReadData(data.data());
    if (!decoded.IsOk())
    {
        image->Destroy();
        return false;
    }
    *image = decoded;
    return true;
}
