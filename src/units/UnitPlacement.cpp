// The one place where a unit's counter changes province: it leaves the combats behind, delivers
// air-supply drops, announces arrivals and lets a hostile province's flak fire at air units.
#include <vector>

#include "combat/Combat.h"
#include "combat/CombatServer.h"
#include "country/Country.h"
#include "country/CountryTable.h"
#include "database/MiscConstants.h"
#include "engine/AIEvents.h"
#include "engine/EventClasses.h"
#include "engine/EventPosting.h"
#include "engine/EventTypes.h"
#include "engine/GameMessages.h"
#include "graphics/MapSprite.h"
#include "map/Province.h"
#include "scenario/GameSession.h"
#include "units/Division.h"
#include "units/Mission.h"
#include "units/Unit.h"

namespace {

// Id 0 and ids outside the map both become null, so the steps of SetLocation test the record and
// never look an id up twice.
CProvince* PlacementProvince(uint32_t id)
{
    return id != 0 && IsProvinceIdInMap(static_cast<int32_t>(id)) ? ::GetProvince(id) : nullptr;
}

// Message numbers of the arrival notices.
constexpr int32_t kMessageAirArrive = 163;
constexpr int32_t kMessageFleetArrive = 164;
constexpr int32_t kMessageArmyArrive = 165;

}  // namespace

// Accepts 0 as a destination: the unit then leaves its old province's list and joins none, because
// newRecord is null. The order matters: old combats are left while province still holds the old
// value, and flak comes near the end because it can destroy the divisions that the earlier steps
// rely on.
void CUnit::SetLocation(uint32_t provinceId)
{
    // Movement is judged against prevProvince, while the list change below works from province.
    // The two can differ: with prevProvince 12 and province 0, a call for 12 counts as no move,
    // yet the unit still joins the list of 12.
    const uint32_t from = prevProvince;
    CProvince* oldRecord = PlacementProvince(province);
    CProvince* newRecord = PlacementProvince(provinceId);
    const bool moved = from != provinceId;

    // 1. Leaving the combats fought where it stood.
    if (moved) {
        // The battles are gathered before the first RemoveUnit call, so a removal that unlinks
        // nodes from combats can't disturb the walk. Combats fought in other provinces stay
        // attached.
        std::vector<Combat*> left;
        for (CLinkedListNode<Combat*>* n = combats.head; n; n = n->next)
            if (n->value && !n->removed && n->value->provinceId == from)
                left.push_back(n->value);
        for (Combat* battle : left)
            battle->RemoveUnit(this);
    }
    UpdateCounterPicture();
    // 3. The provinces' unit lists.
    if (oldRecord)
        oldRecord->RemoveUnit(this);
    // Set between the removal and the insertion, so AddUnit already sees the unit with its new
    // province.
    province = provinceId;
    if (newRecord)
        newRecord->AddUnit(this);
    // 4. Air supply over the task province.
    if (mission.type == MISSION_AIR_SUPPLY && static_cast<uint32_t>(mission.location) == provinceId && IsAirUnit() &&
        !AsAirUnit()->IsAtBaseIdle() && owner && newRecord) {
        // The owner's air-supply factor is not kept yet: the load flies as it is.
        float amount = AsAirUnit()->GetAirSupplyAmount();
        // The load is capped by the owner's stock: a load of 40 against a stock of 25 delivers 25.
        // The same amount is then taken from the owner and put into the pool, so supplies are
        // moved and none are created.
        const float stock = owner->GetStockpile(kResourceSupplies);
        if (amount > stock)
            amount = stock;
        owner->AddSupplies(-amount);
        newRecord->AddSupplyPool(amount);
    }
    // 5. Arrival at the mission's target.
    if (movePath.IsEmpty() && !patrol && from != 0 && from != provinceId &&
        static_cast<uint32_t>(mission.target) == provinceId) {
        CCountry* controller = GetCountry(controllerId);
        // The notice concerns the human at this machine, as the unit's owner or as its controller,
        // or an owner under player military control.
        const bool shown = owner && (owner->IsLocalHuman() || (controller && controller->IsLocalHuman()) ||
                                     owner->GetPlayerMilitaryControl());
        if (provinceId != 0 && IsInGame() && shown && newRecord) {
            int32_t message = 0;
            const int32_t kind = mission.type;
            if (IsNavalUnit()) {
                if (kind == MISSION_ATTACK || kind == MISSION_REBASE || kind == 27 || kind == 32 ||
                    (kind == 28 && provinceId != base))
                    message = kMessageFleetArrive;
            } else if (IsAirUnit()) {
                if (kind == MISSION_REBASE || kind == 20)
                    message = kMessageAirArrive;
            } else if (IsLandUnit()) {
                // Land units announce arrival whatever their mission kind; fleets and aircraft do
                // so just for the kinds listed above.
                message = kMessageArmyArrive;
            }
            if (message != 0)
                CGameMessages::PostSplit3WithTarget(message, ownerId, "", GetName(), newRecord->GetName(),
                                                    CObjectId(kKindProvince, provinceId));
        }
        if (IsAirUnit() && mission.IsAirborneAssaultOn(this) && IsHost() && owner)
            owner->SendUnloadParatrooper(this);
        // Runs whether or not a notice was posted, since the mission has to act even for units the
        // local player isn't told about.
        if (IsInGame())
            mission.ExecuteByKind(this);
    }
    // 6. The counter and the home.
    if (!(patrol && movePath.IsEmpty()))
        PlaceCounter(0);
    ComputeHome();
    // Step 1 compares combats with the province left behind; this compares currentCombat with the
    // new one, so it also takes effect when prevProvince already equalled the destination. Air
    // units keep their current combat.
    if (!IsAirUnit() && currentCombat && currentCombat->provinceId != provinceId)
        currentCombat->RemoveUnit(this);
    // 7. A new place on the host; the report, heard on the host alone, is a step of the hour on
    // every machine.
    if (IsInGame() && moved && development == 0) {
        const bool host = IsHost();
        if (host)
            CCombatServer::CheckUnit(this, provinceId);
        if (!deleting)
            NotifyUnitMoved(this);
        if (host)
            ApplyFlak(newRecord);
    }
    if (owner)
        UpdateCounterPicture();
}

