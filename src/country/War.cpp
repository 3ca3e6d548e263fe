/*
 * Finds a war by id; an object of another type gives null.
 */
#include "country/War.h"

#include "core/ObjectRegistry.h"

CWar* FindWar(const CObjectId& warId)
{
    return dynamic_cast<CWar*>(FindDynamicObject(warId));
}
