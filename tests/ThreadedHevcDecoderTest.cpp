// SPDX-License-Identifier: MIT
// The HEVC decoder on several threads gives libheif the pictures libheif's
// own libde265 decoder gives, sample for sample, with one thread or many,
// and fails where it fails.
#include "decoders/ThreadedHevcDecoder.h"

#include "LibraryFixtures.h"
#include "TempDir.h"

#include <libheif/heif.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{

// libheif's own libde265 decoder, by its id.
const char LIBHEIF_DECODER_ID[] = "libde265";

struct Decoded
{
    bool ok = false;
    int width = 0;
    int height = 0;
    std::vector<unsigned char> rows; // interleaved RGBA, 8 bits
};

// Runs the file through libheif with the decoder named by decoderId. The steps are joined by &&,
// so the first to fail skips the rest and the result keeps ok false, size 0 and no rows; the
// releases at the end run either way.
Decoded DecodeWith(const std::vector<unsigned char>& file, const char* decoderId)
{
    Decoded decoded;
    heif_context* context = heif_context_alloc();
    heif_image_handle* handle = nullptr;
    heif_image* image = nullptr;
    heif_decoding_options* options = heif_decoding_options_alloc();
    // Brings ten-bit pictures down to 8 bits, which the row copy of 4 bytes per pixel relies on.
    options->convert_hdr_to_8bit = 1;
    options->decoder_id = decoderId;
    // The context reads from the caller's own bytes, which must therefore stay until
    // heif_context_free.
    if (heif_context_read_from_memory_without_copy(context, file.data(), file.size(), nullptr).code ==
            heif_error_Ok &&
        heif_context_get_primary_image_handle(context, &handle).code == heif_error_Ok &&
        heif_decode_image(handle, &image, heif_colorspace_RGB, heif_chroma_interleaved_RGBA, options).code ==
            heif_error_Ok)
    {
        int stride = 0;
        const uint8_t* plane = heif_image_get_plane_readonly(image, heif_channel_interleaved, &stride);
        decoded.width = heif_image_get_width(image, heif_channel_interleaved);
        decoded.height = heif_image_get_height(image, heif_channel_interleaved);
        // A row in the plane may be longer than its pixels: only width * 4 bytes are copied from
        // each stride, so padding bytes cannot make two equal pictures differ.
        for (int y = 0; y < decoded.height; ++y)
            decoded.rows.insert(decoded.rows.end(), plane + size_t(y) * size_t(stride),
                                plane + size_t(y) * size_t(stride) + size_t(decoded.width) * 4);
        decoded.ok = true;
    }
    heif_image_release(image);
    heif_image_handle_release(handle);
    heif_decoding_options_free(options);
    heif_context_free(context);
    return decoded;
}

// The file with its last coded bytes gone, as a download cut short.
std::vector<unsigned char> CutShort(std::vector<unsigned char> file)
{
    // Drops the last third, rounded down: 1000 bytes become 667.
    file.resize(file.size() - file.size() / 3);
    return file;
}

// The same pictures, sample for sample, on any number of threads; but a
// stream libde265 finds damage in, which libheif's own decoder decodes from
// memory it never wrote (to other pixels each time), is refused.
TEST(ThreadedHevcDecoder, GivesWhatLibheifsOwnDecoderGives)
{
    ASSERT_TRUE(RegisterThreadedHevcDecoder());
    struct Case
    {
        const char* name;
        std::vector<unsigned char> file;
        bool decodes;
        bool damaged = false;
    };
    const Case cases[] = {
        {"one_picture_in_wavefronts", ReadBytes(PictureFixture("wavefronts.heic")), true},
        {"grid_of_one_tile", ReadBytes(PictureFixture("odd.heic")), true},
        {"grid_of_nine_tiles", ReadBytes(PictureFixture("grid_turned.heic")), true},
        {"tile_overlay", ReadBytes(PictureFixture("grid_overlay_tile.heic")), true},
        {"with_alpha", ReadBytes(PictureFixture("alpha.heic")), true},
        {"ten_bits", ReadBytes(PictureFixture("ten_bit.heic")), true},
        {"cut_short", CutShort(ReadBytes(PictureFixture("wavefronts.heic"))), false},
        // Found by the fuzzer: libde265 warns of blocks outside the picture
        // and sub-streams that do not end.
        {"damaged",
         ReadBytes(std::string(LUMBRAKE_FUZZ_CORPUS) + "/corner/heic_wavefronts_damaged_decode_from_unwritten_memory"),
         true, true},
    };
    for (int threads : {1, 4, 32})
    {
        SetHevcThreadsPerPicture(threads);
        for (const Case& c : cases)
        {
            const std::string name = std::string(c.name) + ", threads " + std::to_string(threads);
            const Decoded theirs = DecodeWith(c.file, LIBHEIF_DECODER_ID);
            const Decoded ours = DecodeWith(c.file, THREADED_HEVC_DECODER_ID);
            EXPECT_EQ(theirs.ok, c.decodes) << name;
            if (c.damaged)
            {
                EXPECT_FALSE(ours.ok) << name;
                continue;
            }
            ASSERT_EQ(ours.ok, theirs.ok) << name;
            EXPECT_EQ(ours.width, theirs.width) << name;
            EXPECT_EQ(ours.height, theirs.height) << name;
            EXPECT_TRUE(ours.rows == theirs.rows) << name;
        }
    }
    SetHevcThreadsPerPicture(1);
}

} // namespace
