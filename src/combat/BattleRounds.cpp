// The bombardment kinds' rounds until their own file defines them.
#include "combat/Battles.h"

// --- bombardment and strategic bombing rounds ---
void CBombardmentSide::DoRound(CUnit*, CCombatSide*) {}
bool CBombardmentSide::HasNuclearStrike() { return false; }
void CBombardmentSide::OnNuclearStrike() {}
void CBombardedSide::DoRound(CUnit*, CCombatSide*) {}
void Bombardment::CombatEnded() { Combat::CombatEnded(); }
void Bombardment::DoPhase() { Combat::DoPhase(); }
void Bombardment::ClearSpentBomb() {}
void StratBombardment::CombatEnded() { Bombardment::CombatEnded(); }
void StratBombardment::DoPhase() { Bombardment::DoPhase(); }
