// A country's questions about other countries, its capital and its provinces.
#include <cmath>

#include "country/diplomacy/Alliance.h"
#include "country/Country.h"
#include "country/CountryTags.h"
#include "country/ProvinceDistance.h"
#include "country/war/RevoltDefinition.h"
#include "country/diplomacy/Treaty.h"
#include "database/DomesticPolicy.h"
#include "database/GlobalData.h"
#include "country/LocalPlayer.h"
#include "map/Province.h"
#include "map/ProvinceOwners.h"
#include "net/DirectPlaySession.h"
#include "scenario/GameSession.h"
#include "map/Building.h"
#include "map/GraphNode.h"
#include "map/SeaGeographyEpoch.h"
#include "units/Unit.h"

namespace {

// Rivers count as sea here, so EnsureCapital passes over them too.
bool IsSea(const CProvince* p) { return p->terrain == TERRAIN_OCEAN || p->terrain == TERRAIN_RIVER; }

// Ideologies up to 2 form group 0, 3 to 6 group 1 and the rest group 2. The relation tables below
// are indexed by these groups, so the bounds must match the switch cases there.
int32_t IdeologyGroup(int32_t ideology) { return ideology <= 2 ? 0 : (ideology <= 6 ? 1 : 2); }

}  // namespace

bool CCountry::IsAtWar() const { return diplomacy && diplomacy->at_war; }

// The order of the tests matters: war overrides both puppet ties and alliance, and a puppet tie
// counts in either direction. For a slot without a country only this side's allied flag can
// answer.
bool CCountry::IsFriendly(uint32_t countryIndex) const
{
    if (countryIndex == GetIndex())
        return true;
    if (!diplomacy || countryIndex >= uint32_t(kCountryTableSize))
        return false;
    const CRelation& r = diplomacy->relations[countryIndex];
    if (r.at_war)
        return false;
    if (diplomacy->puppet_master == countryIndex)
        return true;
    CCountry* other = GetCountry(countryIndex);
    if (!other)
        return r.allied != 0;
    if (other->diplomacy && other->diplomacy->puppet_master == GetIndex())
        return true;
    return r.allied != 0;
}

bool CCountry::SharesMasterWith(uint32_t countryIndex) const
{
    // Variants of one regular country: a slot not in play answers by its revolt definition.
    if (countryIndex == GetIndex() || countryIndex >= uint32_t(kCountryTableSize))
        return false;
    const CCountry* other = GetCountry(countryIndex);
    // Three matches count: the other is a variant of this country, both are variants of the same
    // one, or this is a variant of the other. With regular ids 5 and 5, or index 5 against regular
    // id 5, the answer is true. Zero means no regular country and must not match another zero.
    const uint32_t otherRegular = other ? other->regular_id : RevoltDefinitions[countryIndex].regular_id;
    if (otherRegular != 0 && (otherRegular == GetIndex() || otherRegular == regular_id))
        return true;
    return regular_id != 0 && regular_id == countryIndex;
}

// Builds the list afresh in ascending index order. Slot 0, the rebel country and empty slots stay
// out.
void CCountry::RebuildEnemyList()
{
    enemies.RemoveAll();
    for (uint32_t i = 1; i < kRebelCountryId; ++i)
        if (i != GetIndex() && GetCountry(i) && IsAtWarWith(i))
            enemies.AddTail(i);
}

void CCountry::RebuildAllyList()
{
    allies.RemoveAll();
    for (uint32_t i = 1; i < kRebelCountryId; ++i)
        if (i != GetIndex() && GetCountry(i) && IsAlliedWith(i))
            allies.AddTail(i);
}

// The pointer is set first, so every path below keeps it. Leaving an alliance with null clears no
// marks.
void CCountry::SetAlliance(CAlliance* newAlliance)
{
    alliance = newAlliance;
    if (!newAlliance)
        return;
    // The local human gets no marks from the alliance while the session's flag is set.
    if (IsLocalHuman() && GameSession && GameSession->humanPlayersFlag)
        return;
    // A mark is set only for members where this country already has a spy; existing marks of other
    // countries are left alone.
    for (CLinkedListNode<uint32_t>* n = newAlliance->members.head; n; n = n->next)
        if (n->value < uint32_t(kCountryTableSize) && spies[n->value] > 0)
            country_marks[n->value] = 1;
}

