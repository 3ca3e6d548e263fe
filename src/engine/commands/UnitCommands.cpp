// Orders for map units, divisions and brigades.
#include <vector>

#include "combat/Combat.h"
#include "combat/CombatServer.h"
#include "core/ObjectRegistry.h"
#include "country/Country.h"
#include "database/GlobalData.h"
#include "database/UnitDatabase.h"
#include "engine/commands/CountryCommands.h"
#include "engine/EventClasses.h"
#include "engine/EventPosting.h"
#include "engine/EventTypes.h"
#include "engine/PlayerNotice.h"
#include "map/Province.h"
#include "units/Division.h"
#include "units/Unit.h"

// The downcast is unchecked, so it holds only while each CCountryCommands object is the base part
// of a CCountry. One created on its own would make every call through Self() undefined.
CCountry* CCountryCommands::Self() { return static_cast<CCountry*>(this); }
const CCountry* CCountryCommands::Self() const { return static_cast<const CCountry*>(this); }

namespace {
// Handlers run while we post, and may change the lists we walk; walk copies.
template <typename T>
std::vector<T> Snapshot(const CLinkedList<T>& list)
{
    std::vector<T> out;
    out.reserve(static_cast<size_t>(list.GetCount()));
    // Entries marked removed are left out. The copy holds plain pointers, so a loop whose events
    // may delete an object has to ask the live list before using it.
    for (const CLinkedListNode<T>* n = list.head; n; n = n->next)
        if (!n->removed)
            out.push_back(n->value);
    return out;
}

// A carrier that is moving or in battle is passed over by both searches below.
bool IsReady(const CUnit* unit) { return !unit->IsMoving() && !unit->IsInBattle(); }

// Gives null both for an unknown id and for an object that is not a division.
CDivision* FindDivision(const CObjectId& id) { return dynamic_cast<CDivision*>(FindDynamicObject(id)); }
}  // namespace

// --- Carriers ---

void CCountryCommands::SendCarrier(uint16_t type, CUnit* carrier, CUnit* landUnit)
{
    // Both units are required. The land unit's id comes first in the event and the carrier's
    // second, for loading and unloading alike.
    if (!carrier || !landUnit)
        return;
    auto* event = new CKVEvent26D(type, kUnitServerId);
    event->SetId(14, landUnit->GetId());
    event->SetId(20, carrier->GetId());
    SendEventNowHostOrClient(event);
}

// Orders the loading onto the first suitable ship in the land unit's province and returns that
// ship. A non-null result means the order was sent, not that the unit is aboard.
CUnit* CCountryCommands::SendLoadOnShip(CUnit* landUnit)
{
    if (!landUnit)
        return nullptr;
    if (const CProvince* province = landUnit->GetProvince())
        for (CUnit* unit : Snapshot(province->units)) {
            if (unit == landUnit || !unit->IsNavalUnit() || !unit->AsNavalUnit())
                continue;
            if (unit->AsNavalUnit()->CanTakeAboard(landUnit) && IsReady(unit)) {
                SendCarrier(_CKVEVT_LOAD_ON_SHIP_, unit, landUnit);
                return unit;
            }
        }
    // Reached when no ship fits and also when the land unit has no province. Only a human player
    // is told.
    if (Self()->IsHumanControlled())
        ShowPlayerNotice("NOTENOUGHROOM");
    return nullptr;
}

// Searches the land unit's own stack, where SendLoadOnShip looks through the whole province. The
// first air unit that can carry it and is ready is taken.
CUnit* CCountryCommands::SendLoadParatrooper(CUnit* landUnit)
{
    if (!landUnit)
        return nullptr;
    for (CUnit* unit : Snapshot(landUnit->stack)) {
        auto* air = unit->IsAirUnit() ? dynamic_cast<CAirUnit*>(unit) : nullptr;
        if (air && air->CanCarry(landUnit) && IsReady(air)) {
            SendCarrier(_CKVEVT_LOAD_PARATROOPER_, air, landUnit);
            return air;
        }
    }
    if (Self()->IsHumanControlled())
        ShowPlayerNotice("NOTENOUGHROOM");
    return nullptr;
}

// The caller has already picked the carrier: capacity and readiness are tested only in the
// searching variant above.
void CCountryCommands::SendLoadParatrooperInto(CUnit* carrier, CUnit* landUnit)
{
    SendCarrier(_CKVEVT_LOAD_PARATROOPER_, carrier, landUnit);
}

