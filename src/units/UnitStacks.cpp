// The stacks of a province's units on the map as the local player sees them: flags, the top unit's
// picture, the HQ markers and counters, the division-count label, and the hit tests.
#include <cstdio>
#include <string>

#include "combat/Combat.h"
#include "country/Country.h"
#include "country/diplomacy/Alliance.h"
#include "country/diplomacy/Diplomacy.h"
#include "database/Difficulty.h"
#include "database/DomesticPolicy.h"
#include "country/LocalPlayer.h"
#include "core/GameSettings.h"
#include "graphics/GameScreenMarkers.h"
#include "graphics/BitmapFont.h"
#include "graphics/Image.h"
#include "graphics/MapSprite.h"
#include "map/PortUnitHolder.h"
#include "map/Province.h"
#include "map/WorldMap.h"
#include "units/SelectionUnitList.h"
#include "units/Unit.h"
#include "units/UnitMarks.h"

// Running shift of the next counter in a stack. It is static and so shared by all lists;
// DrawCounters sets it at the start of a mode and moves it after each counter.
int32_t CUnitList::StackOffsetX = 0;
int32_t CUnitList::StackOffsetY = 0;

namespace {

using UnitNode = CLinkedListNode<CUnit*>;

// The policy effect that gives a country's intelligence value.
constexpr int32_t kPolicyIntelligenceEffect = 33;

// Id 0 counts as no province, as does an id past the table or a table that is not there yet.
// Callers must test for null.
const CProvince* StackProvince(uint32_t id)
{
    return ProvinceArray && id > 0 && id < static_cast<uint32_t>(ProvinceCount) ? &ProvinceArray[id] : nullptr;
}

// Idle at its base and not selected: shown by the air field, not in the stack.
bool IsParkedAir(const CUnit& u)
{
    return u.IsAirUnit() && !u.selected && u.province == u.base && u.combats.IsEmpty() && u.movePath.IsEmpty();
}

bool SeenByPlayer(const CUnit& u) { return u.IsVisibleTo(LocalPlayerCountry()); }

bool CounterView()
{
    // Offset into the settings block. Without settings the answer is false, and Draw then uses the
    // sprite view.
    constexpr int kCounterViewOffset = 902;
    return GameSettings && GameSettings->block[kCounterViewOffset] != 0;
}

CPoint SpritePosition(const CUnit& u)
{
    return u.mapSprite && u.mapSprite->sprite ? CPoint{u.mapSprite->sprite->map_x, u.mapSprite->sprite->map_y}
                                              : CPoint{};
}

}  // namespace

// Marks are made on first use and refreshed on each call, so drawing code gets them up to date.
// Update and the hit tests read the marks field directly instead, which avoids creating marks for
// units that were never drawn.
CUnitMarks& CUnit::GetMarks()
{
    if (!marks) {
        marks = new CUnitMarks(this);
        anyMarks = true;
        UpdateSizeMarkerFrame();
    }
    marks->Refresh(*this);
    return *marks;
}

// The observer's detection minus the target's secrecy. With both modifiers 0, detection 50,
// intelligence 60, policy 0.5 and no land report, it is 50 - 40 * 0.5 = 30, enough for exact
// counts in GetDivisionCountLabel. A target without a policy loses the whole middle term, and a
// missing country gives 0.
float GetIntelligenceScore(const CCountry* observer, const CCountry* target)
{
    if (!observer || !target)
        return 0.0f;
    const float own = static_cast<float>(GetDifficultyModifier(observer, kDifficultyIntelligence));
    const float their = static_cast<float>(GetDifficultyModifier(target, kDifficultyIntelligence));
    const float policy = target->policy ? target->policy->GetEffect(kPolicyIntelligenceEffect) : 0.0f;
    return (1.0f + own) * observer->army_detection - (100.0f - target->intelligence) * (1.0f + their) * policy +
           observer->land_report;
}

