// The army: which provinces it may enter, its speed, where it falls back, and its make-up.
#include <cmath>

#include "core/Log.h"
#include "country/Country.h"
#include "country/CountryTable.h"
#include "country/ProvinceDistance.h"
#include "country/ResourceIndex.h"
#include "database/Difficulty.h"
#include "database/MiscConstants.h"
#include "engine/GameTimer.h"
#include "engine/KVEvent.h"
#include "map/GraphNode.h"
#include "map/PathFinders.h"
#include "map/ProvinceOwners.h"
#include "map/Province.h"
#include "map/TerrainTypes.h"
#include "combat/Combat.h"
#include "scenario/GameSession.h"
#include "units/Division.h"
#include "units/Leader.h"
#include "units/SpeedSupplyAnswers.h"
#include "units/Unit.h"
#include "units/UnitList.h"

namespace {

// An id outside the map gives null instead of a bad lookup, so the result has to be tested before
// use.
CProvince* LandProvinceById(uint32_t id)
{
    return IsProvinceIdInMap(static_cast<int32_t>(id)) ? GetProvince(id) : nullptr;
}

float LandCombat(int i)
{
    return GameConstants.combat.value[i];
}

// Hours of darkness by climate, hemisphere and month (0 = the first month).
float LandNightLength(const CProvince* p, int32_t m)
{
    // Three configured lengths cover the year; climate and hemisphere only decide which months get
    // which.
    const float winter = LandCombat(198), mid = LandCombat(199), summer = LandCombat(200);
    const bool north = p->IsNorthern();
    switch (p->climate) {
    case 1:  // arctic
        // Month 4 is the single transition month here, 5 to 8 are summer and the rest winter. The
        // southern line below turns the seasons round with its own month limits.
        if (north)
            return m == 4 ? mid : (m >= 5 && m <= 8) ? summer : winter;
        return m == 10 ? mid : (m >= 3 && m <= 9) ? winter : summer;
    case 2:  // subarctic
    case 4:  // muddy
        if (north)
            return (m == 3 || m == 9) ? mid : (m >= 4 && m <= 8) ? summer : winter;
        return (m == 4 || m == 9) ? mid : (m >= 5 && m <= 8) ? winter : summer;
    case 3:  // temperate
        if (north)
            return (m >= 3 && m <= 9) ? summer : mid;
        return m == 6 ? winter : (m == 5 || m == 7) ? mid : summer;
    default:
        // A climate without a case gets the middle length all year.
        return mid;
    }
}

// Gives the index into a division's combat_modifiers; -1 tells GetSpeed to apply no terrain
// modifier.
int32_t TerrainMoveModifierIndex(int32_t terrain)
{
    switch (terrain) {
    case TERRAIN_PLAINS: return 43;
    case TERRAIN_DESERT: return 44;
    case TERRAIN_MOUNTAIN: return 45;
    case TERRAIN_HILLS: return 46;
    case TERRAIN_FOREST: return 47;
    case TERRAIN_JUNGLE: return 48;
    case TERRAIN_MARSH: return 49;
    case TERRAIN_URBAN: return 50;
    default: return -1;
    }
}

int32_t WeatherMoveModifierIndex(int32_t weather)
{
    // The indices do not rise with the weather value, so they need a table: weather 1 reads
    // modifier 38 and weather 5 reads 36.
    static const int32_t kIndex[7] = {35, 38, 39, 37, 40, 36, 41};  // clear, frozen, rain, snow, storm, blizzard, mud
    return weather >= 0 && weather < 7 ? kIndex[weather] : -1;
}

bool LandLeaderHasTrait(const CLeader* l, int32_t trait)
{
    // The trait is a bit number, not a mask. The leader must not be null, which GetSpeed makes
    // sure of.
    return (l->traits >> trait) & 1u;
}

// Leader traits by index.
constexpr int32_t kLandTraitWinter = 3, kLandTraitDesert = 18, kLandTraitJungle = 19, kLandTraitUrban = 20, kLandTraitForest = 21,
                  kLandTraitMountain = 22, kLandTraitHills = 23;

// Gives a speed multiplier for the leader's terrain trait: one bonus for the trait of this very
// terrain, another for that of a related terrain, and 1 for neither. In hills, a leader with just
// the mountain trait gets 1 plus value[159].
float LeaderSpeedBonus(const CLeader* l, const CProvince* p)
{
    int32_t full = -1, partial = -1;
    switch (p->terrain) {
    case TERRAIN_FOREST: full = kLandTraitForest, partial = kLandTraitJungle; break;
    case TERRAIN_MOUNTAIN: full = kLandTraitMountain, partial = kLandTraitHills; break;
    case TERRAIN_DESERT: full = kLandTraitDesert; break;
    case TERRAIN_MARSH: full = kLandTraitJungle, partial = kLandTraitForest; break;
    case TERRAIN_HILLS: full = kLandTraitHills, partial = kLandTraitMountain; break;
    case TERRAIN_JUNGLE: full = kLandTraitJungle, partial = kLandTraitForest; break;
    case TERRAIN_URBAN: full = kLandTraitUrban; break;
    default: break;
    }
    float f = 1.0f;
    // The exact trait wins, so a leader with both traits does not get both bonuses. Desert and
    // urban have no related trait.
    if (full >= 0 && LandLeaderHasTrait(l, full))
        f = 1.0f + LandCombat(158);
    else if (partial >= 0 && LandLeaderHasTrait(l, partial))
        f = 1.0f + LandCombat(159);
    return f;
}

// Combined-arms classes of a division's base type.
struct LandArmsCount {
    int32_t mech = 0, armour = 0, statics = 0;
    // Types outside the three classes are not counted, so callers find their share by comparing
    // with the total number of divisions.
    void Add(int32_t baseType)
    {
        if (baseType == 3)
            ++mech;
        else if (baseType == 4 || baseType == 5)
            ++armour;
        else if (baseType == 9 || baseType == 11)
            ++statics;
    }
};

bool LandInArmsMix(float share)
{
    // The limits lie just outside one third and two thirds so that both exact shares pass despite
    // rounding: 1 of 3 and 2 of 3 are in, 1 of 4 is out.
    return share > 0.332f && share < 0.667f;
}

// Walks the country table and stops at the first war found. A country without diplomacy data
// counts as at peace.
bool LandOwnerHasWar(const CCountry* c)
{
    if (!c || !c->GetDiplomacy())
        return false;
    for (uint32_t i = 0; i < static_cast<uint32_t>(kCountryTableSize); ++i)
        if (CountryTable[i] && c->IsAtWarWith(i))
            return true;
    return false;
}

}  // namespace

