// SPDX-License-Identifier: MIT
// Portrait files (".mug"): a player's 48 x 56 picture as the game reads it.
//
//   struct PortraitFile {
//       char tag[4];      // offset 0: 'M' 'U' 'G' 0x00
//       uint8_t jpeg[];   // offset 4: one JFIF stream, SOI to EOI, 48 x 56,
//                         //           three components, written with the
//                         //           JPEG library's defaults (quality 75)
//   };
//
// Nothing follows the JPEG stream: no length field, no checksum.
//
// Written with libjpeg alone, exactly as the toolkit's JPEG handler writes a
// picture without options, so that a batch run needs no toolkit.
#ifndef LUMBRAKE_FORMATS_PORTRAITFILE_H
#define LUMBRAKE_FORMATS_PORTRAITFILE_H

#include "formats/RgbPixels.h"

#include <string>
#include <vector>

const int BOX_WIDTH = 48;
const int BOX_HEIGHT = 56;

const char PORTRAIT_TAG[4] = {'M', 'U', 'G', '\0'};

enum class PortraitWriteResult
{
    OK,
    OPEN_FAILED,  // no file could be created where the portrait goes
    WRITE_FAILED  // the file was created but not completely written
};

// The BOX_WIDTH x BOX_HEIGHT area of source whose top-left corner is (x, y);
// whatever lies beyond source's right or bottom edge is black.
RgbPixels CropPortrait(RgbView source, int x, int y);

// The whole portrait file for the crop at (x, y): the tag, then the JPEG
// stream. Empty if the encoder failed.
std::vector<unsigned char> EncodePortrait(RgbView source, int x, int y);

// Encodes the crop at (x, y) as a portrait file at path (a name as
// host/Files.h describes it). An existing file is replaced only once the new one
// has been written completely, so a failure never leaves a damaged or
// truncated portrait behind; its permission bits are kept, and a symbolic
// link is written through to its target.
PortraitWriteResult WritePortraitFile(RgbView source, int x, int y, const std::string& path);

#endif
