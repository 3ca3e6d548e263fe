// The force pool's, the ships-sunk page's and the division details page's pictures and texts.
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "BmpWriter.h"

namespace {

using bmpwriter::Canvas;
using bmpwriter::Rgb;

constexpr Rgb kKey{0, 255, 0};
const std::string kDir = "gfx/interface/";
// One frame per brigade type of db\units\brigade_types.txt.
constexpr int32_t kBrigadeFrames = 36;

Rgb Tint(Rgb a, int d)
{
    auto c = [&](int v) { return uint8_t(v + d < 0 ? 0 : v + d > 255 ? 255 : v + d); };
    return {c(a.r), c(a.g), c(a.b)};
}

/** Four frames (normal, highlighted, pressed, disabled) with a mark: 0 bar, 1 cross, 2 arrow out, 3 arrow in, 4 ring, 5 dot. */
bool Button(const std::string& file, int32_t w, int32_t h, Rgb face, int mark)
{
    Canvas c(w * 4, h, kKey);
    for (int k = 0; k < 4; ++k) {
        const Rgb f = k == 1 ? Tint(face, 30) : k == 2 ? Tint(face, -30) : k == 3 ? Rgb{140, 140, 140} : face;
        const int32_t x0 = k * w;
        c.Rect(x0, 0, x0 + w, h, f);
        c.Outline(x0, 0, x0 + w, h, Tint(f, -70));
        const Rgb ink = Tint(f, -110);
        const int32_t cx = x0 + w / 2, cy = h / 2;
        switch (mark) {
        case 0: c.Rect(x0 + w / 4, cy - 2, x0 + w - w / 4, cy + 2, ink); break;
        case 1:
            for (int32_t i = -w / 4; i <= w / 4; ++i) {
                c.Rect(cx + i, cy + i, cx + i + 2, cy + i + 2, ink);
                c.Rect(cx + i, cy - i, cx + i + 2, cy - i + 2, ink);
            }
            break;
        case 2:
            c.Rect(x0 + w / 4, cy - 1, x0 + w - w / 4, cy + 1, ink);
            c.Rect(x0 + w - w / 4 - 3, cy - 4, x0 + w - w / 4, cy + 4, ink);
            break;
        case 3:
            c.Rect(x0 + w / 4, cy - 1, x0 + w - w / 4, cy + 1, ink);
            c.Rect(x0 + w / 4, cy - 4, x0 + w / 4 + 3, cy + 4, ink);
            break;
        case 4: c.Outline(x0 + w / 4, h / 4, x0 + w - w / 4, h - h / 4, ink); break;
        default: c.Rect(cx - 3, cy - 3, cx + 3, cy + 3, ink); break;
        }
    }
    return c.SaveAs(kDir + file);
}

bool Panel(const std::string& file, int32_t w, int32_t h, Rgb face, Rgb edge)
{
    Canvas c(w, h, edge);
    c.Rect(2, 2, w - 2, h - 2, face);
    return c.SaveAs(kDir + file);
}

/** A strip of brigade pictures, each frame marked by its type's number in bars. */
bool BrigadeStrip(const std::string& file, int32_t w, int32_t h)
{
    Canvas c(w * kBrigadeFrames, h, kKey);
    for (int32_t f = 0; f < kBrigadeFrames; ++f) {
        const Rgb face{uint8_t(90 + (f * 37) % 120), uint8_t(100 + (f * 53) % 100), uint8_t(70 + (f * 29) % 110)};
        c.Rect(f * w + 1, 1, f * w + w - 1, h - 1, face);
        c.Outline(f * w, 0, f * w + w, h, Tint(face, -70));
        for (int32_t b = 0; b < f % 6; ++b)
            c.Rect(f * w + 3 + 3 * b, h - 5, f * w + 5 + 3 * b, h - 2, Tint(face, -100));
    }
    return c.SaveAs(kDir + file);
}

}  // namespace