// Tests a single step from the army's present position, with the plain refusals first and the path
// search late because it does the most work. Staying in the same province is allowed before the
// ground is looked at.
bool CLandUnit::CanEnterProvince(uint32_t provinceId) const
{
    if (provinceId == 0 || !owner || owner->GetIndex() == kHighestCountryId)
        return false;
    if (provinceId == province)
        return true;
    CProvince* p = LandProvinceById(provinceId);
    if (!p)
        return false;
    // Province 0 means the army stands on no ground of its own. Aboard a fleet the answer is
    // settled by where the fleet is.
    if (province == 0) {
        if (const CNavalUnit* fleet = GetCarryingFleet())
            return fleet->province == provinceId;
    } else {
        const CProvince* here = LandProvinceById(province);
        // The target must be a direct neighbour, and the link between the two must not be
        // impassable.
        if (!here || !p->HasNeighbour(static_cast<int32_t>(province)))
            return false;
        for (const CNeighbourRecord& r : p->neighbours)
            if (r.id == static_cast<int32_t>(province) && r.kind == kConnectionImpassable)
                return false;
    }
    if (p->IsOcean() && !p->units.HasFleetRoomFor(this))
        return false;
    // With neither a province nor a fleet, the path search below would have no starting point.
    if (province == 0)
        return false;
    if (!CanMoveTo(p))
        return false;
    CLandPathFinder finder;
    // Being neighbours is not enough; the land path finder must also accept the way. The cast is
    // there because it takes a non-const army.
    if (!finder.FindPath(const_cast<CLandUnit*>(this), LandProvinceById(province), p))
        return false;
    if (owner->CanTraverseProvince(p, 0))
        return true;
    // Ground lacking an owner or a controller has nobody to refuse entry.
    if (!p->owner || !p->controller)
        return true;
    // A neutral owner that grants nothing keeps the army out.
    return owner->IsFriendly(p->owner->GetIndex()) || owner->IsAtWarWith(p->owner->GetIndex());
}

