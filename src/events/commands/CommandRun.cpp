/*
 * Builds the events that command rows post and picks how each one travels. A row takes a blank
 * event from NewCommandEvent, writes its fields at fixed byte offsets and hands it to one of the
 * run's delivery methods; in load mode they all route it here at once. The lookups turn command
 * codes into the numbers those fields carry, by searching the tables of CommandTables. The two
 * unit posters at the end join these parts and can turn one row into many events.
 */
#include "events/commands/CommandRun.h"

#include <algorithm>
#include <cstring>

#include "core/Rounding.h"
#include "country/Country.h"
#include "country/CountryTable.h"
#include "database/GlobalData.h"
#include "database/UnitDatabase.h"
#include "engine/EventCatalogue.h"
#include "engine/EventClasses.h"
#include "engine/EventPosting.h"
#include "events/EventCommand.h"
#include "events/commands/CommandTables.h"

void CCommandRun::Send(CKVEvent* e) const { IsLoad() ? (void)RouteEventNow(e) : (void)SendEventNow(e); }

void CCommandRun::Queue(CKVEvent* e) const
{
    if (IsLoad())
        RouteEventNow(e);
    else
        QueueEventBroadcast(e);
}

void CCommandRun::SendHostOrClient(CKVEvent* e) const
{
    IsLoad() ? (void)RouteEventNow(e) : (void)SendEventNowHostOrClient(e);
}

void CCommandRun::QueueHostOrClient(CKVEvent* e) const
{
    if (IsLoad())
        RouteEventNow(e);
    else
        QueueEventHostOrClient(e);
}

// While loading, the date is ignored and the event takes effect at once.
void CCommandRun::ScheduleHostOrClient(CKVEvent* e, const CGameDate& date) const
{
    if (IsLoad())
        RouteEventNow(e);
    else
        ScheduleEventHostOrClient(e, date);
}

void CCommandRun::Route(CKVEvent* e) const { RouteEventNow(e); }

CObjectId CCommandRun::CountryAddress() const { return CountryAddressOf(CountryIndex()); }

// Without a country the index is 0, so CountryAddress then names country 0 rather than a null id.
uint32_t CCommandRun::CountryIndex() const { return country ? country->GetIndex() : 0; }

CObjectId CountryAddressOf(uint32_t countryIndex) { return CObjectId(kKindCountry, countryIndex); }

// The range test comes before the table is read; an entry inside the range may still be null, so
// callers test the result.
CCountry* CommandCountry(int32_t id) { return id >= 0 && id < kCountryTableSize ? CountryTable[id] : nullptr; }

float CountryConstant(uint32_t n) { return GlobalData.misc.At(MiscSection::Country, int(n)); }

int32_t CommandInt(float value) { return TruncateToInt(value); }

// 2.5 gives 2 and 3.5 gives 4, where CommandInt gives 2 and 3.
int32_t CommandNearest(float value) { return RoundHalfEven(value); }

CKVEvent* NewCommandEvent(uint16_t type, const CObjectId& receiver)
{
    // The generic size wins; the catalogue is asked only when there is none, and only for a type
    // inside its bounds.
    uint32_t size = static_cast<uint32_t>(GenericEventSize(type));
    if (size == 0 && type < kEventTypeCount)
        size = kEventCatalogue[type].size;
    // A type with no size in either place still gets room for the header.
    size = std::max<uint32_t>(size, CEventData::kHeaderSize);
    // The class the receiving side builds, so that a copy sent to the network keeps its size.
    auto* block = new uint8_t[size]();
    // The class is chosen by the type the block holds.
    WriteLE16(block + CEventData::kTypeOffset, type);
    CKVEvent* e = CreateEventOfClass(type, block, static_cast<uint16_t>(size));
    // Only a failed build leaves the block to be freed here; the fallback event is made from the
    // type and receiver alone.
    if (!e) {
        delete[] block;
        e = new CCatalogueEvent(type, receiver);
    }
    e->SetType(type);
    e->SetReceiver(receiver);
    e->network = 0;
    e->local = 1;
    return e;
}

CKVEvent* NewReactivateTechEvent(const CObjectId& receiver, uint32_t technology)
{
    // The id fills bytes 14 to 17, the end of the 18 bytes the size table gives for 383.
    CKVEvent* e = NewCommandEvent(383, receiver);
    e->SetU32(14, technology);
    return e;
}

