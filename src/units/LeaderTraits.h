// The bits of a leader's trait set, numbered as the trait keywords of the leader files.
#pragma once
#include <cstdint>

// Each enumerator is a bit position, not a mask, so trait n occupies 1 << n in the 32-bit set and
// must be shifted before it is combined or tested. The highest position is 30, which leaves bit 31
// without a trait.
enum LeaderTraitBit : int32_t {
    kTraitLogisticsWizard = 0,
    kTraitDefensiveDoctrine = 1,
    kTraitOffensiveDoctrine = 2,
    kTraitWinterSpecialist = 3,
    kTraitTrickster = 4,
    kTraitEngineer = 5,
    kTraitFortressBuster = 6,
    kTraitPanzerLeader = 7,
    kTraitCommando = 8,
    kTraitOldGuard = 9,
    kTraitSeawolf = 10,
    kTraitBlockadeRunner = 11,
    kTraitSuperiorTactician = 12,
    kTraitSpotter = 13,
    kTraitTankBuster = 14,
    kTraitCarpetBomber = 15,
    kTraitNightFlyer = 16,
    kTraitFleetDestroyer = 17,
    kTraitDesertFox = 18,
    kTraitJungleExpert = 19,
    kTraitUrbanFighter = 20,
    kTraitForestFighter = 21,
    kTraitMountainExpert = 22,
    kTraitHillsFighter = 23,
    kTraitCounterattackExpert = 24,
    kTraitAssaultExpert = 25,
    kTraitEncirclementExpert = 26,
    kTraitAmbushExpert = 27,
    kTraitDelayExpert = 28,
    kTraitTacticalWithdrawalExpert = 29,
    kTraitBreakthroughExpert = 30,
};

// The 1 is unsigned, so the mask stays an unsigned value. With kTraitEngineer (5) the mask is 32:
// a set of 33 has the trait, a set of 1 does not.
inline bool LeaderHasTrait(uint32_t traits, LeaderTraitBit bit) { return (traits & (1u << uint32_t(bit))) != 0; }