// Takes the slowest division after fuel, terrain, weather and night, then applies the factors of
// the whole army. Both an empty army and a missing province give 1, so a caller that divides by
// the speed is not handed a zero.
float CLandUnit::GetSpeed(CProvince* p) const
{
    if (divisions.IsEmpty() || !p)
        return 1.0f;
    const CGameDate* now = GetCurrentGameDate();
    const float night = LandNightLength(p, now ? now->month : 0);
    // Splits the day into light and dark shares, so that the night modifier weighs only on the
    // dark one. With 12 hours of night and a modifier of -0.4, the factor is 0.6 * 0.5 + 0.5 =
    // 0.8.
    const float day = (24.0f - night) * (1.0f / 24.0f);
    const float dark = 1.0f - day;
    const bool nightMove = night > 0.0f;
    // A negative setting switches the fuel rule off.
    const bool fuelRule = LandCombat(210) >= 0.0f;
    double cost = GetTerrainMovementCost(p->terrain);
    if (!(cost > 0.0))
        cost = 1.0;  // a broken terrain row must not stop or fling the army
    const int32_t terrainIndex = TerrainMoveModifierIndex(p->terrain);
    const int32_t weatherIndex = WeatherMoveModifierIndex(p->weather);
    // Starting point of the minimum search, and so also the upper limit before the army's factors.
    float s = 200.0f;
    bool disorganised = false;
    for (const CLinkedListNode<CDivision*>* n = divisions.head; n; n = n->next) {
        const CDivision* d = n->value;
        float v = d->GetMaxSpeed();  // the kind's own: a land division applies its caps
        // Lack of fuel can slow a division but not speed it up.
        if (fuelRule && d->LacksFuel() && d->out_of_fuel_speed < v)
            v = d->out_of_fuel_speed;
        v = static_cast<float>(v / cost);
        if (terrainIndex >= 0)
            v *= 1.0f + d->combat_modifiers[terrainIndex];
        if (weatherIndex >= 0)
            v *= 1.0f + d->combat_modifiers[weatherIndex];
        if (nightMove)
            v *= (1.0f + d->combat_modifiers[42]) * dark + day;
        if (v < s)
            s = v;
        // One division below organisation 1 is enough to slow the whole army, unless it is
        // retreating.
        if (!retreating && d->organisation < 1.0f)
            disorganised = true;
    }
    if (disorganised && LandCombat(208) > 0.0f)
        s /= LandCombat(208);
    // A retreating army is spared the supply factor altogether.
    if (!retreating) {
        // Out of supply the factor is the game's alone: the first division's value (its HQ reach
        // and transport efficiency) is worked out only where it counts.
        float f = LandCombat(207);
        const bool inSupply = IsInSupply();
        // Passes the answer on for later use; it has no effect unless BeginSpeedSupplyAnswers
        // named this army.
        NoteSpeedInSupply(*this, inSupply);
        if (inSupply) {
            f = GetFirstDivisionValue();
            // Good supply can remove the penalty but gives no bonus above 1.
            if (f > 1.0f)
                f = 1.0f;
        }
        s *= f;
    }
    // The two combat factors are separate and multiply when both conditions hold.
    if (!combats.IsEmpty())
        s *= LandCombat(205);
    if (currentCombat)
        s *= LandCombat(206);
    if (const CCountry* c = GetController())
        s *= c->land_movement_modifier;
    s = static_cast<float>(s * (1.0 + GetDifficultyModifier(owner, kDifficultyMoveSpeed)));
    // The floor comes before the last scaling, so a result of 0.4 becomes 1 and then 0.75. Leader
    // bonuses are applied after it.
    if (s < 1.0f)
        s = 1.0f;
    s *= 0.75f;
    // A leader over the command limit gives neither the terrain nor the winter bonus.
    if (leader && leader->GetCommandLimit() >= divisions.GetCount()) {
        s *= LeaderSpeedBonus(leader, p);
        // Frozen, snow and blizzard. This bonus multiplies with the terrain bonus, so a leader can
        // have both.
        if ((p->weather == 1 || p->weather == 3 || p->weather == 5) && LandLeaderHasTrait(leader, kLandTraitWinter))
            s *= 1.0f + LandCombat(158);
    }
    return s;
}

