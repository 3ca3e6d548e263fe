// The unit lists' pictures: the unit rows' plates by composition (four button frames each), the
// mission plate, the province plate, the strength and organisation meters (26 frames), the
// commander's rank insignia (4 frames), the type and status icons and the ownership flags.
#include <algorithm>
#include <cstdint>
#include <string>

#include "BmpWriter.h"

namespace {

using bmpwriter::Canvas;
using bmpwriter::Rgb;

constexpr Rgb kKey{0, 255, 0};
const std::string kDir = "gfx/interface/";

Rgb Shift(Rgb a, int d)
{
    auto c = [&](int v) { return uint8_t(std::clamp(v + d, 0, 255)); };
    return {c(a.r), c(a.g), c(a.b)};
}

/** Four frames (normal, highlighted, pressed, disabled) of a bevelled plate with rounded corners. */
bool ButtonPlate(const std::string& file, int32_t w, int32_t h, Rgb face)
{
    Canvas c(w * 4, h, kKey);
    for (int k = 0; k < 4; ++k) {
        const Rgb f = k == 1 ? Shift(face, 28) : k == 2 ? Shift(face, -24) : k == 3 ? Rgb{150, 150, 150} : face;
        const int32_t x0 = k * w;
        c.Rect(x0 + 1, 0, x0 + w - 1, h, f);
        c.Rect(x0, 1, x0 + w, h - 1, f);
        const Rgb light = Shift(f, k == 2 ? -50 : 50), dark = Shift(f, k == 2 ? 50 : -60);
        c.Rect(x0 + 1, 0, x0 + w - 1, 1, light);
        c.Rect(x0, 1, x0 + 1, h - 1, light);
        c.Rect(x0 + 1, h - 1, x0 + w - 1, h, dark);
        c.Rect(x0 + w - 1, 1, x0 + w, h - 1, dark);
    }
    return c.SaveAs(kDir + file);
}

/** A meter's 26 frames, frame f filled f twenty-fifths from the bottom. */
bool Meter(const std::string& file, Rgb fill)
{
    constexpr int32_t w = 6, h = 32;
    Canvas c(w * 26, h, kKey);
    for (int32_t f = 0; f < 26; ++f) {
        c.Rect(f * w, 0, f * w + w, h, {30, 30, 30});
        const int32_t filled = (h - 2) * f / 25;
        c.Rect(f * w + 1, h - 1 - filled, f * w + w - 1, h - 1, fill);
    }
    return c.SaveAs(kDir + file);
}

/** A small picture: a framed field of the colour with a mark of its kind. */
bool Icon(const std::string& file, int32_t w, int32_t h, Rgb face, int mark)
{
    Canvas c(w, h, kKey);
    c.Rect(0, 0, w, h, face);
    c.Outline(0, 0, w, h, Shift(face, -80));
    const Rgb ink = Shift(face, face.r + face.g + face.b > 380 ? -140 : 140);
    switch (mark % 6) {
    case 0: c.Rect(w / 4, h / 2 - 1, w - w / 4, h / 2 + 1, ink); break;                              // bar
    case 1: c.Rect(w / 2 - 1, 2, w / 2 + 1, h - 2, ink); c.Rect(3, h / 2 - 1, w - 3, h / 2 + 1, ink); break;  // cross
    case 2: c.Outline(3, 3, w - 3, h - 3, ink); break;                                              // box
    case 3:
        for (int32_t i = 2; i < std::min(w, h) - 2; ++i)
            c.Set(i + (w - h) / 2, i, ink), c.Set(w - 1 - i - (w - h) / 2, i, ink);
        break;  // saltire
    case 4: c.Rect(3, 3, w / 2, h - 3, ink); break;                                                 // half
    default: c.Rect(w / 2 - 2, h / 2 - 2, w / 2 + 2, h / 2 + 2, ink); break;                        // dot
    }
    return c.SaveAs(kDir + file);
}

}  // namespace

