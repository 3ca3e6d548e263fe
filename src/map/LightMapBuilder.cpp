// The light-map builder: every tile of a zoom level as a quadtree of leaves carrying a province
// (or a border code) and a shade, packed as the tile decoder reads them.
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <unordered_map>

#include "core/BinaryFile.h"
#include "graphics/ImageBase.h"
#include "map/MapTableBuilders.h"
#include "map/MapTileDecoder.h"
#include "map/Province.h"
#include "map/ProvinceIdRaster.h"

namespace {

constexpr int32_t kThreshold[6] = {8, 6, 4, 3, 2, 1};
constexpr uint32_t kBorderCodeBit = 0x4000;

// The shades of the source bitmap: 63 - min(63, (p + 2) >> 2).
struct BitmapShades {
    const CBitmap* image;
};

int32_t BitmapShade(int32_t x, int32_t y, void* context)
{
    const CBitmap* image = static_cast<BitmapShades*>(context)->image;
    if (image->width <= 0 || image->height <= 0)
        return 0;
    x = std::clamp(x, 0, image->width - 1);
    y = std::clamp(y, 0, image->height - 1);
    const int32_t p = image->pixels[static_cast<size_t>(y) * static_cast<size_t>(image->pitch) + static_cast<size_t>(x)];
    return 63 - std::min(63, (p + 2) >> 2);
}

class TileWriter {
public:

    // codes[34][34] of the tile pixels (-1..32 margins excluded: index 1..32), border marks,
    // shades[33][33].
    std::string Encode(const uint32_t (*codes)[32], const uint8_t (*border)[32], const int32_t (*shades)[33],
                       const std::vector<uint32_t>& slots)
    {
        code = codes;
        borders = border;
        shade = shades;
        bits.clear();
        bitCount = 0;
        leafSlots.clear();
        leafShades.clear();
        slotList = slots;
        largest = std::max(largest, slotList.size());
        Block(0, 0, 5);
        std::string out;
        for (size_t i = 0; i < slotList.size(); ++i) {
            const uint32_t v = slotList[i] | (i + 1 == slotList.size() ? 0x8000u : 0u);
            out += static_cast<char>(v & 255);
            out += static_cast<char>(v >> 8);
        }
        out.append(bits.begin(), bits.end());
        const size_t n = slotList.size();
        const int32_t width = n == 1 ? 0 : n == 2 ? 1 : n <= 4 ? 2 : n <= 16 ? 4 : 8;
        std::vector<uint8_t> packed((leafSlots.size() * static_cast<size_t>(width) + 7) / 8, 0);
        for (size_t i = 0; i < leafSlots.size() && width > 0; ++i) {
            const size_t bit = i * static_cast<size_t>(width);
            packed[bit >> 3] = static_cast<uint8_t>(packed[bit >> 3] | (leafSlots[i] << (bit & 7)));
        }
        out.append(packed.begin(), packed.end());
        // Whole groups of three bytes: the decoder reads the last group whole.
        std::vector<uint8_t> s(leafShades);
        s.resize((s.size() + 3) / 4 * 4, 0);
        for (size_t g = 0; g < s.size(); g += 4) {
            out += static_cast<char>((s[g] & 63) | ((s[g + 1] & 3) << 6));
            out += static_cast<char>(((s[g + 1] >> 2) & 15) | ((s[g + 2] & 15) << 4));
            out += static_cast<char>(((s[g + 2] >> 4) & 3) | ((s[g + 3] & 63) << 2));
        }
        return out;
    }

    size_t LargestSlotCount() const { return largest; }

private:
    void Bit(int32_t b)
    {
        if ((bitCount & 7) == 0)
            bits.push_back(0);
        if (b)
            bits.back() = static_cast<uint8_t>(bits.back() | (1 << (bitCount & 7)));
        ++bitCount;
    }

