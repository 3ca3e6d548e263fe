// Daily attrition of a unit's divisions (out of supply, the ground it stands on) and the text that
// explains its supply efficiency.
#include <string>

#include "core/Format.h"
#include "core/TextDB.h"
#include "units/Leader.h"
#include "country/Country.h"
#include "country/CountryTable.h"
#include "database/MiscConstants.h"
#include "engine/EventClasses.h"
#include "engine/EventPosting.h"
#include "engine/EventTypes.h"
#include "map/Province.h"
#include "scenario/GameSession.h"
#include "units/Division.h"
#include "units/Unit.h"

namespace {

// The event is addressed to the country, while the division to be killed travels in it by id.
void AttritionKill(CCountry* to, CDivision* division)
{
    auto* event = new CKVEvent32B(_CKVEVT_KILL_DIVISION_, to->GetId());
    event->SetId(14, division->GetId());
    event->SetId(20, kNullId);
    event->SetU8(26, 0);
    event->SetI32(28, -6);
    SendEventNow(event);
}

}  // namespace

// Works out one loss per division from missing supply and from terrain, cuts it at the strength
// floor m, and then applies it directly or by event, depending on the equipment rules. Kills, the
// loss report and the removal of an emptied unit follow from flags gathered on the way.
void CUnit::ApplyDailyAttrition()
{
    if (!IsHost() || !owner || ownerId == kHighestCountryId)
        return;
    const float m = GameConstants.combat.value[10];
    // The warning level is ten times the floor, at most 100: a floor of 2 gives 20, and 15 gives
    // 100. A floor of 0 or less gives 5.
    const float threshold = m > 0.0f ? std::min(100.0f, m * 10.0f) : 5.0f;
    const bool computer = owner->IsComputerControlled();
    const bool unsupplied = !IsInSupply();
    // An army carried by an air unit takes no loss from the ground below it.
    const bool terrain = IsLandUnit() && province != 0 && !GetCarryingAirUnit();
    const bool idle = combats.IsEmpty() && !currentCombat;
    const CProvince* here =
        terrain && IsProvinceIdInMap(static_cast<int32_t>(province)) ? ::GetProvince(province) : nullptr;
    const bool equipmentRules = GameConstants.mod.integer[7] == 4;
    bool warning = false;
    bool lostStrength = false;
    bool lostDivision = false;

    // A kill sent at once unlinks the division: walk a copy.
    std::vector<CDivision*> walk;
    for (CLinkedListNode<CDivision*>* n = divisions.head; n; n = n->next)
        if (n->value && !n->removed)
            walk.push_back(n->value);
    for (CDivision* d : walk) {
        // Counts down before the strength test, so divisions under the floor still get their day.
        if (d->reinforcing > 0)
            --d->reinforcing;
        const float s = d->strength;
        if (s < m)
            continue;
        float loss = 0.0f;
        if (unsupplied) {
            // Fleets under computer control lose nothing for lack of supply.
            if (IsNavalUnit()) {
                if (!computer)
                    loss = GameConstants.combat.value[8];
            } else if (IsLandUnit()) {
                if (province > 0)
                    loss = GameConstants.combat.value[7];
            } else if (IsAirUnit()) {
                loss = GameConstants.combat.value[9];
            }
            if (loss > 0.0f)
                warning = true;
        }
        // The terrain rate is a percentage of current strength: rate 2 at strength 50 adds 1 to
        // any supply loss.
        if (here)
            loss += here->GetAttrition(d) * s * 0.01f;
        if (loss <= 0.0f)
            continue;
        // Never cuts below the floor: with m 10, strength 12 and loss 5, the loss becomes 2 and 10
        // remains. A division can therefore be spent only when m is 0 or less.
        if (m + loss > s)
            loss = s - m;
        const float r = s - loss;
        const bool spent = r <= 0.0f;
        if (equipmentRules) {
            bool found = false;
            // Attrition is booked under country id 0, and an existing record for it is added to
            // instead of doubled.
            for (CDivision::DamageRecord& record : d->damage_list)
                if (record.country_id == 0) {
                    record.strength += loss;
                    found = true;
                    break;
                }
            if (!found)
                d->damage_list.push_back(CDivision::DamageRecord{0, loss});
            d->pending_strength_loss += loss;
            d->ApplyLosses(false, nullptr, 6);
            // Cleared after the losses are applied, so that the same amounts are not carried into
            // a later call.
            d->pending_strength_loss = 0.0f;
            d->pending_organisation_loss = 0.0f;
            d->hit_counter = 0;
            // Terrain loss alone warns only once the remaining strength is under the threshold,
            // such as 18 against 20.
            if (!warning && r < threshold)
                warning = true;
        } else {
            auto* event = new CKVEvent24J(_CKVEVT_DIVISION_LOSSES_, d->GetId());
            event->SetF32(14, loss);
            event->SetU32(18, 0);
            event->SetU8(22, 0);
            event->SetU8(23, 1);
            SendEventNow(event);
        }
        lostStrength = true;
        // A spent division of a unit in combat is not killed here.
        if (spent && idle) {
            AttritionKill(owner, d);
            lostDivision = true;
        }
    }
    // One report covers the whole unit, so it waits until each division has been handled.
    if (lostStrength && equipmentRules) {
        auto* report = new CKVEvent176(_CKVEVT_LOSSES_, GetId());
        report->SetU32(14, warning ? 61u : 6u);
        SendEventNow(report);
    }
    // Relies on the kills having been sent at once: by now the list no longer holds those
    // divisions. A unit already being deleted is not announced again.
    if (lostDivision && !deleting && divisions.IsEmpty()) {
        auto* event = new CKVEvent32(_CKVEVT_UNITDELETE_, owner->GetId());
        event->SetId(14, GetId());
        event->SetU8(20, 1);
        event->SetU8(21, 0);
        event->SetI32(22, -6);
        QueueEventBroadcast(event);
    }
}

