// SPDX-License-Identifier: MIT
// The game folder and last login from the host's settings.
#include "host/GameSettings.h"
#include "host/Host.h"

#include "TempDir.h"
#include "Utf16Bytes.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cstdlib>
#include <string>
#include <fcntl.h>
#include <sys/stat.h>

namespace
{

// Runs a test under one character set and restores the one before.
class CharacterSet
{
public:
    // setlocale with a null locale changes nothing and returns the current name. The name is
    // copied into a string because a later setlocale call may overwrite the buffer it points to.
    explicit CharacterSet(const char* locale) : m_previous(std::setlocale(LC_CTYPE, nullptr))
    {
        // A locale the system lacks leaves the old one in force, so the test reports this and then
        // goes on under the wrong character set.
        EXPECT_NE(std::setlocale(LC_CTYPE, locale), nullptr) << locale;
    }
    // As a destructor this also runs when a failed ASSERT leaves the test early, so the next test
    // doesn't inherit the locale.
    ~CharacterSet() { std::setlocale(LC_CTYPE, m_previous.c_str()); }

private:
    std::string m_previous;
};

RegistryValue Value(uint32_t type, std::vector<unsigned char> data)
{
    RegistryValue value;
    value.type = type;
    value.data = std::move(data);
    return value;
}

// A registry value, whether the rule takes it, and the text it gives.
struct ValueCase
{
    const char* name;
    RegistryValue value;
    bool taken;
    wxString expected;
};

// Turns each UTF-16 unit into one character without joining surrogate pairs, so it suits text such
// as the letters and umlauts below but not an astral character.
wxString FromUtf16(const std::u16string& units)
{
    wxString text;
    for (char16_t unit : units)
        text += wxUniChar(unit);
    return text;
}

TEST(GameFolderFromValue, TakesStringsThatFitTheBuffer)
{
    // The length limit counts bytes in the user's character set, so the umlaut cases need a locale
    // that can hold them, at two bytes each.
    CharacterSet utf8("C.UTF-8");
    // With its NUL this fills 260 bytes exactly and is still taken; the case that adds one more
    // "a" is refused.
    const std::u16string letters259(259, u'a');
    const std::u16string umlauts129(129, u'\u00fc'); // 258 bytes in UTF-8
    const std::u16string umlauts130(130, u'\u00fc'); // 260 bytes: no room for the NUL
    const ValueCase cases[] = {
        {"string", Value(REGISTRY_SZ, Utf16(u"C:\\Games\\Caldrith\\")), true, "C:\\Games\\Caldrith\\"},
        {"string_without_nul", Value(REGISTRY_SZ, Utf16(u"C:\\G", false)), true, "C:\\G"},
        {"expandable_string", Value(REGISTRY_EXPAND_SZ, Utf16(u"C:\\Games")), false, ""},
        {"binary", Value(REGISTRY_BINARY, Utf16(u"C:\\Games")), false, ""},
        {"259_characters", Value(REGISTRY_SZ, Utf16(letters259)), true, FromUtf16(letters259)},
        {"260_characters", Value(REGISTRY_SZ, Utf16(letters259 + u"a")), false, ""},
        {"258_bytes_of_umlauts", Value(REGISTRY_SZ, Utf16(umlauts129)), true, FromUtf16(umlauts129)},
        {"260_bytes_of_umlauts", Value(REGISTRY_SZ, Utf16(umlauts130)), false, ""},
    };
    for (const auto& c : cases)
    {
        wxString folder;
        EXPECT_EQ(GameFolderFromValue(c.value, folder), c.taken) << c.name;
        // A refused value is expected to leave the folder empty, as it was constructed.
        EXPECT_EQ(folder, c.expected) << c.name;
    }
}

TEST(LastLoginFromValue, DecodesUtf16IntoTheUsersCharacterSet)
{
    CharacterSet utf8("C.UTF-8");
    // Eight letters make 16 bytes and the extra one makes 17: the half unit at the end has to be
    // dropped, not refuse the value.
    std::vector<unsigned char> odd = Utf16(u"player01", false);
    odd.push_back('x');
    // 260 units are 520 bytes, the most that is taken, yet only 259 letters come out. One unit
    // more makes 522 bytes, and the whole value is refused.
    std::vector<unsigned char> full520 = Utf16(std::u16string(260, u'p'), false);
    std::vector<unsigned char> over520 = Utf16(std::u16string(261, u'p'), false);
    // 87 characters would need 261 bytes. The text is cut to 86, which is 258 bytes, because a
    // character is never split to reach 259.
    const std::u16string kanji(87, u'\u6f22'); // three bytes each in UTF-8

    // The text with a NUL inside passes its length of 5, since a string built from the bare
    // literal would end at "ab". An empty value counts as taken and gives an empty login, unlike a
    // refused one.
    const ValueCase cases[] = {
        {"with_nul", Value(REGISTRY_BINARY, Utf16(u"player01")), true, "player01"},
        {"without_nul", Value(REGISTRY_BINARY, Utf16(u"player01", false)), true, "player01"},
        {"odd_byte_count", Value(REGISTRY_BINARY, odd), true, "player01"},
        {"text_ends_at_first_nul", Value(REGISTRY_BINARY, Utf16(std::u16string(u"ab\0cd", 5))), true, "ab"},
        {"at_most_259_units", Value(REGISTRY_BINARY, full520), true, wxString(259, 'p')},
        {"over_520_bytes", Value(REGISTRY_BINARY, over520), false, ""},
        {"string_type", Value(REGISTRY_SZ, Utf16(u"player01")), false, ""},
        {"whole_characters_up_to_259_bytes", Value(REGISTRY_BINARY, Utf16(kanji)), true,
         wxString(86, wxUniChar(0x6f22))},
        {"astral_character", Value(REGISTRY_BINARY, Utf16(u"a\U0001F600")), true,
         wxString("a") + wxUniChar(0x1F600)},
        {"unpaired_surrogate", Value(REGISTRY_BINARY, Utf16(u"a\xd800")), false, ""},
        {"empty", Value(REGISTRY_BINARY, {}), true, ""},
    };
    for (const auto& c : cases)
    {
        // No case expects this text, so it shows that a refused value leaves the caller's login
        // alone and that an empty one overwrites it.
        wxString login = "unchanged";
        EXPECT_EQ(LastLoginFromValue(c.value, login), c.taken) << c.name;
        EXPECT_EQ(login, c.taken ? c.expected : wxString("unchanged")) << c.name;
    }
}

TEST(LastLoginFromValue, CharacterOutsideTheCharacterSetIsNotTaken)
{
    CharacterSet ascii("C");
    wxString login;
    EXPECT_TRUE(LastLoginFromValue(Value(REGISTRY_BINARY, Utf16(u"player01")), login));
    EXPECT_EQ(login, "player01");
    // Emptied so that the check below would notice "spieler" being handed over from a conversion
    // that failed at the last letter.
    login.clear();
    EXPECT_FALSE(LastLoginFromValue(Value(REGISTRY_BINARY, Utf16(u"spieler\u00fc")), login));
    EXPECT_EQ(login, "");
}

// A Wine prefix with a game folder, and the environment pointing at it.
class PrefixTest : public testing::Test
{
protected:
    void SetUp() override
    {
        // mkdir makes one level at a time, so parents come before their children.
        ASSERT_EQ(mkdir((m_prefix / "drive_c").c_str(), 0755), 0);
        ASSERT_EQ(mkdir((m_prefix / "drive_c/Games").c_str(), 0755), 0);
        ASSERT_EQ(mkdir((m_prefix / "drive_c/Games/Caldrith").c_str(), 0755), 0);
        ASSERT_EQ(mkdir((m_prefix / "dosdevices").c_str(), 0755), 0);
        // The link's target is relative to dosdevices, so c: leads to this prefix's own drive_c.
        ASSERT_EQ(symlink("../drive_c", (m_prefix / "dosdevices/c:").c_str()), 0);
        const char* old = std::getenv("WINEPREFIX");
        // Unset and empty are told apart, so that TearDown can put back exactly what was there.
        // The text is copied before setenv, which may invalidate the pointer.
        m_hadPrefix = old != nullptr;
        m_oldPrefix = old ? old : "";
        setenv("WINEPREFIX", m_prefix.Path().c_str(), 1);
        // A home without prefixes, where nothing else is found.
        m_oldHome = std::getenv("HOME") ? std::getenv("HOME") : "";
        setenv("HOME", m_home.Path().c_str(), 1);
    }
    void TearDown() override
    {
        if (m_hadPrefix)
            setenv("WINEPREFIX", m_oldPrefix.c_str(), 1);
        else
            unsetenv("WINEPREFIX");
        setenv("HOME", m_oldHome.c_str(), 1);
    }

