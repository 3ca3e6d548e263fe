// What the computer's production asks of the country: how much of its industry the enemy holds and
// where new ships can be put.
#include "country/Country.h"
#include "map/Building.h"
#include "map/Province.h"

float CCountry::GetOccupiedIndustryShare() const
{
    float total = 0.0f, lost = 0.0f;
    for (const CLinkedListNode<uint32_t>* n = owned_provinces.head; n; n = n->next) {
        if (!IsProvinceIdInMap(int32_t(n->value)))
            continue;
        const CProvince* p = GetProvince(n->value);
        const float industry = p->GetIndustrySize();
        total += industry;
        if (p->controller != this)
            lost += industry;
    }
    return total > 0.0f ? lost / total : 0.0f;
}

int32_t CCountry::GetFirstPortProvince() const
{
    for (const CLinkedListNode<uint32_t>* n = controlled_provinces.head; n; n = n->next) {
        if (!IsProvinceIdInMap(int32_t(n->value)))
            continue;
        const CProvince* p = GetProvince(n->value);
        if (p->controller == this && p->port_units && p->GetNavalBase())
            return int32_t(n->value);
    }
    return 0;
}
