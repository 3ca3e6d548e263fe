#include "units/Leader.h"

#include "core/ObjectRegistry.h"
#include "country/Country.h"
#include "engine/GameTimer.h"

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
