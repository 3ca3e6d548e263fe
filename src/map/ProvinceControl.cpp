// Who owns and who holds a province, and who receives it when a country takes it.
#include <string>
#include <vector>

#include "core/Format.h"
#include "core/LinkedList.h"
#include "core/Rounding.h"
#include "core/TextDB.h"
#include "country/diplomacy/Alliance.h"
#include "country/Country.h"
#include "country/CountryTable.h"
#include "country/diplomacy/Diplomacy.h"
#include "database/MiscConstants.h"
#include "engine/AIEvents.h"
#include "engine/EventClasses.h"
#include "engine/EventPosting.h"
#include "engine/EventTypes.h"
#include "engine/GameTimer.h"
#include "map/Building.h"
#include "map/GraphNode.h"
#include "map/ProvinceOwners.h"
#include "map/Province.h"
#include "map/ProvinceGraph.h"
#include "map/WorldMap.h"
#include "scenario/GameSession.h"
#include "units/Development.h"
#include "units/Unit.h"

namespace {

// An index outside the controller table counts as not computer-led, and the range test must come
// first to keep the lookup inside the array.
bool IsComputerLed(const CCountry* country)
{
    // Every machine decides alike only on the shared controller kinds.
    const uint32_t index = country->GetIndex();
    return index < uint32_t(kCountryTableSize) && CountryControllerKind[index] == kControllerComputer;
}

// A missing country is at war with nobody, so callers may pass an empty owner or controller.
bool AtWar(const CCountry* a, const CCountry* b)
{
    return a && b && a->IsAtWarWith(b->GetIndex());
}

// Two countries that both have no alliance are not allies; without the test of a->alliance the two
// null pointers would compare equal.
bool SameAlliance(const CCountry* a, const CCountry* b)
{
    return a && b && a->alliance && a->alliance == b->alliance;
}

/** The node of the country's capital has an edge to the province's node. */
bool CapitalNodeTouches(const CCountry* country, const CProvince* province)
{
    const CGraphNode* capital = country ? country->GetCapitalGraphNode() : nullptr;
    if (!capital || !province->graph_node)
        return false;
    CGraphEdgeList::Node* found = nullptr;
    capital->edges.FindByTarget(found, province->graph_node);
    return found != nullptr;
}

}  // namespace

// Raised by both owner setters, even when the new owner equals the old one. Changes of controller
// leave it alone, so it can date data derived from owners but not from holders.
uint64_t ProvinceOwnersEpoch = 0;

// Moves the province between the owners' lists and does nothing else: no revolt risk, no
// nationalism date, no notice and no change of controller. The field and the lists must change
// together. Passing the present owner again is harmless to the count but moves the id to the end
// of the list.
void CProvince::SetOwnerQuiet(CCountry* newOwner)
{
    ++ProvinceOwnersEpoch;
    if (owner)
        owner->owned_provinces.Remove(identifier);
    owner = newOwner;
    if (newOwner && !newOwner->owned_provinces.Contains(identifier))
        newOwner->owned_provinces.AddTail(identifier);
}

// The controller's counterpart of SetOwnerQuiet. It skips the belligerence, damage, stock transfer
// and supply updates that SetController makes.
void CProvince::SetControllerQuiet(CCountry* newController)
{
    if (controller)
        controller->controlled_provinces.Remove(identifier);
    controller = newController;
    if (newController && !newController->controlled_provinces.Contains(identifier))
        newController->controlled_provinces.AddTail(identifier);
}

// Replaces the owner with its side effects. Control follows only if the old owner also held the
// province; an occupier stays in place. A null new owner is accepted and leaves the province
// unowned.
void CProvince::SetOwner(CCountry* newOwner, uint8_t)
{
    CCountry* old = owner;
    const float* economy = GameConstants.economy.value;
    if (old && newOwner && !IsCoreOf(newOwner)) {
        // The risk is set afresh, not added to. With 10 manpower, a factor of 0.5 and a base of 2
        // it would be 7, and a ceiling of 5 would cut it to 5. A first owner, or one with a core
        // here, leaves the old risk standing.
        revolt_risk = float(manpower) * economy[42] + economy[41];
        if (revolt_risk > economy[43])
            revolt_risk = economy[43];
    }
    ++ProvinceOwnersEpoch;
    if (old)
        old->owned_provinces.Remove(identifier);
    owner = newOwner;
    if (newOwner && !newOwner->owned_provinces.Contains(identifier))
        newOwner->owned_provinces.AddTail(identifier);
    // This comes after the owner is replaced, so that whatever reacts to the change of control
    // already finds the new owner in place. The 0 marks a transfer without conquest.
    if (old && old == controller)
        SetController(newOwner, 0);
    nationalism_date = Today();
    if (old)
        NotifyProvinceOwnerChanged(old, this);
}