// Walks from the tail, so the last visible unit of the mode is on top unless another one is
// selected. Among several selected units the one nearest the tail wins, because a selected top is
// not replaced again.
CUnit* CUnitList::GetTopUnit(uint32_t mode) const
{
    CUnit* top = nullptr;
    for (const UnitNode* n = tail; n; n = n->prev) {
        CUnit* u = n->value;
        if (!u || n->removed || IsParkedAir(*u) || u->counterMode != mode || !SeenByPlayer(*u))
            continue;
        if (!top || (u->selected && !top->selected))
            top = u;
    }
    return top;
}

void CUnitList::DrawFlags(uint32_t mode, bool small, bool lowered)
{
    // Counts the units of this mode, parked and unseen ones included. The draw loop uses it as a
    // slot number and lowers it only for units it shows.
    int32_t n = 0;
    for (const UnitNode* node = head; node; node = node->next)
        if (node->value && !node->removed && node->value->counterMode == mode)
            ++n;
    const CUnit* top = GetTopUnit(mode);
    const int32_t base = lowered ? 32 : 38;
    int32_t retreats = 0;
    for (const UnitNode* node = head; node; node = node->next) {
        CUnit* u = node->value;
        if (!u || node->removed || IsParkedAir(*u))
            continue;
        // Spreads the flags to both sides as n falls: for n from 5 down to 1 the shifts are -6,
        // 18, 0, 12 and 6.
        const int32_t x = n % 2 ? 6 - 6 * (n / 2) : 6 * (n / 2 + 1);
        const CPoint p = SpritePosition(*u);
        // Set before the mode test, so a selected unit of another mode counts too. DrawSprites
        // reads it for its marker rows and therefore has to call DrawFlags first.
        if (u->selected)
            hasSelectedUnit = 1;
        if (u->counterMode != mode || !SeenByPlayer(*u))
            continue;
        CSprite& flag = u->GetMarks().flagSprite;
        int32_t dx = 0, h = 0;
        if (small) {
            dx = -15;
            h = 25;
            if (flag.image)
                flag.image->zoom = 1;
            flag.zoom_shift = 1;
        }
        if (top && top->IsAirUnit())
            h = 30;
        // Slots of 10 and above get no flag, so in a big stack the units nearest the head go
        // without.
        if (n < 10) {
            // Only the first retreating unit met here shows its flag; further ones are counted but
            // not drawn.
            if (retreats < 1 || !u->retreating) {
                // The shift halves the height in the small view: 25 + 38 becomes 31 pixels.
                flag.SetPosition(p.x + dx + x, p.y - ((h + base) >> flag.zoom_shift));
                flag.Draw(0);
                if (u->retreating)
                    ++retreats;
            } else {
                ++retreats;
            }
        }
        // The flag sprite lives on in the unit's marks, so the small scale must not remain for the
        // next normal draw.
        if (small)
            flag.zoom_shift = 0;
        --n;
    }
}

