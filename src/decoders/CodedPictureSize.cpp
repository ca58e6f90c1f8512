// SPDX-License-Identifier: MIT
#include "decoders/CodedPictureSize.h"

#include "formats/ByteReader.h"

#include <algorithm>
#include <vector>

namespace
{

// A picture holds a few dozen NAL units or OBUs (its parameter sets, a
// slice or tile group per row at most); a stream of more is refused
// rather than walked, as libheif refuses one of more than 8 pictures.
const size_t MOST_UNITS = 4096;

// The headers read here lie in a unit's first bytes: an SPS's size within
// its first 120 bytes, a sequence header is a few dozen bytes.
const size_t HEADER_BYTES = 1024;

const unsigned HEVC_SPS = 33;
const unsigned AV1_SEQUENCE_HEADER = 1;

// Bits from the most significant, of bytes whose end reads as zeros and
// marks the reader failed.
class BitReader
{
public:
    BitReader(const unsigned char* data, size_t size) : m_data(data), m_bits(size * 8) {}

    bool Ok() const { return m_ok; }

    uint64_t Bits(unsigned count)
    {
        uint64_t value = 0;
        for (unsigned i = 0; i < count; ++i)
            value = value << 1 | Bit();
        return value;
    }

    void Skip(uint64_t count)
    {
        if (count > m_bits - m_at)
        {
            m_ok = false;
            m_at = m_bits;
            return;
        }
        m_at += count;
    }

    // An Exp-Golomb code (H.265's ue(v)), of at most 32 leading zeros.
    uint64_t ExpGolomb()
    {
        unsigned zeros = 0;
        while (m_ok && Bit() == 0)
            if (++zeros > 32)
            {
                m_ok = false;
                return 0;
            }
        return (uint64_t(1) << zeros) - 1 + Bits(zeros);
    }

    // AV1's uvlc(): the same code, its value saturating past 32 zeros.
    void SkipUvlc()
    {
        unsigned zeros = 0;
        while (m_ok && Bit() == 0)
            ++zeros;
        if (zeros < 32)
            Skip(zeros);
    }

private:
    unsigned Bit()
    {
        if (m_at >= m_bits)
        {
            m_ok = false;
            return 0;
        }
        const unsigned bit = m_data[m_at / 8] >> (7 - m_at % 8) & 1;
        ++m_at;
        return bit;
    }

    const unsigned char* m_data;
    uint64_t m_bits;
    uint64_t m_at = 0;
    bool m_ok = true;
};

// An HEVC unit's payload with its emulation prevention bytes taken out.
std::vector<unsigned char> RawPayload(const unsigned char* unit, size_t size)
{
    std::vector<unsigned char> raw;
    raw.reserve(std::min(size, HEADER_BYTES));
    unsigned zeros = 0;
    for (size_t i = 2; i < size && raw.size() < HEADER_BYTES; ++i)
    {
        if (zeros >= 2 && unit[i] == 3)
        {
            zeros = 0;
            continue;
        }
        zeros = unit[i] == 0 ? zeros + 1 : 0;
        raw.push_back(unit[i]);
    }
    return raw;
}

void SkipProfileTierLevel(BitReader& bits, unsigned subLayers)
{
    bits.Skip(88 + 8); // the general profile and level
    bool profile[8] = {}, level[8] = {};
    for (unsigned i = 0; i < subLayers; ++i)
    {
        profile[i] = bits.Bits(1) != 0;
        level[i] = bits.Bits(1) != 0;
    }
    if (subLayers > 0)
        bits.Skip(2 * (8 - subLayers));
    for (unsigned i = 0; i < subLayers; ++i)
        bits.Skip((profile[i] ? 88 : 0) + (level[i] ? 8 : 0));
}

// Reads the pieces of an item's data as one run of bytes.
class PieceReader
{
public:
    PieceReader(const BytePiece* pieces, size_t count) : m_pieces(pieces), m_count(count) { Settle(); }

    bool AtEnd() const { return m_piece == m_count; }

    // Copies count bytes, or as many as there are up to max; how many.
    size_t Copy(unsigned char* out, size_t count)
    {
        size_t got = 0;
        while (got < count && !AtEnd())
        {
            const size_t take = std::min(count - got, m_pieces[m_piece].size - m_at);
            std::copy(m_pieces[m_piece].data + m_at, m_pieces[m_piece].data + m_at + take, out + got);
            got += take;
            Advance(take);
        }
        return got;
    }