float CLandUnit::GetAttrition() const
{
    // Aboard a fleet the army shares the fleet's attrition, since it has no ground of its own.
    if (const CNavalUnit* fleet = GetCarryingFleet())
        return fleet->GetAttrition();
    return GetAttritionIn(LandProvinceById(province));
}

float CLandUnit::GetAttritionIn(const CProvince* where) const
{
    if (GetCountedDivisions() == 0 || !where)
        return 0.0f;
    // One hundredth for each stacking division in the province, whoever asks: 12 of them give
    // 0.12.
    return 0.01f * static_cast<float>(where->units.CountStackingDivisions());
}

// Scales the rate by the army's counted divisions, so 3 divisions at 0.12 lose 0.36. The negated
// test also sends a NaN rate to 0.
float CLandUnit::GetAttritionLoss() const
{
    const float r = GetAttrition();
    if (!(r > 0.0f))
        return 0.0f;
    return static_cast<float>(GetCountedDivisions()) * r;
}

// The list the army stands in: the fleet's carried armies when aboard, otherwise the base answer.
// The pointer leads into the fleet itself, so changes through it change the fleet.
CUnitList* CLandUnit::GetStackList()
{
    if (CNavalUnit* fleet = GetCarryingFleet())
        return &fleet->carriedLand;
    return CUnit::GetStackList();
}

bool CLandUnit::IsFightingIn(const CProvince* where) const
{
    if (!where)
        return false;
    // Compares each battle's province, because an army can be in a battle that is fought in
    // another province.
    for (const CLinkedListNode<Combat*>* n = combats.head; n; n = n->next)
        if (n->value && n->value->provinceId == where->identifier)
            return true;
    return false;
}

bool CLandUnit::IsReadyToAttack() const
{
    const CGameDate* now = GetCurrentGameDate();
    if (!now)
        return true;
    // Works on a copy, so the waiting hours are not added to the army's own date. The exact hour
    // counts as ready, and so does a game without a current date.
    CGameDate ready = lastActiveDate;
    ready.AddHours(GameConstants.combat.integer[56]);
    return now->IsAtOrAfter(ready);
}

// Tells whether the transports in a sea zone can take the army in a retreat. From land it must be
// the sea zone of its own province; an army in province 0 skips that test.
bool CLandUnit::CanEmbarkForRetreat(const CProvince* sea) const
{
    if (!owner || !sea || CountryControllerKind[owner->GetIndex()] == 0 || !sea->IsOcean())
        return false;
    if (province != 0) {
        const CProvince* here = LandProvinceById(province);
        if (!here || here->sea_zone != static_cast<int32_t>(sea->identifier))
            return false;
    }
    const int32_t room = sea->units.GetFreeTransportCapacity(owner);
    const int32_t n = GetCountedDivisions();
    // Armies already on their way claim room too. With room for 6, an army of 3 and 4 incoming
    // divisions need 7, so the answer is no.
    return n <= room && n + sea->units.CountIncomingDivisions(owner, sea) <= room;
}