// Draws from back to front: flags, the top unit's picture with its label, then the marker rows.
// With markersOnly the picture and label are left out and the flags sit 6 pixels lower.
int32_t CUnitList::DrawSprites(uint32_t mode, bool small, bool markersOnly)
{
    hasSelectedUnit = 0;
    DrawFlags(mode, small, markersOnly);
    CUnit* top = GetTopUnit(mode);
    if (!markersOnly && top && top->mapSprite && top->mapSprite->sprite) {
        CSprite& s = *top->mapSprite->sprite;
        const int32_t x = s.map_x, y = s.map_y;
        if (small) {
            s.zoom_shift = 1;
            s.SetPosition(x - 15, y - 25);
        }
        top->mapSprite->Draw(0);
        // Puts the sprite back where it was. SpritePosition reads these same coordinates, so a
        // shift left in place would move the unit's markers and the next draw as well.
        if (small) {
            s.zoom_shift = 0;
            s.SetPosition(x, y);
        }
        if (MapZoom == 0 && !small)
            DrawDivisionCountLabel(mode, x, y);
    }
    // One marker row per shown unit, in a column under the picture.
    int32_t a = 8;
    for (const UnitNode* node = head; node; node = node->next) {
        CUnit* u = node->value;
        if (!u || node->removed || u->counterMode != mode || !SeenByPlayer(*u))
            continue;
        CPoint p = SpritePosition(*u);
        if (u->IsNavalUnit()) {
            p.y += 10;
            const CProvince* here = StackProvince(u->province);
            // A fleet's marker sits 10 pixels lower, but where the province has a port holder it
            // ends up 3 pixels higher than the sprite.
            if (here && here->port_units)
                p.y -= 13;
        }
        CHQMarker& marker = u->GetMarks().hqMarker;
        // The marker is placed even when it is not drawn below, because DrawMarkers and the hit
        // tests use this position later.
        marker.SetPosition(p.x, p.y + a);
        int32_t g = 0;
        // A row takes up space only if its marker is drawn. With a height of 12, three drawn
        // markers start at 8, 21 and 34.
        if ((hasSelectedUnit && LocalPlayerView() && LocalPlayerView()->IsUnitSelectable(u)) || u->selected) {
            marker.Draw(0);
            g = marker.height + 1;
        }
        if (u->selected) {
            CSprite* selection = GetGameScreenMarkers().selectionMarker;
            selection->SetPosition(p.x, p.y + a);
            selection->Draw(0);
        }
        a += g;
    }
    return 0;
}

int32_t CUnitList::DrawCounters(uint32_t mode, bool, bool selectedOnly)
{
    // Mode 2 carries on from the offset that the mode before it left, so its counters continue the
    // same stack. Mode 1 starts one step up and left, and the other modes start at zero. The
    // result thus depends on the order of modes in Draw.
    if (mode != 2) {
        StackOffsetX = StackOffsetY = 0;
        if (mode == 1)
            StackOffsetX = StackOffsetY = -4;
    }
    const CUnit* top = nullptr;
    for (const UnitNode* node = head; node; node = node->next) {
        CUnit* u = node->value;
        if (!u || node->removed || IsParkedAir(*u))
            continue;
        if (u->counterMode != mode || !SeenByPlayer(*u) || (selectedOnly && !u->selected))
            continue;
        CUnitMarks& m = u->GetMarks();
        const CPoint p = SpritePosition(*u);
        const int32_t x = p.x + StackOffsetX, y = p.y + StackOffsetY;
        m.counterStrip.SetPosition(x, y);
        if (u->GetOwner() && u->GetOwner()->counter_palette)
            m.counterStrip.SetPalette(u->GetOwner()->counter_palette);
        // The defence marker appears for a unit in its current combat, for a moving unit with a
        // battle in its own province, and for a standing unit with any combat.
        bool defence = u->currentCombat != nullptr;
        if (u->IsMoving()) {
            CSprite* arrow = nullptr;
            if (u->combats.IsEmpty()) {
                arrow = u->retreating ? &m.retreatArrow : &m.directionArrow;
            } else {
                // Sorts the battles of a moving unit by place: one in its own province means
                // defence, one in the next province lies ahead. Battles elsewhere change nothing.
                bool battle = false, retreatBattle = false, ahead = false;
                const uint32_t next = u->GetNextProvince();
                for (const CLinkedListNode<Combat*>* c = u->combats.head; c; c = c->next) {
                    const uint32_t where = c->value ? c->value->provinceId : 0;
                    if (where == u->province)
                        defence = true;
                    // A missing combat gives place 0, and a missing next province may be 0 as
                    // well; the second test keeps the two from matching.
                    if (where == next && next != 0) {
                        ahead = true;
                        (u->retreating ? retreatBattle : battle) = true;
                    }
                }
                // An advance into battle shows the battle arrow and a retreat into one the retreat
                // arrow. Without a battle ahead the plain direction arrow is used, even for a
                // retreating unit that is fighting elsewhere.
                arrow = battle ? &m.battleArrow : !ahead ? &m.directionArrow : retreatBattle ? &m.retreatArrow : nullptr;
            }
            if (arrow) {
                arrow->SetPosition(x, y);
                arrow->Draw(0);
            }
        } else if (!u->combats.IsEmpty()) {
            defence = true;
        }
        m.counterStrip.Draw(0);
        if (!u->divisions.IsEmpty()) {
            m.sizeMarker.SetPosition(x, y);
            m.sizeMarker.Draw(0);
        }
        if (u->IsNavalUnit()) {
            const auto* fleet = static_cast<const CNavalUnit*>(u);
            // All stacks share these two cargo markers, so they have to be placed right before
            // each draw.
            CGameScreenMarkers& markers = GetGameScreenMarkers();
            if (fleet->HasLandUnitsAboard()) {
                markers.landCargoMarker->SetPosition(x, y);
                markers.landCargoMarker->Draw(0);
            }
            if (fleet->HasAirUnitsAboard()) {
                markers.airCargoMarker->SetPosition(x, y);
                markers.airCargoMarker->Draw(0);
            }
        }
        if (defence) {
            m.defenceMarker.SetPosition(x, y);
            m.defenceMarker.Draw(0);
        }
        // Each further counter lies 4 pixels up and left over the earlier ones: from zero, the
        // third is drawn at -8, -8.
        StackOffsetX -= 4;
        StackOffsetY -= 4;
        if (!top)
            top = u;
        // Takes the strip back to the unit's own place, without the stack offset, once it has been
        // drawn.
        m.counterStrip.SetPosition(p.x, p.y);
    }
    if (top && MapZoom <= 1) {
        const CPoint q = SpritePosition(*top);
        CPoint screen;
        // This only decides whether the label is drawn, by testing a point 8 pixels higher.
        // DrawDivisionCountLabel converts the real position itself.
        if (MapToScreenPosition(q.x, q.y - 8, &screen))
            DrawDivisionCountLabel(mode, q.x, q.y);
    }
    return 0;
}

