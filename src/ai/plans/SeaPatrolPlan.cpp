// The sea patrol's ticks, hub reactions and mission order.
#include "ai/plans/SeaPatrolPlan.h"

#include "ai/AIHub.h"
#include "ai/AIKing.h"
#include "ai/admiral/Admiral.h"
#include "core/GameDate.h"
#include "country/Country.h"
#include "map/Geography.h"
#include "map/Province.h"
#include "platform/Random.h"
#include "units/Mission.h"
#include "units/Unit.h"

bool CAIBlockadePlan::IsUnderHumanControl() const { return country && country->IsMilitarilyControlledByHuman(); }

void CAIBlockadePlan::Start()
{
    PostAITickHours(plat::Random() % 7 + 2, 0);
    CAIForcePlan::Start();
    Subscribe(kAIHubFleetCombatStarted, true);
    Subscribe(kAIHubConvoyRaided, true);
}

void CAIBlockadePlan::Stop()
{
    if (parent)
        OfferUnitsTo(parent, fleets);
    Unsubscribe(kAIHubFleetCombatStarted);
    Unsubscribe(kAIHubConvoyRaided);
    CAIAgent::Stop();
}

bool CAIBlockadePlan::AssignFleet(CNavalUnit* fleet)
{
    AssignUnit(fleet);
    // The preference is a percentage: 40 gives a share of 0.4. Without a country the share is
    // 0.25.
    const float share = country ? country->ai_prefs.admiral.return_org * 0.01f : 0.25f;
    const int32_t where = target ? static_cast<int32_t>(target->identifier) : 0;
    CMission::Order(fleet, MISSION_ASW, where, share, 1, 1, CGameDate(0, 0, 0, 0), CGameDate(0, 0, 0, 1999), 1, -1, 0,
                    1, 0, -1.0f, 1);
    return true;
}

void CAIBlockadePlan::ReleaseFleet(CNavalUnit* fleet) { fleets.Remove(fleet); }

// Only a battle of a fleet under this plan's command counts, and nothing is done while a human
// controls the military.
void CAIBlockadePlan::OnFleetCombatStarted(CNavalUnit* fleet)
{
    if (!fleet || GetCommandingAgent(fleet) != this || IsUnderHumanControl())
        return;
    CAIAgent* king = GetOwner();
    CAIAdmiral* admiral = king && king->IsKing() ? static_cast<CAIKing*>(king)->GetAdmiral() : nullptr;
    if (admiral)
        admiral->Scramble(static_cast<int32_t>(fleet->province), false);
}

void CAIBlockadePlan::OnConvoyRaided(CCountry* convoyOwner, CProvince* province)
{
    if (!IsActive() || IsUnderHumanControl() || !province || !target || convoyOwner != country)
        return;
    const int32_t area = province->area;
    if (country->ai_prefs.admiral.ignore.Contains(static_cast<uint32_t>(area)))
        return;
    // The raid must lie in the target's own area or one bordering it. The range test on home comes
    // first because home indexes AreaNeighbours.
    const int32_t home = target->area;
    if (area != home && !(home >= 0 && home < kAreaCount && AreaNeighbours[home].Contains(area)))
        return;
    for (CLinkedListNode<CUnit*>* n = fleets.head; n; n = n->next) {
        CUnit* fleet = n->value;
        // Fleets fighting or under way keep their orders; the rest are all sent to the raided
        // province.
        if (!fleet->IsInBattle() && !fleet->IsMoving())
            SendMissionMove(fleet, province->identifier);
    }
}

// Each Cancel returns before the next tick is posted, which ends the chain of ticks.
void CAIBlockadePlan::OnTimer(uint32_t)
{
    if (fleets.IsEmpty()) {
        Cancel();
        return;
    }
    // A target nobody controls is at war with no one.
    const CCountry* holder = target ? target->controller : nullptr;
    const bool exposed = holder && country && holder->IsAtWarWith(country->GetIndex());
    // Wear is checked only when the target is missing, has no sea zone or is held by an enemy. One
    // fleet in need of repair is then enough to cancel the whole patrol.
    if (!target || target->sea_zone == 0 || exposed) {
        CAIAgent* king = GetOwner();
        CAIAdmiral* admiral = king && king->IsKing() ? static_cast<CAIKing*>(king)->GetAdmiral() : nullptr;
        for (CLinkedListNode<CUnit*>* n = fleets.head; n && admiral; n = n->next)
            if (admiral->NeedsRepair(n->value->AsNavalUnit())) {
                Cancel();
                return;
            }
    }
    if (!country || !country->IsAtWar()) {
        Cancel();
        return;
    }
    CAIAgent* king = GetOwner();
    if (CAIAdmiral* admiral = king && king->IsKing() ? static_cast<CAIKing*>(king)->GetAdmiral() : nullptr)
        admiral->RetargetASWPatrol(this);
    // Retargeting hands this plan to the Admiral, so it is checked again before a tick 24 to 59
    // hours ahead is posted.
    if (!IsActive())
        return;
    PostAITickHours(plat::Random() % 36 + 24, 0);
}
