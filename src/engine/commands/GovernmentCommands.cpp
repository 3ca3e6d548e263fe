// Domestic policy, ministers, leaders, dated sending and god mode; the yearly retirements.
#include <vector>

#include "combat/Combat.h"
#include "country/Country.h"
#include "database/GlobalData.h"
#include "database/Minister.h"
#include "engine/GameMessages.h"
#include "engine/commands/CountryCommands.h"
#include "engine/EventClasses.h"
#include "engine/EventPosting.h"
#include "engine/EventTypes.h"
#include "engine/GameTimer.h"
#include "map/WorldMap.h"
#include "units/Leader.h"
#include "units/Unit.h"

namespace {
// Copies the values of the nodes not marked removed, so the loops below can take entries out of
// the live list while they walk. Where T is a pointer, the copy does not keep its target alive.
template <typename T>
std::vector<T> Snapshot(const CLinkedList<T>& list)
{
    std::vector<T> out;
    for (const CLinkedListNode<T>* n = list.head; n; n = n->next)
        if (!n->removed)
            out.push_back(n->value);
    return out;
}

// Falls back to year 0 without a game date, and then nobody whose final year is positive passes
// the retirement tests below.
int32_t CurrentYear()
{
    const CGameDate* now = GetCurrentGameDate();
    return now ? now->year : 0;
}

// Gone from the game: no country may still offer it.
void ForgetMinister(CMinister* minister) { DestroyMinister(minister); }

// The leader object is kept, not deleted: it is registered as dormant and cut off from country and
// unit. Callers that still need leader->country must read it before this call.
void PoolLeader(CLeader* leader)
{
    GlobalData.AddDormantLeader(leader);
    leader->SetCountry(nullptr);
    leader->SetUnit(nullptr);
    leader->inactive = 1;
}
}  // namespace

void CCountryCommands::SendChangePolicyRequest(uint32_t policy, uint32_t value)
{
    SendEventNowHostOrClient(
        new CKVEvent28(_CKVEVT_REQ_CHANGE_POLICY_, kCountryServerId, Self()->GetIndex(), policy, value, 0));
}

// A position at or past kGovernmentPositionCount is dropped without an event. The flag travels
// unread to the receiver.
void CCountryCommands::SendChangeMinister(uint32_t position, const CObjectId& minister, uint8_t flag)
{
    if (position >= static_cast<uint32_t>(kGovernmentPositionCount))
        return;
    SendEventNow(new CKVEvent26B(_CKVEVT_CHANGE_MINISTER_, Self()->GetId(), position, minister, flag));
}

// Has the same position limit as SendChangeMinister, but the event is queued as a broadcast and
// its flag is fixed at 0.
void CCountryCommands::SendAddMinister(uint32_t position, const CObjectId& minister)
{
    if (position >= static_cast<uint32_t>(kGovernmentPositionCount))
        return;
    QueueEventBroadcast(new CKVEvent26B(_CKVEVT_ADD_MINISTER_, Self()->GetId(), position, minister, 0));
}

void CCountryCommands::SendPromoteLeader(CLeader* leader, uint8_t value)
{
    if (!leader)
        return;
    auto* event = new CKVEvent22(_CKVEVT_PROMOTE_LEADER_, Self()->GetId());
    // An id fills six bytes, so the one at 14 ends where the value at 20 begins.
    event->SetId(14, leader->GetId());
    event->SetU8(20, value);
    SendEventNow(event);
}

void CCountryCommands::SendReplaceLeader(const CObjectId& first, const CObjectId& leader)
{
    auto* event = new CKVEvent26C(_CKVEVT_REPLACE_LEADER_, Self()->GetId());
    event->SetId(14, first);
    event->SetId(20, leader);
    QueueEventBroadcast(event);
}

// Posts the date first and then the prepared event, if there is one, so the date goes out ahead of
// it. The date is a copy of today's moved on by send_delay_days; the game clock itself is not
// touched.
void CCountryCommands::SendSetSendDate(uint32_t value, CKVEvent* prepared)
{
    const CGameDate* now = GetCurrentGameDate();
    CGameDate date = now ? *now : CGameDate();
    date.AddDays(GlobalData.send_delay_days);
    SendEventNow(new CKVEvent24F(_CKVEVT_SET_SEND_DATE_, Self()->GetId(), value, date));
    if (prepared)
        SendEventNow(prepared);
}

