// A raider's attempt on an enemy convoy: the search by chance, the escort test and one exchange of
// fire against a fleet that stands for the convoy for the length of the call.
#include <algorithm>
#include <vector>

#include "combat/Battles.h"
#include "core/ObjectRegistry.h"
#include "country/Country.h"
#include "country/CountryTable.h"
#include "database/MiscConstants.h"
#include "engine/AIEvents.h"
#include "engine/EventClasses.h"
#include "engine/EventPosting.h"
#include "engine/EventTypes.h"
#include "engine/GameTimer.h"
#include "map/Convoy.h"
#include "map/Province.h"
#include "map/ProvinceListGains.h"
#include "platform/Random.h"
#include "scenario/GameSession.h"
#include "units/Division.h"
#include "units/Mission.h"
#include "units/Unit.h"

namespace {

constexpr uint32_t kRaidDestroyerType = 25;
constexpr uint32_t kRaidEscortCarrierType = 27;
constexpr uint32_t kRaidTransportType = 30;
constexpr int32_t kRaidDestroyerBase = 25;

/** A convoy country's defence efficiency; at or below 0 it would divide by zero. */
float RaidEfficiency(const CCountry* country)
{
    const float e = country ? country->convoy_def_eff : 0.0f;
    return e <= 0.0f ? 0.0001f : e;
}

/** n limited to the whole count, and a share between 0 and 1 raised to one ship. */
float RaidShipCount(float n, int32_t whole)
{
    n = std::min(n, static_cast<float>(whole));
    if (n > 0.0f && n < 1.0f)
        n = 1.0f;
    return n;
}

/** The country's newest model of the type plus the offset, at least 0; null when the record is missing. */
const CDivisionModel* RaidModel(const CCountry* country, uint32_t type, int32_t offset)
{
    const int32_t model = std::max(0, country->GetLatestDivisionModel(type) + offset);
    return country->GetDivisionModelRecord(type, static_cast<int16_t>(std::min(model, 32767)));
}

CDivision* RaidShip(CNavalUnit* fleet, CCountry* country, const CDivisionModel* record, uint32_t type)
{
    auto* d = new CNavalDivision;
    d->AssignNewId();
    d->owner = country;
    d->country_id = country->GetIndex();
    d->unit = fleet;
    if (record) {
        d->SetModel(record, 0, 0, false, false);
    } else {
        // No model of the type: the ship still counts by its type.
        d->type = d->base_type = static_cast<int32_t>(type);
    }
    d->strength = d->max_strength;
    fleet->divisions.AddTail(d);
    NoteLeaderInputs(fleet);
    return d;
}

void RaidClearRound(CUnit* unit)
{
    for (auto* n = unit->divisions.head; n; n = n->next)
        if (CDivision* d = n->value) {
            d->pending_strength_loss = 0.0f;
            d->pending_organisation_loss = 0.0f;
            d->hit_counter = 0;
            d->damage_list.clear();
        }
}

/** Every shooter of one side fires once, the k-th at the k-th target (wrapping). */
void RaidStand(Combat* fight, CCombatSide* side, CUnit* unit)
{
    side->GetUnits()->AddTail(unit);
    unit->combats.AddTail(fight);
}

void RaidLeave(Combat* fight, CUnit* unit)
{
    for (CCombatSide* side : {fight->attacker, fight->defender})
        side->GetUnits()->Remove(unit);
    unit->combats.Remove(fight);
}

void RaidFire(CUnit* shooters, CUnit* targets, float shotFactor, bool targetsDefend, const Combat* fight)
{
    std::vector<CDivision*> aims;
    for (auto* n = targets->divisions.head; n; n = n->next)
        if (n->value)
            aims.push_back(n->value);
    if (aims.empty())
        return;
    size_t k = 0;
    for (auto* n = shooters->divisions.head; n; n = n->next)
        if (n->value)
            n->value->Fire(shotFactor, 1.0f, aims[k++ % aims.size()], targetsDefend, fight);
}

/** The raider's ships must not remember who of the temporary fleet hit them: those ids die here. */
void RaidForgetHits(CUnit* raider, const CUnit* fleet)
{
    for (auto* n = raider->divisions.head; n; n = n->next) {
        CDivision* d = n->value;
        if (!d)
            continue;
        auto gone = [fleet](const CObjectId& id) {
            for (auto* f = fleet->divisions.head; f; f = f->next)
                if (f->value && f->value->GetId() == id)
                    return true;
            return false;
        };
        d->hit_by.erase(std::remove_if(d->hit_by.begin(), d->hit_by.end(), gone), d->hit_by.end());
    }
}

}  // namespace