    bool Skip(uint64_t count)
    {
        while (count > 0 && !AtEnd())
        {
            const size_t take = size_t(std::min<uint64_t>(count, m_pieces[m_piece].size - m_at));
            count -= take;
            Advance(take);
        }
        return count == 0;
    }

private:
    void Advance(size_t count)
    {
        m_at += count;
        Settle();
    }

    // Past empty pieces and the end of the one read.
    void Settle()
    {
        while (m_piece < m_count && m_at == m_pieces[m_piece].size)
        {
            ++m_piece;
            m_at = 0;
        }
    }

    const BytePiece* m_pieces;
    size_t m_count;
    size_t m_piece = 0;
    size_t m_at = 0;
};

// An unsigned LEB128 number of at most 8 bytes, as AV1 codes sizes.
bool ReadLeb128(PieceReader& reader, uint64_t& value)
{
    value = 0;
    for (unsigned i = 0; i < 8; ++i)
    {
        unsigned char byte = 0;
        if (reader.Copy(&byte, 1) != 1)
            return false;
        value |= uint64_t(byte & 0x7F) << (7 * i);
        if (!(byte & 0x80))
            return true;
    }
    return false;
}

} // namespace

void CodedSize::Add(const StreamSize& size)
{
    width = std::max(width, size.width);
    height = std::max(height, size.height);
    shownWidth = std::max(shownWidth, size.shownWidth);
    shownHeight = std::max(shownHeight, size.shownHeight);
    found = true;
}

bool HevcSpsSize(const unsigned char* unit, size_t size, StreamSize& stream)
{
    if (size < 2 || (unit[0] >> 1 & 0x3F) != HEVC_SPS)
        return false;
    const std::vector<unsigned char> raw = RawPayload(unit, size);
    BitReader bits(raw.data(), raw.size());
    bits.Skip(4); // VPS id
    const unsigned subLayers = unsigned(bits.Bits(3));
    bits.Skip(1);
    if (subLayers > 6)
        return false; // at most 7 sub-layers
    SkipProfileTierLevel(bits, subLayers);
    bits.ExpGolomb(); // SPS id
    const uint64_t chroma = bits.ExpGolomb();
    if (chroma == 3)
        bits.Skip(1); // separate colour planes
    stream.width = bits.ExpGolomb();
    stream.height = bits.ExpGolomb();
    uint64_t cropWidth = 0, cropHeight = 0;
    if (bits.Bits(1))
    {
        // In chroma samples: two luma samples wide in 4:2:0 and 4:2:2, two
        // high in 4:2:0.
        const uint64_t across = chroma == 1 || chroma == 2 ? 2 : 1, down = chroma == 1 ? 2 : 1;
        cropWidth = across * (bits.ExpGolomb() + bits.ExpGolomb());
        cropHeight = down * (bits.ExpGolomb() + bits.ExpGolomb());
    }
    stream.shownWidth = stream.width - std::min(cropWidth, stream.width);
    stream.shownHeight = stream.height - std::min(cropHeight, stream.height);
    return bits.Ok();
}

void AddHvccSizes(const unsigned char* payload, size_t size, CodedSize& coded)
{
    ByteReader reader(payload, size);
    reader.Skip(22);
    const uint64_t arrays = reader.BigEndian(1);
    for (uint64_t a = 0; a < arrays && reader.Ok(); ++a)
    {
        reader.Skip(1);
        const uint64_t units = reader.BigEndian(2);
        for (uint64_t u = 0; u < units && reader.Ok(); ++u)
        {
            const size_t length = size_t(reader.BigEndian(2));
            if (!reader.Has(length))
                return;
            StreamSize stream;
            if (HevcSpsSize(reader.Here(), length, stream))
                coded.Add(stream);
            reader.Skip(length);
        }
    }
}

