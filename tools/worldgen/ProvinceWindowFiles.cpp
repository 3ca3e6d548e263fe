// The province page's pictures and texts: a picture per terrain and one of the capital's own (in
// the mod folder too, so that the mod's copy shows), the overlay, the building, resource and
// revolt icons, the upgrade buttons, the neighbour rows' crossing icons, and the page's texts.
#include <cstdint>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "BmpWriter.h"

namespace {

using bmpwriter::Canvas;
using bmpwriter::Rgb;

// Paints the province page's bitmaps and lists its texts. WriteProvinceWindowPictures feeds tables
// of names and colours to three helpers for landscapes, icons and upgrade buttons, and draws the
// overlay, the points strip with its palette and the crossing strip in place. The results of the
// saves meet in one bool that starts true and ends false if a save failed, while the remaining
// pictures are still attempted. The mod's folder has to be made before the one picture that goes
// into it. The text rows depend on none of this.
const std::string kProvDir = "gfx/interface/";
constexpr Rgb kClear{0, 255, 0};

/** A landscape of the page's width: sky, a horizon band and ground. */
bool Landscape(const std::string& path, Rgb sky, Rgb ground, Rgb mark)
{
    // The sky is the canvas's own fill, so only the rows from 40 down need the ground. The mark is
    // two blocks stacked on the horizon, 70 and 30 pixels wide, both centred on column 215. The
    // path is used as given, without kProvDir, which lets a caller write to another folder.
    Canvas c(264, 70, sky);
    c.Rect(0, 40, 264, 70, ground);
    c.Rect(180, 20, 250, 40, mark);
    c.Rect(200, 8, 230, 20, mark);
    return c.SaveAs(path);
}

// The outline has the same bounds as the body and must come after it, or the fill would cover it.
// Two pixels of key colour remain all round, leaving a 16 by 12 icon on the 20 by 16 canvas.
bool Icon(const std::string& file, Rgb body, Rgb edge)
{
    Canvas c(20, 16, kClear);
    c.Rect(2, 2, 18, 14, body);
    c.Outline(2, 2, 18, 14, edge);
    return c.SaveAs(kProvDir + file);
}

/** Four frames side by side: normal, highlighted, pressed, disabled. */
bool UpgradeButton(const std::string& file, int32_t w, int32_t h)
{
    const Rgb fills[4] = {{70, 78, 92}, {96, 106, 124}, {50, 56, 66}, {44, 44, 44}};
    Canvas c(w * 4, h, kClear);
    for (int32_t f = 0; f < 4; ++f) {
        // Each frame keeps a one pixel margin of key colour, so two such columns part neighbouring
        // frames. At w = 48 frame 0 fills columns 1 to 46 and frame 1 starts at 49.
        c.Rect(f * w + 1, 1, f * w + w - 1, h - 1, fills[f]);
        c.Outline(f * w + 1, 1, f * w + w - 1, h - 1, f == 3 ? Rgb{80, 80, 80} : Rgb{150, 160, 180});
    }
    return c.SaveAs(kProvDir + file);
}

}  // namespace

