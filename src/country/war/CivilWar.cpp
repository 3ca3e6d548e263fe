// Civil war: a country splits, a variant of it rises with part of its land, army, stocks and convoys
// and goes to war with it.
#include <vector>

#include "country/ComputerOpponent.h"
#include "core/Log.h"
#include "core/ObjectRegistry.h"
#include "country/Country.h"
#include "country/CountryTags.h"
#include "country/war/RevoltDefinition.h"
#include "engine/EventClasses.h"
#include "engine/EventPosting.h"
#include "engine/EventTypes.h"
#include "engine/GameTimer.h"
#include "map/Convoy.h"
#include "map/Province.h"
#include "map/ProvinceGraph.h"
#include "platform/Random.h"
#include "platform/SharedRandom.h"
#include "scenario/GameSession.h"
#include "units/Division.h"
#include "units/Unit.h"

namespace {

// Both countries get these flat amounts on top of their half, so the split leaves more ships than
// there were.
constexpr float kCivilWarExtraTransports = 20.0f;
constexpr float kCivilWarExtraEscorts = 5.0f;

/** Neither a taken slot nor one of the ids that never count as a country. */
bool CivilWarMayRise(const CCountry& splitting, uint32_t id)
{
    // The range test stands first so that the lookups after it never receive an id beyond the
    // table.
    return id < uint32_t(kCountryTableSize) && IsRealCountryId(id) && !GetCountry(id) &&
           splitting.SharesMasterWith(id);
}

// Copies without taking anything from the source list; values the target already holds are
// skipped, so no duplicates arise.
void CivilWarAddMissing(CLinkedList<uint32_t>& to, const CLinkedList<uint32_t>& from)
{
    for (const CLinkedListNode<uint32_t>* n = from.head; n; n = n->next)
        if (!n->removed && !to.Contains(n->value))
            to.AddTail(n->value);
}

bool CivilWarOwnedBy(const CProvince* province, const CCountry* country)
{
    // A missing province counts as not owned, so a convoy lacking an end is treated as if that end
    // had not been taken.
    return province && province->owner == country;
}

}  // namespace

// The host chooses the rising country and its land, creates it, moves units, sets up the war, has
// OnCivilWarSplit divide the stocks, then hands over pooled divisions. The order matters: each
// later event names the risen country, so it has to exist first.
int32_t CCountry::OnCivilWar(CKVEvent* event)
{
    // The random draws and new ids below are made on the host alone and travel in the events it
    // sends.
    if (!IsHost()) {
        RecomputeGraphConnectivity();
        return 3;
    }
    const uint32_t self = GetIndex();

    uint32_t rising = event->GetU32(14);
    // Zero asks for a choice, which is the lowest id that may rise. A named country that may not
    // rise ends the split; no other is tried in its place.
    if (rising == 0) {
        for (uint32_t id = 1; id < uint32_t(kCountryTableSize) && rising == 0; ++id)
            if (CivilWarMayRise(*this, id))
                rising = id;
        if (rising == 0)
            return 3;
    } else if (!CivilWarMayRise(*this, rising)) {
        LogDebug("CIVIL_WAR: %u may not rise from %s\n", rising, GetName() ? GetName() : "");
        return 3;
    }

    std::vector<uint32_t> land;
    // Of the rising country's minimum provinces, only those this country owns and that it or the
    // rebels control are taken. Land occupied by another country stays out.
    for (const CLinkedListNode<int32_t>* n = RevoltDefinitions[rising].minimum.head; n; n = n->next) {
        if (n->removed || !IsProvinceIdInMap(n->value))
            continue;
        const CProvince* p = GetProvince(uint32_t(n->value));
        const uint32_t controller = p && p->controller ? p->controller->GetIndex() : 0;
        if (p && p->owner == this && (controller == self || controller == kRebelCountryId))
            land.push_back(p->identifier);
    }
    // Stops before any event is sent, so nothing has changed yet.
    if (land.empty())
        return 3;

    // The new country is looked up right after this call, so its creation must have taken effect
    // by then.
    SendCreateCountry(rising, self, {1, 0, 0, 0}, land);
    CCountry* risen = GetCountry(rising);
    if (!risen) {
        // The creation was refused: no war is set up against a country that is not there.
        LogDebug("CIVIL_WAR: %u was not created, the split stops\n", rising);
        return 3;
    }
    const CObjectId risenId(kKindCountry, rising);

    const CObjectId warIds[3] = {NewDynamicId(), NewDynamicId(), NewDynamicId()};

    const bool computer = IsComputerControlled();
    if (computer && ComputerOpponent.noteCivilWar)
        ComputerOpponent.noteCivilWar(this);

    // A switch takes the unit (and its cargo) out of the list: walk a copy, drawing for those still here.
    std::vector<CUnit*> army;
    for (const CLinkedListNode<CUnit*>* n = units.head; n; n = n->next)
        if (!n->removed && n->value)
            army.push_back(n->value);
    for (CUnit* unit : army) {
        // The list test comes first because it only compares the pointer: a unit that went along
        // with an earlier switch is not read. Air units never change sides here.
        if (!units.Contains(unit) || unit->GetController() != this || unit->IsAirUnit())
            continue;
        // Draws ending in 0 to 4 switch and 5 to 9 stay, an even chance for each unit.
        if (plat::Random() % 10 >= 5)
            continue;
        if (!computer)
            EmptyHookA(unit);
        // Addressed to the risen country, which receives the unit; the division transfers below
        // are addressed to this one, which gives them up.
        auto* change = new CKVEvent32(_CKVEVT_SWITCH_ALLEGIANCE_, risenId);
        change->SetId(14, unit->GetId());
        change->SetU8(20, 0);
        change->SetU8(21, 1);
        change->SetU32(22, 0);
        change->SetId(26, kNullId);
        SendEventNow(change);
    }

    SendEventNow(new CWarSetupEvent(_CKVEVT_EXEC_SETUP_WAR_, *GetObjectId(), warIds[0], warIds[1], warIds[2], self,
                                    rising, 1, 1));

    // Carries only the risen country's id; the handler works out the shares from the stocks it
    // finds.
    auto* split = new CKVEvent18D(_CKVEVT_CIVIL_WAR_SPLIT_, *GetObjectId());
    split->SetU32(14, rising);
    SendEventNow(split);

    // Ids are gathered first so that the walk does not depend on a pool the transfers may change.
    std::vector<CObjectId> pool;
    for (const CLinkedListNode<CDivision*>* n = division_pool.head; n; n = n->next)
        if (!n->removed && n->value)
            pool.push_back(n->value->GetId());
    for (const CObjectId& division : pool) {
        // An even chance again: a draw with its low bit clear leaves the division here.
        if ((plat::Random() & 1) == 0)
            continue;
        auto* transfer = new CKVEvent24H(_CKVEVT_TRANSFER_DIVISION_, *GetObjectId());
        transfer->SetId(14, division);
        transfer->SetU32(20, rising);
        SendEventNow(transfer);
    }

    RecomputeGraphConnectivity();
    return 3;
}

