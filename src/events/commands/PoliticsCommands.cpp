// Command rows of politics, provinces, leaders, ministers, events, resources and treaties.
#include <cstring>
#include <vector>

#include "country/ComputerOpponent.h"
#include "combat/DiplomacyServer.h"
#include "core/ObjectRegistry.h"
#include "country/Country.h"
#include "country/CountryTable.h"
#include "country/diplomacy/Alliance.h"
#include "country/diplomacy/Diplomacy.h"
#include "country/government/PersonnelEvents.h"
#include "database/GlobalData.h"
#include "database/Minister.h"
#include "database/TechTeam.h"
#include "engine/EventClasses.h"
#include "engine/EventPosting.h"
#include "engine/EventTypes.h"
#include "engine/GameTimer.h"
#include "events/EventCommand.h"
#include "events/EventCommandExecutor.h"
#include "events/EventDatabase.h"
#include "events/ScriptedEvent.h"
#include "events/commands/CommandRun.h"
#include "map/Geography.h"
#include "map/Province.h"
#include "platform/Random.h"
#include "scenario/GameSession.h"
#include "units/Division.h"
#include "units/Leader.h"
#include "units/Unit.h"

namespace {

// Kind half of an object id; the number half comes from the row. The pair is used both for looking
// the object up and for naming it in events.
constexpr uint16_t kMinisterKind = 9;
constexpr uint16_t kTeamKind = 10;
// Country index that Secede treats apart: as a controller it cannot receive provinces, and a
// province it controls can still be handed over by its owner.
constexpr uint32_t kNoCountryId = 343;
// Highest index Trigger tries when an event is open to all countries; it stops just below
// kNoCountryId.
constexpr uint32_t kLastRealCountry = 342;

CObjectId Address(const CCountry* c) { return CountryAddressOf(c->GetIndex()); }

// This and the builders after it only fill in the payload. The caller still has to hand the result
// to Send, Queue or the scheduler.
CKVEvent* WordEvent(uint16_t type, const CObjectId& to, int32_t word)
{
    CKVEvent* e = NewCommandEvent(type, to);
    e->SetI32(14, word);
    return e;
}

CKVEvent* FloatEvent(uint16_t type, const CObjectId& to, float value)
{
    CKVEvent* e = NewCommandEvent(type, to);
    e->SetF32(14, value);
    return e;
}

// Extends WordEvent: the word takes 14 to 17, so the byte follows at 18.
CKVEvent* WordByteEvent(uint16_t type, const CObjectId& to, int32_t word, uint8_t byte)
{
    CKVEvent* e = WordEvent(type, to, word);
    e->SetU8(18, byte);
    return e;
}

CKVEvent* FloatWordEvent(uint16_t type, const CObjectId& to, float value, int32_t word)
{
    CKVEvent* e = FloatEvent(type, to, value);
    e->SetI32(18, word);
    return e;
}

CKVEvent* IdEvent(uint16_t type, const CObjectId& to, const CObjectId& id)
{
    CKVEvent* e = NewCommandEvent(type, to);
    e->SetId(14, id);
    return e;
}

// An object id takes six bytes, a 16-bit kind and a 32-bit number, so after an id at 14 the next
// field starts at 20.
CKVEvent* IdWordEvent(uint16_t type, const CObjectId& to, const CObjectId& id, int32_t word)
{
    CKVEvent* e = IdEvent(type, to, id);
    e->SetI32(20, word);
    return e;
}

CProvince* ProvinceOfId(int32_t id) { return ProvinceAt(id); }

CCountry* ControllerOf(const CProvince* p) { return p ? p->controller : nullptr; }

// Gives null for a negative number, an unknown object or one that is not a minister. The sign is
// tested before the cast so that -1 does not turn into a huge object number.
CMinister* MinisterObject(int32_t which)
{
    return which >= 0 ? dynamic_cast<CMinister*>(FindDynamicObject(CObjectId(kMinisterKind, uint32_t(which)))) : nullptr;
}

CTechTeam* TeamObject(int32_t which)
{
    return which >= 0 ? dynamic_cast<CTechTeam*>(FindDynamicObject(CObjectId(kTeamKind, uint32_t(which)))) : nullptr;
}

CLeader* LeaderObject(int32_t which)
{
    return which >= 0 ? FindLeaderById(CObjectId(kKindLeader, uint32_t(which))) : nullptr;
}

// Scripted events are found in the registry by FindRegisteredObject, whereas ministers and teams
// go through FindDynamicObject. The same null rule holds for all of them.
CScriptedEvent* ScriptedEventObject(int32_t which)
{
    return which >= 0 ? dynamic_cast<CScriptedEvent*>(FindRegisteredObject(CObjectId(kKindScriptedEvent, uint32_t(which))))
                      : nullptr;
}

/** A leader's country, through the unit it commands when it has one. */
CCountry* LeaderCountry(CLeader* leader)
{
    // A unit without an owner does not count, and the leader's own country is used instead. That
    // may be null too, so both callers test the result.
    if (leader->unit && leader->unit->GetOwner())
        return leader->unit->GetOwner();
    return leader->GetCountry();
}

CAlliance* FactionAlliance(int32_t faction)
{
    switch (faction) {
    case 1: return GlobalData.axis;
    case 2: return GlobalData.allies;
    case 3: return GlobalData.comintern;
    default: return nullptr;
    }
}

// --- Revolts, annexation, country and relations ---

void RevoltRisk(CCommandRun& run, const CEventCommand& c)
{
    // The receiver counts the duration from the zero date: which months, or a year.
    CGameDate duration{};
    // A which below 1 means a full year; which 6 gives six months.
    duration.AddMonths(c.which < 1 ? 12 : c.which);
    CKVEvent* e = NewCommandEvent(_CKVEVT_CHANGE_MODIFIER_, run.CountryAddress());
    e->SetI32(14, CommandInt(c.value));
    e->SetDate(18, duration);
    run.Queue(e);
}

// Normally the value is the amount itself. With when 1 it is a factor on the manpower of the
// provinces that the country both controls and holds as cores: provinces of 30 and 20 with value
// 0.1 give 5.
void ManpowerPool(CCommandRun& run, const CEventCommand& c)
{
    float amount = c.value;
    if (c.when == 1) {
        float sum = 0.0f;
        for (auto* n = run.country->controlled_provinces.head; n; n = n->next) {
            const CProvince* p = ProvinceOfId(int32_t(n->value));
            // A controlled province counts only when it is also a core; occupied land outside the
            // cores adds nothing to the sum.
            if (p && p->manpower != 0 && run.country->core_provinces.Contains(n->value))
                sum += static_cast<float>(p->manpower);
        }
        amount = c.value * sum;
    }
    run.Queue(FloatEvent(_CKVEVT_GAIN_MANPOWER_, run.CountryAddress(), amount));
}

// Posts a change and not a level. Both parties are in the payload, the running country at 22 and
// the other at 26, and SetRelation uses the same event after working out the difference.
void Relation(CCommandRun& run, const CEventCommand& c, float change)
{
    CKVEvent* e = NewCommandEvent(_CKVEVT_EXEC_RELATION_, run.CountryAddress());
    e->SetF32(14, change);
    e->SetI32(18, 0);
    e->SetU32(22, run.CountryIndex());
    e->SetI32(26, c.which);
    run.Queue(e);
}

// Turns a wanted level into the change that leads to it: from -20 to 50 posts 70. If the country
// has no diplomacy object or no relation with the other one, the current value counts as 0.
void SetRelation(CCommandRun& run, const CEventCommand& c)
{
    float current = 0.0f;
    if (run.country->diplomacy)
        if (const CRelation* r = run.country->diplomacy->GetRelation(uint32_t(c.which)))
            current = r->GetValue();
    // The difference is made a whole number before it is posted, so when the current value has a
    // fraction the result can miss the wanted level by less than one.
    Relation(run, c, static_cast<float>(CommandInt(c.value - current)));
}

// --- Cores and secession ---

void CoreEvent(CCommandRun& run, const CEventCommand& c, uint16_t type)
{
    // where above 0 picks the country whose cores or claims change; otherwise it is the running
    // one. which is the province, and the same code serves adding and removing, as the caller
    // supplies the event type.
    CCountry* target = c.whereAsRead > 0 ? CommandCountry(c.whereAsRead) : run.country;
    if (target)
        run.Send(WordByteEvent(type, Address(target), c.which, 1));
}

/** The receiving country of a secession for one province; null: skip. */
CCountry* SecessionReceiver(const CEventCommand& c, const CProvince* p)
{
    // Decided anew for each province, so one area can go to several receivers. -2 gives a province
    // to its owner and -1 to its controller, except when that is country 343.
    switch (c.whichAsRead) {
    case -2: return p->owner;
    case -1: return p->controller && p->controller->GetIndex() != kNoCountryId ? p->controller : nullptr;
    default: return CommandCountry(c.which);
    }
}

// Addressed to the country that gains the province, which therefore is not repeated in the
// payload.
void PostProvinceChange(CCommandRun& run, uint16_t type, CCountry* to, int32_t province)
{
    run.Send(WordByteEvent(type, Address(to), province, 1));
}

void SecedeOne(CCommandRun& run, const CEventCommand& c, const CProvince* p, bool group)
{
    // Everything below reads both the owner and the controller, so a province lacking either is
    // left alone.
    if (!p->owner || !p->controller)
        return;
    CCountry* r = SecessionReceiver(c, p);
    if (!r)
        return;
    CCountry* self = run.country;
    const int32_t id = int32_t(p->GetId().id);
    bool control = false;
    bool owner = false;
    switch (c.whenAsRead) {
    // With when 1 the running country gives away only what it has. If it owns a province that
    // another country controls, ownership passes and control stays where it is. Giving to itself
    // is dropped first.
    case 1:
        if (r == self)
            return;
        control = p->controller == self;
        owner = p->owner == self;
        break;
    // With when 2 the receiver gets whatever it lacks, no matter who holds it now; a province it
    // already owns and controls posts nothing.
    case 2:
        control = p->controller != r;
        owner = p->owner != r;
        break;
    default:
        // For an area or region the province must qualify: the running country controls it, the
        // country in which controls it, or the running country owns it while 343 controls it. It
        // then passes whole or not at all. A province named singly by row 27 needs no such test.
        if (group) {
            const bool qualifies = (p->owner == self && p->controller->GetIndex() == kNoCountryId) ||
                                   p->controller == self || p->controller == CommandCountry(c.which);
            control = owner = qualifies;
        } else {
            control = owner = true;
        }
        break;
    }
    // Control and ownership are separate events, so either can pass without the other. When both
    // are due, control is sent first.
    if (control)
        PostProvinceChange(run, _CKVEVT_PROVCHANGECONTROL_, r, id);
    if (owner)
        PostProvinceChange(run, _CKVEVT_PROVCHANGEOWNER_, r, id);
}

// The value is a province number for row 27, an area for 28 and a region for 29. The last argument
// to SecedeOne tells it whether to apply the extra test for groups.
void Secede(CCommandRun& run, const CEventCommand& c)
{
    const int32_t number = CommandInt(c.value);
    if (c.type == 27) {
        if (const CProvince* p = ProvinceOfId(number))
            SecedeOne(run, c, p, false);
        return;
    }
    const bool area = c.type == 28;
    // The number indexes AreaProvinces or RegionProvinces, so it is checked against the size of
    // the one that will be read.
    if (number < 0 || number >= (area ? kAreaCount : kRegionCount))
        return;
    // The receivers' handlers change the lists' provinces, not the lists: walk a copy all the same.
    std::vector<CProvince*> provinces;
    for (auto* n = (area ? AreaProvinces[number] : RegionProvinces[number]).head; n; n = n->next)
        provinces.push_back(n->value);
    for (CProvince* p : provinces)
        if (p)
            SecedeOne(run, c, p, true);
}

// --- Leaders, ministers and teams ---

void WakeLeader(CCommandRun& run, const CEventCommand& c)
{
    // An unknown leader, or one for whom no country can be found, posts nothing. The event goes to
    // the leader's country, which need not be the running one.
    CLeader* l = LeaderObject(c.which);
    CCountry* to = l ? LeaderCountry(l) : nullptr;
    if (!to)
        return;
    // This event has two ids: a null one at 14 and the leader at 20. The sleep event below carries
    // the leader at 14 instead, so the payloads are not interchangeable.
    CKVEvent* e = IdEvent(_CKVEVT_ACTIVATE_LEADER_, Address(to), kNullId);
    e->SetId(20, l->GetId());
    run.Send(e);
}

void SleepLeader(CCommandRun& run, const CEventCommand& c)
{
    CLeader* l = LeaderObject(c.which);
    CCountry* to = l ? LeaderCountry(l) : nullptr;
    if (!to)
        return;
    CKVEvent* e = IdEvent(_CKVEVT_KILL_LEADER_, Address(to), CObjectId(kKindLeader, uint32_t(c.which)));
    // Taken back, the leader's sleep waits for the scheduler's next pass, for every player.
    if (run.IsUndo())
        ScheduleEventBroadcast(e, Today());
    else
        run.Send(e);
}

void MinisterEvent(CCommandRun& run, const CEventCommand& c, uint16_t type)
{
    // The country stored in the minister decides the addressee, so a row can reach another
    // country's minister. If that index names no country, nothing is sent.
    CMinister* m = MinisterObject(c.which);
    CCountry* to = m ? CommandCountry(int32_t(m->country)) : nullptr;
    if (!to)
        return;
    // The host numbers the successors a death makes; the numbers travel with the event.
    const uint32_t successors = type == _CKVEVT_KILL_MINISTER_ ? ReserveMinisterSuccessorIds() : 0;
    // The word after the id is the reserved successor number for a death and 0 for a wake, which
    // reserves nothing. Reserving happens only after the checks above, so a row that fails them
    // uses up no numbers.
    run.Send(IdWordEvent(type, Address(to), CObjectId(kMinisterKind, uint32_t(c.which)), int32_t(successors)));
}

// Follows the minister rows in finding the addressee from the object itself, but queues the event
// and passes when along as its extra word.
void TeamEvent(CCommandRun& run, const CEventCommand& c, uint16_t type)
{
    CTechTeam* t = TeamObject(c.which);
    CCountry* to = t ? CommandCountry(t->country) : nullptr;
    if (to)
        run.Queue(IdWordEvent(type, Address(to), CObjectId(kTeamKind, uint32_t(c.which)), c.when));
}

// The event sets an absolute skill. To add, the present skill is read first, so a leader of 3 with
// value 2 is posted as 5. Only adding needs the leader object; plain setting posts the id without
// looking it up.
void LeaderSkill(CCommandRun& run, const CEventCommand& c, bool add)
{
    int32_t skill = CommandNearest(c.value);
    if (add) {
        CLeader* l = LeaderObject(c.which);
        if (!l)
            return;
        skill += l->skill;
    }
    run.Queue(IdWordEvent(_CKVEVT_SET_LEADER_SKILL_, run.CountryAddress(), CObjectId(kKindLeader, uint32_t(c.which)),
                          skill));
}

// --- Scripted events ---

CKVEvent* ExecutionRequest(const CScriptedEvent* e, uint32_t country)
{
    // Addressed to the event engine and not to a country; the country that should get the event is
    // inside the request. Each call draws one random number, so the number of calls and their
    // order affect the later draws.
    auto* request = new CKVEventExecution(_CKVEVT_EXECUTE_EVENT_, EventEngineAddress);
    request->Set(e->GetId(), CountryAddressOf(country), static_cast<uint32_t>(plat::Random()));
    return request;
}

void Trigger(CCommandRun& run, const CEventCommand& c)
{
    CScriptedEvent* e = ScriptedEventObject(c.which);
    if (!e)
        return;
    std::vector<uint32_t> countries;
    // The choices are tried in a fixed order: the province owner of the run, then the country the
    // event is bound to, then the event's all setting, and last the running country. The first
    // that applies settles the matter.
    if (run.provinceOwner) {
        countries.push_back(run.provinceOwner->GetIndex());
    } else if (e->country != 0) {
        countries.push_back(e->country);
    } else if (e->all) {
        // An event for all with a list of its own goes to just the countries listed. With an empty
        // list it goes to every index from 0 to 342 that has an entry in CountryTable.
        if (!e->countries.IsEmpty()) {
            for (auto* n = e->countries.head; n; n = n->next)
                countries.push_back(n->value);
        } else {
            for (uint32_t id = 0; id <= kLastRealCountry; ++id)
                if (CountryTable[id])
                    countries.push_back(id);
        }
    } else if (e->countries.IsEmpty() || e->countries.Contains(run.CountryIndex())) {
        // Reached when the event is neither bound to a country nor open to all. The running
        // country gets it if the list is empty or contains it; otherwise the list stays empty and
        // nothing is sent.
        countries.push_back(run.CountryIndex());
    }
    // One draw per request, in country order: the receiver seeds its target choices with it.
    for (uint32_t country : countries)
        run.SendHostOrClient(ExecutionRequest(e, country));
}

void FireEvent(CCommandRun& run, const CEventCommand& c)
{
    CScriptedEvent* e = ScriptedEventObject(c.whichAsRead);
    if (!e)
        return;
    // A negative where means the running country. Here 0 is looked up as a country, unlike in the
    // core rows, where only numbers above 0 are.
    CCountry* target = c.whereAsRead >= 0 ? CommandCountry(c.where) : run.country;
    if (!target)
        return;
    // A positive when is a delay in days: 30 schedules the request thirty days after today. Zero
    // or less sends it at once and leaves no record.
    if (c.whenAsRead > 0) {
        CGameDate date = Today();
        date.AddDays(c.whenAsRead);
        run.ScheduleHostOrClient(ExecutionRequest(e, target->GetIndex()), date);
        // The record repeats the country, event and date of the scheduled request in
        // GlobalData.queuedEvents. It must hold the same date as the schedule, or the two would
        // disagree about when the event fires.
        QueuedEventRecord record;
        record.country = target->GetIndex();
        record.eventId = static_cast<uint32_t>(c.whichAsRead);
        record.date = date;
        GlobalData.queuedEvents.AddTail(record);
    } else {
        run.SendHostOrClient(ExecutionRequest(e, target->GetIndex()));
    }
}

// Posts nothing and needs no run: it changes the event database directly on the machine that
// executes the row.
void SleepEvent(const CEventCommand& c)
{
    CScriptedEvent* e = ScriptedEventObject(c.which);
    CEventDatabase* store = GlobalData.eventDatabase;
    if (!e || !store)
        return;
    // The Contains tests keep an id from being listed twice when the row runs again.
    if (!store->GetSleptList().Contains(e->GetId()))
        store->GetSleptList().AddTail(e->GetId());
    // A slept event is also entered among the fired ones and marked done, so both the lists and
    // the event itself show it as finished.
    if (!store->GetFiredList().Contains(e->GetId()))
        store->GetFiredList().AddTail(e->GetId());
    e->done = 1;
}

// --- War, peace and politics ---

void War(CCommandRun& run, const CEventCommand& c)
{
    // The request goes to the diplomacy server with the running country and which as the two
    // sides. The three ids are null, and Route rather than Send or Queue decides how it travels.
    auto* e = new CWarSetupEvent(_CKVEVT_REQ_SETUP_WAR_, kDiplomacyServerId, kNullId, kNullId, kNullId,
                                 run.CountryIndex(), uint32_t(c.which), 1, 1);
    run.Route(e);
}

void Switch(const CEventCommand& c)
{
    if (!GameSession)
        return;
    // Copies the text without the characters +, ? and *, so "a+b" becomes "ab". The loop stops one
    // short of the buffer's size, which leaves room for the closing zero however long the text is.
    char name[kEventCommandTextSize];
    size_t n = 0;
    for (const char* s = c.text; *s && n + 1 < sizeof name; ++s)
        if (*s != '+' && *s != '?' && *s != '*')
            name[n++] = *s;
    name[n] = 0;
    // The session refuses anything but a plain name under scenarios\.
    GameSession->RequestScenarioSwitch(name, c.when, c.value > 0.0f ? 1 : 0);
}

void Songs(CCommandRun& run, const CEventCommand& c)
{
    CKVEvent* e = NewCommandEvent(_CKVEVT_CHANGE_SONGS_, run.CountryAddress());
    // The country's address is repeated inside the payload; its six bytes end at 19, so the text
    // starts at 20.
    e->SetId(14, run.CountryAddress());
    e->SetText(20, 64, c.text);
    run.Send(e);
}

// Addressed to the country in which, with the running country as the first party. Rows 101 and 102
// differ only in the action and value they pass.
void MakePuppet(CCommandRun& run, const CEventCommand& c, uint32_t action, uint32_t value)
{
    const CObjectId to = CountryAddressOf(uint32_t(c.which));
    run.Queue(new CKVEvent232(_CKVEVT_DIPLOMATIC_EVENT_, to, action, 2, run.CountryIndex(), uint32_t(c.which), value,
                              kNullId));
}

// --- Resources and units ---

void Convoy(CCommandRun& run, const CEventCommand& c)
{
    // The id is made before the convoy is requested so that the five toggle requests below can
    // name the same convoy.
    const CObjectId convoy = NewDynamicId();
    run.country->SendCreateConvoy(convoy, uint32_t(c.which), uint32_t(CommandInt(c.value)), 0, 0, 0, 0, 0);
    // The order of the table is the order of the bits in when: bit 0 is oil, bit 1 metal, bit 2
    // energy, bit 3 rare materials and bit 4 supplies.
    static const uint16_t kToggles[5] = {_CKVEVT_CONVOY_TOGGLE_OIL_, _CKVEVT_CONVOY_TOGGLE_METAL_,
                                         _CKVEVT_CONVOY_TOGGLE_ENERGY_, _CKVEVT_CONVOY_TOGGLE_RARE_MATERIALS_,
                                         _CKVEVT_CONVOY_TOGGLE_SUPPLIES_};
    // All five toggles are sent, the cleared ones with 0. A when of 5, binary 00101, turns oil and
    // energy on and the other three off.
    for (int i = 0; i < 5; ++i)
        run.QueueHostOrClient(CCountryCommands::NewConvoyRequest(kToggles[i], convoy, uint32_t((c.when >> i) & 1)));
}

void FreeProduction(CCommandRun& run, const CEventCommand& c)
{
    // transport, escort, supplies, IC, manpower, oil, energy, money, metal, rare materials
    static const int32_t kKinds[10] = {1, 2, 3, 5, 6, 4, 7, 8, 9, 10};
    CKVEvent* e = NewCommandEvent(_CKVEVT_CHANGE_OFFMAP_PRODUCTION_, run.CountryAddress());
    // The caller passes only types 87 to 96, which keeps the index within 0 to 9. Type 90 reads
    // entry 3 and posts kind 5, since the event's numbering is not the order of the rows.
    e->SetI32(14, kKinds[c.type - 87]);
    e->SetF32(18, c.value * run.Sign());
    run.Send(e);
}

// Shared payload of moving and deleting a unit. The two differ in the event type, the addressee
// and the two bytes at 20 and 21; the rest is zero or null.
void UnitRecord(CCommandRun& run, uint16_t type, const CObjectId& to, const CObjectId& unit, uint8_t a, uint8_t b)
{
    CKVEvent* e = IdEvent(type, to, unit);
    e->SetU8(20, a);
    e->SetU8(21, b);
    e->SetI32(22, 0);
    e->SetId(26, kNullId);
    run.Send(e);
}

CUnit* UnitOf(const CEventCommand& c)
{
    const int32_t number = CommandInt(c.value);
    // which becomes the 16-bit kind of the id, so larger numbers are refused: 65537 would
    // otherwise wrap to 1 and name a different object. The value is the number half.
    if (c.which <= 0 || c.which > 0xFFFF || number < 0)
        return nullptr;
    // An id that belongs to something other than a unit gives null, and both rows that call this
    // then do nothing.
    return dynamic_cast<CUnit*>(FindDynamicObject(CObjectId(uint16_t(c.which), uint32_t(number))));
}

// --- Alliances ---

void LeaveAlliance(CCommandRun& run, CCountry* leaving, uint8_t flag)
{
    CAlliance* own = leaving->GetAlliance();
    if (!own)
        return;
    CKVEvent* e = NewCommandEvent(_CKVEVT_EXEC_LEAVE_ALLIANCE_, Address(leaving));
    e->SetId(18, own->GetId());
    e->SetU32(24, own->GetLeader());
    e->SetU8(28, flag);
    run.Send(e);
}

// The addressee and the joining country are separate arguments. When a new alliance is founded,
// the event goes to the running country but names the partner as the one that joins.
void JoinAlliance(CCommandRun& run, CCountry* to, const CObjectId& alliance, uint32_t country)
{
    CKVEvent* e = NewCommandEvent(_CKVEVT_EXEC_JOIN_ALLIANCE_, Address(to));
    e->SetId(18, alliance);
    e->SetU32(24, country);
    e->SetU8(28, 0);
    run.Send(e);
}

// There are two ways in. where 1 or more asks for a faction by number; otherwise which names a
// partner, and the two countries' present alliances decide who moves.
void Alliance(CCommandRun& run, const CEventCommand& c)
{
    CCountry* self = run.country;
    const int32_t f = c.whereAsRead;
    // when 2 sets the byte of the leave event. when 1 means that, where the tests below say so, no
    // leave event is sent before the request to join.
    const uint8_t flag = c.whenAsRead == 2 ? 1 : 0;
    if (f >= 1) {
        // Numbers above 3 give no faction, and the code below then works with a null alliance id.
        CAlliance* a = f <= 3 ? FactionAlliance(f) : nullptr;
        // A faction that already has members is joined by asking its leader; the rest of this
        // branch is for one that is empty or does not exist.
        if (a && !a->members.IsEmpty()) {
            if (c.whenAsRead != 1)
                LeaveAlliance(run, self, flag);
            self->SendAllianceRequest(a->GetId(), a->GetLeader());
            return;
        }
        const CObjectId allianceId = a ? a->GetId() : kNullId;
        std::vector<CCountry*> others;
        // The other members are noted before the country leaves, as they are asked to follow it
        // afterwards. Leaving happens here whatever when says, and with the byte at 0.
        if (CAlliance* own = self->GetAlliance()) {
            for (auto* n = own->members.head; n; n = n->next)
                if (n->value != self->GetIndex())
                    if (CCountry* other = CommandCountry(int32_t(n->value)))
                        others.push_back(other);
            LeaveAlliance(run, self, 0);
        }
        // The country joins first because the requests that follow name it as the one to ask; its
        // former partners come after it into the same alliance.
        JoinAlliance(run, self, allianceId, self->GetIndex());
        for (CCountry* other : others)
            other->SendAllianceRequest(allianceId, self->GetIndex());
        return;
    }
    CCountry* partner = CommandCountry(c.which);
    if (!partner)
        return;
    CAlliance* mine = self->GetAlliance();
    CAlliance* theirs = partner->GetAlliance();
    // Partners already in one alliance need nothing. The test for mine matters, because two
    // countries without an alliance would compare equal as null.
    if (mine && mine == theirs)
        return;
    if (mine && theirs) {
        // Both are in different alliances, so one has to move. The running country moves only when
        // the partner itself leads the axis or the allies; in every other case, comintern
        // included, the partner is asked to come over.
        const bool bloc = theirs == GlobalData.axis || theirs == GlobalData.allies;
        if (theirs->GetLeader() == partner->GetIndex() && bloc) {
            if (c.whenAsRead != 1)
                LeaveAlliance(run, self, flag);
            self->SendAllianceRequest(theirs->GetId(), partner->GetIndex());
        } else {
            if (c.whenAsRead != 1)
                LeaveAlliance(run, partner, flag);
            partner->SendAllianceRequest(mine->GetId(), self->GetIndex());
        }
    } else if (mine) {
        // Only the running country has an alliance, so the partner asks to join it. No leave event
        // is needed, as the partner has nothing to leave.
        partner->SendAllianceRequest(mine->GetId(), self->GetIndex());
    } else if (theirs) {
        self->SendAllianceRequest(theirs->GetId(), partner->GetIndex());
    } else {
        // Neither side has an alliance. The id is made here so that the creating event and the
        // join below it name the same alliance; creation has to be sent first, since the join
        // refers to it.
        const CObjectId alliance = NewDynamicId();
        run.Send(new CKVEvent42B(_CKVEVT_CREATE_ALLIANCE_, run.CountryAddress(), Today(), alliance, self->GetIndex(), 0,
                                 0));
        JoinAlliance(run, self, alliance, partner->GetIndex());
        // Called after the founding events, with the partner's index first and the running
        // country's second. Row 41 makes the same call with the running country first and false as
        // the last argument.
        CDiplomacyServer::JoinWarsOf(partner->GetIndex(), self->GetIndex(), true);
    }
}

void EndGame(CCommandRun& run, const CEventCommand& c)
{
    // Only a machine with a local human has an end to show.
    if (EventCommandGameEnd)
        EventCommandGameEnd(1, CommandInt(c.value), run.event ? run.event->GetNumber() : 0);
}

}  // namespace

