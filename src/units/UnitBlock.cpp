// The unit blocks of scenarios and saved games: armies and fleets with their divisions.
#include <cstring>

#include "core/Log.h"
#include "core/ObjectRegistry.h"
#include "country/Country.h"
#include "country/CountryTable.h"
#include "country/CountryTags.h"
#include "database/GlobalData.h"
#include "database/MiscConstants.h"
#include "engine/EventClasses.h"
#include "engine/EventPosting.h"
#include "engine/EventTypes.h"
#include "engine/GameTimer.h"
#include "map/Province.h"
#include "map/TerrainTypes.h"
#include "scenario/GameSession.h"
#include "scenario/ScenarioInfo.h"
#include "scenario/ScriptHelpers.h"
#include "units/Division.h"
#include "units/Leader.h"
#include "units/Unit.h"

namespace {

// False also when no scenario is loaded. Reading is more lenient for saved games: a fleet may lack
// a base, and a missing previous province is not filled in.
bool UnitBlockSavedGame() { return GlobalData.scenario && GlobalData.scenario->saved; }

const char* UnitBlockKindText(const CUnit& unit)
{
    if (unit.IsLandUnit())
        return "land unit";
    return unit.IsNavalUnit() ? "naval unit" : "air unit";
}

constexpr const char* kToCapital = ". Placing this unit at the capital instead.\n";
constexpr const char* kNoPlace = "!\n";

// The country whose block is being read; the owner when the reader names none.
CCountry* UnitBlockCurrentCountry(const CStatementReader& reader, CCountry* owner)
{
    // A country id of 0 in the reader means that none is set. The result can still be null if the
    // owner is null too, so callers have to test it.
    CCountry* current = reader.currentCountry ? ::GetCountry(reader.currentCountry) : nullptr;
    return current ? current : owner;
}

// "Invalid province ID (5) set as base for naval unit (X) in [file]!": dialog, log line, count.
void UnitBlockProvinceReport(const CStatementReader& reader, const char* fault, int32_t id, const char* role,
                             const char* kind, const char* name, const char* tail)
{
    // Only the dialog depends on the switch; the log line and the error count come in either case.
    if (ErrorDialogSwitch)
        CriticalError("%s province ID (%d) set as %s for %s (%s) in [%s]%s", fault, id, role, kind, name,
                      reader.FileName(), tail);
    LogDebug("\tERROR : %s province ID (%d) set as %s for %s (%s) in %s, line %d%s", fault, id, role, kind, name,
             reader.FileName(), reader.MessageLine(), tail);
    ++ExternalErrorCount;
}

// Used once the whole block has been read, so the reader stands at its end and the line number is
// only approximate.
void UnitBlockMissingReport(const CStatementReader& reader, const char* role, const char* kind, const char* name)
{
    if (ErrorDialogSwitch)
        CriticalError("Invalid or missing %s for %s (%s) in [%s]!\n", role, kind, name, reader.FileName());
    LogDebug("\tERROR : Invalid or missing %s for %s (%s) in %s, line ~ %d!\n", role, kind, name, reader.FileName(),
             reader.MessageLine());
    ++ExternalErrorCount;
}

// Province ids that name no province read as 0, with the reader's line.
int32_t UnitBlockCheckedProvince(const CStatementReader& reader, const char* key, const CUnit& unit, int32_t value)
{
    // Valid ids run from 0 to the count minus 1: with 100 provinces, 99 passes and 100 is reported
    // and read as 0. An id of 0 passes without a report and stands for no province.
    if (value >= 0 && value < GetProvinceCount())
        return value;
    UnitBlockProvinceReport(reader, "Invalid", value, key, UnitBlockKindText(unit), unit.GetName(), kNoPlace);
    return 0;
}

}  // namespace

