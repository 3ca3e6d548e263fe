// The espionage results on every machine: the actor pays, detection costs relations, the effect
// runs on success, and the local player reads what it may know.
#include <string>
#include <vector>

#include "core/Format.h"
#include "core/ObjectRegistry.h"
#include "core/TextDB.h"
#include "country/CountryTable.h"
#include "country/Country.h"
#include "country/diplomacy/Diplomacy.h"
#include "country/espionage/EspionageEvents.h"
#include "database/GlobalData.h"
#include "database/Minister.h"
#include "database/MinisterPersonality.h"
#include "database/TechTeam.h"
#include "database/UnitDatabase.h"
#include "database/Technology.h"
#include "engine/EventClasses.h"
#include "engine/EventTypes.h"
#include "engine/GameMessages.h"
#include "engine/GameTimer.h"
#include "country/LocalPlayer.h"
#include "map/Building.h"
#include "map/Geography.h"
#include "map/Province.h"
#include "units/Development.h"

// --- Codecs ---

bool IsSpyActionType(uint16_t type)
{
    // The date event lies inside the number range but has its own layout, so it is cut out here.
    return type >= kSpyEventFirst && type <= kSpyEventLast && type != kSpyEventDate;
}

namespace {

// The smallest block that holds the type's last field: a four-byte area at 26 ends at 30, and a
// four-byte position at 24 ends at 28.
uint16_t SpyActionSize(uint16_t type)
{
    if (type == kSpyEventPartisans)
        return 30;
    return type == kSpyEventAssassination ? 28 : 26;
}

}  // namespace

uint32_t SpyActionOf(uint16_t type)
{
    // The result indexes the cost and chance tables, so a wrong pairing would charge for another
    // action. Types without a case, 459 among them, fall to 11.
    switch (type) {
    case 450: return 9;
    case 451: return 2;
    case 452: return 4;
    case 453: return 6;
    case 454: return 7;
    case 455: case 463: return 10;
    case 456: return 0;
    case 457: return 8;
    case 458: return 5;
    case 461: return 3;
    case 462: return 1;
    default: return 11;  // 459: no window sends it
    }
}

bool ReadSpyAction(const CKVEvent& event, CSpyAction& out)
{
    const uint16_t type = event.GetType();
    // The size is checked before any field is read, so no read below runs past the block. On
    // failure the caller's record is left as it was.
    if (!IsSpyActionType(type) || event.blockSize < SpyActionSize(type))
        return false;
    // Clears the fields this type does not carry, so a reused record keeps no old area or
    // position.
    out = CSpyAction{};
    out.type = type;
    out.target = event.GetU32(14);
    out.actor = event.GetU32(18);
    out.success = event.GetU8(22);
    out.undetected = event.GetU8(23);
    // Offset 24 has two meanings: a four-byte position for an assassination, a single mission byte
    // for the rest.
    if (type == kSpyEventAssassination) {
        out.position = event.GetU32(24);
    } else {
        out.mission = event.GetU8(24);
        if (type == kSpyEventPartisans)
            out.area = event.GetU32(26);
    }
    return true;
}

CKVEvent* MakeSpyActionEvent(const CSpyAction& action, const CObjectId& receiver)
{
    // Null for 460 and for numbers outside the range, so the caller must test the result before
    // sending it.
    if (!IsSpyActionType(action.type))
        return nullptr;
    // Allocated here and not kept, so the receiver of the pointer takes charge of it.
    auto* event = new CCatalogueEvent(action.type, receiver);
    event->SetU32(14, action.target);
    event->SetU32(18, action.actor);
    event->SetU8(22, action.success);
    event->SetU8(23, action.undetected);
    if (action.type == kSpyEventAssassination) {
        event->SetU32(24, action.position);
    } else {
        // Partisans are told apart by area, so their mission byte is written as zero whatever the
        // action holds.
        event->SetU8(24, action.type == kSpyEventPartisans ? 0 : action.mission);
        if (action.type == kSpyEventPartisans)
            event->SetU32(26, action.area);
    }
    return event;
}

bool ReadSpyDate(const CKVEvent& event, CSpyDate& out)
{
    // Target and date both lie within the first 24 bytes, so a shorter block is refused before it
    // is read.
    if (event.GetType() != kSpyEventDate || event.blockSize < 24)
        return false;
    out.target = event.GetU32(14);
    out.date = event.GetDate(18);
    return true;
}

