// SPDX-License-Identifier: MIT
// Cropping and writing portrait files, in-process.
#include "formats/PortraitFile.h"

#include "TempDir.h"
#include "TestPictures.h"

#include <gtest/gtest.h>

#include <algorithm>

#include <sys/stat.h>
#include <unistd.h>

namespace
{

// Checks portraits from the crop to the file on disk. Cropping is compared pixel by pixel with an
// independently built corner; the written file is checked as a four-byte tag followed by a JPEG,
// then for what happens to existing files, links, permissions and targets that cannot be opened.
// File tests work in a temporary folder of their own and compare its listing to find leftovers.
// Tests that depend on permission bits set the umask, which belongs to the whole process, and put
// it back after the write.
struct CropCase
{
    // Also becomes part of the test's name in GoogleTest, so it must be unique in its table and
    // made of letters, digits and underscores.
    const char* name;
    int width, height; // source picture
    int x, y;          // box corner
};

// Names the case in test output.
void PrintTo(const CropCase& c, std::ostream* os)
{
    *os << c.name;
}

// The corner case just fits: 152 + 48 = 200 and 94 + 56 = 150. From 180, 120 the box covers 20
// columns and 30 rows of the picture, and the rest must be black.
const CropCase CROP_CASES[] = {
    {"exact_size_at_origin", 48, 56, 0, 0},
    {"smaller_picture_padded_black", 30, 40, 0, 0},
    {"bottom_right_corner", 200, 150, 152, 94},
    {"box_reaching_past_both_edges", 200, 150, 180, 120},
    {"box_entirely_outside", 10, 10, 20, 20},
    {"one_pixel_picture", 1, 1, 0, 0},
};

class CropTest : public testing::TestWithParam<CropCase>
{
};

TEST_P(CropTest, CopiesTheAreaUnderTheBoxAndBlackBeyondThePicture)
{
    const CropCase& c = GetParam();
    const wxImage source = MakeGradient(c.width, c.height);
    const wxImage crop = ImageOf(CropPortrait(ViewOf(source), c.x, c.y));
    // The size is settled first, since the loops below read 48 x 56 pixels without checking
    // bounds.
    ASSERT_EQ(crop.GetWidth(), 48);
    ASSERT_EQ(crop.GetHeight(), 56);
    const wxImage expected = ExpectedCorner(source, c.x, c.y);
    for (int y = 0; y < 56; ++y)
        for (int x = 0; x < 48; ++x)
        {
            // Asserting ends the test at the first wrong pixel; expecting could report thousands
            // of them for a single shift.
            ASSERT_EQ(crop.GetRed(x, y), expected.GetRed(x, y)) << x << "," << y;
            ASSERT_EQ(crop.GetGreen(x, y), expected.GetGreen(x, y)) << x << "," << y;
            ASSERT_EQ(crop.GetBlue(x, y), expected.GetBlue(x, y)) << x << "," << y;
        }
}

INSTANTIATE_TEST_SUITE_P(Boxes, CropTest, testing::ValuesIn(CROP_CASES),
                         [](const auto& info) { return std::string(info.param.name); });

// Finds the payload of the first marker of the given type in a JPEG stream.
const unsigned char* FindMarker(const Bytes& jpeg, unsigned char marker)
{
    // Starts behind the two bytes that open a JPEG. The condition keeps the marker, its length and
    // the first payload byte inside the data.
    for (size_t i = 2; i + 4 < jpeg.size();)
    {
        // Segments follow one another without gaps, so anything but 0xFF here means the walk is no
        // longer at a marker.
        if (jpeg[i] != 0xFF)
            return nullptr;
        // Big-endian, and it counts its own two bytes but not the marker's two. A length of 67
        // puts the next marker 69 bytes on.
        const size_t length = (jpeg[i + 2] << 8) | jpeg[i + 3];
        if (jpeg[i + 1] == marker)
            return &jpeg[i + 4];
        // The result points into the caller's bytes, so they must outlive it.
        i += 2 + length;
    }
    return nullptr;
}

TEST(WritePortraitFile, WritesTagThenBaselineJpegWithLibraryDefaults)
{
    TempDir dir;
    const std::string path = dir / "player01.mug";
    const wxImage source = MakeGradient(100, 80);
    ASSERT_EQ(WritePortraitFile(ViewOf(source), 10, 5, path), PortraitWriteResult::OK);

    const Bytes file = ReadBytes(path);
    // The slices below take six bytes from the front and two from the end, which a shorter file
    // would not have.
    ASSERT_GT(file.size(), 8u);
    EXPECT_EQ(Bytes(file.begin(), file.begin() + 6), (Bytes{0x4D, 0x55, 0x47, 0x00, 0xFF, 0xD8}));
    EXPECT_EQ(Bytes(file.end() - 2, file.end()), (Bytes{0xFF, 0xD9})) << "nothing follows the JPEG";

    // The JPEG proper begins after the four tag bytes; FindMarker expects its data to start there.
    const Bytes jpeg(file.begin() + 4, file.end());
    // Baseline frame: 8-bit, 56 rows, 48 columns, three components, the
    // first sampled 2x2 (chroma halved both ways).
    const unsigned char* frame = FindMarker(jpeg, 0xC0);
    ASSERT_NE(frame, nullptr) << "not a baseline JPEG";
    EXPECT_EQ(frame[0], 8);
    // A frame header gives the height before the width, both big-endian.
    EXPECT_EQ((frame[1] << 8) | frame[2], 56);
    EXPECT_EQ((frame[3] << 8) | frame[4], 48);
    EXPECT_EQ(frame[5], 3);
    // Byte 6 is the first component's identifier. Byte 7 holds its sampling, horizontal in the
    // high four bits and vertical in the low four.
    EXPECT_EQ(frame[7], 0x22);
    // Quality 75 scales the standard luminance table's first entry, 16, to 8.
    const unsigned char* tables = FindMarker(jpeg, 0xDB);
    ASSERT_NE(tables, nullptr);
    // Byte 0 gives the table's precision and number, so entries start at 1. Quality 75 scales by
    // 200 - 2 * 75 = 50 percent: (16 * 50 + 50) / 100 is 8 in whole numbers.
    EXPECT_EQ(tables[1], 8);

    const wxImage decoded = DecodePortrait(file);
    ASSERT_TRUE(decoded.IsOk());
    const wxImage expected = ExpectedCorner(source, 10, 5);
    // JPEG loses detail, so the mean error per sample is limited instead of asking for equality.
    // Over 48 * 56 * 3 = 8064 samples the sum must stay below 24192.
    long totalError = 0;
    for (int i = 0; i < 48 * 56 * 3; ++i)
        totalError += std::abs(int(decoded.GetData()[i]) - int(expected.GetData()[i]));
    EXPECT_LT(double(totalError) / (48 * 56 * 3), 3.0) << "decoded portrait is not the area under the box";
}

TEST(WritePortraitFile, ReplacesAnOlderLongerFileCompletely)
{
    TempDir dir;
    const std::string path = dir / "player01.mug";
    // Longer than the new portrait, so a write over the old bytes without cutting the file would
    // leave some of them at the end.
    WriteBytes(path, Bytes(100000, 0x5A));
    const wxImage source = MakeGradient(60, 60);
    ASSERT_EQ(WritePortraitFile(ViewOf(source), 0, 0, path), PortraitWriteResult::OK);
    EXPECT_EQ(ReadBytes(path), ExpectedPortrait(source));
    EXPECT_EQ(ListFolder(dir.Path()), std::vector<std::string>{"player01.mug"});
}

TEST(WritePortraitFile, NewFileGetsTheUsualPermissions)
{
    TempDir dir;
    const std::string path = dir / "player01.mug";
    // A fixed mask makes the result independent of the user's own: 0666 without the bits in 022 is
    // 0644.
    const mode_t mask = umask(022);
    ASSERT_EQ(WritePortraitFile(ViewOf(MakeGradient(48, 56)), 0, 0, path), PortraitWriteResult::OK);
    umask(mask);
    struct stat info;
    ASSERT_EQ(stat(path.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0644u);
}

TEST(WritePortraitFile, NameAtTheLengthLimitIsWritten)
{
    TempDir dir;
    // 250 bytes: a temporary name made by adding to it would pass the limit.
    const std::string name = std::string(246, 'a') + ".mug";
    ASSERT_EQ(WritePortraitFile(ViewOf(MakeGradient(48, 56)), 0, 0, dir / name), PortraitWriteResult::OK);
    EXPECT_EQ(ListFolder(dir.Path()), std::vector<std::string>{name});
}

struct ReplacedFileCase
{
    const char* name;
    // A plain function pointer, so the lambdas in the table cannot capture anything and get the
    // folder as their argument.
    void (*prepare)(const TempDir& dir); // leaves the old portrait behind "p.mug"
    // Relative to the test folder. It differs from "p.mug" where that is a link.
    const char* written;                 // the file that must get the new portrait
    mode_t mode;                         // and its permission bits afterwards
};

void PrintTo(const ReplacedFileCase& c, std::ostream* os)
{
    *os << c.name;
}

// Returns void because a GoogleTest ASSERT leaves the function with a bare return.
void OldPortrait(const std::string& path, mode_t mode)
{
    WriteBytes(path, Bytes(3000, 0x77));
    // Set by chmod because the umask does not apply to it; at creation a mask of 022 would turn
    // 0664 into 0644.
    ASSERT_EQ(chmod(path.c_str(), mode), 0);
}

const ReplacedFileCase REPLACED_FILE_CASES[] = {
    {"private_file_stays_private", [](const TempDir& d) { OldPortrait(d / "p.mug", 0600); }, "p.mug", 0600},
    {"group_writable_stays_so", [](const TempDir& d) { OldPortrait(d / "p.mug", 0664); }, "p.mug", 0664},
    {"relative_link_written_through",
     [](const TempDir& d) {
         ASSERT_EQ(mkdir((d / "store").c_str(), 0755), 0);
         OldPortrait(d / "store/real.mug", 0640);
         // A relative target is resolved from the folder that holds the link, not from the working
         // directory.
         ASSERT_EQ(symlink("store/real.mug", (d / "p.mug").c_str()), 0);
     },
     "store/real.mug", 0640},
    {"absolute_link_chain_written_through",
     [](const TempDir& d) {
         OldPortrait(d / "real.mug", 0644);
         ASSERT_EQ(symlink((d / "real.mug").c_str(), (d / "middle.mug").c_str()), 0);
         // Two steps to the file: "p.mug" leads by a relative link to "middle.mug", and that by an
         // absolute one to "real.mug".
         ASSERT_EQ(symlink("middle.mug", (d / "p.mug").c_str()), 0);
     },
     "real.mug", 0644},
    {"dangling_link_creates_its_target",
     [](const TempDir& d) { ASSERT_EQ(symlink("new.mug", (d / "p.mug").c_str()), 0); }, "new.mug", 0644},
};

class ReplacedFileTest : public testing::TestWithParam<ReplacedFileCase>
{
};

TEST_P(ReplacedFileTest, KeepsWhatTheUserSetOnTheFile)
{
    const ReplacedFileCase& c = GetParam();
    TempDir dir;
    c.prepare(dir);
    struct stat before;
    // lstat looks at the link itself, where stat would follow it, and would fail on the dangling
    // one.
    const bool wasLink = lstat((dir / "p.mug").c_str(), &before) == 0 && S_ISLNK(before.st_mode);
    // Afterwards the folder holds what it held, and a created target.
    std::vector<std::string> expected = ListFolder(dir.Path());
    // Applies to the dangling link, whose target "new.mug" comes into being with the write.
    if (!FileExists(dir / c.written))
        expected.push_back(c.written);
    // The listings are compared in order, so an added name has to be sorted into place.
    std::sort(expected.begin(), expected.end());

    const mode_t mask = umask(022);
    const wxImage source = MakeGradient(48, 56);
    // The result is kept and asserted after the mask is restored, since a failing ASSERT returns
    // at once and would leave 022 in force for later tests.
    const PortraitWriteResult result = WritePortraitFile(ViewOf(source), 0, 0, dir / "p.mug");
    umask(mask);
    ASSERT_EQ(result, PortraitWriteResult::OK);

    EXPECT_EQ(ReadBytes(dir / c.written), ExpectedPortrait(source));
    struct stat after;
    ASSERT_EQ(stat((dir / c.written).c_str(), &after), 0);
    // The wider mask takes in the set-user, set-group and sticky bits, so none of these may appear
    // either.
    EXPECT_EQ(after.st_mode & 07777, c.mode);
    ASSERT_EQ(lstat((dir / "p.mug").c_str(), &after), 0);
    EXPECT_EQ(S_ISLNK(after.st_mode), wasLink) << "a link must stay a link";
    EXPECT_EQ(ListFolder(dir.Path()), expected) << "no temporary file is left";
}

INSTANTIATE_TEST_SUITE_P(Files, ReplacedFileTest, testing::ValuesIn(REPLACED_FILE_CASES),
                         [](const auto& info) { return std::string(info.param.name); });

struct UnopenableCase
{
    const char* name;
    const char* target; // relative to the test folder
};

// Names the case in test output.
void PrintTo(const UnopenableCase& c, std::ostream* os)
{
    *os << c.name;
}

// Three different reasons for the system to refuse: a folder in the path does not exist, a part of
// the path is no folder, or the target itself is one.
const UnopenableCase UNOPENABLE_CASES[] = {
    {"missing_folder", "no-such-folder/p.mug"},
    {"folder_part_is_a_file", "plain-file/p.mug"},
    {"target_is_a_folder", "a-folder"},
};

class UnopenableTargetTest : public testing::TestWithParam<UnopenableCase>
{
};

TEST_P(UnopenableTargetTest, ReportsOpenFailureAndLeavesNothingBehind)
{
    TempDir dir;
    WriteBytes(dir / "plain-file", Bytes{1, 2, 3});
    ASSERT_EQ(mkdir((dir / "a-folder").c_str(), 0755), 0);
    // Taken once the file and folder are in place, so that the later comparison shows only what
    // the failed write changed.
    const auto before = ListFolder(dir.Path());

    EXPECT_EQ(WritePortraitFile(ViewOf(MakeGradient(48, 56)), 0, 0, dir / GetParam().target),
              PortraitWriteResult::OPEN_FAILED);
    EXPECT_EQ(ListFolder(dir.Path()), before);
    // The listing compares names, so the contents of the file and of the folder are checked
    // separately.
    EXPECT_EQ(ReadBytes(dir / "plain-file"), (Bytes{1, 2, 3}));
    EXPECT_TRUE(ListFolder(dir / "a-folder").empty());
}

INSTANTIATE_TEST_SUITE_P(Targets, UnopenableTargetTest, testing::ValuesIn(UNOPENABLE_CASES),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
