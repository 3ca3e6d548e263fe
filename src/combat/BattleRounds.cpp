// Placeholders of the kinds' rounds until each kind's own file defines them: each block is
// deleted when its round lands.
#include "combat/Battles.h"
#include "database/MiscConstants.h"

// --- naval round ---
void CNavalCombatSide::DoRound(CUnit*, CCombatSide*) {}
void CNavalCombatSide::Fire(CCombatSide* enemy) { CCombatSide::Fire(enemy); }
float CNavalCombatSide::GetEngagementRange(int32_t) const { return 0.0f; }
void CNavalCombatSide::InitPositioning() {}
void CNavalCombatSide::UpdatePositioning() {}
void Navalcombat::CombatStarted() { Combat::CombatStarted(); }
void Navalcombat::OnNavalCombatStat(const CKVEvent&) {}
void Navalcombat::DoPhase() { Combat::DoPhase(); }

// --- air round ---
void CAirCombatSide::DoRound(CUnit*, CCombatSide*) {}

// --- bombardment and strategic bombing rounds (other work) ---
void CBombardmentSide::DoRound(CUnit*, CCombatSide*) {}
bool CBombardmentSide::HasNuclearStrike() { return false; }
void CBombardmentSide::OnNuclearStrike() {}
void CBombardedSide::DoRound(CUnit*, CCombatSide*) {}
void Bombardment::CombatEnded() { Combat::CombatEnded(); }
void Bombardment::DoPhase() { Combat::DoPhase(); }
void StratBombardment::CombatEnded() { Bombardment::CombatEnded(); }
void StratBombardment::DoPhase() { Bombardment::DoPhase(); }