int32_t CUnitList::Draw(CImage*, bool restricted)
{
    // Later modes are drawn over earlier ones. The order also matters for the offsets: 2 must
    // follow 0 directly to continue its counter stack.
    static const uint32_t kModes[4] = {0, 2, 1, 4};
    const bool counters = CounterView();
    for (uint32_t mode : kModes) {
        if (counters)
            DrawCounters(mode, false, restricted);
        else
            DrawSprites(mode, false, restricted);
    }
    return 0;
}

// Passes the event on from tail to head. Units without marks or a map sprite are skipped, and
// nothing is created here.
int32_t CUnitList::Update(CKVEvent* event)
{
    for (const UnitNode* node = tail; node; node = node->prev) {
        CUnit* u = node->value;
        if (!u || node->removed)
            continue;
        if (u->marks)
            u->marks->flagSprite.HandleEvent(event);
        if (u->mapSprite)
            u->mapSprite->HandleEvent(event);
        // Land units aboard get the event through their fleet, with the same null and removed
        // tests as the fleet itself.
        if (u->IsNavalUnit())
            for (const UnitNode* c = static_cast<CNavalUnit*>(u)->carriedLand.tail; c; c = c->prev) {
                if (!c->value || c->removed)
                    continue;
                if (c->value->marks)
                    c->value->marks->flagSprite.HandleEvent(event);
                if (c->value->mapSprite)
                    c->value->mapSprite->HandleEvent(event);
            }
    }
    return 0;
}

// Draws marker at the HQ marker of each unit that is also in filter; a null filter draws nothing.
// The place is the one DrawSprites last set, so the marker follows the rows of the stack.
int32_t CUnitList::DrawMarkers(CImage* target, const CUnitList* filter, CVisual* marker)
{
    if (!marker)
        return 0;
    for (const UnitNode* node = head; node; node = node->next) {
        CUnit* u = node->value;
        if (!u || node->removed || !filter || !filter->Contains(u))
            continue;
        const CProvince* here = StackProvince(u->province);
        if (!here || !IsProvinceOnScreen(static_cast<int32_t>(u->province)) || here->show_symbols != 1)
            continue;
        const CHQMarker& hq = u->GetMarks().hqMarker;
        CPoint screen;
        MapToScreenPosition(hq.map_x, hq.map_y, &screen);
        // One visual serves all units, so target and position are set anew before each draw.
        marker->SetTarget(target);
        marker->SetPosition(screen.x, screen.y);
        marker->Draw(0);
    }
    return 0;
}