// Returns 1 when control changed and 0 when the given country already held the province, in which
// case nothing is touched. The conquest flag adds belligerence, damage and cancelled orders; the
// remaining steps run for peaceful transfers too. The lists are updated before supply is
// recomputed and before the change is announced.
uint32_t CProvince::SetController(CCountry* newController, uint8_t conquest)
{
    CCountry* old = controller;
    if (old == newController)
        return 0;
    InvalidateMap();
    if (conquest) {
        // Ten victory points give 0.7, or about 0.23 when the taker has a core here. The loser's
        // belligerence falls by three quarters of the same figure, 0.525 in the first case.
        // Neither country goes below zero.
        float gain = float(victory_points) * 0.05f + 0.2f;
        if (newController && IsCoreOf(newController))
            gain *= 0.33333334f;
        if (newController) {
            newController->belligerence += gain;
            if (newController->belligerence < 0.0f)
                newController->belligerence = 0.0f;
        }
        if (old) {
            old->belligerence -= gain * 0.75f;
            if (old->belligerence < 0.0f)
                old->belligerence = 0.0f;
        }
        // Only the current output is lost. The max_ values stay, and the daily recovery in OnDay
        // raises the output towards them again.
        base_oil = 0.0f;
        base_rare_materials = 0.0f;
        base_energy = 0.0f;
        base_metal = 0.0f;
        for (int32_t slot = 0; slot < kBuildingSlotCount; ++slot) {
            CBuilding* building = buildings[slot];
            if (!building || building == &EmptyBuilding || building->size < 0.01f)
                continue;
            // Infrastructure keeps half of its current size and other buildings a tenth: 0.8
            // becomes 0.4, and a level of 10 becomes 1. The full size is left alone, so OnDay can
            // repair the building up to it.
            float value = building->current_size * (slot == kBuildingInfrastructure ? 0.5f : 0.1f);
            const float ceiling = GetBuildingMaxLevel(slot);
            if (value > ceiling)
                value = ceiling;
            if (value < 0.0f)
                value = 0.0f;
            building->current_size = value;
        }
        // The host asks for the loser's building orders here to be cancelled; a client waits for the result.
        if (old && IsHost())
            for (const CLinkedListNode<CDevelopment*>* n = old->production_queue.head; n; n = n->next) {
                const CDevelopment* item = n->value;
                // The cast is valid only for province orders, so IsProvinceOrder has to be tested
                // before the location is read.
                if (!item || !item->IsProvinceOrder() ||
                    static_cast<const CProvinceDevelopment*>(item)->location != identifier)
                    continue;
                auto* request = new CKVEvent24(_CKVEVT_CANCEL_DEVELOPMENT_, kCountryServerId);
                request->SetId(14, item->GetId());
                request->SetU32(20, 0);
                QueueEventHostOrClient(request);
            }
    }
    // These two buildings are destroyed on a change of controller even without conquest. The slot
    // goes back to the shared EmptyBuilding, which must never be deleted and which lets other code
    // read a slot without a null test.
    for (int32_t slot : {int32_t(kBuildingNuclearReactor), int32_t(kBuildingRocketTestSite)}) {
        CBuilding* building = buildings[slot];
        if (building && building != &EmptyBuilding && building->size > 0.0f) {
            delete building;
            buildings[slot] = &EmptyBuilding;
        }
    }
    // A province that had no controller keeps its control date when it receives its first one.
    if (old) {
        control_date = Today();
        NoteControlDate(control_date);
        old->controlled_provinces.Remove(identifier);
    }
    controller = newController;
    if (newController && !newController->controlled_provinces.Contains(identifier))
        newController->controlled_provinces.AddTail(identifier);
    // Taking the loser's capital moves a quarter of five stocks: of 400 oil, 100 changes hands.
    // The amounts are fixed before the first transfer, so both sides are asked to change by the
    // same figures. This applies to peaceful transfers too.
    if (old && newController && old != newController && old->GetEffectiveCapitalId() == int32_t(identifier)) {
        // Added to the taker first, then taken from the loser, each a quarter of the stock.
        const float amounts[5] = {old->stockpile[kResourceSupplies] * 0.25f, old->stockpile[kResourceOil] * 0.25f,
                                  old->stockpile[kResourceRareMaterials] * 0.25f, old->stockpile[kResourceMetal] * 0.25f,
                                  old->stockpile[kResourceEnergy] * 0.25f};
        newController->AddSupplies(amounts[0]);
        newController->AddOil(amounts[1]);
        newController->AddRareMaterials(amounts[2]);
        newController->AddMetal(amounts[3]);
        newController->AddEnergy(amounts[4]);
        old->AddSupplies(-amounts[0]);
        old->AddOil(-amounts[1]);
        old->AddRareMaterials(-amounts[2]);
        old->AddMetal(-amounts[3]);
        old->AddEnergy(-amounts[4]);
    }
    // Provinces supplied through this one must choose again, and they can do so properly only now
    // that the controller and both lists are up to date. This province is left out here and gets
    // its own entry after the change has been announced.
    for (int32_t id = 1; id < ProvinceCount; ++id) {
        CProvince* p = GetProvince(uint32_t(id));
        if (p != this && p->IsLand() && p->supply_entry == int32_t(identifier) && p->controller)
            p->RecomputeSupplyEntry();
    }
    OnProvinceControllerChanged(this, newController, old);
    if (IsLand() && controller)
        RecomputeSupplyEntry();
    return 1;
}