// Builds the block that Read takes in again. Keys whose value is the default are mostly left out,
// so a default changed on one side must be changed on the other as well. The unit's class adds its
// own keys at the end through WriteUnitExtras.
CBlockNode* CUnit::Write()
{
    auto* block = new CBlockNode();
    const CGameDate now = Today();
    AddNodePair(block, kKeyId, new CIdNode(GetId()));
    AddStringPair(block, QV_KW("name"), name.c_str());
    AddIntPair(block, QV_KW("location"), static_cast<int32_t>(province));
    if (prevProvince != 0)
        AddIntPair(block, QV_KW("prevprov"), static_cast<int32_t>(prevProvince));
    if (const uint32_t homeId = GetHome())
        AddIntPair(block, QV_KW("home"), static_cast<int32_t>(homeId));
    if (base != 0)
        AddIntPair(block, QV_KW("base"), static_cast<int32_t>(base));
    if (mission.type != 0 || mission.task != 0)
        AddNodePair(block, QV_KW("mission"), mission.Write());
    // Written only while the date still lies ahead. Read starts from the scenario's start date, so
    // a date already reached is not restored. It must stay before the development key, since Read
    // copies the date when it meets that key.
    if (!now.IsAtOrAfter(date))
        AddDatePair(block, QV_KW("date"), date);
    if (development)
        AddBoolPair(block, QV_KW("development"), true);
    if (prioritized)
        AddBoolPair(block, QV_KW("prioritized"), true);
    // Here the default is yes, so only a no is written; the same goes for can_reinforce.
    if (!can_upgrade)
        AddBoolPair(block, QV_KW("can_upgrade"), false);
    if (!can_reinforce)
        AddBoolPair(block, QV_KW("can_reinforce"), false);
    AddFloatPair(block, QV_KW("morale"), morale);
    // Written only when somebody other than the owner controls the unit and the stored id names a
    // country.
    if (GetController() != owner && controllerId != kNoCountryId)
        AddStringPair(block, QV_KW("control"), GetCountryTag(controllerId));
    if (paratrooper)
        AddBoolPair(block, QV_KW("paratrooper"), true);
    // Taken from the pending owner, not the current one. A fleet sets this field for a moment to
    // name the foreign owner of a unit it carries.
    if (pendingOwnerId != 0)
        AddStringPair(block, QV_KW("owner"), GetCountryTag(pendingOwnerId));
    // An inactive leader is left out of the unit's block.
    if (leader && !leader->inactive)
        AddNodePair(block, QV_KW("leader"), leader->Write());
    // The step date, the path and the retreat mark go together: a unit without a path saves none
    // of them.
    if (!movePath.IsEmpty()) {
        AddDatePair(block, QV_KW("movetime"), nextStepDate);
        auto* list = new CBlockNode();
        // Path order is kept, head first, since Read appends the ids in the order it finds them.
        for (const auto* n = movePath.head; n; n = n->next)
            list->AppendChild(new CIntNode(static_cast<int32_t>(n->value)));
        AddNodePair(block, QV_KW("movement"), list);
        if (retreating)
            AddBoolPair(block, QV_KW("retreat"), true);
    }
    for (const auto* n = divisions.head; n; n = n->next)
        if (n->value)
            AddNodePair(block, QV_KW("division"), n->value->Write());
    WriteUnitExtras(block);
    return block;
}

// Adds the keys that CLandUnit::ReadUnitKey takes back.
void CLandUnit::WriteUnitExtras(CBlockNode* block)
{
    const CGameDate now = Today();
    if (dig_in > 0.0f)
        AddFloatPair(block, QV_KW("dig_in"), dig_in);
    // The last combat is kept only as long as its window of hours still runs. With a window of 24,
    // a combat 10 hours ago is written and one 30 hours ago is not.
    CGameDate attackEnd = lastCombatDate;
    attackEnd.AddHours(GameConstants.combat.integer[56]);
    if (!now.IsAtOrAfter(attackEnd))
        AddDatePair(block, QV_KW("attack"), lastCombatDate);
    if (invasion)
        AddBoolPair(block, QV_KW("invasion"), true);
    if (target > 0)
        AddIntPair(block, QV_KW("target"), target);
    if (stagingProvince > 0)
        AddIntPair(block, QV_KW("staging_province"), stagingProvince);
    // Stores the hours already spent on the current step instead of a date: a step begun at hour
    // 1000 and saved at hour 1006 gives 6. A start that is unset or still ahead is skipped, which
    // keeps the number from going negative.
    if (GameConstants.combat.integer[201] > 0 && !movePath.IsEmpty() && !stepStartDate.IsAfter(now) &&
        stepStartDate.TotalHours() > 0)
        AddIntPair(block, QV_KW("hour"), now.TotalHours() - stepStartDate.TotalHours());
    if (!timing)
        AddBoolPair(block, QV_KW("time"), false);
}