// Tests the markers where they were last placed, from the head on, and the first hit wins. Units
// without marks cannot be hit.
CUnit* CUnitList::HitTestMarker(int32_t x, int32_t y)
{
    for (const UnitNode* node = head; node; node = node->next)
        if (node->value && !node->removed && node->value->marks && node->value->marks->hqMarker.HitTestPixel(x, y))
            return node->value;
    return nullptr;
}

CUnit* CUnitList::HitTestCargo(int32_t x, int32_t y)
{
    for (const UnitNode* node = head; node; node = node->next) {
        CUnit* u = node->value;
        if (!u || node->removed || !u->IsNavalUnit() || !u->marks || !u->marks->hqMarker.HitTest(x, y))
            continue;
        const CUnitList& cargo = static_cast<CNavalUnit*>(u)->carriedLand;
        // The first fleet hit ends the search: an empty one gives null, even if another fleet's
        // marker lies under the same point. Only the first unit aboard is returned.
        return cargo.head ? cargo.head->value : nullptr;
    }
    return nullptr;
}

void CUnitList::CountDivisionsInMode(uint32_t mode, int32_t* ground, int32_t* air) const
{
    int32_t g = 0, a = 0;
    // The first unit's province stands for the whole list. At sea only units the player sees are
    // counted, while on land hidden ones count too, and the label's intelligence level blurs the
    // number instead.
    const bool sea = [this] {
        const CUnit* first = head ? head->value : nullptr;
        const CProvince* here = first ? StackProvince(first->province) : nullptr;
        return here && (here->terrain == 8 || here->terrain == 9);
    }();
    for (const UnitNode* node = head; node; node = node->next) {
        const CUnit* u = node->value;
        if (!u || node->removed || u->counterMode != mode || (sea && !SeenByPlayer(*u)))
            continue;
        (u->IsAirUnit() ? a : g) += u->divisions.GetCount();
    }
    if (ground)
        *ground = g;
    if (air)
        *air = a;
}

// First finds how well the player knows the owners, from 0 to 5, then writes the counts exactly,
// rounded or as a question mark.
std::string CUnitList::GetDivisionCountLabel(uint32_t mode) const
{
    const CCountry* player = LocalPlayerCountry();
    int32_t level = 0;
    for (const UnitNode* node = head; node && level < 5; node = node->next) {
        const CUnit* u = node->value;
        const CCountry* o = u && !node->removed ? u->GetOwner() : nullptr;
        if (!o)
            continue;
        const uint32_t pid = player ? player->GetIndex() : 0;
        // Own units, units under the player's military control and those of the same alliance give
        // full knowledge, and level 5 ends the loop.
        if (o == player || (player && pid < static_cast<uint32_t>(kCountryTableSize) && o->military_control[pid]) ||
            (player && player->GetAlliance() && player->GetAlliance() == o->GetAlliance())) {
            level = 5;
            continue;
        }
        const float s = GetIntelligenceScore(player, o);
        // A score above -20 replaces the level found so far, so the last such owner decides unless
        // level 5 was reached. A lower score leaves the level as it was.
        level = s > 20.0f ? 5 : s > 10.0f ? 4 : s > 0.0f ? 3 : s > -20.0f ? 2 : level;
    }
    if (!FogOfWar)
        level = 5;
    int32_t ground = 0, air = 0;
    CountDivisionsInMode(mode, &ground, &air);
    std::string tg, ta;
    auto rounded = [](int32_t count, int32_t step) {
        char text[16];
        // Rounds down to a multiple of step but never to zero: 14 with step 3 becomes 12?, and 2
        // with step 5 becomes 1?.
        std::snprintf(text, sizeof text, "%d?", std::max(1, count / step * step));
        return std::string(text);
    };
    if (level == 5) {
        if (ground > 0)
            tg = std::to_string(ground);
        if (air > 0)
            ta = std::to_string(air);
    } else if (level == 4 || level == 3) {
        const int32_t step = level == 4 ? 3 : 5;
        if (ground > 0)
            tg = rounded(ground, step);
        if (air > 0)
            ta = rounded(air, step);
    } else {
        // Below level 3 the label is a bare question mark, even when no division was counted, so
        // not even an empty stack is given away.
        tg = ta = "?";
    }
    if (!ta.empty() && !tg.empty())
        return ta + "/" + tg;
    return ta.empty() ? tg : ta;
}

