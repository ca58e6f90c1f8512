// SPDX-License-Identifier: MIT
// Numbers from a range of bytes, read in either byte order, never past the
// range's end. A read that does not fit gives 0, moves to the end and
// leaves the reader failed, so that a parser may read a whole header and
// check Ok() once.
#ifndef LUMBRAKE_FORMATS_BYTEREADER_H
#define LUMBRAKE_FORMATS_BYTEREADER_H

#include <cstddef>
#include <cstdint>

enum class ByteOrder
{
    BIG_ENDIAN_ORDER,
    LITTLE_ENDIAN_ORDER
};

class ByteReader
{
public:
    ByteReader(const unsigned char* data, size_t size) : m_data(data), m_size(size) {}

    bool Ok() const { return m_ok; }
    size_t Offset() const { return m_offset; }
    size_t Left() const { return m_size - m_offset; }
    bool Has(size_t count) const { return count <= Left(); }
    const unsigned char* Here() const { return m_data + m_offset; }
    const unsigned char* End() const { return m_data + m_size; }

    // To offset bytes from the start; false, and failed, beyond the end.
    bool Seek(size_t offset)
    {
        if (offset > m_size)
            return Fail();
        m_offset = offset;
        return true;
    }

    // Past count bytes; false, and failed, where fewer are left.
    bool Skip(size_t count)
    {
        if (!Has(count))
            return Fail();
        m_offset += count;
        return true;
    }

    // As a stream reads into a buffer: past up to count bytes, as many as
    // there are, never failing; how many.
    size_t SkipUpTo(size_t count)
    {
        const size_t got = count < Left() ? count : Left();
        m_offset += got;
        return got;
    }

    // The next byte, or -1 at the end, as a stream's GetC gives it.
    int NextByte() { return m_offset < m_size ? m_data[m_offset++] : -1; }

    // An unsigned number of bytes bytes in the given order; of more than 8
    // bytes, the last 8 read.
    uint64_t Number(size_t bytes, ByteOrder order)
    {
        if (!Has(bytes))
        {
            Fail();
            return 0;
        }
        uint64_t value = 0;
        for (size_t i = 0; i < bytes; ++i)
        {
            const size_t at = order == ByteOrder::BIG_ENDIAN_ORDER ? i : bytes - 1 - i;
            value = value << 8 | m_data[m_offset + at];
        }
        m_offset += bytes;
        return value;
    }

    uint64_t BigEndian(size_t bytes) { return Number(bytes, ByteOrder::BIG_ENDIAN_ORDER); }
    uint64_t LittleEndian(size_t bytes) { return Number(bytes, ByteOrder::LITTLE_ENDIAN_ORDER); }
    uint16_t BE16() { return uint16_t(BigEndian(2)); }
    uint32_t BE32() { return uint32_t(BigEndian(4)); }
    uint16_t LE16() { return uint16_t(LittleEndian(2)); }
    uint32_t LE32() { return uint32_t(LittleEndian(4)); }

private:
    bool Fail()
    {
        m_ok = false;
        m_offset = m_size;
        return false;
    }

    const unsigned char* m_data;
    size_t m_size;
    size_t m_offset = 0;
    bool m_ok = true;
};

#endif
