// SPDX-License-Identifier: MIT
#include "host/wine/WineRegistry.h"

#include <wx/ffile.h>
#include <wx/log.h>
#include <wx/filefn.h>
#include <wx/utils.h>

#include <algorithm>
#include <cstring>
#include <vector>

namespace
{

int HexDigit(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

// One character of raw text: UTF-8, with a stray byte standing for itself.
void AppendUtf8(const std::string& line, size_t& i, std::u16string& out)
{
    const unsigned char lead = line[i];
    int length = lead < 0x80 ? 1 : (lead >> 5) == 6 ? 2 : (lead >> 4) == 14 ? 3 : (lead >> 3) == 30 ? 4 : 0;
    char32_t code = length == 1 ? lead : length == 2 ? lead & 0x1F : length == 3 ? lead & 0x0F : lead & 0x07;
    for (int k = 1; k < length; ++k)
    {
        if (i + k >= line.size() || (static_cast<unsigned char>(line[i + k]) >> 6) != 2)
        {
            length = 0;
            break;
        }
        code = (code << 6) | (line[i + k] & 0x3F);
    }
    if (length == 0 || code > 0x10FFFF)
    {
        out += char16_t(lead);
        ++i;
        return;
    }
    i += length;
    if (code >= 0x10000)
    {
        code -= 0x10000;
        out += char16_t(0xD800 + (code >> 10));
        out += char16_t(0xDC00 + (code & 0x3FF));
    }
    else
    {
        out += char16_t(code);
    }
}

// Reads escaped text from line[i] up to the terminator, leaving i behind it.
// False when the line ends first.
bool ParseEscaped(const std::string& line, size_t& i, char terminator, std::u16string& out)
{
    while (i < line.size())
    {
        const char c = line[i];
        if (c == terminator)
        {
            ++i;
            return true;
        }
        if (c != '\\' || i + 1 >= line.size())
        {
            AppendUtf8(line, i, out);
            continue;
        }
        const char escape = line[i + 1];
        i += 2;
        switch (escape)
        {
        case 'a': out += u'\a'; break;
        case 'b': out += u'\b'; break;
        case 'e': out += char16_t(0x1B); break;
        case 'f': out += u'\f'; break;
        case 'n': out += u'\n'; break;
        case 'r': out += u'\r'; break;
        case 't': out += u'\t'; break;
        case 'v': out += u'\v'; break;
        case 'x':
        {
            unsigned value = 0;
            int digits = 0;
            for (; digits < 4 && i < line.size() && HexDigit(line[i]) >= 0; ++digits, ++i)
                value = value * 16 + HexDigit(line[i]);
            out += digits ? char16_t(value) : u'x';
            break;
        }
        default:
            if (escape >= '0' && escape <= '7')
            {
                unsigned value = escape - '0';
                for (int digits = 1; digits < 3 && i < line.size() && line[i] >= '0' && line[i] <= '7'; ++digits, ++i)
                    value = value * 8 + (line[i] - '0');
                out += char16_t(value);
            }
            else
            {
                --i;
                AppendUtf8(line, i, out);
            }
            break;
        }
    }
    return false;
}

bool StartsWith(const std::string& line, size_t at, const char* prefix)
{
    return line.compare(at, std::char_traits<char>::length(prefix), prefix) == 0;
}

// "word:" gives plainType; "word(N):" gives type N, written in hex.
bool ParseTypePrefix(const std::string& line, size_t& i, const char* word, uint32_t plainType,
                     uint32_t& type)
{
    size_t k = i + std::char_traits<char>::length(word);
    if (StartsWith(line, k, ":"))
    {
        type = plainType;
        i = k + 1;
        return true;
    }
    if (k >= line.size() || line[k] != '(')
        return false;
    uint32_t value = 0;
    const size_t digits = ++k;
    for (; k < line.size() && HexDigit(line[k]) >= 0 && k < digits + 8; ++k)
        value = value * 16 + HexDigit(line[k]);
    if (k == digits || !StartsWith(line, k, "):"))
        return false;
    type = value;
    i = k + 2;
    return true;
}

// Comma-separated hex bytes, as far as this line holds them.
void ParseHexBytes(const std::string& text, size_t i, std::vector<unsigned char>& out)
{
    while (i < text.size())
    {
        const int high = HexDigit(text[i]);
        const int low = i + 1 < text.size() ? HexDigit(text[i + 1]) : -1;
        if (high < 0 || low < 0)
            return;
        out.push_back((unsigned char)(high * 16 + low));
        i += 2;
        while (i < text.size() && (text[i] == ',' || text[i] == ' ' || text[i] == '\t'))
            ++i;
    }
}

bool ParseData(const std::string& line, size_t i, RegistryValue& value)
{
    if (i < line.size() && line[i] == '"')
    {
        value.type = REGISTRY_SZ;
    }
    else if (StartsWith(line, i, "str"))
    {
        if (!ParseTypePrefix(line, i, "str", REGISTRY_SZ, value.type) || i >= line.size() ||
            line[i] != '"')
            return false;
    }
    else if (StartsWith(line, i, "hex"))
    {
        if (!ParseTypePrefix(line, i, "hex", REGISTRY_BINARY, value.type))
            return false;
        ParseHexBytes(line, i, value.data);
        return true;
    }
    else if (StartsWith(line, i, "dword:"))
    {
        uint32_t number = 0;
        size_t k = i + 6;
        for (; k < line.size() && k < i + 14 && HexDigit(line[k]) >= 0; ++k)
            number = number * 16 + HexDigit(line[k]);
        if (k != i + 14)
            return false;
        value.type = REGISTRY_DWORD;
        for (int b = 0; b < 4; ++b)
            value.data.push_back((number >> (8 * b)) & 0xFF);
        return true;
    }
    else
    {
        return false;
    }

    std::u16string text;
    ++i;
    if (!ParseEscaped(line, i, '"', text))
        return false;
    value.data = Utf16LEWithNul(text);
    return true;
}

bool EndsWithContinuation(const std::string& line)
{
    const size_t last = line.find_last_not_of(" \t");
    return last != std::string::npos && line[last] == '\\';
}

// Collects the values of one key from a registry file's physical lines,
// given in order. Holds at most one line (or one wrapped value) at a time,
// so a file of any length or shape costs no more memory than its key.
class KeyValueCollector
{
public:
    explicit KeyValueCollector(const wxString& keyPath) : m_keyPath(keyPath) {}

    // The next bytes of the file, cut anywhere. Of a line too long to be
    // ours only the start is kept.
    void Feed(const char* data, size_t size)
    {
        for (size_t at = 0; at < size;)
        {
            const char* start = data + at;
            const char* newline = static_cast<const char*>(std::memchr(start, '\n', size - at));
            const size_t length = newline ? size_t(newline - start) : size - at;
            const size_t room = MAX_REGISTRY_LINE_BYTES - std::min(m_line.size(), MAX_REGISTRY_LINE_BYTES);
            m_line.append(start, std::min(length, room));
            m_lineComplete = m_lineComplete && length <= room;
            at += length;
            if (!newline)
                break;
            AddLine(std::move(m_line), m_lineComplete);
            m_line.clear();
            m_lineComplete = true;
            ++at;
        }
    }

    // Whether the key has been read to its end: nothing after it is ours.
    bool Done() const { return m_done && !m_wrapping; }

    std::map<wxString, RegistryValue> Finish()
    {
        if (!m_line.empty() || !m_lineComplete)
            AddLine(std::move(m_line), m_lineComplete);
        if (m_wrapping)
            Store();
        return m_values;
    }

private:
    // A line without its line break; complete is false for a line longer
    // than MAX_REGISTRY_LINE_BYTES, of which only the start is given.
    void AddLine(std::string line, bool complete)
    {
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        if (m_wrapping)
            Continue(line, complete);
        else if (complete)
            Start(line);
        else if (!line.empty() && line[0] == '[')
        {
            m_done = m_done || m_inKey;
            m_inKey = false; // a key too long to read is not ours
        }
    }

    void Start(std::string& line)
    {
        if (line.empty() || line[0] == ';' || line[0] == '#')
            return;
        if (line[0] == '[')
        {
            size_t i = 1;
            std::u16string units;
            wxString name;
            // Wine writes each key once: the next key ends ours.
            m_done = m_done || m_inKey;
            m_inKey = ParseEscaped(line, i, ']', units) && TextFromUtf16(units, name) &&
                      name.CmpNoCase(m_keyPath) == 0;
            return;
        }
        if (!m_inKey || line[0] != '"')
            return;

        size_t i = 1;
        std::u16string nameUnits;
        if (!ParseEscaped(line, i, '"', nameUnits) || !TextFromUtf16(nameUnits, m_name))
            return;
        if (i >= line.size() || line[i] != '=')
            return;
        m_pending = std::move(line);
        m_dataStart = i + 1;
        m_overlong = false;
        // Wrapped binary data goes on in indented lines after a backslash.
        m_wrapping = StartsWith(m_pending, m_dataStart, "hex") && EndsWithContinuation(m_pending);
        if (m_wrapping)
            m_pending.erase(m_pending.find_last_not_of(" \t"));
        else
            Store();
    }

    void Continue(const std::string& next, bool complete)
    {
        const size_t start = next.find_first_not_of(" \t");
        if (start != std::string::npos)
            m_pending.append(next, start, std::string::npos);
        m_overlong = m_overlong || !complete || m_pending.size() > MAX_REGISTRY_LINE_BYTES;
        if (m_overlong)
            m_pending.clear(); // keep following the wrap, but hold nothing
        if (EndsWithContinuation(next) && complete)
        {
            if (!m_pending.empty())
                m_pending.erase(m_pending.find_last_not_of(" \t"));
            return;
        }
        Store();
    }

    void Store()
    {
        m_wrapping = false;
        RegistryValue value;
        if (!m_overlong && ParseData(m_pending, m_dataStart, value))
            m_values[m_name.Lower()] = value;
        else
            m_values.erase(m_name.Lower());
        m_pending.clear();
    }

    wxString m_keyPath;
    std::string m_line; // the line being fed, up to its cap
    bool m_lineComplete = true;
    bool m_inKey = false;
    bool m_done = false;
    bool m_wrapping = false;
    bool m_overlong = false;
    wxString m_name;
    std::string m_pending;
    size_t m_dataStart = 0;
    std::map<wxString, RegistryValue> m_values;
};

} // namespace

std::map<wxString, RegistryValue> ReadWineRegistryKey(const std::string& fileText,
                                                      const wxString& keyPath)
{
    KeyValueCollector collector(keyPath);
    collector.Feed(fileText.data(), fileText.size());
    return collector.Finish();
}

std::map<wxString, RegistryValue> ReadWineRegistryFileKey(const wxString& path,
                                                          const wxString& keyPath)
{
    // Any prefix of the player's may be looked into; one that cannot be
    // read is passed over quietly.
    const wxLogNull quiet;
    wxFFile file;
    if (!wxFileExists(path) || !file.Open(path, "rb"))
        return {};
    const wxFileOffset length = file.Length();
    if (length < 0 || size_t(length) > MAX_REGISTRY_FILE_BYTES)
        return {};

    // Through a fixed buffer, never the whole file at once, and no further
    // than the key's end.
    KeyValueCollector collector(keyPath);
    std::vector<char> buffer(64 * 1024);
    size_t total = 0;
    for (size_t got; total < MAX_REGISTRY_FILE_BYTES && !collector.Done() &&
                     (got = file.Read(buffer.data(), buffer.size())) > 0;)
    {
        total += got;
        collector.Feed(buffer.data(), got);
    }
    return collector.Finish();
}
