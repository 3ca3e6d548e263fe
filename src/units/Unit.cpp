#include "units/Unit.h"

#include "combat/CombatServer.h"
#include "country/Country.h"
#include "map/Province.h"
#include "units/Division.h"
#include "units/UnitList.h"


float CUnit::GetSpeed(CProvince*) const
{
    return speed;
}

bool CUnit::HasDivisionWithoutOil() const
{
    for (CLinkedListNode<CDivision*>* n = divisions.head; n; n = n->next)
        if (n->value->LacksFuel())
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
    // Mostly the units there are all one country's, known by the engagement check's kept record:
    // where that country is not at war with ours none of its units is an enemy.
    const CCountry* sole = nullptr;
    if (CCombatServer::HasOneUnitOwner(province, sole) && !(sole && sole->IsAtWarWith(owner->GetIndex())))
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
    if (controllerId < static_cast<uint32_t>(kCountryTableSize) && CountryTable[controllerId])
        return CountryTable[controllerId];
    return owner;
}

CProvince* CUnit::GetProvince() const
{
    return IsProvinceIdInMap(static_cast<int32_t>(province)) ? ::GetProvince(province) : nullptr;
}
