// SPDX-License-Identifier: MIT
#include "host/wine/GamePrefixRanking.h"

#include "host/Files.h"
#include "host/GameSettings.h"
#include "host/wine/PrefixWalker.h"
#include "host/wine/WineRegistry.h"

#include <wx/filefn.h>

#include <algorithm>
#include <cctype>
#include <cstring>
#include <filesystem>
#include <limits>
#include <system_error>

namespace
{

// Whether a file mentions the game at all: the last part of its key, in
// any case, as Wine writes key names (it escapes no letter). Most of a
// player's prefixes are other games', and this look is many times quicker
// than reading their keys. One search serves every file, with one buffer.
class GameMentionSearch
{
public:
    GameMentionSearch() : m_buffer(256 * 1024)
    {
        const std::string key = GAME_REGISTRY_KEY;
        m_lower = m_upper = key.substr(key.rfind('\\') + 1);
        for (size_t i = 0; i < m_lower.size(); ++i)
        {
            m_lower[i] = char(std::tolower(static_cast<unsigned char>(m_lower[i])));
            m_upper[i] = char(std::toupper(static_cast<unsigned char>(m_upper[i])));
        }
    }

    bool IsIn(const std::string& path)
    {
        const FilePtr file(OpenForReading(path));
        if (!file)
            return false;
        const size_t length = m_lower.size();
        size_t kept = 0; // the end of the last chunk, where a mention may start
        bool found = false;
        for (size_t got; !found && (got = std::fread(m_buffer.data() + kept, 1, m_buffer.size() - kept, file.get())) > 0;)
        {
            const size_t size = kept + got;
            found = Holds(m_buffer.data(), size);
            kept = std::min(size, length - 1);
            std::copy(m_buffer.begin() + (size - kept), m_buffer.begin() + size, m_buffer.begin());
        }
        return found;
    }

private:
    // Looked for where the name's first letter stands, in either case:
    // memchr passes over the rest many times quicker than a look at every
    // byte would.
    bool Holds(const char* data, size_t size) const
    {
        const char* end = data + size;
        const size_t length = m_lower.size();
        for (const char first : {m_lower[0], m_upper[0]})
            for (const char* p = data; size_t(end - p) >= length; ++p)
            {
                p = static_cast<const char*>(std::memchr(p, first, size_t(end - p)));
                if (!p || size_t(end - p) < length)
                    break;
                size_t matched = 1;
                while (matched < length && (p[matched] == m_lower[matched] || p[matched] == m_upper[matched]))
                    ++matched;
                if (matched == length)
                    return true;
            }
        return false;
    }

    std::string m_lower;
    std::string m_upper;
    std::vector<char> m_buffer;
};

// When the file was last written, in nanoseconds of the file system's
// clock, whose epoch is its own: for comparing only. Never, for a file
// that cannot be read.
int64_t WrittenAt(const std::string& path)
{
    std::error_code error;
    const auto written = std::filesystem::last_write_time(path, error);
    if (error)
        return std::numeric_limits<int64_t>::min();
    return std::chrono::duration_cast<std::chrono::nanoseconds>(written.time_since_epoch()).count();
}

} // namespace

bool FindGamePrefix(const std::vector<std::string>& prefixes, GamePrefix& found, const PrefixSearchLimits& limits)
{
    const auto deadline = std::chrono::steady_clock::now() + limits.time;
    GameMentionSearch mentions;
    bool any = false;
    for (const std::string& prefix : prefixes)
    {
        if (any && std::chrono::steady_clock::now() >= deadline)
            break;
        if (!mentions.IsIn(prefix + "/user.reg"))
            continue;
        GamePrefix candidate;
        candidate.prefix = prefix;
        candidate.values = ReadWineRegistryFileKey(prefix + "/user.reg", GAME_REGISTRY_KEY);
        if (candidate.values.empty())
            continue;
        candidate.written = WrittenAt(prefix + "/user.reg");
        const auto location = candidate.values.find("location");
        wxString windowsPath;
        if (location != candidate.values.end() && GameFolderFromValue(location->second, windowsPath))
        {
            const wxString folder = MapWindowsPathIntoPrefix(prefix, windowsPath);
            candidate.locationExists = !folder.empty() && wxDirExists(folder);
        }
        if (!any || candidate.locationExists > found.locationExists ||
            (candidate.locationExists == found.locationExists && candidate.written > found.written))
            found = candidate;
        any = true;
    }
    return any;
}
