// The country's technology and unit-model handlers: technologies handed over, taken away, switched
// off and on, models scrapped and the unit modifier table adjusted.
#include <cmath>
#include <cstdint>

#include "core/Log.h"
#include "core/ObjectRegistry.h"
#include "country/Country.h"
#include "country/ModelLists.h"
#include "country/LocalPlayer.h"
#include "country/CountryTable.h"
#include "country/diplomacy/Diplomacy.h"
#include "country/research/TechnologyProjects.h"
#include "database/TechTeam.h"
#include "database/Technology.h"
#include "database/UnitDatabase.h"
#include "engine/GameMessages.h"
#include "engine/KVEvent.h"
#include "events/EventCommandExecutor.h"
#include "scenario/GameSession.h"

namespace {

// The diplomatic action whose cost the giver of a technology pays.
constexpr uint32_t kTechGiftAction = 18;
constexpr int32_t kMessageGainTech = 9;
constexpr int32_t kMessageRemoveTech = 10;

// A kind mismatch and an unregistered id both come back as null, because the dynamic_cast yields
// null for any other object type. Callers test the pointer before use.
CTechApplication* TechFindApplication(const CObjectId& id)
{
    return dynamic_cast<CTechApplication*>(FindRegisteredObject(id));
}

// Gives the message calls a string that is never null: a missing technology and a technology
// without a name both read as the empty string.
const char* TechName(const CTechApplication* technology)
{
    const char* name = technology ? technology->GetName() : nullptr;
    return name ? name : "";
}

// Takes out all entries equal to the id, not just the first, so a list that holds the id twice is
// cleared in one call.
void TechRemoveAll(CLinkedList<CObjectId>& list, const CObjectId& id)
{
    for (CLinkedListNode<CObjectId>* n = list.head; n;) {
        // The successor is read before RemoveNode, since the node's own link cannot be relied on
        // afterwards.
        CLinkedListNode<CObjectId>* next = n->next;
        if (n->value == id)
            list.RemoveNode(n);
        n = next;
    }
}

/** The model of a scrap event: truncated toward zero, null when no 16-bit model number. */
bool TechScrappedModel(float value, uint16_t& model)
{
    if (!std::isfinite(value))
        return false;
    // Truncating before the range test decides the edges: 65535.9 becomes 65535 and is accepted,
    // and -0.5 becomes zero and names model 0, while -1.0 and 65536.0 are refused. The finite test
    // has to come first, as a NaN would pass both comparisons below.
    const float truncated = std::trunc(value);
    if (truncated < 0.0f || truncated > 65535.0f)
        return false;
    model = static_cast<uint16_t>(truncated);
    return true;
}

// Shared by the brigade and division handlers, which pass their own obsolete lists; `kind` serves
// the log line alone.
int32_t TechScrapModel(CModelLists& obsolete, CKVEvent* event, const char* kind)
{
    // Read as unsigned, so a negative type in the event turns into a huge number and fails the
    // same upper bound test.
    const uint32_t type = event->GetU32(14);
    uint16_t model = 0;
    if (type >= uint32_t(kUnitTypeSlots) || !TechScrappedModel(event->GetF32(18), model)) {
        LogDebug("Scrap %s model: type %u or model refused\n", kind, type);
        return 3;
    }
    // A model scrapped twice keeps a single entry.
    if (!obsolete[type].Contains(model))
        obsolete[type].AddTail(model);
    return 3;
}

}  // namespace

// Matches projects by the technology's address, so the caller passes the registered object itself.
// Each matching project is detached from its team, unlinked and then deleted; the list therefore
// owns its projects.
void EndTechProjects(CLinkedList<CTechProject*>& projects, const CTechApplication* technology)
{
    for (CLinkedListNode<CTechProject*>* n = projects.head; n;) {
        CLinkedListNode<CTechProject*>* next = n->next;
        CTechProject* project = n->value;
        // A node already marked removed is skipped: its project may have been deleted, and reading
        // it again would touch freed memory.
        if (project && !n->removed && project->application == technology) {
            // The team is released only while it still points back at this project; a team that
            // has moved on to another one keeps that assignment.
            if (project->team && project->team->project == project)
                project->team->project = nullptr;
            project->team = nullptr;
            projects.RemoveNode(n);
            delete project;
        }
        n = next;
    }
}