void CUnitList::DrawDivisionCountLabel(uint32_t mode, int32_t mapX, int32_t mapY) const
{
    CImage* back = CScreen::backBuffer;
    CBitmapFont* font = GetGameScreenMarkers().labelFont;
    if (!back)
        return;
    CPoint at;
    if (!MapToScreenPosition(mapX, mapY, &at))
        return;
    const std::string label = GetDivisionCountLabel(mode);
    if (label.empty())
        return;
    at.x += 6;
    at.y += 24;
    // Two extra pixels leave a margin of one on each side of the text. Without a font a narrow
    // strip is still darkened, but no text follows.
    const int32_t w = (font ? font->GetTextWidth(label.c_str()) : 0) + 2;
    const int32_t h = font ? font->line_height : 8;
    back->DarkenRect(plat::Rect{at.x, at.y, at.x + w, at.y + h});
    if (font)
        font->DrawText(label.c_str(), at.x + 1, at.y + 1, back, 0xFFFF);
}

// The selection list draws and hit-tests through the stacks that hold its units.

int32_t CSelectionUnitList::DrawMarkers(CImage* target, const CUnitList* filter, CVisual* marker)
{
    for (const UnitNode* node = head; node; node = node->next) {
        CUnit* u = node->value;
        if (!u || node->removed)
            continue;
        const CProvince* here = StackProvince(u->province);
        CUnitList* stack = u->GetStackList();
        if (here && !here->units.IsEmpty() && stack)
            stack->DrawMarkers(target, filter, marker);
        else
            CUnitList::DrawMarkers(target, filter, marker);
    }
    return 0;
}

namespace {

// Runs a hit test on the stack of each selected unit's province, and for a fleet also on the
// port's stack. The first hit wins, and it may be a unit that is not selected itself.
template <class Test>
CUnit* ThroughStacks(const CSelectionUnitList& selection, Test test)
{
    for (const CLinkedListNode<CUnit*>* node = selection.head; node; node = node->next) {
        CUnit* u = node->value;
        if (!u || node->removed)
            continue;
        // Looked up here rather than through StackProvince, because the tests need a province that
        // is not const.
        CProvince* here = ProvinceArray && u->province > 0 && u->province < static_cast<uint32_t>(ProvinceCount)
                              ? &ProvinceArray[u->province]
                              : nullptr;
        if (!here)
            continue;
        if (CUnit* hit = test(here->units))
            return hit;
        if (u->IsNavalUnit() && here->port_units)
            if (CUnit* hit = test(here->port_units->units))
                return hit;
    }
    return nullptr;
}

}  // namespace

CUnit* CSelectionUnitList::HitTestMarker(int32_t x, int32_t y)
{
    // The qualified call runs the plain list's test on the stack, whatever override the list may
    // have.
    return ThroughStacks(*this, [x, y](CUnitList& list) { return list.CUnitList::HitTestMarker(x, y); });
}

CUnit* CSelectionUnitList::HitTestCargo(int32_t x, int32_t y)
{
    return ThroughStacks(*this, [x, y](CUnitList& list) { return list.CUnitList::HitTestCargo(x, y); });
}
