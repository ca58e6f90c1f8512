// SPDX-License-Identifier: MIT
// libjpeg's error handling as this program wants it everywhere: an error
// jumps back to the caller's setjmp on failure, and warnings about damaged
// data are dropped instead of printed on standard error.
#ifndef LUMBRAKE_FORMATS_JPEGERRORS_H
#define LUMBRAKE_FORMATS_JPEGERRORS_H

#include <csetjmp>
#include <cstdio>

#include <jpeglib.h>

// Progressive and multi-scan pictures keep every coefficient of the whole
// picture in memory (two bytes per sample: about 72 MB for a 6000 x 4000
// photo). A header claiming far more fails instead of taking gigabytes.
const long MAX_JPEG_DECODER_BYTES = 512L * 1024 * 1024;

struct JpegErrors
{
    jpeg_error_mgr manager;
    std::jmp_buf failure;

    // For a compress or decompress struct's err field.
    jpeg_error_mgr* Install();
};

// A libjpeg decompressor with the error handling above, destroyed with the
// holder, after a failure's jump as after success. The caller sets the
// jump target, setjmp(errors.failure), in its own frame before Create(),
// so that a failure to create lands there too; every object with a
// destructor that the decoding uses is declared before the target.
struct JpegDecompressor
{
    JpegDecompressor() { info.err = errors.Install(); }
    // libjpeg destroys nothing of a struct never created (its mem is null).
    ~JpegDecompressor() { jpeg_destroy_decompress(&info); }
    JpegDecompressor(const JpegDecompressor&) = delete;
    JpegDecompressor& operator=(const JpegDecompressor&) = delete;

    // Creates the decompressor, held to MAX_JPEG_DECODER_BYTES.
    void Create()
    {
        jpeg_create_decompress(&info);
        info.mem->max_memory_to_use = MAX_JPEG_DECODER_BYTES;
    }

    jpeg_decompress_struct info{};
    JpegErrors errors;
};

#endif
