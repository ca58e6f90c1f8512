// SPDX-License-Identifier: MIT
// The real executable, given one picture, with no display anywhere.
#include "LibraryFixtures.h"
#include "RunProgram.h"
#include "TempDir.h"
#include "TestPictures.h"

#include <gtest/gtest.h>

#include "formats/PortraitFile.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <png.h>
#include <sys/stat.h>
#include <unistd.h>

namespace
{

const int STARTUP_FAILURE_STATUS = 255;

RunOptions NoDisplay(const std::string& workingDir, const std::string& locale = "C.UTF-8")
{
    RunOptions options;
    options.workingDir = workingDir;
    options.environment = {{"DISPLAY", ""}, {"WAYLAND_DISPLAY", ""},
                           {"LANG", locale}, {"LC_ALL", locale}};
    return options;
}

RunResult Convert(const TempDir& dir, const std::string& argument, long fileSizeLimit = 0,
                  const std::string& locale = "C.UTF-8")
{
    RunOptions options = NoDisplay(dir.Path(), locale);
    options.fileSizeLimit = fileSizeLimit;
    return RunProgram(LumbrakeExecutable(), {argument}, options);
}

std::string ErrorLog(const TempDir& dir)
{
    const Bytes log = ReadBytes(dir / "error.log");
    return std::string(log.begin(), log.end());
}

// Every batch run ends the same way: start-up failure status, nothing on the
// terminal, and an error.log holding exactly the run's error text.
void ExpectBatchEnding(const RunResult& run, const TempDir& dir, const std::string& errors)
{
    EXPECT_TRUE(run.exited) << "killed by signal " << run.signal;
    EXPECT_EQ(run.exitStatus, STARTUP_FAILURE_STATUS);
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(run.err, "");
    ASSERT_TRUE(FileExists(dir / "error.log"));
    EXPECT_EQ(ErrorLog(dir), errors);
}

struct FormatCase
{
    const char* name;
    const char* file;
    Bytes (*make)();
    // The picture as the Windows build's libheif (1.16 and later) decodes
    // it, where Debian 12's libheif 1.15, which these tests link, decodes a
    // few pixels otherwise: ffmpeg's HEVC decoder agrees with the later
    // versions. Null where every build decodes it alike.
    const char* windowsDecoded = nullptr;
};

// Names the case in test output.
void PrintTo(const FormatCase& c, std::ostream* os)
{
    *os << c.name;
}

Bytes Saved(wxBitmapType type, int width = 60, int height = 70)
{
    return EncodeWithToolkit(MakeGradient(width, height), type);
}

Bytes FewColours(wxBitmapType type)
{
    // GIF and 8-bit PCX hold at most 256 colours.
    wxImage image = MakeGradient(60, 70);
    for (int i = 0; i < 60 * 70 * 3; ++i)
        image.GetData()[i] &= 0xE0;
    return EncodeWithToolkit(image, type);
}

Bytes Sprite()
{
    Bytes pixels(64 * 64);
    for (size_t i = 0; i < pixels.size(); ++i)
        pixels[i] = (i / 64 + i % 64) & 0xFF;
    return MakeSprite({1, 0, 0, 0, 64, 64, 12, pixels});
}

const FormatCase FORMAT_CASES[] = {
    {"bmp", "pic.bmp", [] { return Saved(wxBITMAP_TYPE_BMP); }},
    {"png", "pic.png", [] { return Saved(wxBITMAP_TYPE_PNG); }},
    {"jpeg", "pic.jpg", [] { return Saved(wxBITMAP_TYPE_JPEG); }},
    {"gif", "pic.gif", [] { return FewColours(wxBITMAP_TYPE_GIF); }},
    {"tiff", "pic.tif", [] { return Saved(wxBITMAP_TYPE_TIFF); }},
    {"pcx", "pic.pcx", [] { return FewColours(wxBITMAP_TYPE_PCX); }},
    {"pnm", "pic.pnm", [] { return Saved(wxBITMAP_TYPE_PNM); }},
    {"xpm", "pic.xpm", [] { return FewColours(wxBITMAP_TYPE_XPM); }},
    {"sprite", "pic.kzt", Sprite},
    // Content decides, not the name.
    {"png_named_kzt", "pic.kzt", [] { return Saved(wxBITMAP_TYPE_PNG); }},
    {"sprite_named_png", "pic.png", Sprite},
    {"smaller_than_box", "pic.png", [] { return Saved(wxBITMAP_TYPE_PNG, 30, 40); }},
    {"one_pixel", "pic.png", [] { return Saved(wxBITMAP_TYPE_PNG, 1, 1); }},
    // A camera's tag to turn the photo is the window's business: batch runs
    // convert the corner as the file stores it.
    {"jpeg_tagged_turned", "pic.jpg",
     [] { return WithApp1(Saved(wxBITMAP_TYPE_JPEG), ExifOrientationBlock(6)); }},
    // Read through their own libraries, each loaded only for them.
    {"webp", "pic.webp", [] { return ReadBytes(PictureFixture("lossy.webp")); }},
    {"heic", "pic.heic", [] { return ReadBytes(PictureFixture("odd.heic")); }, "odd.heic.ppm"},
    {"avif", "pic.avif", [] { return ReadBytes(PictureFixture("alpha.avif")); }},
    {"webp_lossless_alpha", "pic.webp", [] { return ReadBytes(PictureFixture("lossless_alpha.webp")); }},
    {"webp_animated", "pic.webp", [] { return ReadBytes(PictureFixture("animated.webp")); }},
    {"webp_smaller_than_box", "pic.webp", [] { return ReadBytes(PictureFixture("small.webp")); }},
    {"avif_ten_bit", "pic.avif", [] { return ReadBytes(PictureFixture("ten_bit.avif")); }},
    {"heic_ten_bit", "pic.heic", [] { return ReadBytes(PictureFixture("ten_bit.heic")); }, "ten_bit.heic.ppm"},
    // A phone's tiled photo, taken sideways: the file's turn is part of the
    // picture, so the corner is the upright picture's.
    {"heic_tiled_turned", "pic.heic", [] { return ReadBytes(PictureFixture("grid_turned.heic")); }},
    {"heic_named_jpg", "pic.jpg", [] { return ReadBytes(PictureFixture("odd.heic")); }, "odd.heic.ppm"},
};

class BatchFormatTest : public testing::TestWithParam<FormatCase>
{
};

TEST_P(BatchFormatTest, WritesPortraitOfTheTopLeftCorner)
{
    const FormatCase& c = GetParam();
    TempDir dir;
    const Bytes picture = c.make();
    ASSERT_FALSE(picture.empty());
    WriteBytes(dir / c.file, picture);

    const RunResult run = Convert(dir, c.file);
    ExpectBatchEnding(run, dir, "");
    // Exactly what the toolkit's encoder makes of the corner worked out here
    // from the decoded picture.
    const bool windows = !ProgramRunner().empty();
    const wxImage decoded = windows && c.windowsDecoded
                                ? DecodeWithToolkit(ReadBytes(PictureFixture(c.windowsDecoded)))
                                : DecodeWithToolkit(picture);
    ASSERT_TRUE(decoded.IsOk());
    EXPECT_EQ(ReadBytes(dir / "pic.mug"), ExpectedPortrait(decoded));
}

INSTANTIATE_TEST_SUITE_P(Pictures, BatchFormatTest, testing::ValuesIn(FORMAT_CASES),
                         [](const auto& info) { return std::string(info.param.name); });

struct PngCase
{
    const char* name;
    PngLayout layout;
};

// Names the case in test output.
void PrintTo(const PngCase& c, std::ostream* os)
{
    *os << c.name;
}

const PngCase PNG_CASES[] = {
    {"grey1", {PNG_COLOR_TYPE_GRAY, 1, false, 61, 57}},
    {"grey2", {PNG_COLOR_TYPE_GRAY, 2, false, 61, 57}},
    {"grey4", {PNG_COLOR_TYPE_GRAY, 4, false, 61, 57}},
    {"grey8", {PNG_COLOR_TYPE_GRAY, 8, false, 61, 57}},
    {"grey16", {PNG_COLOR_TYPE_GRAY, 16, false, 61, 57}},
    {"grey_alpha8", {PNG_COLOR_TYPE_GRAY_ALPHA, 8, false, 61, 57}},
    {"grey_alpha16", {PNG_COLOR_TYPE_GRAY_ALPHA, 16, false, 61, 57}},
    {"rgb8", {PNG_COLOR_TYPE_RGB, 8, false, 61, 57}},
    {"rgb16", {PNG_COLOR_TYPE_RGB, 16, false, 61, 57}},
    {"rgba8", {PNG_COLOR_TYPE_RGB_ALPHA, 8, false, 61, 57}},
    {"rgba16", {PNG_COLOR_TYPE_RGB_ALPHA, 16, false, 61, 57}},
    {"palette1", {PNG_COLOR_TYPE_PALETTE, 1, false, 61, 57}},
    {"palette2", {PNG_COLOR_TYPE_PALETTE, 2, false, 61, 57}},
    {"palette4", {PNG_COLOR_TYPE_PALETTE, 4, false, 61, 57}},
    {"palette8", {PNG_COLOR_TYPE_PALETTE, 8, false, 61, 57}},
    {"interlaced_rgb8", {PNG_COLOR_TYPE_RGB, 8, true, 61, 57}},
    {"interlaced_grey2", {PNG_COLOR_TYPE_GRAY, 2, true, 61, 57}},
    {"interlaced_palette4", {PNG_COLOR_TYPE_PALETTE, 4, true, 30, 20}},
    {"interlaced_rgba16", {PNG_COLOR_TYPE_RGB_ALPHA, 16, true, 5, 3}},
};

class BatchPngTest : public testing::TestWithParam<PngCase>
{
};

TEST_P(BatchPngTest, ConvertsEveryColourTypeAndDepth)
{
    TempDir dir;
    const Bytes picture = MakePng(GetParam().layout);
    ASSERT_FALSE(picture.empty());
    WriteBytes(dir / "pic.png", picture);

    ExpectBatchEnding(Convert(dir, "pic.png"), dir, "");
    const wxImage decoded = DecodeWithToolkit(picture);
    ASSERT_TRUE(decoded.IsOk());
    EXPECT_EQ(ReadBytes(dir / "pic.mug"), ExpectedPortrait(decoded));
}

INSTANTIATE_TEST_SUITE_P(Layouts, BatchPngTest, testing::ValuesIn(PNG_CASES),
                         [](const auto& info) { return std::string(info.param.name); });

struct NamingCase
{
    const char* folder; // made inside the test folder, "" for none
    const char* input;  // argument, relative to the test folder
    const char* output; // where the portrait must appear
    const char* locale = "C.UTF-8";
};

const NamingCase NAMING_CASES[] = {
    {"", "pic.png", "pic.mug"},
    {"shots", "shots/a.b.png", "shots/a.b.mug"},
    {"shots", "shots/portrait", "shots/portrait.mug"},
    {"v1.2", "v1.2/face", "v1.2/face.mug"},
    {"my pics", "my pics/Bild ü 1.png", "my pics/Bild ü 1.mug"},
    {"Ordner ä", "Ordner ä/größe.x.png", "Ordner ä/größe.x.mug"},
};

// Names are bytes, whatever the locale says about them.
const NamingCase BYTE_NAMING_CASES[] = {
    {"", "bild_ü.png", "bild_ü.mug", "C"},
    {"Ordner ä", "Ordner ä/größe.x.png", "Ordner ä/größe.x.mug", "C"},
    {"", "caf\xE9.png", "caf\xE9.mug"},                     // Latin-1, not UTF-8
    {"d\xFCr", "d\xFCr/caf\xE9.x.png", "d\xFCr/caf\xE9.x.mug", "C"},
};

template <size_t N> void ExpectPortraitsNamedAfterThePictures(const NamingCase (&cases)[N])
{
    const Bytes picture = Saved(wxBITMAP_TYPE_PNG);
    for (const NamingCase& c : cases)
    {
        TempDir dir;
        if (*c.folder)
        {
            ASSERT_EQ(mkdir((dir / c.folder).c_str(), 0755), 0);
        }
        WriteBytes(dir / c.input, picture);

        SCOPED_TRACE(std::string("input: ") + c.input + ", locale " + c.locale);
        ExpectBatchEnding(Convert(dir, c.input, 0, c.locale), dir, "");
        EXPECT_EQ(ReadBytes(dir / c.output), ExpectedPortrait(DecodeWithToolkit(picture)));
    }
}

TEST(BatchRun, NamesThePortraitAfterThePicture)
{
    ExpectPortraitsNamedAfterThePictures(NAMING_CASES);
}

TEST(BatchRun, NamesAreBytesWhateverTheLocale)
{
    ExpectPortraitsNamedAfterThePictures(BYTE_NAMING_CASES);
}

TEST(BatchRun, AbsolutePathWritesBesideThePictureNotInTheWorkingFolder)
{
    TempDir work, pictures;
    WriteBytes(pictures / "p.png", Saved(wxBITMAP_TYPE_PNG));
    ExpectBatchEnding(Convert(work, pictures / "p.png"), work, "");
    EXPECT_TRUE(FileExists(pictures / "p.mug"));
    EXPECT_EQ(ListFolder(work.Path()), std::vector<std::string>{"error.log"});
}

// Where each format's header ends, and where it states the picture's width.
struct DamageCase
{
    const FormatCase& format;
    size_t headerBytes;
    size_t (*sizeFieldAt)(const Bytes&);
};

void PrintTo(const DamageCase& c, std::ostream* os)
{
    *os << c.format.name;
}

size_t Find(const Bytes& bytes, const std::string& what)
{
    const auto at = std::search(bytes.begin(), bytes.end(), what.begin(), what.end());
    return at == bytes.end() ? 0 : size_t(at - bytes.begin());
}

const DamageCase DAMAGE_CASES[] = {
    {FORMAT_CASES[0], 54, [](const Bytes&) -> size_t { return 18; }},
    {FORMAT_CASES[1], 33, [](const Bytes&) -> size_t { return 16; }},
    // The frame header's height and width follow its marker and length.
    {FORMAT_CASES[2], 20, [](const Bytes& b) { return Find(b, "\xFF\xC0") + 5; }},
    {FORMAT_CASES[3], 13, [](const Bytes&) -> size_t { return 6; }},
    {FORMAT_CASES[4], 8, [](const Bytes&) -> size_t { return 4; }}, // the first directory's offset
    {FORMAT_CASES[5], 128, [](const Bytes&) -> size_t { return 8; }},
    {FORMAT_CASES[6], 13, [](const Bytes&) -> size_t { return 3; }},
    {FORMAT_CASES[7], 60, [](const Bytes& b) { return Find(b, "\"60 70") + 1; }},
    {FORMAT_CASES[8], 24, [](const Bytes&) -> size_t { return 16; }},
    // The lossy frame's width follows its tag and start code.
    {FORMAT_CASES[14], 30, [](const Bytes&) -> size_t { return 26; }},
    {FORMAT_CASES[15], 28, [](const Bytes& b) { return Find(b, "ispe") + 8; }},
    {FORMAT_CASES[16], 28, [](const Bytes& b) { return Find(b, "ispe") + 8; }},
    {FORMAT_CASES[22], 28, [](const Bytes& b) { return Find(b, "idat") + 8; }}, // the grid's width
};

Bytes Flipped(Bytes bytes, size_t at, size_t count = 1)
{
    for (size_t i = at; i < at + count && i < bytes.size(); ++i)
        bytes[i] ^= 0xFF;
    return bytes;
}

class BatchDamageTest : public testing::TestWithParam<DamageCase>
{
};

// A damaged picture ends a run in seconds, either as a load failure with
// nothing written or as a sound portrait; never a crash, a hang, a memory
// or undefined-behaviour report, or a stray file.
TEST_P(BatchDamageTest, EndsAsALoadFailureOrASoundPortrait)
{
    const DamageCase& c = GetParam();
    const Bytes picture = c.format.make();
    ASSERT_GT(picture.size(), c.headerBytes);
    const size_t size = picture.size();
    const size_t field = c.sizeFieldAt(picture);
    const std::pair<const char*, Bytes> damaged[] = {
        {"header only", CutTo(picture, c.headerBytes)},
        {"half", CutTo(picture, size / 2)},
        {"one byte short", CutTo(picture, size - 1)},
        {"size field flipped", Flipped(picture, field, 2)},
        {"byte flipped at a third", Flipped(picture, size / 3)},
        {"byte flipped at two thirds", Flipped(picture, 2 * size / 3)},
        {"byte flipped near the end", Flipped(picture, size - 3)},
        {"burst flipped in the middle", Flipped(picture, size / 2, 16)},
    };
    const std::string portrait = "pic.mug";
    for (const auto& [what, bytes] : damaged)
    {
        SCOPED_TRACE(what);
        TempDir dir;
        WriteBytes(dir / c.format.file, bytes);
        RunOptions options = NoDisplay(dir.Path());
        options.timeoutSeconds = 10;
        const RunResult run = RunProgram(LumbrakeExecutable(), {c.format.file}, options);
        ASSERT_FALSE(run.timedOut);

        const bool loaded = ErrorLog(dir).empty();
        ExpectBatchEnding(run, dir, loaded ? "" : "Couldn't load image");
        if (loaded)
        {
            const Bytes written = ReadBytes(dir / portrait);
            ASSERT_GT(written.size(), 4u);
            EXPECT_TRUE(std::equal(PORTRAIT_TAG, PORTRAIT_TAG + 4, written.begin()));
            const wxImage decoded = DecodePortrait(written);
            EXPECT_EQ(decoded.GetSize(), wxSize(BOX_WIDTH, BOX_HEIGHT));
        }
        std::vector<std::string> expected = {"error.log", c.format.file};
        if (loaded)
            expected.push_back(portrait);
        std::sort(expected.begin(), expected.end());
        EXPECT_EQ(ListFolder(dir.Path()), expected);
    }
}

INSTANTIATE_TEST_SUITE_P(Formats, BatchDamageTest, testing::ValuesIn(DAMAGE_CASES),
                         [](const auto& info) { return std::string(info.param.format.name); });

// Files that once crashed a reader or made it take a gigabyte, each named
// after what it did, and one too large to keep: a PNM header behind a
// million comment lines, which the reader skipped by recursing once a line.
TEST(BatchRun, FilesThatBrokeAReaderAreRefusedQuickly)
{
    std::vector<std::pair<std::string, Bytes>> files;
    for (const std::string& name : ListFolder(LUMBRAKE_REFUSED_FILES))
        if (name != "README.md")
            files.emplace_back(name, ReadBytes(std::string(LUMBRAKE_REFUSED_FILES) + "/" + name));
    ASSERT_GE(files.size(), 15u);
    std::string comments;
    for (int i = 0; i < 1000000; ++i)
        comments += "#\n";
    comments += "P6\n2 2\n255\n0123456789ab";
    files.emplace_back("pnm_comment_lines_past_the_stack.pnm", Bytes(comments.begin(), comments.end()));

    for (const auto& [name, bytes] : files)
    {
        SCOPED_TRACE(name);
        TempDir dir;
        WriteBytes(dir / name, bytes);
        RunOptions options = NoDisplay(dir.Path());
        options.timeoutSeconds = 10;
        const RunResult run = RunProgram(LumbrakeExecutable(), {name}, options);
        ASSERT_FALSE(run.timedOut);
        ExpectBatchEnding(run, dir, "Couldn't load image");
        std::vector<std::string> expected = {"error.log", name};
        std::sort(expected.begin(), expected.end());
        EXPECT_EQ(ListFolder(dir.Path()), expected);
    }
}

TEST(BatchRun, UnloadablePicturesAreLoggedAndWriteNothing)
{
    const std::pair<const char*, Bytes> cases[] = {
        {"missing.png", {}},
        {"text.png", Bytes{'h', 'e', 'l', 'l', 'o', '\n'}},
        {"empty.png", Bytes{}},
        {"cut.png", CutTo(Saved(wxBITMAP_TYPE_PNG), 40)},
        {"two_entries.kzt", MakeSprite({2, 0, 0, 0, 4, 4, 12, Bytes(16, 1)})},
    };
    for (const auto& c : cases)
    {
        TempDir dir;
        if (std::string(c.first) != "missing.png")
            WriteBytes(dir / c.first, c.second);
        ExpectBatchEnding(Convert(dir, c.first), dir, "Couldn't load image");
        const std::string base = std::string(c.first).substr(0, std::string(c.first).rfind('.'));
        EXPECT_FALSE(FileExists(dir / (base + ".mug"))) << c.first;
    }
}

// Only the corner is decoded, so damage further down a JPEG or PNG no longer
// stops the conversion, where loading the whole picture would fail.
TEST(BatchRun, DamageBelowTheCornerStillConverts)
{
    const Bytes jpeg = MakeJpeg({200, 400});
    // A second frame header inside the image data is an error to libjpeg,
    // where a JPEG merely cut short would be filled in grey.
    Bytes badMarker = jpeg;
    const Bytes frameHeader = {0xFF, 0xC0, 0x00, 0x02};
    std::copy(frameHeader.begin(), frameHeader.end(), badMarker.begin() + badMarker.size() * 7 / 10);
    // Tall enough that its image data spans several chunks, read one at a time.
    const Bytes png = MakePng({PNG_COLOR_TYPE_RGB, 8, false, 200, 2000});
    const std::tuple<const char*, Bytes, Bytes> pictures[] = {
        {"pic.jpg", jpeg, badMarker},
        {"pic.png", png, CutTo(png, png.size() * 7 / 10)},
    };
    for (const auto& [name, whole, cut] : pictures)
    {
        SCOPED_TRACE(name);
        ASSERT_FALSE(DecodeWithToolkit(cut).IsOk()) << "the toolkit should refuse it";
        TempDir dir;
        WriteBytes(dir / name, cut);
        ExpectBatchEnding(Convert(dir, name), dir, "");
        EXPECT_EQ(ReadBytes(dir / "pic.mug"), ExpectedPortrait(DecodeWithToolkit(whole)));
    }
}

TEST(BatchRun, ReplacesAnExistingPortraitAndEmptiesAnOldErrorLog)
{
    TempDir dir;
    WriteBytes(dir / "pic.png", Saved(wxBITMAP_TYPE_PNG));
    WriteBytes(dir / "pic.mug", Bytes(50000, 0x11));
    WriteBytes(dir / "error.log", Bytes{'o', 'l', 'd'});

    ExpectBatchEnding(Convert(dir, "pic.png"), dir, "");
    EXPECT_EQ(ReadBytes(dir / "pic.mug"), ExpectedPortrait(DecodeWithToolkit(Saved(wxBITMAP_TYPE_PNG))));
}

TEST(BatchRun, PortraitNameAtTheLengthLimitIsWritten)
{
    TempDir dir;
    const std::string stem(246, 'a'); // 250 bytes with the extension
    WriteBytes(dir / (stem + ".png"), Saved(wxBITMAP_TYPE_PNG));
    ExpectBatchEnding(Convert(dir, stem + ".png"), dir, "");
    EXPECT_EQ(ReadBytes(dir / (stem + ".mug")), ExpectedPortrait(DecodeWithToolkit(Saved(wxBITMAP_TYPE_PNG))));
}

TEST(BatchRun, ReplacingKeepsPermissionsAndWritesThroughLinks)
{
    const Bytes picture = Saved(wxBITMAP_TYPE_PNG);
    const Bytes portrait = ExpectedPortrait(DecodeWithToolkit(picture));
    {
        SCOPED_TRACE("private portrait");
        TempDir dir;
        WriteBytes(dir / "pic.png", picture);
        WriteBytes(dir / "pic.mug", Bytes(10, 1));
        ASSERT_EQ(chmod((dir / "pic.mug").c_str(), 0600), 0);
        ExpectBatchEnding(Convert(dir, "pic.png"), dir, "");
        EXPECT_EQ(ReadBytes(dir / "pic.mug"), portrait);
        struct stat info;
        ASSERT_EQ(stat((dir / "pic.mug").c_str(), &info), 0);
        EXPECT_EQ(info.st_mode & 07777, 0600u);
    }
    {
        SCOPED_TRACE("portrait behind a link");
        TempDir dir;
        WriteBytes(dir / "pic.png", picture);
        ASSERT_EQ(mkdir((dir / "game").c_str(), 0755), 0);
        WriteBytes(dir / "game/me.mug", Bytes(10, 1));
        ASSERT_EQ(symlink("game/me.mug", (dir / "pic.mug").c_str()), 0);
        ExpectBatchEnding(Convert(dir, "pic.png"), dir, "");
        EXPECT_EQ(ReadBytes(dir / "game/me.mug"), portrait);
        struct stat info;
        ASSERT_EQ(lstat((dir / "pic.mug").c_str(), &info), 0);
        EXPECT_TRUE(S_ISLNK(info.st_mode));
        EXPECT_EQ(ListFolder(dir / "game"), std::vector<std::string>{"me.mug"});
    }
}

TEST(BatchRun, OutputThatCannotBeCreatedIsReported)
{
    TempDir dir;
    WriteBytes(dir / "pic.png", Saved(wxBITMAP_TYPE_PNG));
    // The portrait's name is taken by a folder.
    ASSERT_EQ(mkdir((dir / "pic.mug").c_str(), 0755), 0);

    ExpectBatchEnding(Convert(dir, "pic.png"), dir, "Couldn't open output file");
    EXPECT_TRUE(ListFolder(dir / "pic.mug").empty());
    EXPECT_EQ(ListFolder(dir.Path()), (std::vector<std::string>{"error.log", "pic.mug", "pic.png"}));
}

TEST(BatchRun, DiskFullDuringWriteKeepsTheOldPortrait)
{
    TempDir dir;
    // Noise compresses badly, so the portrait is well past the limit.
    wxImage noisy(48, 56, false);
    for (int i = 0; i < 48 * 56 * 3; ++i)
        noisy.GetData()[i] = (i * 2654435761u) >> 24;
    WriteBytes(dir / "pic.png", EncodeWithToolkit(noisy, wxBITMAP_TYPE_PNG));
    const Bytes oldPortrait(700, 0x42);
    WriteBytes(dir / "pic.mug", oldPortrait);

    ExpectBatchEnding(Convert(dir, "pic.png", 1024), dir, "Couldn't write output file");
    EXPECT_EQ(ReadBytes(dir / "pic.mug"), oldPortrait);
    EXPECT_EQ(ListFolder(dir.Path()), (std::vector<std::string>{"error.log", "pic.mug", "pic.png"}));
}

// A copy of the program in a folder with its PNG part, the part of it that
// uses the window toolkit missing or broken beside it: JPEG and PNG
// pictures still convert, without the loader even opening a library of the
// window system; anything that needs the toolkit ends with a clear error.
class WithoutToolkitPartTest : public testing::TestWithParam<const char*>
{
};

const char* const TOOLKIT_PART = "liblumbrake-toolkit.so";
const char* const NO_TOOLKIT_PART = "Couldn't load the program's window and picture readers: ";

// What the dynamic loader logged opening, for the run that logged it.
std::string LoadedLibraries(const TempDir& dir)
{
    std::string loaded;
    for (const std::string& name : ListFolder(dir.Path()))
        if (name.rfind("loader.", 0) == 0)
        {
            const Bytes log = ReadBytes(dir / name);
            loaded.append(log.begin(), log.end());
            std::remove((dir / name).c_str());
        }
    return loaded;
}

TEST_P(WithoutToolkitPartTest, JpegAndPngStillConvertAndTheRestSaysWhy)
{
    TempDir dir;
    const std::string program = dir / "program/lumbrake";
    ASSERT_EQ(mkdir((dir / "program").c_str(), 0755), 0);
    WriteBytes(program, ReadBytes(LumbrakeExecutable()));
    ASSERT_EQ(chmod(program.c_str(), 0755), 0);
    const std::string built = LumbrakeExecutable().substr(0, LumbrakeExecutable().rfind('/') + 1);
    WriteBytes(dir / "program/liblumbrake-png.so", ReadBytes(built + "liblumbrake-png.so"));
    if (std::string(GetParam()) == "broken")
        WriteBytes(dir / (std::string("program/") + TOOLKIT_PART), {'n', 'o', 't', ' ', 'E', 'L', 'F'});

    const std::pair<const char*, Bytes> pictures[] = {{"photo.jpg", MakeJpeg({300, 200})},
                                                      {"scan.png", Saved(wxBITMAP_TYPE_PNG, 300, 200)}};
    for (const auto& [name, bytes] : pictures)
    {
        SCOPED_TRACE(name);
        WriteBytes(dir / name, bytes);
        RunOptions options = NoDisplay(dir.Path());
        options.environment["LD_DEBUG"] = "files";
        options.environment["LD_DEBUG_OUTPUT"] = dir / "loader";
        ExpectBatchEnding(RunProgram(program, {name}, options), dir, "");
        const std::string stem(name, std::strchr(name, '.'));
        EXPECT_EQ(ReadBytes(dir / (stem + ".mug")), ExpectedPortrait(DecodeWithToolkit(bytes)));
        const std::string loaded = LoadedLibraries(dir);
        EXPECT_NE(loaded.find("libjpeg"), std::string::npos) << "the loader logged nothing";
        for (const char* gui : {"libwx_", "libgtk", "libgdk", "libX11", "libcairo", "libpango", TOOLKIT_PART})
            EXPECT_EQ(loaded.find(gui), std::string::npos) << gui << " was loaded";
    }

    // A BMP needs the toolkit's readers.
    WriteBytes(dir / "drawing.bmp", Saved(wxBITMAP_TYPE_BMP));
    const RunResult bmp = RunProgram(program, {"drawing.bmp"}, NoDisplay(dir.Path()));
    EXPECT_EQ(bmp.exitStatus, STARTUP_FAILURE_STATUS);
    EXPECT_EQ(bmp.err, "");
    const std::string log = ErrorLog(dir);
    EXPECT_EQ(log.rfind(NO_TOOLKIT_PART, 0), 0u) << log;
    EXPECT_NE(log.find(TOOLKIT_PART), std::string::npos) << log;
    EXPECT_EQ(log.find('\n'), std::string::npos) << "error texts have no line breaks";
    EXPECT_FALSE(FileExists(dir / "drawing.mug"));

    // So does a window; nothing is there to show the error in.
    const RunResult window = RunProgram(program, {}, NoDisplay(dir.Path()));
    EXPECT_EQ(window.exitStatus, STARTUP_FAILURE_STATUS);
    EXPECT_EQ(window.err.rfind(std::string("lumbrake: ") + NO_TOOLKIT_PART, 0), 0u) << window.err;
    EXPECT_NE(window.err.find(TOOLKIT_PART), std::string::npos) << window.err;
}

INSTANTIATE_TEST_SUITE_P(ToolkitPart, WithoutToolkitPartTest, testing::Values("missing", "broken"),
                         [](const auto& info) { return std::string(info.param); });

// A batch run loads the libraries of its picture's format and no others:
// neither the toolkit's part nor another format's decoder.
TEST(ToolkitPart, EachPictureLoadsOnlyTheLibrariesItsFormatNeeds)
{
    if (!ProgramRunner().empty())
        GTEST_SKIP() << "the Windows program is built in one piece";
    const struct
    {
        const char* file;
        Bytes bytes;
        std::vector<const char*> loaded;
        std::vector<const char*> notLoaded;
    } cases[] = {
        {"photo.jpg", MakeJpeg({300, 200}), {"libjpeg"},
         {"libpng", "libz.", "libwebp", "libheif", "lumbrake-", "libwx_", "libgtk"}},
        {"scan.png", Saved(wxBITMAP_TYPE_PNG), {"liblumbrake-png.so", "libpng"},
         {"libwebp", "libheif", "lumbrake-webp", "lumbrake-heif", TOOLKIT_PART, "libwx_", "libgtk"}},
        {"web.webp", ReadBytes(PictureFixture("lossy.webp")), {"liblumbrake-webp.so", "libwebp"},
         {"libheif", "lumbrake-heif", "lumbrake-faces", TOOLKIT_PART, "libwx_", "libgtk"}},
        {"phone.heic", ReadBytes(PictureFixture("grid_turned.heic")), {"liblumbrake-heif.so", "libheif"},
         {"libwebp", "lumbrake-webp", "lumbrake-faces", TOOLKIT_PART, "libwx_", "libgtk"}},
        // The toolkit's part (whose libtiff brings libwebp), but never the
        // window's face detector, nor the decoders' parts.
        {"scan.bmp", Saved(wxBITMAP_TYPE_BMP), {TOOLKIT_PART}, {"lumbrake-faces", "lumbrake-webp", "lumbrake-heif"}},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.file);
        TempDir dir;
        WriteBytes(dir / c.file, c.bytes);
        RunOptions options = NoDisplay(dir.Path());
        options.environment["LD_DEBUG"] = "files";
        options.environment["LD_DEBUG_OUTPUT"] = dir / "loader";
        ExpectBatchEnding(RunProgram(LumbrakeExecutable(), {c.file}, options), dir, "");
        const std::string loaded = LoadedLibraries(dir);
        for (const char* library : c.loaded)
            EXPECT_NE(loaded.find(library), std::string::npos) << library << " was not loaded";
        for (const char* library : c.notLoaded)
            EXPECT_EQ(loaded.find(library), std::string::npos) << library << " was loaded";
    }
}

