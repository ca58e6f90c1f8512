// SPDX-License-Identifier: MIT
#include "host/wine/LauncherFiles.h"

#include <nlohmann/json.hpp>
#include <yaml-cpp/eventhandler.h>
#include <yaml-cpp/exceptions.h>
#include <yaml-cpp/parser.h>

#include <algorithm>
#include <cctype>
#include <sstream>

namespace
{

// The double-quoted string whose opening quote is at p, a backslash
// escaping the character after it, as Valve's KeyValues write paths; p
// ends at its closing quote (or the text's end).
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

// The YAML parser's events, read for the scalar values of one key: in the
// mapping at the top, or in those below it. Anchors, aliases and tags are
// passed over.
class YamlKeyValues : public YAML::EventHandler
{
public:
    YamlKeyValues(const std::string& key, bool indented) : m_key(key), m_indented(indented) {}
    const std::vector<std::string>& Values() const { return m_values; }

    void OnDocumentStart(const YAML::Mark&) override {}
    void OnDocumentEnd() override {}
    void OnNull(const YAML::Mark&, YAML::anchor_t) override { Value(nullptr); }
    void OnAlias(const YAML::Mark&, YAML::anchor_t) override { Value(nullptr); }
    void OnScalar(const YAML::Mark&, const std::string&, YAML::anchor_t, const std::string& value) override
    {
        Value(&value);
    }
    void OnSequenceStart(const YAML::Mark&, const std::string&, YAML::anchor_t, YAML::EmitterStyle::value) override
    {
        Value(nullptr);
        m_open.push_back({false, false, false});
    }
    void OnSequenceEnd() override { m_open.pop_back(); }
    void OnMapStart(const YAML::Mark&, const std::string&, YAML::anchor_t, YAML::EmitterStyle::value) override
    {
        Value(nullptr);
        m_open.push_back({true, true, false});
        ++m_mappings;
    }
    void OnMapEnd() override
    {
        m_open.pop_back();
        --m_mappings;
    }

private:
    struct Open
    {
        bool mapping;
        bool atKey;   // a mapping's next node is a key
        bool wanted;  // the key just read is the one looked for
    };

    // A node: a key of the mapping it is in, or a value (scalar where
    // given), or an item of a sequence.
    void Value(const std::string* scalar)
    {
        if (m_open.empty() || !m_open.back().mapping)
            return;
        Open& in = m_open.back();
        if (in.atKey)
            in.wanted = scalar && *scalar == m_key && (m_mappings > 1) == m_indented;
        else if (in.wanted && scalar)
            m_values.push_back(*scalar);
        in.atKey = !in.atKey;
    }

    const std::string m_key;
    const bool m_indented;
    std::vector<Open> m_open;
    int m_mappings = 0; // of m_open
    std::vector<std::string> m_values;
};

// The JSON parser's events, read for the string values of members named
// key, at any depth. A damaged text stops the parse where it is damaged:
// what came before it counts.
class JsonMemberStrings : public nlohmann::json_sax<nlohmann::json>
{
public:
    explicit JsonMemberStrings(const std::string& key) : m_key(key) {}
    const std::vector<std::string>& Values() const { return m_values; }

    bool key(string_t& name) override
    {
        m_wanted = name == m_key;
        return true;
    }
    bool string(string_t& value) override
    {
        if (m_wanted)
            m_values.push_back(value);
        return Passed();
    }
    bool null() override { return Passed(); }
    bool boolean(bool) override { return Passed(); }
    bool number_integer(number_integer_t) override { return Passed(); }
    bool number_unsigned(number_unsigned_t) override { return Passed(); }
    bool number_float(number_float_t, const string_t&) override { return Passed(); }
    bool binary(binary_t&) override { return Passed(); }
    bool start_object(std::size_t) override { return Passed(); }
    bool end_object() override { return Passed(); }
    bool start_array(std::size_t) override { return Passed(); }
    bool end_array() override { return Passed(); }
    bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception&) override { return false; }

private:
    // Any value but a string after the key is not what was looked for.
    bool Passed()
    {
        m_wanted = false;
        return true;
    }

    const std::string m_key;
    bool m_wanted = false;
    std::vector<std::string> m_values;
};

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
    YamlKeyValues values(key, indented);
    std::istringstream stream(text);
    // yaml-cpp reports a damaged text, or one nested deeper than it goes
    // (DepthGuard), by throwing: what was read before counts.
    try
    {
        YAML::Parser parser(stream);
        while (parser.HandleNextDocument(values))
        {
        }
    }
    catch (const YAML::Exception&)
    {
    }
    return values.Values();
}

std::vector<std::string> JsonStrings(const std::string& text, const std::string& key)
{
    JsonMemberStrings values(key);
    nlohmann::json::sax_parse(text, &values);
    return values.Values();
}