void CUnit::RaidConvoys()
{
    if (mission.IsBelowThresholds(this) || !owner)
        return;
    const bool air = IsAirUnit();
    const auto& combat = GameConstants.combat;

    // 2. The raider's detection and attack.
    float v = 0.0f;
    float a = 0.0f;
    for (auto* n = divisions.head; n; n = n->next) {
        const CDivision* d = n->value;
        if (!d)
            continue;
        float detection = 0.0f;
        float attack = 0.0f;
        if (const auto* ship = dynamic_cast<const CNavalDivision*>(d)) {
            detection = ship->surface_detection;
            attack = ship->convoy_attack;
        } else if (const auto* plane = dynamic_cast<const CAirDivision*>(d)) {
            detection = plane->surface_detection;
            attack = plane->naval_attack;
        }
        v = std::max(v, detection);
        a += d->organisation * attack * d->strength * 0.0001f;
    }
    v += owner->convoy_detection;
    const float missionEff = owner->mission_efficiency[air ? MISSION_CONVOY_AIR_RAIDING : MISSION_CONVOY_RAIDING];
    v *= missionEff;
    a *= missionEff;

    // 3. The search: countries in id order, each enemy's convoys in list order.
    CConvoy* found = nullptr;
    CCountry* target = nullptr;
    float e = 1.0f;
    for (int32_t c = 0; c < kCountryTableSize && !found; ++c) {
        CCountry* country = CountryTable[c];
        if (!country || !owner->IsAtWarWith(static_cast<uint32_t>(c)))
            continue;
        const float ec = RaidEfficiency(country);
        for (auto* n = country->convoys.head; n && !found; n = n->next) {
            CConvoy* convoy = n->value;
            if (!convoy || convoy->transports <= 0 || !convoy->IsOnPath(static_cast<int32_t>(province)))
                continue;
            float chance = v / ec;
            const float g = owner->army_detection + country->enemy_army_detection - 120.0f;
            if (g > 0.0f)
                chance *= 1.0f + 0.01f * g;
            if (static_cast<float>(plat::Random() % 50) < chance) {
                found = convoy;
                target = country;
                e = ec;
            }
        }
    }
    if (!found || divisions.IsEmpty())
        return;

    // 5. Escorts too strong: only a sighting.
    if (found->GetEscortStrength() * e > (air ? a * 5.0f : a)) {
        SendEventNow(new CKVEvent14(_CKVEVT_CONVOY_SPOTTED_, GetId()));
        return;
    }

    // 6-7. The fleet standing for the convoy; its ships and the fight take this machine's own
    // numbers and appear in no event.
    const float route = std::max(1.0f, static_cast<float>(found->path.GetCount()));
    const float escortsN = RaidShipCount(static_cast<float>(found->escorts) / (route * e), found->escorts);
    const float transportsN = RaidShipCount(static_cast<float>(found->transports) * e / route, found->transports);
    const CDivisionModel* escortModel = RaidModel(target, kRaidDestroyerType, combat.integer[52]);
    const CDivisionModel* transportModel = RaidModel(target, kRaidTransportType, combat.integer[53]);
    const CDivisionModel* carrierModel =
        target->allow_convoy_escorts ? RaidModel(target, kRaidEscortCarrierType, combat.integer[55]) : nullptr;
    auto* fleet = new CNavalUnit(target);
    fleet->AssignNewId();
    for (int32_t i = 0; static_cast<float>(i) < escortsN; ++i) {
        const bool carrier = carrierModel && static_cast<float>(plat::Random() % 100) < combat.integer[54];
        if (carrier)
            RaidShip(fleet, target, carrierModel, kRaidEscortCarrierType);
        else
            RaidShip(fleet, target, escortModel, kRaidDestroyerType);
    }
    for (int32_t i = 0; static_cast<float>(i) < transportsN; ++i)
        RaidShip(fleet, target, transportModel, kRaidTransportType);

    // 8. One exchange of fire.
    if (!fleet->divisions.IsEmpty()) {
        Combat* kept = currentCombat;
        // One exchange outside the battle events: the units only stand in the sides' lists.
        Combat* fight = CreateBattle(air ? kCombatBombardNaval : kCombatNaval, nullptr, CObjectId());
        fight->AssignNewId();
        fight->convoy = air ? 0 : 1;
        fight->provinceId = province;
        fight->attacker->countries.AddTail(ownerId);
        RaidStand(fight, fight->attacker, this);
        RaidStand(fight, fight->defender, fleet);
        RaidClearRound(this);
        RaidClearRound(fleet);
        float ownFactor = 1.0f;
        float theirFactor = 1.0f;
        if (!air) {
            ownFactor = std::clamp(owner->mission_efficiency[MISSION_CONVOY_RAIDING], 0.0f, 1.0f);
            theirFactor = std::clamp(e, 0.0f, 1.0f);
        }
        RaidFire(this, fleet, ownFactor, true, fight);
        RaidFire(fleet, this, theirFactor, false, fight);

        float escortsLost = 0.0f;
        float transportsLost = 0.0f;
        for (auto* n = fleet->divisions.head; n; n = n->next) {
            const CDivision* d = n->value;
            if (!d || !(d->pending_strength_loss > 4.99f))
                continue;
            if (d->base_type == kRaidDestroyerBase)
                escortsLost += 1.0f;
            else
                transportsLost += (std::min(d->pending_strength_loss, d->strength) - 4.99f) * 0.0666667f + 1.0f;
        }

        if (CProvince* here = IsProvinceIdInMap(static_cast<int32_t>(province)) ? ::GetProvince(province) : nullptr) {
            here->convoy_date = Today();
            NoteProvinceListGain(here->identifier, here->area);
        }
        RaidLeave(fight, this);
        currentCombat = kept;

        auto* gain = new CKVEvent18(_CKVEVT_GAIN_UNIT_EXP_, GetId());
        gain->SetI32(14, static_cast<int32_t>(2.0f * escortsLost + transportsLost + 1.0f));
        QueueEventBroadcast(gain);

        // Closing the raider's side commits what it took in the exchange.
        for (auto* n = divisions.head; n; n = n->next)
            if (n->value)
                n->value->ApplyLosses(true, fight, 4);
        RaidForgetHits(this, fleet);

        const int32_t escortsCount = static_cast<int32_t>(escortsLost);
        const int32_t transportsCount = static_cast<int32_t>(transportsLost);
        if (!lossReportPending && escortsCount == 0 && transportsCount == 0) {
            SendEventNow(new CKVEvent14(_CKVEVT_CONVOY_SPOTTED_, GetId()));
        } else {
            NotifyConvoyRaided(target, ProvinceAt(static_cast<int32_t>(province)));
            auto* losses = new CKVEvent38(_CKVEVT_CONVOY_LOSSES_, found->GetId());
            losses->SetId(14, found->GetId());
            losses->SetI32(20, escortsCount);
            losses->SetI32(24, transportsCount);
            losses->SetU32(28, province);
            losses->SetId(32, GetId());
            QueueEventBroadcast(losses);
        }
        RaidLeave(fight, fleet);
        delete fight;
    }

    // 9. The stand-in fleet never outlives the call.
    fleet->deleting = 1;
    delete fleet;
    lastActiveDate = Today();
}
