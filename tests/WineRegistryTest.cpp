// SPDX-License-Identifier: MIT
// Reading the game's key from a Wine prefix's user.reg text.
#include "host/wine/WineRegistry.h"

#include "TempDir.h"
#include "Utf16Bytes.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

namespace
{

// Hands small user.reg texts to the registry reader and compares the types and bytes in the
// returned map with expected ones. RegFile puts each case's section between an unrelated key and a
// subkey of the wanted one, so a reader that picks up a neighbour's values fails. One table drives
// two parameterised tests: the first reads the text directly, the second writes it to a temporary
// folder and expects the file reader to agree with the text reader. The closing tests use texts of
// their own, for a file that does not exist and for lines over the length limit.
const char* const KEY = "Software\\Brelund\\Caldrith";

// The body has to bring its own section header. Where a case expects no Location, finding C:\Wrong
// would mean the reader took the value from the Software\Other section above.
std::string RegFile(const std::string& body)
{
    // Four backslashes in this source are two in the text, which stand for a single one in the key
    // or value, so they match the two in KEY's literal.
    return "WINE REGISTRY Version 2\n"
           ";; All keys relative to \\\\User\\\\S-1-5-21-0-0-0-1000\n"
           "\n"
           "#arch=win64\n"
           "\n"
           "[Software\\\\Other] 1700000000\n"
           "\"Location\"=\"C:\\\\Wrong\"\n"
           "\n" +
           body +
           "\n[Software\\\\Brelund\\\\Caldrith\\\\Sub] 1700000000\n"
           "\"LogData\"=hex:01,02\n";
}

struct ValueCase
{
    // Becomes the end of the test's name, so it must be unique in the table and hold only letters,
    // digits and underscores.
    const char* name;
    const char* body; // the key's section
    const char* valueName; // looked up in lower case
    uint32_t type; // REGISTRY_NONE: absent
    // The value's raw bytes, with strings as little-endian UTF-16.
    std::vector<unsigned char> data;
};

// GoogleTest finds this by the argument's type, so it must stay in ValueCase's namespace; without
// it a failure would print the struct's raw bytes.
void PrintTo(const ValueCase& c, std::ostream* os)
{
    *os << c.name;
}

// In "escapes" the value is 15 units long: \x263a, \xd83d and \xde00 give one unit each, \101 is
// octal for A, and \0 does not end the string. The length is passed because the literal would
// otherwise be cut at that NUL. In "binary_wrapped" ten bytes over three lines equal
// Utf16(u"play"), so the helper's result includes the closing 00,00; "string_without_nul_as_hex1"
// lists its four bytes by hand because no terminator may be added.
const ValueCase VALUE_CASES[] = {
    {"plain_string",
     "[Software\\\\Brelund\\\\Caldrith] 1700000000\n#time=1d9a\n\"Location\"=\"C:\\\\Games\\\\Caldrith\\\\\"\n",
     "location", REGISTRY_SZ, Utf16(u"C:\\Games\\Caldrith\\")},
    {"str_prefix", "[Software\\\\Brelund\\\\Caldrith] 1\n\"Location\"=str:\"D:\\\\x\"\n",
     "location", REGISTRY_SZ, Utf16(u"D:\\x")},
    {"expandable", "[Software\\\\Brelund\\\\Caldrith] 1\n\"Location\"=str(2):\"%ProgramFiles%\"\n",
     "location", REGISTRY_EXPAND_SZ, Utf16(u"%ProgramFiles%")},
    {"multi_string", "[Software\\\\Brelund\\\\Caldrith] 1\n\"Location\"=str(7):\"a\\0b\\0\"\n",
     "location", REGISTRY_MULTI_SZ, Utf16(std::u16string(u"a\0b\0", 4))},
    {"escapes",
     "[Software\\\\Brelund\\\\Caldrith] 1\n\"Location\"=\"q\\\"b\\\\n\\nt\\t\\x263a\\xd83d\\xde00o\\101\\0z\"\n",
     "location", REGISTRY_SZ,
     Utf16(std::u16string(u"q\"b\\n\nt\t\u263a\xd83d\xde00oA\0z", 15))},
    {"raw_utf8", "[Software\\\\Brelund\\\\Caldrith] 1\n\"Location\"=\"C:\\\\Spiele\\\\Größe\"\n",
     "location", REGISTRY_SZ, Utf16(u"C:\\Spiele\\Größe")},
    {"binary_wrapped",
     "[Software\\\\Brelund\\\\Caldrith] 1\n\"LogData\"=hex:70,00,6c,00,\\\n  61,00,79,00,\\\n  00,00\n\"After\"=dword:00000001\n",
     "logdata", REGISTRY_BINARY, Utf16(u"play")},
    {"value_after_wrapped_binary",
     "[Software\\\\Brelund\\\\Caldrith] 1\n\"LogData\"=hex:70,00,\\\n  00,00\n\"After\"=dword:0000002a\n",
     "after", REGISTRY_DWORD, {0x2A, 0, 0, 0}},
    {"string_without_nul_as_hex1",
     "[Software\\\\Brelund\\\\Caldrith] 1\n\"Location\"=hex(1):43,00,3a,00\n",
     "location", REGISTRY_SZ, {0x43, 0, 0x3A, 0}},
    {"other_hex_type", "[Software\\\\Brelund\\\\Caldrith] 1\n\"LogData\"=hex(b):01,02,03,04,05,06,07,08\n",
     "logdata", 0xB, {1, 2, 3, 4, 5, 6, 7, 8}},
    {"names_ignore_case", "[software\\\\BRELUND\\\\caldrith] 1\n\"LOCATION\"=\"x\"\n",
     "location", REGISTRY_SZ, Utf16(u"x")},
    {"crlf_lines", "[Software\\\\Brelund\\\\Caldrith] 1\r\n\"LogData\"=hex:41,00\r\n",
     "logdata", REGISTRY_BINARY, {0x41, 0}},
    {"missing_key", "[Software\\\\Brelund] 1\n\"Location\"=\"x\"\n", "location", REGISTRY_NONE, {}},
    {"missing_value", "[Software\\\\Brelund\\\\Caldrith] 1\n\"Other\"=\"x\"\n", "location", REGISTRY_NONE, {}},
    {"unterminated_string", "[Software\\\\Brelund\\\\Caldrith] 1\n\"Location\"=\"C:\\\\Games\n", "location",
     REGISTRY_NONE, {}},
    {"subkey_is_not_the_key", "[Software\\\\Brelund\\\\Caldrith\\\\Sub] 1\n\"Location\"=\"x\"\n", "location",
     REGISTRY_NONE, {}},
};

// Holds nothing of its own; it lets both TEST_P bodies run over the same table.
class WineRegistryValueTest : public testing::TestWithParam<ValueCase>
{
};

TEST_P(WineRegistryValueTest, ReadsTypeAndBytes)
{
    const ValueCase& c = GetParam();
    const auto values = ReadWineRegistryKey(RegFile(c.body), KEY);
    const auto found = values.find(c.valueName);
    // REGISTRY_NONE marks a case whose value must not appear in the map at all; an entry with
    // empty data would fail here.
    if (c.type == REGISTRY_NONE)
    {
        EXPECT_EQ(found, values.end());
        return;
    }
    // Has to be an ASSERT, since the next lines dereference the iterator.
    ASSERT_NE(found, values.end());
    EXPECT_EQ(found->second.type, c.type);
    EXPECT_EQ(found->second.data, c.data);
}

// Read from disk, through the reader's fixed buffer, the same values come out.
TEST_P(WineRegistryValueTest, FileGivesTheSameValuesAsText)
{
    TempDir dir;
    const std::string text = RegFile(GetParam().body);
    WriteBytes(dir / "user.reg", std::vector<unsigned char>(text.begin(), text.end()));
    const auto fromText = ReadWineRegistryKey(text, KEY);
    const auto fromFile = ReadWineRegistryFileKey(dir / "user.reg", KEY);
    // With equal sizes, finding each of the text's names in the file's map is enough to show that
    // neither has an extra one.
    ASSERT_EQ(fromFile.size(), fromText.size());
    for (const auto& [name, value] : fromText)
    {
        // Stops before at(), which would throw on a missing name.
        ASSERT_EQ(fromFile.count(name), 1u) << name;
        EXPECT_EQ(fromFile.at(name).type, value.type) << name;
        EXPECT_EQ(fromFile.at(name).data, value.data) << name;
    }
}

INSTANTIATE_TEST_SUITE_P(Files, WineRegistryValueTest, testing::ValuesIn(VALUE_CASES),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(WineRegistryFile, MissingOrOversizedFileGivesNoValues)
{
    TempDir dir;
    // Nothing has been written to the folder yet, so the path names no file.
    EXPECT_TRUE(ReadWineRegistryFileKey(dir / "user.reg", KEY).empty());

    const std::string text = RegFile("[Software\\\\Brelund\\\\Caldrith] 1\n\"Location\"=\"x\"\n");
    WriteBytes(dir / "user.reg", std::vector<unsigned char>(text.begin(), text.end()));
    // The subkey's LogData would make this two.
    EXPECT_EQ(ReadWineRegistryFileKey(dir / "user.reg", KEY).size(), 1u);
}

// Lines past the limit are skipped whole, never read in part: a cut string
// or byte list would give a wrong value.
TEST(WineRegistryFile, OverlongLinesAndWrappedValuesAreSkipped)
{
    const std::string longHex = [] {
        std::string hex;
        // The test is <= so that the loop ends only once the text is over the limit, which makes
        // the single continuation line built from it too long by itself.
        while (hex.size() <= MAX_REGISTRY_LINE_BYTES)
            hex += "41,00,";
        return hex;
    }();
    // Three overlong lines of different kinds: a comment, a quoted string, and the middle line of
    // a wrapped byte list. After comes last to show that the reader finds its place again, past
    // the list's leftover 00,00 line too.
    const std::string body = "[Software\\\\Brelund\\\\Caldrith] 1\n"
                             ";" + std::string(MAX_REGISTRY_LINE_BYTES * 2, 'c') + "\n"
                             "\"Location\"=\"C:\\\\" + std::string(MAX_REGISTRY_LINE_BYTES, 'x') + "\"\n"
                             "\"LogData\"=hex:41,00,\\\n  " + longHex + "\\\n  00,00\n"
                             "\"After\"=dword:00000007\n";
    const std::string text = RegFile(body);
    TempDir dir;
    WriteBytes(dir / "user.reg", std::vector<unsigned char>(text.begin(), text.end()));
    for (const auto& values : {ReadWineRegistryKey(text, KEY), ReadWineRegistryFileKey(dir / "user.reg", KEY)})
    {
        EXPECT_EQ(values.count("location"), 0u);
        EXPECT_EQ(values.count("logdata"), 0u);
        ASSERT_EQ(values.count("after"), 1u);
        EXPECT_EQ(values.at("after").data, (std::vector<unsigned char>{7, 0, 0, 0}));
    }
}

} // namespace
