// The saved blocks of production items: their keys, checks and completion from the owner.
#include <algorithm>
#include <cmath>

#include "core/Log.h"
#include "core/ObjectId.h"
#include "core/ObjectRegistry.h"
#include "core/ScriptNode.h"
#include "core/ScriptToken.h"
#include "core/StatementReader.h"
#include "core/TextUtilities.h"
#include "country/Country.h"
#include "database/ConvoyCosts.h"
#include "database/GlobalData.h"
#include "database/UnitDatabase.h"
#include "engine/GameTimer.h"
#include "scenario/ScenarioInfo.h"
#include "scenario/ScriptHelpers.h"
#include "units/BuildingKind.h"
#include "units/Development.h"
#include "units/UnitTypeTokens.h"

namespace {

// The values index the two name tables below, so their order must match. Each Read passes the kind
// of its own class, and the casts in DevComplete and DevReadBlock rely on that.
enum DevBlockKind { kDevBlockDivision, kDevBlockBrigade, kDevBlockProvince, kDevBlockConvoy };

constexpr const char* kDevConflictNames[4] = {"Div.", "Brig.", "Prov.", "Convoy"};
constexpr const char* kDevWarningNames[4] = {"division", "brigade", "province", "convoy"};
// What the type lookups give for a keyword they don't know; also the default division_type of a
// new division item.
constexpr uint32_t kDevNoType = 140;
constexpr uint16_t kDevelopmentIdKind = 4712;

// Keyword numbers used for both reading and writing. The brigade model keys and the extra keys
// each start a run of four consecutive numbers, which the slot arithmetic counts on.
enum : int32_t {
    kDevKeyHalted = 123, kDevKeyCost = 192, kDevKeyName = 233, kDevKeyLocation = 244, kDevKeyDate = 253,
    kDevKeyUpgrade = 277, kDevKeySpeed = 426, kDevKeyManpower = 435, kDevKeyExtra = 526, kDevKeyUnitcost = 533,
    kDevKeySize = 572, kDevKeyState = 587, kDevKeyProgress = 662, kDevKeyTotalProgress = 663, kDevKeyDone = 664,
    kDevKeyDays = 665, kDevKeyDaysForFirst = 666, kDevKeyGearingBonus = 667, kDevKeyModel = 833,
    kDevKeyBrigadeModel = 834, kDevKeyNewModel = 866, kDevKeyBrigadeModel1 = 1298, kDevKeyExtra1 = 1303,
    kDevKeyId = 1315,
};

int32_t DevInt(const CStatementReader& reader) { return TextToInt(reader.rhs.text); }
float DevFloat(const CStatementReader& reader) { return float(ParseDouble(reader.rhs.text)); }

// The format must take the value text, the file name and the line number, in that order.
void DevError(const char* format, const char* value, const CStatementReader& reader)
{
    LogDebug(format, value, reader.FileName(), reader.MessageLine());
    ++ExternalErrorCount;
}

// Skips a block value the reader does not take.
void DevSkipValue(CStatementReader& reader)
{
    if (ValueIsBlock(reader))
        SkipScriptBlock(reader);
}

// A value that is no block, can't be read or is null leaves the id alone; an item that still has
// none at the end of its block is then given a new one.
void DevTakeId(CDevelopment& item, CStatementReader& reader, int32_t kind)
{
    CObjectId id;
    if (!ValueIsBlock(reader) || ReadObjectId(id, reader) != 0 || id.IsNull())
        return;
    // An id already in use is never taken over: the item gets a fresh one at its closing brace.
    const CDynamicReceiver* holder = FindDynamicObject(id);
    // The item itself may already hold the id, as when the key comes twice. SetId is tried only
    // when nobody else holds it, and its refusal counts as a conflict too.
    if ((holder && holder != &item) || !item.SetId(id)) {
        if (ErrorDialogSwitch)
            CriticalError("ID conflict (type = %d id =%d) at %s %d.", int(id.kind), int(id.id), reader.FileName(),
                          reader.MessageLine());
        else {
            LogDebug("\tERROR : %s development ID conflict (type = %d id =%d) at %s %d.\n", kDevConflictNames[kind],
                     int(id.kind), int(id.id), reader.FileName(), reader.MessageLine());
            ++ExternalErrorCount;
        }
    }
}

// The keys every kind shares; false for a key that is not one of them.
bool DevTakeBaseKey(CDevelopment& item, CStatementReader& reader, int32_t kind)
{
    // True means that the key is known, even if its value was bad, so the caller doesn't report it
    // a second time as an unknown variable.
    switch (reader.lhs.kind) {
    case kDevKeyId: DevTakeId(item, reader, kind); return true;
    case kDevKeyName: item.SetName(reader.rhs.text); return true;
    case kDevKeyLocation: item.location = uint32_t(DevInt(reader)); return true;
    case kDevKeySize: item.size = DevInt(reader); return true;
    case kDevKeyDone: item.done = DevInt(reader); return true;
    case kDevKeyDays: item.days = DevInt(reader); return true;
    case kDevKeyDaysForFirst: item.days_for_first = DevInt(reader); return true;
    case kDevKeyState: item.state = DevInt(reader); return true;
    case kDevKeySpeed: item.speed = DevInt(reader); return true;
    case kDevKeyProgress: item.progress = DevFloat(reader); return true;
    case kDevKeyTotalProgress: item.total_progress = DevFloat(reader); return true;
    case kDevKeyManpower: item.manpower = DevFloat(reader); return true;
    case kDevKeyGearingBonus: item.gearing_bonus = DevFloat(reader); return true;
    case kDevKeyCost:
        // A bad cost is reported but still stored; DevComplete later replaces anything at or below
        // zero if the item has an owner.
        item.cost = DevFloat(reader);
        if (item.cost <= 0.0f)
            DevError("\tERROR : Invalid cost value [%s] for development in %s, line %d!\n", reader.rhs.text, reader);
        return true;
    case kDevKeyDate:
        if (ValueIsBlock(reader))
            item.date.Read(reader);
        return true;
    case kDevKeyHalted: item.halted = ValueIsYes(reader) ? 1 : 0; return true;
    case kDevKeyUpgrade: item.upgrade = ValueIsYes(reader) ? 1 : 0; return true;
    case kDevKeyNewModel: item.new_model = ValueIsYes(reader) ? 1 : 0; return true;
    case kDevKeyUnitcost: item.unitcost = ValueIsYes(reader) ? 1 : 0; return true;
    default: return false;
    }
}

uint32_t DevDivisionType(const CStatementReader& reader)
{
    // An unknown word is reported and 140 is still returned, so the caller stores the no-type
    // value and reading goes on.
    const uint32_t type = DivisionTypeFromToken(reader.rhs.kind);
    if (type == kDevNoType)
        DevError("\tERROR : Invalid division type [%s] in %s, line %d!\n", reader.rhs.text, reader);
    return type;
}

uint32_t DevBrigadeType(const CStatementReader& reader)
{
    const uint32_t type = BrigadeTypeFromToken(reader.rhs.kind);
    if (type == kDevNoType)
        DevError("\tERROR : Invalid brigade type [%s] in %s, line %d!\n", reader.rhs.text, reader);
    return type;
}

bool DevTakeDivisionKey(CDivisionDevelopment& item, CStatementReader& reader)
{
    const int32_t key = reader.lhs.kind;
    if (key == kKeyType) {
        item.division_type = DevDivisionType(reader);
    } else if (key == kDevKeyExtra) {
        item.brigade_type = DevBrigadeType(reader);
    } else if (key == kDevKeyModel) {
        item.division_model = DevInt(reader);
    } else if (key == kDevKeyBrigadeModel) {
        item.brigade_model = DevInt(reader);
    } else if (key >= kDevKeyBrigadeModel1 && key < kDevKeyBrigadeModel1 + 4) {
        // The distance from the first key is the slot: extra3 is 1305, so 1305 - 1303 gives index
        // 2, and its model key 1300 gives 2 as well.
        item.brigade_models[key - kDevKeyBrigadeModel1] = DevInt(reader);
    } else if (key >= kDevKeyExtra1 && key < kDevKeyExtra1 + 4) {
        item.brigade_types[key - kDevKeyExtra1] = DevBrigadeType(reader);
    } else {
        return false;
    }
    return true;
}

// Days from today to the item's date, months of 30 days, the hour left out.
int32_t DevDaysAhead(const CGameDate& date)
{
    const CGameDate* now = GetCurrentGameDate();
    const CGameDate today = now ? *now : CGameDate();
    // From day 10 of month 3 to day 5 of month 5 in the same year this gives 30 * 2 - 5 = 55. A
    // past date gives a negative number.
    return 30 * (12 * (int32_t(date.year) - today.year) + (int32_t(date.month) - today.month)) +
           (int32_t(date.day) - today.day);
}

// Keeps days_for_first at 1 or more, because the daily arithmetic and the progress figures divide
// by it.
void DevSaneDaysForFirst(CDevelopment& item, const CStatementReader& reader)
{
    if (item.days_for_first >= 1)
        return;
    LogDebug("\tERROR : Invalid build time [%d] for development in %s, line %d: 1 day taken.\n", item.days_for_first,
             reader.FileName(), reader.MessageLine());
    ++ExternalErrorCount;
    item.days_for_first = 1;
}

// The owner's figures for the parts of the item the file leaves out.
void DevComplete(CDevelopment& item, CStatementReader& reader, int32_t kind)
{
    CCountry* owner = item.owner;
    auto* division = kind == kDevBlockDivision ? static_cast<CDivisionDevelopment*>(&item) : nullptr;
    auto* brigade = kind == kDevBlockBrigade ? static_cast<CBrigadeDevelopment*>(&item) : nullptr;
    auto* building = kind == kDevBlockProvince ? static_cast<CProvinceDevelopment*>(&item) : nullptr;
    auto* convoy = kind == kDevBlockConvoy ? static_cast<CConvoyDevelopment*>(&item) : nullptr;
    // A saved game carries the item's own figures; its date is kept in whole days only, so taking the
    // progress from it would move the item at each load.
    const bool savedGame = GlobalData.scenario && GlobalData.scenario->saved;
    // Outside this case the build time, progress and manpower stay as they were read. Inside it
    // the owner's build time replaces even one given in the block.
    if (!ScenarioOptionFlag && owner && !savedGame) {
        if (division)
            item.days_for_first = owner->GetDivisionBuildTime(division->division_type, division->brigade_type,
                                                              division->division_model, division->brigade_model, 1);
        else if (brigade)
            item.days_for_first = owner->GetBrigadeBuildTime(brigade->brigade_type, brigade->brigade_model, 1);
        else if (building)
            item.days_for_first = owner->GetBuildingBuildTime(building->building_type, 1);
        else
            item.days_for_first = owner->GetConvoyBuildTime(int32_t(convoy->convoy_kind), 1);
        // Has to come before the division by days_for_first just below.
        DevSaneDaysForFirst(item, reader);
        // A date in the past counts as today: the unit in work is then done, never more.
        const int32_t ahead = std::max(0, DevDaysAhead(item.date));
        // With a build time of 100 days, a date 25 days ahead gives a progress of 0.75, and today
        // or earlier gives 1.0. A date 100 or more days off says nothing about work done, so the
        // progress read from the block stays.
        if (ahead < item.days_for_first)
            item.total_progress = 1.0f - float(ahead) / float(item.days_for_first);
        // Zero stands for manpower left out, so a block can't ask for an item that needs none: the
        // looked-up figure takes its place.
        if (item.manpower == 0.0f) {
            if (division) {
                float m = owner->GetDivisionManpower(division->division_type, division->brigade_type,
                                                     division->division_model, division->brigade_model);
                // The division's figure takes in only the first brigade; the four extra slots are
                // added one by one, and type 0 marks an empty slot.
                for (int32_t i = 0; i < 4; ++i)
                    if (division->brigade_types[i] != 0)
                        m += owner->GetBrigadeManpower(division->brigade_types[i], division->brigade_models[i]);
                item.manpower = m;
            } else if (brigade) {
                item.manpower = owner->GetBrigadeManpower(brigade->brigade_type, brigade->brigade_model);
            } else if (building) {
                item.manpower = GetBuildingManpower(building->building_type);
            } else {
                item.manpower = GetConvoyManpower(int32_t(convoy->convoy_kind));
            }
        }
        // Checked before the cost is filled in below, while the missing value can still be seen.
        if (item.cost <= 0.0f && ValidationSwitch)
            LogDebug("\tWARNING : Missing or invalid cost value [%.2f] for %s development defined in %s, line ~%d!\n",
                     double(item.cost), kDevWarningNames[kind], reader.FileName(), reader.MessageLine());
    }
    // Outside the scenario branch on purpose of its condition: a saved game or a set
    // ScenarioOptionFlag also gets a missing cost from the owner.
    if (item.cost <= 0.0f && owner) {
        if (division)
            item.cost = owner->GetDivisionProductionCost(division->division_type, division->brigade_type,
                                                         division->division_model, division->brigade_model,
                                                         division->brigade_types, division->brigade_models, 1);
        else if (brigade)
            item.cost = owner->GetBrigadeProductionCost(brigade->brigade_type, brigade->brigade_model);
        else if (building)
            item.cost = owner->GetBuildingBuildCost(building->building_type);
        else
            item.cost = owner->GetConvoyBuildCost(int32_t(convoy->convoy_kind));
    }
    // Needed again for items that skipped the owner's figures and still hold the build time from
    // the block.
    DevSaneDaysForFirst(item, reader);
    // A fraction can't be this large, so the value is taken as days of work: 30 with a build time
    // of 60 becomes 0.5. Anything up to 1.5 is left as it is.
    if (item.total_progress > 1.5f)
        item.total_progress /= float(item.days_for_first);
    // A bonus of 1 or more would make the unit in work take no time at all.
    const float cap = std::min(std::max(item.GetGearingCap(), 0.0f), 0.99f);
    // Written as a negated range test so that a value that is not a number, which fails every
    // comparison, is caught as well.
    if (!(item.gearing_bonus >= 0.0f && item.gearing_bonus <= cap)) {
        LogDebug("\tERROR : Invalid gearing bonus [%.4f] for development in %s, line %d: limited to 0..%.4f.\n",
                 double(item.gearing_bonus), reader.FileName(), reader.MessageLine(), double(cap));
        ++ExternalErrorCount;
        // Not a number or negative becomes 0, too high becomes the cap: with a cap of 0.10, a
        // bonus of 0.25 is cut to 0.10.
        item.gearing_bonus = std::isnan(item.gearing_bonus) || item.gearing_bonus < 0.0f ? 0.0f : cap;
    }
}

// The reading loop shared by the four kinds. Each statement is offered to the base keys first and
// then to the keys of the kind. Completion and the id check run even when the file ends early, so
// the item has its checked figures and an id although the result is -1.
int32_t DevReadBlock(CDevelopment& item, CStatementReader& reader, int32_t kind)
{
    CLinkedList<int32_t> seen;
    int32_t result = 0;
    for (;;) {
        const int32_t r = reader.ReadStatement();
        // The statement reader stops at the end of the block without consuming it; Next moves past
        // it so the caller goes on behind the item.
        if (r == 0) {
            reader.Next();
            break;
        }
        if (r != 1) {
            if (r == -1 || reader.Peek().kind == kTokenEnd) {
                result = -1;  // the file ended inside the block
                break;
            }
            // Dropping one token after a bad statement makes sure the loop moves forward instead
            // of meeting the same token again.
            reader.Next();
            continue;
        }
        reader.NoteSection(seen);
        if (DevTakeBaseKey(item, reader, kind))
            continue;
        bool taken = true;
        switch (kind) {
        case kDevBlockDivision: taken = DevTakeDivisionKey(static_cast<CDivisionDevelopment&>(item), reader); break;
        case kDevBlockBrigade: {
            auto& brigade = static_cast<CBrigadeDevelopment&>(item);
            if (reader.lhs.kind == kKeyType)
                brigade.brigade_type = DevBrigadeType(reader);
            else if (reader.lhs.kind == kDevKeyModel)
                brigade.brigade_model = DevInt(reader);
            else
                taken = false;
            break;
        }
        case kDevBlockProvince:
            if (reader.lhs.kind == kKeyType)
                static_cast<CProvinceDevelopment&>(item).building_type = BuildingKindFromToken(reader.rhs.kind);
            else
                taken = false;
            break;
        default:
            if (reader.lhs.kind == kKeyType) {
                const ConvoyKind convoyKind = ConvoyKindFromToken(reader.rhs.kind);
                if (convoyKind == 2)
                    DevError("\tERROR : Invalid convoy type [%s] in %s, line %d: built as transports.\n",
                             reader.rhs.text, reader);
                // An unknown kind is kept as 2, and ConvoyKindToken turns it into transports when
                // the item is saved.
                static_cast<CConvoyDevelopment&>(item).convoy_kind = uint32_t(convoyKind);
            } else {
                taken = false;
            }
            break;
        }
        if (!taken) {
            reader.ReportError(kind == kDevBlockConvoy ? "Unknown variable in Convoy Development "
                                                       : "Unknown variable in Development ");
            // An unknown key may carry a whole block; left in place, its contents would be read as
            // keys of this item.
            DevSkipValue(reader);
        }
    }
    DevComplete(item, reader, kind);
    // Covers both a block without an id and one whose id was refused as a conflict. The kind is
    // replaced before SetId, so the item is registered under the development kind.
    if (item.GetId().IsNull()) {
        CObjectId fresh = NewDynamicId();
        fresh.kind = kDevelopmentIdKind;
        item.SetId(fresh);
    }
    return result;
}

// A save writes four decimals: a progress too small to show is written as none, as it reads back,
// so that a loaded game saves the same block again.
bool ShowsInSave(float value) { return std::fabs(value) >= 0.00005f; }

void DevAddYes(CBlockNode* block, int32_t key) { AddTokenPair(block, key, kKeyYes); }
void DevAddNo(CBlockNode* block, int32_t key) { AddTokenPair(block, key, kKeyNo); }

}  // namespace

