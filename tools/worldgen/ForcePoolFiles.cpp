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
// A std::string at namespace scope is built at program start-up, so the functions that use it must
// not be called from another file's static initialisers.
const std::string kDir = "gfx/interface/";
// One frame per brigade type of db\units\brigade_types.txt.
constexpr int32_t kBrigadeFrames = 36;

Rgb Tint(Rgb a, int d)
{
    // Works in int and clamps before the cast, as a bare cast to uint8_t would wrap. Tint({112,
    // 116, 64}, -70) gives {42, 46, 0}; without the clamp the blue part, -6, would become 250.
    auto c = [&](int v) { return uint8_t(v + d < 0 ? 0 : v + d > 255 ? 255 : v + d); };
    return {c(a.r), c(a.g), c(a.b)};
}

/** Four frames (normal, highlighted, pressed, disabled) with a mark: 0 bar, 1 cross, 2 arrow out, 3 arrow in, 4 ring, 5 dot. */
bool Button(const std::string& file, int32_t w, int32_t h, Rgb face, int mark)
{
    Canvas c(w * 4, h, kKey);
    for (int k = 0; k < 4; ++k) {
        // Highlighted and pressed are the face made 30 lighter or darker: {200, 90, 70} gives
        // {230, 120, 100} and {170, 60, 40}. Disabled is one fixed grey whatever the face, so
        // every button looks alike when disabled.
        const Rgb f = k == 1 ? Tint(face, 30) : k == 2 ? Tint(face, -30) : k == 3 ? Rgb{140, 140, 140} : face;
        const int32_t x0 = k * w;
        c.Rect(x0, 0, x0 + w, h, f);
        c.Outline(x0, 0, x0 + w, h, Tint(f, -70));
        // Edge and ink are derived from the frame's own colour, not from the face passed in, so
        // they follow the state; in the disabled frame they come out as greys of 70 and 30.
        const Rgb ink = Tint(f, -110);
        const int32_t cx = x0 + w / 2, cy = h / 2;
        switch (mark) {
        // Marks run from a quarter of the width to the same distance from the right edge. With w =
        // 30 the integer division gives 7, so the bar goes from x0 + 7 to x0 + 23.
        case 0: c.Rect(x0 + w / 4, cy - 2, x0 + w - w / 4, cy + 2, ink); break;
        case 1:
            // Both diagonals are rows of 2 x 2 dots one pixel apart, so they overlap into unbroken
            // strokes; for w = 30, i runs from -7 to 7. The reach is taken from the width in both
            // directions, which suits the square buttons made below; a button much lower than it
            // is wide would need a limit from h.
            for (int32_t i = -w / 4; i <= w / 4; ++i) {
                c.Rect(cx + i, cy + i, cx + i + 2, cy + i + 2, ink);
                c.Rect(cx + i, cy - i, cx + i + 2, cy - i + 2, ink);
            }
            break;
        case 2:
            c.Rect(x0 + w / 4, cy - 1, x0 + w - w / 4, cy + 1, ink);
            // The head is a short upright block at the shaft's right end, x0 + 20 to x0 + 23 for w
            // = 30. Mark 3 has the same shaft with the block at the left end, and that is all that
            // tells the two apart.
            c.Rect(x0 + w - w / 4 - 3, cy - 4, x0 + w - w / 4, cy + 4, ink);
            break;
        case 3:
            c.Rect(x0 + w / 4, cy - 1, x0 + w - w / 4, cy + 1, ink);
            c.Rect(x0 + w / 4, cy - 4, x0 + w / 4 + 3, cy + 4, ink);
            break;
        case 4: c.Outline(x0 + w / 4, h / 4, x0 + w - w / 4, h - h / 4, ink); break;
        // Catches 5 and also any number without a case of its own, so a mistyped mark draws a dot
        // instead of failing.
        default: c.Rect(cx - 3, cy - 3, cx + 3, cy + 3, ink); break;
        }
    }
    return c.SaveAs(kDir + file);
}

bool Panel(const std::string& file, int32_t w, int32_t h, Rgb face, Rgb edge)
{
    // The canvas starts in the edge colour and the face is painted over all but a 2 pixel rim, so
    // w and h must both be greater than 4.
    Canvas c(w, h, edge);
    c.Rect(2, 2, w - 2, h - 2, face);
    return c.SaveAs(kDir + file);
}

/** A strip of brigade pictures, each frame marked by its type's number in bars. */
bool BrigadeStrip(const std::string& file, int32_t w, int32_t h)
{
    Canvas c(w * kBrigadeFrames, h, kKey);
    for (int32_t f = 0; f < kBrigadeFrames; ++f) {
        // The colour is computed from the frame number so that neighbours differ. Frame 4 gets 90
        // + 148 % 120 = 118, 100 + 212 % 100 = 112 and 70 + 116 % 110 = 76. The remainders keep
        // the parts at or below 209, 199 and 179, so the casts lose nothing.
        const Rgb face{uint8_t(90 + (f * 37) % 120), uint8_t(100 + (f * 53) % 100), uint8_t(70 + (f * 29) % 110)};
        c.Rect(f * w + 1, 1, f * w + w - 1, h - 1, face);
        c.Outline(f * w, 0, f * w + w, h, Tint(face, -70));
        // The count is the frame number modulo 6: frames 0, 6 and 12 have no bar, frames 2 and 8
        // both have two, and the face colour tells those apart. Five bars at most end 17 pixels
        // into the frame, which sets the least usable width.
        for (int32_t b = 0; b < f % 6; ++b)
            c.Rect(f * w + 3 + 3 * b, h - 5, f * w + 5 + 3 * b, h - 2, Tint(face, -100));
    }
    return c.SaveAs(kDir + file);
}

