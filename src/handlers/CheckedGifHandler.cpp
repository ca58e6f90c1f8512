// SPDX-License-Identifier: MIT
#include "handlers/CheckedGifHandler.h"

#include "handlers/StreamPixelClaim.h"
#include "formats/ByteReader.h"

#include <wx/mstream.h>

#include <algorithm>
#include <climits>
#include <cstring>
#include <vector>

namespace
{

// Markers and sizes as the decoder knows them.
const int GIF_TRAILER = 0x3B;
const int GIF_EXTENSION = 0x21;
const int GIF_FRAME = 0x2C;
const int GIF_GRAPHIC_CONTROL = 0xF9;
const int GIF_COMMENT = 0xFE;
const int LZW_TABLE_SIZE = 4096 + 1; // the decoder's alphabet and stack
const int MAX_SAFE_CODE_SIZE = 11;   // first code width 12: codes fit the tables

// The decoder's code reader: codes of bits bits from the frame's sub-blocks.
class CodeReader
{
public:
    CodeReader(ByteReader& bytes) : m_bytes(bytes) {}

    int Next(int bits, int endCode)
    {
        unsigned mask = (1u << bits) - 1;
        int code = int((m_lastByte >> (8 - m_restBits)) & mask);
        while (bits > m_restBits)
        {
            if (m_restByte == 0)
            {
                // The decoder keeps the byte count unsigned: the end of the
                // input (-1) becomes a count of 4 GiB, and the stream clears
                // that much of the decoder's 256-byte buffer before it reads.
                const int count = m_bytes.NextByte();
                if (count < 0)
                {
                    m_overrun = true;
                    return endCode;
                }
                m_restByte = unsigned(count);
                if (m_restByte == 0)
                {
                    code = endCode;
                    break;
                }
                m_block = m_bytes.Here();
                if (m_bytes.SkipUpTo(m_restByte) != m_restByte)
                    return endCode;
            }
            m_lastByte = *m_block++;
            mask = (1u << (bits - m_restBits)) - 1;
            code = code + int((m_lastByte & mask) << m_restBits);
            --m_restByte;
            m_restBits += 8;
        }
        m_restBits -= bits;
        return code;
    }

    // Whether the decoder would have written past its block buffer.
    bool Overran() const { return m_overrun; }

private:
    ByteReader& m_bytes;
    int m_restBits = 0;
    unsigned m_restByte = 0;
    unsigned m_lastByte = 0;
    const unsigned char* m_block = nullptr;
    bool m_overrun = false;
};

// The decoder's LZW loop for one frame, step by step, without the pixels.
// False where it would index its tables out of range, read an entry it
// never wrote, or write outside the frame, where it gives up on the frame
// by itself, which loses the frame's buffers, and where the codes end
// before every pixel is written: the decoder leaves the rest of its buffer
// as it found it, and the picture would take colours from whatever memory
// held before.
bool DecodesFrameCleanly(ByteReader& bytes, unsigned width, unsigned height, bool interlaced, int bits)
{
    std::vector<int> prefix(LZW_TABLE_SIZE);
    std::vector<bool> written(LZW_TABLE_SIZE, false);
    CodeReader codes(bytes);

    const int clearCode = 1 << bits;
    const int endCode = clearCode + 1;
    int codeBits = bits + 1;
    int nextFree = clearCode + 2;
    int maxCode = (1 << codeBits) - 1;
    int lastCode = -1;
    int pass = 1;
    unsigned x = 0;
    unsigned y = 0;
    bool complete = false;
    int code;
    do
    {
        const int readCode = code = codes.Next(codeBits, endCode);
        if (codes.Overran())
            return false;
        if (code == endCode)
            break;
        if (code == clearCode)
        {
            codeBits = bits + 1;
            nextFree = clearCode + 2;
            maxCode = (1 << codeBits) - 1;
            lastCode = -1;
            continue;
        }

        int length = 0; // of the string, in the decoder's stack
        if (code >= nextFree)
        {
            code = lastCode;
            ++length;
        }
        while (code > clearCode)
        {
            if (code >= LZW_TABLE_SIZE || !written[size_t(code)])
                return false;
            ++length;
            code = prefix[size_t(code)];
            if (length >= LZW_TABLE_SIZE)
                return false;
        }
        if (length >= LZW_TABLE_SIZE)
            return false;

        if (lastCode != -1)
        {
            if (nextFree > maxCode)
                return false;
            if (nextFree >= LZW_TABLE_SIZE)
                return false;
            prefix[size_t(nextFree)] = lastCode;
            written[size_t(nextFree)] = true;
            ++nextFree;
            if (nextFree > maxCode && codeBits < 12)
            {
                ++codeBits;
                maxCode = (1 << codeBits) - 1;
            }
        }

        // The string's pixels, one after the other.
        for (int left = length; left >= 0; --left)
        {
            if (x >= width || y >= height)
                return false;
            if (++x < width)
                continue;
            x = 0;
            if (!interlaced)
            {
                if (++y >= height)
                {
                    complete = true;
                    code = endCode;
                    break;
                }
                continue;
            }
            static const unsigned PASS_STEP[] = {0, 8, 8, 4, 2};
            y += PASS_STEP[pass];
            while (y >= height)
            {
                static const unsigned PASS_START[] = {0, 0, 4, 2, 1};
                if (++pass > 4)
                {
                    complete = true;
                    y = 0;
                    left = 0;
                    code = endCode;
                    break;
                }
                y = PASS_START[pass];
            }
        }
        lastCode = readCode;
    } while (code != endCode);
    return complete;
}

// The sub-blocks of an extension, skipped as the decoder skips them.
bool SkipBlocks(ByteReader& bytes)
{
    for (int length; (length = bytes.NextByte()) != 0;)
        if (length < 0 || !bytes.Skip(size_t(length)))
            return false;
    return true;
}

} // namespace

