// SPDX-License-Identifier: MIT
// libheif's own time for a picture, decoded as the program decodes it: read
// from memory, the primary picture, 8-bit interleaved RGB, the tiles on as
// many threads as the machine has cores; each picture by libheif's own
// libde265 decoder, on one thread (the program's own decoder gives a
// picture coded whole all the cores). The window benchmark's reference
// for HEIF pictures:
//   heif-decode picture.heic
#include <libheif/heif.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <thread>
#include <vector>

int main(int argc, char** argv)
{
    if (argc != 2)
        return 2;
    std::ifstream file(argv[1], std::ios::binary);
    const std::vector<char> bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    heif_context* context = heif_context_alloc();
    heif_context_set_max_decoding_threads(context, int(std::max(1u, std::thread::hardware_concurrency())));
    heif_image_handle* handle = nullptr;
    heif_image* image = nullptr;
    heif_decoding_options* options = heif_decoding_options_alloc();
    options->convert_hdr_to_8bit = 1;
    const bool decoded =
        heif_context_read_from_memory_without_copy(context, bytes.data(), bytes.size(), nullptr).code ==
            heif_error_Ok &&
        heif_context_get_primary_image_handle(context, &handle).code == heif_error_Ok &&
        heif_decode_image(handle, &image, heif_colorspace_RGB,
                          heif_image_handle_has_alpha_channel(handle) ? heif_chroma_interleaved_RGBA
                                                                      : heif_chroma_interleaved_RGB,
                          options)
                .code == heif_error_Ok;
    heif_image_release(image);
    heif_decoding_options_free(options);
    heif_image_handle_release(handle);
    heif_context_free(context);
    if (!decoded)
        std::fprintf(stderr, "heif-decode: %s was not decoded\n", argv[1]);
    return decoded ? 0 : 1;
}
