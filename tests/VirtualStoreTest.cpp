// SPDX-License-Identifier: MIT
// Windows' VirtualStore copy of a folder under a protected one, where the
// game's writes land while Windows virtualizes them.
#include "host/VirtualStore.h"

#include <gtest/gtest.h>

#include <string>

namespace
{

// Checks the path arithmetic that turns a folder under a protected one into its VirtualStore copy.
// The protected folders and the local folder are passed in, so nothing is asked of the system the
// tests run on. Each case gives one path and expects the copy, or an empty string where writes are
// not redirected.
TEST(VirtualStore, CopiesAreTheLocalFolderPlusThePathWithoutItsDrive)
{
    // The first folder's name begins the second's, so a match has to end at a separator or at the
    // path's end. Otherwise "Program Files Extra" would count as protected too.
    const std::vector<wxString> virtualized = {"C:\\Program Files", "C:\\Program Files (x86)", "C:\\Windows"};
    const wxString local = "C:\\users\\ana\\AppData\\Local";
    const struct
    {
        const char* name;
        const char* path;
        const char* copy; // empty: not redirected
    } cases[] = {
        {"under Program Files (x86)", "C:\\Program Files (x86)\\Caldrith\\users",
         "C:\\users\\ana\\AppData\\Local\\VirtualStore\\Program Files (x86)\\Caldrith\\users"},
        {"under Program Files", "C:\\Program Files\\Caldrith\\users",
         "C:\\users\\ana\\AppData\\Local\\VirtualStore\\Program Files\\Caldrith\\users"},
        {"under the Windows folder", "C:\\Windows\\Caldrith\\users",
         "C:\\users\\ana\\AppData\\Local\\VirtualStore\\Windows\\Caldrith\\users"},
        {"other letter case, kept as given", "c:\\PROGRAM FILES (X86)\\Caldrith\\users",
         "C:\\users\\ana\\AppData\\Local\\VirtualStore\\PROGRAM FILES (X86)\\Caldrith\\users"},
        {"a trailing separator", "C:\\Program Files\\Caldrith\\users\\",
         "C:\\users\\ana\\AppData\\Local\\VirtualStore\\Program Files\\Caldrith\\users"},
        {"the protected folder itself", "C:\\Program Files", "C:\\users\\ana\\AppData\\Local\\VirtualStore\\Program Files"},
        {"a game outside them", "C:\\Games\\Caldrith\\users", ""},
        {"a folder whose name only starts alike", "C:\\Program Files Extra\\Caldrith\\users", ""},
        {"another drive's Program Files", "D:\\Program Files\\Caldrith\\users", ""},
        {"a network path", "\\\\server\\share\\Program Files\\Caldrith\\users", ""},
        {"a device path", "\\\\?\\C:\\Program Files\\Caldrith\\users", ""},
        {"a relative path", "Program Files\\Caldrith\\users", ""},
    };
    // Letter case is ignored when folders are matched, but the copy keeps the path's own spelling
    // and loses a separator at its end.
    for (const auto& c : cases)
        EXPECT_EQ(VirtualStoreCopy(c.path, virtualized, local), c.copy) << c.name;

    // A folder the system could not name protects nothing; nor is there a
    // copy without the local folder.
    EXPECT_EQ(VirtualStoreCopy("C:\\Caldrith\\users", {"", "C:\\"}, local), "")
        << "an empty or root folder name";
    // Without this, the copy would be a path that starts at "\VirtualStore", on whatever drive is
    // current.
    EXPECT_EQ(VirtualStoreCopy("C:\\Program Files\\Caldrith\\users", virtualized, ""), "");
    // Separators at the end of either folder must not be doubled in the copy, nor keep the
    // protected folder from matching.
    EXPECT_EQ(VirtualStoreCopy("C:\\Program Files\\Caldrith\\users", {"C:\\Program Files\\"}, local + "\\"),
              "C:\\users\\ana\\AppData\\Local\\VirtualStore\\Program Files\\Caldrith\\users")
        << "folders named with a trailing separator";
}

} // namespace
