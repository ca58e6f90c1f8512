// SPDX-License-Identifier: MIT
// HEIF pictures through libheif: HEIC (libde265) and AVIF (dav1d), the
// primary picture, turned and mirrored as the file says, brought to 8 bits.
#include "formats/DecodedPicture.h"
#include "decoders/HeifCanvas.h"
#include "decoders/PictureBuffers.h"
#include "decoders/ThreadedHevcDecoder.h"
#include "host/Threads.h"

#include <libheif/heif.h>

#include <algorithm>
#include <new>
#include <thread>

namespace
{

// libheif's own bound on a picture's sides, set rather than left to the
// library's default: the pixel-claim rule bounds the area, this the
// shape, and both hold for every tile of a tiled picture too.
const int MAX_HEIF_SIDE = 32768;

// The library's handles for one decode, freed together.
class HeifDecoding
{
public:
    HeifDecoding() : m_context(heif_context_alloc()), m_options(heif_decoding_options_alloc()) {}
    ~HeifDecoding()
    {
        heif_image_release(m_image);
        heif_image_handle_release(m_handle);
        heif_decoding_options_free(m_options);
        heif_context_free(m_context);
    }
    HeifDecoding(const HeifDecoding&) = delete;
    HeifDecoding& operator=(const HeifDecoding&) = delete;

    bool Open(const unsigned char* data, size_t size)
    {
        if (!m_context || !m_options)
            return false;
        heif_context_set_maximum_image_size_limit(m_context, MAX_HEIF_SIDE);
        // A phone's picture is a grid of tiles, each decoded on a thread
        // of its own: as many at once as the machine has cores.
        heif_context_set_max_decoding_threads(m_context, int(Cores()));
        return heif_context_read_from_memory_without_copy(m_context, data, size, nullptr).code == heif_error_Ok &&
               heif_context_get_primary_image_handle(m_context, &m_handle).code == heif_error_Ok;
    }

    // The size the decoder allocates for, before any turn or crop.
    int StoredWidth() const { return heif_image_handle_get_ispe_width(m_handle); }
    int StoredHeight() const { return heif_image_handle_get_ispe_height(m_handle); }
    bool HasAlpha() const { return heif_image_handle_has_alpha_channel(m_handle) != 0; }

    // The interleaved 8-bit rows of the upright picture; null on failure.
    const unsigned char* Decode(bool alpha, int& width, int& height, int& stride)
    {
        m_options->convert_hdr_to_8bit = 1;
        if (RegisterThreadedHevcDecoder())
            m_options->decoder_id = THREADED_HEVC_DECODER_ID;
#if LIBHEIF_HAVE_VERSION(1, 16, 0)
        // Chroma is brought to full size by repeating each sample, as
        // libheif did before it could interpolate: the same picture gives
        // the same portrait whichever libheif a build has.
        m_options->color_conversion_options.preferred_chroma_upsampling_algorithm =
            heif_chroma_upsampling_nearest_neighbor;
        m_options->color_conversion_options.only_use_preferred_chroma_algorithm = 1;
#endif
        if (heif_decode_image(m_handle, &m_image, heif_colorspace_RGB,
                              alpha ? heif_chroma_interleaved_RGBA : heif_chroma_interleaved_RGB, m_options)
                .code != heif_error_Ok)
            return nullptr;
        width = heif_image_get_width(m_image, heif_channel_interleaved);
        height = heif_image_get_height(m_image, heif_channel_interleaved);
        if (heif_image_get_bits_per_pixel_range(m_image, heif_channel_interleaved) != 8)
            return nullptr;
        return heif_image_get_plane_readonly(m_image, heif_channel_interleaved, &stride);
    }

    // Frees all but the decoded picture, which needs neither the file nor
    // the library's handles.
    void KeepOnlyImage()
    {
        heif_image_handle_release(m_handle);
        heif_decoding_options_free(m_options);
        heif_context_free(m_context);
        m_handle = nullptr;
        m_options = nullptr;
        m_context = nullptr;
    }

private:
    heif_context* m_context;
    heif_decoding_options* m_options;
    heif_image_handle* m_handle = nullptr;
    heif_image* m_image = nullptr;
};

// Opens the file and holds it to the pixel-claim rule; false when it
// cannot be decoded or claims too much.
bool OpenPlausible(HeifDecoding& decoding, const unsigned char* data, size_t size, PlausibleClaimFunction plausible)
{
    if (!decoding.Open(data, size) || decoding.StoredWidth() <= 0 || decoding.StoredHeight() <= 0 ||
        !plausible(decoding.StoredWidth(), decoding.StoredHeight(), size))
        return false;
    // A picture of tiles or an overlay is allocated at the size its own
    // data states, and its tiles, inputs and alpha each at theirs: all of
    // them together are what the file claims.
    HeifCanvases canvases;
    if (!CountHeifCanvases(data, size, canvases) || !plausible(canvases.pixels, 1, size))
        return false;
    // The cores shared among the coded pictures decoded at once: a grid's
    // tiles take one each, a picture coded whole takes them all. (Another
    // decode running beside this one would share them differently, which
    // changes its speed and nothing else.)
    SetHevcThreadsPerPicture(int(Cores() / std::max<uint64_t>(1, std::min<uint64_t>(canvases.codedPictures, Cores()))));
    return true;
}

void ReleaseDecoding(void* decoding)
{
    delete static_cast<HeifDecoding*>(decoding);
}

int DecodeHeif(const unsigned char* data, size_t size, int cornerWidth, int cornerHeight,
               PlausibleClaimFunction plausible, DecodedPicture* picture)
{
    *picture = {};
    HeifDecoding decoding;
    if (!OpenPlausible(decoding, data, size, plausible))
        return PICTURE_NOT_DECODED;
    const bool alpha = decoding.HasAlpha();
    int width = 0, height = 0, stride = 0;
    const unsigned char* rows = decoding.Decode(alpha, width, height, stride);
    if (!rows || width <= 0 || height <= 0 || stride <= 0)
        return PICTURE_NOT_DECODED;
    return CopyPixels(rows, size_t(stride), alpha ? 4 : 3, WantedSide(width, cornerWidth),
                      WantedSide(height, cornerHeight), *picture)
               ? PICTURE_DECODED
               : PICTURE_NOT_DECODED;
}

int DecodeHeld(const unsigned char* data, size_t size, PlausibleClaimFunction plausible, HeldPicture* picture)
{
    *picture = {};
    HeifDecoding* decoding = new (std::nothrow) HeifDecoding;
    if (!decoding)
        return PICTURE_NOT_DECODED;
    int width = 0, height = 0, stride = 0;
    const unsigned char* rows =
        OpenPlausible(*decoding, data, size, plausible) ? decoding->Decode(false, width, height, stride) : nullptr;
    if (!rows || width <= 0 || height <= 0 || stride < width * 3)
    {
        delete decoding;
        return PICTURE_NOT_DECODED;
    }
    decoding->KeepOnlyImage();
    *picture = {width, height, size_t(stride), rows, decoding, ReleaseDecoding};
    return PICTURE_DECODED;
}

} // namespace

extern "C" const PictureDecoder* lumbrake_heif_decoder(void)
{
    static const PictureDecoder DECODER = [] {
        PictureDecoder decoder = {};
        decoder.decode = DecodeHeif;
        decoder.decodeHeld = DecodeHeld;
        return decoder;
    }();
    return &DECODER;
}
