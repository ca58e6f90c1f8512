// SPDX-License-Identifier: MIT
#include "decoders/HeifCanvas.h"

#include "decoders/HeifLayout.h"
#include "formats/PixelClaim.h"

#include <algorithm>
#include <map>
#include <vector>

namespace
{

// Pictures visited on the way to the primary picture's pixels: a grid has
// at most 256 x 256 tiles, and a phone's has a few dozen. A file that
// names more, or nests pictures deeper, is refused rather than followed.
const size_t MOST_PICTURES = size_t(1) << 17;
const int MOST_NESTING = 8;

// A coded picture's stream may state a size a little larger than its
// 'ispe': the picture's sides rounded up to whole coding blocks (HEVC's
// conformance window crops them away again), of at most 64 pixels.
const uint64_t CODING_BLOCK = 64;

uint64_t RoundedUp(uint64_t side)
{
    return (side + CODING_BLOCK - 1) / CODING_BLOCK * CODING_BLOCK;
}

// Adds up the canvases of a picture and of everything decoded with it.
class CanvasCount
{
public:
    explicit CanvasCount(const HeifLayout& layout) : m_layout(layout) {}

    bool Add(uint32_t id, int depth)
    {
        const HeifItem* item = m_layout.Find(id);
        if (!item || !item->IsImage() || depth > MOST_NESTING || ++m_pictures > MOST_PICTURES ||
            std::find(m_path.begin(), m_path.end(), id) != m_path.end())
            return false;
        HeifSize canvas;
        if (!Canvas(id, *item, canvas))
            return false;
        m_pixels = std::min(m_pixels + canvas.Pixels(), SATURATED);
        if (!item->IsDerived())
            ++m_codedPictures;
        m_path.push_back(id);
        if (item->IsDerived())
            for (uint32_t part : item->madeOf)
                if (!Add(part, depth + 1))
                    return false;
        for (uint32_t alpha : item->alphas)
        {
            if (!Add(alpha, depth + 1))
                return false;
            // libheif 1.19 scales an alpha picture of another size to its
            // picture's, in a plane of its own.
            const HeifItem* alphaItem = m_layout.Find(alpha);
            if (alphaItem->ShownSize().Pixels() != item->ShownSize().Pixels())
                m_pixels = std::min(m_pixels + canvas.Pixels(), SATURATED);
        }
        m_path.pop_back();
        return true;
    }

    uint64_t Pixels() const { return m_pixels; }
    uint64_t CodedPictures() const { return m_codedPictures; }

private:
    // Far above any claim, and far below where a sum of sides of 32 bits
    // squared could wrap.
    static constexpr uint64_t SATURATED = uint64_t(1) << 62;

    // What libheif allocates for the picture itself: a grid or an overlay
    // at the size its data states, a coded picture at its 'ispe', an
    // 'iden' nothing (the picture it is made of is its canvas).
    bool Canvas(uint32_t id, const HeifItem& item, HeifSize& canvas) const
    {
        if (item.IsGrid() || item.IsOverlay())
        {
            HeifDerivation derivation;
            if (!m_layout.Derivation(id, item, derivation))
                return false;
            canvas = derivation.canvas;
            return (!item.hasIspe || (canvas.width <= item.ispe.width && canvas.height <= item.ispe.height)) &&
                   (item.IsGrid() ? IsTiled(item, derivation) : IsComposable(item, derivation));
        }
        if (item.IsDerived())
            return true;
        return CodedCanvas(id, item, canvas);
    }

