// The Admiral shapes the ships it has: it fills attack, ASW, transport and submarine fleets from the
// base fleets of its home ports and gives the surplus back.
#include <cmath>
#include <vector>

#include "ai/admiral/Admiral.h"
#include "core/Log.h"
#include "core/ObjectRegistry.h"
#include "core/Rounding.h"
#include "country/Country.h"
#include "country/ProvinceDistance.h"
#include "database/MiscConstants.h"
#include "map/Province.h"
#include "units/Division.h"
#include "units/Mission.h"
#include "units/Unit.h"

namespace {

// Values of a division's base_type that the functions below tell apart; ManageTransportFleets also
// tests the bare numbers 23 and 24.
constexpr int32_t kBattleship = 21;
constexpr int32_t kLightCruiser = 22;
constexpr int32_t kDestroyer = 25;
constexpr int32_t kCarrier = 26;
constexpr int32_t kEscortCarrier = 27;
constexpr int32_t kSubmarine = 28;
constexpr int32_t kNuclearSubmarine = 29;
constexpr int32_t kTransport = 30;

int32_t BaseType(const CDivision* d) { return static_cast<int32_t>(d->base_type); }
bool IsSubmarine(const CDivision* d) { return BaseType(d) == kSubmarine || BaseType(d) == kNuclearSubmarine; }

/** Capital ships and escorts of a fleet, transports left out; the escorts not yet scaled. */
void CountRoles(const CNavalUnit* fleet, int32_t& c, int32_t& e)
{
    // Role 0 counts as a capital ship and role 2 as an escort. A ship of any other role enters
    // neither count, so c + e can be smaller than the fleet.
    c = e = 0;
    for (const CLinkedListNode<CDivision*>* n = fleet->divisions.head; n; n = n->next) {
        const CDivision* d = n->value;
        if (!d || BaseType(d) == kTransport)
            continue;
        if (d->GetNavalRole() == 0)
            ++c;
        else if (d->GetNavalRole() == 2)
            ++e;
    }
}

// Keeps the two counts in step with a ship about to move, so the loops need not recount the fleet.
// Callers scale the escort count once at the start; each escort moved then shifts it by one.
void Count(const CDivision* d, int32_t& c, int32_t& e, int32_t delta)
{
    if (d->GetNavalRole() == 0)
        c += delta;
    else if (d->GetNavalRole() == 2)
        e += delta;
}

// Returns a copy of the fleet's list without its null entries, so that a caller can move ships out
// of the fleet while looping over them.
std::vector<CDivision*> Divisions(const CUnit* fleet)
{
    std::vector<CDivision*> out;
    for (const CLinkedListNode<CDivision*>* n = fleet->divisions.head; n; n = n->next)
        if (n->value)
            out.push_back(n->value);
    return out;
}

/** An escort-group fleet: no carrier, some submarine attack, fewer than 3 capital ships and no more
 *  capital ships than escorts. */
bool IsEscortGroup(const CNavalUnit* fleet)
{
    int32_t capitals = 0, escorts = 0;
    bool subAttack = false;
    for (const CLinkedListNode<CDivision*>* n = fleet->divisions.head; n; n = n->next) {
        const CDivision* d = n->value;
        if (!d)
            continue;
        // One carrier settles the matter, whatever the other ships are.
        if (BaseType(d) == kCarrier)
            return false;
        if (const auto* ship = dynamic_cast<const CNavalDivision*>(d); ship && ship->sub_attack != 0.0f)
            subAttack = true;
        if (d->GetNavalRole() == 0)
            ++capitals;
        else if (d->GetNavalRole() == 2)
            ++escorts;
    }
    // The escorts are counted as ships here, not scaled. With some submarine attack aboard, 2
    // capital ships and 2 escorts pass; 2 and 1 fail, and so do 3 and 5.
    return subAttack && capitals < 3 && capitals <= escorts;
}

}  // namespace