// Scores the neighbours and returns the best one to fall back to, or 0 for none. Special positions
// are settled first: an army aboard goes to its fleet's province, and one fighting elsewhere falls
// back on the ground it stands on unless stayPut is set.
uint32_t CLandUnit::FindRetreatProvince(bool stayPut)
{
    if (!IsHost() || !owner || owner->GetIndex() == kHighestCountryId)
        return 0;
    if (const CNavalUnit* fleet = GetCarryingFleet())
        return fleet->province;
    if (!stayPut && province != 0)
        for (const CLinkedListNode<Combat*>* n = combats.head; n; n = n->next)
            if (n->value && n->value->provinceId != province)
                return province;
    const CProvince* here = LandProvinceById(province);
    if (!here)
        return 0;
    const CProvince* prev = prevProvince ? LandProvinceById(prevProvince) : nullptr;
    // If the province it came from is unknown, water or in unfriendly hands, the choice is not
    // tied to the way back.
    const bool noWayBack = !prev || prev->IsWater() ||
                           (prev->controller && !prev->controller->IsFriendly(owner->GetIndex()));
    uint32_t best = 0;
    float bestScore = 0.0f;
    for (const CNeighbourRecord& r : here->neighbours) {
        if (r.kind == kConnectionImpassable)
            continue;
        CProvince* nb = LandProvinceById(static_cast<uint32_t>(r.id));
        if (!nb || nb->ignored)
            continue;
        // Friendly ground whose region does not border an enemy starts so high that it beats the
        // ordinary bonuses below.
        float s = 0.0f;
        if (nb->controller && nb->controller->IsFriendly(owner->GetIndex()) &&
            !(nb->graph_node && nb->graph_node->BordersEnemy()))
            s = 10000.0f;
        bool candidate = true;
        if (nb->IsLand() && CanMoveTo(nb) &&
            (noWayBack || (prev && prev->HasNeighbour(r.id)) || nb->identifier == prevProvince || movePath.IsEmpty())) {
            s -= 1.0f;
            // Ground held by an enemy gets no bonus. Any other is scored by region size,
            // ownership, way back, attrition and supply. An own province in a region of 30 has -1
            // + 230 + 10 = 239; attrition 0.1 makes that 215.1, and lack of supply 21.51.
            if (!(nb->controller && owner->IsAtWarWith(nb->controller->GetIndex()))) {
                s += static_cast<float>((nb->graph_node ? nb->graph_node->provinces.GetCount() : 0) + 200);
                if (nb->owner == owner)
                    s += 10.0f;
                if (nb->identifier == prevProvince)
                    s += 5000.0f;
                s *= 1.0f - nb->GetUnitAttrition(this);
                if (!owner->HasSupplyIn(nb))
                    s *= 0.1f;
            }
        } else if (nb->IsOcean() && CanEmbarkForRetreat(nb)) {
            // A fixed score makes the sea a fallback, well below supplied land with low attrition.
            s = 50.0f;
        }
        candidate = s > 0.1f;
        // The comparison is strict, so on equal scores the earlier neighbour stays.
        if (candidate && (best == 0 || s > bestScore)) {
            best = nb->identifier;
            bestScore = s;
        }
    }
    return best == province ? 0 : best;
}

// Gives 2 as soon as one division has type 9, 1 if all have types 3 to 5, and 0 otherwise. An
// empty army counts as 1. GetDivisionAffinity sorts a single division by the same rule, so the two
// must be changed together.
int32_t CLandUnit::GetLandArmourClass() const
{
    if (divisions.IsEmpty())
        return 1;
    bool allArmoured = true;
    for (const CLinkedListNode<CDivision*>* n = divisions.head; n; n = n->next) {
        const int32_t b = n->value->base_type;
        if (b == 9)
            return 2;
        if (b < 3 || b > 5)
            allArmoured = false;
    }
    return allArmoured ? 1 : 0;
}

float CLandUnit::GetDivisionAffinity(const CDivision* division) const
{
    if (!division)
        return 0.0001f;
    const int32_t b = division->base_type;
    const int32_t cls = (b >= 3 && b <= 5) ? 1 : b == 9 ? 2 : 0;
    // A mismatch scores very low but above 0, so it still ranks as a positive value. A type 4
    // division scores 100 for an all-armour army and 0.0001 for one with type 0 in it.
    return cls == GetLandArmourClass() ? 100.0f : 0.0001f;
}

