// SPDX-License-Identifier: MIT
// Inputs that claim or hold far more than any real file: each is dealt with
// in little work and without memory growing with the claim. Work and memory
// are the process's own usage, measured in a child that does only this.
#include "host/wine/WineRegistry.h"
#include "formats/CornerDecoder.h"
#include "handlers/SpriteImageHandler.h"

#include "TempDir.h"
#include "TestPictures.h"

#include <gtest/gtest.h>
#include <wx/mstream.h>
#include <wx/wfstream.h>

#include <algorithm>
#include <png.h>
#include <fcntl.h>
#include <functional>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace
{

const char* const KEY = "Software\\Brelund\\Caldrith";

struct Usage
{
    double cpuSeconds = 0;
    long peakKilobytes = 0;
};

// Runs work in a forked child and returns what the child used.
Usage MeasureInChild(const std::function<void()>& work)
{
    const pid_t pid = fork();
    if (pid == 0)
    {
        work();
        _exit(0);
    }
    int status = 0;
    struct rusage usage = {};
    EXPECT_EQ(wait4(pid, &status, 0, &usage), pid);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the child failed";
    return {usage.ru_utime.tv_sec + usage.ru_stime.tv_sec +
                (usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6,
            usage.ru_maxrss};
}

// The hostile input's cost against the same work on a small valid input.
void ExpectBoundedAgainst(const Usage& hostile, const Usage& baseline, const char* what)
{
    EXPECT_LT(hostile.cpuSeconds, 0.25) << what;
    EXPECT_LT(hostile.peakKilobytes - baseline.peakKilobytes, 8 * 1024) << what;
}

// A file of the given size that starts with head; the rest reads as NUL
// bytes without taking disk space.
void WriteSparse(const std::string& path, const std::string& head, off_t size)
{
    const int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(write(fd, head.data(), head.size()), ssize_t(head.size()));
    ASSERT_EQ(ftruncate(fd, size), 0);
    close(fd);
}

void ReadRegistry(const std::string& path)
{
    if (ReadWineRegistryFileKey(path, KEY).count("location") != 0)
        _exit(2); // nothing in these files is a whole value
}

TEST(ResourceBounds, HugeRegistryFilesCostLittle)
{
    TempDir dir;
    const std::string head = "WINE REGISTRY Version 2\n[Software\\\\Brelund\\\\Caldrith] 1\n\"Location\"=\"C:";
    WriteSparse(dir / "small.reg", head + "\"\n", 200);
    // Hundreds of megabytes, and one line of tens of megabytes that never ends.
    WriteSparse(dir / "huge.reg", head, 300l * 1024 * 1024);
    WriteSparse(dir / "endless_line.reg", head, 60l * 1024 * 1024);

    const Usage baseline = MeasureInChild([&] {
        if (ReadWineRegistryFileKey(dir / "small.reg", KEY).count("location") != 1)
            _exit(2);
    });
    for (const char* name : {"huge.reg", "endless_line.reg"})
        ExpectBoundedAgainst(MeasureInChild([&] { ReadRegistry(dir / name); }), baseline, name);
}

TEST(ResourceBounds, SpriteClaimingHugeFrameCostsLittle)
{
    TempDir dir;
    const Bytes small = MakeSprite({1, 0, 0, 0, 4, 4, 12, Bytes(16, 7)});
    const Bytes huge = MakeSprite({1, 0, 0, 0, 65535, 65535, 12, Bytes(16, 7)});
    WriteBytes(dir / "huge.kzt", huge);

    const auto load = [](wxInputStream& stream, bool expected) {
        SpriteImageHandler handler;
        wxImage image;
        if (handler.LoadFile(&image, stream) != expected)
            _exit(2);
    };
    const Usage baseline = MeasureInChild([&] {
        wxMemoryInputStream stream(small.data(), small.size());
        load(stream, true);
    });
    ExpectBoundedAgainst(MeasureInChild([&] {
                             wxMemoryInputStream stream(huge.data(), huge.size());
                             load(stream, false);
                         }),
                         baseline, "from memory");
    ExpectBoundedAgainst(MeasureInChild([&] {
                             wxFileInputStream stream(dir / "huge.kzt");
                             load(stream, false);
                         }),
                         baseline, "from a file");
}

// A progressive JPEG keeps the whole picture's coefficients; its header is
// all it takes to claim gigabytes of them.
TEST(ResourceBounds, JpegClaimingHugeProgressiveFrameCostsLittle)
{
    TempDir dir;
    JpegLayout layout{16, 16};
    layout.progressive = true;
    const Bytes small = MakeJpeg(layout);
    Bytes huge = small;
    const Bytes frameMarker = {0xFF, 0xC2};
    const auto frame = std::search(huge.begin(), huge.end(), frameMarker.begin(), frameMarker.end());
    ASSERT_NE(frame, huge.end());
    // Height and width 60000, just inside the library's own limit.
    const Bytes size = {0xEA, 0x60, 0xEA, 0x60};
    std::copy(size.begin(), size.end(), frame + 5);
    WriteBytes(dir / "small.jpg", small);
    WriteBytes(dir / "huge.jpg", huge);

    const auto decode = [&](const char* name, CornerResult expected) {
        RgbPixels corner;
        if (DecodePictureCorner(dir / name, 48, 56, corner) != expected)
            _exit(2);
    };
    const Usage baseline = MeasureInChild([&] { decode("small.jpg", CornerResult::DECODED); });
    ExpectBoundedAgainst(MeasureInChild([&] { decode("huge.jpg", CornerResult::FAILED); }), baseline, "huge.jpg");
}

// Every file that once took a reader gigabytes or seconds (PNGs whose chunk
// claims 1 GiB, pictures whose header claims hundreds of megapixels) is
// refused at once, the batch run's corner decoding and the whole load
// through the program's handlers alike.
TEST(ResourceBounds, FilesClaimingGigabytesCostLittle)
{
    const std::string folder = LUMBRAKE_REFUSED_FILES;
    TempDir dir;
    const std::string small = dir / "small.png";
    WriteBytes(small, MakePng({PNG_COLOR_TYPE_RGB, 8, false, 60, 70}));
    const auto corner = [](const std::string& path, CornerResult expected) {
        RgbPixels corner;
        if (DecodePictureCorner(path, 48, 56, corner) != expected)
            _exit(2);
    };
    const auto whole = [](const std::string& path, bool expected) {
        wxImage image;
        image.SetLoadFlags(0);
        if (image.LoadFile(path, wxBITMAP_TYPE_ANY) != expected)
            _exit(2);
    };
    const Usage cornerBaseline = MeasureInChild([&] { corner(small, CornerResult::DECODED); });
    const Usage wholeBaseline = MeasureInChild([&] { whole(small, true); });
    int claims = 0;
    for (const std::string& name : ListFolder(folder))
    {
        if (name.find("_huge_") == std::string::npos && name.find("_claims_") == std::string::npos)
            continue;
        ++claims;
        const std::string path = folder + "/" + name;
        if (name.rfind("png_", 0) == 0 || name.rfind("webp_", 0) == 0 || name.rfind("heic_", 0) == 0 ||
            name.rfind("avif_", 0) == 0)
            ExpectBoundedAgainst(MeasureInChild([&] { corner(path, CornerResult::FAILED); }), cornerBaseline,
                                 ("corner of " + name).c_str());
        ExpectBoundedAgainst(MeasureInChild([&] { whole(path, false); }), wholeBaseline, name.c_str());
    }
    EXPECT_GE(claims, 19);
}

} // namespace