void CCountryCommands::SendLoadOnShipInto(CUnit* carrier, CUnit* landUnit)
{
    SendCarrier(_CKVEVT_LOAD_ON_SHIP_, carrier, landUnit);
}

void CCountryCommands::SendUnloadParatrooper(CUnit* airUnit)
{
    if (!airUnit)
        return;
    CAirUnit* air = airUnit->AsAirUnit();
    if (!air)
        return;
    // Sends one event for each carried land unit. The copy matters because a handler may take
    // units out of carriedLand while the loop runs.
    for (CUnit* unit : Snapshot(air->carriedLand))
        if (unit && unit->IsLandUnit())
            SendCarrier(_CKVEVT_UNLOAD_PARATROOPER_, airUnit, unit);
}

// --- Unit control ---

void CCountryCommands::SendSetUnitControl(CUnit* unit)
{
    if (!unit)
        return;
    // Claims the unit for this country: its own index with the byte at 24 set to 1.
    // SendGiveUnitControl uses the same event with 0 there.
    auto* event = new CKVEvent26E(_CKVEVT_SET_UNIT_CONTROL_, kUnitServerId);
    event->SetId(14, unit->GetId());
    event->SetU32(20, Self()->GetIndex());
    event->SetU8(24, 1);
    SendEventNowHostOrClient(event);
}

void CCountryCommands::SendGiveUnitControl(CUnit* unit, uint32_t otherCountry)
{
    if (!unit || otherCountry >= static_cast<uint32_t>(kCountryTableSize))
        return;
    // Control cannot be handed to a country this one is at war with. Its own index skips that
    // test, so control can be given back to itself.
    if (otherCountry != Self()->GetIndex() && Self()->IsAtWarWith(otherCountry))
        return;
    auto* event = new CKVEvent26E(_CKVEVT_SET_UNIT_CONTROL_, kUnitServerId);
    event->SetId(14, unit->GetId());
    event->SetU32(20, otherCountry);
    event->SetU8(24, 0);
    QueueEventHostOrClient(event);
}

// --- Unit requests ---

namespace {
// Fills in the defaults shared by the plain unit requests. A caller may overwrite a field before
// posting, as RouteSwitchAllegiance does with the byte at 21.
CKVEvent32* NewUnitRequest(uint16_t type, const CUnit* unit, const CObjectId& receiver)
{
    auto* event = new CKVEvent32(type, receiver);
    event->SetId(14, unit->GetId());
    event->SetU8(20, 1);
    event->SetU8(21, 0);
    event->SetU32(22, 0);
    event->SetId(26, kNullId);
    return event;
}
}  // namespace

// A null unit is ignored here, so the short wrappers below need no check of their own.
void CCountryCommands::SendUnitRequest(uint16_t type, CUnit* unit, const CObjectId& receiver, bool queued)
{
    if (!unit)
        return;
    CKVEvent32* event = NewUnitRequest(type, unit, receiver);
    if (queued)
        QueueEventBroadcast(event);
    else
        SendEventNow(event);
}

void CCountryCommands::SendRenameObject(CUnit* unit, const char* name)
{
    if (!unit || !unit->GetOwner() || !name)
        return;
    // The block is 84 bytes: the unit's id at 14 to 19, then 64 bytes of text from 20. The empty
    // parentheses zero it, so bytes not set later are 0.
    auto* block = new uint8_t[84]();
    WriteLE16(block, _CKVEVT_RENAME_OBJECT_);
    CKVEvent* event = CreateEventOfClass(_CKVEVT_RENAME_OBJECT_, block, 84);
    // Without an event nobody else holds the block, so it is freed here. Once ownsData is set the
    // event owns it, and it must not be freed here as well.
    if (!event) {
        delete[] block;
        return;
    }
    event->ownsData = 1;
    // The rename is addressed to the unit's owner, which need not be the country giving the order.
    event->SetReceiver(unit->GetOwner()->GetId());
    event->SetId(14, unit->GetId());
    event->SetText(20, 64, name);
    QueueEventBroadcast(event);
}

void CCountryCommands::SendRenameDivision(CDivision* division, const char* name)
{
    // Folds a null division and a division without owner into one test. The rest matches
    // SendRenameObject, including who owns the block.
    CCountry* by = division ? division->owner : nullptr;
    if (!by || !name)
        return;
    auto* block = new uint8_t[84]();
    WriteLE16(block, _CKVEVT_RENAME_OBJECT_);
    CKVEvent* event = CreateEventOfClass(_CKVEVT_RENAME_OBJECT_, block, 84);
    if (!event) {
        delete[] block;
        return;
    }
    event->ownsData = 1;
    event->SetReceiver(by->GetId());
    event->SetId(14, division->GetId());
    event->SetText(20, 64, name);
    QueueEventBroadcast(event);
}