// Works out the army as it would be after the change, without touching it. The replaced division
// is taken off the count unseen, so it must be one of this army's; passing kNoDivisionType tests a
// removal alone.
bool CLandUnit::CanTakeDivision(int32_t divisionType, const CDivision* replaced) const
{
    int32_t n = divisions.GetCount() - (replaced ? 1 : 0) + (divisionType != kNoDivisionType ? 1 : 0);
    if (n <= 0)
        return false;
    // An army without a leader is measured by the default leader's limit.
    const CLeader* l = leader ? leader : &defaultLeader;
    if (n > l->GetCommandLimit())
        return false;
    LandArmsCount c;
    if (divisionType != kNoDivisionType)
        c.Add(divisionType);
    for (const CLinkedListNode<CDivision*>* d = divisions.head; d; d = d->next)
        if (d->value != replaced)
            c.Add(d->value->base_type);
    // Adding type 4 to two type 0 divisions gives 1 of 3 and passes. A lone division has a share
    // of 0 or 1 and fails.
    return c.statics == 0 && LandInArmsMix(static_cast<float>(c.mech + c.armour) / static_cast<float>(n));
}

// Names a type to add for the mix, or kNoDivisionType if there is no advice. Empty armies and
// those with types 9 or 11 get none.
int32_t CLandUnit::GetCombinedArmsAddType() const
{
    const int32_t n = divisions.GetCount();
    if (n == 0)
        return kNoDivisionType;
    LandArmsCount c;
    for (const CLinkedListNode<CDivision*>* d = divisions.head; d; d = d->next)
        c.Add(d->value->base_type);
    if (c.statics)
        return kNoDivisionType;
    const int32_t armoured = c.mech + c.armour;
    const float f = static_cast<float>(armoured) / static_cast<float>(n);
    // Of the two armoured classes the less numerous is wanted; a tie gives 3.
    const int32_t scarcer = c.mech <= c.armour ? 3 : 5;
    // One armoured division in four is 0.25 and asks for armour; three in four is 0.75 and asks
    // for type 0.
    if (f < 0.333f)
        return scarcer;
    if (f > 0.666f)
        return 0;
    if (LandInArmsMix(static_cast<float>(armoured + 1) / static_cast<float>(n)))
        return scarcer;
    if (LandInArmsMix(static_cast<float>(armoured) / static_cast<float>(n + 1)))
        return 0;
    return kNoDivisionType;
}

// The counterpart of GetCombinedArmsAddType: picks the class there is too much of, then returns
// its first division from the front of the list. The division stays in the army, and null means
// there is nothing to give up.
CDivision* CLandUnit::GetCombinedArmsSurplusDivision() const
{
    const int32_t n = divisions.GetCount();
    if (n == 0)
        return nullptr;
    LandArmsCount c;
    for (const CLinkedListNode<CDivision*>* d = divisions.head; d; d = d->next)
        c.Add(d->value->base_type);
    const int32_t armoured = c.mech + c.armour;
    const float f = static_cast<float>(armoured) / static_cast<float>(n);
    const int32_t numerous = c.mech <= c.armour ? 5 : 3;
    int32_t cls;
    // Types 9 and 11 go before any question of shares, because CanTakeDivision refuses an army
    // that holds them.
    if (c.statics)
        cls = 11;
    else if (f < 0.333f)
        cls = 0;
    else if (f > 0.666f)
        cls = numerous;
    else if (LandInArmsMix(static_cast<float>(armoured - 1) / static_cast<float>(n)))
        cls = numerous;
    else if (n <= 1)
        return nullptr;
    else if (LandInArmsMix(static_cast<float>(armoured) / static_cast<float>(n - 1)))
        cls = 0;
    else
        return nullptr;
    for (CLinkedListNode<CDivision*>* d = divisions.head; d; d = d->next) {
        const int32_t b = d->value->base_type;
        // Class 0 covers several base types and the last branch takes both 9 and 11, so the type
        // found may differ from cls.
        const bool fits = cls == 0    ? (b == 0 || b == 2 || b == 6 || b == 7 || b == 8)
                          : cls == 3  ? b == 3
                          : cls == 5  ? (b == 4 || b == 5)
                                      : (b == 9 || b == 11);
        if (fits)
            return d->value;
    }
    return nullptr;
}

