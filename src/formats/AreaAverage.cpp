// SPDX-License-Identifier: MIT
#include "formats/AreaAverage.h"

#include "host/Threads.h"

#include <algorithm>
#include <cstdint>
#include <functional>
#include <thread>

int ScaledLength(int length, ViewScale scale)
{
    return int(int64_t(length) * scale.numerator / scale.denominator);
}

namespace
{

// The least work, in picture pixels read, that is worth a thread.
const uint64_t PIXELS_PER_BAND = uint64_t(1) << 19;

// The picture pixels one shown pixel covers along one side, with their
// weights in 1/numerator of a picture pixel; the weights of a shown pixel
// inside the picture add up to the denominator.
struct Taps
{
    int first = 0;
    std::vector<uint32_t> weights;
};

std::vector<Taps> TapsAlong(int start, int count, int pictureLength, ViewScale scale)
{
    const int64_t n = scale.numerator;
    const int64_t d = scale.denominator;
    std::vector<Taps> all(size_t(std::max(count, 0)));
    for (int i = 0; i < count; ++i)
    {
        // Positions in 1/numerator of a picture pixel.
        const int64_t from = (int64_t(start) + i) * d;
        const int64_t to = from + d;
        const int64_t first = std::max<int64_t>(0, from / n);
        const int64_t last = std::min<int64_t>(pictureLength - 1, (to - 1) / n);
        Taps& taps = all[size_t(i)];
        taps.first = int(first);
        if (from < 0)
            continue; // left of or above the picture: black
        for (int64_t p = first; p <= last; ++p)
            taps.weights.push_back(uint32_t(std::min(to, (p + 1) * n) - std::max(from, p * n)));
    }
    return all;
}

// Averages the shown rows [firstRow, endRow) into shown.
void AverageRows(RgbView picture, ViewScale scale, const std::vector<Taps>& columns, const std::vector<Taps>& rows,
                 int firstRow, int endRow, RgbPixels& shown)
{
    const int width = shown.width;
    const uint64_t total = uint64_t(scale.denominator) * scale.denominator;
    const size_t stride = picture.RowBytes();

    // Each picture row is first reduced across, then added into the shown
    // row it belongs to with its weight down.
    std::vector<uint32_t> across(size_t(width) * 3);
    std::vector<uint64_t> sums(size_t(width) * 3);
    for (int j = firstRow; j < endRow; ++j)
    {
        std::fill(sums.begin(), sums.end(), 0);
        const Taps& down = rows[size_t(j)];
        for (size_t k = 0; k < down.weights.size(); ++k)
        {
            const unsigned char* row = picture.data + size_t(down.first + int(k)) * stride;
            for (int i = 0; i < width; ++i)
            {
                const Taps& side = columns[size_t(i)];
                const unsigned char* pixel = row + size_t(side.first) * 3;
                uint32_t r = 0, g = 0, b = 0;
                for (uint32_t weight : side.weights)
                {
                    r += weight * pixel[0];
                    g += weight * pixel[1];
                    b += weight * pixel[2];
                    pixel += 3;
                }
                across[size_t(i) * 3] = r;
                across[size_t(i) * 3 + 1] = g;
                across[size_t(i) * 3 + 2] = b;
            }
            const uint64_t weight = down.weights[k];
            for (size_t c = 0; c < across.size(); ++c)
                sums[c] += weight * across[c];
        }
        unsigned char* out = shown.data.data() + size_t(j) * width * 3;
        for (size_t c = 0; c < sums.size(); ++c)
            out[c] = static_cast<unsigned char>((sums[c] + total / 2) / total);
    }
}

uint64_t PicturePixelsRead(const std::vector<Taps>& along)
{
    uint64_t count = 0;
    for (const Taps& taps : along)
        count += taps.weights.size();
    return count;
}

} // namespace

RgbPixels AreaAverage(RgbView picture, ViewScale scale, int x, int y, int width, int height)
{
    RgbPixels shown{width, height, std::vector<unsigned char>(size_t(width) * height * 3)};
    if (!picture.data || width <= 0 || height <= 0)
        return shown;
    const std::vector<Taps> columns = TapsAlong(x, width, picture.width, scale);
    const std::vector<Taps> rows = TapsAlong(y, height, picture.height, scale);

    // A view of a photo is averaged on the machine's cores, each a band of
    // shown rows; a portrait's area is far too little work for a thread.
    // Every shown row is worked out the same way whichever band it is in.
    const uint64_t work = PicturePixelsRead(columns) * PicturePixelsRead(rows);
    const uint64_t cores = Cores();
    const int bands = int(std::min<uint64_t>({cores, uint64_t(height), std::max<uint64_t>(1, work / PIXELS_PER_BAND)}));
    std::vector<std::thread> workers;
    for (int band = 1; band < bands; ++band)
    {
        const int first = int(int64_t(height) * band / bands), end = int(int64_t(height) * (band + 1) / bands);
        std::thread worker;
        StartOrRun(worker, [&, first, end] { AverageRows(picture, scale, columns, rows, first, end, shown); });
        if (worker.joinable())
            workers.push_back(std::move(worker));
    }
    AverageRows(picture, scale, columns, rows, 0, int(int64_t(height) / bands), shown);
    for (std::thread& worker : workers)
        worker.join();
    return shown;
}
