// SPDX-License-Identifier: MIT
// The decoder follows libheif's calls: a new decoder for each coded picture
// (a tile of a grid is one), the picture's stream pushed as NAL units each
// after a 4-byte length (its parameter sets first), then one decode. The
// picture it gives libheif is libde265's planes as they are, with the
// stream's colour description, as libheif's own libde265 decoder gives it.
#include "decoders/ThreadedHevcDecoder.h"

#include "formats/ByteReader.h"

#include <libde265/de265.h>
#include <libheif/heif.h>
#include <libheif/heif_plugin.h>

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <cstring>
#include <mutex>
#include <new>

const char THREADED_HEVC_DECODER_ID[] = "lumbrake-threaded-libde265";

namespace
{

// libde265's own bound on worker threads.
const int MOST_DE265_THREADS = 32;

// Below libheif's own libde265 decoder (100): this one is used only where
// a decode asks for it by name.
const int PRIORITY = 50;

std::atomic<int> g_threadsPerPicture{1};

const char EMPTY[] = "";
const char SUCCESS[] = "Success";

heif_error Ok()
{
    return {heif_error_Ok, heif_suberror_Unspecified, SUCCESS};
}

heif_error PluginError(heif_suberror_code subcode)
{
    return {heif_error_Decoder_plugin_error, subcode, EMPTY};
}

struct Decoder
{
    de265_decoder_context* context = nullptr;
    bool strict = false;
};

const char* PluginName()
{
    return "libde265 HEVC decoder on several threads";
}

void InitPlugin()
{
    de265_init();
}

void DeinitPlugin()
{
    de265_free();
}

int SupportsFormat(heif_compression_format format)
{
    return format == heif_compression_HEVC ? PRIORITY : 0;
}

heif_error NewDecoder(void** raw)
{
    // libheif calls this from C: nothing may throw out of it.
    Decoder* decoder = new (std::nothrow) Decoder;
    if (decoder)
        decoder->context = de265_new_decoder();
    if (!decoder || !decoder->context)
    {
        delete decoder;
        return {heif_error_Memory_allocation_error, heif_suberror_Unspecified, EMPTY};
    }
    // The threads end with the decoder, which libheif frees after its one
    // picture.
    de265_start_worker_threads(decoder->context, g_threadsPerPicture.load());
    *raw = decoder;
    return Ok();
}

void FreeDecoder(void* raw)
{
    Decoder* decoder = static_cast<Decoder*>(raw);
    de265_free_decoder(decoder->context);
    delete decoder;
}

void SetStrictDecoding(void* raw, int strict)
{
    static_cast<Decoder*>(raw)->strict = strict != 0;
}

heif_error PushData(void* raw, const void* data, size_t size)
{
    Decoder* decoder = static_cast<Decoder*>(raw);
    ByteReader units(static_cast<const unsigned char*>(data), size);
    while (units.Left() > 0)
    {
        const uint32_t length = units.BE32();
        const unsigned char* unit = units.Here();
        if (!units.Ok() || length > uint32_t(INT32_MAX) || !units.Skip(length))
            return PluginError(heif_suberror_End_of_data);
        de265_push_NAL(decoder->context, unit, int(length), 0, nullptr);
    }
    return Ok();
}

// libde265's planes copied into a new libheif picture of the same layout.
heif_error CopyPlanes(const de265_image* decoded, heif_image** image)
{
    const de265_chroma chroma = de265_get_chroma_format(decoded);
    const bool mono = chroma == de265_chroma_mono;
    heif_error error =
        heif_image_create(de265_get_image_width(decoded, 0), de265_get_image_height(decoded, 0),
                          mono ? heif_colorspace_monochrome : heif_colorspace_YCbCr, heif_chroma(chroma), image);
    if (error.code != heif_error_Ok)
        return error;
    const heif_channel channels[3] = {heif_channel_Y, heif_channel_Cb, heif_channel_Cr};
    const int bits = de265_get_bits_per_pixel(decoded, 0);
    for (int c = 0; c < (mono ? 1 : 3); ++c)
    {
        const int width = de265_get_image_width(decoded, c);
        const int height = de265_get_image_height(decoded, c);
        if (de265_get_bits_per_pixel(decoded, c) != bits)
            error = {heif_error_Unsupported_feature, heif_suberror_Unsupported_color_conversion,
                     "Channels with different number of bits per pixel are not supported"};
        else if (width <= 0 || height <= 0)
            error = PluginError(heif_suberror_Invalid_image_size);
        else
            error = heif_image_add_plane(*image, channels[c], width, height, bits);
        if (error.code != heif_error_Ok)
        {
            heif_image_release(*image);
            *image = nullptr;
            return error;
        }
        int fromStride = 0, toStride = 0;
        const uint8_t* from = de265_get_image_plane(decoded, c, &fromStride);
        uint8_t* to = heif_image_get_plane(*image, channels[c], &toStride);
        const size_t rowBytes = size_t(width) * size_t((bits + 7) / 8);
        for (int y = 0; y < height; ++y)
            std::memcpy(to + size_t(y) * size_t(toStride), from + size_t(y) * size_t(fromStride), rowBytes);
    }
    return Ok();
}

// The stream's colour description on the picture. A value libheif does
// not know is a warning on the picture, or with strict decoding the end of
// the decode.
heif_error DescribeColour(const Decoder& decoder, const de265_image* decoded, heif_image* image)
{
    heif_color_profile_nclx* nclx = heif_nclx_color_profile_alloc();
    if (!nclx)
        return {heif_error_Memory_allocation_error, heif_suberror_Unspecified, EMPTY};
    const heif_error settings[] = {
        heif_nclx_color_profile_set_color_primaries(nclx, uint16_t(de265_get_image_colour_primaries(decoded))),
        heif_nclx_color_profile_set_transfer_characteristics(
            nclx, uint16_t(de265_get_image_transfer_characteristics(decoded))),
        heif_nclx_color_profile_set_matrix_coefficients(nclx,
                                                        uint16_t(de265_get_image_matrix_coefficients(decoded))),
    };
    for (const heif_error& setting : settings)
    {
        if (setting.code == heif_error_Ok)
            continue;
        if (decoder.strict)
        {
            heif_nclx_color_profile_free(nclx);
            return setting;
        }
        heif_image_add_decoding_warning(image, setting);
    }
    nclx->full_range_flag = uint8_t(de265_get_image_full_range_flag(decoded) != 0);
    heif_image_set_nclx_color_profile(image, nclx);
    heif_nclx_color_profile_free(nclx);
    return Ok();
}

// Whether libde265 met damage in the stream, rather than only telling how
// it decodes it. A damaged stream decodes from samples and block data
// libde265 never wrote, to other pixels at every decode: such a picture
// is refused, as a damaged JPEG is, rather than shown with what the
// memory held.
bool MetDamage(de265_decoder_context* context)
{
    bool damaged = false;
    for (de265_error warning = de265_get_warning(context); warning != DE265_OK;
         warning = de265_get_warning(context))
        damaged = damaged || (warning != DE265_WARNING_NO_WPP_CANNOT_USE_MULTITHREADING &&
                              warning != DE265_WARNING_NUMBER_OF_THREADS_LIMITED_TO_MAXIMUM);
    return damaged;
}

// Decodes what was pushed; the last picture the stream gives is the one.
heif_error DecodeImage(void* raw, heif_image** image)
{
    Decoder* decoder = static_cast<Decoder*>(raw);
    *image = nullptr;
    de265_flush_data(decoder->context);
    int more = 0;
    do
    {
        more = 0;
        if (de265_decode(decoder->context, &more) != DE265_OK)
            break;
        const de265_image* decoded = de265_get_next_picture(decoder->context);
        if (!decoded)
            continue;
        heif_image_release(*image);
        heif_error error = CopyPlanes(decoded, image);
        if (error.code == heif_error_Ok)
            error = DescribeColour(*decoder, decoded, *image);
        de265_release_next_picture(decoder->context);
        if (error.code != heif_error_Ok)
        {
            heif_image_release(*image);
            *image = nullptr;
            return error;
        }
    } while (more);
    if (MetDamage(decoder->context))
    {
        heif_image_release(*image);
        *image = nullptr;
    }
    return *image ? Ok() : PluginError(heif_suberror_Unspecified);
}

const heif_decoder_plugin PLUGIN = {
    3, // with set_strict_decoding and id_name
    PluginName,
    InitPlugin,
    DeinitPlugin,
    SupportsFormat,
    NewDecoder,
    FreeDecoder,
    PushData,
    DecodeImage,
    SetStrictDecoding,
    THREADED_HEVC_DECODER_ID,
};

} // namespace

bool RegisterThreadedHevcDecoder()
{
    static std::once_flag once;
    static bool registered = false;
    std::call_once(once, [] { registered = heif_register_decoder_plugin(&PLUGIN).code == heif_error_Ok; });
    return registered;
}

void SetHevcThreadsPerPicture(int threads)
{
    g_threadsPerPicture.store(std::clamp(threads, 1, MOST_DE265_THREADS));
}
