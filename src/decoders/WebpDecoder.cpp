// SPDX-License-Identifier: MIT
// WebP pictures through libwebp: lossy, lossless, with or without alpha;
// of an animation, the first frame as it is shown.
#include "formats/DecodedPicture.h"
#include "decoders/PictureBuffers.h"

#include <cstdlib>

#include <webp/decode.h>
#include <webp/demux.h>

namespace
{

// A crop ending right at the corner would change the corner's last row and
// column: the decoder's upsampling then takes the crop's edge for the
// picture's edge. A few rows and columns more keep the corner as a whole
// decode gives it, and still decode only the rows the corner needs.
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

} // namespace

extern "C" int LumbrakeDecodeWebp(const unsigned char* data, size_t size, int cornerWidth, int cornerHeight,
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
    if (decodedWidth < features.width || decodedHeight < features.height)
    {
        config.options.use_cropping = 1;
        config.options.crop_left = 0;
        config.options.crop_top = 0;
        config.options.crop_width = decodedWidth;
        config.options.crop_height = decodedHeight;
    }
    const size_t stride = size_t(decodedWidth) * channels;
    unsigned char* rows = static_cast<unsigned char*>(std::malloc(stride * decodedHeight));
    if (!rows)
        return PICTURE_NOT_DECODED;
    config.output.colorspace = channels == 4 ? MODE_RGBA : MODE_RGB;
    config.output.is_external_memory = 1;
    config.output.u.RGBA.rgba = rows;
    config.output.u.RGBA.stride = int(stride);
    config.output.u.RGBA.size = stride * decodedHeight;
    // A worker thread pays only on a whole picture.
    config.options.use_threads = !config.options.use_cropping;
    if (WebPDecode(data, size, &config) != VP8_STATUS_OK)
    {
        std::free(rows);
        return PICTURE_NOT_DECODED;
    }
    if (channels == 3 && decodedWidth == width && decodedHeight == height)
    {
        *picture = {width, height, rows, nullptr};
        return PICTURE_DECODED;
    }
    const bool copied = CopyPixels(rows, stride, channels, width, height, *picture);
    std::free(rows);
    return copied ? PICTURE_DECODED : PICTURE_NOT_DECODED;
}
