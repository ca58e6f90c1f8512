// SPDX-License-Identifier: MIT
// WebP pictures through libwebp: lossy, lossless, with or without alpha;
// of an animation, the first frame as it is shown.
#include "formats/DecodedPicture.h"
#include "decoders/PictureBuffers.h"

#include <algorithm>
#include <cstdlib>

#include <webp/decode.h>
#include <webp/demux.h>

namespace
{

// A crop ending right at an area's edge would change the area's last row
// and column, and one starting there its first: the decoder's upsampling
// and filters take the crop's edges for the picture's. A few rows and
// columns more on each side keep the area as a whole decode gives it, and
// still decode only the rows the area needs.
const int CROP_MARGIN = 16;

// The first frame of an animation, drawn on its canvas as a viewer first
// shows it; the canvas is RGBA.
int DecodeFirstFrame(const unsigned char* data, size_t size, int width, int height, bool hasAlpha,
                     DecodedPicture* picture)
{
    WebPAnimDecoderOptions options;
    if (!WebPAnimDecoderOptionsInit(&options))
        return PICTURE_NOT_DECODED;
    options.color_mode = MODE_RGBA;
    const WebPData whole = {data, size};
    WebPAnimDecoder* decoder = WebPAnimDecoderNew(&whole, &options);
    if (!decoder)
        return PICTURE_NOT_DECODED;
    WebPAnimInfo info;
    uint8_t* canvas = nullptr;
    int timestamp = 0;
    const bool done = WebPAnimDecoderGetInfo(decoder, &info) &&
                      WebPAnimDecoderGetNext(decoder, &canvas, &timestamp) &&
                      int(info.canvas_width) >= width && int(info.canvas_height) >= height &&
                      CopyPixels(canvas, size_t(info.canvas_width) * 4, 4, width, height, *picture);
    // The canvas always has alpha; the picture only when the file says so.
    if (done && !hasAlpha)
    {
        std::free(picture->alpha);
        picture->alpha = nullptr;
    }
    WebPAnimDecoderDelete(decoder);
    return done ? PICTURE_DECODED : PICTURE_NOT_DECODED;
}

// The still picture in features decoded into rows of our own, RGB or RGBA:
// the area [left, left + width) x [top, top + height), or with scaled the
// whole picture at width x height. Null on failure; free() it.
unsigned char* DecodeRows(const unsigned char* data, size_t size, WebPDecoderConfig& config, int channels,
                          bool scaled, int left, int top, int width, int height)
{
    const WebPBitstreamFeatures& features = config.input;
    if (scaled)
    {
        config.options.use_scaling = 1;
        config.options.scaled_width = width;
        config.options.scaled_height = height;
    }
    else if (left > 0 || top > 0 || width < features.width || height < features.height)
    {
        config.options.use_cropping = 1;
        config.options.crop_left = left;
        config.options.crop_top = top;
        config.options.crop_width = width;
        config.options.crop_height = height;
    }
    const size_t stride = size_t(width) * size_t(channels);
    unsigned char* rows = static_cast<unsigned char*>(std::malloc(stride * size_t(height)));
    if (!rows)
        return nullptr;
    config.output.colorspace = channels == 4 ? MODE_RGBA : MODE_RGB;
    config.output.is_external_memory = 1;
    config.output.u.RGBA.rgba = rows;
    config.output.u.RGBA.stride = int(stride);
    config.output.u.RGBA.size = stride * size_t(height);
    // A worker thread pays only on a whole picture.
    config.options.use_threads = !config.options.use_cropping;
    if (WebPDecode(data, size, &config) != VP8_STATUS_OK)
    {
        std::free(rows);
        return nullptr;
    }
    return rows;
}

// The features of a still picture; false for an animation or a damaged file.
bool StillFeatures(const unsigned char* data, size_t size, WebPDecoderConfig& config)
{
    return WebPInitDecoderConfig(&config) && WebPGetFeatures(data, size, &config.input) == VP8_STATUS_OK &&
           !config.input.has_animation;
}

int DecodeWebp(const unsigned char* data, size_t size, int cornerWidth, int cornerHeight,
               PlausibleClaimFunction plausible, DecodedPicture* picture)
{
    *picture = {};
    WebPDecoderConfig config;
    if (!WebPInitDecoderConfig(&config) || WebPGetFeatures(data, size, &config.input) != VP8_STATUS_OK)
        return PICTURE_NOT_DECODED;
    const WebPBitstreamFeatures& features = config.input;
    if (!plausible(features.width, features.height, size))
        return PICTURE_NOT_DECODED;
    const int width = WantedSide(features.width, cornerWidth);
    const int height = WantedSide(features.height, cornerHeight);
    if (features.has_animation)
        return DecodeFirstFrame(data, size, width, height, features.has_alpha, picture);

    // Decoded into a buffer of our own: for a whole picture without alpha
    // it is the picture's, with no copy. Sides are at most 16383 pixels.
    const int channels = features.has_alpha ? 4 : 3;
    const int decodedWidth = WantedSide(features.width, cornerWidth > 0 ? width + CROP_MARGIN : 0);
    const int decodedHeight = WantedSide(features.height, cornerHeight > 0 ? height + CROP_MARGIN : 0);
    unsigned char* rows = DecodeRows(data, size, config, channels, false, 0, 0, decodedWidth, decodedHeight);
    if (!rows)
        return PICTURE_NOT_DECODED;
    if (channels == 3 && decodedWidth == width && decodedHeight == height)
    {
        *picture = {width, height, rows, nullptr};
        return PICTURE_DECODED;
    }
    const bool copied = CopyPixels(rows, size_t(decodedWidth) * channels, channels, width, height, *picture);
    std::free(rows);
    return copied ? PICTURE_DECODED : PICTURE_NOT_DECODED;
}

int StillSize(const unsigned char* data, size_t size, PlausibleClaimFunction plausible, int* width, int* height)
{
    WebPDecoderConfig config;
    if (!StillFeatures(data, size, config) || !plausible(config.input.width, config.input.height, size))
        return PICTURE_NOT_DECODED;
    *width = config.input.width;
    *height = config.input.height;
    return PICTURE_DECODED;
}

int DecodeScaled(const unsigned char* data, size_t size, int width, int height, DecodedPicture* picture)
{
    *picture = {};
    WebPDecoderConfig config;
    if (width <= 0 || height <= 0 || !StillFeatures(data, size, config) || width > config.input.width ||
        height > config.input.height)
        return PICTURE_NOT_DECODED;
    unsigned char* rows = DecodeRows(data, size, config, 3, true, 0, 0, width, height);
    if (!rows)
        return PICTURE_NOT_DECODED;
    *picture = {width, height, rows, nullptr};
    return PICTURE_DECODED;
}

int DecodeArea(const unsigned char* data, size_t size, int left, int top, int width, int height,
               DecodedPicture* picture)
{
    *picture = {};
    WebPDecoderConfig config;
    if (!StillFeatures(data, size, config))
        return PICTURE_NOT_DECODED;
    const WebPBitstreamFeatures& features = config.input;
    if (left < 0 || top < 0 || width <= 0 || height <= 0 || left > features.width - width ||
        top > features.height - height)
        return PICTURE_NOT_DECODED;
    // The crop starts CROP_MARGIN before the area as well, on an even
    // pixel, where chroma samples start.
    const int cropLeft = std::max(0, left - CROP_MARGIN) & ~1;
    const int cropTop = std::max(0, top - CROP_MARGIN) & ~1;
    const int cropWidth = std::min(features.width, left + width + CROP_MARGIN) - cropLeft;
    const int cropHeight = std::min(features.height, top + height + CROP_MARGIN) - cropTop;
    unsigned char* rows = DecodeRows(data, size, config, 3, false, cropLeft, cropTop, cropWidth, cropHeight);
    if (!rows)
        return PICTURE_NOT_DECODED;
    const size_t stride = size_t(cropWidth) * 3;
    const bool copied = CopyPixels(rows + size_t(top - cropTop) * stride + size_t(left - cropLeft) * 3, stride, 3,
                                   width, height, *picture);
    std::free(rows);
    return copied ? PICTURE_DECODED : PICTURE_NOT_DECODED;
}

} // namespace

extern "C" const PictureDecoder* lumbrake_webp_decoder(void)
{
    static const PictureDecoder DECODER = [] {
        PictureDecoder decoder = {};
        decoder.decode = DecodeWebp;
        decoder.size = StillSize;
        decoder.decodeScaled = DecodeScaled;
        decoder.decodeArea = DecodeArea;
        return decoder;
    }();
    return &DECODER;
}
