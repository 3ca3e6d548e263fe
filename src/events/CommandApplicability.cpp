// Whether a command applies now: its trigger, its targets, and a change that makes sense. Reads
// the world only; every id from the file is checked before a table is read with it.
#include "events/EventCommandExecutor.h"

#include "core/ObjectRegistry.h"
#include "core/Rounding.h"
#include "country/Country.h"
#include "country/CountryTable.h"
#include "country/diplomacy/Alliance.h"
#include "country/diplomacy/Diplomacy.h"
#include "country/diplomacy/Treaty.h"
#include "database/GlobalData.h"
#include "database/Minister.h"
#include "database/TechTeam.h"
#include "database/UnitDatabase.h"
#include "events/EventCommand.h"
#include "events/ScriptedEvent.h"
#include "map/Geography.h"
#include "map/Province.h"
#include "net/DirectPlaySession.h"
#include "scenario/GameSession.h"
#include "units/Division.h"
#include "units/Leader.h"
#include "units/Unit.h"

namespace {

constexpr uint16_t kKindMinisterObject = 9;
constexpr uint16_t kKindTeamObject = 10;
constexpr uint32_t kNoCountryController = 343;
// These three are inclusive last numbers, counted from 1, as RemoveUnitsApplies tests them;
// SecedeGroupApplies bounds its areas and regions by exclusive counts from 0 instead.
constexpr int32_t kLastAreaNumber = 605;
constexpr int32_t kLastRegionNumber = 151;
constexpr int32_t kLastContinentNumber = 6;

CCountry* Country(int32_t id) { return id >= 0 && id < kCountryTableSize ? CountryTable[id] : nullptr; }

/** 1 <= id < count: a record of the table. */
CProvince* Province(int32_t id) { return ProvinceAt(id); }

/** On the map: a record of the table that is not left out of play. */
CProvince* MapProvince(int32_t id)
{
    CProvince* p = ProvinceAt(id);
    return p && !p->ignored ? p : nullptr;
}

// The relation is read from the first country's own diplomacy, so the order of the arguments
// matters: swapping them reads the other country's record. Null when either country or the
// diplomacy is absent.
CRelation* RelationOf(const CCountry* from, const CCountry* toward)
{
    return from && toward && from->diplomacy ? from->diplomacy->GetRelation(toward->GetIndex()) : nullptr;
}

CLeader* Leader(int32_t id) { return id >= 0 ? FindLeaderById(CObjectId(kKindLeader, uint32_t(id))) : nullptr; }

CMinister* Minister(int32_t id)
{
    // The cast yields null both when nothing is registered under the id and when the object found
    // is of another class, so one test by the caller covers both.
    return id >= 0 ? dynamic_cast<CMinister*>(FindDynamicObject(CObjectId(kKindMinisterObject, uint32_t(id)))) : nullptr;
}

CTechTeam* Team(int32_t id)
{
    return id >= 0 ? dynamic_cast<CTechTeam*>(FindDynamicObject(CObjectId(kKindTeamObject, uint32_t(id)))) : nullptr;
}

bool TechnologyExists(int32_t id)
{
    return id >= 0 && FindRegisteredObject(CObjectId(kKindDatabaseObject, uint32_t(id))) != nullptr;
}

/** (which, int(value)) in the dynamic registry; which names the kind, so a kind of 0 names nothing. */
CDynamicReceiver* DynamicObject(int32_t kind, float value)
{
    const int32_t number = TruncateToInt(value);
    // The kind has to fit the 16 bits of the id: unchecked, 65537 would be cut to 1 and name an
    // object of another kind. A value of 57.9 asks for number 57.
    if (kind <= 0 || kind > 0xFFFF || number < 0)
        return nullptr;
    return FindDynamicObject(CObjectId(uint16_t(kind), uint32_t(number)));
}

// For division and unit commands which holds the object's kind and value its number, the pair
// PrepareCommands writes when it resolves a target. An object of another class gives null.
CDivision* Division(const CEventCommand& c) { return dynamic_cast<CDivision*>(DynamicObject(c.which, c.value)); }

CUnit* Unit(const CEventCommand& c) { return dynamic_cast<CUnit*>(DynamicObject(c.which, c.value)); }

bool HasUnits(const CCountry* e) { return e && !const_cast<CCountry*>(e)->units.IsEmpty(); }

bool Contains(const CLinkedList<uint32_t>& list, int32_t id) { return id >= 0 && list.Contains(uint32_t(id)); }

bool OwnedBy(const CProvince* p, const CCountry* c) { return p && c && p->owner == c; }

bool ControlledBy(const CProvince* p, const CCountry* c) { return p && c && p->controller == c; }

/** The core and claim target: country where as read when above 0, else the event's. */
CCountry* CoreTarget(const CEventCommand& c, CCountry* e) { return c.whereAsRead > 0 ? Country(c.whereAsRead) : e; }

CAlliance* FactionAlliance(int32_t faction)
{
    switch (faction) {
    case 1: return GlobalData.axis;
    case 2: return GlobalData.allies;
    case 3: return GlobalData.comintern;
    default: return nullptr;
    }
}

bool IsComputerLed(const CCountry* c)
{
    return c && CountryControllerKind[c->GetIndex()] == kControllerComputer;
}

/** The country of the open network session's first player slot; -1 outside such a game. */
int32_t FirstSlotCountry()
{
    if (!IsMultiplayerGame() || !DirectPlaySession)
        return -1;
    return DirectPlaySession->players[0].country;
}

// when sets how strictly players are kept out: 0 accepts a computer-led country alone, 1 adds
// those that are neither the local human's nor the first slot's, 2 bars just the first slot's
// country in a network game, and other values accept any country that exists. A computer-led
// country passes in each case.
bool InheritApplies(const CEventCommand& c)
{
    CCountry* w = Country(c.which);
    if (!w)
        return false;
    const int32_t id = static_cast<int32_t>(w->GetIndex());
    switch (c.when) {
    case 0: return IsComputerLed(w);
    case 1: return IsComputerLed(w) || (!w->IsLocalHuman() && id != FirstSlotCountry());
    case 2: return IsComputerLed(w) || !IsMultiplayerGame() || !DirectPlaySession || id != FirstSlotCountry();
    default: return true;
    }
}

/** A province of a secession command, by the as-read when; named: a country was given or reused. */
bool SecessionPasses(const CEventCommand& c, const CProvince* p, CCountry* e, bool named, CCountry* w)
{
    // w may be null here when no country is named; OwnedBy and ControlledBy then answer false. The
    // default case reads p->controller directly, so callers must drop provinces without a
    // controller first.
    switch (c.whenAsRead) {
    case 1: return named && w != e && (OwnedBy(p, e) || ControlledBy(p, e));
    case 2: return w && !(OwnedBy(p, w) && ControlledBy(p, w));
    default:
        return (OwnedBy(p, e) && p->controller->GetIndex() == kNoCountryController) || ControlledBy(p, e) ||
               ControlledBy(p, w);
    }
}

bool SecedeProvinceApplies(const CEventCommand& c, CCountry* e, bool named, CCountry* w)
{
    const CProvince* p = Province(TruncateToInt(c.value));
    if (!p || !p->owner || !p->controller)
        return false;
    // Without a named country the test is whether owner and controller differ. For -1 a province
    // controlled by country 343 is refused even if its owner differs; for other unnamed values,
    // such as -2, the difference is enough.
    if (!named) {
        if (c.whichAsRead == -1 && p->controller->GetIndex() == kNoCountryController)
            return false;
        return p->controller != p->owner;
    }
    if (c.whenAsRead == 1)
        return w != e && (OwnedBy(p, e) || ControlledBy(p, e));
    return SecessionPasses(c, p, e, named, w);
}

bool SecedeGroupApplies(const CEventCommand& c, CCountry* e, bool named, CCountry* w)
{
    const int32_t number = TruncateToInt(c.value);
    const bool area = c.type == 28;
    if (number < 0 || number >= (area ? kAreaCount : kRegionCount))
        return false;
    const CLinkedList<CProvince*>& provinces = area ? AreaProvinces[number] : RegionProvinces[number];
    for (auto* n = provinces.head; n; n = n->next) {
        const CProvince* p = n->value;
        // Provinces lacking an owner or controller are skipped, not failed, since one province
        // that passes is enough for the whole area or region. An empty list gives false.
        if (!p || !p->owner || !p->controller)
            continue;
        if (!named && p->controller != p->owner)
            return true;
        if (SecessionPasses(c, p, e, named, w))
            return true;
    }
    return false;
}

bool SecessionApplies(const CEventCommand& c, CCountry* e)
{
    // -3 counts as named because PrepareCommands puts the event's own country into which for it.
    // The as-read value decides, while the country itself is taken from the resolved which; a
    // named country that does not exist refuses the command.
    const bool named = c.whichAsRead >= 0 || c.whichAsRead == -3;
    CCountry* w = Country(c.which);
    if (named && !w)
        return false;
    return c.type == 27 ? SecedeProvinceApplies(c, e, named, w) : SecedeGroupApplies(c, e, named, w);
}

bool AllianceApplies(const CEventCommand& c, CCountry* e)
{
    const int32_t f = c.whereAsRead;
    // where as read chooses between two forms: 1 to 3 test against a faction's alliance, 0 or
    // below against the country in which, and above 3 nothing applies.
    if (f >= 1 && f <= 3) {
        CAlliance* a = FactionAlliance(f);
        // A faction with no alliance, or one without members, has neither a leader to be at war
        // with nor a member list to be found in, so the command passes at once.
        if (!a || a->members.IsEmpty())
            return true;
        if (a->members.Contains(e->GetIndex()))
            return false;
        return !e->IsAtWarWith(a->GetLeader());
    }
    if (f > 3)
        return false;
    CCountry* w = Country(c.which);
    return w && !e->IsAlliedWith(w->GetIndex()) && !e->IsInSameAlliance(w->GetIndex()) &&
           !e->IsAtWarWith(w->GetIndex());
}

bool AllianceLeaderApplies(const CEventCommand& c, CCountry* e)
{
    CCountry* leader = c.which == 0 ? e : Country(c.which);
    if (!leader)
        return false;
    const uint32_t id = leader->GetIndex();
    // With where 0 the alliance is the one the country is in now; with 1 to 3 the country must
    // already belong to that faction's alliance. In both, a country that leads already is refused,
    // as nothing would change. Other values of where pass unchecked.
    if (c.whereAsRead == 0) {
        CAlliance* own = leader->GetAlliance();
        return own && own->GetLeader() != id;
    }
    if (c.whereAsRead >= 1 && c.whereAsRead <= 3) {
        CAlliance* a = FactionAlliance(c.whereAsRead);
        return a && a->IsMember(id) && a->GetLeader() != id;
    }
    return true;
}

bool Joins(const CTreaty& t, uint32_t a, uint32_t b)
{
    return (t.GetFirstCountry() == a && t.GetSecondCountry() == b) || (t.GetFirstCountry() == b && t.GetSecondCountry() == a);
}

bool HasTradeTreaty(const CCountry* a, const CCountry* b)
{
    for (auto* n = GlobalData.treaties.head; n; n = n->next) {
        const CTreaty* t = n->value;
        if (t && t->GetType() == kTreatyTrade && Joins(*t, a->GetIndex(), b->GetIndex()))
            return true;
    }
    return false;
}

bool LeaderCommands(const CLeader* l) { return l && (l->unit || l->IsPlaceholder()); }

bool RemoveUnitsApplies(const CEventCommand& c)
{
    if (c.where >= 0 && !Country(c.where))
        return false;
    const int32_t v = TruncateToInt(c.value);
    // when decides what value numbers: 0 a province on the map, 1 an area from 1 to 605, 2 a
    // region from 1 to 151, 3 a continent from 1 to 6. A value of 0.9 truncates to 0 and is
    // refused in all four.
    switch (c.when) {
    case 0:
        if (!MapProvince(v))
            return false;
        break;
    case 1:
        if (v <= 0 || v > kLastAreaNumber)
            return false;
        break;
    case 2:
        if (v <= 0 || v > kLastRegionNumber)
            return false;
        break;
    case 3:
        if (v <= 0 || v > kLastContinentNumber)
            return false;
        break;
    default: return false;
    }
    if (!c.IsUnitKind() && c.which < 0)
        return false;
    return c.which <= DivisionTypeCount;
}

bool ConstructApplies(const CEventCommand& c) { return MapProvince(c.where) && c.which >= 1 && c.which <= 10; }

// One case per command type or group of types, with cw looked up in advance from which. Where
// which is a province, leader or other id, cw means nothing and is not read. Types without a case
// pass by the default.
bool TargetsApply(const CEventCommand& c, CCountry* e)
{
    const int32_t w = c.which;
    CCountry* cw = Country(w);
    switch (c.type) {
    case 0: {
        const CProvince* p = MapProvince(w);
        // The event's country has to own the province just when which was not given as a positive
        // id and when is 0; a province written out in the event may belong to anyone.
        return p && p->owner && (c.whichAsRead > 0 || c.when != 0 || OwnedBy(p, e));
    }
    case 14: case 86: case 74: case 75: case 76: case 77: case 78: {
        const CProvince* p = MapProvince(w);
        return p && p->owner && OwnedBy(p, e);
    }
    case 31: return OwnedBy(MapProvince(w), e);
    case 21: return OwnedBy(Province(w), e);
    case 273: return ControlledBy(MapProvince(w), e);
    case 30: return cw && ControlledBy(Province(TruncateToInt(c.value)), e);
    case 218: return ConstructApplies(c);
    case 23: case 25: {
        CCountry* t = CoreTarget(c, e);
        // A core or claim must be absent for 23 and 25 and present for 24 and 26, so a command
        // that would change nothing does not apply.
        return t && !Contains(c.type == 23 ? t->core_provinces : t->claimed_provinces, w);
    }
    case 24: case 26: {
        CCountry* t = CoreTarget(c, e);
        return t && Contains(c.type == 24 ? t->core_provinces : t->claimed_provinces, w);
    }
    case 310: case 311: case 312: case 313: case 314: case 315: case 316: case 317:
        return w != 0 && CoreTarget(c, e);
    case 27: case 28: case 29: return SecessionApplies(c, e);
    case 5: case 11: case 12: case 20: case 101: case 102: case 247: case 248: return cw != nullptr;
    case 99: return c.whichGiven == 0 || cw;
    case 10: case 40: return !cw;
    case 38: return cw && e->CanDeclareWarOn(uint32_t(w), true);
    case 39: return IsComputerLed(e);
    case 41: {
        const CRelation* r = RelationOf(e, cw);
        return cw && r && !r->at_war;
    }
    case 98: {
        // The record read is that of which toward the event's country, the opposite direction to
        // case 41; case 243 takes either, by when.
        const CRelation* r = RelationOf(cw, e);
        return r && r->at_war;
    }
    case 100: {
        const CRelation* r = RelationOf(cw, e);
        return r && !r->military_access;
    }
    case 243: {
        const CRelation* r = c.when == 1 ? RelationOf(e, cw) : RelationOf(cw, e);
        return r && r->military_access;
    }
    case 241: return e->diplomacy && e->diplomacy->puppet_master != 0;
    case 242: return cw && cw->diplomacy && cw->diplomacy->puppet_master == e->GetIndex();
    case 244: case 245: {
        CCountry* cr = Country(c.where);
        const CRelation* r = RelationOf(cw, cr);
        return r && (c.type == 244 ? !r->IsGuaranteed() : r->IsGuaranteed());
    }
    case 251: case 252: {
        CCountry* cr = Country(c.where);
        const CRelation* r = RelationOf(cw, cr);
        return r && (c.type == 251 ? !r->non_aggression : r->non_aggression != 0);
    }
    case 253: {
        CCountry* cr = Country(c.where);
        return cw && cr && HasTradeTreaty(cw, cr);
    }
    case 254: case 293: return cw && Country(c.where);
    case 292: case 294: return Country(c.where) != nullptr;
    case 66: return cw && c.value >= 1.0f;
    case 67: return w >= 1;
    case 236: return w >= 0 && TechnologyExists(w);
    case 237: return w >= 0;
    case 267: return TechnologyExists(w);
    case 6: return AllianceApplies(c, e);
    case 238: return e->GetAlliance() != nullptr;
    case 239: return AllianceLeaderApplies(c, e);
    case 240: return c.whereAsRead >= 1 && c.whereAsRead <= 3;
    case 7: return InheritApplies(c);
    case 221: case 222: case 224: {
        const CDivision* d = Division(c);
        // Being found in the registry is not enough: a division with owner index 0 or on the
        // sunk_ships list is refused. Case 223 drops the second test.
        return d && d->GetOwnerIndex() != 0 && !GlobalData.sunk_ships.Contains(const_cast<CDivision*>(d));
    }
    case 223: {
        const CDivision* d = Division(c);
        return d && d->GetOwnerIndex() != 0;
    }
    case 280: case 281: {
        const CDivision* d = Division(c);
        return d && (c.type == 280 ? !d->IsLocked() : d->IsLocked());
    }
    case 104: return w >= 1 && Unit(c) && HasUnits(e);
    case 103: return Country(c.where) && w >= 1 && Unit(c) && HasUnits(e);
    case 9: {
        const CLeader* l = Leader(w);
        return LeaderCommands(l) && l->dormant && !l->inactive;
    }
    case 32: {
        const CLeader* l = Leader(w);
        return LeaderCommands(l) && !l->dormant && !l->inactive;
    }
    case 60: case 61: case 72: return Leader(w) != nullptr;
    case 33: case 45: case 46: case 47: case 48: case 49: case 50: case 51: case 52: case 53: case 54: case 55:
        return Minister(w) != nullptr;
    case 34: {
        const CLinkedList<CObjectId>* dormant = GlobalData.GetDormantMinisters();
        return Minister(w) && dormant && dormant->Contains(CObjectId(kKindMinisterObject, uint32_t(w)));
    }
    case 35: case 36: return Team(w) != nullptr;
    case 304: return RemoveUnitsApplies(c);
    default: return true;
    }
}

}  // namespace

// The tests run in a set order: trigger, sign of which, type range, event country, then targets. A
// which still negative after PrepareCommands means no target was resolved, so the command is
// refused; secession is exempt since it can work with no country named.
bool IsEventCommandApplicable(const CScriptedEvent& event, const CEventCommand& command)
{
    CCountry* e = event.currentCountry;
    if (command.hasTrigger && !const_cast<CTriggerAnd&>(command.trigger).Evaluate(e))
        return false;
    const int32_t type = command.type;
    if (command.which < 0 && type != 27 && type != 28 && type != 29)
        return false;
    // Types outside the range of codes pass before the country is asked for, which is what lets
    // the filler command of type -1 added by IsActionAvailable make its action available.
    if (type < 0 || type >= kCommandCodeCount)
        return true;
    // Every target is counted from the event's country; without one nothing can apply.
    if (!e)
        return false;
    return TargetsApply(command, e);
}
