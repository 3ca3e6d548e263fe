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

// Allowed shade error by block level, in whole shades: a 2 by 2 block (level 1) may be off by 6, a
// full 32 by 32 tile (level 5) by only 1. Index 0 is not reached, since Block stops dividing at
// level 1.
constexpr int32_t kThreshold[6] = {8, 6, 4, 3, 2, 1};
// Tells a border code from a plain province id in a slot. Bit 15 stays clear in both, because
// Encode uses it to close the slot list.
constexpr uint32_t kBorderCodeBit = 0x4000;

// The shades of the source bitmap: 63 - min(63, (p + 2) >> 2).
struct BitmapShades {
    const CBitmap* image;
};

// Takes map pixels, clamped to the bitmap's edge, and inverts brightness into 0 to 63. A pixel of
// 0 gives 63, 100 gives 63 - 25 = 38, and 255 gives 0, where the min keeps 257 >> 2 = 64 from
// going negative.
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

// Packs one tile at a time. Encode resets the working state on every call, so one writer serves a
// whole level; only largest carries over from tile to tile.
class TileWriter {
public:

    // The 32 by 32 codes of the tile pixels, their border marks, and 33 rows of 33 shades (the
    // next tile's first column and row included).
    std::string Encode(const uint32_t (*codes)[32], const uint8_t (*border)[32], const uint8_t* const* shades,
                       const std::vector<uint32_t>& slots)
    {
        // The arrays are borrowed, not copied, and are read only while this call runs.
        code = codes;
        borders = border;
        shade = shades;
        bits.clear();
        bitCount = 0;
        leafSlots.clear();
        leafShades.clear();
        slotList = slots;
        largest = std::max(largest, slotList.size());
        // Must run before anything is written: it fills the tree bits, leaf slots and leaf shades,
        // and the slot list and index width are taken from the state it leaves.
        Block(0, 0, 5);
        std::string out;
        // The slots go out as 16-bit words, low byte first, with no count in front; bit 15 on the
        // last word marks the end. The list has at least one entry here, since each leaf has a
        // slot.
        for (size_t i = 0; i < slotList.size(); ++i) {
            const uint32_t v = slotList[i] | (i + 1 == slotList.size() ? 0x8000u : 0u);
            out += static_cast<char>(v & 255);
            out += static_cast<char>(v >> 8);
        }
        out.append(bits.begin(), bits.end());
        const size_t n = slotList.size();
        // Bits per leaf index: none for a single slot, then 1, 2, 4 or 8. Three slots take 2 bits
        // and five take 4. As these widths divide 8, an index never straddles two bytes: at width
        // 4, leaf 3 starts at bit 12, the high half of byte 1.
        const int32_t width = n == 1 ? 0 : n == 2 ? 1 : n <= 4 ? 2 : n <= 16 ? 4 : 8;
        std::vector<uint8_t> packed((leafSlots.size() * static_cast<size_t>(width) + 7) / 8, 0);
        for (size_t i = 0; i < leafSlots.size() && width > 0; ++i) {
            const size_t bit = i * static_cast<size_t>(width);
            packed[bit >> 3] = static_cast<uint8_t>(packed[bit >> 3] | (leafSlots[i] << (bit & 7)));
        }
        out.append(packed.begin(), packed.end());
        // Whole groups of three bytes: the decoder reads the last group whole.
        std::vector<uint8_t> s(leafShades);
        // Pads with zero shades to a multiple of four, so 5 leaves become 8 shades in 6 bytes.
        // Four 6-bit shades fill three bytes from the low bits up: 1, 2, 3, 4 become 0x81, 0x30,
        // 0x10. A tile that is a single leaf thus takes 2 bytes of slot, 1 of tree and 3 of
        // shades.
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
    // Fills each byte from its lowest bit and starts a new byte at every eighth bit, so bits and
    // bitCount have to be reset together.
    void Bit(int32_t b)
    {
        if ((bitCount & 7) == 0)
            bits.push_back(0);
        if (b)
            bits.back() = static_cast<uint8_t>(bits.back() | (1 << (bitCount & 7)));
        ++bitCount;
    }

    // MakeLightMapTable lists every code of the tile beforehand, so the search finds it there;
    // appending covers a code the given list lacks. The result has to fit a byte.
    uint8_t SlotOf(uint32_t c)
    {
        for (size_t i = 0; i < slotList.size(); ++i)
            if (slotList[i] == c)
                return static_cast<uint8_t>(i);
        slotList.push_back(c);
        largest = std::max(largest, slotList.size());
        return static_cast<uint8_t>(slotList.size() - 1);
    }

    // The top-left pixel speaks for the whole block: IsLeaf has found the codes equal, or the
    // block is a single pixel.
    void Leaf(int32_t x, int32_t y)
    {
        leafSlots.push_back(SlotOf(code[y][x]));
        leafShades.push_back(static_cast<uint8_t>(shade[y][x]));
    }

    // A block stays whole when its codes are all equal, it holds no border pixel, and blending its
    // corner shades comes close enough to every pixel. A border mark therefore forces division all
    // the way down to single pixels.
    bool IsLeaf(int32_t x, int32_t y, int32_t level) const
    {
        const int32_t s = 1 << level;
        const uint32_t first = code[y][x];
        for (int32_t j = 0; j < s; ++j) {
            uint32_t differs = 0;
            uint32_t marked = 0;
            for (int32_t i = 0; i < s; ++i) {
                differs |= code[y + j][x + i] ^ first;
                marked |= borders[y + j][x + i];
            }
            if (differs | marked)
                return false;
        }
        // The right and lower corners are the first pixels of the next blocks, up to index 32,
        // which is why the shades come as 33 by 33.
        const int32_t a = shade[y][x], b = shade[y][x + s], c = shade[y + s][x], d = shade[y + s][x + s];
        // Scaled by s * s like the interpolated value, to stay in integers. With s = 2 and corners
        // 10, 14, 10, 14, the top right pixel expects 48 (12 * 4) and the limit is 24: a shade of
        // 18 gives 72 and passes, 19 gives 76 and fails.
        const int32_t limit = kThreshold[level] * s * s;
        for (int32_t j = 0; j < s; ++j) {
            const uint8_t* row = shade[y + j] + x;
            bool near = true;
            for (int32_t i = 0; i < s; ++i) {
                // The value interpolated from the block's four corners, in 1/(s*s) units.
                const int32_t top = a * (s - i) + b * i;
                const int32_t bottom = c * (s - i) + d * i;
                const int32_t v = top * (s - j) + bottom * j;
                near &= std::abs(row[i] * s * s - v) <= limit;
            }
            if (!near)
                return false;
        }
        return true;
    }

    // Writes the tree depth first: bit 0 is a leaf, bit 1 a division into quarters, taken lower
    // right, lower left, upper right, upper left. Leaf data carries no positions, so slots and
    // shades must be pushed in exactly this order.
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
            // The four single pixels get no bits of their own, because they cannot be divided
            // further.
            Leaf(x + 1, y + 1);
            Leaf(x, y + 1);
            Leaf(x + 1, y);
            Leaf(x, y);
        }
    }

    const uint32_t (*code)[32] = nullptr;
    const uint8_t (*borders)[32] = nullptr;
    const uint8_t* const* shade = nullptr;
    std::vector<uint8_t> bits;
    int32_t bitCount = 0;
    std::vector<uint8_t> leafSlots;
    std::vector<uint8_t> leafShades;
    std::vector<uint32_t> slotList;
    size_t largest = 0;
};