void CNavalUnit::WriteUnitExtras(CBlockNode* block)
{
    if (patrol)
        AddBoolPair(block, QV_KW("patrol"), true);
    // A carried unit of another owner names that owner; the save leaves the unit as it is.
    auto writeCarried = [&](CUnit* unit, int32_t key) {
        // The swap has to enclose Write, which takes its owner key from this field. Putting the
        // old value back keeps saving from changing the running game.
        const uint32_t saved = unit->pendingOwnerId;
        if (unit->owner != owner && unit->owner)
            unit->pendingOwnerId = unit->ownerId;
        CBlockNode* carried = unit->Write();
        unit->pendingOwnerId = saved;
        AddNodePair(block, key, carried);
    };
    for (const auto* n = carriedLand.head; n; n = n->next)
        if (n->value)
            writeCarried(n->value, QV_KW("landunit"));
    for (const auto* n = carriedAir.head; n; n = n->next)
        if (n->value)
            writeCarried(n->value, QV_KW("airunit"));
}

// Reads one unit block and returns 0, or -2 when it cannot be read on. Keys may come in any order,
// so location, base, path and retreat wait in locals and are applied after the loop, when the id
// and the divisions are known.
int32_t CUnit::Read(CStatementReader& reader)
{
    ++LeaderInputsWorld;
    development = 0;
    // The value that stands if the block has no date key, as Write leaves it out once the date has
    // been reached.
    date = GlobalData.startDate;
    const bool saved = UnitBlockSavedGame();
    const char* kind = UnitBlockKindText(*this);
    bool prevRead = false;
    int32_t locationValue = 0;
    int32_t baseValue = 0;
    CLinkedList<uint32_t> path;
    CLinkedList<int32_t> seen;
    bool retreat = false;
    bool finishDue = false;
    CGameDate finishDate;
    for (;;) {
        // -1 means the block broke off: the reader is marked as cut, so that callers further up
        // stop as well. 0 is the regular end of the block.
        const int32_t r = NextInBlock(reader);
        if (r == -1) {
            reader.cut = 1;
            return -2;
        }
        if (r == 0)
            break;
        const int32_t key = reader.lhs.kind;
        const char* text = reader.rhs.text;
        // These three keys may rightly occur many times in one block, so they are kept out of the
        // list of seen sections.
        if (ValidationSwitch && key != QV_KW("division") && key != QV_KW("landunit") && key != QV_KW("airunit"))
            reader.NoteSection(seen);
        const int32_t integer = TextToInt(text);
        if (key == kKeyId) {
            CObjectId named;
            if (ValueIsBlock(reader) && ReadObjectId(named, reader) == -1)
                return -2;
            // A refused id leaves the unit's id as it was; if that is null, a fresh one is made
            // after the loop.
            if (!named.IsNull() && !RefuseReadId(named, reader, "Unit"))
                SetId(named);
        } else if (key == QV_KW("name")) {
            if (ValueIsText(reader))
                name = text;
        } else if (key == QV_KW("location")) {
            if (!ValueIsNumber(reader))
                continue;
            locationValue = integer;
            const char* fault = nullptr;
            // The range test has to come first, since the province is looked up by this number in
            // the next test.
            if (integer < 0 || integer >= GetProvinceCount())
                fault = "Invalid";
            else if (::GetProvince(static_cast<uint32_t>(integer))->ignored)
                fault = "Ignored";
            if (fault) {
                UnitBlockProvinceReport(reader, fault, integer, "location", kind, name.c_str(), kToCapital);
                const CProvince* capital = UnitBlockCurrentCountry(reader, owner)
                                               ? UnitBlockCurrentCountry(reader, owner)->GetCapitalProvince()
                                               : nullptr;
                // Without a country or a capital the location falls to 0, which is reported again
                // after the loop for fleets and air groups.
                locationValue = capital ? static_cast<int32_t>(capital->GetId().id) : 0;
            }
        } else if (key == QV_KW("prevprov")) {
            prevProvince = static_cast<uint32_t>(UnitBlockCheckedProvince(reader, "prevprov", *this, integer));
            prevRead = true;
        } else if (key == QV_KW("home")) {
            home = static_cast<uint32_t>(UnitBlockCheckedProvince(reader, "home", *this, integer));
        } else if (key == QV_KW("base")) {
            // An army has no base: the key is passed over like any it does not name.
            if (IsLandUnit())
                continue;
            // Cleared first, so a faulty base key also cancels a good one read earlier in the
            // block.
            baseValue = 0;
            if (integer < 0 || integer >= GetProvinceCount()) {
                UnitBlockProvinceReport(reader, "Invalid", integer, "base", kind, name.c_str(), kNoPlace);
            } else if (::GetProvince(static_cast<uint32_t>(integer))->ignored) {
                UnitBlockProvinceReport(reader, "Ignored", integer, "base", kind, name.c_str(), kNoPlace);
            } else if (::GetProvince(static_cast<uint32_t>(integer))->terrain >= TERRAIN_OCEAN &&
                       ::GetProvince(static_cast<uint32_t>(integer))->terrain <= TERRAIN_OCEAN + 1) {
                UnitBlockProvinceReport(reader, "Non-land", integer, "base", kind, name.c_str(), kToCapital);
                // A fleet stays without base; an air group goes to the capital's field.
                if (IsAirUnit()) {
                    const CCountry* current = UnitBlockCurrentCountry(reader, owner);
                    const CProvince* capital = current ? current->GetCapitalProvince() : nullptr;
                    baseValue = capital ? static_cast<int32_t>(capital->GetId().id) : 0;
                }
            } else {
                baseValue = integer;
            }
        } else if (key == QV_KW("mission")) {
            if (ValueIsBlock(reader) && mission.Read(reader) == -1)
                return -2;
        } else if (key == QV_KW("date")) {
            if (ValueIsBlock(reader) && date.Read(reader) == -1)
                return -2;
        } else if (key == QV_KW("development")) {
            if (ValueIsYes(reader)) {
                development = 1;
                // The date held now; the event is addressed once the block has given the unit its id.
                finishDue = IsHost();
                // A date key that came later in the block would not change this copy.
                finishDate = date;
            } else if (reader.rhs.kind != kKeyNo) {
                reader.ReportError("Illegal Argument");
            }
        } else if (key == QV_KW("prioritized")) {
            // Anything but yes switches the flag off. This also holds for the two keys below.
            prioritized = ValueIsYes(reader) ? 1 : 0;
        } else if (key == QV_KW("can_upgrade")) {
            can_upgrade = ValueIsYes(reader) ? 1 : 0;
        } else if (key == QV_KW("can_reinforce")) {
            can_reinforce = ValueIsYes(reader) ? 1 : 0;
        } else if (key == QV_KW("morale")) {
            morale = static_cast<float>(TextToReal(text));
        } else if (key == QV_KW("control")) {
            controllerId = GetCountryIdByTag(text);
            // An unknown tag becomes kNoCountryId, the value that Write treats as no controller.
            if (controllerId == 0)
                controllerId = kNoCountryId;
        } else if (key == QV_KW("owner")) {
            pendingOwnerId = GetCountryIdByTag(text);
        } else if (key == QV_KW("leader")) {
            // A leader comes either as a full block, which creates one, or as a number naming a
            // leader that already exists.
            if (ValueIsBlock(reader)) {
                auto* commander = new CLeader();
                const int32_t result = commander->LoadFromScript(reader);
                if (result == -3 || result == -1 || commander->GetId().IsNull()) {
                    // The block's values went to the leader it named: nothing of this one is kept.
                    delete commander;
                } else {
                    // From here on the global list holds the leader, and this function no longer
                    // deletes it.
                    GlobalData.leaders.AddTail(commander);
                    SetLeaderById(commander->GetId());
                }
                // Tested after the branch above, so the unfinished leader is already deleted when
                // reading stops.
                if (result == -1)
                    return -2;
            } else if (ValueIsNumber(reader)) {
                const CObjectId leaderId(kKindLeader, static_cast<uint32_t>(integer));
                auto* named = dynamic_cast<CLeader*>(FindRegisteredObject(leaderId));
                // A leader is accepted if free or already with this unit. Otherwise the unit keeps
                // the commander it had, and the log mentions it only when validation is on.
                if (named && (!named->unit || named->unit == this)) {
                    SetLeaderById(leaderId);
                } else if (named && ValidationSwitch) {
                    LogDebug("\tERROR : Leader [%d, %s] is set as commander on multiple units! %s, line ~%d!\n",
                             integer, named->name.c_str(), reader.FileName(), reader.MessageLine());
                    ++ExternalErrorCount;
                } else if (!named && ValidationSwitch) {
                    LogDebug("\tERROR : Invalid Leader ID [%d] used for [%s]! %s, line ~%d!\n", integer, name.c_str(),
                             reader.FileName(), reader.MessageLine());
                    ++ExternalErrorCount;
                }
            }
        } else if (key == QV_KW("movetime")) {
            if (ValueIsBlock(reader) && nextStepDate.Read(reader) == -1)
                return -2;
        } else if (key == QV_KW("movement")) {
            if (!ValueIsBlock(reader))
                continue;
            CLinkedList<int32_t> ids;
            if (reader.ReadIntList(ids) == -1)
                return -2;
            // A second movement list replaces the first instead of extending it.
            path.RemoveAll();
            for (const auto* n = ids.head; n; n = n->next) {
                // Unlike other province keys, 0 is refused here too. Bad ids are dropped singly: a
                // list of 12, 0, 15 leaves the path 12, 15.
                if (n->value >= 1 && n->value < GetProvinceCount())
                    path.AddTail(static_cast<uint32_t>(n->value));
                else
                    UnitBlockProvinceReport(reader, "Invalid", n->value, "movement", kind, name.c_str(), kNoPlace);
            }
        } else if (key == QV_KW("retreat")) {
            if (ValueIsYes(reader))
                retreat = true;
        } else if (key == QV_KW("division")) {
            if (!ValueIsBlock(reader)) {
                reader.ReportError("No left curly");
                // The key is passed over after the report, and the rest of the unit is still read.
                continue;
            }
            CDivision* d = nullptr;
            if (IsLandUnit())
                d = new CLandDivision();
            else if (AsNavalUnit())
                d = new CNavalDivision();
            else
                d = new CAirDivision();
            // Owner and unit are set before the division reads its own block, so both are in place
            // during that read.
            d->owner = owner;
            d->unit = this;
            const int32_t result = d->Read(reader);
            // Added even when its read failed, so the list holds every division created here and
            // none is lost on the early return.
            divisions.AddTail(d);
            // A failure that did not cut the reader ends only this division; the loop goes on with
            // the next key.
            if (result == -2 && reader.cut)
                return -2;
        } else {
            // The unit's class gets the keys not handled above: 1 means taken, 0 unknown, -2
            // broken off.
            const int32_t known = ReadUnitKey(reader, key);
            if (known == -2)
                return -2;
            // Keys of no kind are passed over, their blocks too.
            if (known == 0 && ValueIsBlock(reader) && !SkipScriptBlock(reader)) {
                reader.cut = 1;
                return -2;
            }
        }
    }
    // This must come before the events below, which carry the unit's id.
    if (GetId().IsNull()) {
        CObjectId fresh = NewDynamicId();
        fresh.kind = kKindDynamicBase;
        SetId(fresh);
    }
    if (finishDue) {
        auto* finish = new CCatalogueEvent(_CKVEVT_UNIT_FINISH_, GetId());
        ScheduleEventBroadcast(finish, finishDate);
    }
    if (!IsLandUnit()) {
        if (baseValue != 0) {
            // Goes through SetBase only now, when the block is complete and the last base key has
            // won.
            SetBase(static_cast<uint32_t>(baseValue));
        } else if (IsAirUnit() || !saved) {
            UnitBlockMissingReport(reader, "base", kind, name.c_str());
        }
    }
    UpdateStatusBars();
    // Only a report: the unit still goes on with location 0 and is then in no province.
    if (!IsLandUnit() && locationValue == 0)
        UnitBlockMissingReport(reader, "location", kind, name.c_str());
    // A plain store of the location: the block's own home, mission and combats stand as read.
    const uint32_t at = static_cast<uint32_t>(locationValue);
    // The unit leaves its old province before the field is overwritten, as the old id is known
    // only from that field. An id outside the map is skipped on both sides.
    if (CProvince* was = IsProvinceIdInMap(static_cast<int32_t>(province)) ? ::GetProvince(province) : nullptr)
        was->RemoveUnit(this);
    province = at;
    if (CProvince* now = IsProvinceIdInMap(static_cast<int32_t>(at)) ? ::GetProvince(at) : nullptr)
        now->AddUnit(this);
    if (!path.IsEmpty()) {
        // Only the mark and its flag: starting a retreat afresh would reset the mission, and the
        // one saved is the retreat's own move order, which the unit must keep.
        if (retreat)
            ShowRetreatFlag();
        // The path must be in place before the step event is built, because GetNextProvince is
        // asked for the event's target.
        SetMovePath(true, path);
        if (IsHost()) {
            // The host alone drives movement. Any step already waiting is dropped first, so that
            // the unit has one pending step, due at the date read from movetime.
            CancelPendingStep();
            auto* step = new CCatalogueEvent(_CKVEVT_UNITSERVERUPDATE_, kUnitServerId);
            step->SetId(14, GetId());
            step->SetU16(20, static_cast<uint16_t>(GetNextProvince()));
            WatchPendingStep(step);
            ScheduleEventLocal(step, nextStepDate);
        }
    }
    // An army from a scenario that names no previous province is taken to have come from where it
    // stands. A saved game keeps the field unset.
    if (IsLandUnit() && !prevRead && !saved && province != 0)
        prevProvince = province;
    // Comes last, when the divisions, base and location of the air group are all settled.
    if (CAirUnit* air = AsAirUnit())
        air->SplitExcessWings(reader);
    return 0;
}