// Gives one class for a uniform army and 140 for a mixed one. The first matching test decides.
int32_t CLandUnit::GetUnitClass() const
{
    if (divisions.IsEmpty())
        return 9;
    auto all = [this](auto test) {
        for (const CLinkedListNode<CDivision*>* d = divisions.head; d; d = d->next)
            if (!test(d->value->base_type))
                return false;
        return true;
    };
    if (all([](int32_t b) { return b == 9; }))
        return 9;
    if (all([](int32_t b) { return b == 11; }))
        return 11;
    if (all([](int32_t b) { return b == 8; }))
        return 8;
    // Type 2 may stand with types 3 to 5 here, so types 2 and 4 together give 3, while 0 and 4
    // give 140.
    if (all([](int32_t b) { return b == 2 || (b >= 3 && b <= 5); }))
        return 3;
    if (all([](int32_t b) { return b == 7; }))
        return 7;
    if (all([](int32_t b) { return b == 0; }))
        return 0;
    return 140;
}

// Adds one step of dig-in, up to the controller's maximum, if the army stands still on land, out
// of combat, and its owner is at war. GetCombatValue later uses the level for a defender.
void CLandUnit::DigIn()
{
    // The war test stands last because it may walk the whole country table; the cheaper conditions
    // usually spare it.
    if (IsMoving() || province == 0 || carrier || retreating || !combats.IsEmpty() || currentCombat || !LandOwnerHasWar(owner))
        return;
    const CCountry* c = GetController();
    if (!c)
        return;
    dig_in += c->daily_dig_in_increase;
    if (dig_in > c->max_dig_in_level)
        dig_in = c->max_dig_in_level;
}

float CLandUnit::GetSupplyDistanceFactor()
{
    const uint32_t homeProvince = GetHome();
    float d = province == homeProvince ? 0.0f : static_cast<float>(GetProvinceDistance(province, homeProvince));
    d *= GameConstants.economy.value[86];
    // Capped here so that the subtraction below cannot go negative.
    if (d > 100.0f)
        d = 100.0f;
    float f = (100.0f - d) * 0.01f;
    if (owner)
        f *= owner->supply_dist_mod;
    // The bounds come after the owner's modifier, so that it cannot push the factor out of range
    // either.
    if (f < 0.1f)
        f = 0.1f;
    if (f > 1.0f)
        f = 1.0f;
    return f;
}

// Chooses a division to split off without removing it. Types 9 and 11 go first, then the choice
// follows the armour mix of what remains. An army of fewer than two divisions gives none up.
CDivision* CLandUnit::PickDivisionToDetach() const
{
    if (divisions.GetCount() < 2)
        return nullptr;
    int32_t all = 0, armour = 0;
    for (const CLinkedListNode<CDivision*>* n = divisions.head; n; n = n->next) {
        const int32_t type = n->value->base_type;
        if (type == 9 || type == 11)
            return n->value;
        ++all;
        if (type >= 3 && type <= 5)
            ++armour;
    }
    // Without armour there is no mix to keep, so the last division goes.
    if (armour == 0)
        return divisions.tail->value;
    // The last one whose leaving keeps the mix, so that the army's front divisions stay.
    for (const CLinkedListNode<CDivision*>* n = divisions.tail; n; n = n->prev) {
        const bool isArmour = n->value->base_type >= 3 && n->value->base_type <= 5;
        // The share after this division has left. With 4 divisions, 2 of them armour, losing
        // armour leaves 1 of 3 and losing another leaves 2 of 3; both are within the inclusive
        // limits, so the last one goes.
        const float share = static_cast<float>(armour - (isArmour ? 1 : 0)) / static_cast<float>(all - 1);
        if (share >= 1.0f / 3.0f && share <= 2.0f / 3.0f)
            return n->value;
    }
    return nullptr;
}

// --- The step time's supply answers, handed to the organisation step ---