// The runs of one raster row as rising starts from 0 with a closing start of kMapPixelWidth, exactly
// the ids ReadRow gives; a row not so formed is read through ReadRow and cut into runs again.
void RowRunsOf(const CProvinceIdRaster& raster, int32_t y, std::vector<int32_t>& starts, std::vector<int32_t>& ids,
               std::vector<int32_t>& pixels)
{
    // starts ends up one longer than ids: run k covers starts[k] up to starts[k + 1], and the
    // closing start lets callers look past the last run without a special case.
    starts.clear();
    ids.clear();
    if (raster.IsValid()) {
        uint32_t first = 0, last = 0;
        raster.GetRowRuns(y, &first, &last);
        // The stored runs are used as they are only if the first begins at 0 and the starts rise
        // strictly; an empty row fails too and takes the slower path below.
        bool formed = last > first && RunStart(raster.runs[first]) == 0;
        for (uint32_t i = first + 1; formed && i < last; ++i)
            formed = RunStart(raster.runs[i]) > RunStart(raster.runs[i - 1]);
        if (formed) {
            for (uint32_t i = first; i < last; ++i) {
                starts.push_back(RunStart(raster.runs[i]));
                ids.push_back(RunId(raster.runs[i]));
            }
            starts.push_back(kMapPixelWidth);
            return;
        }
    }
    pixels.resize(kMapPixelWidth);
    raster.ReadRow(0, y, pixels.data(), kMapPixelWidth);
    // A new run opens wherever the id changes: pixels 7, 7, 9 give starts 0 and 2. The test for x
    // == 0 comes first because ids is still empty then.
    for (int32_t x = 0; x < kMapPixelWidth; ++x)
        if (x == 0 || pixels[static_cast<size_t>(x)] != ids.back()) {
            starts.push_back(x);
            ids.push_back(pixels[static_cast<size_t>(x)]);
        }
    starts.push_back(kMapPixelWidth);
}

