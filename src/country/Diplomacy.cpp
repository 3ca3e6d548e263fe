#include "country/Diplomacy.h"

#include "country/War.h"
#include "database/GlobalData.h"

CWar* CDiplomacy::FindWarWith(uint32_t countryIndex) const
{
    for (auto* node = GlobalData.wars.head; node; node = node->next)
        if (node->value && node->value->OnOppositeSides(owner, countryIndex))
            return node->value;
    return nullptr;
}