// --help, -h and --version are answered on standard output with status 0,
// with no conversion and no error.log, even beside a picture of that name;
// the picture converts when named as a path.
TEST(BatchRun, HelpAndVersionAreAnsweredWithoutAConversion)
{
    const std::pair<const char*, std::string> cases[] = {
        {"--help", "Usage: lumbrake [PICTURE]\n"},
        {"-h", "Usage: lumbrake [PICTURE]\n"},
        {"--version", "lumbrake " LUMBRAKE_VERSION "\n"},
    };
    for (const auto& [option, start] : cases)
    {
        SCOPED_TRACE(option);
        TempDir dir;
        const Bytes picture = Saved(wxBITMAP_TYPE_PNG);
        WriteBytes(dir / option, picture);
        const RunResult run = RunProgram(LumbrakeExecutable(), {option}, NoDisplay(dir.Path()));
        EXPECT_TRUE(run.exited);
        EXPECT_EQ(run.exitStatus, 0);
        EXPECT_EQ(run.out.rfind(start, 0), 0u) << run.out;
        EXPECT_EQ(run.err, "");
        EXPECT_EQ(ListFolder(dir.Path()), std::vector<std::string>{option});

        ExpectBatchEnding(RunProgram(LumbrakeExecutable(), {std::string("./") + option}, NoDisplay(dir.Path())),
                          dir, "");
        EXPECT_EQ(ReadBytes(dir / (std::string(option) + ".mug")), ExpectedPortrait(DecodeWithToolkit(picture)));
    }
}

TEST(BatchRun, TwoArgumentsAreNotABatchRun)
{
    TempDir dir;
    WriteBytes(dir / "pic.png", Saved(wxBITMAP_TYPE_PNG));
    const RunResult run = RunProgram(LumbrakeExecutable(), {"pic.png", "pic.png"}, NoDisplay(dir.Path()));
    EXPECT_TRUE(run.exited);
    EXPECT_NE(run.exitStatus, 0);
    EXPECT_FALSE(FileExists(dir / "error.log"));
    EXPECT_FALSE(FileExists(dir / "pic.mug"));
}

} // namespace
