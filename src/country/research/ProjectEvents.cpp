// The country's handlers that cancel, change and reorder production items, and start, cancel and
// reorder research projects.
#include "core/Log.h"
#include "core/ObjectRegistry.h"
#include "country/Country.h"
#include "database/TechTeam.h"
#include "database/Technology.h"
#include "engine/EventClasses.h"
#include "engine/EventPosting.h"
#include "engine/EventTypes.h"
#include "events/EventAction.h"
#include "map/Province.h"
#include "scenario/ScriptHelpers.h"
#include "units/Development.h"

namespace {

// Null when the id leads to no object or to one of another class, which the handlers take as
// nothing to do.
CDevelopment* ProjectFindItem(const CObjectId& id) { return dynamic_cast<CDevelopment*>(FindDynamicObject(id)); }

/** The technologies a technology's effects deactivate, as their identifiers. */
template <typename F>
void ProjectForEachDeactivation(const CTechApplication* technology, F&& visit)
{
    // OnStartProject stores the technology it looked up without a test, so a project may have
    // none; it then deactivates nothing.
    if (!technology)
        return;
    const int32_t deactivate = kCommandDeactivate;
    for (const CLinkedListNode<CEventCommand*>* n = technology->effects.commands.head; n; n = n->next)
        if (n->value && n->value->type == deactivate)
            visit(uint32_t(n->value->which));
}

// Removes all entries equal to the id and tells whether there was one. The next node is fetched
// before the removal, because the current one must not be used afterwards.
bool ProjectRemoveId(CLinkedList<CObjectId>& list, const CObjectId& id)
{
    bool removed = false;
    for (CLinkedListNode<CObjectId>* n = list.head; n;) {
        CLinkedListNode<CObjectId>* next = n->next;
        if (n->value == id) {
            list.RemoveNode(n);
            removed = true;
        }
        n = next;
    }
    return removed;
}

// The research factors on a team's skill have no home yet: its plain skill stands in.
float ProjectTeamSkill(const CTechTeam* team) { return team->skill; }

}  // namespace

int32_t CCountry::OnCancelDevelopment(CKVEvent* event)
{
    CDevelopment* item = ProjectFindItem(event->GetId(14));
    if (!item)
        return 3;
    if (!item->halted)
        AddManpower(item->manpower);
    if (item->IsProvinceOrder()) {
        if (item->location != 0) {
            if (CProvince* p = GetProvince(item->location))
                p->developments.Remove(item);
            // The province's list held a plain pointer to the item, so it had to be taken out
            // there before the delete below.
            item->location = 0;
        } else if (item->state != 0) {
            // The province can take no more while units are still under delivery: the series is cut.
            item->size = item->done < 0 ? 0 : item->done;
            // The item lives on in the queue with its smaller size: a series of 5 with 2 done now
            // has size 2, and a negative `done` gives 0.
            return 3;
        }
    }
    // The queue must let go of the item before it is deleted, or it would keep a dangling pointer.
    production_queue.Remove(item);
    // The automatic budget of the player's production window has no home here yet.
    delete item;
    return 3;
}

int32_t CCountry::OnUpdateDevelopment(CKVEvent* event)
{
    CDevelopment* item = ProjectFindItem(event->GetId(14));
    if (!item)
        return 3;
    const int32_t size = event->GetI32(20);
    item->size = size < 0 ? 0 : size;
    item->upgrade = event->GetU8(24);
    item->speed = event->GetI32(26);
    // A series of several divisions gets generated names.
    if (item->IsDivisionOrder() && item->size > 1)
        item->SetName("");
    return 3;
}

