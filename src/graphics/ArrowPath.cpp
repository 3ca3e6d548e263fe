/*
 * Draws a unit's route on the map as a curved, shaded band with an arrowhead. AddPoint collects
 * waypoints and their tangents, Build samples a curve through them into steps, and Show puts the
 * path in the draw list. Animation ticks then raise revealed_steps, which limits how much is
 * drawn, while progress splits the band into a light part and a dark part. Waypoints and steps are
 * in map pixels and become screen points only while drawing. Build has to run after points are
 * added and before Show, because Show copies total_steps.
 */
#include "graphics/ArrowPath.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "country/Country.h"
#include "engine/EventTypes.h"
#include "engine/GameTimer.h"
#include "engine/KVEvent.h"
#include "graphics/DrawList.h"
#include "graphics/Image.h"
#include "graphics/Palette.h"
#include "graphics/Screen.h"
#include "map/Province.h"
#include "map/ProvinceIdRaster.h"
#include "map/WorldMap.h"
#include "units/Unit.h"

// First index is the result of Kind(): 0 move, 1 attack, 2 retreat, 3 support. The ramps are all
// zero until LoadArrowRamps has run.
uint16_t ArrowDarkRamps[4][256] = {};
uint16_t ArrowLightRamps[4][256] = {};

namespace {

constexpr int32_t kHalfWidth = kMapPixelWidth / 2;

// Takes the shorter way round a map that joins at its left and right edges: from x = width - 10 to
// x = 10 the raw difference is 20 - width, which becomes 20.
int32_t WrapDx(int32_t d)
{
    if (d > kHalfWidth)
        return d - kMapPixelWidth;
    if (d < -kHalfWidth)
        return d + kMapPixelWidth;
    return d;
}

/** A float that an int can hold: NaN and the far ends give 0 and the bounds. */
int32_t ToInt(float v)
{
    if (!(v == v))
        return 0;
    // Clamping comes before the cast because converting a float outside the int range is
    // undefined.
    return static_cast<int32_t>(std::clamp(v, -1.0e9f, 1.0e9f));
}

/** The path conversion: x and y not below 0, and a point beyond the map at its bottom. */
CPoint ScreenPoint(int32_t mx, int32_t my)
{
    CPoint p;
    MapToScreenPosition(mx, my, &p);
    p.x = std::max(p.x, 0);
    p.y = std::max(p.y, 0);
    if (mx >= kMapPixelWidth || my >= kMapPixelHeight)
        p.y = kMapPixelHeight;
    return p;
}

}  // namespace

void LoadArrowRamps()
{
    static const char* const kKinds[4] = {"move", "attack", "retreat", "support"};
    for (int kind = 0; kind < 4; ++kind) {
        char name[64];
        std::snprintf(name, sizeof name, "%s_dark.bmp", kKinds[kind]);
        const CPalette* dark = GetPalette(name);
        std::snprintf(name, sizeof name, "%s_light.bmp", kKinds[kind]);
        const CPalette* light = GetPalette(name);
        for (int i = 0; i < 256; ++i) {
            ArrowDarkRamps[kind][i] = static_cast<uint16_t>(dark->normal[i]);
            ArrowLightRamps[kind][i] = static_cast<uint16_t>(light->normal[i]);
        }
    }
}

// Splits the circle into eight 45 degree sectors centred on the axes and diagonals: (0,-1) gives
// 0, (1,0) gives 2, (0,1) gives 4. The direction (-1,0) lies where atan2 jumps from -pi to pi, so
// 6 is returned at both ends.
int32_t ArrowOctant(float dx, float dy)
{
    const float a = std::atan2(dy, dx);
    if (a < -2.7488937f)
        return 6;
    if (a < -1.9634955f)
        return 7;
    if (a < -1.1780972f)
        return 0;
    if (a < -0.3926991f)
        return 1;
    if (a < 0.3926991f)
        return 2;
    if (a < 1.1780972f)
        return 3;
    if (a < 1.9634955f)
        return 4;
    if (a < 2.7488937f)
        return 5;
    return 6;
}

CArrowPath::CArrowPath(CUnit* owner) : unit(owner) {}

CArrowPath::~CArrowPath()
{
    // Leaves the draw list before the steps are freed, so the list keeps no pointer to a dead
    // path.
    Hide();
    Clear();
}

void CArrowPath::Clear()
{
    DeleteElements(waypoints);
    delete[] steps;
    steps = nullptr;
    total_steps = revealed_steps = progress = segments = 0;
}

