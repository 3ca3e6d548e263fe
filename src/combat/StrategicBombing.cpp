// The strategic bombing's hour, and the nuclear strike that a bomber on the nuclear mission
// delivers in the battle's first hour instead.
#include <set>
#include <vector>

#include "combat/Battles.h"
#include "combat/BombardmentEvents.h"
#include "core/Log.h"
#include "core/Rounding.h"
#include "country/Country.h"
#include "country/CountryTable.h"
#include "database/GlobalData.h"
#include "database/MiscConstants.h"
#include "engine/EventClasses.h"
#include "engine/EventPosting.h"
#include "engine/EventTypes.h"
#include "engine/GameTimer.h"
#include "graphics/DirectSound.h"
#include "graphics/MapSprite.h"
#include "map/Building.h"
#include "map/PortUnitHolder.h"
#include "map/Province.h"
#include "platform/Random.h"
#include "units/Division.h"
#include "units/Mission.h"
#include "units/Unit.h"

namespace {

/** A fresh draw 0..1 of the strike. */
float NukeDraw() { return static_cast<float>(plat::Random()) / static_cast<float>(plat::kRandMax); }

/** The bomb the side's first bomb-carrying air unit holds: its first flagged division. */
CDivision* NukeFindBomb(const CUnitList& units)
{
    for (const auto* n = units.head; n; n = n->next) {
        CUnit* unit = n->value;
        if (!unit || !unit->IsAirUnit() || !unit->CarriesNuclearBomb())
            continue;
        // The first air unit that reports a bomb settles the search: if none of its divisions is
        // flagged the answer is null, and later units are not tried.
        for (const auto* d = unit->divisions.head; d; d = d->next)
            if (d->value && d->value->flags[kFlagCarriesNuke])
                return d->value;
        return nullptr;
    }
    return nullptr;
}

// This unit need not be the one with the bomb; the strike takes its damage factor and its
// relations to the victims from here.
CUnit* NukeFirstAirUnit(const CUnitList& units)
{
    for (const auto* n = units.head; n; n = n->next)
        if (n->value && n->value->IsAirUnit())
            return n->value;
    return nullptr;
}

CObjectId NukeCountryAddress(uint32_t country) { return CObjectId(kKindCountry, country); }

}  // namespace

void Bombardment::ClearSpentBomb()
{
    // The host cleared it when the bomb fell; the other machines learn of it from the strike's event.
    if (attacker->IsHost())
        return;
    if (auto* side = dynamic_cast<CBombardmentSide*>(attacker))
        if (CDivision* bomb = NukeFindBomb(side->units))
            bomb->flags[kFlagCarriesNuke] = 0;
}

void StratBombardment::CombatEnded() { Bombardment::CombatEnded(); }

// One call is one hour. Each path either ends the battle or, on the last line, schedules the next
// call, so the battle neither stalls nor runs on after its end.
void StratBombardment::DoPhase()
{
    // Tested before the hour is counted, so a strike replaces the whole hour: no anti-air fire,
    // mission damage or wear. It needs a controlled province; without one the ordinary hour runs.
    if (attacker->HasNuclearStrike() && province && province->controller) {
        attacker->OnNuclearStrike();
        Bombardment::CombatEnded();
        return;
    }
    ResetModifierFlags();
    hours += 1;
    const auto& k = GameConstants.combat;
    // The hour was already counted, so the one that reaches the limit does no damage: with a limit
    // of 5, four hours bomb and the fifth call only ends the battle.
    if (static_cast<float>(hours) >= k.value[60]) {
        Bombardment::CombatEnded();
        return;
    }
    // The province is tested again because the strike test above can also fail on a null one.
    if (province && province->GetAALevel() > 0.0f) {
        FireAntiAirAtAttackers(kind == kCombatBombardNavalC);
    }
    ApplyMissionDamage();
    WearCarriers(k.value[109]);
    if (IsOver())
        Bombardment::CombatEnded();
    else
        ScheduleNextPhase();
}

