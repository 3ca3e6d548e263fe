// The air-unit block: the paratroopers an air group carries and the wings past the wing limit.
#include <vector>

#include "core/Log.h"
#include "core/ObjectRegistry.h"
#include "country/Country.h"
#include "country/CountryTable.h"
#include "database/MiscConstants.h"
#include "scenario/GameSession.h"
#include "scenario/ScriptHelpers.h"
#include "units/Division.h"
#include "units/Unit.h"

namespace {

// What a split needs once the file's ids are given: the owner, the place and the wings, by id.
struct AirWingSplit {
    uint32_t ownerId = 0;
    uint32_t province = 0;
    int32_t limit = 0;
    std::vector<CObjectId> wings;
};

void SendAirWingSplit(void* context)
{
    auto* split = static_cast<AirWingSplit*>(context);
    CCountry* owner = ::GetCountry(split->ownerId);
    if (owner && split->limit > 0) {
        CObjectId receiving;
        int32_t given = 0;
        for (const CObjectId& wingId : split->wings) {
            auto* wing = dynamic_cast<CDivision*>(FindDynamicObject(wingId));
            if (!wing)
                continue;
            // A new group for the first wing and again each time the last one is full.
            if (receiving.IsNull() || given >= split->limit) {
                receiving = NewDynamicId();
                owner->SendCreateAir(receiving, split->province, kNullId, "");
                given = 0;
            }
            owner->SendAddDivision(receiving, wing);
            ++given;
        }
    }
    delete split;
}

}  // namespace

void CAirUnit::WriteUnitExtras(CBlockNode* block)
{
    // A paratrooper of another owner names that owner; the save leaves the unit as it is.
    for (const auto* n = carriedLand.head; n; n = n->next) {
        CUnit* cargo = n->value;
        if (!cargo)
            continue;
        const uint32_t kept = cargo->pendingOwnerId;
        if (cargo->owner && cargo->owner != owner)
            cargo->pendingOwnerId = cargo->ownerId;
        CBlockNode* written = cargo->Write();
        cargo->pendingOwnerId = kept;
        AddNodePair(block, QV_KW("landunit"), written);
    }
}

int32_t CAirUnit::ReadUnitKey(CStatementReader& reader, int32_t key)
{
    if (key != QV_KW("landunit"))
        return 0;
    if (!ValueIsBlock(reader)) {
        reader.ReportError("No left curly");
        return 1;
    }
    auto* army = new CLandUnit(owner);
    const int32_t result = ReadCarriedUnit(reader, army);
    LoadParatroopers(army);
    return result == -2 ? -2 : 1;
}

void CAirUnit::SplitExcessWings(const CStatementReader& reader)
{
    const int32_t limit = GameConstants.combat.integer[57];
    const int32_t count = divisions.GetCount();
    if (count <= limit || limit <= 0)
        return;
    if (ValidationSwitch)
        LogDebug("\tWARNING : Too many aircraft (%d with limit of %d) found in air unit (%s) in %s, line ~ %d! "
                 "(exceeding will be split)\n",
                 count, limit, name.c_str(), reader.FileName(), reader.MessageLine());
    if (!IsHost() || !owner)
        return;
    auto* split = new AirWingSplit();
    split->ownerId = owner->GetId().id;
    split->province = province;
    split->limit = limit;
    int32_t position = 0;
    for (const auto* n = divisions.head; n; n = n->next, ++position)
        if (position >= limit && n->value)
            split->wings.push_back(n->value->GetId());
    // The new groups' ids are the host's own: they wait until the file's ids are all given.
    RunAfterFileIds(SendAirWingSplit, split);
}
