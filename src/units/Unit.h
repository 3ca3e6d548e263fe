// Map units: land, naval and air groups of divisions.
#pragma once
#include <cstdint>

#include "core/LinkedList.h"
#include "core/ObjectId.h"
#include "units/Mission.h"

class CCountry;
class CDivision;
class CLandUnit;
class CNavalUnit;
class CProvince;

class CUnit {
public:
    explicit CUnit(CCountry* unitOwner) : owner(unitOwner) {}
    CUnit(const CUnit&) = delete;
    CUnit& operator=(const CUnit&) = delete;
    /** Deletes its divisions. */
    virtual ~CUnit();

    virtual bool IsLandUnit() const { return false; }
    virtual bool IsNavalUnit() const { return false; }
    virtual bool IsAir() const { return false; }
    virtual CLandUnit* AsLandUnit() { return nullptr; }
    virtual CNavalUnit* AsNavalUnit() { return nullptr; }
    /** Speed toward a province. */
    virtual float GetSpeed(CProvince* destination) const;
    /** May the unit enter the province as one step. */
    virtual bool CanMoveTo(CProvince* province) const;

    CCountry* GetOwner() const { return owner; }
    bool HasDivisionWithoutOil() const;
    int32_t CountDivisionsOfBaseType(int32_t baseType) const;

    CCountry* owner;
    /** Owned. */
    CLinkedList<CDivision*> divisions;
    uint8_t retreating = 0;
    /** Set while the unit's country deletes it. */
    uint8_t being_deleted = 0;
    /** A destroyed unit takes part in nothing. */
    uint8_t destroyed = 0;
    /** The computer agent that commands it; null when none. */
    CObjectId ai_agent;
    CMission mission;
    float speed = 0.0f;
};

class CLandUnit : public CUnit {
public:
    using CUnit::CUnit;
    bool IsLandUnit() const override { return true; }
    CLandUnit* AsLandUnit() override { return this; }
    /** A land unit stands there, not retreating, whose owner is at war with this unit's owner. */
    bool IsEnemyInProvince(const CProvince* province) const;
};

class CNavalUnit : public CUnit {
public:
    using CUnit::CUnit;
    bool IsNavalUnit() const override { return true; }
    CNavalUnit* AsNavalUnit() override { return this; }
};

class CAirUnit : public CUnit {
public:
    using CUnit::CUnit;
    bool IsAir() const override { return true; }
};
