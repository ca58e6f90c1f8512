// SPDX-License-Identifier: MIT
// What the window decodes of WebP and HEIF pictures without the toolkit:
// a WebP picture's areas exactly as its whole decode gives them and the
// picture scaled by libwebp, and a HEIF picture held in libheif's buffer
// as the whole decode gives it.
#include "formats/AreaAverage.h"
#include "formats/HeldLibraryPicture.h"
#include "formats/LibraryBytesPicture.h"
#include "formats/LibraryPicture.h"

#include "LibraryFixtures.h"
#include "TempDir.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

namespace
{

// The picture's RGB, as the decoder gives it whole.
RgbPixels WholeRgb(const char* library, const std::vector<unsigned char>& file)
{
    LibraryPicture picture;
    if (!DecodeLibraryPicture(DecoderLibrary(library), file, 0, 0, picture))
        return {};
    const DecodedPicture& pixels = picture.Pixels();
    return {pixels.width, pixels.height,
            std::vector<unsigned char>(pixels.rgb, pixels.rgb + size_t(pixels.width) * pixels.height * 3)};
}

// The area of the picture, black beyond it.
RgbPixels AreaOf(const RgbPixels& whole, PixelArea area)
{
    // The vector starts as zeros, so a pixel that the loop skips stays black.
    RgbPixels out{area.width, area.height, std::vector<unsigned char>(size_t(area.width) * area.height * 3)};
    for (int y = 0; y < area.height; ++y)
        for (int x = 0; x < area.width; ++x)
        {
            // With area.x at -10, columns 0 to 9 fall outside the picture and column 10 is the
            // picture's column 0.
            const int px = area.x + x, py = area.y + y;
            if (px < 0 || py < 0 || px >= whole.width || py >= whole.height)
                continue;
            for (int c = 0; c < 3; ++c)
                out.data[(size_t(y) * area.width + x) * 3 + c] = whole.data[(size_t(py) * whole.width + px) * 3 + c];
        }
    return out;
}

TEST(LibraryBytesPicture, AreasDecodeExactlyAsTheWholePicture)
{
    for (const char* name : {"wide.webp", "lossy.webp", "lossy_alpha.webp", "lossless.webp", "lossless_alpha.webp"})
    {
        const std::vector<unsigned char> file = ReadBytes(PictureFixture(name));
        const RgbPixels whole = WholeRgb("webp", file);
        ASSERT_FALSE(whole.data.empty()) << name;
        LibraryBytesPicture picture;
        ASSERT_TRUE(picture.Open(DecoderLibrary("webp"), file)) << name;
        EXPECT_EQ(picture.Width(), whole.width) << name;
        EXPECT_EQ(picture.Height(), whole.height) << name;
        const int w = whole.width, h = whole.height;
        const PixelArea areas[] = {
            {0, 0, 48, 56},          {w / 2, h / 3, 48, 56},  {17, 33, 51, 37},       {w - 49, h - 57, 49, 57},
            {w / 3 + 1, 1, 3, 2},    {-10, -5, 48, 56},       {w - 30, h - 20, 48, 56}, {w + 5, 0, 48, 56},
            {0, 0, w, h},
        };
        for (const PixelArea& area : areas)
            EXPECT_EQ(picture.DecodeArea(area).data, AreaOf(whole, area).data)
                << name << " at " << area.x << "," << area.y << " " << area.width << "x" << area.height;
    }
}

// libwebp's scaling averages too: a view close to the program's own
// average, at exactly the size asked for.
TEST(LibraryBytesPicture, ScaledByTheLibraryToTheSizeShown)
{
    const std::vector<unsigned char> file = ReadBytes(PictureFixture("wide.webp"));
    LibraryBytesPicture picture;
    ASSERT_TRUE(picture.Open(DecoderLibrary("webp"), file));
    const RgbPixels whole = WholeRgb("webp", file);
    // At full size the picture is the whole decode's.
    EXPECT_EQ(picture.Scaled({1, 1}).data, whole.data);
    for (const ViewScale scale : {ViewScale{1, 3}, ViewScale{5, 6}, ViewScale{3, 8}})
    {
        const int width = ScaledLength(whole.width, scale), height = ScaledLength(whole.height, scale);
        const RgbPixels scaled = picture.DecodeScaled(width, height);
        EXPECT_EQ(picture.Scaled(scale).data, scaled.data);
        ASSERT_EQ(scaled.width, width);
        ASSERT_EQ(scaled.height, height);
        ASSERT_EQ(scaled.data.size(), size_t(width) * height * 3);
        const RgbPixels averaged = AreaAverage(whole.View(), scale, 0, 0, width, height);
        double difference = 0;
        for (size_t i = 0; i < scaled.data.size(); ++i)
            difference += std::abs(scaled.data[i] - averaged.data[i]);
        EXPECT_LT(difference / double(scaled.data.size()), 3.0) << scale.numerator << "/" << scale.denominator;
    }
}

// An animation is drawn whole on its canvas, by the toolkit's path; a file
// that is not a WebP picture is not held, nor any picture by a library that
// decodes none in parts.
TEST(LibraryBytesPicture, AnimationsAndOtherFilesAreNotHeld)
{
    const PictureDecoder& webp = DecoderLibrary("webp");
    LibraryBytesPicture picture;
    EXPECT_FALSE(picture.Open(webp, ReadBytes(PictureFixture("animated.webp"))));
    EXPECT_FALSE(picture.Open(webp, ReadBytes(PictureFixture("odd.heic"))));
    EXPECT_FALSE(picture.Open(webp, {}));
    EXPECT_FALSE(picture.Open(DecoderLibrary("heif"), ReadBytes(PictureFixture("odd.heic"))));
}

TEST(HeldLibraryPicture, HoldsThePictureAsTheWholeDecodeGivesIt)
{
    for (const char* name : {"wavefronts.heic", "grid_turned.heic", "alpha.heic", "ten_bit.heic", "odd.avif",
                             "alpha.avif"})
    {
        const std::vector<unsigned char> file = ReadBytes(PictureFixture(name));
        const RgbPixels whole = WholeRgb("heif", file);
        HeldLibraryPicture held;
        ASSERT_TRUE(held.Decode(DecoderLibrary("heif"), file)) << name;
        const RgbView view = held.View();
        ASSERT_EQ(view.width, whole.width) << name;
        ASSERT_EQ(view.height, whole.height) << name;
        EXPECT_GE(view.RowBytes(), size_t(view.width) * 3) << name;
        bool same = true;
        for (int y = 0; y < view.height; ++y)
            same = same && std::equal(view.data + size_t(y) * view.RowBytes(),
                                      view.data + size_t(y) * view.RowBytes() + size_t(view.width) * 3,
                                      whole.data.begin() + std::ptrdiff_t(y) * whole.width * 3);
        EXPECT_TRUE(same) << name;
    }
}

TEST(HeldLibraryPicture, RefusesWhatTheWholeDecodeRefuses)
{
    const PictureDecoder& heif = DecoderLibrary("heif");
    HeldLibraryPicture held;
    EXPECT_FALSE(held.Decode(heif, ReadBytes(std::string(LUMBRAKE_REFUSED_FILES) + "/heic_claims_900_megapixels.heic")));
    EXPECT_EQ(held.View().data, nullptr);
    // WebP's library holds no pictures.
    EXPECT_FALSE(held.Decode(DecoderLibrary("webp"), ReadBytes(PictureFixture("wide.webp"))));
    std::vector<unsigned char> cut = ReadBytes(PictureFixture("wavefronts.heic"));
    cut.resize(cut.size() / 2);
    EXPECT_FALSE(held.Decode(heif, cut));
}

} // namespace
