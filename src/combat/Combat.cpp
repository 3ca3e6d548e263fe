#include "combat/Combat.h"

#include "core/ObjectRegistry.h"

Combat* FindCombat(const CObjectId& combatId) { return dynamic_cast<Combat*>(FindDynamicObject(combatId)); }