    uint8_t SlotOf(uint32_t c)
    {
        for (size_t i = 0; i < slotList.size(); ++i)
            if (slotList[i] == c)
                return static_cast<uint8_t>(i);
        slotList.push_back(c);
        largest = std::max(largest, slotList.size());
        return static_cast<uint8_t>(slotList.size() - 1);
    }

    void Leaf(int32_t x, int32_t y)
    {
        leafSlots.push_back(SlotOf(code[y][x]));
        leafShades.push_back(static_cast<uint8_t>(shade[y][x]));
    }

    bool IsLeaf(int32_t x, int32_t y, int32_t level) const
    {
        const int32_t s = 1 << level;
        const uint32_t first = code[y][x];
        const int32_t a = shade[y][x], b = shade[y][x + s], c = shade[y + s][x], d = shade[y + s][x + s];
        for (int32_t j = 0; j < s; ++j)
            for (int32_t i = 0; i < s; ++i) {
                if (code[y + j][x + i] != first || borders[y + j][x + i])
                    return false;
                // The value interpolated from the block's four corners, in 1/(s*s) units.
                const int32_t top = a * (s - i) + b * i;
                const int32_t bottom = c * (s - i) + d * i;
                const int32_t v = top * (s - j) + bottom * j;
                const int32_t diff = std::abs(shade[y + j][x + i] * s * s - v);
                if (diff > kThreshold[level] * s * s)
                    return false;
            }
        return true;
    }

    void Block(int32_t x, int32_t y, int32_t level)
    {
        if (IsLeaf(x, y, level)) {
            Bit(0);
            Leaf(x, y);
            return;
        }
        Bit(1);
        if (level >= 2) {
            const int32_t h = 1 << (level - 1);
            Block(x + h, y + h, level - 1);
            Block(x, y + h, level - 1);
            Block(x + h, y, level - 1);
            Block(x, y, level - 1);
        } else {
            Leaf(x + 1, y + 1);
            Leaf(x, y + 1);
            Leaf(x + 1, y);
            Leaf(x, y);
        }
    }

    const uint32_t (*code)[32] = nullptr;
    const uint8_t (*borders)[32] = nullptr;
    const int32_t (*shade)[33] = nullptr;
    std::vector<uint8_t> bits;
    int32_t bitCount = 0;
    std::vector<uint8_t> leafSlots;
    std::vector<uint8_t> leafShades;
    std::vector<uint32_t> slotList;
    size_t largest = 0;
};

// The ids of one row of level pixels: the raster id at level 0, above it the id found most often
// in each pixel's block (the first to reach the highest count wins); -1 outside the map.
void ReadLevelRow(const CProvinceIdRaster& raster, int32_t level, int32_t row, int32_t count, std::vector<int32_t>& out,
                  std::vector<int32_t>& scratch)
{
    const int32_t width = kMapPixelWidth >> level;
    out.assign(static_cast<size_t>(width), -1);
    if (row < 0 || row >= (kMapPixelHeight >> level))
        return;
    const int32_t side = 1 << level;
    scratch.resize(static_cast<size_t>(kMapPixelWidth) * static_cast<size_t>(side));
    for (int32_t r = 0; r < side; ++r)
        raster.ReadRow(0, (row << level) + r, scratch.data() + static_cast<size_t>(r) * kMapPixelWidth, kMapPixelWidth);
    bool reported = false;
    for (int32_t x = 0; x < width; ++x) {
        int32_t ids[64];
        int32_t counts[64];
        int32_t kinds = 0;
        int32_t best = 0, bestCount = 0;
        for (int32_t r = 0; r < side; ++r)
            for (int32_t c = 0; c < side; ++c) {
                const int32_t id = scratch[static_cast<size_t>(r) * kMapPixelWidth + static_cast<size_t>((x << level) + c)];
                int32_t k = 0;
                while (k < kinds && ids[k] != id)
                    ++k;
                if (k == kinds) {
                    ids[kinds] = id;
                    counts[kinds++] = 0;
                }
                if (++counts[k] > bestCount) {
                    bestCount = counts[k];
                    best = id;
                }
            }
        if (best < 0 || best > count + 3) {
            if (!reported)
                std::printf("Illegal ID!\n");
            reported = true;
            best = 0;
        }
        out[static_cast<size_t>(x)] = best;
    }
}

}  // namespace