// Called from SetLocation on the host. The province fires once at the unit and the losses are
// settled here and now, division by division, instead of being left pending.
void CUnit::ApplyFlak(CProvince* where)
{
    if (!IsAirUnit() || !where || !combats.IsEmpty() || currentCombat || !owner)
        return;
    // One division without the rocket flag is enough to draw fire. FireAntiAir then receives the
    // whole list, rockets included.
    bool realAircraft = false;
    for (CLinkedListNode<CDivision*>* n = divisions.head; n; n = n->next)
        if (n->value && !n->value->flags[kFlagRocket])
            realAircraft = true;
    if (!realAircraft || !(where->GetAALevel() > 0.0f) || !where->controller ||
        !owner->IsAtWarWith(where->controller->GetIndex()))
        return;
    // While this switch is 0, just strike missions are shot at; any other value exposes every
    // mission.
    if (GameConstants.combat.on[148] == 0 && !mission.IsStrikeMission())
        return;
    // Presentation only: a one-shot picture above the province's unit position.
    ++flakShown;
    if (CMapEffect* flak = PlayMapEffect("gfx\\map\\flak.bmp", "flak_palette.bmp", 20, int32_t(where->identifier),
                                         where->army_position[0], where->army_position[1]))
        flak->MoveBy(0, -flak->GetHeight() / 2);
    where->FireAntiAir(divisions, false);
    // A copy is walked because a kill may take the division out of the list being read.
    std::vector<CDivision*> walk;
    for (CLinkedListNode<CDivision*>* n = divisions.head; n; n = n->next)
        if (n->value && !n->removed)
            walk.push_back(n->value);
    for (CDivision* d : walk) {
        d->ApplyLosses(false, nullptr, 3);
        // Cleared after ApplyLosses so that the same losses can't be charged a second time.
        d->pending_strength_loss = 0.0f;
        d->pending_organisation_loss = 0.0f;
        // A division left at 0.05 is killed, one at 0.1 survives. The controller passed along was
        // checked for null above.
        if (d->strength < 0.1f)
            owner->SendKillDivision(d, nullptr, 0, where->controller->GetIndex());
    }
    if (lossReportPending && GameConstants.mod.integer[7] >= 2 && lossReportKind == 3) {
        auto* report = new CKVEvent176(_CKVEVT_LOSSES_, GetId());
        report->SetU32(14, 3);
        SendEventNow(report);
    }
    // Removal is requested through an event and not carried out here; SetLocation still reads
    // owner after this call returns.
    if (divisions.IsEmpty()) {
        auto* event = new CKVEvent32(_CKVEVT_UNITDELETE_, owner->GetId());
        event->SetId(14, GetId());
        event->SetU8(20, 1);
        QueueEventBroadcast(event);
    }
}
