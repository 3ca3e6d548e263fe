#include "database/GlobalData.h"

#include "country/Treaty.h"
#include "database/TechTeam.h"
#include "units/Leader.h"

CGlobalData GlobalData;

int32_t MissionValueSlot(int32_t missionKind)
{
    switch (missionKind) {
    case 1:
        return 0;
    case 4:
        return 1;
    case 5:
        return 2;
    case 6:
        return 3;
    case 33:
        return 4;
    default:
        return -1;
    }
}

CGlobalData::CGlobalData()
{
    for (int32_t i = 0; i < kMissionValueCount; ++i) {
        mission_initial_values[i] = 1.0f;
        mission_reference_values[i] = 1.0f;
    }
    for (int32_t& kind : controller_kinds)
        kind = kControllerComputer;
}

CGlobalData::~CGlobalData()
{
    for (CLinkedListNode<CTreaty*>* n = treaties.head; n; n = n->next)
        delete n->value;
    for (CLinkedListNode<CLeader*>* n = dormant_leaders.head; n; n = n->next)
        delete n->value;
    for (CLinkedListNode<CTechTeam*>* n = dormant_teams.head; n; n = n->next)
        delete n->value;
}

void CGlobalData::AddDormantLeader(CLeader* leader)
{
    if (leader && !dormant_leaders.Contains(leader))
        dormant_leaders.AddTail(leader);
}

void ResetCountryControllerKinds()
{
    for (int32_t& kind : GlobalData.controller_kinds)
        kind = kControllerComputer;
    GlobalData.controller_kinds[343] = 4;
    GlobalData.controller_kinds[163] = 5;
}

int32_t CGlobalData::HandleEvent(CKVEvent* event)
{
    (void)event;
    return 0;
}