// Picks the event handler that fits the movement state. Carried units get this before their block
// is read.
void CUnit::ResetState()
{
    moveHandler = IsMoving() ? &CUnit::MovingEventHandler : &CUnit::IdleEventHandler;
    development = 0;
}

int32_t CUnit::ReadCarriedUnit(CStatementReader& reader, CUnit* cargo)
{
    // The owner has to be set before Read, which hands it on to each division it creates.
    cargo->SetOwner(owner);
    cargo->ResetState();
    const int32_t result = cargo->Read(reader);
    // Guards against listing the cargo twice. It is added even after a failed read, so the country
    // still knows the unit.
    if (owner && !owner->units.Contains(cargo))
        owner->units.AddTail(cargo);
    return result;
}

// Returns 1 for a key it has taken, 0 for one it does not know, so that Read can skip the block,
// and -2 when a date inside breaks off.
int32_t CLandUnit::ReadUnitKey(CStatementReader& reader, int32_t key)
{
    const char* text = reader.rhs.text;
    if (key == QV_KW("dig_in")) {
        dig_in = static_cast<float>(TextToReal(text));
    } else if (key == QV_KW("attack")) {
        if (ValueIsBlock(reader) && lastCombatDate.Read(reader) == -1)
            return -2;
    } else if (key == QV_KW("invasion")) {
        invasion = ValueIsYes(reader) ? 1 : 0;
    } else if (key == QV_KW("target")) {
        target = UnitBlockCheckedProvince(reader, "target", *this, TextToInt(text));
    } else if (key == QV_KW("staging_province")) {
        stagingProvince = UnitBlockCheckedProvince(reader, "staging_province", *this, TextToInt(text));
    } else if (key == QV_KW("paratrooper")) {
        paratrooper = ValueIsYes(reader) ? 1 : 0;
    } else if (key == QV_KW("time")) {
        // Only a no has an effect, matching Write, which leaves the key out while timing is on.
        if (reader.rhs.kind == kKeyNo)
            timing = 0;
    } else if (key == QV_KW("hour")) {
        // Turns the saved hours back into a date: 6 hours read today put the start of the step 6
        // hours back, whatever the calendar date is.
        stepStartDate = Today();
        stepStartDate.AddHours(-TextToInt(text));
    } else {
        return 0;
    }
    return 1;
}