bool WriteUnitListPictures()
{
    bool ok = true;
    // The row's plates: land olive, air blue, sea grey-blue, each composition its own shade.
    static const char* const kLand[] = {"plate_unit.bmp", "plate_unit_land_gar.bmp", "plate_unit_land_mobile_hard.bmp",
                                        "plate_unit_land_mobile_soft.bmp", "plate_unit_land_mobile_mixed.bmp",
                                        "plate_unit_land_mixed.bmp", "plate_unit_land_mtn.bmp", "plate_unit_land_mar.bmp",
                                        "plate_unit_land_para.bmp", "plate_unit_land_commando.bmp",
                                        "plate_unit_land_commando_mixed.bmp", "plate_unit_land_foot.bmp"};
    static const char* const kAir[] = {"plate_unit_air_ftr.bmp", "plate_unit_air_int.bmp", "plate_unit_air_tac.bmp",
                                       "plate_unit_air_nav.bmp", "plate_unit_air_str.bmp", "plate_unit_air_cas.bmp",
                                       "plate_unit_air_tra.bmp", "plate_unit_air_rocket.bmp", "plate_unit_air_mixed.bmp"};
    static const char* const kSea[] = {"plate_unit_sea_ctf_tp.bmp", "plate_unit_sea_ctf.bmp", "plate_unit_sea_sag_tp.bmp",
                                       "plate_unit_sea_sag.bmp", "plate_unit_sea_tra.bmp", "plate_unit_sea_sub.bmp",
                                       "plate_unit_sea_screen.bmp", "plate_unit_sea_mixed.bmp"};
    int i = 0;
    for (const char* f : kLand)
        ok = ButtonPlate(f, 224, 38, Shift({176, 168, 116}, (i++ % 6) * 8 - 20)) && ok;
    i = 0;
    for (const char* f : kAir)
        ok = ButtonPlate(f, 224, 38, Shift({150, 176, 204}, (i++ % 5) * 8 - 16)) && ok;
    i = 0;
    for (const char* f : kSea)
        ok = ButtonPlate(f, 224, 38, Shift({160, 170, 184}, (i++ % 5) * 8 - 16)) && ok;
    ok = ButtonPlate("plate_mission.bmp", 140, 18, {224, 214, 176}) && ok;
    ok = ButtonPlate("plate_prov.bmp", 212, 20, {206, 190, 140}) && ok;
    // The mission menus: the kind and target rows' plate, the list's background in three pieces
    // (the middle one repeated under the rows), the detail panel.
    ok = ButtonPlate("plate_task.bmp", 174, 20, {214, 204, 166}) && ok;
    {
        const Rgb frame{60, 54, 40}, body{92, 84, 62};
        Canvas topPiece(206, 16, frame), middlePiece(206, 20, frame), bottomPiece(206, 16, frame);
        topPiece.Rect(2, 2, 204, 16, body);
        middlePiece.Rect(2, 0, 204, 20, body);
        bottomPiece.Rect(2, 0, 204, 14, body);
        ok = topPiece.SaveAs(kDir + "bg_mission_top.bmp") && ok;
        ok = middlePiece.SaveAs(kDir + "bg_mission_middle.bmp") && ok;
        ok = bottomPiece.SaveAs(kDir + "bg_mission_bottom.bmp") && ok;
        Canvas panel(224, 250, frame);
        panel.Rect(2, 2, 222, 248, {200, 190, 150});
        panel.Rect(6, 6, 218, 28, {222, 212, 174});
        panel.Outline(6, 104, 218, 182, {150, 140, 104});
        ok = panel.SaveAs(kDir + "image_air_mission_detail.bmp") && ok;
    }
    // The detail panel's radio buttons (a ring, filled while pressed) and the target rows' colour
    // swatch: a dark frame round a field of the key colour, which the row fills with the map's colour.
    {
        Canvas radio(64, 16, kKey);
        for (int k = 0; k < 4; ++k)
            for (int32_t y = 0; y < 16; ++y)
                for (int32_t x = 0; x < 16; ++x) {
                    const int32_t dx = 2 * x - 15, dy = 2 * y - 15, d = dx * dx + dy * dy;
                    if (d <= 169 && d >= 100)
                        radio.Set(k * 16 + x, y, k == 3 ? Rgb{120, 120, 120} : k == 1 ? Rgb{250, 236, 190} : Rgb{60, 54, 40});
                    else if (d < 100)
                        radio.Set(k * 16 + x, y, k == 2 ? Rgb{40, 60, 30} : Rgb{236, 228, 200});
                    if (k == 2 && d < 36)
                        radio.Set(k * 16 + x, y, Rgb{120, 230, 90});
                }
        ok = radio.SaveAs(kDir + "btn_radio.bmp") && ok;
        Canvas swatch(8, 10, kKey);
        swatch.Rect(1, 0, 7, 10, {30, 30, 30});
        swatch.Rect(0, 1, 8, 9, {30, 30, 30});
        swatch.Rect(1, 1, 7, 9, kKey);
        ok = swatch.SaveAs(kDir + "color.bmp") && ok;
    }
    ok = Meter("mor_meter.bmp", {200, 48, 40}) && ok;
    ok = Meter("org_meter.bmp", {70, 170, 60}) && ok;
    // The rank insignia: frame f shows f + 1 stars.
    {
        Canvas c(48, 12, kKey);
        for (int32_t f = 0; f < 4; ++f)
            for (int32_t s = 0; s <= f; ++s)
                c.Rect(f * 12 + 1 + (s % 2) * 5, 1 + (s / 2) * 5, f * 12 + 5 + (s % 2) * 5, 5 + (s / 2) * 5,
                       {236, 200, 60});
        ok = c.SaveAs(kDir + "general_rank.bmp") && ok;
    }
    // The type icons: land olive, air blue, sea grey, HQ gold; the mark tells the kind.
    static const struct {
        const char* file;
        Rgb face;
    } kIcons[] = {
        {"icon_unit_none.bmp", {120, 120, 120}},       {"icon_unit_HQ_active.bmp", {230, 196, 70}},
        {"icon_unit_HQ_inactive.bmp", {150, 130, 70}}, {"icon_unit_land_tank.bmp", {120, 130, 70}},
        {"icon_unit_land_combined_fast.bmp", {130, 140, 80}}, {"icon_unit_land_combined.bmp", {140, 150, 90}},
        {"icon_unit_land_par.bmp", {110, 140, 100}},    {"icon_unit_land_mar.bmp", {90, 130, 120}},
        {"icon_unit_land_mtn.bmp", {130, 120, 100}},    {"icon_unit_land_mot.bmp", {140, 130, 80}},
        {"icon_unit_land_cav.bmp", {150, 120, 80}},     {"icon_unit_land_inf.bmp", {110, 120, 80}},
        {"icon_unit_land_gar.bmp", {100, 100, 90}},     {"icon_unit_land_mil.bmp", {120, 110, 100}},
        {"icon_unit_air_ftr.bmp", {90, 130, 200}},      {"icon_unit_air_int.bmp", {80, 120, 190}},
        {"icon_unit_air_tac.bmp", {100, 140, 180}},     {"icon_unit_air_nav.bmp", {70, 110, 170}},
        {"icon_unit_air_str.bmp", {60, 90, 160}},       {"icon_unit_air_cas.bmp", {110, 150, 200}},
        {"icon_unit_air_tra_l.bmp", {120, 160, 210}},   {"icon_unit_air_tra_e.bmp", {150, 180, 220}},
        {"icon_unit_air_flying_bomb.bmp", {160, 90, 90}}, {"icon_unit_air_flying_rocket.bmp", {180, 80, 80}},
        {"icon_unit_air_escort.bmp", {100, 160, 230}},  {"icon_unit_sea_cv.bmp", {90, 100, 120}},
        {"icon_unit_sea_bb.bmp", {80, 90, 110}},        {"icon_unit_sea_bc.bmp", {100, 110, 130}},
        {"icon_unit_sea_ca.bmp", {110, 120, 140}},      {"icon_unit_sea_cvl.bmp", {120, 130, 150}},
        {"icon_unit_sea_tra_l.bmp", {130, 140, 160}},   {"icon_unit_sea_tra_e.bmp", {160, 170, 190}},
        {"icon_unit_sea_sub.bmp", {60, 70, 90}},        {"icon_unit_sea_screen.bmp", {140, 150, 170}},
    };
    i = 0;
    for (const auto& icon : kIcons)
        ok = Icon(icon.file, 18, 13, icon.face, i++) && ok;
    ok = Icon("icon_unit_engineer.bmp", 18, 2, {230, 160, 40}, 0) && ok;
    ok = Canvas(18, 2, kKey).SaveAs(kDir + "icon_unit_no_engineer.bmp") && ok;
    // Ownership: the player's own shows nothing; another country's and an expeditionary force.
    ok = Canvas(14, 12, kKey).SaveAs(kDir + "icon_unit_own.bmp") && ok;
    ok = Icon("icon_unit_MC.bmp", 14, 12, {200, 60, 160}, 2) && ok;
    ok = Icon("icon_unit_EF.bmp", 14, 12, {60, 160, 200}, 1) && ok;
    // Drawn over a country's flag icon: a rim telling military control from an expeditionary force.
    for (const auto& [file, rim] : {std::pair<const char*, Rgb>{"icon_unit_MC_shade.bmp", {200, 60, 160}},
                                    std::pair<const char*, Rgb>{"icon_unit_EF_shade.bmp", {60, 160, 200}}}) {
        Canvas shade(14, 12, kKey);
        shade.Outline(0, 0, 14, 12, rim);
        ok = shade.SaveAs(kDir + file) && ok;
    }
    // The status column.
    ok = Icon("icon_combat.bmp", 12, 12, {210, 40, 30}, 3) && ok;
    ok = Icon("icon_disorganized.bmp", 12, 12, {230, 200, 40}, 5) && ok;
    ok = Icon("icon_locked.bmp", 12, 12, {90, 90, 90}, 2) && ok;
    ok = Icon("offensive_symbol.bmp", 12, 12, {240, 120, 30}, 1) && ok;
    ok = Icon("prioritized.bmp", 12, 12, {60, 190, 80}, 5) && ok;
    ok = Icon("upgrade.bmp", 12, 12, {170, 90, 200}, 0) && ok;
    ok = Icon("reinforce.bmp", 12, 12, {200, 90, 90}, 1) && ok;
    return ok;
}