void CCountryCommands::SendGodMode(bool enable)
{
    SendEventNow(new CKVEvent14(enable ? _CKVEVT_ENABLE_GODMODE_ : _CKVEVT_DISABLE_GODMODE_, Self()->GetId()));
}

// Goes through the cabinet seats first and the minister pool second. A minister goes once
// last_year is no longer above the current year: with last_year 1940 he stays through 1939 and
// leaves at the first call in 1940.
void CCountryCommands::RetireMinisters()
{
    CCountry* self = Self();
    const int32_t year = CurrentYear();
    const bool human = self->IsHumanControlled();
    bool emptied = false;
    for (uint32_t position = 0; position < static_cast<uint32_t>(kGovernmentPositionCount); ++position) {
        CMinister* minister = GlobalData.FindMinister(self->ministers[position]);
        if (!minister || minister->last_year > year)
            continue;
        if (human)
            CGameMessages::PostSplit2(247, self, minister->GetName(), "");
        // The seat is emptied before the minister is destroyed, so it does not keep the id of a
        // destroyed minister. The notice above also has to come first, as it reads his name.
        self->SetMinister(position, kNullId);
        ForgetMinister(minister);
        emptied = true;
    }
    for (CMinisterRecord* record : Snapshot(self->minister_pool)) {
        // A record may have left the pool since the copy was made, so membership is tested before
        // the record is read.
        if (!self->minister_pool.Contains(record))
            continue;
        CMinister* minister = GlobalData.FindMinister(record->minister);
        if (!minister || minister->last_year > year)
            continue;
        // Only a minister who is not dormant earns the player a notice. A dormant one is struck
        // from the dormant list by id, which must happen while the object still exists.
        if (!minister->dormant) {
            if (human)
                CGameMessages::PostSplit2(248, self, minister->GetName(), "");
        } else if (CLinkedList<CObjectId>* dormant = GlobalData.GetDormantMinisters()) {
            dormant->Remove(minister->GetId());
        }
        ForgetMinister(minister);
    }
    // One review covers all the emptied seats, and it runs after the pool has lost its retired
    // ministers too. Retirements from the pool alone do not cause one.
    if (emptied)
        self->ReviewCabinet(4.0f);
}

// Works in two passes: leaders commanding this country's units, then those still on its own list.
// A leader is taken when ry is at or below the current year.
void CCountryCommands::RetireLeaders()
{
    CCountry* self = Self();
    const int32_t year = CurrentYear();
    for (CUnit* unit : Snapshot(self->units)) {
        CLeader* leader = unit->leader;
        if (!leader || leader->ry > year)
            continue;
        // The leader's country may differ from the one that owns this unit list, so the notice and
        // the list removal go by leader->country. Both come before PoolLeader, which sets that
        // country to null.
        if (leader->country && leader->country->IsHumanControlled())
            CGameMessages::PostSplit2WithIdTarget(249, leader->country, leader->name.c_str(), "", unit->GetId());
        unit->SetLeader(nullptr);
        leader->SetUnit(nullptr);
        // Battles are adjusted after both ends of the link between unit and leader are cut, from a
        // copy of the unit's combat list.
        for (Combat* battle : Snapshot(unit->combats))
            battle->ClampSideCounts(leader);
        if (leader->country)
            leader->country->leaders.Remove(leader);
        PoolLeader(leader);
    }
    // This copy is taken after the first pass, so a commander of this country already retired
    // there is off the list and is not reported twice.
    for (CLeader* leader : Snapshot(self->leaders)) {
        if (leader->ry > year)
            continue;
        if (!leader->dormant) {
            if (self->IsHumanControlled())
                CGameMessages::PostSplit2WithIdTarget(250, self, leader->name.c_str(), "", leader->GetId());
        } else if (CLinkedList<CObjectId>* dormant = GlobalData.GetDormantLeaders()) {
            dormant->Remove(leader->GetId());
        }
        PoolLeader(leader);
        self->leaders.Remove(leader);
    }
}

void CCountryCommands::RefreshMapColours()
{
    RecolorMap(MapViewerId, CurrentMapMode);
    Self()->OnMapRefreshed();
    InvalidateMap();
}