namespace {

// Holds one supply answer with a stamp of the state it was given in. Noting says whose answers are
// being collected, while unit says whose answer is held; they are separate so that the answer
// outlives the collecting.
struct CSpeedSupplyAnswers {
    const CUnit* noting = nullptr;
    const CUnit* unit = nullptr;
    uint64_t routed = 0;
    uint64_t owners = 0;
    const CCountry* owner = nullptr;
    uint32_t ownerId = 0;
    uint32_t controllerId = 0;
    uint32_t province = 0;
    const CUnit* carrier = nullptr;
    bool noCombats = false;
    bool inSupplyKnown = false;
    bool inSupply = false;
    uint64_t draws = 0;

    // The answer counts only while nothing in the stamp has moved: event count, ownership epoch,
    // owner, controller, province, carrier, and whether there are battles.
    bool StandsFor(const CUnit& u) const
    {
        return unit == &u && routed == RoutedEventCount && owners == ProvinceOwnersEpoch && owner == u.owner &&
               ownerId == u.ownerId && controllerId == u.controllerId && province == u.province &&
               carrier == u.carrier && noCombats == u.combats.IsEmpty();
    }
    // Makes the stamp fit the army's present state. A stamp that still fits is kept with its
    // answer; otherwise it is renewed and the old answer dropped.
    void Take(const CLandUnit& army)
    {
        if (unit == &army && StandsFor(army))
            return;
        unit = &army;
        routed = RoutedEventCount;
        owners = ProvinceOwnersEpoch;
        owner = army.owner;
        ownerId = army.ownerId;
        controllerId = army.controllerId;
        province = army.province;
        carrier = army.carrier;
        noCombats = army.combats.IsEmpty();
        inSupplyKnown = false;
    }
};

// Each thread has its own copy, so beginning, noting and offering must happen on the same thread
// to see one another.
thread_local CSpeedSupplyAnswers SpeedAnswers;

}  // namespace

// To be called before GetSpeed for the army in question. Clearing unit drops the earlier answer,
// so it cannot be offered as a new one.
void BeginSpeedSupplyAnswers(const CUnit& army)
{
    SpeedAnswers.noting = &army;
    SpeedAnswers.unit = nullptr;
}

// Stops the collecting but keeps the answer, which OfferSpeedSupplyAnswers still needs.
void EndSpeedSupplyAnswers() { SpeedAnswers.noting = nullptr; }

void NoteSpeedInSupply(const CLandUnit& army, bool inSupply)
{
    CSpeedSupplyAnswers& a = SpeedAnswers;
    // GetSpeed reports for each army it reaches the supply test with, so any but the chosen one is
    // turned away here.
    if (a.noting != &army)
        return;
    a.Take(army);
    a.inSupplyKnown = true;
    a.inSupply = inSupply;
    // Read after the supply test has run, so draws made by that test are included.
    a.draws = CCountry::supplyThresholdDraws;
}

// Copies the held answer into the shared record if it belongs to this unit and its stamp still
// fits; otherwise the record is left as it is.
void OfferSpeedSupplyAnswers(const CUnit& unit, CUnitHourShared& shared)
{
    const CSpeedSupplyAnswers& a = SpeedAnswers;
    // Only within a country's walk, where the step's own carrying holds too.
    if (!shared.carryOpen || a.unit != &unit || !a.StandsFor(unit))
        return;
    CUnitHourShared::CGroundAnswers& g = shared.G();
    // An answer already in the shared record is not overwritten. The owner, controller and
    // province are stored along with a new one, to show what state it belongs to.
    if (a.inSupplyKnown && !g.inSupplyKnown) {
        g.inSupply = a.inSupply;
        g.inSupplyDraws = a.draws;
        g.inSupplyKnown = true;
        g.inSupplyOwner = unit.owner;
        g.inSupplyOwnerId = unit.ownerId;
        g.inSupplyControllerId = unit.controllerId;
        g.inSupplyProvince = unit.province;
    }
}

// Ends the collecting and drops the answer as well. The other fields may keep old values, since
// StandsFor cannot succeed while unit is null.
void ForgetSpeedSupplyAnswers()
{
    SpeedAnswers.noting = nullptr;
    SpeedAnswers.unit = nullptr;
}