// The ids of one row of level pixels: the raster id at level 0, above it the id found most often
// in each pixel's block (the first to reach the highest count wins); -1 outside the map. True when
// an illegal id was met (and made 0).
class LevelRowReader {
public:
    // Keeps a reference to the raster, which must outlive the reader. The run lists are members so
    // that their storage is reused from row to row.
    LevelRowReader(const CProvinceIdRaster& source, int32_t zoom, int32_t provinces)
        : raster(source), level(zoom), count(provinces), side(1 << zoom), starts(static_cast<size_t>(side)),
          ids(static_cast<size_t>(side)), at(static_cast<size_t>(side))
    {
    }

    bool Read(int32_t row, std::vector<int32_t>& out)
    {
        const int32_t width = kMapPixelWidth >> level;
        // A row above or below the map stays all -1. That is no province, so the map's upper and
        // lower edges cannot create borders.
        out.assign(static_cast<size_t>(width), -1);
        if (row < 0 || row >= (kMapPixelHeight >> level))
            return false;
        bool illegal = false;
        if (level == 0) {
            RowRunsOf(raster, row, starts[0], ids[0], pixels);
            for (size_t k = 0; k + 1 < starts[0].size(); ++k) {
                int32_t id = ids[0][k];
                // Ids from count to count + 3 are let through although they are not provinces; the
                // tile code sorts them out later.
                if (id < 0 || id > count + 3) {
                    illegal = true;
                    id = 0;
                }
                std::fill(out.begin() + starts[0][k], out.begin() + starts[0][k + 1], id);
            }
            return illegal;
        }
        // Reads the runs of all the raster rows beneath this level row and puts each cursor at its
        // first run. The blocks are visited left to right, so a cursor only ever moves forward.
        for (int32_t r = 0; r < side; ++r) {
            RowRunsOf(raster, (row << level) + r, starts[static_cast<size_t>(r)], ids[static_cast<size_t>(r)], pixels);
            at[static_cast<size_t>(r)] = 0;
        }
        for (int32_t x = 0; x < width; ++x) {
            const int32_t x0 = x << level, x1 = x0 + side;
            // Most blocks lie inside one run of the same id on every row.
            bool single = true;
            int32_t best = 0;
            for (int32_t r = 0; r < side; ++r) {
                const std::vector<int32_t>& s = starts[static_cast<size_t>(r)];
                size_t& k = at[static_cast<size_t>(r)];
                while (s[k + 1] <= x0)
                    ++k;
                const int32_t id = ids[static_cast<size_t>(r)][k];
                // The shortcut holds only if each row's run reaches the block's right edge and has
                // the same id as the row before. At level 2, pixel 3 covers 12 to 15: a run ending
                // at 16 will do, one ending at 14 sends the block to the count.
                if (s[k + 1] < x1 || (r > 0 && id != best))
                    single = false;
                best = id;
            }
            if (!single)
                best = MostFrequent(x0);
            if (best < 0 || best > count + 3) {
                illegal = true;
                best = 0;
            }
            out[static_cast<size_t>(x)] = best;
        }
        return illegal;
    }

private:
    // The block's ids counted row by row, left to right: the first to pass the best count wins.
    int32_t MostFrequent(int32_t x0) const
    {
        // Room for 64 different ids, which is every pixel of an 8 by 8 block at level 3, the
        // largest these arrays can take.
        int32_t kindIds[64];
        int32_t counts[64];
        int32_t kinds = 0;
        int32_t best = 0, bestCount = 0;
        for (int32_t r = 0; r < side; ++r) {
            const std::vector<int32_t>& s = starts[static_cast<size_t>(r)];
            // A copy of the cursor: Read still needs the original at the block's start.
            size_t k = at[static_cast<size_t>(r)];
            for (int32_t c = 0; c < side; ++c) {
                while (s[k + 1] <= x0 + c)
                    ++k;
                const int32_t id = ids[static_cast<size_t>(r)][k];
                int32_t n = 0;
                while (n < kinds && kindIds[n] != id)
                    ++n;
                if (n == kinds) {
                    kindIds[kinds] = id;
                    counts[kinds++] = 0;
                }
                // Strictly greater, so a tie stays with the id that got there first. In a 2 by 2
                // block of 5, 9 over 9, 5, the 9 reaches two first and wins.
                if (++counts[n] > bestCount) {
                    bestCount = counts[n];
                    best = id;
                }
            }
        }
        return best;
    }