// Turns a number of escort ships into the number they count for beside capital ships. With a
// factor of 0.4, 4 escorts count as 2 (1.6 rounded), and a single one, rounded to 0, is raised to
// 1 so that a fleet with escorts never looks bare of them.
int32_t CAIAdmiral::ScaleEscorts(int32_t count)
{
    const float k = GameConstants.combat.value[217];
    if (k == 1.0f || count <= 0)
        return count;
    if (k <= 0.0f) {
        // The flag is static, so the warning is logged once per run and not on every count of
        // every Admiral.
        static bool logged = false;
        if (!logged) {
            logged = true;
            LogDebug("\tWARNING : the escort factor (misc combat 217) is %f; escort counts are not scaled\n",
                     static_cast<double>(k));
        }
        return count;
    }
    const int32_t scaled = RoundHalfEven(static_cast<double>(count) * static_cast<double>(k));
    return scaled == 0 ? 1 : scaled;
}

// The most ships a fleet should keep for its capital ships: those, one more, and as many escorts
// as ScaleEscorts would count equal to them, capped at attackFleetSize. With a factor of 0.5, 4
// capital ships give 4 + 1 + 8 = 13; with none the limit is 1.
int32_t CAIAdmiral::ShipLimit(int32_t capitals) const
{
    int32_t limit = capitals + 1;
    const float k = GameConstants.combat.value[217];
    if (capitals > 0) {
        // A factor of zero or less counts as 1 here too, in line with ScaleEscorts, and is kept
        // out of the division below.
        if (k == 1.0f || k <= 0.0f)
            limit += capitals;
        else
            limit += RoundHalfEven(static_cast<double>(capitals) / static_cast<double>(k));
    }
    return limit > attackFleetSize ? attackFleetSize : limit;
}

// The id is drawn first and sent with the request, because the request hands back no fleet: the
// new one is found by looking that id up. Null comes back for a bad province or when no naval unit
// has the id, so callers test the result. The fleet joins no list here; callers assign it
// themselves.
CNavalUnit* CAIAdmiral::CreateFleetAt(int32_t provinceId)
{
    if (!country || !IsValidProvinceId(provinceId))
        return nullptr;
    const CObjectId id = NewDynamicId();
    country->SendCreateFleet(id, static_cast<uint32_t>(provinceId), CObjectId(), "");
    auto* unit = dynamic_cast<CUnit*>(FindDynamicObject(id));
    return unit ? unit->AsNavalUnit() : nullptr;
}

// Reports no result. A caller that loops until a fleet has the right size must compare division
// counts before and after, or a move that had no effect would keep it looping forever.
void CAIAdmiral::MoveDivision(CDivision* division, CNavalUnit* into)
{
    if (country && division && into)
        country->SendAddDivisionById(division, into);
}

// Strikes the fleet from the attack, ASW and general lists, from mergingFleet and from its
// commanding agent before the merge, so that none of them still refers to it afterwards. The
// transport, submarine and base lists are not touched.
void CAIAdmiral::MergeInto(CNavalUnit* fleet, CNavalUnit* into)
{
    attackFleets.Remove(fleet);
    aswFleets.Remove(fleet);
    fleets.Remove(fleet);
    if (mergingFleet == fleet)
        mergingFleet = nullptr;
    SetCommandingAgent(fleet, nullptr);
    CUnitList one;
    one.AddTail(fleet);
    MergeUnits(into, &one);
}