// The newest point takes the last chord as its tangent; once another point follows, that is
// replaced by half the chord between its neighbours. For x = 0, 10, 30 the tangents end as 10, 15
// and 20. Direction is set on the point being left, so the last one keeps 0.
void CArrowPath::AddPoint(const CPoint& p, uint8_t drawn)
{
    auto* n = new ArrowWaypoint{p.x, p.y, 0, drawn, 0.0f, 0.0f};
    ArrowWaypoint* m = waypoints.tail ? waypoints.tail->value : nullptr;
    ArrowWaypoint* l = waypoints.tail && waypoints.tail->prev ? waypoints.tail->prev->value : nullptr;
    waypoints.AddTail(n);
    if (!m)
        return;
    const float dx = float(WrapDx(n->x - m->x)), dy = float(n->y - m->y);
    if (l) {
        m->tangent_x = float(WrapDx(n->x - l->x)) * 0.5f;
        m->tangent_y = float(n->y - l->y) * 0.5f;
    } else {
        m->tangent_x = dx;
        m->tangent_y = dy;
    }
    m->direction = ArrowOctant(dx, dy);
    n->tangent_x = dx;
    n->tangent_y = dy;
}

void CArrowPath::Build()
{
    const int32_t count = waypoints.GetCount();
    // Set by the first build with two or more points and kept when RemoveFirstPoint rebuilds a
    // shorter path; Clear sets it back to 0.
    if (segments == 0)
        segments = std::max(count - 1, 0);
    delete[] steps;
    steps = nullptr;
    if (count < 2) {
        total_steps = 0;
        return;
    }
    total_steps = kStepsPerSegment * (count - 1);
    steps = new ArrowStep[size_t(total_steps)];
    int32_t at = 0;
    for (auto* node = waypoints.head; node && node->next; node = node->next) {
        const ArrowWaypoint& p0 = *node->value;
        const ArrowWaypoint& p1 = *node->next->value;
        const float dx = float(WrapDx(p1.x - p0.x)), dy = float(p1.y - p0.y);
        const float ox = float(p0.x), oy = float(p0.y);
        float prevX = ox, prevY = oy;
        // Single precision throughout: the curve is sampled the same everywhere.
        float t = 0.1f;
        const float step = 1.0f / 12.0f;
        float kx = 0.0f, ky = 0.0f;  // the last good normal, reused where two samples meet
        for (int32_t k = 0; k < kStepsPerSegment; ++k, t += step) {
            // Cubic Hermite form: t = 0 gives p0, t = 1 gives p1, and the slopes there are the
            // stored tangents, so neighbouring segments join without a kink.
            const float hx = ox + t * (dx + (t - 1.0f) * (dx - p0.tangent_x + t * (p0.tangent_x + p1.tangent_x - 2.0f * dx)));
            const float hy = oy + t * (dy + (t - 1.0f) * (dy - p0.tangent_y + t * (p0.tangent_y + p1.tangent_y - 2.0f * dy)));
            const float vx = hx - prevX, vy = hy - prevY;
            const float length = std::sqrt(vx * vx + vy * vy);
            if (length > 0.0f && length == length) {
                // The normal is scaled to 12, making the band 24 map pixels wide. A move of (4, 0)
                // gives k12 = 3 and the normal (0, 12). The edge points sit beside the previous
                // sample, while sx and sy hold the new one.
                const float k12 = 12.0f / length;
                kx = -k12 * vy;
                ky = k12 * vx;
            }
            steps[at++] = ArrowStep{ToInt(prevX + kx), ToInt(prevY + ky), ToInt(prevX - kx),
                                    ToInt(prevY - ky), ToInt(hx), ToInt(hy)};
            prevX = hx;
            prevY = hy;
        }
    }
}

// The remaining points keep their tangents, so the rest of the curve does not change shape. The
// revealed part shrinks by the segment that went, but not below 1.
void CArrowPath::RemoveFirstPoint()
{
    if (waypoints.IsEmpty())
        return;
    delete waypoints.head->value;
    waypoints.RemoveNode(waypoints.head);
    revealed_steps = std::max(revealed_steps - kStepsPerSegment, 1);
    Build();
}

void CArrowPath::Show(uint8_t grow)
{
    if (shown)
        return;
    // Growing starts at 1, which Draw still treats as nothing to show; the first tick makes it
    // visible.
    revealed_steps = grow ? 1 : total_steps;
    if (DrawList)
        DrawList->Insert(this, 350, 0);
    shown = 1;
}

void CArrowPath::Hide()
{
    if (!shown)
        return;
    if (DrawList)
        DrawList->Remove(this, 0);
    shown = 0;
}

int32_t CArrowPath::HandleEvent(CKVEvent* event)
{
    // The cap keeps the tick count within int and the addition in UpdateProgress far from
    // overflow.
    if (event && event->GetType() == _CKVEVT_TICK_ANIMATIONS_)
        UpdateProgress(static_cast<int32_t>(std::min<uint32_t>(event->GetU32(14), 1u << 20)));
    return 0;
}

