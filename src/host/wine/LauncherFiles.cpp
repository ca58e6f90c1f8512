// SPDX-License-Identifier: MIT
#include "host/wine/LauncherFiles.h"

#include <algorithm>
#include <cctype>

namespace
{

// The double-quoted string whose opening quote is at p, a backslash
// escaping the character after it, as Valve's KeyValues and JSON write
// paths; p ends at its closing quote (or the text's end).
std::string QuotedString(const std::string& text, size_t& p)
{
    std::string value;
    for (++p; p < text.size() && text[p] != '"'; ++p)
    {
        // A backslash that ends the text has nothing to escape and is kept.
        if (text[p] == '\\' && p + 1 < text.size())
            ++p;
        value += text[p];
    }
    return value;
}

// Steam writes its keys in either letter case ("path", "Path").
bool IsPathKey(const std::string& key)
{
    return key.size() == 4 && std::equal(key.begin(), key.end(), "path",
                                         [](char a, char b) { return std::tolower(static_cast<unsigned char>(a)) == b; });
}

std::string Trimmed(const std::string& text)
{
    // Stripping the carriage return lets values from files with CRLF line ends come out whole, as
    // YamlValues splits at the line feed only.
    const size_t start = text.find_first_not_of(" \t\r");
    if (start == std::string::npos)
        return std::string();
    const size_t end = text.find_last_not_of(" \t\r");
    return text.substr(start, end + 1 - start);
}

// A YAML scalar as Lutris and Bottles write a path: plain, or in single or
// double quotes.
std::string Unquoted(std::string value)
{
    // The size check keeps a lone quote character from serving as both its opening and its closing
    // quote.
    if (value.size() >= 2 && (value[0] == '"' || value[0] == '\'') && value.back() == value[0])
        value = value.substr(1, value.size() - 2);
    return value;
}

} // namespace

std::vector<std::string> SteamLibraryPaths(const std::string& text)
{
    struct Token
    {
        bool quoted;
        std::string text; // "{" or "}" where not quoted
    };
    std::vector<Token> tokens;
    for (size_t p = 0; p < text.size(); ++p)
    {
        // QuotedString leaves p on the closing quote and the loop steps past it, so braces inside
        // a string never become tokens.
        if (text[p] == '"')
            tokens.push_back({true, QuotedString(text, p)});
        else if (text[p] == '{' || text[p] == '}')
            tokens.push_back({false, std::string(1, text[p])});
    }
    std::vector<std::string> paths;
    int depth = 0;
    for (size_t i = 0; i < tokens.size(); ++i)
    {
        if (!tokens[i].quoted)
        {
            depth += tokens[i].text == "{" ? 1 : -1;
            continue;
        }
        // A quoted string before a brace, or at the end of the text, has no value; the brace is
        // left for the next turn, which counts it in depth.
        if (i + 1 >= tokens.size() || !tokens[i + 1].quoted)
            continue; // a block's name
        const std::string& key = tokens[i].text;
        // Taking the value here keeps it from being read as the next key.
        const std::string& value = tokens[++i].text;
        const bool numbered = !key.empty() && std::all_of(key.begin(), key.end(), [](char c) {
            return std::isdigit(static_cast<unsigned char>(c));
        });
        // At depth 1, inside the outermost block, "1" "/a" gives /a. In "0" { "path" "/b" "apps" {
        // "22" "5" } } the path key gives /b at depth 2, while "22" "5" at depth 3 is passed over.
        if (IsPathKey(key) || (depth == 1 && numbered))
            paths.push_back(value);
    }
    return paths;
}

std::vector<std::string> YamlValues(const std::string& text, const std::string& key, bool indented)
{
    std::vector<std::string> values;
    const std::string start = key + ":";
    for (size_t begin = 0; begin < text.size();)
    {
        size_t end = text.find('\n', begin);
        if (end == std::string::npos)
            end = text.size();
        const std::string line = text.substr(begin, end - begin);
        begin = end + 1;
        const std::string trimmed = Trimmed(line);
        // Indentation is judged on the untrimmed line, since trimming removes it. The colon in
        // start keeps key "path" from matching "paths: x".
        if (line.empty() || (line[0] == ' ' || line[0] == '\t') != indented ||
            trimmed.compare(0, start.size(), start) != 0)
            continue;
        values.push_back(Unquoted(Trimmed(trimmed.substr(start.size()))));
    }
    return values;
}

std::vector<std::string> JsonStrings(const std::string& text, const std::string& key)
{
    std::vector<std::string> values;
    const std::string quotedKey = "\"" + key + "\"";
    for (size_t at = text.find(quotedKey); at != std::string::npos; at = text.find(quotedKey, at + 1))
    {
        size_t p = text.find_first_not_of(" \t\r\n", at + quotedKey.size());
        // A string equal to key with no colon after it is a value, not a member's name.
        if (p == std::string::npos || text[p] != ':')
            continue;
        p = text.find_first_not_of(" \t\r\n", p + 1);
        if (p != std::string::npos && text[p] == '"')
            values.push_back(QuotedString(text, p));
    }
    return values;
}