// The sequence header's fields up to its largest frame (AV1 5.5.1 to
// 5.5.5): seq_profile (3 bits), still_picture (1), reduced_still_picture_
// header (1); when that is set, a level (5); otherwise timing_info_present
// (1) with its timing information (32 + 32 bits, a flag, a uvlc when the
// flag is set) and decoder_model_info_present (1) with its model (5 + 32 +
// 5 + 5 bits), initial_display_delay_present (1), operating points - 1
// (5) and per operating point: idc (12), level (5), tier (1 when the level
// is above 7), a decoder model flag (1, when models are present) with two
// delays and a flag, and a display delay flag (1, when present) with 4
// bits. Then frame_width_bits - 1 (4), frame_height_bits - 1 (4), and the
// largest frame's width - 1 and height - 1 in those numbers of bits.
bool Av1SequenceHeaderSize(const unsigned char* payload, size_t size, StreamSize& stream)
{
    BitReader bits(payload, size);
    bits.Skip(4);
    const bool reduced = bits.Bits(1) != 0;
    if (reduced)
    {
        bits.Skip(5);
    }
    else
    {
        bool decoderModel = false;
        unsigned delayBits = 0;
        if (bits.Bits(1)) // timing information
        {
            bits.Skip(64);
            if (bits.Bits(1))
                bits.SkipUvlc();
            decoderModel = bits.Bits(1) != 0;
            if (decoderModel)
            {
                delayBits = unsigned(bits.Bits(5)) + 1;
                bits.Skip(32 + 5 + 5);
            }
        }
        const bool displayDelay = bits.Bits(1) != 0;
        const unsigned points = unsigned(bits.Bits(5)) + 1;
        for (unsigned i = 0; i < points && bits.Ok(); ++i)
        {
            bits.Skip(12);
            if (bits.Bits(5) > 7)
                bits.Skip(1);
            if (decoderModel && bits.Bits(1))
                bits.Skip(2 * delayBits + 1);
            if (displayDelay && bits.Bits(1))
                bits.Skip(4);
        }
    }
    const unsigned widthBits = unsigned(bits.Bits(4)) + 1;
    const unsigned heightBits = unsigned(bits.Bits(4)) + 1;
    stream.width = stream.shownWidth = bits.Bits(widthBits) + 1;
    stream.height = stream.shownHeight = bits.Bits(heightBits) + 1;
    return bits.Ok();
}

bool AddHevcStreamSizes(const BytePiece* pieces, size_t count, CodedSize& coded)
{
    PieceReader reader(pieces, count);
    for (size_t units = 0; !reader.AtEnd(); ++units)
    {
        unsigned char length[4];
        if (units == MOST_UNITS || reader.Copy(length, 4) != 4)
            return false;
        const uint64_t size = uint64_t(length[0]) << 24 | length[1] << 16 | length[2] << 8 | length[3];
        unsigned char head[HEADER_BYTES];
        const size_t copied = reader.Copy(head, size_t(std::min<uint64_t>(size, HEADER_BYTES)));
        if (copied < std::min<uint64_t>(size, HEADER_BYTES) || !reader.Skip(size - copied))
            return false;
        StreamSize stream;
        if (HevcSpsSize(head, copied, stream))
            coded.Add(stream);
    }
    return true;
}

bool AddAv1StreamSizes(const BytePiece* pieces, size_t count, CodedSize& coded)
{
    PieceReader reader(pieces, count);
    for (size_t units = 0; !reader.AtEnd(); ++units)
    {
        unsigned char header = 0;
        if (units == MOST_UNITS || reader.Copy(&header, 1) != 1)
            return false;
        if ((header & 4) && !reader.Skip(1))
            return false; // the extension byte
        uint64_t size = UINT64_MAX;
        if ((header & 2) && !ReadLeb128(reader, size))
            return false;
        unsigned char head[HEADER_BYTES];
        const size_t copied = reader.Copy(head, size_t(std::min<uint64_t>(size, HEADER_BYTES)));
        if (size != UINT64_MAX && (copied < std::min<uint64_t>(size, HEADER_BYTES) || !reader.Skip(size - copied)))
            return false;
        if (size == UINT64_MAX)
            reader.Skip(UINT64_MAX); // an OBU without a size runs to the end
        StreamSize stream;
        if ((header >> 3 & 15) == AV1_SEQUENCE_HEADER && Av1SequenceHeaderSize(head, copied, stream))
            coded.Add(stream);
    }
    return true;
}
