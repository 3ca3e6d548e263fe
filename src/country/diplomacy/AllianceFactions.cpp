/*
 * Builds the three faction alliances, which differ from an ordinary one by fixed texts instead of
 * texts derived from a name. Each constructor draws its ids and then calls its own InitDefaults,
 * which resets the base fields and fills in the picture and keys.
 */
#include "country/diplomacy/Alliance.h"

#include <cstring>

namespace {

void FillFaction(CAlliance& a, const char* picture, const char* victory, const char* total, const char* nameKey)
{
    std::strcpy(a.ledger_picture, picture);
    std::strcpy(a.victory_key, victory);
    std::strcpy(a.total_key, total);
    std::strcpy(a.name_key, nameKey);
}

}  // namespace

// The base constructor's id, then the faction's own.
CAxisAlliance::CAxisAlliance()
{
    AssignNewId();
    AssignNewId();
    InitDefaults();
}
void CAxisAlliance::InitDefaults()
{
    // The base version empties the text fields, so it must run before FillFaction; the name itself
    // stays empty.
    CAlliance::InitDefaults();
    FillFaction(*this, "gfx\\interface\\axis_ledg.bmp", "GAME_END_AXIS_VICTORY", "GAME_END_AXIS_TOTAL", "EYR_AXIS");
}
CCominternAlliance::CCominternAlliance()
{
    AssignNewId();
    AssignNewId();
    InitDefaults();
}
void CCominternAlliance::InitDefaults()
{
    CAlliance::InitDefaults();
    FillFaction(*this, "gfx\\interface\\comun_ledg.bmp", "GAME_END_COMMIES_VICTORY", "GAME_END_COMMIES_TOTAL",
                "EYR_COM");
}
CAlliesAlliance::CAlliesAlliance()
{
    AssignNewId();
    AssignNewId();
    InitDefaults();
}
void CAlliesAlliance::InitDefaults()
{
    CAlliance::InitDefaults();
    FillFaction(*this, "gfx\\interface\\alied_ledg.bmp", "GAME_END_ALLIES_VICTORY", "GAME_END_ALLIES_TOTAL",
                "EYR_ALLIES");
}
