#include "units/Unit.h"

#include "country/Country.h"
#include "map/Province.h"
#include "units/Division.h"

CUnit::~CUnit()
{
    for (CLinkedListNode<CDivision*>* n = divisions.head; n; n = n->next)
        delete n->value;
}

float CUnit::GetSpeed(CProvince*) const
{
    return speed;
}

bool CUnit::CanMoveTo(CProvince* province) const
{
    for (CLinkedListNode<CDivision*>* n = divisions.head; n; n = n->next)
        if (n->value->immobile || n->value->locked)
            return false;
    if (IsLandUnit() && province->IsWater())
        return false;
    const CCountry* controller = province->controller;
    // Sea zones and other land without a controller stand open.
    if (!controller || !owner)
        return true;
    const uint32_t id = controller->GetIndex();
    return controller == owner || owner->IsAlliedWith(id) || owner->IsAtWarWith(id);
}

bool CUnit::HasDivisionWithoutOil() const
{
    for (CLinkedListNode<CDivision*>* n = divisions.head; n; n = n->next)
        if (n->value->lacks_oil)
            return true;
    return false;
}

int32_t CUnit::CountDivisionsOfBaseType(int32_t baseType) const
{
    int32_t count = 0;
    for (CLinkedListNode<CDivision*>* n = divisions.head; n; n = n->next)
        if (n->value->base_type == baseType)
            ++count;
    return count;
}

bool CLandUnit::IsEnemyInProvince(const CProvince* province) const
{
    if (!owner)
        return false;
    for (CLinkedListNode<CUnit*>* n = province->units.head; n; n = n->next) {
        const CUnit* u = n->value;
        if (u->IsLandUnit() && !u->retreating && u->GetOwner() && u->GetOwner()->IsAtWarWith(owner->GetIndex()))
            return true;
    }
    return false;
}

CCountry* CUnit::GetController() const
{
    if (controller_index >= 0 && controller_index < kCountryTableSize && CountryTable[controller_index])
        return CountryTable[controller_index];
    return owner;
}
