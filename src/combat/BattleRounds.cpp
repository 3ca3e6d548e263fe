// Placeholders of the kinds' rounds until each kind's own file defines them: each block is
// deleted when its round lands.
#include "combat/Battles.h"
#include "database/MiscConstants.h"

// --- land round ---
void CLandCombatSide::DoRound(CUnit*, CCombatSide*) {}
void CLandCombatSide::Fight(CCombatSide* enemy) { CCombatSide::Fight(enemy); }

// --- combat events ---
float CombatEventRecord::GetStrengthFactor(bool targetIsAttacker) const
{
    if (index > 6)
        return 1.0f;
    return GameConstants.combat.value[(targetIsAttacker ? 234 : 236) + 4 * index];
}
float CombatEventRecord::GetOrganisationFactor(bool targetIsAttacker) const
{
    if (index > 6)
        return 1.0f;
    return GameConstants.combat.value[(targetIsAttacker ? 233 : 235) + 4 * index];
}
void Combat::ExpireCombatEvent() {}
void CCombatSide::TryCombatEvent() {}

// --- modifiers ---
const char* Combat::GetModifierName(int32_t) { return nullptr; }

// --- bombardment and strategic bombing rounds (other work) ---
void CBombardmentSide::DoRound(CUnit*, CCombatSide*) {}
bool CBombardmentSide::HasNuclearStrike() { return false; }
void CBombardmentSide::OnNuclearStrike() {}
void CBombardedSide::DoRound(CUnit*, CCombatSide*) {}
void Bombardment::CombatEnded() { Combat::CombatEnded(); }
void Bombardment::DoPhase() { Combat::DoPhase(); }
void StratBombardment::CombatEnded() { Bombardment::CombatEnded(); }
void StratBombardment::DoPhase() { Bombardment::DoPhase(); }