// True means the type belongs to this table, even if a country, leader or unit was not found and
// nothing was posted; false means it is not handled here.
bool RunPoliticsCommand(CCommandRun& run, const CEventCommand& c)
{
    CCountry* self = run.country;
    const CObjectId me = run.CountryAddress();
    // Built for every row, although which is a province only in some. Rows 14, 15, 21 and 31 use
    // it as the addressee, so their events go to the province and not to a country.
    const CObjectId whichProvince(kKindProvince, uint32_t(c.which));
    switch (c.type) {
    case 0:
        // The province's controller raises the partisans, not the running country. ControllerOf
        // passes null on, so an unknown or uncontrolled province does nothing.
        if (CCountry* controller = ControllerOf(ProvinceOfId(c.which)))
            controller->RaisePartisans(uint32_t(c.which));
        return true;
    case 1: RevoltRisk(run, c); return true;
    case 6: Alliance(run, c); return true;
    case 7: {
        CKVEvent* e = NewCommandEvent(_CKVEVT_EXEC_SET_ANNEXATION_, me);
        e->SetU32(14, self->GetIndex());
        e->SetI32(18, c.which);
        e->SetU8(22, 1);
        e->SetU8(23, c.value > 0.0f ? 1 : 0);
        run.Send(e);
        return true;
    }
    case 8: ManpowerPool(run, c); return true;
    case 9: WakeLeader(run, c); return true;
    case 10: run.Send(WordByteEvent(_CKVEVT_CHANGE_TAG_, me, c.which, 1)); return true;
    case 11: Relation(run, c, c.value); return true;
    case 12: SetRelation(run, c); return true;
    case 14: run.Queue(FloatEvent(_CKVEVT_CHANGE_MANPOWER_PROVINCE_, whichProvince, c.value)); return true;
    case 15: run.Queue(FloatEvent(_CKVEVT_CHANGE_MINE_PROVINCE_, whichProvince, c.value)); return true;
    case 17: Trigger(run, c); return true;
    case 18: FireEvent(run, c); return true;
    case 19: run.Queue(FloatWordEvent(_CKVEVT_ADD_VP_, me, c.value, 5)); return true;
    case 21: run.Queue(WordByteEvent(_CKVEVT_SET_CAPITAL_, whichProvince, c.which, 1)); return true;
    case 23: CoreEvent(run, c, _CKVEVT_ADD_CORE_); return true;
    case 24: CoreEvent(run, c, _CKVEVT_REMOVE_CORE_); return true;
    case 25: CoreEvent(run, c, _CKVEVT_ADD_CLAIM_); return true;
    case 26: CoreEvent(run, c, _CKVEVT_REMOVE_CLAIM_); return true;
    case 27: case 28: case 29: Secede(run, c); return true;
    case 30:
        // Here which is the receiving country and the value the province, the other way round from
        // the core rows. Only control changes, and none of the tests in SecedeOne apply.
        run.Send(WordByteEvent(_CKVEVT_PROVCHANGECONTROL_, CountryAddressOf(uint32_t(c.which)), CommandInt(c.value), 1));
        return true;
    case 31: run.Queue(FloatEvent(_CKVEVT_CHANGE_PROVINCE_RRISK_, whichProvince, c.value)); return true;
    case 32: SleepLeader(run, c); return true;
    case 33: MinisterEvent(run, c, _CKVEVT_KILL_MINISTER_); return true;
    case 34: MinisterEvent(run, c, _CKVEVT_WAKE_MINISTER_); return true;
    case 35: TeamEvent(run, c, _CKVEVT_SLEEP_TEAM_); return true;
    case 36: TeamEvent(run, c, _CKVEVT_WAKE_TEAM_); return true;
    case 37: SleepEvent(c); return true;
    case 38: War(run, c); return true;
    case 39:
        // setWarTarget is a hook that may be empty, in which case the row is accepted without
        // effect.
        if (ComputerOpponent.setWarTarget)
            ComputerOpponent.setWarTarget(self, c.which, 10000.0f);
        return true;
    case 40:
        // The second argument is 1 when the value is zero or negative, the reverse of the usual
        // test for a value above 0. The last one is 1 for a positive when.
        self->SendLiberateVassal(uint32_t(c.which), c.value <= 0.0f ? 1 : 0, 1, c.when > 0 ? 1 : 0);
        return true;
    case 41: CDiplomacyServer::JoinWarsOf(self->GetIndex(), uint32_t(c.which), false); return true;
    case 42: Switch(c); return true;
    case 43: Songs(run, c); return true;
    case 44: EndGame(run, c); return true;
    case 45: case 46: case 47: case 48: case 49: case 50: case 51: case 52: case 53: case 54:
        // The ten types stand for ten posts, numbered from 0 by taking away 45: row 47 changes the
        // minister of post 2. Row 55 only adds one and takes its number from the value.
        self->SendChangeMinister(uint32_t(c.type - 45), CObjectId(kMinisterKind, uint32_t(c.which)), 0);
        return true;
    case 55: self->SendAddMinister(uint32_t(CommandInt(c.value)), CObjectId(kMinisterKind, uint32_t(c.which))); return true;
    case 56:
        // Addressed to the country in which, so the running country can change another's
        // belligerence; an unknown country is skipped.
        if (CCountry* t = CommandCountry(c.which))
            run.Queue(FloatEvent(_CKVEVT_BELLIGERENCE_, Address(t), c.value));
        return true;
    case 57: {
        CKVEvent* e = WordEvent(_CKVEVT_PURGE_, me, c.which);
        e->SetI32(18, CommandNearest(c.value));
        run.Queue(e);
        return true;
    }
    case 58: run.Queue(FloatEvent(_CKVEVT_DISSENT_, me, c.value)); return true;
    case 59: run.Queue(WordEvent(_CKVEVT_REGIME_FALLS_, me, c.which)); return true;
    case 60: LeaderSkill(run, c, false); return true;
    case 61: LeaderSkill(run, c, true); return true;
    case 62:
        run.Queue(IdWordEvent(_CKVEVT_SET_MINISTER_SKILL_, me, CObjectId(kMinisterKind, uint32_t(c.which)),
                              CommandNearest(c.value)));
        return true;
    // which counts only if the row gave one. Otherwise 0 is posted, whatever the field holds.
    case 64: run.Queue(WordEvent(_CKVEVT_CIVIL_WAR_, me, c.whichGiven ? c.which : 0)); return true;
    // Rows 66 and 67 post the same event but find the technology number in different fields, value
    // here and which there. In row 67 a which of -1 posts nothing.
    case 66: run.Queue(WordEvent(_CKVEVT_GAIN_TECH_, me, CommandInt(c.value))); return true;
    case 67:
        if (c.which != -1)
            run.Queue(WordEvent(_CKVEVT_GAIN_TECH_, me, c.which));
        return true;
    case 68: run.Queue(NewCommandEvent(_CKVEVT_RESEARCH_SABOTAGED_, me)); return true;
    case 69: {
        CKVEvent* e = WordEvent(_CKVEVT_DETECT_UNITS_, me, CommandNearest(c.value));
        e->SetI32(18, c.which);
        run.Queue(e);
        return true;
    }
    case 70: run.Queue(IdEvent(_CKVEVT_REVEAL_LEADER_LOYALTY_, me, CObjectId(kKindLeader, uint32_t(c.which)))); return true;
    case 71: run.Queue(IdEvent(_CKVEVT_REVEAL_MINISTER_LOYALTY_, me, CObjectId(kMinisterKind, uint32_t(c.which)))); return true;
    case 72:
        run.Queue(IdWordEvent(_CKVEVT_SET_LEADER_LOYALTY_, me, CObjectId(kKindLeader, uint32_t(c.which)),
                              CommandNearest(c.value)));
        return true;
    case 73:
        run.Queue(IdWordEvent(_CKVEVT_SET_MINISTER_LOYALTY_, me, CObjectId(kMinisterKind, uint32_t(c.which)),
                              CommandNearest(c.value)));
        return true;
    case 79: Convoy(run, c); return true;
    // Supplies and oil pass where as the second word, while energy, metal, rare materials and
    // money pass a fixed -1, so where has no influence on those.
    case 80: run.Queue(FloatWordEvent(_CKVEVT_SUPPLIES_, me, c.value, c.where)); return true;
    case 81: run.Queue(FloatWordEvent(_CKVEVT_OIL_, me, c.value, c.where)); return true;
    case 82: run.Queue(FloatWordEvent(_CKVEVT_ENERGY_, me, c.value, -1)); return true;
    case 83: run.Queue(FloatEvent(_CKVEVT_CONVOYPOOL_, me, c.value)); return true;
    case 84: run.Queue(FloatWordEvent(_CKVEVT_METAL_, me, c.value, -1)); return true;
    case 85: run.Queue(FloatWordEvent(_CKVEVT_RARE_MATERIALS_, me, c.value, -1)); return true;
    case 86: {
        CKVEvent* e = WordEvent(_CKVEVT_PROVINCE_KEYPOINTS_, me, c.which);
        e->SetI32(18, CommandNearest(c.value));
        run.Queue(e);
        return true;
    }
    case 87: case 88: case 89: case 90: case 91: case 92: case 93: case 94: case 95: case 96:
        FreeProduction(run, c);
        return true;
    case 97: run.Queue(FloatWordEvent(_CKVEVT_MONEY_, me, c.value, -1)); return true;
    // The byte is 1 for a positive value and 0 otherwise, while access in row 100 posts 0 in every
    // case.
    case 98: run.Queue(WordByteEvent(_CKVEVT_PEACE_, me, c.which, c.value > 0.0f ? 1 : 0)); return true;
    case 100: run.Queue(WordByteEvent(_CKVEVT_ACCESS_, me, c.which, 0)); return true;
    case 101: MakePuppet(run, c, 16, 0); return true;
    case 102: MakePuppet(run, c, 7, 1); return true;
    case 103: {
        // The unit's id comes from which and value, and the new country from where. The event goes
        // to the receiving country, with the two bytes set the opposite way to a deletion.
        CUnit* u = UnitOf(c);
        CCountry* to = CommandCountry(c.where);
        if (u && to)
            UnitRecord(run, _CKVEVT_SWITCH_ALLEGIANCE_, Address(to), u->GetId(), 0, 1);
        return true;
    }
    case 104: {
        CUnit* u = UnitOf(c);
        // A deletion is addressed to the unit's owner, so a unit without one is left alone.
        if (u && u->GetOwner())
            UnitRecord(run, _CKVEVT_UNITDELETE_, Address(u->GetOwner()), u->GetId(), 1, 0);
        return true;
    }
    default: return false;
    }
}