/** The small brigade icons, one 14 x 12 frame per brigade type in the order of brigade_types.txt:
 *  the face tells land, air or sea, the white mark the arm, the bottom line a tracked or amphibious kind. */
bool SmallBrigadeStrip(const std::string& file)
{
    constexpr int32_t w = 14, h = 12;
    enum Mark { kNone, kGun, kRocket, kAntiTank, kArmour, kCar, kAntiAir, kPolice, kEngineer, kWing, kHull,
                kHorse, kGlider };
    enum Base { kFlat, kTracks, kWaves, kTwin };
    // A row's position is its frame number, so rows must not be sorted or inserted in the middle.
    // One row too many does not compile, but a missing row does: the entry is zero-filled and
    // comes out as a plain land icon with no mark or bottom line.
    static const struct {
        char kind;  // l land, a air, n naval
        Mark mark;
        Base base;
        bool large;
    } kTypes[kBrigadeFrames] = {
        {'l', kNone, kFlat, false},      {'l', kGun, kFlat, false},      {'l', kGun, kTracks, false},
        {'l', kRocket, kFlat, false},    {'l', kRocket, kTracks, false}, {'l', kAntiTank, kFlat, false},
        {'l', kAntiTank, kTracks, false}, {'l', kArmour, kFlat, false},  {'l', kArmour, kTwin, true},
        {'l', kArmour, kTwin, true},     {'l', kCar, kFlat, false},      {'l', kAntiAir, kFlat, false},
        {'l', kPolice, kFlat, false},    {'l', kEngineer, kFlat, false}, {'a', kWing, kFlat, true},
        {'a', kWing, kFlat, false},      {'n', kNone, kWaves, false},    {'n', kAntiAir, kFlat, false},
        {'n', kRocket, kFlat, false},    {'n', kGun, kFlat, false},      {'n', kHull, kFlat, false},
        {'n', kAntiTank, kFlat, false},  {'n', kAntiAir, kFlat, true},   {'n', kRocket, kFlat, true},
        {'n', kGun, kFlat, true},        {'n', kHull, kFlat, true},      {'n', kAntiTank, kFlat, true},
        {'l', kHorse, kFlat, false},     {'l', kAntiAir, kTracks, false}, {'l', kArmour, kFlat, true},
        {'n', kWing, kFlat, false},      {'a', kWing, kTwin, false},     {'l', kArmour, kWaves, false},
        {'l', kGlider, kFlat, false},    {'l', kGlider, kTracks, false}, {'l', kGun, kTwin, true},
    };
    const Rgb ink{245, 245, 235};
    Canvas c(w * kBrigadeFrames, h, kKey);
    for (int32_t f = 0; f < kBrigadeFrames; ++f) {
        const auto& t = kTypes[f];
        // Any kind other than 'a' or 'n' gets the land colour.
        const Rgb face = t.kind == 'a' ? Rgb{96, 140, 186} : t.kind == 'n' ? Rgb{52, 72, 128} : Rgb{112, 116, 64};
        const int32_t x = f * w;
        // The darker tint fills the whole frame first and the face then covers all but one pixel
        // around it, which leaves the border. The marks must come after both.
        c.Rect(x, 0, x + w, h, Tint(face, -60));
        c.Rect(x + 1, 1, x + w - 1, h - 1, face);
        // The centre is set above the middle of the 12 pixel frame to leave room for the bottom
        // line: marks stay between y = 2 and y = 8, and the base drawing starts at h - 3 = 9. A
        // taller mark would run into it.
        const int32_t cx = x + 7, cy = 5;
        switch (t.mark) {
        case kNone: break;
        case kGun: c.Rect(cx - 2, cy - 1, cx + (t.large ? 3 : 2), cy + 2, ink); break;
        case kRocket:
            c.Rect(cx - 1, cy - 2, cx + 1, cy + 3, ink);
            c.Rect(cx - 2, cy - 1, cx + 2, cy, ink);
            if (t.large)
                c.Rect(cx - 3, cy + 1, cx + 3, cy + 2, ink);
            break;
        case kAntiTank:
            // Two strokes start 7 pixels apart and move towards each other, ending side by side at
            // cx - 1 and cx to form a V. The offsets -4 and +3 keep it symmetrical, as the frame's
            // width is even and has no middle column.
            for (int32_t i = 0; i < 4; ++i) {
                c.Set(cx - 4 + i, cy - 2 + i, ink);
                c.Set(cx + 3 - i, cy - 2 + i, ink);
            }
            if (t.large)
                c.Rect(cx - 1, cy + 2, cx + 1, cy + 3, ink);
            break;
        case kArmour:
            // Four separate bars form a ring whose corner pixels stay unpainted, which makes it
            // look rounded at this size. The large kind only adds a dot in the middle.
            c.Rect(cx - 3, cy - 2, cx + 3, cy - 1, ink);
            c.Rect(cx - 3, cy + 2, cx + 3, cy + 3, ink);
            c.Rect(cx - 4, cy - 1, cx - 3, cy + 2, ink);
            c.Rect(cx + 3, cy - 1, cx + 4, cy + 2, ink);
            if (t.large)
                c.Rect(cx - 1, cy, cx + 1, cy + 1, ink);
            break;
        case kCar:
            for (int32_t i = 0; i < 6; ++i)
                c.Set(cx - 3 + i, cy + 2 - i, ink);
            c.Rect(cx - 4, cy + 2, cx + 4, cy + 3, ink);
            break;
        case kAntiAir:
            c.Rect(cx - 3, cy - 1, cx + 3, cy, ink);
            c.Rect(cx - 4, cy, cx - 3, cy + 3, ink);
            c.Rect(cx + 3, cy, cx + 4, cy + 3, ink);
            if (t.large)
                c.Rect(cx - 1, cy - 3, cx + 1, cy - 1, ink);
            break;
        case kPolice:
            c.Rect(cx - 3, cy - 2, cx + 3, cy - 1, ink);
            c.Rect(cx - 3, cy + 1, cx + 3, cy + 2, ink);
            break;
        case kEngineer:
            c.Rect(cx - 4, cy - 2, cx + 4, cy - 1, ink);
            c.Rect(cx - 4, cy - 1, cx - 3, cy + 3, ink);
            c.Rect(cx + 3, cy - 1, cx + 4, cy + 3, ink);
            c.Rect(cx - 1, cy - 1, cx + 1, cy + 2, ink);
            break;
        case kWing:
            c.Rect(cx - 5, cy, cx + 5, cy + 1, ink);
            c.Rect(cx - 1, cy - 2, cx + 1, cy + 3, ink);
            if (t.large)
                c.Rect(cx - 3, cy + 2, cx + 3, cy + 3, ink);
            break;
        case kHull:
            c.Rect(cx - 4, cy, cx + 4, cy + 2, ink);
            if (t.large)
                c.Rect(cx - 2, cy - 2, cx + 2, cy, ink);
            break;
        case kHorse:
            // Seven columns are spread over five rows by integer division: i * 5 / 7 gives 0, 0,
            // 1, 2, 2, 3, 4, a single slanting line from upper left to lower right.
            for (int32_t i = 0; i < 7; ++i)
                c.Set(cx - 3 + i, cy - 2 + (i * 5) / 7, ink);
            break;
        case kGlider:
            c.Rect(cx - 5, cy - 2, cx + 5, cy - 1, ink);
            c.Rect(cx - 1, cy - 1, cx + 1, cy + 2, ink);
            break;
        }
        switch (t.base) {
        case kFlat: break;
        case kTracks: c.Rect(x + 3, h - 3, x + w - 3, h - 2, ink); break;
        case kTwin:
            c.Rect(x + 2, h - 3, x + 6, h - 2, ink);
            c.Rect(x + w - 6, h - 3, x + w - 2, h - 2, ink);
            break;
        case kWaves:
            // i % 2 switches between rows 9 and 10 to make a zigzag eight pixels long, still
            // inside the border at row 11.
            for (int32_t i = 0; i < 8; ++i)
                c.Set(x + 3 + i, h - 3 + (i % 2), ink);
            break;
        }
    }
    return c.SaveAs(kDir + file);
}

}  // namespace