// Picks a ship to give away, searching from the tail, so the last in the list goes first. Null
// means that no ship fits the flags, even if the fleet is not empty; callers stop there.
CDivision* CAIAdmiral::PickDivision(const CNavalUnit* fleet, bool preferSubmarines, bool escortsOnly,
                                    bool keepCarriers) const
{
    if (!fleet)
        return nullptr;
    // This pass comes before the other filters, so a submarine is given up first even when
    // escortsOnly is set.
    if (preferSubmarines)
        for (const CLinkedListNode<CDivision*>* n = fleet->divisions.tail; n; n = n->prev)
            if (n->value && IsSubmarine(n->value))
                return n->value;
    for (const CLinkedListNode<CDivision*>* n = fleet->divisions.tail; n; n = n->prev) {
        CDivision* d = n->value;
        if (!d)
            continue;
        if (escortsOnly && d->GetNavalRole() != 2)
            continue;
        if (keepCarriers && BaseType(d) == kCarrier)
            continue;
        if (BaseType(d) == kTransport && !fleet->HasLandUnitsAboard())
            continue;
        // Matters only without preferSubmarines, as the pass above has otherwise returned any
        // submarine: a base fleet asked for ordinary ships keeps its submarines.
        if (IsSubmarine(d) && !preferSubmarines)
            continue;
        return d;
    }
    return nullptr;
}

// Rates the mix of a fleet from 0 to 1. Too few escorts give their share of the capital ships: 4
// capital ships with 2 scaled escorts give 0.5. One escort too many is still 1, while a larger
// surplus lowers the rating: 4 with 8 give 6 / 8 = 0.75.
float CAIAdmiral::GetEscortBalance(const CNavalUnit* fleet) const
{
    if (!fleet)
        return 0.0f;
    int32_t c = 0, e = 0;
    CountRoles(fleet, c, e);
    e = ScaleEscorts(e);
    if (c == 0 && e == 0)
        return 0.0f;
    const float fc = static_cast<float>(c), fe = static_cast<float>(e);
    if (c < e)
        return fe < fc + 2.0f ? 1.0f : (fc + 2.0f) / fe;
    // Here c is at least e and they are not both zero, so the divisor is at least 1.
    return fe / fc;
}

// Finds the nearest base fleet with at least one ship of the wanted role, an escort or a capital
// ship. On equal distances the earlier one in the list wins.
CNavalUnit* CAIAdmiral::FindSupplyingBaseFleet(const CNavalUnit* fleet, bool escortWanted) const
{
    if (!fleet)
        return nullptr;
    const int32_t role = escortWanted ? 2 : 0;
    CNavalUnit* chosen = nullptr;
    double best = 9999999.0;
    for (const CLinkedListNode<CUnit*>* n = baseFleets.head; n; n = n->next) {
        CUnit* b = n->removed ? nullptr : n->value;
        if (!b || !IsValidProvinceId(static_cast<int32_t>(b->province)))
            continue;
        bool holds = false;
        for (const CLinkedListNode<CDivision*>* d = b->divisions.head; d && !holds; d = d->next)
            holds = d->value && d->value->GetNavalRole() == role;
        if (!holds)
            continue;
        const double dist = GetProvinceDistance(fleet->province, b->province);
        if (dist < best) {
            best = dist;
            chosen = b->AsNavalUnit();
        }
    }
    return chosen;
}

// Works in two steps: the fleet first draws ships from the base fleet with no cap on its size,
// then hands back what exceeds its limit. The limit can only be set in between, since it depends
// on the capital ships drawn.
void CAIAdmiral::RebalanceFleet(CNavalUnit* fleet, CNavalUnit* baseFleet)
{
    if (!fleet || !baseFleet || fleet == baseFleet)
        return;
    int32_t c = 0, e = 0;
    CountRoles(fleet, c, e);
    e = ScaleEscorts(e);
    while (baseFleet->GetDivisionCount() > 0) {
        const int32_t before = baseFleet->GetDivisionCount();
        // While escorts do not outnumber capital ships only an escort will do, and the drawing
        // ends if the base fleet has none. Once they do, any ship but a submarine may come.
        CDivision* d = PickDivision(baseFleet, false, e <= c, false);
        if (!d)
            break;
        Count(d, c, e, 1);
        MoveDivision(d, fleet);
        if (baseFleet->GetDivisionCount() == before)
            break;
    }
    // Set once and not lowered again when capital ships leave in the loop below.
    const int32_t limit = ShipLimit(c);
    while (fleet->GetDivisionCount() > limit) {
        const int32_t before = fleet->GetDivisionCount();
        CDivision* d = PickDivision(fleet, true, c < e, false);
        if (!d)
            break;
        Count(d, c, e, -1);
        MoveDivision(d, baseFleet);
        if (fleet->GetDivisionCount() == before)
            break;
    }
}

