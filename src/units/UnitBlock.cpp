// The unit blocks of scenarios and saved games: armies and fleets with their divisions.
#include <cstring>

#include "core/Log.h"
#include "core/ObjectRegistry.h"
#include "country/Country.h"
#include "country/CountryTags.h"
#include "database/GlobalData.h"
#include "database/MiscConstants.h"
#include "engine/GameTimer.h"
#include "map/Province.h"
#include "scenario/ScenarioInfo.h"
#include "scenario/ScriptHelpers.h"
#include "units/Division.h"
#include "units/Leader.h"
#include "units/Unit.h"

namespace {

bool UnitBlockSavedGame() { return GlobalData.scenario && GlobalData.scenario->saved; }

// Province ids that name no province read as 0 (with the reader's line).
int32_t UnitBlockCheckedProvince(CStatementReader& reader, const char* key, int32_t value)
{
    if (value >= 0 && value < GetProvinceCount())
        return value;
    LogDebug("\tERROR : Invalid province ID (%d) set as %s in %s, line %d!\n", value, key, reader.FileName(),
             reader.MessageLine());
    ++ExternalErrorCount;
    return 0;
}

}  // namespace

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
    if (!now.IsAtOrAfter(date))
        AddDatePair(block, QV_KW("date"), date);
    if (development)
        AddBoolPair(block, QV_KW("development"), true);
    if (prioritized)
        AddBoolPair(block, QV_KW("prioritized"), true);
    if (!can_upgrade)
        AddBoolPair(block, QV_KW("can_upgrade"), false);
    if (!can_reinforce)
        AddBoolPair(block, QV_KW("can_reinforce"), false);
    AddFloatPair(block, QV_KW("morale"), morale);
    if (GetController() != owner && controllerId != kNoCountryId)
        AddStringPair(block, QV_KW("control"), GetCountryTag(controllerId));
    if (paratrooper)
        AddBoolPair(block, QV_KW("paratrooper"), true);
    if (pendingOwnerId != 0)
        AddStringPair(block, QV_KW("owner"), GetCountryTag(pendingOwnerId));
    if (leader && !leader->inactive)
        AddNodePair(block, QV_KW("leader"), leader->Write());
    if (!movePath.IsEmpty()) {
        AddDatePair(block, QV_KW("movetime"), nextStepDate);
        auto* list = new CBlockNode();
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

void CLandUnit::WriteUnitExtras(CBlockNode* block)
{
    const CGameDate now = Today();
    if (dig_in > 0.0f)
        AddFloatPair(block, QV_KW("dig_in"), dig_in);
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

int32_t CUnit::Read(CStatementReader& reader)
{
    development = 0;
    date = GlobalData.startDate;
    const bool saved = UnitBlockSavedGame();
    bool locationRead = false;
    bool prevRead = false;
    int32_t locationValue = 0;
    CLinkedList<uint32_t> path;
    CLinkedList<int32_t> seen;
    bool retreat = false;
    for (;;) {
        const int32_t r = NextInBlock(reader);
        if (r == -1) {
            reader.cut = 1;
            return -2;
        }
        if (r == 0)
            break;
        const int32_t key = reader.lhs.kind;
        const char* text = reader.rhs.text;
        if (ValidationSwitch && key != QV_KW("division") && key != QV_KW("landunit") && key != QV_KW("airunit"))
            reader.NoteSection(seen);
        const int32_t integer = TextToInt(text);
        if (key == kKeyId) {
            CObjectId named;
            if (ValueIsBlock(reader) && ReadObjectId(named, reader) == -1)
                return -2;
            if (!named.IsNull())
                SetId(named);
        } else if (key == QV_KW("name")) {
            if (ValueIsText(reader))
                name = text;
        } else if (key == QV_KW("location")) {
            if (!ValueIsNumber(reader))
                continue;
            locationRead = true;
            locationValue = integer;
            if (integer < 0 || integer >= GetProvinceCount()) {
                LogDebug("\tERROR : Invalid province ID (%d) set as location for land unit (%s) in %s, line %d. "
                         "Placing this unit at the capital instead.\n",
                         integer, name.c_str(), reader.FileName(), reader.MessageLine());
                ++ExternalErrorCount;
                const CProvince* capital = owner ? owner->GetCapitalProvince() : nullptr;
                locationValue = capital ? static_cast<int32_t>(capital->GetId().id) : 0;
            }
        } else if (key == QV_KW("prevprov")) {
            prevProvince = static_cast<uint32_t>(UnitBlockCheckedProvince(reader, "prevprov", integer));
            prevRead = true;
        } else if (key == QV_KW("home")) {
            home = static_cast<uint32_t>(UnitBlockCheckedProvince(reader, "home", integer));
        } else if (key == QV_KW("base")) {
            if (integer >= 0 && integer < GetProvinceCount()) {
                base = static_cast<uint32_t>(integer);
            } else {
                LogDebug("\tERROR : Invalid province ID (%d) set as base for naval unit (%s) in %s, line %d!\n",
                         integer, name.c_str(), reader.FileName(), reader.MessageLine());
                ++ExternalErrorCount;
            }
        } else if (key == QV_KW("mission")) {
            if (ValueIsBlock(reader) && mission.Read(reader) == -1)
                return -2;
        } else if (key == QV_KW("date")) {
            if (ValueIsBlock(reader) && date.Read(reader) == -1)
                return -2;
        } else if (key == QV_KW("development")) {
            // The finishing event of a unit in development is the host's to schedule (not yet built).
            development = ValueIsYes(reader) ? 1 : 0;
        } else if (key == QV_KW("prioritized")) {
            prioritized = ValueIsYes(reader) ? 1 : 0;
        } else if (key == QV_KW("can_upgrade")) {
            can_upgrade = ValueIsYes(reader) ? 1 : 0;
        } else if (key == QV_KW("can_reinforce")) {
            can_reinforce = ValueIsYes(reader) ? 1 : 0;
        } else if (key == QV_KW("time")) {
            timing = ValueIsYes(reader) ? 1 : 0;
        } else if (key == QV_KW("morale")) {
            morale = static_cast<float>(TextToReal(text));
        } else if (key == QV_KW("control")) {
            controllerId = GetCountryIdByTag(text);
            if (controllerId == 0)
                controllerId = kNoCountryId;
        } else if (key == QV_KW("paratrooper")) {
            paratrooper = ValueIsYes(reader) ? 1 : 0;
        } else if (key == QV_KW("owner")) {
            pendingOwnerId = GetCountryIdByTag(text);
        } else if (key == QV_KW("leader")) {
            if (ValueIsBlock(reader)) {
                auto* commander = new CLeader();
                const int32_t result = commander->LoadFromScript(reader);
                if (result == -3 || commander->GetId().IsNull()) {
                    // The block's values went to the leader it named: nothing of this one is kept.
                    delete commander;
                } else {
                    GlobalData.leaders.AddTail(commander);
                    SetLeaderById(commander->GetId());
                }
                if (result == -1)
                    return -2;
            } else if (ValueIsNumber(reader)) {
                SetLeaderById(CObjectId(kKindLeader, static_cast<uint32_t>(integer)));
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
            path.RemoveAll();
            for (const auto* n = ids.head; n; n = n->next) {
                if (n->value >= 1 && n->value < GetProvinceCount()) {
                    path.AddTail(static_cast<uint32_t>(n->value));
                } else {
                    LogDebug("\tERROR : Invalid province ID (%d) set as movement in %s, line %d!\n", n->value,
                             reader.FileName(), reader.MessageLine());
                    ++ExternalErrorCount;
                }
            }
        } else if (key == QV_KW("retreat")) {
            retreat = ValueIsYes(reader);
        } else if (key == QV_KW("division")) {
            if (!ValueIsBlock(reader)) {
                reader.ReportError("No left curly");
                continue;
            }
            CDivision* d = nullptr;
            if (IsLandUnit())
                d = new CLandDivision();
            else if (AsNavalUnit())
                d = new CNavalDivision();
            else
                d = new CAirDivision();
            d->owner = owner;
            d->unit = this;
            const int32_t result = d->Read(reader);
            divisions.AddTail(d);
            if (result == -2 && reader.cut)
                return -2;
        } else {
            const int32_t kind = ReadUnitKey(reader, key);
            if (kind == -2)
                return -2;
            if (kind == 0)
                reader.ReportError("Unknown ");
        }
    }
    if (GetId().IsNull()) {
        CObjectId fresh = NewDynamicId();
        fresh.kind = kKindDynamicBase;
        SetId(fresh);
    }
    // A plain store of the location: the block's own home, mission and combats stand as read.
    const uint32_t at = locationRead ? static_cast<uint32_t>(locationValue) : 0;
    if (CProvince* was = IsProvinceIdInMap(static_cast<int32_t>(province)) ? ::GetProvince(province) : nullptr)
        was->RemoveUnit(this);
    province = at;
    if (CProvince* now = IsProvinceIdInMap(static_cast<int32_t>(at)) ? ::GetProvince(at) : nullptr)
        now->AddUnit(this);
    if (!path.IsEmpty()) {
        movePath.RemoveAll();
        for (const auto* n = path.head; n; n = n->next)
            movePath.AddTail(n->value);
        retreating = retreat ? 1 : 0;
        // The move update of a loaded moving unit is the host's to schedule (not yet built).
    }
    if (IsLandUnit() && !prevRead && !saved && province != 0)
        prevProvince = province;
    return 0;
}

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
        target = UnitBlockCheckedProvince(reader, "target", TextToInt(text));
    } else if (key == QV_KW("staging_province")) {
        stagingProvince = UnitBlockCheckedProvince(reader, "staging_province", TextToInt(text));
    } else if (key == QV_KW("hour")) {
        stepStartDate = Today();
        stepStartDate.AddHours(-TextToInt(text));
    } else {
        return 0;
    }
    return 1;
}

int32_t CNavalUnit::ReadUnitKey(CStatementReader& reader, int32_t key)
{
    if (key == QV_KW("patrol")) {
        patrol = ValueIsYes(reader) ? 1 : 0;
        return 1;
    }
    if (key == QV_KW("landunit")) {
        if (!ValueIsBlock(reader)) {
            reader.ReportError("No left curly");
            return 1;
        }
        auto* army = new CLandUnit(owner);
        const int32_t result = army->Read(reader);
        carriedLand.AddTail(army);
        army->carrier = this;
        return result == -2 ? -2 : 1;
    }
    return 0;
}
