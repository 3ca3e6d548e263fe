#include "units/Leader.h"

#include "core/Log.h"
#include "core/ObjectRegistry.h"
#include "database/MiscConstants.h"
#include "country/Country.h"
#include "engine/GameTimer.h"
#include "scenario/ScriptHelpers.h"

bool CLeader::IsActiveCommander() const
{
    if (placeholder_owner)
        return true;
    const CGameDate* now = GetCurrentGameDate();
    if ((now && first_year > now->year) || dormant || !owner)
        return false;
    return !retired;
}

void CLeader::SetUnit(CCountry* holder)
{
    owner = holder;
    if (holder)
        country_index = holder->GetIndex();
}

void CLeader::PromoteByYear()
{
    const CGameDate* now = GetCurrentGameDate();
    if (!now)
        return;
    for (int32_t r = 0; r < 4; ++r)
        if (rank_year[r] <= now->year && r < rank) {
            rank = r;
            return;
        }
}

CLeader* FindLeaderById(const CObjectId& leaderId)
{
    if (leaderId.kind != kKindLeader)
        return nullptr;
    return dynamic_cast<CLeader*>(FindRegisteredObject(leaderId));
}

float LeaderSkillThreshold(int32_t level)
{
    static const float kThresholds[12] = {0.0f,   10.0f,  20.0f,  40.0f,  80.0f,  120.0f,
                                          180.0f, 250.0f, 330.0f, 430.0f, 600.0f, 100000000.0f};
    return kThresholds[level < 0 ? 0 : level > 11 ? 11 : level];
}

void CLeader::SetSkill(int32_t value)
{
    skill = value < 0 ? 0 : value > 10 ? 10 : value;
    if (experience < LeaderSkillThreshold(skill))
        experience = LeaderSkillThreshold(skill);
}

int32_t CLeader::ReadChanges(CStatementReader& reader)
{
    CLeader* target = this;
    bool taken = false;
    for (;;) {
        const int32_t r = NextInBlock(reader);
        if (r == -1)
            return -1;
        if (r == 0)
            return taken ? -3 : 0;
        const int32_t key = reader.lhs.kind;
        if (key == QV_KW("id")) {
            CObjectId named;
            if (ValueIsBlock(reader)) {
                if (ReadObjectId(named, reader) == -1)
                    return -1;
            } else {
                named = CObjectId(kKindLeader, uint32_t(TextToInt(reader.rhs.text)));
            }
            if (CRegisteredReceiver* holder = FindRegisteredObject(named)) {
                taken = true;
                if (named.kind == kKindLeader)
                    if (auto* leader = dynamic_cast<CLeader*>(holder))
                        target = leader;
            } else if (named != kNullId) {
                SetId(named);
            }
            continue;
        }
        if (key == QV_KW("rank")) {
            if (ValueIsNumber(reader)) {
                // Ranks index the command limits: one outside 0..3 is refused, not stored.
                const int32_t value = TextToInt(reader.rhs.text);
                if (value >= 0 && value <= 3) {
                    target->rank = value;
                } else {
                    LogDebug("\tERROR : Leader rank %d out of range in %s, line ~%d\n", value, reader.FileName(),
                             reader.MessageLine());
                    ++ExternalErrorCount;
                }
            }
        } else if (key == QV_KW("skill")) {
            target->SetSkill(TextToInt(reader.rhs.text));
        } else if (key == QV_KW("experience")) {
            const float value = static_cast<float>(TextToReal(reader.rhs.text));
            target->experience = value < 0.0f ? 0.0f : value;
        } else if (key == QV_KW("trait")) {
            target->traits = uint32_t(TextToInt(reader.rhs.text));
        } else {
            reader.ReportError("Leader : unexpected field");
            return -2;
        }
        if (ValueIsBlock(reader) && !SkipScriptBlock(reader))
            return -1;
    }
}

CScriptNode* CLeader::WriteChanges() const
{
    auto* block = new CBlockNode();
    AddNodePair(block, QV_KW("id"), new CIdNode(GetId()));
    if (rank != 3)
        AddIntPair(block, QV_KW("rank"), rank);
    if (skill != 0)
        AddIntPair(block, QV_KW("skill"), skill);
    if (experience > LeaderSkillThreshold(skill))
        AddFloatPair(block, QV_KW("experience"), experience);
    if (traits != 0)
        AddIntPair(block, QV_KW("trait"), int32_t(traits));
    return block;
}

int32_t CLeader::GetCommandLimit() const
{
    if (rank < 0 || rank > 3)
        return 1;
    static constexpr int32_t kFirst[3] = {38, 46, 42};
    if (category < 0 || category > 2)
        return 1;
    return GameConstants.combat.integer[kFirst[category] + rank];
}