void CAIAdmiral::ManageAttackFleets()
{
    if (!country)
        return;
    // Makes one fleet per home port, not one per missing fleet, so the number wanted can be
    // overshot; the loops below deal with a surplus.
    if (attackFleets.GetCount() < attackFleetsWanted)
        for (CLinkedListNode<int32_t>* n = homePorts.head; n; n = n->next)
            if (CNavalUnit* created = CreateFleetAt(n->value))
                AssignFleet(created);
    // A surplus attack fleet that is already an escort group is relisted as an ASW fleet, smallest
    // first, while patrols are short. No ship moves for this.
    while (attackFleets.GetCount() > attackFleetsWanted && aswFleets.GetCount() < aswPatrolsWanted) {
        CNavalUnit* pick = nullptr;
        int32_t fewest = 100;
        for (CLinkedListNode<CUnit*>* n = attackFleets.tail; n; n = n->prev) {
            CNavalUnit* f = n->removed || !n->value ? nullptr : n->value->AsNavalUnit();
            if (f && f->GetDivisionCount() < fewest && IsEscortGroup(f)) {
                fewest = f->GetDivisionCount();
                pick = f;
            }
        }
        if (!pick)
            break;
        attackFleets.Remove(pick);
        aswFleets.AddTail(pick);
    }
    while (attackFleets.GetCount() > attackFleetsWanted) {
        CNavalUnit* pick = nullptr;
        float weakest = 100.0f;
        for (CLinkedListNode<CUnit*>* n = attackFleets.tail; n; n = n->prev) {
            CNavalUnit* f = n->removed || !n->value ? nullptr : n->value->AsNavalUnit();
            if (!f)
                continue;
            // The same measure of strength is used for refitting below: 6 ships with a balance of
            // 0.5 count as 3. An empty fleet counts as 0 and so is dissolved first.
            const float power = static_cast<float>(f->GetDivisionCount()) * GetEscortBalance(f);
            if (power < weakest) {
                weakest = power;
                pick = f;
            }
        }
        if (!pick)
            break;
        CNavalUnit* base = FindBaseFleetAt(NearestHomePort(pick, false));
        if (!base)
            break;
        // The merge needs both fleets in one province, so this one only sets sail. It stays on the
        // attack list; without the break the loop would pick it again and never end.
        if (pick->province != base->province) {
            MoveBySea(pick, static_cast<int32_t>(base->province));
            mergingFleet = pick;
            break;
        }
        MergeInto(pick, base);
    }
    std::vector<CNavalUnit*> attack;
    for (CLinkedListNode<CUnit*>* n = attackFleets.head; n; n = n->next)
        if (!n->removed && n->value && n->value->AsNavalUnit())
            attack.push_back(n->value->AsNavalUnit());
    for (CNavalUnit* f : attack) {
        // The vector was filled before any ship moved, so each fleet is checked against the live
        // list before it is used.
        if (!attackFleets.Contains(f))
            continue;
        CNavalUnit* base = FindBaseFleetAt(NearestHomePort(f, false));
        if (!base || f->GetOwner() != f->GetController() || f->province != base->province || base == f)
            continue;
        int32_t c = 0, e = 0;
        CountRoles(f, c, e);
        e = ScaleEscorts(e);
        while (f->GetDivisionCount() < attackFleetSize && base->GetDivisionCount() > 0) {
            const int32_t before = base->GetDivisionCount();
            CDivision* d = PickDivision(base, false, e <= c, false);
            if (!d)
                break;
            Count(d, c, e, 1);
            MoveDivision(d, f);
            if (base->GetDivisionCount() == before)
                break;
        }
        const int32_t limit = ShipLimit(c);
        while (f->GetDivisionCount() > limit) {
            const int32_t before = f->GetDivisionCount();
            // Carriers are held back here, unlike in RebalanceFleet, so a fleet with nothing else
            // to give may stay above its limit.
            CDivision* d = PickDivision(f, true, e > c, true);
            if (!d)
                break;
            Count(d, c, e, -1);
            MoveDivision(d, base);
            if (f->GetDivisionCount() == before)
                break;
        }
        const float power = static_cast<float>(f->GetDivisionCount()) * GetEscortBalance(f);
        // Power is never negative, so passing this test also means that attackFleetSize is above
        // zero for the division below.
        if (f->GetDivisionCount() < 30 && power < static_cast<float>(attackFleetSize) && !NeedsRepair(f)) {
            CNavalUnit* supplier = FindSupplyingBaseFleet(f, e <= c);
            if (supplier) {
                // The distance is compared with r squared. At war, with a size of 12 and a power
                // of 3, r is (0.9 - 0.25) * 6 = 3.9 and the reach about 15; in peace it is 625. Up
                // to nine tenths of the full size, a weaker fleet may sail farther for ships.
                const float r = country->IsAtWar()
                                    ? (0.9f - power / static_cast<float>(attackFleetSize)) * 6.0f
                                    : 25.0f;
                if (GetProvinceDistance(f->province, supplier->province) < static_cast<double>(r * r))
                    MoveBySea(f, static_cast<int32_t>(supplier->province));
            }
        }
    }
}