    const CProvinceIdRaster& raster;
    int32_t level;
    int32_t count;
    // Declared before the vectors because members are initialised in declaration order and their
    // sizes come from it.
    int32_t side;
    std::vector<std::vector<int32_t>> starts;
    std::vector<std::vector<int32_t>> ids;
    std::vector<size_t> at;
    std::vector<int32_t> pixels;
};

}  // namespace

// Returns one offset per tile, row by row, then the size of the record data, then the records;
// offsets count from the start of that data. Provinces are ids 1 to count - 1, and ProvinceArray
// must hold them, as border pixels look up neighbours there.
std::vector<uint8_t> MakeLightMapTable(const CProvinceIdRaster& raster, int32_t count, int32_t level,
                                       LightMapShadeFunction shadeOf, void* context)
{
    const int32_t columns = TileColumns(level), rows = TileRows(level);
    const int32_t width = kMapPixelWidth >> level, height = kMapPixelHeight >> level;
    std::vector<uint32_t> offsets(static_cast<size_t>(columns) * static_cast<size_t>(rows), 0);
    std::string data;
    // Tiles with identical records share one copy, so several offsets may be equal.
    std::unordered_map<std::string, uint32_t> shared;
    TileWriter writer;
    LevelRowReader reader(raster, level, count);
    // Level rows ty * 32 - 1 .. ty * 32 + 32; the last two of a tile row are the first two of the next.
    std::vector<std::vector<int32_t>> lines(34);
    bool illegal[34] = {};
    // Shade rows ty * 32 .. ty * 32 + 32 (the edge row repeated down); the last is the next's first.
    std::vector<std::vector<uint8_t>> shadeRows(33, std::vector<uint8_t>(static_cast<size_t>(width), 0));
    // Level pixels are shifted back up to map pixels before the shade is asked for. Without a
    // shade function all shades are 0.
    auto readShades = [&](int32_t j, int32_t ty) {
        const int32_t y = std::min(ty * 32 + j, height - 1) << level;
        std::vector<uint8_t>& row = shadeRows[static_cast<size_t>(j)];
        for (int32_t x = 0; x < width; ++x)
            row[static_cast<size_t>(x)] =
                static_cast<uint8_t>(shadeOf ? std::clamp(shadeOf(x << level, y, context), 0, 63) : 0);
    };
    auto isProvince = [count](int32_t id) { return id >= 1 && id < count; };
    for (int32_t ty = 0; ty < rows; ++ty) {
        int32_t firstNew = 0;
        if (ty > 0) {
            std::swap(lines[0], lines[32]);
            std::swap(lines[1], lines[33]);
            illegal[0] = illegal[32];
            illegal[1] = illegal[33];
            firstNew = 2;
            std::swap(shadeRows[0], shadeRows[32]);
            for (int32_t j = 1; j < 33; ++j)
                readShades(j, ty);
        } else {
            for (int32_t j = 0; j < 33; ++j)
                readShades(j, ty);
        }
        for (int32_t r = firstNew; r < 34; ++r)
            illegal[r] = reader.Read(ty * 32 - 1 + r, lines[static_cast<size_t>(r)]);
        // Each read of a row with an illegal id said so once.
        for (int32_t r = 0; r < 34; ++r)
            if (illegal[r])
                std::printf("Illegal ID!\n");
        for (int32_t tx = 0; tx < columns; ++tx) {
            uint32_t codes[32][32];
            uint8_t border[32][32];
            // The tile's ids with one pixel of margin, wrapping across; inner tiles read the rows
            // in place.
            int32_t column[34];
            // Column -1 becomes width - 1 and column width becomes 0. The width is added because
            // the remainder of a negative number is negative in C++.
            for (int32_t i = 0; i < 34; ++i)
                column[i] = ((tx * 32 + i - 1) % width + width) % width;
            // All 34 columns then lie side by side in the row, so the windows can point into it
            // instead of copying.
            const bool inside = tx > 0 && tx * 32 + 32 < width;
            int32_t wrapped[34][34];
            const int32_t* window[34];
            uint8_t wrappedShades[33][33];
            const uint8_t* shades[33];
            for (int32_t r = 0; r < 34; ++r) {
                const int32_t* line = lines[static_cast<size_t>(r)].data();
                if (inside) {
                    // From here on tile pixel (i, j) is window[j + 1][i + 1], with the margin at
                    // indices 0 and 33.
                    window[r] = line + column[0];
                    continue;
                }
                for (int32_t i = 0; i < 34; ++i)
                    wrapped[r][i] = line[column[i]];
                window[r] = wrapped[r];
            }
            for (int32_t j = 0; j < 33; ++j) {
                const uint8_t* row = shadeRows[static_cast<size_t>(j)].data();
                if (inside) {
                    // Skips the left margin: shades start at the tile's own first column and need
                    // only the extra one on the right.
                    shades[j] = row + column[1];
                    continue;
                }
                for (int32_t i = 0; i < 33; ++i)
                    wrappedShades[j][i] = row[column[i + 1]];
                shades[j] = wrappedShades[j];
            }
            const int32_t firstId = window[1][1];
            bool single = true;
            for (int32_t j = 0; j < 32 && single; ++j) {
                uint32_t differs = 0;
                for (int32_t i = 0; i < 32; ++i)
                    differs |= static_cast<uint32_t>(window[j + 1][i + 1] ^ firstId);
                single = differs == 0;
            }
            // A tile full of 0 or count can still have border pixels along its rim, where the
            // margin belongs to provinces. Corners are left out, since a border pixel looks only
            // left, up, right and down.
            if (single && (firstId == 0 || firstId == count)) {
                // Border candidates all through: none has a province beside it.
                for (int32_t k = 1; k < 33 && single; ++k)
                    single = !isProvince(window[0][k]) && !isProvince(window[33][k]) && !isProvince(window[k][0]) &&
                             !isProvince(window[k][33]);
            }
            std::vector<uint32_t> order;
            if (single) {
                // One id and no border: no neighbour to look at.
                const uint32_t code = isProvince(firstId) ? static_cast<uint32_t>(firstId) : 0u;
                for (int32_t j = 0; j < 32; ++j)
                    for (int32_t i = 0; i < 32; ++i) {
                        codes[j][i] = code;
                        border[j][i] = 0;
                    }
                order.push_back(code);
            } else {
                for (int32_t j = 0; j < 32; ++j)
                    for (int32_t i = 0; i < 32; ++i) {
                        auto at = [&](int32_t di, int32_t dj) { return window[j + 1 + dj][i + 1 + di]; };
                        const int32_t id = at(0, 0);
                        border[j][i] = 0;
                        // Pseudo ids never reach the table.
                        codes[j][i] = isProvince(id) ? static_cast<uint32_t>(id) : 0;
                        // Only ids 0 and count are border candidates; other pixels have their
                        // final code already.
                        if (id != 0 && id != count)
                            continue;
                        // A border pixel touches two provinces: left, up, right, down.
                        const int32_t around[4] = {at(-1, 0), at(0, -1), at(1, 0), at(0, 1)};
                        // The first province met is the base and the next different one the other:
                        // left 12, up 12, right 40 gives base 12 and other 40. The later pass
                        // relies on this same order.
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
                        // With two provinces around it the pixel is drawn as the base even if no
                        // border can be coded: the neighbour's position must exist and fit the
                        // code's four bits, hence at most 15.
                        codes[j][i] = static_cast<uint32_t>(base);
                        if (k < 0 || k > 15)
                            continue;
                        border[j][i] = 1;
                    }
                // Border pixels name the slot of their base province; the slots of the bases come first.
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
                        // Until this pass rewrites it, a marked pixel's code is still its base id.
                        const uint32_t base = codes[j][i];
                        const int32_t s = slot(base);
                        // The other province, found again as above.
                        int32_t other = 0;
                        const int32_t around[4][2] = {{-1, 0}, {0, -1}, {1, 0}, {0, 1}};
                        for (const auto& d : around) {
                            const int32_t n = window[j + 1 + d[1]][i + 1 + d[0]];
                            if (isProvince(n) && static_cast<uint32_t>(n) != base) {
                                other = n;
                                break;
                            }
                        }
                        const CProvince& b = ProvinceArray[base];
                        int32_t k = 0;
                        // Ends at 15 or sooner, because the pixel was marked only after this
                        // neighbour had been found.
                        while (k < b.GetNeighbourCount() && b.neighbours[static_cast<size_t>(k)].id != other)
                            ++k;
                        // The slot field has six bits and is stored 4 higher, so slot 59 is the
                        // last that fits. Beyond it the pixel simply stays its base, which is
                        // already listed.
                        if (s + 4 > 63) {
                            border[j][i] = 0;
                            continue;
                        }
                        const uint32_t flag = base < static_cast<uint32_t>(other) ? 1u : 0u;
                        // Base 12 in slot 2, facing 40 as its neighbour 3, gives 0x4000 + 0x600 +
                        // 6 + 1 = 0x4607. Pixels with the same pair and base share this code, and
                        // so one slot.
                        codes[j][i] = kBorderCodeBit | (static_cast<uint32_t>(s + 4) << 8) |
                                      (static_cast<uint32_t>(k) << 1) | flag;
                        slot(codes[j][i]);
                    }
                if (order.size() > static_cast<size_t>(kTileSlots)) {
                    // More than a tile can name: the borders give way to their bases, and ids past the
                    // last slot to no province.
                    for (int32_t j = 0; j < 32; ++j)
                        for (int32_t i = 0; i < 32; ++i)
                            if (border[j][i]) {
                                // Takes the slot back out of the border code, which works only
                                // while order still holds the list it was numbered by, so it comes
                                // before the clear.
                                const uint32_t s = ((codes[j][i] >> 8) & 63u) - 4u;
                                codes[j][i] = order[s];
                                border[j][i] = 0;
                            }
                    order.clear();
                    // Id 0 is given the first slot so that it is sure to be listed for pixels that
                    // lose theirs.
                    slot(0);
                    for (int32_t j = 0; j < 32; ++j)
                        for (int32_t i = 0; i < 32; ++i)
                            if (slot(codes[j][i]) >= kTileSlots) {
                                // Drops the entry just appended, keeping the list at kTileSlots; a
                                // later pixel of the same id goes the same way.
                                order.pop_back();
                                codes[j][i] = 0;
                            }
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
    // Low byte first, whatever the byte order of the machine.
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

// Builds the whole table in memory before opening the output, so a bad level or absent provinces
// leave that file untouched.
bool BuildLightMapTable(int32_t level, const char* outputPath, LightMapShadeFunction shade, void* context)
{
    if (level < 0 || level >= kMapZoomLevels || !ProvinceArray)
        return false;
    CProvinceIdRaster raster("map\\id.tbl");
    CBitmap bitmap;
    BitmapShades source{&bitmap};
    const char* bitmapPath = "..\\..\\build files\\bordermap.bmp";
    // An 8-bit bitmap at this path overrides the caller's shade function and its context together;
    // otherwise the caller's pair is used, and it may be null. The bitmap and source are locals
    // that last until the table is built.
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