// Builds a new block and hands it to the caller. Most keys are left out when they hold the value a
// new item starts with, so a default changed in the class must be changed here too, or a saved
// item would load with a different value.
CBlockNode* CDevelopment::WriteBaseBlock() const
{
    auto* block = new CBlockNode;
    AddNodePair(block, kDevKeyId, GetId().MakeNode());
    if (name && name[0])
        AddStringPair(block, kDevKeyName, name);
    // A progress of 0.00004 would print as 0.0000, so it is left out, while 0.00006 still shows as
    // 0.0001.
    if (ShowsInSave(progress))
        AddFloatPair(block, kDevKeyProgress, progress);
    if (location != 0)
        AddIntPair(block, kDevKeyLocation, int32_t(location));
    AddFloatPair(block, kDevKeyCost, cost);
    AddDatePair(block, kDevKeyDate, date);
    if (manpower != 0.0f)
        AddFloatPair(block, kDevKeyManpower, manpower);
    if (halted)
        DevAddYes(block, kDevKeyHalted);
    if (state != 0)
        AddIntPair(block, kDevKeyState, state);
    if (ShowsInSave(total_progress))
        AddFloatPair(block, kDevKeyTotalProgress, total_progress);
    AddIntPair(block, kDevKeySize, size);
    if (done != 0)
        AddIntPair(block, kDevKeyDone, done);
    AddIntPair(block, kDevKeyDays, days);
    AddIntPair(block, kDevKeyDaysForFirst, days_for_first);
    if (gearing_bonus != 0.0f)
        AddFloatPair(block, kDevKeyGearingBonus, gearing_bonus);
    if (speed != 1)
        AddIntPair(block, kDevKeySpeed, speed);
    if (upgrade)
        DevAddYes(block, kDevKeyUpgrade);
    // These two flags start as 1 in a new item, so only a no needs saving, the reverse of halted
    // and upgrade.
    if (!new_model)
        DevAddNo(block, kDevKeyNewModel);
    if (!unitcost)
        DevAddNo(block, kDevKeyUnitcost);
    return block;
}