    // Puts the given lines under the game's key; an empty string leaves the key present without
    // values. Backslashes are doubled once for C++ and once more for the registry file, so four
    // here stand for one in the key's name.
    void WriteUserReg(const std::string& values)
    {
        const std::string text = "WINE REGISTRY Version 2\n\n[Software\\\\Brelund\\\\Caldrith] 1\n" + values;
        WriteBytes(m_prefix / "user.reg", std::vector<unsigned char>(text.begin(), text.end()));
    }

    TempDir m_prefix;
    TempDir m_home;
    bool m_hadPrefix = false;
    std::string m_oldPrefix;
    std::string m_oldHome;
};

TEST_F(PrefixTest, ReadsBothValuesAndMapsTheFolder)
{
    CharacterSet utf8("C.UTF-8");
    // The folder's letter case differs from the one on disk and it ends in a backslash; the
    // expected path has the disk's spelling and no separator at the end. The hex bytes are UTF-16
    // with the low byte first: 70,00 is "p".
    WriteUserReg("\"Location\"=\"c:\\\\GAMES\\\\caldrith\\\\\"\n"
                 "\"LogData\"=hex:70,00,6c,00,61,00,79,00,65,00,72,00,30,00,31,00,00,00\n");
    wxString gameDir = "/program/folder";
    wxString lastLogin;
    ReadHostSettings(gameDir, lastLogin);
    EXPECT_EQ(gameDir, m_prefix.Path() + "/dosdevices/c:/Games/Caldrith");
    EXPECT_EQ(lastLogin, "player01");
}

TEST_F(PrefixTest, UnusableValuesLeaveTheDefaults)
{
    // In turn: a folder that doesn't exist with a login of string type, an expandable string, a
    // binary folder, and a key without values.
    const char* const files[] = {
        "\"Location\"=\"C:\\\\Games\\\\Missing\"\n\"LogData\"=str:\"player01\"\n",
        "\"Location\"=str(2):\"C:\\\\Games\\\\Caldrith\"\n",
        "\"Location\"=hex:43,00,3a,00,00,00\n",
        "",
    };
    for (const char* values : files)
    {
        WriteUserReg(values);
        wxString gameDir = "/program/folder";
        wxString lastLogin;
        ReadHostSettings(gameDir, lastLogin);
        EXPECT_EQ(gameDir, "/program/folder") << values;
        EXPECT_EQ(lastLogin, "") << values;
    }
    // Last case: no registry file at all.
    std::remove((m_prefix / "user.reg").c_str());
    wxString gameDir = "/program/folder";
    wxString lastLogin;
    ReadHostSettings(gameDir, lastLogin);
    EXPECT_EQ(gameDir, "/program/folder");
}

// WINEPREFIX holding the key wins, as a prefix named on purpose; without
// the key there, the launchers' prefixes under home are searched.
TEST_F(PrefixTest, WinePrefixWinsWhereItHoldsTheKeyAndLaunchersAreSearchedWhereNot)
{
    const std::string other = m_home / ".PlayOnLinux/wineprefix/Caldrith";
    // Listed from the outside in, as each mkdir needs its parent.
    for (const char* folder : {".PlayOnLinux", ".PlayOnLinux/wineprefix", ".PlayOnLinux/wineprefix/Caldrith",
                               ".PlayOnLinux/wineprefix/Caldrith/drive_c", ".PlayOnLinux/wineprefix/Caldrith/drive_c/Spiel"})
        ASSERT_EQ(mkdir((m_home / folder).c_str(), 0755), 0);
    ASSERT_EQ(mkdir((other + "/dosdevices").c_str(), 0755), 0);
    ASSERT_EQ(symlink("../drive_c", (other + "/dosdevices/c:").c_str()), 0);
    const std::string reg = "WINE REGISTRY Version 2\n\n[Software\\\\Brelund\\\\Caldrith] 1\n"
                            "\"Location\"=\"C:\\\\Spiel\"\n";
    WriteBytes(other + "/user.reg", std::vector<unsigned char>(reg.begin(), reg.end()));

    const struct
    {
        const char* name;
        std::string values; // of WINEPREFIX's key
        std::string gameDir;
    } cases[] = {
        {"WINEPREFIX holds the key", "\"Location\"=\"C:\\\\Games\\\\Caldrith\"\n",
         m_prefix / "dosdevices/c:/Games/Caldrith"},
        {"WINEPREFIX's key is empty", "", other + "/dosdevices/c:/Spiel"},
    };
    for (const auto& c : cases)
    {
        // Writing the file renews its time, so it has to be set back after this call in each
        // round.
        WriteUserReg(c.values);
        // Written long before the launcher's: named on purpose, it wins all the same.
        const timespec longAgo[2] = {{1000000000, 0}, {1000000000, 0}};
        utimensat(AT_FDCWD, (m_prefix / "user.reg").c_str(), longAgo, 0);
        wxString gameDir = "/program/folder";
        wxString lastLogin;
        EXPECT_TRUE(ReadHostSettings(gameDir, lastLogin)) << c.name;
        // In the second case the key stands in WINEPREFIX's registry but has no Location, and the
        // launcher's folder is expected.
        EXPECT_EQ(gameDir, c.gameDir) << c.name;
    }
}

} // namespace