// Besides the patrol flag it reads carried units, each through a full nested Read, so a cargo's
// block may hold anything an ordinary unit's block does.
int32_t CNavalUnit::ReadUnitKey(CStatementReader& reader, int32_t key)
{
    if (key == QV_KW("patrol")) {
        if (ValueIsYes(reader))
            patrol = 1;
        return 1;
    }
    if (key == QV_KW("landunit") || key == QV_KW("airunit")) {
        if (!ValueIsBlock(reader)) {
            reader.ReportError("No left curly");
            // Counts as taken, so a misplaced value costs this one cargo and reading continues.
            return 1;
        }
        if (key == QV_KW("landunit")) {
            auto* army = new CLandUnit(owner);
            const int32_t result = ReadCarriedUnit(reader, army);
            // Boarding has to follow the read, because Read puts the cargo into the province of
            // its own location key. It is done after a failed read too, and only then is the -2
            // passed up.
            EmbarkLandUnit(army);
            return result == -2 ? -2 : 1;
        }
        auto* air = new CAirUnit(owner);
        const int32_t result = ReadCarriedUnit(reader, air);
        // Same order as for an army: read first, then board, then pass on a failure.
        EmbarkAirUnit(air);
        return result == -2 ? -2 : 1;
    }
    return 0;
}