CKVEvent* MakeSpyDateEvent(const CSpyDate& value, const CObjectId& receiver)
{
    auto* event = new CCatalogueEvent(kSpyEventDate, receiver);
    event->SetStamp(CGameDate());
    event->SetU32(14, value.target);
    event->SetDate(18, value.date);
    return event;
}

// --- Results ---

namespace {

// Reads the integer view of the constants whose float view SpyIntelligence reads in the chance
// formulas.
int32_t SpyConstant(int index) { return GameConstants.intelligence.integer[index]; }

// Message numbers: actor, target and observer, each success then failure.
struct SpyMessages {
    int32_t actor[2];
    int32_t target[2];
    int32_t observer[2];
};

// The observer pair of 450 stays zero because PostSpyMessages returns before it would use it.
// Types that fall to the default are not posted by ApplySpyResult's callers.
SpyMessages MessagesOf(uint16_t type)
{
    switch (type) {
    case 450: return {{189, 190}, {207, 208}, {0, 0}};
    case 451: return {{191, 192}, {227, 228}, {209, 210}};
    case 452: return {{193, 194}, {229, 230}, {211, 212}};
    case 453: return {{183, 184}, {219, 220}, {201, 202}};
    case 454: return {{187, 188}, {225, 226}, {205, 206}};
    case 456: return {{185, 186}, {223, 224}, {203, 204}};
    case 457: return {{195, 196}, {221, 222}, {213, 214}};
    case 458: return {{197, 198}, {231, 232}, {215, 216}};
    case 462: return {{199, 200}, {233, 234}, {217, 218}};
    default: return {{0, 0}, {0, 0}, {0, 0}};
    }
}

// The form decides which names a message takes and in which order, since types of one form share
// their argument lists.
enum class SpyForm { Plain, Object, Partisans, Assassination, SendSpy };

SpyForm SpyFormOf(uint16_t type)
{
    switch (type) {
    case 450: return SpyForm::SendSpy;
    case 452: case 456: case 457: return SpyForm::Object;
    case 453: return SpyForm::Partisans;
    case 462: return SpyForm::Assassination;
    default: return SpyForm::Plain;
    }
}

// What one result did, for its messages.
struct SpyOutcome {
    // Starts from the event's flag, but the effect may turn it to false when it finds nothing to
    // act on. The messages are built from this final value.
    bool success = false;
    bool detected = false;
    std::string object;
    uint32_t province = 0;
};

std::string SpyText(const char* key) { return TextDB.GetText(key); }

int32_t SpyHoursNow() { return Today().TotalHours(); }

uint32_t SpyPickIndex(int64_t value, size_t count)
{
    // The count must not be zero; the callers return on an empty list first. C++ keeps the sign of
    // the dividend, so -3 % 5 is -3 and becomes 2 here.
    const int64_t n = int64_t(count);
    int64_t r = value % n;
    if (r < 0)
        r += n;
    return uint32_t(r);
}

bool SpyIdListed(const CLinkedList<CObjectId>& list, const CObjectId& id)
{
    // Nodes marked as removed can still hang in the list, so they are passed over and do not count
    // as a match.
    for (const CLinkedListNode<CObjectId>* n = list.head; n; n = n->next)
        if (!n->removed && n->value == id)
            return true;
    return false;
}

const char* SpyObjectName(const CObjectId& id)
{
    const CRegisteredReceiver* r = FindRegisteredObject(id);
    // The cast of a null pointer gives null, so an unknown id and an object without a name both
    // end as an empty text.
    const auto* named = dynamic_cast<const CNamedObject*>(r);
    return named ? named->GetName() : "";
}

// Building a std::string from a null pointer is undefined, so null becomes an empty text first.
std::string SpyTextOr(const char* text) { return text ? text : ""; }

// An order without a name is described by its kind.
std::string SpyOrderDescription(const CDevelopment& order)
{
    // An order's own name wins; the casts below are tried only when it is null or empty.
    if (order.GetName() && order.GetName()[0])
        return order.GetName();
    if (const auto* d = dynamic_cast<const CDivisionDevelopment*>(&order))
        return SpyTextOr(GetDivisionTypeName(int32_t(d->division_type)));
    if (const auto* b = dynamic_cast<const CBrigadeDevelopment*>(&order))
        return SpyTextOr(GetBrigadeTypeName(int32_t(b->brigade_type)));
    if (const auto* c = dynamic_cast<const CConvoyDevelopment*>(&order))
        return SpyTextOr(GetConvoyKindText(ConvoyKind(c->convoy_kind)));
    if (const auto* p = dynamic_cast<const CProvinceDevelopment*>(&order)) {
        std::string text = SpyTextOr(GetBuildingTypeName(p->building_type));
        const CProvince* province =
            order.location && IsValidProvinceId(int32_t(order.location)) ? GetProvince(order.location) : nullptr;
        // The province is added on a second line in brackets, and left out when the location is
        // zero, invalid or unnamed.
        if (province && province->GetName())
            text += std::string("\n(") + province->GetName() + ")";
        return text;
    }
    return "";
}

// Sabotage industry: one order's current part loses 0.2 of its progress.
bool SabotageIndustry(CCountry& t, SpyOutcome& out)
{
    // Live orders are gathered first, so the index picked below counts only entries that can be
    // hit.
    std::vector<CDevelopment*> orders;
    for (CLinkedListNode<CDevelopment*>* n = t.production_queue.head; n; n = n->next)
        if (!n->removed && n->value)
            orders.push_back(n->value);
    if (orders.empty())
        return false;
    const int64_t energy = int64_t(t.stockpile[kResourceEnergy]);
    // The pick uses no random draw, so machines with equal state choose the same order. Energy
    // 1000 and 7 hours with five orders give 1007 % 5 = 2.
    CDevelopment* order = orders[SpyPickIndex(energy + SpyHoursNow(), orders.size())];
    // Progress stops at zero: 0.5 becomes about 0.3, while 0.15 becomes 0.
    order->total_progress = order->total_progress <= 0.2f ? 0.0f : order->total_progress - 0.2f;
    out.object = SpyOrderDescription(*order);
    return true;
}

// Steal technology: one the target knows and the actor neither knows nor holds as blueprint.
bool StealTechnology(CCountry& t, CCountry& a, SpyOutcome& out)
{
    // Candidates keep the order of the target's list, and the pick below depends on that order as
    // well as on their number.
    std::vector<CObjectId> candidates;
    for (const CLinkedListNode<CObjectId>* n = t.known_technologies.head; n; n = n->next)
        if (!n->removed && !SpyIdListed(a.known_technologies, n->value) && !SpyIdListed(a.blueprints, n->value))
            candidates.push_back(n->value);
    if (candidates.empty())
        return false;
    const CObjectId tech = candidates[SpyPickIndex(int64_t(SpyHoursNow()) + 1234, candidates.size())];
    // The actor gains a blueprint, not the technology itself, and the listing check above keeps a
    // second theft from adding the same one again.
    a.blueprints.AddTail(tech);
    out.object = SpyObjectName(tech);
    return true;
}

// Disrupt tech team: one running project keeps 90 % of its progress.
bool DisruptTechTeam(CCountry& t, SpyOutcome& out)
{
    std::vector<CTechProject*> projects;
    for (CLinkedListNode<CTechProject*>* n = t.research_projects.head; n; n = n->next)
        if (!n->removed && n->value)
            projects.push_back(n->value);
    // With no running project the result becomes a failure, and the target's research stays as it
    // was.
    if (projects.empty())
        return false;
    CTechProject* project = projects[SpyPickIndex(int64_t(SpyHoursNow()) + 1234, projects.size())];
    project->ReduceProgress();
    // A project without a team, or a team without a name, gives an empty text and still counts as
    // success.
    out.object = project->team && project->team->GetName() ? project->team->GetName() : "";
    return true;
}

// Found partisans: the area's provinces the target controls gain unrest up to the ceiling.
void FoundPartisans(CCountry& t, uint32_t area, SpyOutcome& out)
{
    const float ceiling = GameConstants.economy.value[44];
    // The area indexes the table directly. ApplySpyResult turns away zero and numbers from
    // kAreaCount up before it calls this.
    for (CLinkedListNode<CProvince*>* n = AreaProvinces[area].head; n; n = n->next) {
        CProvince* p = n->value;
        // Provinces already at or above the ceiling are skipped, so a higher risk is not pulled
        // down to it.
        if (n->removed || !p || p->controller != &t || !(p->revolt_risk < ceiling))
            continue;
        // With a ceiling of 12, a risk of 5 goes to 15 and is then cut back to 12.
        p->revolt_risk += 10.0f;
        if (p->revolt_risk > ceiling)
            p->revolt_risk = ceiling;
        p->UpdateUnrest();
        // The last province changed is the one the message points to. It stays 0 when none
        // qualified, and the result still counts as a success.
        out.province = p->identifier;
    }
}

// The pool's first minister who may take the position, other than its holder.
bool HasReplacement(const CCountry& t, const CMinister* holder, uint32_t position)
{
    for (const CLinkedListNode<CMinisterRecord*>* n = t.minister_pool.head; n; n = n->next) {
        if (n->removed || !n->value)
            continue;
        // A pool record may hold a null id or one that no longer resolves to a minister; both are
        // skipped.
        const CMinister* m = n->value->minister.IsNull()
                                 ? nullptr
                                 : dynamic_cast<const CMinister*>(FindDynamicObject(n->value->minister));
        if (!m || m == holder)
            continue;
        // A record fits when it is listed for this position or when the minister's personality
        // allows any position. CanMinisterServe has the last word.
        const bool forPost = n->value->value == position ||
                             (m->personality && m->personality->post == kAnyGovernmentPosition);
        if (forPost && t.CanMinisterServe(m, position))
            return true;
    }
    return false;
}

void PostSpyMessages(const CSpyAction& e, const CCountry& t, const CCountry& a, const SpyOutcome& out,
                     const char* area)
{
    // Each machine posts for its own local country alone, tested as actor, then target, then
    // observer. A country acting on itself is therefore told as the actor.
    const CCountry* l = LocalPlayerCountry();
    if (!l)
        return;
    const SpyMessages numbers = MessagesOf(e.type);
    // Index 0 is success and 1 is failure, matching the pairs in SpyMessages.
    const int k = out.success ? 0 : 1;
    const uint32_t aid = a.GetIndex();
    const SpyForm form = SpyFormOf(e.type);
    const std::string tName = t.GetName() ? t.GetName() : "";
    const std::string aName = a.GetName() ? a.GetName() : "";
    const bool withObject = out.success && form == SpyForm::Object;
    // The jump target of the partisan messages, used only on success because a failure changes no
    // province.
    const CObjectId province(kKindProvince, out.province);
    char line[512];
    if (l == &a) {
        const std::string text = SpyText(out.detected ? "SPY_FOUND" : "EMPTYLINE");
        FormatText(line, sizeof line, text.c_str());
        const int32_t n = numbers.actor[k];
        // The success text needs both the country and the area, while the failure text names the
        // area alone.
        if (form == SpyForm::Partisans) {
            if (out.success)
                CGameMessages::PostSplit4WithTarget(n, aid, "", tName.c_str(), area, line, province);
            else
                CGameMessages::Post2(n, aid, area, line);
        } else if (form == SpyForm::Assassination) {
            CGameMessages::Post3(n, aid, out.object.c_str(), tName.c_str(), line);
        } else if (withObject) {
            CGameMessages::Post3(n, aid, out.object.c_str(), tName.c_str(), line);
        } else {
            CGameMessages::Post2(n, aid, tName.c_str(), line);
        }
        return;
    }
    if (l == &t) {
        // The target hears of an arriving spy only when it was detected; otherwise nothing is
        // posted.
        if (form == SpyForm::SendSpy) {
            if (!out.detected)
                return;
            FormatText(line, sizeof line, SpyText("SPY_FOUND3").c_str(), tName.c_str(), aName.c_str());
            CGameMessages::Post3(numbers.target[k], aid, aName.c_str(), tName.c_str(), line);
            return;
        }
        // Detection names the actor in the last line of the message; without it, that line is
        // filled from the empty-line text.
        if (out.detected)
            FormatText(line, sizeof line, SpyText("SPY_FOUND2").c_str(), aName.c_str());
        else
            FormatText(line, sizeof line, SpyText("EMPTYLINE").c_str());
        const int32_t n = numbers.target[k];
        if (form == SpyForm::Partisans) {
            if (out.success)
                CGameMessages::PostSplit4WithTarget(n, aid, "", aName.c_str(), area, line, province);
            else
                CGameMessages::Post3(n, aid, aName.c_str(), area, line);
        } else if (form == SpyForm::Assassination || withObject) {
            CGameMessages::Post3(n, aid, aName.c_str(), out.object.c_str(), line);
        } else {
            CGameMessages::Post2(n, aid, aName.c_str(), line);
        }
        return;
    }
    // This constant sets how much outsiders learn. At 0 or below they hear nothing, at 1 only
    // detected actions, at 2 undetected successes as well, and at 3 undetected failures too.
    const int32_t learn = SpyConstant(14);
    if (form == SpyForm::SendSpy || learn <= 0)
        return;
    if (out.detected)
        FormatText(line, sizeof line, SpyText("SPY_FOUND3").c_str(), tName.c_str(), aName.c_str());
    else if ((out.success && learn > 1) || (!out.success && learn == 3))
        FormatText(line, sizeof line, SpyText("EMPTYLINE").c_str());
    else
        return;
    const int32_t n = numbers.observer[k];
    if (form == SpyForm::Partisans) {
        if (out.success)
            CGameMessages::PostSplit5WithTarget(n, aid, "", aName.c_str(), tName.c_str(), area, line, province);
        else
            CGameMessages::Post3(n, aid, aName.c_str(), area, line);
    } else if (form == SpyForm::Assassination || withObject) {
        CGameMessages::Post4(n, aid, aName.c_str(), out.object.c_str(), tName.c_str(), line);
    } else {
        CGameMessages::Post3(n, aid, aName.c_str(), tName.c_str(), line);
    }
}

// Target and actor named by the result; null when either id names no country.
bool ResolveSpyCountries(const CKVEvent* event, CSpyAction& e, CCountry*& t, CCountry*& a)
{
    if (!event || !ReadSpyAction(*event, e))
        return false;
    // Both countries are looked up before any effect runs, so the handlers may use the pointers
    // once this returns true.
    t = GetCountry(e.target);
    a = GetCountry(e.actor);
    return t && a;
}

// Steps shared by 450..454, 456..458 and 462.
int32_t ApplySpyResult(CKVEvent* event)
{
    CSpyAction e;
    CCountry* t = nullptr;
    CCountry* a = nullptr;
    if (!ResolveSpyCountries(event, e, t, a))
        return 3;
    // The area is checked before the actor pays, because FoundPartisans uses it as a table index.
    if (e.type == kSpyEventPartisans && (e.area == 0 || e.area >= uint32_t(kAreaCount)))
        return 3;
    const uint32_t action = SpyActionOf(e.type);
    // The cost is taken before the outcome is looked at, so a failed action is paid for too.
    if (a->diplomacy)
        a->AddMoney(-a->diplomacy->GetSpyActionCost(action, 0, t->GetIndex()));
    SpyOutcome out;
    // The event carries the opposite flag: undetected 0 means the actor was seen.
    out.detected = e.undetected == 0;
    // Being seen lowers the relation whether or not the action succeeded.
    if (out.detected)
        t->AddRelationValue(a->GetIndex(), -float(SpyConstant(3)));
    out.success = e.success != 0;
    CMinister* victim = nullptr;
    bool kill = false;
    switch (e.type) {
    case 450:
        if (out.success)
            a->AddSpy(t->GetIndex());
        // A spy placed in one's own country makes no messages, except for the local player, who
        // goes on to the actor's text.
        if (t == a && a != LocalPlayerCountry())
            return 3;
        break;
    case 451:
        if (out.success) {
            t->dissent += 2.0f;
            // The two added points stop at the upper limit, so dissent of 99 becomes 100.
            t->dissent = t->dissent < 0.0f ? 0.0f : (t->dissent > 100.0f ? 100.0f : t->dissent);
        }
        break;
    case 452:
        if (out.success)
            out.success = SabotageIndustry(*t, out);
        break;
    case 453:
        if (out.success)
            FoundPartisans(*t, e.area, out);
        break;
    case 454:
        if (out.success) {
            t->belligerence += 2.0f;
            if (t->belligerence < 0.0f)
                t->belligerence = 0.0f;
        }
        break;
    case 456:
        if (out.success)
            out.success = StealTechnology(*t, *a, out);
        break;
    case 457:
        if (out.success)
            out.success = DisruptTechTeam(*t, out);
        break;
    case 458:
        if (out.success) {
            // With no weapon left the action fails, which also keeps the count from going below
            // zero.
            if (t->nuke > 0)
                --t->nuke;
            else
                out.success = false;
        }
        break;
    case 462: {
        // A vacant position is a failure; the search for a successor runs only on success.
        victim = dynamic_cast<CMinister*>(t->GetMinister(e.position));
        if (victim)
            out.object = victim->GetName() ? victim->GetName() : "";
        // The position must have a successor, or the minister survives and the action is reported
        // as failed.
        kill = out.success && victim && HasReplacement(*t, victim, e.position);
        out.success = kill;
        break;
    }
    default: break;
    }
    // Only the partisan texts use the area name, and a null name is replaced by an empty one in
    // the call below.
    const char* area = e.type == kSpyEventPartisans ? GetAreaName(int32_t(e.area)) : "";
    PostSpyMessages(e, *t, *a, out, area ? area : "");
    // The messages are posted first, and the minister is removed last. The event lives on the
    // stack and is handled by a direct call, so it needs no delivery or cleanup.
    if (kill) {
        CKVEvent24 killEvent(_CKVEVT_KILL_MINISTER_, CObjectId(kKindCountry, t->GetIndex()));
        killEvent.SetId(14, victim->CDynamicReceiver::GetId());
        t->OnKillMinister(&killEvent);
    }
    return 3;
}

}  // namespace