bool WriteProvinceWindowPictures()
{
    static const struct {
        const char* name;
        Rgb sky, ground, mark;
    } kTerrains[] = {
        {"plains", {150, 190, 230}, {120, 170, 70}, {200, 200, 120}},
        {"forest", {140, 180, 220}, {40, 100, 40}, {20, 70, 20}},
        {"mountains", {160, 190, 230}, {120, 110, 100}, {230, 230, 240}},
        {"desert", {200, 210, 240}, {220, 190, 120}, {200, 160, 90}},
        {"swamp", {150, 170, 180}, {80, 110, 80}, {60, 90, 100}},
        {"hills", {150, 190, 230}, {110, 150, 70}, {90, 120, 60}},
        {"jungle", {140, 190, 200}, {30, 120, 50}, {20, 90, 30}},
        {"urban", {170, 180, 200}, {110, 110, 110}, {70, 70, 80}},
    };
    bool ok = true;
    // The table's name becomes part of the file name, as in ill_prov_plains.bmp, so renaming a row
    // renames the picture. The Landscape call comes before && ok so that it runs whatever happened
    // earlier.
    for (const auto& t : kTerrains)
        ok = Landscape(kProvDir + "ill_prov_" + t.name + ".bmp", t.sky, t.ground, t.mark) && ok;
    // The urban province's own picture, and the mod's copy of it in another colour.
    std::error_code error;
    // The overload with an error code reports a file system failure there instead of throwing, and
    // a folder that already exists is no error.
    std::filesystem::create_directories("SampleMod/gfx/interface", error);
    ok = Landscape(kProvDir + "ill_prov_4.bmp", {190, 170, 150}, {140, 90, 60}, {90, 40, 30}) && ok;
    // Below SampleMod/ the path repeats that of the line above, so the two files differ in their
    // root folder and colours.
    ok = Landscape("SampleMod/" + kProvDir + "ill_prov_4.bmp", {120, 80, 160}, {90, 40, 110}, {240, 220, 90}) && ok;
    {
        // A frame round the picture; the inside shows through.
        Canvas c(264, 70, kClear);
        // Two nested outlines, dark outside and light one pixel further in, form the frame;
        // everything within keeps the key colour.
        c.Outline(0, 0, 264, 70, {40, 40, 40});
        c.Outline(1, 1, 263, 69, {200, 200, 200});
        ok = c.SaveAs(kProvDir + "ill_prov_overlay.bmp") && ok;
    }
    {
        // Ten frames of the points marker, one colour per country group.
        const Rgb colours[10] = {{200, 40, 40},  {40, 40, 200},  {200, 200, 40}, {40, 160, 40}, {160, 40, 160},
                                 {40, 160, 160}, {200, 120, 40}, {120, 120, 120}, {80, 40, 20}, {230, 230, 230}};
        // Ten frames of 40 by 32 with a margin of 4 pixels, so a marker measures 32 by 24. The
        // last one, f = 9, spans columns 364 to 395 of the 400.
        Canvas c(400, 32, kClear);
        for (int32_t f = 0; f < 10; ++f) {
            c.Rect(f * 40 + 4, 4, f * 40 + 36, 28, colours[f]);
            c.Outline(f * 40 + 4, 4, f * 40 + 36, 28, {20, 20, 20});
        }
        ok = c.SaveAs(kProvDir + "points.bmp") && ok;
        // Its palette: green the see-through colour, then a grey ramp.
        std::vector<Rgb> table(256);
        // These are the pixels of a 16 by 16 picture, 256 in number, which equals the number of
        // colours 8 bits can address. That is why one loop can fill both vectors.
        std::vector<uint8_t> entries(256);
        // The counter is wider than 8 bits on purpose of the bound: a uint8_t would wrap from 255
        // to 0 and never reach 256.
        for (int32_t i = 0; i < 256; ++i) {
            table[size_t(i)] = i == 0 ? Rgb{0, 255, 0} : Rgb{uint8_t(i), uint8_t(i), uint8_t(i)};
            // Pixel i holds index i, so the picture shows every palette entry once in order: pixel
            // 0 the green, pixel 17 the grey 17, 17, 17.
            entries[size_t(i)] = uint8_t(i);
        }
        // The picture is written from indices and a colour table, not through Canvas, which is
        // handed colours. Its path is spelt out because it lies outside kProvDir.
        ok = bmpwriter::Save("gfx/palette/points.bmp", bmpwriter::Bmp(16, 16, 8, entries, table)) && ok;
    }
    static const struct {
        const char* file;
        Rgb body, edge;
    } kIcons[] = {
        {"icon_w_airbase.bmp", {120, 160, 220}, {230, 230, 255}},
        {"icon_w_navalbase.bmp", {40, 70, 160}, {200, 210, 255}},
        {"icon_w_radar.bmp", {60, 160, 120}, {200, 255, 230}},
        {"icon_w_rocket.bmp", {200, 80, 40}, {255, 220, 200}},
        {"icon_w_nuclear.bmp", {220, 220, 40}, {60, 60, 20}},
        {"icon_w_aa.bmp", {140, 100, 60}, {240, 220, 200}},
        {"icon_w_lf.bmp", {120, 120, 120}, {230, 230, 230}},
        {"icon_w_cf.bmp", {80, 110, 140}, {220, 230, 240}},
        {"icon_w_ic.bmp", {150, 70, 70}, {240, 200, 200}},
        {"icon_w_infrastructure.bmp", {100, 90, 70}, {230, 220, 200}},
        {"icon_w_partisans.bmp", {60, 90, 40}, {200, 230, 180}},
        {"icon_steel.bmp", {150, 150, 170}, {240, 240, 250}},
        {"icon_coal.bmp", {40, 40, 40}, {160, 160, 160}},
        {"icon_oil.bmp", {20, 20, 60}, {140, 140, 220}},
        {"icon_rubber.bmp", {170, 120, 60}, {250, 220, 170}},
        {"icon_resource_depot.bmp", {130, 100, 60}, {250, 230, 180}},
        {"icon_beach.bmp", {230, 210, 140}, {120, 160, 220}},
    };
    for (const auto& i : kIcons)
        ok = Icon(i.file, i.body, i.edge) && ok;
    ok = UpgradeButton("button_prov_upgrade_small.bmp", 48, 23) && ok;
    ok = UpgradeButton("button_prov_upgrade_large.bmp", 64, 22) && ok;
    {
        // The crossing kinds: normal, river, sea, canal, impassable.
        const Rgb kinds[5] = {{200, 200, 200}, {60, 120, 230}, {20, 60, 160}, {60, 200, 200}, {200, 40, 40}};
        // Five frames of 8 by 12 pixels, each with a block of 6 by 8. A frame's position is the
        // index of its crossing kind, so reordering the colours changes which kind a frame stands
        // for.
        Canvas c(40, 12, kClear);
        for (int32_t f = 0; f < 5; ++f)
            c.Rect(f * 8 + 1, 2, f * 8 + 7, 10, kinds[f]);
        ok = c.SaveAs(kProvDir + "icon_adjacency.bmp") && ok;
    }
    return ok;
}