CScriptNode* CDevelopment::Write() { return WriteBaseBlock(); }

// Model 0 is left out because it is what a new item holds. The first brigade's model is written
// only together with its type, so a model without a brigade is dropped.
CScriptNode* CDivisionDevelopment::Write()
{
    CBlockNode* block = WriteBaseBlock();
    AddTokenPair(block, kKeyType, DivisionTypeToken(division_type));
    if (division_model > 0)
        AddIntPair(block, kDevKeyModel, division_model);
    if (brigade_type > 0) {
        AddTokenPair(block, kDevKeyExtra, BrigadeTypeToken(brigade_type));
        if (brigade_model > 0)
            AddIntPair(block, kDevKeyBrigadeModel, brigade_model);
    }
    for (int32_t i = 0; i < 4; ++i) {
        if (brigade_types[i] == 0)
            continue;
        // Key and slot run in step, the mirror of DevTakeDivisionKey: slot index 1 is written
        // under 1304 and its model under 1299. Empty slots write nothing, and the filled ones keep
        // their place on loading.
        AddTokenPair(block, kDevKeyExtra1 + i, BrigadeTypeToken(brigade_types[i]));
        if (brigade_models[i] > 0)
            AddIntPair(block, kDevKeyBrigadeModel1 + i, brigade_models[i]);
    }
    return block;
}