uint8_t CCountry::GetCountryMark(uint32_t countryIndex) const
{
    return countryIndex < uint32_t(kCountryTableSize) ? country_marks[countryIndex] : 0;
}

uint32_t CCountry::GetSpiesIn(uint32_t countryIndex) const
{
    return countryIndex < uint32_t(kCountryTableSize) ? spies[countryIndex] : 0;
}

// Counts up to 20 and returns the resulting number, so a call at 20 returns 20 again. An index
// outside the table returns 0.
uint32_t CCountry::AddSpy(uint32_t countryIndex)
{
    if (countryIndex >= uint32_t(kCountryTableSize))
        return 0;
    if (spies[countryIndex] != 20)
        ++spies[countryIndex];
    return spies[countryIndex];
}

uint32_t CCountry::RemoveSpy(uint32_t countryIndex)
{
    if (countryIndex >= uint32_t(kCountryTableSize))
        return 0;
    // The test for zero keeps the unsigned count from wrapping round to a huge number.
    if (spies[countryIndex] != 0)
        --spies[countryIndex];
    return spies[countryIndex];
}

int32_t CCountry::GetIdeology() const { return policy ? policy->GetIdeology() : 0; }

void CCountry::InitRelationsFromIdeology()
{
    for (int32_t i = 0; i < kCountryTableSize; ++i)
        if (CCountry* other = CountryTable[i]; other && other != this)
            InitRelationFromIdeology(other);
}

// Fills in a relation only while it is still exactly zero, and writes both sides at once. When the
// other country later runs the same method it finds a nonzero value and returns, so the side
// handled first decides the figure for the pair.
void CCountry::InitRelationFromIdeology(CCountry* other)
{
    if (!other || !diplomacy || !other->diplomacy || other->GetIndex() >= uint32_t(kCountryTableSize))
        return;
    CRelation& mine = diplomacy->relations[other->GetIndex()];
    if (mine.GetValue() != 0.0f)
        return;
    float value = mine.at_war ? -200.0f : 0.0f;
    const int32_t i = GetIdeology(), j = other->GetIdeology();
    const int32_t g = IdeologyGroup(j);
    switch (i) {
    case 0:
    case 1:
    case 2: {
        // Indexed by this country's own ideology: 0 facing any ideology outside its group gives
        // -150, 2 gives -50.
        static const float kTowardOthers[3] = {-150.0f, -100.0f, -50.0f};
        if (g != 0)
            value = kTowardOthers[i];
        break;
    }
    case 3:
    case 4:
    case 5:
    case 6: {
        // Indexed by the other's ideology, which must lie in 0 to 9. The four zeros stand for this
        // country's own group and are not read, because the group test comes first.
        static const float kByOther[10] = {-150.0f, -100.0f, -50.0f, 0, 0, 0, 0, -25.0f, -100.0f, -150.0f};
        if (g != 1)
            value = kByOther[j];
        break;
    }
    default: {
        // The row is this country's ideology less 7, the column the other's group. Ideology 8
        // facing group 1 reads row 1, column 1: -50. A country ideology above 9 would read past
        // the table.
        static const float kRight[3][2] = {{-50.0f, -25.0f}, {-100.0f, -50.0f}, {-150.0f, -100.0f}};
        if (g != 2)
            value = kRight[i - 7][g];
        break;
    }
    }
    if (i == j)
        value = 25.0f;
    // A neutral result is not written, so both records stay at zero and can still be filled in by
    // a later call.
    if (i != j && value == 0.0f)
        return;
    mine.SetValue(value);
    if (other->GetIndex() != GetIndex() && GetIndex() < uint32_t(kCountryTableSize))
        other->diplomacy->relations[GetIndex()].SetValue(mine.GetValue());
}

