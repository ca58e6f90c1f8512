// SPDX-License-Identifier: MIT
// Reads the first frame of the game's palette sprite files (".kzt").
//
// All integers are little-endian; "offset" fields count from byte 12, the end
// of the header, relative to where the file starts.
//
//   struct SpriteHeader {          // at 0
//       uint16_t entryCount;       // 0: must be 1 for this reader
//       uint16_t unused[3];        // 2: skipped
//       uint32_t tableOffset;      // 8: entry table at 12 + tableOffset
//   };
//   struct SpriteFrameEntry {      // at 12 + tableOffset; only the first is read
//       uint16_t top;              // 0
//       uint16_t left;             // 2
//       uint16_t bottom;           // 4: height = bottom - top
//       uint16_t right;            // 6: width = right - left
//       uint32_t pixelOffset;      // 8: pixels at 12 + pixelOffset
//   };
//   uint8_t pixels[height][width]; // palette indices, top row first, no padding
#ifndef LUMBRAKE_HANDLERS_SPRITEIMAGEHANDLER_H
#define LUMBRAKE_HANDLERS_SPRITEIMAGEHANDLER_H

#include <wx/image.h>

const int SPRITE_HEADER_SIZE = 12;
const int SPRITE_ENTRY_SIZE = 12;

// Sprites are small game graphics; the cap keeps a 40-byte file that claims
// 65535 x 65535 pixels from asking for 12 GB.
const unsigned long MAX_SPRITE_PIXELS = 16UL * 1024 * 1024;

class SpriteImageHandler : public wxImageHandler
{
public:
    SpriteImageHandler();

    bool LoadFile(wxImage* image, wxInputStream& stream, bool verbose = true,
                  int index = -1) override;

protected:
    bool DoCanRead(wxInputStream& stream) override;
};

#endif