// Called with 0 it refreshes progress without revealing more, which is how drawing uses it.
void CArrowPath::UpdateProgress(int32_t ticks)
{
    revealed_steps = std::min(revealed_steps + ticks, total_steps);
    progress = 0;
    if (!unit || !GameTimer || segments <= 0)
        return;
    CGameDate start = unit->stepStartDate, end = unit->nextStepDate;
    const CGameDate& today = GameTimer->date;
    if (!start.IsAtOrAfter(today))
        start = today;
    if (!end.IsAtOrAfter(start))
        end = start;
    const float span = float(end.ToTicks() - start.ToTicks());
    if (span == 0.0f)
        return;
    const float now = float(today.ToTicks()) + float(GameTimer->ticksPerHour) * GameTimer->hourFraction;
    const float all = float(kStepsPerSegment * segments);
    // The segments factor cancels out, so a full span is worth kStepsPerSegment steps, one segment
    // of the path.
    const float p = all * (now - float(start.ToTicks())) / (span * float(segments));
    progress = std::clamp(ToInt(std::trunc(p)), 0, kStepsPerSegment * segments);
}

// The order sets the precedence: retreating beats the support mission, and both beat the war
// check. One province on the way whose controller is at war with the owner is enough for an attack
// arrow, even if the destination is not hostile.
int32_t CArrowPath::Kind() const
{
    if (!unit)
        return 0;
    if (unit->retreating)
        return 2;
    if (unit->mission.GetKind() == 4)
        return 3;
    const CCountry* owner = unit->GetOwner();
    if (!owner)
        return 0;
    auto hostile = [owner](uint32_t id) {
        const CProvince* p = IsProvinceIdInMap(int32_t(id)) ? GetProvince(id) : nullptr;
        return p && p->controller && owner->IsAtWarWith(p->controller->GetIndex());
    };
    if (hostile(unit->GetDestination()))
        return 1;
    for (auto* n = unit->movePath.head; n; n = n->next)
        if (hostile(n->value))
            return 1;
    return 0;
}

int32_t CArrowPath::Draw(int32_t argument)
{
    (void)argument;
    if (total_steps == 0 || revealed_steps < 2 || !steps)
        return 0;
    // The offset copy goes first so that the main arrow covers it. It shrinks with zoom: (4,6),
    // (2,3), (1,1), then (0,0). The clamp keeps the shift count valid for an int.
    const int32_t z = std::clamp(MapZoom, 0, 31);
    DrawWithOffset(4 >> z, 6 >> z);
    DrawWithOffset(0, 0);
    return 0;
}

void CArrowPath::DrawWithOffset(int32_t dx, int32_t dy)
{
    CImage* back = CScreen::backBuffer;
    if (!back)
        return;
    UpdateProgress(0);
    const int32_t kind = Kind();
    // Keeps the indexes inside steps when the path has become shorter than what was revealed.
    const int32_t revealed = std::min(revealed_steps, total_steps);
    auto side = [&](int32_t n, CPoint& a, CPoint& b) {
        a = ScreenPoint(steps[n].ax, steps[n].ay);
        b = ScreenPoint(steps[n].bx, steps[n].by);
    };
    CPoint prevA, prevB;
    side(0, prevA, prevB);
    int32_t n = 1;
    for (auto* node = waypoints.head; node && node->next && n < revealed; node = node->next) {
        // A segment is left out only when both its ends are marked as not drawn. The edge then
        // jumps to the first step of the next segment; if there is none, the function returns
        // without an arrowhead.
        if (!node->value->drawn && !node->next->value->drawn) {
            n += kStepsPerSegment;
            if (n > total_steps)
                return;
            side(n - 1, prevA, prevB);
            continue;
        }
        for (int32_t k = 0; k < kStepsPerSegment && n < revealed; ++k, ++n) {
            CPoint a, b;
            side(n, a, b);
            const uint16_t* ramp = n < progress ? ArrowLightRamps[kind] : ArrowDarkRamps[kind];
            // Two triangles fill the strip between successive edges. The shade is 16.16 fixed
            // point, 0 along the a side and 255 along the b side, so the ramp runs across the
            // band.
            back->ShadeTriangle(prevA, a, prevB, 0, 0, 255 << 16, ramp, dx, dy);
            back->ShadeTriangle(b, prevB, a, 255 << 16, 255 << 16, 0, ramp, dx, dy);
            prevA = a;
            prevB = b;
        }
    }
    if (n <= 0 || revealed < 2)
        return;
    const CPoint p = ScreenPoint(steps[revealed - 2].sx, steps[revealed - 2].sy);
    const CPoint q = ScreenPoint(steps[revealed - 1].sx, steps[revealed - 1].sy);
    // The head doubles distances from p. With p (100,100), prevA (100,112), prevB (100,88) and q
    // (104,100), the wings are (100,124) and (100,76) and the tip is (108,100).
    const CPoint v1{2 * prevA.x - p.x, 2 * prevA.y - p.y}, v2{2 * prevB.x - p.x, 2 * prevB.y - p.y};
    const CPoint v3{2 * q.x - p.x, 2 * q.y - p.y};
    back->ShadeTriangle(v1, v3, p, 0, 0, 128 << 16, ArrowDarkRamps[kind], dx, dy);
    back->ShadeTriangle(v2, p, v3, 0, 128 << 16, 0, ArrowDarkRamps[kind], dx, dy);
}