// Example: a country of ideology 4 attacks a major power whose belligerence is 18. The base of 25
// falls to 7, and a peace treaty between the two lifts it to 17.
void CCountry::AddBelligerenceForWar(CCountry* target)
{
    if (!target)
        return;
    float gain = target->IsMajorPower() ? 25.0f : 10.0f;
    const uint32_t t = target->GetIndex(), self = GetIndex();
    const uint32_t myMaster = diplomacy ? diplomacy->puppet_master : 0;
    const uint32_t theirMaster = target->diplomacy ? target->diplomacy->puppet_master : 0;
    // War between a puppet and its master, or between two puppets of one master, has no base gain.
    // Master 0 means none, so two independent countries must not match on it.
    if (myMaster == t || theirMaster == self || (myMaster != 0 && myMaster == theirMaster))
        gain = 0.0f;
    const int32_t ideology = GetIdeology();
    // For ideologies 3 to 6 the target's own belligerence offsets the gain, but it cannot turn the
    // gain negative.
    if (ideology >= 3 && ideology <= 6) {
        gain -= target->belligerence;
        if (gain < 0.0f)
            gain = 0.0f;
    }
    // The treaty is matched with the countries in either order. This runs after the reductions, so
    // the 10 points are due even where the gain fell to zero, and the break charges them once
    // however many treaties match.
    for (CLinkedListNode<CTreaty*>* n = GlobalData.treaties.head; n; n = n->next) {
        const CTreaty* tr = n->value;
        if (tr->type == kTreatyPeace && ((tr->countries[0] == self && tr->countries[1] == t) ||
                                         (tr->countries[0] == t && tr->countries[1] == self))) {
            gain += 10.0f;
            break;
        }
    }
    belligerence += gain;
    if (belligerence < 0.0f)
        belligerence = 0.0f;
}

// A capital of 0 means none is set. The first owned province is taken or, for a country without
// land, the first land province on the map that is not ignored. The fallback is set to the same
// province on every path.
void CCountry::EnsureCapital()
{
    if (capital != 0) {
        fallback_capital = capital;
        return;
    }
    int32_t chosen = 0;
    if (owned_provinces.IsEmpty()) {
        for (int32_t p = 1; p < ProvinceCount; ++p) {
            const CProvince* province = GetProvince(uint32_t(p));
            if (!province->ignored && !IsSea(province)) {
                chosen = p;
                break;
            }
        }
        if (chosen == 0) {
            fallback_capital = capital;
            return;
        }
    } else {
        chosen = static_cast<int32_t>(owned_provinces.head->value);
    }
    capital = chosen;
    fallback_capital = capital;
}

// Returns false when there is nothing to do: the country still controls its capital or its present
// fallback. Otherwise it searches the controlled provinces and returns true, even if none
// qualified and the fallback is just the capital again.
bool CCountry::ChooseFallbackCapital()
{
    if (!IsRealCountryId(GetIndex()))
        return false;
    if (IsValidProvinceId(capital) && GetProvince(uint32_t(capital))->controller == this)
        return false;
    if (IsValidProvinceId(fallback_capital) && GetProvince(uint32_t(fallback_capital))->controller == this)
        return false;
    fallback_capital = capital;
    int32_t best = 0;
    for (CLinkedListNode<uint32_t>* n = controlled_provinces.head; n; n = n->next) {
        if (!IsValidProvinceId(int32_t(n->value)))
            continue;
        const CProvince* p = GetProvince(n->value);
        // Example: industry 50 gives 10, a core adds 100, a node of 12 provinces 12 and victory
        // points 5. At a distance of 60 from the capital the score is 67.
        int32_t score = static_cast<int32_t>(p->GetIndustryCurrent() * 0.2);
        if (core_provinces.Contains(n->value))
            score += 100;
        if (p->graph_node)
            score += p->graph_node->provinces.GetCount();
        score += p->victory_points;
        score = static_cast<int32_t>(score - static_cast<float>(GetProvinceDistance(uint32_t(capital), n->value)));
        // The floor of 1 lets even the most distant province beat the starting best of 0, so any
        // valid controlled province yields a fallback. On equal scores the earlier one in the list
        // stays.
        if (score < 1)
            score = 1;
        if (score > best) {
            fallback_capital = static_cast<int32_t>(n->value);
            best = score;
        }
    }
    return true;
}

// 9999 stands for no distance, used for empty slots and whenever either side has no capital. The
// nominal capitals are measured, not the effective ones.
void CCountry::ComputeCapitalDistances()
{
    for (int32_t i = 0; i < kCountryTableSize; ++i) {
        const CCountry* other = CountryTable[i];
        if (other && capital != 0 && other->capital != 0)
            capital_distance[i] = static_cast<float>(GetProvinceDistance(uint32_t(capital), uint32_t(other->capital)));
        else
            capital_distance[i] = 9999.0f;
    }
}