std::vector<std::pair<const char*, const char*>> ProvinceWindowTextRows()
{
    // The crossing texts differ in what they need: ADJ_NORMAL takes one name, ADJ_RIVER and
    // ADJ_IMPASS two, ADJ_SEA and ADJ_CANAL three. The names are filled in from left to right, so
    // a reworded text must keep their order as well as their number. Under printf rules
    // HPROV_RESERACH_LIST leaves its backslash in front of the percent sign.
    return {
        {"KPVALUE", "Victory points"},
        {"BEACH_IRO", "Beach: landings are possible here"},
        {"PROV_DEPOT", "Resource depot"},
        {"HPROV_IRO_PARTISAN", "Revolt risk"},
        {"HPROV_IRO_AIR_BASE", "Air base"},
        {"HPROV_IRO_NAVAL_BASE", "Naval base"},
        {"HPROV_IRO_RADAR", "Radar station"},
        {"HPROV_IRO_ROCKET", "Rocket test site"},
        {"HPROV_IRO_NUCLEAR", "Nuclear reactor"},
        {"HPROV_IRO_AAR", "Anti-aircraft"},
        {"HPROV_IRO_FORT", "Land fort"},
        {"HPROV_IRO_CFORT", "Coastal fort"},
        {"HPROV_IRO_IC", "Industry"},
        {"HPROV_IRO_METAL", "Metal"},
        {"HPROV_IRO_OIL", "Oil"},
        {"HPROV_IRO_RARE_MATERIALS", "Rare materials"},
        {"HPROV_IRO_ENERGY", "Energy"},
        {"HPROV_IRO_MANPOWER", "Manpower"},
        {"HRPOV_CONTROLLER_IRO", "Controlled by %s"},
        {"HRPOV_OWNER_IRO", "Owned by %s"},
        {"NOT_IN_SUPPLY_NO_BUILD", "Out of supply: nothing can be built here"},
        {"HPROV_DRO_PARTISAN", "Partisans rise where the risk is high."},
        {"HPROV_DRO_INFRA", "Infrastructure speeds supply and movement. Click to build (Shift 5, Ctrl 10)."},
        {"HPROV_DRO_AAR", "Anti-aircraft guns fire on enemy aircraft. Click to build."},
        {"HPROV_DRO_FORT", "A land fort strengthens the defenders. Click to build."},
        {"HPROV_DRO_IC", "Industry adds to the industrial capacity. Click to build."},
        {"HPROV_DRO_CFORT", "A coastal fort guards the shore. Click to build."},
        {"HPROV_DRO_AIR_BASE", "Air units are based at air bases. Click to build."},
        {"HPROV_DRO_NAVAL_BASE", "Fleets are based and repaired at naval bases. Click to build."},
        {"HPROV_DRO_RADAR", "Radar finds enemy units nearby. Click to build."},
        {"HPROV_DRO_ROCKET", "A rocket test site advances rocketry. Click to build."},
        {"HPROV_DRO_NUCLEAR", "A nuclear reactor advances nuclear research. Click to build."},
        {"HPROV_DRO_METAL", "Metal produced here each day."},
        {"HPROV_DRO_OIL", "Oil produced here each day."},
        {"HPROV_DRO_RARE_MATERIALS", "Rare materials produced here each day."},
        {"HPROV_DRO_ENERGY", "Energy produced here each day."},
        {"HPROV_DRO_MANPOWER", "Manpower the province gives."},
        {"HPROV_RESERACH_LIST", "%s %.0f\\%%"},
        {"ADJ_NORMAL", "Border to %s"},
        {"ADJ_RIVER", "River between %s and %s"},
        {"ADJ_SEA", "From %s across the sea to %s by %s"},
        {"ADJ_CANAL", "Canal from %s to %s through %s"},
        {"ADJ_IMPASS", "%s cannot be reached from %s"},
        {"EYR_T_IC", "IC"},
        {"CAPITAL", "Capital:"},
        {"DIP_PUPPET_SHORT", "Puppet of %s"},
    };
}