// Writes the two brigade strips, the panels and the buttons, carrying on after a failure, and
// returns true only if every save succeeded. Each call stands to the left of "&& ok", so an
// earlier failure does not skip it.
bool WriteForcePoolPictures()
{
    bool ok = BrigadeStrip("auxiliarybig.bmp", 36, 28);
    ok = SmallBrigadeStrip("auxiliary.bmp") && ok;
    ok = Button("btn_prio_cancel.bmp", 16, 16, {200, 90, 70}, 1) && ok;
    ok = Panel("bg_division.bmp", 232, 472, {214, 204, 170}, {120, 110, 80}) && ok;
    ok = Panel("bg_division2.bmp", 352, 640, {214, 204, 170}, {120, 110, 80}) && ok;
    ok = Panel("brigades_box.bmp", 34, 100, {196, 186, 150}, {110, 100, 70}) && ok;
    ok = Panel("bg_brigade.bmp", 232, 520, {200, 194, 164}, {100, 90, 60}) && ok;
    ok = Panel("ill_div_noimage.bmp", 190, 96, {150, 150, 140}, {90, 90, 80}) && ok;
    // The mark numbers are those of Button's switch, so renumbering its cases means changing this
    // table as well. All these buttons share the 30 x 30 size given in the loop.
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
    // The placeholders (%d, %s, %.f) are stored as plain text and nothing is filled in here. As in
    // the other lists that go through TextRow, a text must hold no semicolon or line break.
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