// Decides who should hold the province when the taker moves in, and changes nothing itself. The
// later rules overwrite the result of the earlier ones, so their order is part of the outcome.
// OnHour passes the present controller to see whether it should hand the land back; OnDay passes a
// hostile neighbour. The result is null without an owner or a taker, and may be null when the
// province has no controller.
CCountry* CProvince::DetermineCapturer(CCountry* taker) const
{
    CCountry* o = owner;
    CCountry* c = controller;
    if (!o || !taker)
        return nullptr;
    CCountry* x = taker;
    // The master acts in place of its subject only if both are computer-led and the master is
    // itself at war with the holder. Otherwise the subject takes the land in its own name.
    if (GameConstants.ai.on[27] != 0 && IsComputerLed(x)) {
        CCountry* master = MasterOf(x);
        if (master && IsComputerLed(master) && AtWar(master, c))
            x = master;
    }
    // The owner that holds its own province keeps it, whatever its neighbours: the rules below
    // all come back to it.
    if (x == o && c == o)
        return o;
    // Two more where every rule below comes back to the holder, whatever the neighbours (whose walks
    // read cold lines each hour for every army abroad; all the rules only read): the holder itself,
    // at no war with itself and outside the owner's alliance, keeps what it holds; and the owner's
    // ally leaves a province that the owner holds to it.
    if (x == c && x != o && !SameAlliance(x, o) && !AtWar(x, c))
        return c;
    if (c == o && x != o && SameAlliance(x, o))
        return o;
    // The neighbour must have an owner and be reached by a passable connection. A null country
    // matches neighbours that have an owner but no controller.
    auto neighbourControlledBy = [this](const CCountry* country) {
        for (const CNeighbourRecord& record : neighbours) {
            const CProvince* n = NeighbourOf(record);
            if (n && record.kind != kConnectionImpassable && n->owner && n->controller == country)
                return true;
        }
        return false;
    };
    // Without a war against the holder, a taker that is not the owner gains nothing while the
    // holder still has a passable neighbour. The one exception favours the owner, if it is the
    // taker's ally and its capital's node touches this province.
    if (!AtWar(x, c) && x != o && neighbourControlledBy(c)) {
        if (SameAlliance(o, x) && CapitalNodeTouches(o, this))
            return o;
        return c;
    }
    // First find a claimant by geography: the taker if it holds a passable neighbour, otherwise an
    // ally that does better, and the taker again if nobody is found.
    CCountry* r = nullptr;
    if (neighbourControlledBy(x)) {
        r = x;
    } else {
        int32_t best = 0;
        bool bestSet = false;
        for (const CNeighbourRecord& record : neighbours) {
            const CProvince* n = NeighbourOf(record);
            if (!n || !n->owner)
                continue;
            // No passable, owned neighbour is held by the taker once this branch is reached, so
            // this test can match only across an impassable connection. An ally met later in the
            // walk can still replace the result.
            if (n->owner == x && n->controller == x) {
                r = x;
            } else if (n->controller && x->alliance && n->controller->alliance == x->alliance &&
                       AtWar(n->controller, c)) {
                const int32_t held = n->controller->controlled_provinces.GetCount();
                // Among allies at war with the holder the one controlling the most provinces wins,
                // and a tie keeps the first one met. With 12, 30 and 30 provinces the second is
                // chosen. The flag lets an ally with a count of 0 qualify.
                if (!bestSet || held > best) {
                    best = held;
                    bestSet = true;
                    r = n->controller;
                }
            }
        }
        if (!r)
            r = x;
    }
    if (x == o)
        r = o;
    // Land that would fall to a subject of the taker goes to the taker itself, unless that subject
    // is the owner.
    if (r != o && r != x && MasterOf(r) == x)
        r = x;
    // These two rules override the geography: an ally of the owner gives the land to the owner,
    // and a taker at peace with the holder leaves it where it is.
    if (SameAlliance(x, o))
        r = o;
    else if (!AtWar(c, x))
        r = c;
    // A taker with more than twice the owner's IC keeps what it would otherwise hand over: 50
    // against 24 passes, 50 against 25 does not. It does not apply if the owner already holds the
    // province or its capital's node touches it.
    if (x != o && r == o && x->GetIC() > 2 * o->GetIC() && c != o && !CapitalNodeTouches(o, this))
        r = x;
    // An owner gets its land back from another country only on some tie between them: military
    // access, a master and subject relation either way, or an alliance. Without one the taker
    // keeps it if both are at war, which need not be with each other.
    if (r == o && x != o) {
        const CDiplomacy* diplomacy = x->GetDiplomacy();
        const bool ties = (diplomacy && diplomacy->HasMilitaryAccess(o->GetIndex())) || MasterOf(o) == x ||
                          MasterOf(x) == o || SameAlliance(x, o);
        if (!ties && x->IsAtWar() && o->IsAtWar())
            r = x;
    }
    return r;
}