bool WriteForcePoolPictures()
{
    bool ok = BrigadeStrip("auxiliarybig.bmp", 36, 28);
    ok = Button("btn_prio_cancel.bmp", 16, 16, {200, 90, 70}, 1) && ok;
    ok = Panel("bg_division.bmp", 232, 472, {214, 204, 170}, {120, 110, 80}) && ok;
    ok = Panel("bg_division2.bmp", 352, 640, {214, 204, 170}, {120, 110, 80}) && ok;
    ok = Panel("brigades_box.bmp", 34, 100, {196, 186, 150}, {110, 100, 70}) && ok;
    ok = Panel("bg_brigade.bmp", 232, 520, {200, 194, 164}, {100, 90, 60}) && ok;
    ok = Panel("ill_div_noimage.bmp", 190, 96, {150, 150, 140}, {90, 90, 80}) && ok;
    static const struct {
        const char* file;
        Rgb face;
        int mark;
    } kButtons[] = {{"button_disband.bmp", {190, 90, 70}, 1},     {"button_detach.bmp", {150, 170, 110}, 2},
                    {"button_attach.bmp", {110, 170, 130}, 3},    {"button_kills.bmp", {110, 130, 170}, 5},
                    {"button_to_convoys.bmp", {120, 140, 180}, 0}, {"button_loadnuke.bmp", {210, 190, 60}, 4},
                    {"button_unloadnuke.bmp", {170, 150, 60}, 0}};
    for (const auto& b : kButtons)
        ok = Button(b.file, 30, 30, b.face, b.mark) && ok;
    return ok;
}

std::vector<std::pair<const char*, const char*>> ForcePoolTextRows()
{
    return {
        {"DEPLOY_MULTIPLE_BOTTOM", "%d %s selected"},
        {"EYRARMIES", "divisions"},
        {"EYRFLEETS", "ships"},
        {"EYRAIR", "wings"},
        {"DIV_REDEP", "To %s"},
        {"DEV_REDEPLOY_T_IRO", "Being redeployed"},
        {"DEV_DEPLOY_IRO", "Click to attach the brigade"},
        {"DEV_DEPLOY_IRO_2", "Click to deploy the division"},
        {"DISBAND_BRIGADE", "Disband the brigade"},
        {"SHIPS_SUNK_BY", "Ships sunk"},
        {"UPGRADE_PATH_OWN", "%s%s-%.f  %.1f IC  %.f days  (%.1f)"},
        {"UPGRADE_PATH_FOREIGN", "%s%s-%d"},
        {"UPGRADE_PATH_OFF", "No upgrade"},
        {"UPGRADE_PATH_DISABLED", "Cannot be upgraded"},
        {"UPGRADE_PATH_IRO", "Upgrade path"},
        {"UPGRADE_PATH_DRO", "What the division becomes when it is upgraded, with the cost and time."},
        {"BINFO_STRENGTH", "Strength"},
        {"ESE_NAME", "Efficiency"},
        {"BINFO_EXP", "Experience"},
        {"CLOSE", "Close"},
        {"DETACH_IRO", "Detach the selected brigades"},
        {"ATTACH_IRO", "Attach a brigade"},
        {"DISBAND_IRO", "Disband: %.f men return"},
        {"NOSUNK_IRO", "No ships sunk"},
        {"VIEWSUNK_IRO", "The ships it sank"},
        {"DETACH_SELLECT_IRO", "Select for detaching"},
        {"DETACH_DISABLED_IRO", "Cannot be detached"},
        {"DETACH_SELLECT_DRO", "A selected brigade leaves the division for the force pool."},
        {"TO_CONVOY_TRA_IRO", "%s to the convoy pool: %d transports"},
        {"TO_CONVOY_ESC_IRO", "%s to the convoy pool: %d escorts"},
        {"NONUKES", "No nuclear bombs"},
        {"LOADNUKE", "Load a nuclear bomb"},
        {"UNLOADNUKE", "Unload the nuclear bomb"},
        {"LOCATED_IN", "%s of %s, in %s"},
    };
}