    // A coded picture is decoded at the size its stream states. A stream
    // larger than its 'ispe' (beyond the rounding to whole coding blocks
    // that HEVC's conformance window crops away) is refused rather than
    // counted at its own size: libheif places a tile or an overlay's input
    // by its 'ispe', so no sound file has one; a tile that decodes larger
    // is pasted over its neighbours by threads of their own, in any order;
    // and a grid of small tiles that decode large would take gigabytes
    // that a count of the grid's own pixels allows. Where there is no
    // 'ispe', the stream's size is the picture's.
    bool CodedCanvas(uint32_t id, const HeifItem& item, HeifSize& canvas) const
    {
        const auto known = m_coded.find(id);
        CodedSize coded;
        if (known != m_coded.end())
            coded = known->second;
        else if (!m_layout.CodedPictureSize(id, item, coded))
            return false;
        else
            m_coded.emplace(id, coded);
        canvas = item.ispe;
        if (!coded.found)
            return true;
        if (!item.hasIspe)
        {
            canvas = {coded.width, coded.height};
            return true;
        }
        return coded.width <= RoundedUp(item.ispe.width) && coded.height <= RoundedUp(item.ispe.height) &&
               coded.shownWidth <= item.ispe.width && coded.shownHeight <= item.ispe.height;
    }

    // Whether a grid's tiles are as many as its rows and columns and fill
    // its canvas, as the format requires, all of one size: libheif places
    // each tile after the one before it by its 'ispe', and pastes them on
    // threads of their own, so that tiles of other sizes, or of none,
    // would be pasted over each other in any order.
    bool IsTiled(const HeifItem& grid, const HeifDerivation& derivation) const
    {
        if (grid.madeOf.size() != size_t(derivation.rows) * derivation.columns)
            return false;
        const HeifItem* first = m_layout.Find(grid.madeOf.front());
        if (!first || !first->hasIspe)
            return false;
        const HeifSize tile = first->ShownSize();
        // libheif 1.15 pastes a tile's own alpha picture with the tile's
        // width, whatever its own, and reads past it: no phone writes one,
        // and it is refused.
        for (uint32_t part : grid.madeOf)
        {
            const HeifItem* other = m_layout.Find(part);
            if (!other || !other->hasIspe || !other->alphas.empty() || other->ShownSize().width != tile.width ||
                other->ShownSize().height != tile.height)
                return false;
        }
        return derivation.canvas.width <= derivation.columns * tile.width &&
               derivation.canvas.height <= derivation.rows * tile.height;
    }

    // Whether libheif composes an overlay within its buffers, and within
    // what the file backs. Its overlay code reads outside an input placed
    // partly outside the canvas (1.15), or outside an input's alpha; such
    // overlays are refused on both builds, so that both give the same
    // answer. Beyond its inputs an overlay holds only its fill colour,
    // which no file's size backs: a canvas may exceed what its inputs
    // cover by FREE_PICTURE_PIXELS at most.
    bool IsComposable(const HeifItem& overlay, const HeifDerivation& derivation) const
    {
        uint64_t inputs = 0;
        for (size_t i = 0; i < overlay.madeOf.size(); ++i)
        {
            const HeifItem* input = m_layout.Find(overlay.madeOf[i]);
            if (!input || !input->alphas.empty())
                return false;
            const HeifSize size = input->ShownSize();
            const int64_t x = derivation.offsetX[i], y = derivation.offsetY[i];
            if (x < 0 || y < 0 || uint64_t(x) + size.width > derivation.canvas.width ||
                uint64_t(y) + size.height > derivation.canvas.height)
                return false;
            inputs = std::min(inputs + size.Pixels(), SATURATED);
        }
        return derivation.canvas.Pixels() <= inputs + FREE_PICTURE_PIXELS;
    }

    const HeifLayout& m_layout;
    uint64_t m_pixels = 0;
    uint64_t m_codedPictures = 0;
    size_t m_pictures = 0;
    std::vector<uint32_t> m_path; // the pictures being added, to refuse loops
    mutable std::map<uint32_t, CodedSize> m_coded; // each stream is read once
};

} // namespace

bool CountHeifCanvases(const unsigned char* data, size_t size, HeifCanvases& canvases)
{
    HeifLayout layout(data, size);
    if (!layout.Read())
        return false;
    CanvasCount count(layout);
    if (!count.Add(layout.Primary(), 0))
        return false;
    canvases.pixels = count.Pixels();
    canvases.codedPictures = count.CodedPictures();
    return true;
}
