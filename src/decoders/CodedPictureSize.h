// SPDX-License-Identifier: MIT
// The size a coded picture's own stream states, which is what its decoder
// allocates, whatever the container says around it: the luma size of an
// HEVC sequence parameter set (ITU-T H.265 7.3.2.2) and the largest frame
// of an AV1 sequence header (AV1 5.5). Stream layouts (bits from the most
// significant; ue(v) an Exp-Golomb code):
//
//   HEVC NAL unit: u16 header (type in bits 1-6 of its first byte: 33 is
//     a sequence parameter set), then a payload in which every 00 00 03
//     stands for 00 00
//   SPS: u4 VPS id, u3 sub-layers - 1 (n), u1 nesting, profile_tier_level
//     (88 bits of the general profile, 8 of its level; if n > 0, two flags
//     per sub-layer and 2 bits for each of the 8 - n unused pairs; then per
//     sub-layer 88 bits if its profile flag is set, 8 if its level flag),
//     ue SPS id, ue chroma format (3: u1 separate planes), ue width,
//     ue height, u1 conformance window, then ue left, right, top and
//     bottom offsets in chroma samples
//   hvcC: 22 bytes of configuration, u8 array count; per array: u8 with the
//     NAL type in its low 6 bits, u16 count, per unit: u16 length, the unit
//   AV1 OBU: u8 header (type in bits 1-4: 1 is a sequence header; bit 5 an
//     extension byte follows; bit 6 a LEB128 size follows, else the OBU
//     runs to the end), the payload
//   sequence header: see Av1SequenceHeaderSize in the source
//   av1C: 4 bytes of configuration, then OBUs (a sequence header among them)
#ifndef LUMBRAKE_DECODERS_CODEDPICTURESIZE_H
#define LUMBRAKE_DECODERS_CODEDPICTURESIZE_H

#include <cstddef>
#include <cstdint>

struct StreamSize
{
    uint64_t width = 0; // as decoded, before any cropping
    uint64_t height = 0;
    uint64_t shownWidth = 0; // as the decoder gives it
    uint64_t shownHeight = 0;
};

struct CodedSize : StreamSize
{
    bool found = false;

    // Takes the larger of each side: a decoder allocates for the largest
    // size any header of its stream states.
    void Add(const StreamSize& size);
};

// The luma size of an HEVC NAL unit that is a sequence parameter set
// (header included), and the size its conformance window crops it to;
// false for any other unit or one cut short.
bool HevcSpsSize(const unsigned char* unit, size_t size, StreamSize& stream);

// Every sequence parameter set among the NAL unit arrays of an 'hvcC'
// property's payload.
void AddHvccSizes(const unsigned char* payload, size_t size, CodedSize& coded);

// The largest frame of an AV1 sequence header OBU's payload.
bool Av1SequenceHeaderSize(const unsigned char* payload, size_t size, StreamSize& stream);

// An item's data, in the pieces its extents hold, as its decoder is given
// it: HEVC NAL units each after a 4-byte length (libheif passes them on
// so, whatever 'hvcC' says), AV1 OBUs one after another.
struct BytePiece
{
    const unsigned char* data;
    size_t size;
};

// Every sequence parameter set, or sequence header, of an item's data or
// of the configuration OBUs of an 'av1C' property (one piece). False where
// the units do not fit their bytes, or are more than any picture holds:
// the stream is then not read to its end, and its size not known.
bool AddHevcStreamSizes(const BytePiece* pieces, size_t count, CodedSize& coded);
bool AddAv1StreamSizes(const BytePiece* pieces, size_t count, CodedSize& coded);

#endif