int32_t CCountry::OnGetTech(CKVEvent* event)
{
    const CObjectId found = event->GetId(14);
    // The id is rebuilt with the technology kind, and the next line looks it up only if the
    // event's own kind agreed. An id of another kind thus ends in the refusal below.
    const CObjectId id(kKindTechnology, found.id);
    CTechApplication* technology = found.kind == kKindTechnology ? TechFindApplication(id) : nullptr;
    // Kept signed so that a negative giver can be told apart before the cast to the unsigned table
    // index.
    const int32_t giverId = event->GetI32(20);
    CCountry* giver = giverId >= 0 ? GetCountry(uint32_t(giverId)) : nullptr;
    if (!technology || !giver) {
        LogDebug("Get technology %u from %d: no such technology or country\n", uint32_t(id.id), giverId);
        return 0;
    }
    // The giver pays even when the technology turns out to be of no use here.
    if (giver->diplomacy)
        giver->AddMoney(-static_cast<float>(giver->diplomacy->GetDiploActionCost(kTechGiftAction, 0, GetIndex())));
    // A deactivated technology counts as already owned, so receiving it again neither switches it
    // on nor reruns its effects. This return also leaves running projects alone.
    if (known_technologies.Contains(id) || deactivated_technologies.Contains(id))
        return 0;
    known_technologies.AddTail(id);
    // The effects run on the host alone, while the list change above and the project clean-up
    // below happen wherever the handler runs.
    if (IsHost())
        ExecuteEventCommand(technology->effects.commands, this, nullptr, nullptr);
    if (IsHumanControlled())
        CGameMessages::PostSplit3(kMessageGainTech, giver, "", giver->GetName(), TechName(technology));
    EndTechProjects(research_projects, technology);
    return 0;
}

int32_t CCountry::OnRemoveTech(CKVEvent* event)
{
    // This event carries just the number; the kind is supplied here.
    const CObjectId id(kKindTechnology, event->GetU32(14));
    CTechApplication* technology = TechFindApplication(id);
    if (!technology || !known_technologies.Contains(id)) {
        LogDebug("Remove technology %u: not a known technology\n", uint32_t(id.id));
        return 3;
    }
    // Happens before the effects are undone, so the country no longer lists the technology while
    // the undo commands run.
    TechRemoveAll(known_technologies, id);
    if (!removed_technologies.Contains(id))
        removed_technologies.AddTail(id);
    if (IsHost())
        UndoEventCommands(technology->effects.commands, this, nullptr, nullptr);
    if (IsHumanControlled())
        CGameMessages::PostSplit3(kMessageRemoveTech, this, "", "", TechName(technology));
    // The research page's tree shows the states it was built with: it rebuilds on this event.
    if (this == LocalPlayerCountry())
        if (CPlayerView* view = LocalPlayerView())
            view->OfferToSidebarPage(16, event);
    return 3;
}

// Switching a technology back on leaves its effects alone: they were never undone.
int32_t CCountry::OnDropTech(CKVEvent* event)
{
    // Membership in the deactivated list is the whole of the switched-off state here, so taking
    // the id out is enough. An id that is not listed changes nothing.
    TechRemoveAll(deactivated_technologies, CObjectId(kKindTechnology, event->GetU32(14)));
    return 3;
}

int32_t CCountry::OnReactivateTech(CKVEvent* event) { return OnDropTech(event); }

int32_t CCountry::OnActivateTech(CKVEvent* event) { return OnDropTech(event); }

int32_t CCountry::OnScrapBrigadeModel(CKVEvent* event)
{
    return TechScrapModel(obsolete_brigade_models, event, "brigade");
}

int32_t CCountry::OnScrapDivisionModel(CKVEvent* event)
{
    return TechScrapModel(obsolete_division_models, event, "division");
}

int32_t CCountry::OnUnitModifier(CKVEvent* event)
{
    const float v = event->GetF32(14);
    const int32_t row = event->GetI32(18);
    const uint32_t index = event->GetU32(22);
    // One row number addresses two tables: the first kUnitTypeSlots rows are division types, the
    // next kUnitTypeSlots are brigade types. The bound is therefore twice the slot count, and row
    // kUnitTypeSlots means brigade type 0.
    if (row < 0 || row >= 2 * kUnitTypeSlots || index >= uint32_t(kModifierSlots) || !std::isfinite(v)) {
        LogDebug("Unit modifier: row %d, value index %u refused\n", row, index);
        return 3;
    }
    // Set once an adjustment has passed the checks; a refused event leaves the flag as it was.
    unit_modifiers_loaded = 1;
    int16_t& entry = row < kUnitTypeSlots ? division_upgrade_templates[row][index]
                                          : brigade_upgrade_templates[row - kUnitTypeSlots][index];
    // The sum in floating point, truncated toward zero; held within the entry's range.
    float sum = std::trunc(static_cast<float>(entry) + v);
    // An entry of 10 changed by -2.5 gives 7.5 and is stored as 7; 32760 plus 100 is stored as
    // 32767. The limits must be applied before the cast, because converting a float outside the
    // 16-bit range is undefined.
    if (sum > 32767.0f)
        sum = 32767.0f;
    if (sum < -32768.0f)
        sum = -32768.0f;
    entry = static_cast<int16_t>(sum);
    return 3;
}
