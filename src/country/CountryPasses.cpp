// The country's monthly and yearly passes, and how it hands events on to its units and diplomacy.
#include "country/Country.h"
#include "country/diplomacy/Diplomacy.h"
#include "database/MiscConstants.h"
#include "engine/EventTypes.h"
#include "engine/KVEvent.h"
#include "map/WorldMap.h"
#include "units/Leader.h"
#include "units/Unit.h"

// Events go to the units first and then to diplomacy. A window refresh reaches neither. A month,
// year or game-start event skips the units, so it reaches diplomacy alone.
void CCountry::PassToUnitsAndDiplomacy(CKVEvent* event)
{
    if (!event)
        return;
    const uint16_t type = event->GetType();
    if (type == _CKVEVT_REFRESHWINDOWS_)
        return;
    if (type != _CKVEVT_TIMER_MONTH_ && type != _CKVEVT_TIMER_YEAR_ && type != _CKVEVT_GAME_STARTED_) {
        // A unit may leave the list while it handles the event.
        for (CLinkedListNode<CUnit*>* node = units.head; node;) {
            // The next node is taken before the call, because the handler may unlink the current
            // one. A nonzero result ends the walk over the units, yet diplomacy still gets the
            // event.
            CLinkedListNode<CUnit*>* next = node->next;
            if (node->value && node->value->HandleEvent(event) != 0)
                break;
            node = next;
        }
    }
    if (diplomacy)
        diplomacy->HandleEvent(event);
}

int32_t CCountry::OnTimerMonth(CKVEvent* event)
{
    belligerence += IsAtWar() ? monthly_belligerence_at_war : monthly_belligerence_at_peace;
    if (belligerence < 0.0f)
        belligerence = 0.0f;
    ResetMonthlyTally();
    ResetUnitFactors();
    PassToUnitsAndDiplomacy(event);

    // The rank is one more than the number of countries with strictly more points, so equals share
    // a rank: points of 50, 40, 40 and 30 give ranks 1, 2, 2 and 4.
    int32_t rank = 1;
    for (const CCountry* other : CountryTable)
        if (other && other->victory_points > victory_points)
            ++rank;
    victory_point_rank = rank;
    return 0;
}

int32_t CCountry::OnTimerYear(CKVEvent* event)
{
    InvalidateMap();
    if (GameConstants.mod.on[34])
        RetireMinisters();
    if (GameConstants.mod.on[35])
        RetireLeaders();
    if (IsComputerControlled()) {
        for (CLinkedListNode<CLeader*>* n = leaders.head; n; n = n->next)
            if (n->value)
                n->value->UpdateRankByYear();
        for (CLinkedListNode<CUnit*>* n = units.head; n; n = n->next)
            if (n->value && n->value->leader)
                n->value->leader->UpdateRankByYear();
        if (ai_prefs.switch_flag)
            ChooseAIFile();
    }
    // A year event skips the unit list in there, so only diplomacy hears of it.
    PassToUnitsAndDiplomacy(event);
    return 0;
}