void CAIAdmiral::ManageASWFleets()
{
    if (aswFleets.GetCount() < aswPatrolsWanted && spareShips > 0)
        for (CLinkedListNode<int32_t>* n = homePorts.head; n; n = n->next)
            if (CNavalUnit* created = CreateFleetAt(n->value)) {
                // If AssignUnit is what put the fleet on the general list, it is moved to the
                // tail; a fleet listed before keeps its place.
                const bool listed = fleets.Contains(created);
                AssignUnit(created);
                if (!listed && fleets.Remove(created))
                    fleets.AddTail(created);
                if (GetCommandingAgent(created) == this)
                    aswFleets.AddTail(created);
            }
    std::vector<CNavalUnit*> asw;
    for (CLinkedListNode<CUnit*>* n = aswFleets.head; n; n = n->next)
        if (!n->removed && n->value && n->value->AsNavalUnit())
            asw.push_back(n->value->AsNavalUnit());
    for (CNavalUnit* f : asw) {
        CNavalUnit* base = FindBaseFleetAt(NearestHomePort(f, false));
        if (!base || base == f)
            continue;
        if (f->province == base->province) {
            for (;;) {
                const int32_t n = f->GetDivisionCount();
                // Two to four ships is the size StartASWPatrols accepts. A fleet of 1 takes one
                // escort and stops at 2; a fleet of 6 gives up two ships, submarines first, and
                // stops at 4.
                if ((n >= 2 && n <= 4) || base->GetDivisionCount() == 0)
                    break;
                CDivision* d = n <= 3 ? PickDivision(base, false, true, true) : PickDivision(f, true, false, false);
                if (!d)
                    break;
                MoveDivision(d, n <= 3 ? f : base);
                if (f->GetDivisionCount() == n)
                    break;
            }
        } else if ((f->GetDivisionCount() <= 1 || f->GetDivisionCount() >= 5) && !f->IsMoving() && !f->IsInBattle())
            MoveBySea(f, static_cast<int32_t>(base->province));
    }
}

