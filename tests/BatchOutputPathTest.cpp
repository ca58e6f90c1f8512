// SPDX-License-Identifier: MIT
// Where a batch run puts the portrait of a picture.
#include "batch/BatchOutputPath.h"

#include <gtest/gtest.h>

namespace
{

struct NamingCase
{
    const char* input;
    const char* output;
};

const NamingCase NAMING_CASES[] = {
    {"pic.png", "./pic.mug"},
    {"shots/a.b.png", "shots/a.b.mug"},            // only the last dot ends the base name
    {"shots/portrait", "shots/portrait.mug"},      // no dot: the whole name
    {"v1.2/face", "v1.2/face.mug"},                // a dot in a folder name does not count
    {"/pic.png", "//pic.mug"},                     // the root stays the folder
    {"/home/me/my pics/Bild ü.png", "/home/me/my pics/Bild ü.mug"},
    {"dir/.hidden", "dir/.mug"},
    {"a\\b.png", "./a\\b.mug"},                    // a backslash is part of a Linux name
    {"dir/", "dir/.mug"},
    {"caf\xE9.png", "./caf\xE9.mug"},             // not UTF-8: the same bytes
};

TEST(BatchOutputPath, NamesThePortraitBesideThePicture)
{
    for (const NamingCase& c : NAMING_CASES)
        EXPECT_EQ(BatchOutputPath(c.input, POSIX_PATHS), c.output) << "input: " << c.input;
}

// Windows paths split at either slash and after a drive; the join is "/".
const NamingCase WINDOWS_CASES[] = {
    {"pic.png", "./pic.mug"},
    {"C:\\shots\\a.b.png", "C:\\shots/a.b.mug"},
    {"\\shots\\portrait", "\\shots/portrait.mug"},
    {"v1.2\\face", "v1.2/face.mug"},
    {"C:\\pic.png", "C:/pic.mug"},
    {"C:pic.png", "C:./pic.mug"},
    {"D:/mixed\\sep/x.png", "D:/mixed\\sep/x.mug"},
    {"\\\\server\\share\\p.bmp", "\\\\server\\share/p.mug"},
};

TEST(BatchOutputPath, FollowsWindowsPathsOnWindows)
{
    for (const NamingCase& c : WINDOWS_CASES)
        EXPECT_EQ(BatchOutputPath(c.input, WINDOWS_PATHS), c.output) << "input: " << c.input;
}

} // namespace