// Every machine that runs this shows the blast and clears the bomb's flag; the host alone goes on
// to draw the damage. Unit losses are dealt with at once, while most of the province's damage is
// queued for broadcast.
void CBombardmentSide::OnNuclearStrike()
{
    auto* b = dynamic_cast<Bombardment*>(battle);
    CProvince* p = b ? b->province : nullptr;
    if (!p)
        return;
    // The blast's picture and sound are presentation only.
    PlayMapEffect("gfx\\map\\nuke_blast.bmp", "nuke_blast_palette.bmp", 116, int32_t(p->identifier), p->army_position[0],
                  p->army_position[1]);
    PlayEffect(14);
    CDivision* bomb = NukeFindBomb(units);
    if (bomb)
        bomb->flags[kFlagCarriesNuke] = 0;
    // The pointer found before the flag was cleared is what proves there was a bomb; a second
    // search could miss it.
    if (!IsHost() || !bomb)
        return;
    // The bomb's owner is credited with the damage and named in the events, while the damage
    // factor N comes from the first air unit's controller, or is 1 without one.
    const uint32_t bombCountry = bomb->GetOwnerIndex();
    CUnit* first = NukeFirstAirUnit(units);
    const CCountry* bomber = first ? first->GetController() : nullptr;
    const float N = bomber ? bomber->nuke_damage : 1.0f;
    const CCountry* A = first ? first->GetOwner() : nullptr;
    const auto& k = GameConstants.combat;

    // Victims: the province's units (the attackers' own planes spared), then the fleets in port.
    std::vector<CUnit*> victims;
    // A unit can be reached both on a list and through its carrier; the set lets it be struck
    // once, and the vector keeps the order in which the victims were found.
    std::set<CUnit*> seen;
    auto take = [&](CUnit* u) {
        if (u && !u->deleting && !u->divisions.IsEmpty() && seen.insert(u).second)
            victims.push_back(u);
    };
    for (const auto* n = p->units.head; n; n = n->next) {
        CUnit* u = n->value;
        if (!u || u->deleting || u->divisions.IsEmpty())
            continue;
        // Skipping the attacker's plane here also spares the land units it carries, as they are
        // taken only below.
        if (u->IsAirUnit() && units.Contains(u))
            continue;
        if (CAirUnit* air = u->AsAirUnit())
            for (const auto* c = air->carriedLand.head; c; c = c->next)
                take(c->value);
        take(u);
    }
    if (p->port_units)
        for (const auto* n = p->port_units->units.head; n; n = n->next) {
            CNavalUnit* fleet = n->value ? n->value->AsNavalUnit() : nullptr;
            if (!fleet)
                continue;
            for (const auto* c = fleet->carriedLand.head; c; c = c->next)
                take(c->value);
            for (const auto* c = fleet->carriedAir.head; c; c = c->next)
                take(c->value);
            take(fleet);
        }

    for (CUnit* victim : victims) {
        const CCountry* owner = victim->GetOwner();
        // War is tested before friendship, and 5 is what remains when neither holds or an owner is
        // missing.
        int32_t relation = 5;
        if (owner && A && owner->IsAtWarWith(A->GetIndex()))
            relation = 2;
        else if (owner && A && owner->IsFriendly(A->GetIndex()))
            relation = 1;
        const bool friendly = relation == 1;
        bool marked = false;
        for (const auto* n = victim->divisions.head; n; n = n->next) {
            CDivision* d = n->value;
            if (!d)
                continue;
            float S = 0.0f;
            // A division at strength 1 or less loses no strength but still loses organisation
            // below.
            if (d->strength > 1.0f) {
                // The draw gives a factor of 0.2 to 1.2 before scaling. The friendly cap comes
                // after N, so a stronger bomb cannot raise it.
                float f = (NukeDraw() + 0.2f) * k.value[151] * N;
                if (friendly && f > k.value[152])
                    f = k.value[152];
                S = d->strength * f;
                // A strike leaves at least 1 strength: at 10 with f = 1.1, S would be 11 and is
                // cut to 9.
                if (d->strength - S < 1.0f)
                    S = d->strength - 1.0f;
            }
            const float O = d->organisation * (friendly ? k.value[153] : k.value[154]);
            // With this switch off the losses travel as an event for each division, and the
            // continue skips the direct path and its marking.
            if (!GameConstants.mod.on2[7]) {
                auto* losses = new CKVEvent24J(_CKVEVT_DIVISION_LOSSES_, d->GetId());
                losses->SetF32(14, S);
                losses->SetF32(18, O);
                losses->SetU8(22, 0);
                losses->SetU8(23, 1);
                SendEventNow(losses);
                continue;
            }
            d->AddDamageBy(bombCountry, S);
            // ApplyLosses is given no amounts, so they are left in the pending fields first and
            // zeroed afterwards, lest a later call count them again.
            d->pending_strength_loss += S;
            d->pending_organisation_loss += O;
            d->ApplyLosses(false, b, relation);
            d->pending_strength_loss = 0.0f;
            d->pending_organisation_loss = 0.0f;
            d->hit_counter = 0;
            if (relation == 5 && S > 0.0f)
                marked = true;
        }
        // One report per victim, however many of its divisions were marked.
        if (marked) {
            auto* report = new CKVEvent176(_CKVEVT_LOSSES_, victim->GetId());
            report->SetU32(14, 5);
            SendEventNow(report);
        }
    }

    CCountry* controller = p->controller;
    const uint32_t controllerId = controller ? controller->GetIndex() : 0;
    {
        auto* nuked = new CKVEventCountryNuked(_CKVEVT_COUNTRY_NUKED_, NukeCountryAddress(controllerId));
        nuked->SetU32(14, bombCountry);
        nuked->SetU32(18, controllerId);
        nuked->SetU32(22, p->identifier);
        nuked->SetDate(26, Today());
        nuked->SetId(32, b->GetId());
        SendEventNow(nuked);
    }
    {
        // The two sides get opposite signs: an X of 10 sends 10 to the controller and -9 to the
        // bomb's country.
        const float X = p->GetCoreValue() * GlobalData.misc.economy[81] * N;
        auto* own = new CKVEvent18(_CKVEVT_NUKEDISSENT_, NukeCountryAddress(controllerId));
        own->SetF32(14, X);
        QueueEventBroadcast(own);
        auto* theirs = new CKVEvent18(_CKVEVT_NUKEDISSENT_, NukeCountryAddress(bombCountry));
        theirs->SetF32(14, -0.9f * X);
        QueueEventBroadcast(theirs);
    }

    float buildings[11] = {};
    // At N = 1 the loss is a quarter to a half of the size: size 8 with a draw of 0.5 gives 8 *
    // 1.5 * 0.25 = 3.
    for (int32_t t = 0; t < 11; ++t)
        buildings[t] = p->buildings[t]->size * (NukeDraw() + 1.0f) * N * 0.25f;
    // Drawn for oil, metal, energy, rare materials; the event orders them oil, rare, energy, metal.
    const float oil = p->base_oil * (NukeDraw() + 1.0f) * N * 0.25f;
    const float metal = p->base_metal * (NukeDraw() + 1.0f) * N * 0.25f;
    const float energy = p->base_energy * (NukeDraw() + 1.0f) * N * 0.25f;
    const float rare = p->base_rare_materials * (NukeDraw() + 1.0f) * N * 0.25f;
    const float stocks[4] = {oil, rare, energy, metal};
    QueueEventBroadcast(b->MakeDamageEvent(buildings, stocks, 0));

    {
        auto* manpower = new CKVEvent18(_CKVEVT_CHANGE_MANPOWER_PROVINCE_, p->GetId());
        manpower->SetF32(14, -(NukeDraw() + 1.0f) * static_cast<float>(p->manpower) * N * 0.25f);
        QueueEventBroadcast(manpower);
    }
    {
        const float land = (NukeDraw() + 1.0f) * p->buildings[kBuildingLandFort]->current_size * N * 0.25f;
        const float coast = (NukeDraw() + 1.0f) * p->buildings[kBuildingCoastalFort]->current_size * N * 0.25f;
        auto* forts = new CKVEventFortressDamage(_CKVEVT_FORTRESS_DAMAGE_, p->GetId());
        forts->SetI32(14, MiscTruncate(land));
        forts->SetI32(18, MiscTruncate(coast));
        QueueEventBroadcast(forts);
    }
    const float industry = p->buildings[kBuildingIndustry]->current_size;
    float I = (NukeDraw() + 1.0f) * industry * N * 0.25f;
    // A large N can push the loss past what stands: 10 with N = 3 and a draw of 0.5 gives 11.25,
    // cut to 10.
    if (I > industry)
        I = industry;
    if (industry > 0.0f) {
        auto* lost = new CKVEventAddBuilding(_CKVEVT_ADD_BUILDING_, NukeCountryAddress(controllerId));
        lost->SetU32(14, kBuildingIndustry);
        lost->SetF32(18, -I);
        lost->SetU32(22, p->identifier);
        QueueEventBroadcast(lost);
    }
    const float s = BuildingCosts.size[kBuildingInfrastructure];
    const float infrastructure = p->buildings[kBuildingInfrastructure]->current_size;
    float D = 0.0f;
    // Written as a negation so that a NaN is refused along with zero and negatives, before the
    // divisions by s below.
    if (!(s > 0.0f)) {
        LogDebug("Nuclear strike: no infrastructure step size; infrastructure spared in province %u.", p->identifier);
    } else if (infrastructure > s) {
        // The loss is counted in whole steps: 1.0 standing, s = 0.1, N = 1 and a draw of 0.5 give
        // 3.75, rounded to 4.
        int32_t Q = RoundHalfEven(static_cast<double>((NukeDraw() + 1.0f) * infrastructure * N * 0.25f / s));
        const int32_t n = RoundHalfEven(static_cast<double>(infrastructure / s));
        // At least one step stays: of 10 steps no more than 9 are lost. As infrastructure exceeds
        // s here, n is at least 1 and Q cannot turn negative.
        if (Q >= n)
            Q = n - 1;
        auto* lost = new CKVEventAddBuilding(_CKVEVT_ADD_BUILDING_, NukeCountryAddress(controllerId));
        lost->SetU32(14, kBuildingInfrastructure);
        lost->SetF32(18, -100.0f * s * static_cast<float>(Q));
        lost->SetU32(22, p->identifier);
        QueueEventBroadcast(lost);
        D = s * static_cast<float>(Q);
    }
    if (p->victory_points > 1) {
        auto* points = new CKVEventProvinceKeypoints(_CKVEVT_PROVINCE_KEYPOINTS_, NukeCountryAddress(controllerId));
        points->SetU32(14, p->identifier);
        // The event carries the change, not the new value: 8 points send -7, which leaves 1. A
        // province with 1 or fewer is left out.
        points->SetI32(18, 1 - p->victory_points);
        QueueEventBroadcast(points);
    }
    // Only the industry and infrastructure slots are filled, from the capped losses rather than
    // the first event's separate draws, and the stocks are all zero.
    float report[11] = {};
    report[kBuildingIndustry] = I;
    report[kBuildingInfrastructure] = D * 0.01f;
    const float none[4] = {};
    QueueEventBroadcast(b->MakeDamageEvent(report, none, 1));
}