// The brigade's own model goes under the plain model key here, while in a division block that key
// is the division's model.
CScriptNode* CBrigadeDevelopment::Write()
{
    CBlockNode* block = WriteBaseBlock();
    AddTokenPair(block, kKeyType, BrigadeTypeToken(brigade_type));
    if (brigade_model >= 1)
        AddIntPair(block, kDevKeyModel, brigade_model);
    return block;
}

CScriptNode* CProvinceDevelopment::Write()
{
    CBlockNode* block = WriteBaseBlock();
    AddTokenPair(block, kKeyType, BuildingKindToken(building_type));
    return block;
}

CScriptNode* CConvoyDevelopment::Write()
{
    CBlockNode* block = WriteBaseBlock();
    // The stored kind is unsigned and is turned back into a ConvoyKind for the lookup.
    AddTokenPair(block, kKeyType, ConvoyKindToken(ConvoyKind(convoy_kind)));
    return block;
}

// Sets the starting values for keys the block may leave out, then reads it. Fields not named here,
// such as size, done and the extra brigade slots, keep what the item already holds, so a used item
// would carry old values into the new block.
int32_t CDivisionDevelopment::Read(CStatementReader& reader)
{
    // Not the 140 of a new item: a block without a type key ends up as division type 0, while an
    // unknown type word still gives 140.
    division_type = 0;
    brigade_type = 0;
    speed = 1;
    upgrade = 0;
    new_model = 1;
    unitcost = 1;
    return DevReadBlock(*this, reader, kDevBlockDivision);
}

int32_t CBrigadeDevelopment::Read(CStatementReader& reader)
{
    brigade_type = 0;
    return DevReadBlock(*this, reader, kDevBlockBrigade);
}

int32_t CProvinceDevelopment::Read(CStatementReader& reader)
{
    // A block without a type key is therefore an ic building, which gets no gearing between its
    // units.
    building_type = 1;
    return DevReadBlock(*this, reader, kDevBlockProvince);
}

int32_t CConvoyDevelopment::Read(CStatementReader& reader)
{
    // A block without a type key builds transports, and no error is reported for it.
    convoy_kind = 0;
    return DevReadBlock(*this, reader, kDevBlockConvoy);
}
