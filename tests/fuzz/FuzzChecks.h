// SPDX-License-Identifier: MIT
// What must hold for any input to the program's own file readers. Each check
// runs the reader on the bytes and returns what went wrong, or "" when all
// holds. The fuzzers abort on a non-empty answer; the ordinary test suite
// runs every file of their corpus through the same checks.
#ifndef LUMBRAKE_TESTS_FUZZCHECKS_H
#define LUMBRAKE_TESTS_FUZZCHECKS_H

#include <cstddef>
#include <cstdint>
#include <string>

// The sprite handler, asked and loading from a memory stream.
std::string CheckSpriteReader(const uint8_t* data, size_t size);

// The bytes as user.reg text, read for the game's key, and the game folder
// and last login taken from its values.
std::string CheckWineRegistryReader(const uint8_t* data, size_t size);

// The corner decoder on the bytes as a file, against the toolkit's full load
// of the same bytes: where both succeed, the pixels must be the same; and
// the same for the window's own WebP and HEIF decoders.
std::string CheckCornerDecoder(const uint8_t* data, size_t size);

// The bytes as a picture file read the way a batch run reads it: the corner
// decoder, then every picture handler in the program's order. Anything may
// fail to load; nothing may crash, and a loaded picture gives a portrait.
std::string CheckBatchPicture(const uint8_t* data, size_t size);

// The bytes as the payload of a JPEG's APP1 segment, read for the Exif
// orientation tag the window turns photos by.
std::string CheckExifOrientation(const uint8_t* data, size_t size);

#endif