// Command 1 moves the item one place toward the head, -1 one place toward the tail, 999 to the
// head and -999 to the tail. In a queue A B C, command 1 on C notes B as the neighbour, takes C
// out and puts it in before B, giving A C B.
int32_t CCountry::OnPrioDevelopment(CKVEvent* event)
{
    CDevelopment* item = ProjectFindItem(event->GetId(14));
    if (!item)
        return 3;
    CLinkedListNode<CDevelopment*>* node = nullptr;
    production_queue.Find(item, node);
    if (!node)
        return 3;
    const int32_t command = event->GetI32(20);
    CLinkedListNode<CDevelopment*>* before = nullptr;
    CLinkedListNode<CDevelopment*>* after = nullptr;
    bool toHead = false, toTail = false;
    // The neighbours are noted while the item's node is still linked; after RemoveNode its links
    // can no longer be asked.
    switch (command) {
    case 1: before = node->prev; break;
    case -1: after = node->next; break;
    case 999: toHead = node != production_queue.head; break;
    case -999: toTail = node != production_queue.tail; break;
    default: break;
    }
    // Covers unknown commands and items already at the end they should move to. It must come
    // before the removal, since the last branch below would otherwise send such an item to the
    // tail.
    if (!before && !after && !toHead && !toTail)
        return 3;
    production_queue.RemoveNode(node);
    if (before)
        production_queue.InsertBefore(item, before);
    else if (after)
        production_queue.InsertAfter(item, after);
    else if (toHead)
        production_queue.AddHead(item);
    else
        production_queue.AddTail(item);
    return 3;
}

int32_t CCountry::OnStartProject(CKVEvent* event)
{
    auto* team = dynamic_cast<CTechTeam*>(FindDynamicObject(event->GetId(32)));
    // A team works on one project at a time, and this link is what marks it as busy.
    if (!team || team->project)
        return 3;
    // A null or taken id would share a registry slot with another object.
    if (!IsFreeObjectId(event->GetId(26))) {
        LogDebug("Start project under a null or taken id: ignored\n");
        return 3;
    }
    auto* technology = dynamic_cast<CTechApplication*>(FindRegisteredObject(event->GetId(20)));
    auto* project = new CTechProject(this);
    project->SetId(event->GetId(26));
    project->ongoing = 1;
    project->application = technology;
    project->team = team;
    // Team and project point at each other; OnCancelProject has to undo both links.
    team->project = project;
    research_projects.AddTail(project);
    ProjectForEachDeactivation(technology, [this](uint32_t which) {
        // Field 14 is where OnDeactivateTech reads the technology's number, so the two must change
        // together.
        auto* deactivate = new CKVEvent18C(_CKVEVT_DEACTIVATE_TECH_, GetId());
        deactivate->SetU32(14, which);
        RouteEventNow(deactivate);
    });
    // Summed afresh over the running projects that have a team, the new one included: skills 5 and
    // 3 give 8.
    money_on_tech = 0.0f;
    for (const CLinkedListNode<CTechProject*>* n = research_projects.head; n; n = n->next)
        if (n->value && n->value->team)
            money_on_tech += ProjectTeamSkill(n->value->team);
    return 3;
}

int32_t CCountry::OnCancelProject(CKVEvent* event)
{
    auto* project = dynamic_cast<CTechProject*>(FindDynamicObject(event->GetId(14)));
    // The id may name a project that is not in this country's list; such a one is left alone.
    if (!project || !research_projects.Contains(project))
        return 3;
    // Taken out even when another running project deactivates the same technology.
    ProjectForEachDeactivation(project->application, [this](uint32_t which) {
        ProjectRemoveId(deactivated_technologies, CObjectId(kKindTechnology, which));
    });
    // Clearing the link frees the team for OnStartProject and keeps it from pointing at the
    // deleted project.
    if (project->team)
        project->team->project = nullptr;
    project->team = nullptr;
    research_projects.Remove(project);
    delete project;
    return 3;
}

int32_t CCountry::OnPrioProject(CKVEvent* event)
{
    auto* project = dynamic_cast<CTechProject*>(FindDynamicObject(event->GetId(20)));
    if (!project || !research_projects.Contains(project))
        return 3;
    // The project is just relinked, not deleted. Unlike production items, research projects have
    // one move here, straight to the head.
    research_projects.Remove(project);
    research_projects.AddHead(project);
    return 3;
}

int32_t CCountry::OnDeactivateTech(CKVEvent* event)
{
    const CObjectId id(kKindTechnology, event->GetU32(14));
    // An id is listed once, however many projects deactivate it.
    if (!deactivated_technologies.Contains(id))
        deactivated_technologies.AddTail(id);
    return 3;
}
