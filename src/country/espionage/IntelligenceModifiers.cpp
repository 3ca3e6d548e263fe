// Technologies gained and stolen through scripted events and the console, and research sabotage.
#include <cstdint>

#include "core/Log.h"
#include "core/ObjectRegistry.h"
#include "country/Country.h"
#include "country/research/TechnologyProjects.h"
#include "database/TechTeam.h"
#include "database/Technology.h"
#include "engine/GameTimer.h"
#include "engine/KVEvent.h"
#include "events/EventCommandExecutor.h"
#include "platform/SharedRandom.h"
#include "scenario/GameSession.h"

namespace {

CTechApplication* IntelFindTechnology(const CObjectId& id)
{
    return dynamic_cast<CTechApplication*>(FindRegisteredObject(id));
}

}  // namespace

int32_t CCountry::OnGainTech(CKVEvent* event)
{
    const CObjectId id(kKindTechnology, event->GetU32(14));
    if (!IntelFindTechnology(id)) {
        LogDebug("Gain technology %u: no such technology\n", uint32_t(id.id));
        return 3;
    }
    // A known technology is not tested: it is still added as a blueprint.
    if (!deactivated_technologies.Contains(id) && !blueprints.Contains(id))
        blueprints.AddTail(id);
    return 3;
}

int32_t CCountry::OnStealTech(CKVEvent* event)
{
    const CObjectId id(kKindTechnology, event->GetU32(14));
    CTechApplication* technology = IntelFindTechnology(id);
    if (!technology) {
        LogDebug("Steal technology %u: no such technology\n", uint32_t(id.id));
        return 3;
    }
    if (known_technologies.Contains(id))
        return 3;
    // The effects travel to the other players as the events they create.
    if (IsHost())
        ExecuteEventCommand(technology->effects.commands, this, nullptr, nullptr);
    known_technologies.AddTail(id);
    EndTechProjects(research_projects, technology);
    return 3;
}

// Every machine handles the sabotage: the project comes from a draw they all make alike, seeded
// from the hour and the country, never from the thread's generator.
int32_t CCountry::OnResearchSabotaged(CKVEvent*)
{
    const int32_t n = research_projects.GetCount();
    if (n <= 0)
        return 0;
    plat::CSharedRandom shared(uint32_t(Today().TotalHours()), GetIndex(), 0);
    const int32_t k = shared.Next() % n;
    CLinkedListNode<CTechProject*>* node = research_projects.head;
    for (int32_t i = 0; node && i < k; ++i)
        node = node->next;
    CTechProject* project = node ? node->value : nullptr;
    if (!project || !project->application)
        return 3;
    const int32_t components = project->application->componentCount;
    for (int32_t i = 0; i < components && i < kTechComponentSlots; ++i)
        project->SetProgress(i, 0);
    return 3;
}