void CCountryCommands::SendPrioUnit(CUnit* unit) { SendUnitRequest(_CKVEVT_PRIO_UNIT_, unit, Self()->GetId(), false); }

void CCountryCommands::SendCanUpgradeUnit(CUnit* unit)
{
    SendUnitRequest(_CKVEVT_CAN_UPGRADE_UNIT_, unit, Self()->GetId(), false);
}

void CCountryCommands::SendCanReinforceUnit(CUnit* unit)
{
    SendUnitRequest(_CKVEVT_CAN_REINFORCE_UNIT_, unit, Self()->GetId(), false);
}

void CCountryCommands::SendRequestDisbandUnit(CUnit* unit)
{
    // Unlike the other short requests here, this one is queued and goes to all sub-servers.
    SendUnitRequest(_CKVEVT_REQUEST_DISBAND_UNIT_, unit, kAllSubServersId, true);
}

// Charges the whole offensive once, up front, and then queues a start request for each unit.
void CCountryCommands::SendStartOffensive(CLinkedList<CUnit*>* units)
{
    CCountry* self = Self();
    auto* supplies = new CKVEvent22C(_CKVEVT_SUPPLIES_, self->GetId());
    // The need is negated to make it a deduction: a need of 30 is sent as -30. The oil event below
    // works the same way.
    supplies->SetF32(14, -self->GetOffensiveSuppliesNeed(units));
    supplies->SetI32(18, -1);
    QueueEventBroadcast(supplies);
    auto* oil = new CKVEvent22C(_CKVEVT_OIL_, self->GetId());
    oil->SetF32(14, -self->GetOffensiveOilNeed(units));
    oil->SetI32(18, -1);
    QueueEventBroadcast(oil);
    // A null list skips only the unit requests; the two resource events have been queued by then.
    if (!units)
        return;
    for (CUnit* unit : Snapshot(*units))
        SendUnitRequest(_CKVEVT_START_OFFENSIVE_, unit, self->GetId(), true);
}

namespace {
// The division serves its home again: model reset with its brigades, strength and organisation
// within bounds, no unit, no redeployment.
void GiveDivisionBack(CDivision* division, CCountry* home)
{
    // Called while the division still has its old owner; the line after it changes that.
    division->NoteForceInputChange();
    division->owner = home;
    // A stand-alone brigade keeps its model as it is.
    if (!division->IsStandAloneBrigade())
        division->SetModel(GlobalData.GetDivisionModel(uint32_t(division->type), division->model), kNoDivisionType, 0,
                           false, false);
    // Runs after the model reset, so it uses max_strength as it stands then: a strength of 110
    // against a maximum of 100 becomes 100. Organisation is only lifted to 0, with no upper limit
    // applied here.
    if (division->strength > division->max_strength)
        division->strength = division->max_strength;
    if (division->organisation < 0.0f)
        division->organisation = 0.0f;
    division->unit = nullptr;
    division->SetSecondRefId(kNullId);
    division->SetRedeployUnitName("");
    // The division ends up in the home's expeditionary pool. The caller must have taken it out of
    // the old pool first, or two pools would hold it.
    home->expeditionary_pool.AddTail(division);
}

// The receiver is the country that takes the unit over. The event is routed at once, so its
// handlers may change unit lists before the caller's loop goes on.
void RouteSwitchAllegiance(CUnit* unit, uint32_t country)
{
    CKVEvent32* event = NewUnitRequest(_CKVEVT_SWITCH_ALLEGIANCE_, unit, CObjectId(kKindCountry, country));
    event->SetU8(21, 1);
    RouteEventNow(event);
}
}  // namespace

