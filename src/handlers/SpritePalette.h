// SPDX-License-Identifier: MIT
// The game's fixed 256-colour palette: sprite pixels are indices into it.
#ifndef LUMBRAKE_HANDLERS_SPRITEPALETTE_H
#define LUMBRAKE_HANDLERS_SPRITEPALETTE_H

const int SPRITE_PALETTE_SIZE = 256;

// Red, green, blue of each palette index. Index 0 is black, which is also
// what a pixel missing from a short file shows.
extern const unsigned char SpritePalette[SPRITE_PALETTE_SIZE][3];

#endif
