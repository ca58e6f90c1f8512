#include "formats/CheckedXpmHandler.h"

#include "formats/PictureClaim.h"
#include "formats/StreamCheck.h"

#include <wx/stream.h>

#include <algorithm>
#include <cstdio>

bool IsSafeXpmText(std::string text)
{
    const size_t fileBytes = text.size();
    text.resize(std::min(text.size(), text.find('\0')));
    for (size_t p = 0; p < text.size(); ++p)
    {
        const char c = text[p];
        if (c == '"' || c == '\'')
        {
            for (++p; p < text.size(); ++p)
                if (text[p] == c && text[p - 1] != '\\')
                    break;
            if (p >= text.size())
                break;
            continue;
        }
        if (c == '/' && p + 1 < text.size() && text[p + 1] == '*')
        {
            const size_t end = text.find("*/", p + 2);
            if (end == std::string::npos)
                return false;
            text.erase(p, end + 2 - p);
            // The reader steps past the character after the comment, which
            // for a comment at the very end lies beyond the text.
            if (p >= text.size())
                return false;
        }
    }

    // Then it copies what lies between pairs of double quotes to the start
    // of its buffer, one string after the other with a line break each,
    // stepping past the character after each closing quote. The copy must
    // not overlap its source, which a string starting too near the front
    // would.
    size_t kept = 0;
    for (size_t p = 0; p < text.size(); ++p)
    {
        if (text[p] != '"')
            continue;
        const size_t close = text.find('"', p + 1);
        if (close == std::string::npos || close + 1 >= text.size())
            return false;
        const size_t length = close - p - 1;
        if (length > 0 && kept + length > p + 1)
            return false;
        // The first string states the picture's width and height.
        unsigned width = 0;
        unsigned height = 0;
        if (kept == 0 && std::sscanf(text.substr(p + 1, length).c_str(), "%u %u", &width, &height) == 2 &&
            !IsPlausibleClaim(width, height, fileBytes))
            return false;
        kept += length + 1;
        p = close + 1;
    }
    return true;
}

bool CheckedXpmHandler::LoadFile(wxImage* image, wxInputStream& stream, bool verbose, int index)
{
    const auto check = [](wxInputStream& s) {
        const wxFileOffset start = s.TellI();
        const wxFileOffset size = s.GetLength();
        if (size == wxInvalidOffset || size < start)
            return false;
        std::string text(size_t(size - start), '\0');
        text.resize(s.Read(&text[0], text.size()).LastRead());
        return IsSafeXpmText(text);
    };
    return PassesCheck(image, stream, check) && wxXPMHandler::LoadFile(image, stream, verbose, index);
}
