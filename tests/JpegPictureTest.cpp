// SPDX-License-Identifier: MIT
// Large JPEG pictures decoded at a scale, or only the area a capture needs.
#include "formats/JpegPicture.h"

#include "TestPictures.h"

#include <gtest/gtest.h>

#include <cstdio>

namespace
{

JpegLayout Layout(int hSampling, int vSampling, bool grey = false, bool progressive = false, int restartRows = 0)
{
    JpegLayout layout{300, 200};
    layout.hSampling = hSampling;
    layout.vSampling = vSampling;
    layout.grey = grey;
    layout.progressive = progressive;
    layout.restartRows = restartRows;
    return layout;
}

// A capture decodes only the area under the box; it must be exactly what
// the whole picture decoded gives there, whatever the layout, also at the
// picture's edges (black beyond them).
TEST(JpegPicture, AreasDecodeAsTheWholePictureDoes)
{
    const struct
    {
        const char* name;
        JpegLayout layout;
    } layouts[] = {
        {"4:2:0", Layout(2, 2)},         {"4:2:2", Layout(2, 1)},
        {"4:4:4", Layout(1, 1)},         {"grey", Layout(1, 1, true)},
        {"progressive", Layout(2, 2, false, true)}, {"restart markers", Layout(2, 2, false, false, 1)},
    };
    const PixelArea areas[] = {
        {0, 0, 48, 56},    {101, 77, 64, 75}, {17, 33, 1, 1},    {250, 150, 60, 60},
        {-10, -20, 48, 56}, {0, 0, 300, 200},  {299, 199, 5, 5}, {400, 10, 8, 8},
    };
    for (const auto& l : layouts)
    {
        const Bytes file = MakeJpeg(l.layout);
        const wxImage whole = DecodeWithToolkit(file);
        JpegPicture picture;
        ASSERT_TRUE(picture.Open(file)) << l.name;
        EXPECT_EQ(picture.Width(), 300);
        EXPECT_EQ(picture.Height(), 200);
        for (const PixelArea& area : areas)
        {
            const RgbPixels expected = AreaAverage(ViewOf(whole), {1, 1}, area.x, area.y, area.width, area.height);
            EXPECT_EQ(picture.DecodeArea(area).data, expected.data)
                << l.name << ": " << area.width << "x" << area.height << " at " << area.x << "," << area.y;
        }
    }
}

TEST(JpegPicture, EighthsDecodeAtLibjpegsScaledSizes)
{
    const Bytes file = MakeJpeg({300, 200});
    JpegPicture picture;
    ASSERT_TRUE(picture.Open(file));
    const RgbPixels full = picture.DecodeAtEighths(8);
    EXPECT_EQ(full.data, PixelsOf(DecodeWithToolkit(file)));
    const struct
    {
        int eighths, width, height;
    } sizes[] = {{4, 150, 100}, {3, 113, 75}, {2, 75, 50}, {1, 38, 25}};
    for (const auto& size : sizes)
    {
        const RgbPixels scaled = picture.DecodeAtEighths(size.eighths);
        EXPECT_EQ(scaled.width, size.width) << size.eighths;
        EXPECT_EQ(scaled.height, size.height) << size.eighths;
    }
}

TEST(JpegPicture, DamagedOrCmykPicturesAreLeftToTheToolkit)
{
    JpegPicture cmyk;
    ASSERT_TRUE(cmyk.Open(MakeJpeg({JpegLayout{64, 48, 2, 2, false, false, 0, true}})));
    EXPECT_FALSE(cmyk.HasPlainColours());
    JpegPicture plain;
    ASSERT_TRUE(plain.Open(MakeJpeg({64, 48})));
    EXPECT_TRUE(plain.HasPlainColours());

    // A second frame header inside the image data is an error to libjpeg,
    // as it is to the toolkit's reader.
    Bytes damaged = MakeJpeg({300, 200});
    const Bytes frameHeader = {0xFF, 0xC0, 0x00, 0x02};
    std::copy(frameHeader.begin(), frameHeader.end(), damaged.begin() + damaged.size() * 7 / 10);
    ASSERT_FALSE(DecodeWithToolkit(damaged).IsOk());
    JpegPicture picture;
    ASSERT_TRUE(picture.Open(damaged));
    EXPECT_TRUE(picture.DecodeAtEighths(2).data.empty());
}

} // namespace