int32_t CCountry::OnSpyEvent450(CKVEvent* event)
{
    // The result is applied before the page is told, so the page reads the spy count after the
    // change.
    const int32_t result = ApplySpyResult(event);
    // The intelligence page's research plates show what the new spy found.
    if (this == LocalPlayerCountry())
        if (CPlayerView* view = LocalPlayerView())
            view->OfferToSidebarPage(23, event);
    return result;
}
int32_t CCountry::OnSpyEvent451(CKVEvent* event) { return ApplySpyResult(event); }
int32_t CCountry::OnSpyEvent452(CKVEvent* event) { return ApplySpyResult(event); }
int32_t CCountry::OnSpyEvent453(CKVEvent* event) { return ApplySpyResult(event); }
int32_t CCountry::OnSpyEvent454(CKVEvent* event) { return ApplySpyResult(event); }
int32_t CCountry::OnSpyEvent456(CKVEvent* event) { return ApplySpyResult(event); }
int32_t CCountry::OnSpyEvent457(CKVEvent* event) { return ApplySpyResult(event); }
int32_t CCountry::OnSpyEvent458(CKVEvent* event) { return ApplySpyResult(event); }
int32_t CCountry::OnSpyEvent462(CKVEvent* event) { return ApplySpyResult(event); }
// Accepted without any effect: nothing is paid, changed or posted.
int32_t CCountry::OnSpyEvent459(CKVEvent*) { return 3; }

