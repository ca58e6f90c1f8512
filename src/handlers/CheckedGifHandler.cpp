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

// The decoder's string table: each code's prefix, which codes it has
// written, and how wide the codes it reads are.
class StringTable
{
public:
    explicit StringTable(int bits) : m_bits(bits), m_clearCode(1 << bits) { Clear(); }

    int ClearCode() const { return m_clearCode; }
    int EndCode() const { return m_clearCode + 1; }
    int CodeBits() const { return m_codeBits; }

    void Clear()
    {
        m_codeBits = m_bits + 1;
        m_nextFree = m_clearCode + 2;
        m_maxCode = (1 << m_codeBits) - 1;
    }

    // How many pixels the string of code holds, less one, as the decoder
    // counts them onto its stack (a code not yet in the table is the last
    // code's string and one more); false where it would read an entry it
    // never wrote or run past its stack.
    bool StringLength(int code, int lastCode, int& length) const
    {
        length = 0;
        if (code >= m_nextFree)
        {
            code = lastCode;
            ++length;
        }
        while (code > m_clearCode)
        {
            if (code >= LZW_TABLE_SIZE || !m_written[size_t(code)])
                return false;
            ++length;
            code = m_prefix[size_t(code)];
            if (length >= LZW_TABLE_SIZE)
                return false;
        }
        return length < LZW_TABLE_SIZE;
    }

    // The entry after lastCode's string, the codes widened when the table
    // outgrows them; false where the decoder would write past its table.
    bool Add(int lastCode)
    {
        if (m_nextFree > m_maxCode || m_nextFree >= LZW_TABLE_SIZE)
            return false;
        m_prefix[size_t(m_nextFree)] = lastCode;
        m_written[size_t(m_nextFree)] = true;
        ++m_nextFree;
        if (m_nextFree > m_maxCode && m_codeBits < 12)
        {
            ++m_codeBits;
            m_maxCode = (1 << m_codeBits) - 1;
        }
        return true;
    }

private:
    const int m_bits;
    const int m_clearCode;
    int m_codeBits = 0;
    int m_nextFree = 0;
    int m_maxCode = 0;
    std::vector<int> m_prefix = std::vector<int>(LZW_TABLE_SIZE);
    std::vector<bool> m_written = std::vector<bool>(LZW_TABLE_SIZE, false);
};

// Where the decoder writes a frame's pixels: row after row, or in the four
// passes of an interlaced frame.
class PixelCursor
{
public:
    PixelCursor(unsigned width, unsigned height, bool interlaced)
        : m_width(width), m_height(height), m_interlaced(interlaced)
    {
    }

    // Whether every pixel of the frame has been written; the decoder then
    // stops.
    bool Complete() const { return m_complete; }