// Walks the whole country table and sorts out divisions and units in both directions: what belongs
// to this country comes back from the others, and what it holds for others goes to them.
void CCountryCommands::SendSwitchAllegiance()
{
    CCountry* self = Self();
    const uint32_t selfIndex = self->GetIndex();
    for (int32_t slot = 0; slot < kCountryTableSize; ++slot) {
        CCountry* country = CountryTable[slot];
        if (!country)
            continue;
        for (CDivision* division : Snapshot(country->expeditionary_pool)) {
            if (country != self) {
                // In another country's pool, only divisions whose country_id is this country are
                // taken back, and those it already owns are left alone.
                if (division->country_id == selfIndex && division->GetOwnerIndex() != selfIndex) {
                    country->expeditionary_pool.Remove(division);
                    GiveDivisionBack(division, self);
                }
                continue;
            }
            // Also covers divisions just taken back: if this country's slot comes later in the
            // walk, they are in its pool by then and are skipped here.
            if (division->country_id == selfIndex)
                continue;
            self->expeditionary_pool.Remove(division);
            // A division whose home country cannot be found is deleted. It has already left the
            // pool, so the pool keeps no pointer to it.
            if (CCountry* home = GetCountry(division->country_id))
                GiveDivisionBack(division, home);
            else
                delete division;
        }
        for (CUnit* unit : Snapshot(country->units)) {
            // A handler of an earlier event may have deleted it.
            if (!country->units.Contains(unit))
                continue;
            CCountry* controller = unit->GetController();
            if (country != self) {
                if (controller == self) {
                    // The unit leaves its battles before it changes sides, so it does not go over
                    // while still listed in them.
                    CCombatServer::RemoveFromAllBattles(unit);
                    RouteSwitchAllegiance(unit, selfIndex);
                }
                continue;
            }
            // Every unit of this country leaves its battles, even one that does not change hands.
            CCombatServer::RemoveFromAllBattles(unit);
            // A unit controlled by another country goes to that country: with this country 3 and
            // controller 7, the event is addressed to 7. Otherwise the owner is merely told of the
            // reassignment, and only if the computer does not play it.
            if (controller && controller != self)
                RouteSwitchAllegiance(unit, controller->GetIndex());
            else if (unit->GetOwner() && !unit->GetOwner()->IsComputerControlled())
                unit->GetOwner()->OnUnitReassigned(unit);
        }
    }
}

// --- Other unit orders ---

bool CCountryCommands::SendRedeployUnit(CUnit* unit, uint32_t targetProvince)
{
    // False means nothing was posted: no unit, a bad province id or a refusal by CanRedeployUnit.
    // True says only that the order was queued.
    if (!unit || !IsValidProvinceId(static_cast<int32_t>(targetProvince)) || !Self()->CanRedeployUnit(unit))
        return false;
    auto* event = new CKVEvent22B(_CKVEVT_REDEPLOY_UNIT_, Self()->GetId());
    event->SetId(14, unit->GetId());
    event->SetU16(20, static_cast<uint16_t>(targetProvince));
    QueueEventBroadcast(event);
    return true;
}

void CCountryCommands::SendOriginalOwner(const CObjectId& unit, uint32_t countryIndex)
{
    // The unit's id is both the receiver and the first field.
    auto* event = new CKVEvent26E(_CKVEVT_SET_ORIGINAL_OWNER_, unit);
    event->SetId(14, unit);
    event->SetU32(20, countryIndex);
    event->SetU8(24, 0);
    SendEventNow(event);
}

void CCountryCommands::SendTransportFields(CUnit* army, int32_t stagingProvince, int32_t target, uint8_t invasion)
{
    if (!army)
        return;
    auto* event = new CKVEvent30D(_CKVEVT_SET_TRANSPORT_FIELDS_, army->GetId());
    event->SetIdAt14(army->GetId());
    event->SetI32At20(stagingProvince);
    event->SetI32At24(target);
    event->SetU8At28(invasion);
    SendEventNow(event);
}

// Keeps the first unit as the merge target and sends one request for each further unit: A, B, C
// gives A with B, then A with C.
void CCountryCommands::SendRequestMerge(CLinkedList<CUnit*>* units)
{
    if (!units || !units->head)
        return;
    const std::vector<CUnit*> list = Snapshot(*units);
    CUnit* first = list.front();
    for (size_t i = 1; i < list.size(); ++i) {
        CUnit* unit = list[i];
        // Requests go out at once and may change the unit list, so each unit is looked up again
        // before its id is read. The first one not found ends the loop, and the units after it are
        // not asked.
        if (!Self()->units.Contains(unit))
            break;
        // The same unit listed twice must not be merged with itself.
        if (unit == first)
            continue;
        auto* event = new CKVEvent26G(_CKVEVT_REQUEST_MERGE_, kAllSubServersId);
        event->SetId(14, first->GetId());
        event->SetId(20, unit->GetId());
        SendEventNowHostOrClient(event);
    }
}

void CCountryCommands::SendLoadNuke(CDivision* division)
{
    // The event has no payload: the division is named only as its receiver. Unloading works the
    // same way.
    if (division)
        SendEventNow(new CKVEvent14(_CKVEVT_LOAD_NUKE_, division->GetId()));
}