// No money moves here. The cost of this action is taken by event 463, while this one only removes
// a spy.
int32_t CCountry::OnSpyEvent455(CKVEvent* event)
{
    CSpyAction e;
    CCountry* t = nullptr;
    CCountry* a = nullptr;
    if (!ResolveSpyCountries(event, e, t, a))
        return 3;
    // A caught foreign spy, or else the actor loses one of its own there.
    if (e.success && t->GetSpiesIn(a->GetIndex()) > 0)
        t->RemoveSpy(a->GetIndex());
    else
        a->RemoveSpy(t->GetIndex());
    return 3;
}

int32_t CCountry::OnSpyEvent463(CKVEvent* event)
{
    CSpyAction e;
    CCountry* t = nullptr;
    CCountry* a = nullptr;
    // The 10 is the action SpyActionOf gives for 463, so both name the same entry of the cost
    // table.
    if (ResolveSpyCountries(event, e, t, a) && a->diplomacy)
        a->AddMoney(-a->diplomacy->GetSpyActionCost(10, 0, t->GetIndex()));
    return 3;
}

int32_t CCountry::OnSpyEvent460(CKVEvent* event)
{
    CSpyDate d;
    // The id is checked because it indexes the array directly. CanStartSpyAction later compares
    // this date with today to decide whether a new action may be ordered against that target.
    if (event && ReadSpyDate(*event, d) && d.target < uint32_t(kCountryTableSize))
        country_dates[d.target] = d.date;
    // The intelligence page's report and missions follow the new date.
    if (this == LocalPlayerCountry())
        if (CPlayerView* view = LocalPlayerView())
            view->OfferToSidebarPage(23, event);
    return 3;
}
