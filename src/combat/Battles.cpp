/*
 * Builds and tears down the battles. CreateBattle turns a kind into its class, whose constructor
 * hands a fresh attacking and defending side to Combat and then sets the kind that the rounds
 * branch on. The side destructors empty their unit lists, and a counter kept by the naval
 * constructor and destructor tells how many naval battles exist.
 */
#include "combat/Battles.h"

#include "map/Province.h"

CLandCombatSide::~CLandCombatSide()
{
    capacityByProvince.clear();
    units.RemoveAll();
}

CNavalCombatSide::~CNavalCombatSide() { units.RemoveAll(); }
CAirCombatSide::~CAirCombatSide() { units.RemoveAll(); }
CBombardmentSide::~CBombardmentSide() { units.RemoveAll(); }
CBombardedSide::~CBombardedSide() { units.RemoveAll(); }

Landcombat::Landcombat(CProvince* where, const CObjectId& combatId)
    : Combat(where, combatId, new CLandCombatSide(true), new CLandCombatSide(false))
{
    kind = kCombatLand;
}

Landcombat::~Landcombat() = default;

namespace {
int32_t LiveNavalBattles = 0;
}  // namespace

int32_t LiveNavalBattleCount() { return LiveNavalBattles; }

Navalcombat::Navalcombat(CProvince* where, const CObjectId& combatId)
    : Combat(where, combatId, new CNavalCombatSide(true), new CNavalCombatSide(false))
{
    kind = kCombatNaval;
    // Copying is deleted, so this constructor is the only place that counts up and stays matched
    // with the destructor.
    ++LiveNavalBattles;
}

Navalcombat::~Navalcombat() { --LiveNavalBattles; }

Aircombat::Aircombat(CProvince* where, const CObjectId& combatId)
    : Combat(where, combatId, new CAirCombatSide(true), new CAirCombatSide(false))
{
    kind = kCombatAir;
}

Aircombat::~Aircombat() = default;

// The two sides differ in class, unlike in the other battles, so attackers and defenders get
// separate DoRound arithmetic.
Bombardment::Bombardment(CProvince* where, const CObjectId& combatId, int32_t battleKind)
    : Combat(where, combatId, new CBombardmentSide(true), new CBombardedSide(false))
{
    kind = battleKind;
}

Bombardment::~Bombardment() = default;

StratBombardment::StratBombardment(int32_t battleKind, CProvince* where, const CObjectId& combatId)
    : Bombardment(where, combatId, battleKind)
{
    kind = battleKind;
}

// Several kinds share a bombardment class, so those constructors take the kind as an argument.
Combat* CreateBattle(int32_t battleKind, CProvince* where, const CObjectId& combatId)
{
    switch (battleKind) {
    case kCombatLand:
        return new Landcombat(where, combatId);
    case kCombatNaval:
        return new Navalcombat(where, combatId);
    case kCombatAir:
        return new Aircombat(where, combatId);
    case kCombatBombardLand:
    case kCombatBombardNaval:
    case kCombatBombardNavalB:
        return new Bombardment(where, combatId, battleKind);
    case kCombatStrategic:
    case kCombatBombardNavalC:
        return new StratBombardment(battleKind, where, combatId);
    default:
        return nullptr;
    }
}