void CCountryCommands::SendUnloadNuke(CDivision* division)
{
    if (division)
        SendEventNow(new CKVEvent14(_CKVEVT_UNLOAD_NUKE_, division->GetId()));
}

void CCountryCommands::SendCreateUnit(uint16_t type, const CObjectId& newUnit, uint32_t province,
                                      const CObjectId& second, const char* name)
{
    if (!IsProvinceIdInMap(static_cast<int32_t>(province)))
        return;
    CKVEvent* event = nullptr;
    // Only the event class depends on the type; the fields below sit at the same offsets in all
    // three. Any type other than army or air gets the class used for fleets.
    if (type == _CKVEVT_CREATE_ARMY_)
        event = new CKVEvent100(type, Self()->GetId());
    else if (type == _CKVEVT_CREATE_AIR_)
        event = new CKVEvent100B(type, Self()->GetId());
    else
        event = new CKVEvent100C(type, Self()->GetId());
    event->SetU32(14, province);
    event->SetId(18, kNullId);
    event->SetId(24, newUnit);
    event->SetId(30, second);
    // A null name is sent as empty text. The field runs from 36 to 99 and fills the rest of the
    // 100 bytes.
    event->SetText(36, 64, name ? name : "");
    SendEventNow(event);
}

void CCountryCommands::SendCreateArmy(const CObjectId& newUnit, uint32_t province, const CObjectId& second,
                                      const char* name)
{
    SendCreateUnit(_CKVEVT_CREATE_ARMY_, newUnit, province, second, name);
}

void CCountryCommands::SendCreateAir(const CObjectId& newUnit, uint32_t province, const CObjectId& second,
                                     const char* name)
{
    SendCreateUnit(_CKVEVT_CREATE_AIR_, newUnit, province, second, name);
}

void CCountryCommands::SendCreateFleet(const CObjectId& newUnit, uint32_t province, const CObjectId& second,
                                       const char* name)
{
    SendCreateUnit(_CKVEVT_CREATE_FLEET_, newUnit, province, second, name);
}

// --- Divisions and brigades ---

void CCountryCommands::SendCreateDivision(const CObjectId& newDivision, uint8_t divisionType, uint8_t brigadeType,
                                          uint8_t model, const char* name)
{
    auto* event = new CKVEvent88(_CKVEVT_CREATE_DIVISION_, Self()->GetId());
    event->SetId(14, newDivision);
    event->SetU8(20, divisionType);
    event->SetU8(21, brigadeType);
    event->SetU8(22, model);
    // The name starts at the odd offset 23, right after three single bytes, and its 65 bytes end
    // the event at 88.
    event->SetText(23, 65, name ? name : "");
    SendEventNow(event);
}

namespace {
// One layout serves adding and removing both divisions and brigades; what a and b mean depends on
// the type. The last field is -1 in each case.
void SendDivisionChange(uint16_t type, const CObjectId& receiver, const CObjectId& a, const CObjectId& b,
                        uint16_t value)
{
    auto* event = new CKVEvent32C(type, receiver);
    event->SetId(14, a);
    event->SetId(20, b);
    event->SetU16(26, value);
    event->SetI32(28, -1);
    SendEventNow(event);
}
}  // namespace

void CCountryCommands::SendAddDivision(const CObjectId& unitId, CDivision* division)
{
    if (division)
        SendAddDivision(unitId, division->GetId());
}

// Takes bare ids and looks neither up, so the division need not be found as an object first.
void CCountryCommands::SendAddDivision(const CObjectId& unitId, const CObjectId& divisionId)
{
    SendDivisionChange(_CKVEVT_ADD_DIVISION_, Self()->GetId(), unitId, divisionId, 0);
}

void CCountryCommands::SendAddDivisionById(CDivision* division, CUnit* unit)
{
    if (division && unit)
        SendDivisionChange(_CKVEVT_ADD_DIVISION_, Self()->GetId(), unit->GetId(), division->GetId(), 0);
}

// Differs from SendAddDivisionById only in the value sent: kAddDivisionArrivesHere in place of 0.
void CCountryCommands::SendDeployIntoNewArmy(CDivision* division, CUnit* unit)
{
    if (division && unit)
        SendDivisionChange(_CKVEVT_ADD_DIVISION_, Self()->GetId(), unit->GetId(), division->GetId(),
                           kAddDivisionArrivesHere);
}