std::vector<uint8_t> MakeLightMapTable(const CProvinceIdRaster& raster, int32_t count, int32_t level,
                                       LightMapShadeFunction shadeOf, void* context)
{
    const int32_t columns = TileColumns(level), rows = TileRows(level);
    const int32_t width = kMapPixelWidth >> level, height = kMapPixelHeight >> level;
    std::vector<uint32_t> offsets(static_cast<size_t>(columns) * static_cast<size_t>(rows), 0);
    std::string data;
    std::unordered_map<std::string, uint32_t> shared;
    TileWriter writer;
    std::vector<std::vector<int32_t>> lines(34);
    std::vector<int32_t> scratch;
    auto isProvince = [count](int32_t id) { return id >= 1 && id < count; };
    for (int32_t ty = 0; ty < rows; ++ty) {
        // Level rows ty * 32 - 1 .. ty * 32 + 32.
        for (int32_t r = 0; r < 34; ++r)
            ReadLevelRow(raster, level, ty * 32 - 1 + r, count, lines[static_cast<size_t>(r)], scratch);
        for (int32_t tx = 0; tx < columns; ++tx) {
            uint32_t codes[32][32];
            uint8_t border[32][32];
            int32_t shades[33][33];
            for (int32_t j = 0; j < 33; ++j)
                for (int32_t i = 0; i < 33; ++i) {
                    // Wrapping across, the edge rows repeated down.
                    const int32_t x = ((tx * 32 + i) % width) << level;
                    const int32_t y = std::min(ty * 32 + j, height - 1) << level;
                    shades[j][i] = shadeOf ? std::clamp(shadeOf(x, y, context), 0, 63) : 0;
                }
            for (int32_t j = 0; j < 32; ++j)
                for (int32_t i = 0; i < 32; ++i) {
                    auto at = [&](int32_t di, int32_t dj) {
                        const int32_t x = ((tx * 32 + i + di) % width + width) % width;
                        return lines[static_cast<size_t>(j + 1 + dj)][static_cast<size_t>(x)];
                    };
                    const int32_t id = at(0, 0);
                    border[j][i] = 0;
                    // Pseudo ids never reach the table.
                    codes[j][i] = isProvince(id) ? static_cast<uint32_t>(id) : 0;
                    if (id != 0 && id != count)
                        continue;
                    // A border pixel touches two provinces: left, up, right, down.
                    const int32_t around[4] = {at(-1, 0), at(0, -1), at(1, 0), at(0, 1)};
                    int32_t base = 0, other = 0;
                    for (int32_t n : around) {
                        if (!isProvince(n))
                            continue;
                        if (base == 0)
                            base = n;
                        else if (n != base && other == 0)
                            other = n;
                    }
                    if (other == 0)
                        continue;
                    const CProvince& b = ProvinceArray[base];
                    int32_t k = -1;
                    for (int32_t r = 0; r < b.GetNeighbourCount(); ++r)
                        if (b.neighbours[static_cast<size_t>(r)].id == other) {
                            k = r;
                            break;
                        }
                    codes[j][i] = static_cast<uint32_t>(base);
                    if (k < 0 || k > 15)
                        continue;
                    border[j][i] = 1;
                }
            // Border pixels name the slot of their base province; the slots of the bases come first.
            std::vector<uint32_t> order;
            auto slot = [&order](uint32_t c) {
                for (size_t s = 0; s < order.size(); ++s)
                    if (order[s] == c)
                        return static_cast<int32_t>(s);
                order.push_back(c);
                return static_cast<int32_t>(order.size() - 1);
            };
            for (int32_t j = 0; j < 32; ++j)
                for (int32_t i = 0; i < 32; ++i) {
                    if (!border[j][i]) {
                        slot(codes[j][i]);
                        continue;
                    }
                    const uint32_t base = codes[j][i];
                    const int32_t s = slot(base);
                    // The other province, found again as above.
                    int32_t other = 0;
                    const int32_t around[4][2] = {{-1, 0}, {0, -1}, {1, 0}, {0, 1}};
                    for (const auto& d : around) {
                        const int32_t x = ((tx * 32 + i + d[0]) % width + width) % width;
                        const int32_t n = lines[static_cast<size_t>(j + 1 + d[1])][static_cast<size_t>(x)];
                        if (isProvince(n) && static_cast<uint32_t>(n) != base) {
                            other = n;
                            break;
                        }
                    }
                    const CProvince& b = ProvinceArray[base];
                    int32_t k = 0;
                    while (k < b.GetNeighbourCount() && b.neighbours[static_cast<size_t>(k)].id != other)
                        ++k;
                    if (s + 4 > 63) {
                        border[j][i] = 0;
                        continue;
                    }
                    const uint32_t flag = base < static_cast<uint32_t>(other) ? 1u : 0u;
                    codes[j][i] = kBorderCodeBit | (static_cast<uint32_t>(s + 4) << 8) | (static_cast<uint32_t>(k) << 1) | flag;
                    slot(codes[j][i]);
                }
            if (order.size() > static_cast<size_t>(kTileSlots)) {
                // More than a tile can name: the borders give way to their bases, and ids past the
                // last slot to no province.
                for (int32_t j = 0; j < 32; ++j)
                    for (int32_t i = 0; i < 32; ++i)
                        if (border[j][i]) {
                            const uint32_t s = ((codes[j][i] >> 8) & 63u) - 4u;
                            codes[j][i] = order[s];
                            border[j][i] = 0;
                        }
                order.clear();
                slot(0);
                for (int32_t j = 0; j < 32; ++j)
                    for (int32_t i = 0; i < 32; ++i)
                        if (slot(codes[j][i]) >= kTileSlots) {
                            order.pop_back();
                            codes[j][i] = 0;
                        }
            }
            const std::string record = writer.Encode(codes, border, shades, order);
            auto found = shared.find(record);
            uint32_t offset = 0;
            if (found != shared.end()) {
                offset = found->second;
            } else {
                offset = static_cast<uint32_t>(data.size());
                shared.emplace(record, offset);
                data += record;
            }
            offsets[static_cast<size_t>(ty) * static_cast<size_t>(columns) + static_cast<size_t>(tx)] = offset;
        }
    }
    std::printf("\nIDMAX:%d\n", static_cast<int32_t>(writer.LargestSlotCount()));
    std::vector<uint8_t> out;
    out.reserve(offsets.size() * 4 + 4 + data.size());
    auto word = [&out](uint32_t v) {
        for (int32_t b = 0; b < 4; ++b)
            out.push_back(static_cast<uint8_t>(v >> (8 * b)));
    };
    for (uint32_t o : offsets)
        word(o);
    word(static_cast<uint32_t>(data.size()));
    out.insert(out.end(), data.begin(), data.end());
    return out;
}

bool BuildLightMapTable(int32_t level, const char* outputPath, LightMapShadeFunction shade, void* context)
{
    if (level < 0 || level >= kMapZoomLevels || !ProvinceArray)
        return false;
    CProvinceIdRaster raster("map\\id.tbl");
    CBitmap bitmap;
    BitmapShades source{&bitmap};
    const char* bitmapPath = "..\\..\\build files\\bordermap.bmp";
    if (FileExists(bitmapPath) && bitmap.Load(bitmapPath) && bitmap.bits_per_pixel == 8 && bitmap.pixels) {
        shade = BitmapShade;
        context = &source;
    }
    const std::vector<uint8_t> table = MakeLightMapTable(raster, ProvinceCount, level, shade, context);
    CBinaryFile file(outputPath, "wb");
    if (file.TakeError())
        return false;
    return file.Write(table.data(), table.size()) && !file.TakeError();
}