// Connection means sharing a graph node with the effective capital. Failing that, a province owned
// by another country not at war with this one also counts if it shares the node of its owner's
// effective capital.
bool CCountry::IsProvinceConnectedToCapital(const CProvince* province) const
{
    if (!province)
        return false;
    const int32_t effective = GetEffectiveCapitalId();
    if (IsValidProvinceId(effective) && province->graph_node &&
        province->graph_node == GetProvince(uint32_t(effective))->graph_node)
        return true;
    const CCountry* o = province->owner;
    if (!o || o == this || o->IsAtWarWith(GetIndex()))
        return false;
    const int32_t theirs = o->GetEffectiveCapitalId();
    return IsValidProvinceId(theirs) && province->graph_node == GetProvince(uint32_t(theirs))->graph_node;
}

namespace {
// The key of each country's last border count: the country, the province array and the epoch.
struct BorderCount {
    const CCountry* country = nullptr;
    const CProvince* provinces = nullptr;
    uint64_t epoch = 0;
};
// One entry for each table slot. The country pointer starts as null, so the first call for a slot
// never matches and does the full count.
BorderCount BorderCounts[kCountryTableSize];
}  // namespace

// Three results are cached under separate keys: core and claim marks with the coastal share, the
// list of ports with the base counts, and the borders. A new input to one of them must also enter
// its key, or the old result is kept.
void CCountry::RecountProvinceStatistics()
{
    // The marks follow the owners of the listed cores and claims, the coastal share the owned
    // provinces' coasts: while the key stands, both stand as they were counted.
    ProvinceRecountKey key;
    key.provinces = ProvinceArray;
    key.provinceCount = ProvinceCount;
    key.epoch = ProvinceOwnersEpoch;
    const CLinkedList<uint32_t>* lists[3] = {&core_provinces, &claimed_provinces, &owned_provinces};
    for (int32_t i = 0; i < 3; ++i) {
        // The count alone would miss a swap: one province removed and another added leaves it
        // equal, so the removals are compared as well.
        key.removals[i] = lists[i]->removals;
        key.counts[i] = lists[i]->count;
    }
    const bool standing = key == province_recount_key;
    if (!standing) {
        for (int32_t i = 0; i < kCountryTableSize; ++i)
            core_claim_marks[i] = 0;
        // The prefetch only warms the cache ahead of the walk; it changes no result.
        const auto fetchOwner = [](uint32_t id) {
            if (IsValidProvinceId(int32_t(id)))
                __builtin_prefetch(&GetProvince(id)->owner);
        };
        // Marks the countries that own a core or claim of this one. Its own provinces and unowned
        // ones leave no mark.
        const auto markOwner = [this](CLinkedListNode<uint32_t>* n) {
            if (!IsValidProvinceId(int32_t(n->value)))
                return false;
            const CCountry* o = GetProvince(n->value)->owner;
            if (o && o != this && o->GetIndex() < uint32_t(kCountryTableSize))
                core_claim_marks[o->GetIndex()] = 1;
            return false;
        };
        core_nodes.Walk(core_provinces, fetchOwner, markOwner);
        claimed_nodes.Walk(claimed_provinces, fetchOwner, markOwner);
    }
    // The ports and the naval bases among the owned provinces follow the owned list, the ports and
    // the building slots alone: while their key stands, only the kept ports are looked at again.
    OwnedPortsKey portsKey;
    portsKey.provinces = ProvinceArray;
    portsKey.provinceCount = ProvinceCount;
    portsKey.removals = owned_provinces.removals;
    portsKey.count = owned_provinces.count;
    portsKey.seaEpoch = SeaGeographyEpoch;
    portsKey.buildingChanges = CBuilding::air_base_changes;
    const bool portsStanding = portsKey == owned_ports_key;
    // Filled only when the first key has changed. If just the ports are recounted it stays zero,
    // and coastal_share is not written from it.
    float coastal = 0.0f;
    if (!standing || !portsStanding) {
        if (!portsStanding) {
            // The list and both counts are emptied before the walk adds to them, and under the
            // same condition; otherwise a recount would double them.
            owned_ports.clear();
            owned_naval_bases = 0;
            owned_air_bases = 0;
        }
        owned_nodes.Walk(
            owned_provinces,
            [](uint32_t id) {
                if (!IsValidProvinceId(int32_t(id)))
                    return;
                const CProvince* p = GetProvince(id);
                __builtin_prefetch(&p->coastal);
                __builtin_prefetch(&p->port_units);
                __builtin_prefetch(&p->buildings[kBuildingNavalBase]);
                __builtin_prefetch(&p->buildings[kBuildingAirBase]);
            },
            [&](CLinkedListNode<uint32_t>* n) {
                if (!IsValidProvinceId(int32_t(n->value)))
                    return false;
                const CProvince* p = GetProvince(n->value);
                // A province counts as coastal only if its sea zone is ocean terrain; a river zone
                // does not qualify.
                if (!standing && p->coastal && IsProvinceIdInMap(p->sea_zone) &&
                    GetProvince(uint32_t(p->sea_zone))->terrain == TERRAIN_OCEAN)
                    coastal += 1.0f;
                if (!portsStanding) {
                    if (p->port_units)
                        owned_ports.push_back(n->value);
                    if (p->GetNavalBase())
                        ++owned_naval_bases;
                    if (p->GetAirBase())
                        ++owned_air_bases;
                }
                return false;
            });
        if (!portsStanding)
            owned_ports_key = portsKey;
    }
    // The capital's node moves with the fronts: the ports are matched against it every hour.
    const int32_t effective = GetEffectiveCapitalId();
    const CProvince* capitalProvince = ProvinceAt(capital);
    const CGraphNode* capitalNode =
        IsValidProvinceId(effective) ? GetProvince(uint32_t(effective))->graph_node : nullptr;
    province_counters[0] = 0;
    province_counters[1] = owned_naval_bases;
    province_counters[2] = owned_air_bases;
    for (const uint32_t id : owned_ports) {
        const CProvince* p = GetProvince(id);
        // A kept port must still have its units pointer. It counts if it shares the effective
        // capital's node or lies on the nominal capital's continent, so the two tests can refer to
        // different provinces when the capital is occupied.
        if (p->port_units && ((p->graph_node && p->graph_node == capitalNode) ||
                              (capitalProvince && p->continent == capitalProvince->continent)))
            ++province_counters[0];
    }
    if (!standing) {
        coastal_share = coastal;
        // Three coastal provinces among twelve owned give 0.25. A country without provinces keeps
        // 0 and avoids the division by zero.
        if (!owned_provinces.IsEmpty())
            coastal_share /= static_cast<float>(owned_provinces.GetCount());
        province_recount_key = key;
    }

    // The borders change only with an owner, a neighbour record or the country table.
    BorderCount* counted = GetIndex() < uint32_t(kCountryTableSize) ? &BorderCounts[GetIndex()] : nullptr;
    // This returns from the whole method, so anything added further down would run only when the
    // borders are recounted.
    if (counted && counted->country == this && counted->provinces == ProvinceArray &&
        counted->epoch == ProvinceOwnersEpoch)
        return;
    for (int32_t i = 0; i < kCountryTableSize; ++i) {
        border_countries[i] = 0;
        border_share[i] = 0.0f;
    }
    float total = 0.0f;
    for (CLinkedListNode<uint32_t>* n = owned_provinces.head; n; n = n->next) {
        if (!IsValidProvinceId(int32_t(n->value)))
            continue;
        const CProvince* p = GetProvince(n->value);
        // Both the stored count and the vector's size bound the loop, so a count larger than the
        // vector cannot read past its end.
        for (int32_t k = 0; k < p->neighbour_count && k < int32_t(p->neighbours.size()); ++k) {
            const CNeighbourRecord& nb = p->neighbours[size_t(k)];
            if (nb.kind == kConnectionImpassable || !IsProvinceIdInMap(nb.id))
                continue;
            const CCountry* o = GetProvince(uint32_t(nb.id))->owner;
            if (o && o != this && o->GetIndex() < uint32_t(kCountryTableSize)) {
                border_countries[o->GetIndex()] = 1;
                // Every passable link counts, so a foreign province touching two owned ones adds
                // 2.
                border_share[o->GetIndex()] += 1.0f;
                total += 1.0f;
            }
        }
    }
    // Turns the link counts into shares that add up to about 1: three links to one country and one
    // to another give 0.75 and 0.25. Without foreign neighbours they stay zero.
    if (total > 0.0f)
        for (float& share : border_share)
            share /= total;
    if (counted)
        *counted = {this, ProvinceArray, ProvinceOwnersEpoch};
}