namespace {

// Returns -1 for a missing code because 0 is a real number here: code 105 posts attribute 0. The
// search is linear, so the tables need no order.
int32_t FindNumber(const CommandNumber* table, int count, int32_t code)
{
    for (int i = 0; i < count; ++i)
        if (table[i].code == code)
            return table[i].number;
    return -1;
}

}  // namespace

int32_t UnitAttributeOfCode(int32_t code) { return FindNumber(kUnitAttributeTable, kUnitAttributeCount, code); }

int32_t UnitModifierOfCode(int32_t code) { return FindNumber(kUnitModifierTable, kUnitModifierCount, code); }

bool IsLoadTimeCommand(int32_t type)
{
    return std::find(kLoadTimeCommandTypes, kLoadTimeCommandTypes + kLoadTimeCommandCount, type) !=
           kLoadTimeCommandTypes + kLoadTimeCommandCount;
}

int32_t GenericEventSize(int32_t type)
{
    const int32_t size = FindNumber(kGenericEventSizes, kGenericEventCount, type);
    // Turns the -1 of a missing type into 0, which NewCommandEvent tests for; cast to unsigned, -1
    // would become a huge size.
    return size < 0 ? 0 : size;
}

bool DivisionClassMatches(int32_t unitKind, int32_t divisionClass)
{
    // Class 140 lies above 20 but counts as air, so the naval case has to exclude it: 11 is land,
    // 12 air, 21 naval, 140 air.
    const bool air = (divisionClass >= 12 && divisionClass <= 20) || divisionClass == 140;
    switch (unitKind) {
    case 0: return divisionClass < 12;
    case 1: return divisionClass > 20 && divisionClass != 140;
    case 2: return air;
    default: return false;
    }
}

namespace {

// Keeps the loops over division types within the slots, whatever count was loaded.
int32_t DivisionTypeTotal() { return std::clamp(DivisionTypeCount, 0, kUnitTypeSlots); }

void PostValueUpdate(CCommandRun& run, uint16_t type, float value, int32_t when, int32_t which, int32_t attribute,
                     int32_t where)
{
    CKVEvent* e = NewCommandEvent(type, run.CountryAddress());
    e->SetF32(14, value);
    e->SetI32(18, when);
    e->SetI32(22, which);
    e->SetI32(26, attribute);
    e->SetU8(30, where != 0 ? 1 : 0);
    run.Send(e);
}

void PostModifier(CCommandRun& run, float value, int32_t type, int32_t modifier)
{
    CKVEvent* e = NewCommandEvent(_CKVEVT_UNIT_MODIFIER_, run.CountryAddress());
    e->SetF32(14, value);
    e->SetI32(18, type);
    e->SetI32(22, modifier);
    run.Send(e);
}

}  // namespace

void PostUnitValueUpdate(CCommandRun& run, const CEventCommand& c, int32_t attribute)
{
    const float value = c.value * run.Sign();
    if (c.IsBrigade()) {
        PostValueUpdate(run, _CKVEVT_UPDATE_EXTRA_VALUE_, value, c.when, c.which, attribute, c.where);
    } else if (!c.IsUnitKind()) {
        PostValueUpdate(run, _CKVEVT_UPDATE_DIVISION_VALUE_, value, c.when, c.which, attribute, c.where);
    } else {
        // A unit kind becomes one event per division type of that class, so the event carries the
        // type index i and not the kind.
        for (int32_t i = 0; i < DivisionTypeTotal(); ++i)
            if (DivisionClassMatches(c.which, DivisionBaseTypes[i]))
                PostValueUpdate(run, _CKVEVT_UPDATE_DIVISION_VALUE_, value, c.when, i, attribute, c.where);
    }
}

void PostUnitModifier(CCommandRun& run, const CEventCommand& c, int32_t modifier)
{
    const float value = c.value * run.Sign();
    if (c.IsUnitKind()) {
        for (int32_t i = 0; i < DivisionTypeTotal(); ++i)
            if (DivisionClassMatches(c.which, DivisionBaseTypes[i]))
                PostModifier(run, value, i, modifier);
    } else if (c.IsBrigade()) {
        // Brigades are shifted up by kNoUnitType so that one field can hold division types and
        // brigades without overlap.
        PostModifier(run, value, c.which + kNoUnitType, modifier);
    } else {
        PostModifier(run, value, c.which, modifier);
    }
}