// Runs on the country that splits, after the land has passed over, since the convoys are sorted by
// who owns their end provinces now.
int32_t CCountry::OnCivilWarSplit(CKVEvent* event)
{
    const uint32_t risenId = event->GetU32(14);
    CCountry* risen = risenId < uint32_t(kCountryTableSize) ? GetCountry(risenId) : nullptr;
    if (!risen || risen == this) {
        LogDebug("CIVIL_WAR_SPLIT: no country %u to split %s with\n", risenId, GetName() ? GetName() : "");
        return 3;
    }

    // Cores and claims are shared, not divided: this country keeps all of its own.
    CivilWarAddMissing(risen->core_provinces, core_provinces);
    CivilWarAddMissing(risen->claimed_provinces, claimed_provinces);

    // The half is read once, before either side changes, so both use the same amount: a stock of
    // 200 gives +100 there and -100 here.
    const float energy = stockpile[kResourceEnergy] * 0.5f;
    risen->AddEnergy(energy);
    AddEnergy(-energy);
    const float rare = stockpile[kResourceRareMaterials] * 0.5f;
    risen->AddRareMaterials(rare);
    AddRareMaterials(-rare);
    const float oil = stockpile[kResourceOil] * 0.5f;
    risen->AddOil(oil);
    AddOil(-oil);
    const float metal = stockpile[kResourceMetal] * 0.5f;
    risen->AddMetal(metal);
    AddMetal(-metal);
    const float supplies = stockpile[kResourceSupplies] * 0.5f;
    risen->AddSupplies(supplies);
    AddSupplies(-supplies);
    const float men = manpower * 0.5f;
    risen->AddManpower(men);
    AddManpower(-men);

    const float transports = transport_pool * 0.5f;
    const float escorts = escort_pool * 0.5f;
    risen->transport_pool += transports + kCivilWarExtraTransports;
    risen->escort_pool += escorts + kCivilWarExtraEscorts;
    // Assigned here but added for the risen country, which keeps what it already had. From 100
    // transports each side gets 50 + 20 = 70.
    transport_pool = transports + kCivilWarExtraTransports;
    escort_pool = escorts + kCivilWarExtraEscorts;

    SetDissent(0.0f);

    // Every machine sends a cut convoy's ships to the same pool: one generator from the shared state.
    plat::CSharedRandom shared(uint32_t(Today().TotalHours()), GetIndex(), risenId);
    for (CLinkedListNode<CConvoy*>* n = convoys.head; n;) {
        // Read before the convoy is handled, because removal takes the current node out of the
        // list.
        CLinkedListNode<CConvoy*>* next = n->next;
        CConvoy* convoy = n->removed ? nullptr : n->value;
        n = next;
        if (!convoy)
            continue;
        const bool fromTaken = CivilWarOwnedBy(convoy->GetFromProvince(), risen);
        const bool toTaken = CivilWarOwnedBy(convoy->GetToProvince(), risen);
        // A convoy with both ends on taken land changes hands whole. Its end countries are
        // rewritten only where they named this country, so a third country's end stays as it is.
        if (fromTaken && toTaken) {
            convoys.Remove(convoy);
            risen->convoys.AddTail(convoy);
            convoy->country = risen;
            if (convoy->from_country == GetIndex())
                convoy->from_country = risenId;
            if (convoy->to_country == GetIndex())
                convoy->to_country = risenId;
        } else if (fromTaken != toTaken) {
            convoys.Remove(convoy);
            // One draw for each cut convoy, so machines agree only if they walk the convoys in the
            // same order. The ships arrive after the pools were halved and are not divided again.
            CCountry* pool = (shared.Next() & 1) == 0 ? risen : this;
            pool->transport_pool += float(convoy->transports);
            pool->escort_pool += float(convoy->escorts);
            // Already out of the list, and its ships counted, before it is destroyed.
            delete convoy;
        }
    }

    RecomputeGraphConnectivity();
    return 3;
}
