// SPDX-License-Identifier: MIT
// libheif's HEVC pictures decoded by libde265 on several threads. libheif's
// own libde265 decoder starts one worker thread per picture and offers no
// way to ask for more, so a picture coded as one image (as some phones and
// most converters write them) decodes on one core. This decoder gives the
// same pictures, sample for sample; libheif uses it when a decode's options
// name THREADED_HEVC_DECODER_ID.
#ifndef LUMBRAKE_DECODERS_THREADEDHEVCDECODER_H
#define LUMBRAKE_DECODERS_THREADEDHEVCDECODER_H

extern const char THREADED_HEVC_DECODER_ID[];

// Makes the decoder known to libheif, once in the process; false when
// libheif refuses it, and then its own decoder is the one to use. Safe to
// call from any thread, before any decode.
bool RegisterThreadedHevcDecoder();

// How many of libde265's worker threads each picture decoded from now on
// gets: 1 to 32 (libde265's most).
void SetHevcThreadsPerPicture(int threads);

#endif