void CCountry::ResetUnitFactors() { unit_factor_a = unit_factor_b = unit_factor_c = 1.0f; }
void CCountry::ResetMonthlyTally() { monthly_tally = 0.0f; }

// The capital comes first whenever this country controls it, so retaking it ends the use of the
// fallback at once. The fallback is returned unchecked, which is why callers test the id before
// using it.
int32_t CCountry::GetEffectiveCapitalId() const
{
    if (IsValidProvinceId(capital) && GetProvince(static_cast<uint32_t>(capital))->controller == this)
        return capital;
    return fallback_capital;
}

CGraphNode* CCountry::GetCapitalGraphNode() const
{
    int32_t pid = GetEffectiveCapitalId();
    return IsValidProvinceId(pid) ? GetProvince(static_cast<uint32_t>(pid))->graph_node : nullptr;
}

// Gives the nominal capital even while another country controls it, unlike GetCapitalGraphNode.
CProvince* CCountry::GetCapitalProvince() const
{
    return ProvinceAt(capital);
}

// The controller decides, not the owner. Ocean and provinces without a controller depend only on
// the strait test. Elsewhere passage needs own control, no owner, military access, a controller
// that is this country's puppet, or a shared alliance. The province must not be null.
bool CCountry::CanTraverseProvince(const CProvince* province, uint8_t) const
{
    const CCountry* c = province->controller;
    if (province->IsOcean() || !c)
        return !province->IsStraitClosedTo(this);
    const uint32_t cId = c->GetIndex();
    if (c == this || !province->owner)
        return true;
    if (diplomacy && diplomacy->HasMilitaryAccess(cId))
        return true;
    if (c->diplomacy && c->diplomacy->puppet_master == GetIndex())
        return true;
    return alliance && alliance == c->alliance;
}

