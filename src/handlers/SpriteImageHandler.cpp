// SPDX-License-Identifier: MIT
#include "handlers/SpriteImageHandler.h"

#include "handlers/SpritePalette.h"
#include "formats/ByteReader.h"

#include <wx/stream.h>

#include <algorithm>
#include <cstdint>
#include <cstring>

namespace
{

// Reads at offsets from the sprite's first byte. Bytes past the end of the
// data, or behind a seek the stream refuses, read as zero: a short file still
// loads, and memory streams behave like file streams.
class SpriteReader
{
public:
    explicit SpriteReader(wxInputStream& stream)
        : m_stream(stream), m_start(std::max<wxFileOffset>(stream.TellI(), 0))
    {
    }

    bool SeekTo(wxFileOffset offset)
    {
        const wxFileOffset target = m_start + offset;
        return m_stream.TellI() == target ||
               m_stream.SeekI(target) != wxInvalidOffset;
    }

    void ReadAt(wxFileOffset offset, unsigned char* buffer, size_t size)
    {
        std::memset(buffer, 0, size);
        if (SeekTo(offset))
            m_stream.Read(buffer, size);
    }

    size_t Read(unsigned char* buffer, size_t size)
    {
        return m_stream.Read(buffer, size).LastRead();
    }

private:
    wxInputStream& m_stream;
    wxFileOffset m_start;
};

struct SpriteFrame
{
    int width = 0;
    int height = 0;
    uint32_t pixelOffset = 0;
};

// Every rule a frame must pass before anything is allocated for it.
bool ParseFrameEntry(const unsigned char (&entry)[SPRITE_ENTRY_SIZE], SpriteFrame& frame)
{
    ByteReader reader(entry, sizeof entry);
    const uint16_t top = reader.LE16();
    const uint16_t left = reader.LE16();
    const uint16_t bottom = reader.LE16();
    const uint16_t right = reader.LE16();
    if (right < left || bottom < top)
        return false;
    frame.width = right - left;
    frame.height = bottom - top;
    frame.pixelOffset = reader.LE32();
    if (frame.width == 0 || frame.height == 0)
        return false;
    if (static_cast<unsigned long>(frame.width) >
        MAX_SPRITE_PIXELS / static_cast<unsigned long>(frame.height))
        return false;
    return true;
}

void ReadPixels(SpriteReader& reader, unsigned char* rgb, size_t pixelCount)
{
    unsigned char indices[64 * 1024];
    size_t done = 0;
    while (done < pixelCount)
    {
        const size_t got = reader.Read(indices, std::min(sizeof indices, pixelCount - done));
        if (got == 0)
            break; // the file ends early: the rest stays black
        for (size_t i = 0; i < got; ++i)
            std::memcpy(rgb + 3 * (done + i), SpritePalette[indices[i]], 3);
        done += got;
    }
}

} // namespace

SpriteImageHandler::SpriteImageHandler()
{
    SetName("KZT file");
    SetExtension("kzt");
    // No bitmap type of its own: sprites are found by content only.
    SetType(wxBITMAP_TYPE_INVALID);
}

bool SpriteImageHandler::DoCanRead(wxInputStream& stream)
{
    unsigned char count[2] = {0, 0};
    const size_t got = stream.Read(count, sizeof count).LastRead();
    stream.SeekI(-wxFileOffset(got), wxFromCurrent);
    return got == 2 && count[0] == 1 && count[1] == 0;
}

bool SpriteImageHandler::LoadFile(wxImage* image, wxInputStream& stream, bool, int)
{
    image->Destroy();
    SpriteReader reader(stream);

    unsigned char header[SPRITE_HEADER_SIZE];
    reader.ReadAt(0, header, sizeof header);
    ByteReader headerReader(header, sizeof header);
    headerReader.Seek(8);
    const uint32_t tableOffset = headerReader.LE32();

    unsigned char entry[SPRITE_ENTRY_SIZE];
    reader.ReadAt(SPRITE_HEADER_SIZE + wxFileOffset(tableOffset), entry, sizeof entry);
    SpriteFrame frame;
    if (!ParseFrameEntry(entry, frame))
        return false;

    if (!image->Create(frame.width, frame.height, true))
        return false;
    if (reader.SeekTo(SPRITE_HEADER_SIZE + wxFileOffset(frame.pixelOffset)))
        ReadPixels(reader, image->GetData(), size_t(frame.width) * size_t(frame.height));
    return true;
}