    // Writes count pixels, as far as the frame's last one; false where one
    // would fall outside the frame.
    bool Write(int count)
    {
        static const unsigned PASS_STEP[] = {0, 8, 8, 4, 2};
        static const unsigned PASS_START[] = {0, 0, 4, 2, 1};
        for (; count > 0 && !m_complete; --count)
        {
            if (m_x >= m_width || m_y >= m_height)
                return false;
            if (++m_x < m_width)
                continue;
            m_x = 0;
            if (!m_interlaced)
            {
                m_complete = ++m_y >= m_height;
                continue;
            }
            m_y += PASS_STEP[m_pass];
            while (m_y >= m_height && !m_complete)
            {
                m_complete = ++m_pass > 4;
                m_y = m_complete ? 0 : PASS_START[m_pass];
            }
        }
        return true;
    }

private:
    const unsigned m_width;
    const unsigned m_height;
    const bool m_interlaced;
    unsigned m_x = 0;
    unsigned m_y = 0;
    int m_pass = 1;
    bool m_complete = false;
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
    StringTable table(bits);
    PixelCursor pixels(width, height, interlaced);
    CodeReader codes(bytes);
    int lastCode = -1;
    while (!pixels.Complete())
    {
        const int code = codes.Next(table.CodeBits(), table.EndCode());
        if (codes.Overran())
            return false;
        if (code == table.EndCode())
            break;
        if (code == table.ClearCode())
        {
            table.Clear();
            lastCode = -1;
            continue;
        }
        int length = 0;
        if (!table.StringLength(code, lastCode, length) || (lastCode != -1 && !table.Add(lastCode)) ||
            !pixels.Write(length + 1))
            return false;
        lastCode = code;
    }
    return pixels.Complete();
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

namespace
{

// What the decoder does next with a file, as far as its safety goes.
enum class Verdict
{
    GO_ON,  // it reads on
    SAFE,   // it stops, or refuses the file itself, soundly
    UNSAFE, // it would misbehave, or lose memory on a failure
};

// The logical screen, as the decoder reads it.
struct Screen
{
    unsigned width = 0;
    unsigned height = 0;
    bool animated = false; // GIF89a: read as an animation, frame by frame
};

// The header, the screen and its colour table; false where the decoder
// refuses the file itself.
bool ReadScreen(const unsigned char* data, ByteReader& bytes, Screen& screen)
{
    unsigned char header[13];
    if (bytes.SkipUpTo(sizeof header) != sizeof header || std::memcmp(data, "GIF", 3) != 0)
        return false;
    screen.animated = std::memcmp(data + 3, "89a", 3) >= 0;
    std::memcpy(header, data, sizeof header);
    ByteReader fields(header, sizeof header);
    fields.Seek(6);
    screen.width = fields.LE16();
    screen.height = fields.LE16();
    if (screen.animated && (screen.width == 0 || screen.height == 0))
        return false;
    const size_t colours = 3u * (2u << (header[10] & 7));
    return !(header[10] & 0x80) || bytes.SkipUpTo(colours) == colours;
}

// An extension after its introducer, skipped as the decoder skips it.
Verdict SkipExtension(ByteReader& bytes)
{
    const int label = bytes.NextByte();
    if (label == GIF_GRAPHIC_CONTROL)
        return bytes.SkipUpTo(6) == 6 ? Verdict::GO_ON : Verdict::SAFE;
    if (label == GIF_COMMENT)
    {
        for (int length = bytes.NextByte(); length != 0; length = bytes.NextByte())
            if (length < 0 || bytes.SkipUpTo(size_t(length)) != size_t(length))
                return Verdict::SAFE;
        return Verdict::GO_ON;
    }
    return SkipBlocks(bytes) ? Verdict::GO_ON : Verdict::SAFE;
}

// A frame after its introducer, the frames before it counted: its
// descriptor, colour table and codes as the decoder reads them. A still
// picture's first frame is all the decoder reads.
Verdict CheckFrame(ByteReader& bytes, Screen& screen, unsigned framesBefore, size_t fileSize)
{
    const unsigned char* descriptor = bytes.Here();
    if (bytes.SkipUpTo(9) != 9)
        return Verdict::SAFE;
    ByteReader frame(descriptor, 9);
    frame.Seek(4);
    const unsigned width = frame.LE16();
    const unsigned height = frame.LE16();
    if (screen.animated && framesBefore == 0)
    {
        // The first frame may widen the screen; later ones must fit it.
        screen.width = std::max(screen.width, width);
        screen.height = std::max(screen.height, height);
    }
    else if (screen.animated && (!width || width > screen.width || !height || height > screen.height))
    {
        return Verdict::SAFE;
    }
    // The decoder writes a frame's first pixel before it looks at the
    // size; a picture too large for the toolkit fails anyway, after
    // allocating it; and every frame is allocated as the file claims.
    if (width == 0 || height == 0 || (unsigned long long)width * height * 3 > INT_MAX ||
        !IsPlausibleClaim(width, height, fileSize))
        return Verdict::UNSAFE;
    // From here on the decoder has allocated the frame's buffers, and a
    // failure loses them: refused too, as the load fails anyway.
    const size_t colours = 3u * (2u << (descriptor[8] & 7));
    if ((descriptor[8] & 0x80) && bytes.SkipUpTo(colours) != colours)
        return Verdict::UNSAFE;
    const int bits = bytes.NextByte();
    if (bits <= 0 || bits > MAX_SAFE_CODE_SIZE ||
        !DecodesFrameCleanly(bytes, width, height, (descriptor[8] & 0x40) != 0, bits))
        return Verdict::UNSAFE;
    return screen.animated ? Verdict::GO_ON : Verdict::SAFE;
}

} // namespace

bool IsSafeGif(const unsigned char* data, size_t size)
{
    // The decoder's view of its input: a memory stream read byte by byte.
    ByteReader bytes(data, size);
    Screen screen;
    if (!ReadScreen(data, bytes, screen))
        return true; // refused by the decoder itself
    // What follows the trailer, or the end, is only skipped over, never
    // decoded; anything but an extension or a frame is passed over.
    for (unsigned frames = 0;;)
    {
        const int type = bytes.NextByte();
        if (type < 0 || type == GIF_TRAILER)
            return true;
        Verdict verdict = Verdict::GO_ON;
        if (type == GIF_EXTENSION)
            verdict = SkipExtension(bytes);
        else if (type == GIF_FRAME)
            verdict = CheckFrame(bytes, screen, frames++, size);
        if (verdict != Verdict::GO_ON)
            return verdict == Verdict::SAFE;
    }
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