bool CCountry::IsHumanControlled() const
{
    return GetIndex() < static_cast<uint32_t>(kCountryTableSize) &&
           CountryControllerKind[GetIndex()] == kControllerLocalHuman;
}

// Not the opposite of IsHumanControlled: both are false for an index outside the table or another
// kind of controller.
bool CCountry::IsComputerControlled() const
{
    return GetIndex() < static_cast<uint32_t>(kCountryTableSize) &&
           CountryControllerKind[GetIndex()] == kControllerComputer;
}

// Without an open session a human-controlled country is local. In a session the first slot listing
// the country decides, and a country that no slot lists still counts as local.
bool CCountry::IsLocalHuman() const
{
    if (!IsHumanControlled())
        return false;
    const CDirectPlaySession* session = DirectPlaySession;
    if (!session || !session->isOpen)
        return true;
    for (int32_t slot = 0; slot < kSessionPlayerSlots; ++slot)
        if (session->players[slot].country == int32_t(GetIndex()))
            return slot == session->localSlot;
    return true;
}

// Answers for the local player's country alone; with no such country the result is 0.
uint8_t CCountry::GetPlayerMilitaryControl() const
{
    if (!LocalPlayerCountry())
        return 0;
    const uint32_t player = LocalPlayerCountry()->GetIndex();
    return player < uint32_t(kCountryTableSize) ? military_control[player] : 0;
}

// The indices are fixed here, so renumbering the country table would change who counts as major,
// and with it the base gain in AddBelligerenceForWar.
bool CCountry::IsMajorPower() const
{
    switch (GetIndex()) {
    case 1:
    case 2:
    case 3:
    case 6:
    case 7:
    case 11:
    case 49:
        return true;
    default:
        return false;
    }
}

// True as soon as one country holds a mark, whichever it is; GetPlayerMilitaryControl reads a
// single entry of the same array.
bool CCountry::IsUnderMilitaryControl() const
{
    for (uint8_t mark : military_control)
        if (mark)
            return true;
    return false;
}

bool CCountry::HasSupplyIn(const CProvince* province) const { return province && province->CanBeSuppliedBy(this); }