// Announces the capture and deals with the aircraft based here; it does not set the controller
// itself. A sea province, or one with no owner, no controller or already held by the taker, is
// left alone.
void CProvince::CaptureBy(CCountry* taker)
{
    if (!IsLand() || !owner || !controller || !taker || taker == controller)
        return;
    const CObjectId takerId(kKindCountry, taker->GetIndex());
    auto* announce = new CKVEvent20(_CKVEVT_PROVCHANGECONTROL_, takerId);
    announce->SetU32(14, identifier);
    announce->SetU8(18, 0);
    SendEventNow(announce);

    // The handlers run now and may delete units: walk a copy, touching only those still standing here.
    std::vector<CUnit*> standing;
    for (const CLinkedListNode<CUnit*>* n = units.head; n; n = n->next)
        standing.push_back(n->value);
    const bool namesCapturer = GameConstants.modLevel3 != 0;
    for (CUnit* unit : standing) {
        // An earlier deletion may have freed a unit that is still in the copy. Contains compares
        // only the pointer, so it must come before any call on the unit. Aircraft in battle, busy
        // or moving are passed over.
        if (!unit || !units.Contains(unit) || !unit->IsAirUnit() || unit->base != identifier || unit->IsInBattle() ||
            unit->IsBusy() || unit->IsMoving())
            continue;
        const CCountry* unitController = unit->GetController();
        // Aircraft whose controller shares a master with the taker change allegiance, and that
        // event is queued. Aircraft of an owner not friendly to the taker are deleted at once.
        // Those of a friendly owner stay as they are.
        if (unitController && unitController->SharesMasterWith(taker->GetIndex())) {
            auto* change = new CKVEvent32(_CKVEVT_SWITCH_ALLEGIANCE_, takerId);
            change->SetId(14, unit->GetId());
            change->SetU8(20, 0);
            change->SetU8(21, 1);
            change->SetU32(22, 0);
            change->SetId(26, kNullId);
            QueueEventBroadcast(change);
        } else if (unit->owner && !unit->owner->IsFriendly(taker->GetIndex())) {
            auto* loss = new CKVEvent32(_CKVEVT_UNITDELETE_, CObjectId(kKindCountry, unit->owner->GetIndex()));
            loss->SetId(14, unit->GetId());
            loss->SetU8(20, 1);
            loss->SetU8(21, 0);
            // The capturer's index and the date stamp go together: with modLevel3 at 0 the event
            // carries 0 and no stamp.
            loss->SetU32(22, namesCapturer ? taker->GetIndex() : 0u);
            loss->SetId(26, kNullId);
            if (namesCapturer)
                loss->SetStamp(Today());
            SendEventNow(loss);
        }
    }
}
