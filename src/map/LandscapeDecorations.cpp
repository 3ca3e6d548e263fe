// The terrain decorations of the provinces: map\SpriteDB.csv places them, each province draws its own.
#include <vector>

#include "core/ExcelFile.h"
#include "core/Log.h"
#include "graphics/LandscapeSprite.h"
#include "graphics/Screen.h"
#include "graphics/Image.h"
#include "map/LandscapeDecorations.h"
#include "map/Province.h"
#include "map/WorldMap.h"

namespace {

struct Row {
    int32_t x = 0, y = 0, province = 0;
};

/** The rows in file order: a name, map x, map y, province id, a note; the header skipped. */
std::vector<Row> ReadRows()
{
    std::vector<Row> rows;
    CExcelFile file("map\\SpriteDB.csv");
    if (!file.IsOpen() || !file.SkipLines(1))
        return rows;
    char text[256];
    // Bounded by the file: a row that does not read ends the table.
    while (file.ReadString(text)) {
        Row r;
        if (!file.ReadInt(&r.x) || !file.ReadInt(&r.y) || !file.ReadInt(&r.province))
            break;
        if (!file.FieldEndedLine() && !file.SkipLines(1)) {
            rows.push_back(r);
            break;
        }
        rows.push_back(r);
    }
    return rows;
}

/** Per province, its decorations in file order. Never destroyed: the map may be freed by an exit
 * handler that runs after the statics are gone. */
std::vector<std::vector<CLandscapeSprite>>& Decorations()
{
    static auto* table = new std::vector<std::vector<CLandscapeSprite>>();
    return *table;
}

}  // namespace

void FreeLandscapeDecorations() { Decorations().clear(); }

int32_t CountLandscapeDecorations(int32_t provinceId)
{
    const auto& table = Decorations();
    return provinceId >= 0 && size_t(provinceId) < table.size() ? int32_t(table[size_t(provinceId)].size()) : 0;
}

CLandscapeSprite* GetLandscapeDecoration(int32_t provinceId, int32_t index)
{
    auto& table = Decorations();
    if (provinceId < 0 || size_t(provinceId) >= table.size() || index < 0 ||
        size_t(index) >= table[size_t(provinceId)].size())
        return nullptr;
    return &table[size_t(provinceId)][size_t(index)];
}

void LoadLandscapeDecorations()
{
    auto& table = Decorations();
    table.clear();
    if (!ProvinceArray || ProvinceCount < 1)
        return;
    const std::vector<Row> rows = ReadRows();
    std::vector<size_t> counts(size_t(ProvinceCount), 0);
    for (const Row& r : rows)
        if (r.province >= 0 && r.province < ProvinceCount)
            ++counts[size_t(r.province)];
    // Each province's array made whole first: the sprites share images and must not move.
    table.resize(size_t(ProvinceCount));
    for (int32_t i = 0; i < ProvinceCount; ++i)
        table[size_t(i)] = std::vector<CLandscapeSprite>(counts[size_t(i)]);
    std::vector<size_t> next(size_t(ProvinceCount), 0);
    CImage* back = CScreen::backBuffer;
    for (const Row& r : rows) {
        if (r.province < 0 || r.province >= ProvinceCount)
            continue;
        const CProvince& p = ProvinceArray[r.province];
        CLandscapeSprite& s = table[size_t(r.province)][next[size_t(r.province)]++];
        s.SetTerrain(p.terrain, 0);
        s.SetPosition(r.x, r.y);
        s.SetTarget(back);
        s.SetClipRect(0, 0, back ? back->width : 0, back ? back->height : 0);
    }
}

void DrawLandscapeDecorations(int32_t provinceId)
{
    auto& table = Decorations();
    if (!(MapDisplayFlags & 2) || provinceId < 0 || size_t(provinceId) >= table.size() || !ProvinceArray)
        return;
    const CProvince& p = ProvinceArray[provinceId];
    if (!p.visible)
        return;
    for (CLandscapeSprite& s : table[size_t(provinceId)]) {
        s.shade = p.map_lit ? 0 : 1;
        s.DrawOnMap(0);
    }
}