void CCountryCommands::SendRemoveDivision(CDivision* division, uint16_t value)
{
    // The division's id fills both id fields, since no unit is given.
    if (division)
        SendDivisionChange(_CKVEVT_REMOVE_DIVISION_, Self()->GetId(), division->GetId(), division->GetId(), value);
}

// Tests all the conditions before posting and stays silent on refusal, so the caller gets no sign
// that nothing was sent.
void CCountryCommands::SendAddBrigade(const CObjectId& divisionId, CDivision* brigade)
{
    CDivision* division = FindDivision(divisionId);
    if (!division || !brigade || !brigade->IsStandAloneBrigade())
        return;
    // The limit depends on the division's type. With a maximum of 1 and one brigade attached, the
    // order is refused.
    if (division->CountBrigades() >= GlobalData.GetMaxBrigades(division->GetType()))
        return;
    // A stand-alone brigade has its own type in the first slot. Zero, negative values and
    // kNoDivisionType upwards are refused before the cast to a byte, and so is a type the division
    // already has.
    const int32_t brigadeType = brigade->brigade_types[0];
    if (brigadeType <= 0 || brigadeType >= kNoDivisionType || division->HasBrigadeOfType(uint8_t(brigadeType)))
        return;
    if (!IsBrigadeAllowedForDivisionType(uint32_t(brigadeType), division->GetType()))
        return;
    SendDivisionChange(_CKVEVT_ADD_BRIGADE_, Self()->GetId(), divisionId, brigade->GetId(), 0);
}

void CCountryCommands::SendRemoveBrigade(CDivision* brigade, uint16_t value)
{
    // A fresh id goes in the first field, the place that holds the division's id when a brigade is
    // added.
    if (brigade)
        SendDivisionChange(_CKVEVT_REMOVE_BRIGADE_, Self()->GetId(), NewDynamicId(), brigade->GetId(), value);
}

void CCountryCommands::SendKillDivision(CDivision* division, CDivision* cause, uint8_t flag, uint32_t value)
{
    if (!division)
        return;
    // A naval cause is credited as the division itself, any other cause as its owning country.
    // Without a cause, flag 0 gives kDivisionKillId and any other flag leaves the null id.
    CObjectId killer = kNullId;
    if (cause)
        killer = IsNavalDivisionType(cause->GetType()) ? cause->GetId() : CObjectId(kKindCountry, cause->GetOwnerIndex());
    else if (flag == 0)
        killer = kDivisionKillId;
    auto* event = new CKVEvent32B(_CKVEVT_KILL_DIVISION_, Self()->GetId());
    event->SetId(14, division->GetId());
    event->SetId(20, killer);
    event->SetU8(26, flag);
    event->SetU32(28, value);
    SendEventNow(event);
}

void CCountryCommands::SendToConvoys(CDivision* division)
{
    if (!division)
        return;
    auto* event = new CKVEvent20B(_CKVEVT_SEND_TO_CONVOYS_, Self()->GetId());
    event->SetId(14, division->GetId());
    SendEventNow(event);
}

void CCountryCommands::SendDivisionUpgradePath(const CObjectId& divisionId, uint32_t divisionType, int32_t model,
                                               float costFactor, float timeFactor, uint8_t boost)
{
    const CDivision* division = FindDivision(divisionId);
    if (!division)
        return;
    // Both types are reduced to base types for comparison, but the event carries divisionType as
    // the caller gave it.
    const int32_t own = GetDivisionBaseType(division->GetType());
    const int32_t target = GetDivisionBaseType(divisionType);
    // Base types below 12 count as land, 12 to 20 as air and from 21 as naval. A move from 14 to
    // 18 passes, while 5 to 14 is refused. Only an air division may have kNoDivisionType as its
    // target.
    const bool land = own < 12 && target < 12;
    const bool air = own >= 12 && own <= 20 && ((target >= 12 && target <= 20) || target == kNoDivisionType);
    const bool naval = own >= 21 && own != kNoDivisionType && target >= 21 && target != kNoDivisionType;
    // A negative model skips the family test, so such a change is sent whatever the two types are.
    if (model >= 0 && !land && !air && !naval)
        return;
    auto* event = new CKVEvent38B(_CKVEVT_DIV_UPGRADE_PATH_CHANGE_, Self()->GetId());
    event->SetId(14, divisionId);
    event->SetU32(20, divisionType);
    event->SetI32(24, model);
    event->SetF32(28, costFactor);
    event->SetF32(32, timeFactor);
    event->SetU8(36, boost);
    SendEventNow(event);
}