void CAIAdmiral::ManageTransportFleets()
{
    std::vector<CNavalUnit*> transports;
    for (CLinkedListNode<CUnit*>* n = transportFleets.head; n; n = n->next)
        if (!n->removed && n->value && n->value->AsNavalUnit())
            transports.push_back(n->value->AsNavalUnit());
    for (CNavalUnit* t : transports) {
        // A fleet with troops or aircraft aboard keeps its ships as they are, and an empty one has
        // nothing to sort.
        if (t->HasLandUnitsAboard() || t->HasAirUnitsAboard() || t->GetDivisionCount() == 0)
            continue;
        int32_t e = 0, k = 0, o = 0;
        for (const CDivision* d : Divisions(t)) {
            const int32_t type = BaseType(d);
            if (type == kLightCruiser || type == kDestroyer)
                ++e;
            else if (type == kTransport)
                ++k;
            else
                ++o;
        }
        const int32_t transportCount = k;
        if (o > 0 || transportCount < e) {
            CNavalUnit* base = FindBaseFleetAt(static_cast<int32_t>(t->province));
            if (!base) {
                base = CreateFleetAt(static_cast<int32_t>(t->province));
                if (base)
                    AssignFleet(base);
            }
            if (base && base != t)
                for (CDivision* d : Divisions(t)) {
                    const int32_t type = BaseType(d);
                    bool move = type == kBattleship || type == 23 || type == 24 || type == kCarrier ||
                                type == kEscortCarrier || type == kSubmarine || type == kNuclearSubmarine;
                    // Each escort uses up one transport from k, so the first ones stay and the
                    // rest leave: with 3 transports and 5 escorts, k runs 2, 1, 0, -1, -2 and the
                    // last two go.
                    if (type == kLightCruiser || type == kDestroyer)
                        move = --k < 0;
                    if (move)
                        MoveDivision(d, base);
                }
        }
        if (k > e) {
            CNavalUnit* base = FindBaseFleetAt(static_cast<int32_t>(t->province));
            if (!base) {
                // With no base fleet in the province there are no escorts to draw, so a fleet at
                // rest is sent to a port instead.
                if (!t->IsMoving())
                    MoveTo(t, NearestOwnPort(static_cast<int32_t>(t->province)));
            } else if (base != t) {
                for (CDivision* d : Divisions(base)) {
                    if (e >= k)
                        break;
                    const int32_t type = BaseType(d);
                    if (type == kLightCruiser || type == kDestroyer) {
                        ++e;
                        MoveDivision(d, t);
                    }
                }
            }
        }
    }
}

// Sorts each pack where it lies and orders no voyage: other ships go to the base fleet in the same
// province, made if there is none, and submarines come back from it.
void CAIAdmiral::ManageSubmarineFleets()
{
    std::vector<CNavalUnit*> packs;
    for (CLinkedListNode<CUnit*>* n = subFleets.head; n; n = n->next)
        if (!n->removed && n->value && n->value->AsNavalUnit())
            packs.push_back(n->value->AsNavalUnit());
    for (CNavalUnit* s : packs) {
        bool mixed = false;
        for (const CDivision* d : Divisions(s))
            mixed = mixed || !IsSubmarine(d);
        if (mixed) {
            CNavalUnit* base = FindBaseFleetAt(static_cast<int32_t>(s->province));
            if (!base) {
                base = CreateFleetAt(static_cast<int32_t>(s->province));
                if (base)
                    AssignFleet(base);
            }
            if (base && base != s)
                for (CDivision* d : Divisions(s))
                    if (!IsSubmarine(d))
                        MoveDivision(d, base);
        }
        // Looked up again for every pack, since the step above runs only for a mixed one and may
        // just have made the base fleet.
        CNavalUnit* base = FindBaseFleetAt(static_cast<int32_t>(s->province));
        if (base && base != s)
            for (CDivision* d : Divisions(base)) {
                // The count is read afresh before each ship, so a pack fills up to 10: one of 8
                // takes two submarines. A larger pack is not cut down, and earlier packs in the
                // list draw first.
                if (s->GetDivisionCount() > 9)
                    break;
                if (IsSubmarine(d))
                    MoveDivision(d, s);
            }
    }
}