bool IsSafeGif(const unsigned char* data, size_t size)
{
    // The decoder's view of its input: a memory stream read byte by byte.
    ByteReader bytes(data, size);
    unsigned char header[13];
    if (bytes.SkipUpTo(sizeof header) != sizeof header || std::memcmp(data, "GIF", 3) != 0)
        return true; // refused by the decoder itself
    const bool animated = std::memcmp(data + 3, "89a", 3) >= 0;
    std::memcpy(header, data, sizeof header);
    ByteReader screen(header, sizeof header);
    screen.Seek(6);
    unsigned screenWidth = screen.LE16();
    unsigned screenHeight = screen.LE16();
    if (animated && (screenWidth == 0 || screenHeight == 0))
        return true;
    if ((header[10] & 0x80) && bytes.SkipUpTo(3u * (2u << (header[10] & 7))) != 3u * (2u << (header[10] & 7)))
        return true;

    unsigned frames = 0;
    for (bool done = false; !done;)
    {
        const int type = bytes.NextByte();
        if (type < 0)
            break;
        if (type == GIF_TRAILER)
            break;
        if (type == GIF_EXTENSION)
        {
            const int label = bytes.NextByte();
            if (label == GIF_GRAPHIC_CONTROL)
            {
                if (bytes.SkipUpTo(6) != 6)
                    return true;
            }
            else if (label == GIF_COMMENT)
            {
                int length = bytes.NextByte();
                while (length != 0 && !done)
                {
                    done = length < 0 || bytes.SkipUpTo(size_t(length)) != size_t(length);
                    if (!done)
                        length = bytes.NextByte();
                }
            }
            else
            {
                done = !SkipBlocks(bytes);
            }
            continue;
        }
        if (type != GIF_FRAME)
            continue;

        const unsigned char* descriptor = bytes.Here();
        if (bytes.SkipUpTo(9) != 9)
            return true;
        ByteReader frame(descriptor, 9);
        frame.Seek(4);
        const unsigned width = frame.LE16();
        const unsigned height = frame.LE16();
        if (animated && frames == 0)
        {
            // The first frame may widen the screen; later ones must fit it.
            screenWidth = std::max(screenWidth, width);
            screenHeight = std::max(screenHeight, height);
        }
        else if (animated && (!width || width > screenWidth || !height || height > screenHeight))
        {
            return true;
        }
        // The decoder writes a frame's first pixel before it looks at the
        // size; a picture too large for the toolkit fails anyway, after
        // allocating it; and every frame is allocated as the file claims.
        if (width == 0 || height == 0 || (unsigned long long)width * height * 3 > INT_MAX ||
            !IsPlausibleClaim(width, height, size))
            return false;
        // From here on the decoder has allocated the frame's buffers, and
        // a failure loses them: refused too, as the load fails anyway.
        if ((descriptor[8] & 0x80) && bytes.SkipUpTo(3u * (2u << (descriptor[8] & 7))) != 3u * (2u << (descriptor[8] & 7)))
            return false;
        const int bits = bytes.NextByte();
        if (bits <= 0 || bits > MAX_SAFE_CODE_SIZE)
            return false;
        if (!DecodesFrameCleanly(bytes, width, height, (descriptor[8] & 0x40) != 0, bits))
            return false;
        ++frames;
        done = !animated;
    }
    // What follows is only skipped over, never decoded.
    return true;
}

namespace
{

std::vector<unsigned char> ReadRest(wxInputStream& stream)
{
    wxMemoryOutputStream memory;
    stream.Read(memory);
    std::vector<unsigned char> data(size_t(memory.GetLength()));
    memory.CopyTo(data.data(), data.size());
    return data;
}

} // namespace

bool CheckedGifHandler::LoadFile(wxImage* image, wxInputStream& stream, bool verbose, int index)
{
    const std::vector<unsigned char> data = ReadRest(stream);
    if (!IsSafeGif(data.data(), data.size()))
    {
        image->Destroy();
        return false;
    }
    wxMemoryInputStream bytes(data.data(), data.size());
    return wxGIFHandler::LoadFile(image, bytes, verbose, index);
}

int CheckedGifHandler::DoGetImageCount(wxInputStream& stream)
{
    const std::vector<unsigned char> data = ReadRest(stream);
    if (!IsSafeGif(data.data(), data.size()))
        return 0;
    wxMemoryInputStream bytes(data.data(), data.size());
    return wxGIFHandler::DoGetImageCount(bytes);
}