namespace {

// Backs the text returned to callers, so a returned pointer holds only until the next call for any
// unit.
std::string SupplyEfficiencyBuffer;

// The localised text serves as the format string, so its placeholders must match the number and
// type of the values passed, which are doubles throughout.
template <typename... Args>
void AppendSupplyLine(const char* key, Args... values)
{
    char line[512];
    FormatText(line, sizeof line, TextDB.GetText(key), values...);
    SupplyEfficiencyBuffer += line;
    SupplyEfficiencyBuffer += '\n';
}

}  // namespace

const char* CUnit::GetSupplyEfficiencyText()
{
    SupplyEfficiencyBuffer.clear();
    // A fleet is judged by the province of its base, other units by the one they stand in.
    const uint32_t where = IsNavalUnit() ? base : province;
    const CProvince* p = where != 0 && IsProvinceIdInMap(static_cast<int32_t>(where)) ? ::GetProvince(where) : nullptr;
    // Without a first division, a land province or an owner the text is empty. The later lines use
    // all of these without testing them again.
    if (divisions.IsEmpty() || !divisions.head->value || !p || !p->IsLand() || !owner)
        return SupplyEfficiencyBuffer.c_str();
    const double e = owner->GetTransportEfficiency(0) * 100.0;
    const double i = static_cast<double>(p->GetInfrastructure()) * 100.0;
    const double o =
        divisions.head->value->IsOnOffensive() ? static_cast<double>(GameConstants.combat.value[161]) * 100.0 : 0.0;
    double l = 0.0;
    const CLeader* commander = leader ? leader : &defaultLeader;
    // The bonus needs the leader's lowest trait bit and no more divisions than the command limit;
    // one division too many loses it entirely.
    const bool wizard = IsLandUnit() && (commander->traits & 1u) != 0 &&
                        divisions.GetCount() <= commander->GetCommandLimit();
    if (wizard) {
        l = static_cast<double>(GameConstants.combat.value[160]) * 100.0;
        const double b = (e + i) * 0.5 + o;
        // The bonus only fills the gap up to 100. With e 80, i 70 and o 10, b is 85, so a bonus of
        // 25 shrinks to 15; from b 100 on it is 0.
        if (b >= 100.0)
            l = 0.0;
        else if (b + l > 100.0)
            l = 100.0 - b;
    }
    const bool hq = IsHQInReach();
    const double h = hq ? static_cast<double>(owner->hq_supply_eff) * 100.0 : 0.0;
    AppendSupplyLine("ESE_SUPPLY_EFFICIENCY", e);
    AppendSupplyLine("ESE_INFRA", i);
    if (divisions.head->value->IsOnOffensive())
        AppendSupplyLine("ESE_OFFENSIVE", o);
    // Listed even when the cap has brought it to 0, whereas the matching total line further down
    // appears only for a value other than 0.
    if (wizard)
        AppendSupplyLine("ESE_LW", l);
    if (hq)
        AppendSupplyLine("ESE_HQ", h);
    AppendSupplyLine("ESE_TOTAL_BASE", e, i);
    if (o != 0.0)
        AppendSupplyLine("ESE_TOTAL_OFFENSIVE_BONUS", o);
    if (l != 0.0)
        AppendSupplyLine("ESE_TOTAL_LOGISTIC_WIZARD_BONUS", l);
    if (h != 0.0)
        AppendSupplyLine("ESE_TOTAL_HQ_BONUS", h);
    return SupplyEfficiencyBuffer.c_str();
}
