// Map units: land, naval and air groups of divisions.
#pragma once
#include <cstdint>

#include <string>

#include "core/DynamicReceiver.h"
#include "core/LinkedList.h"
#include "core/ObjectId.h"
#include "units/Mission.h"

class CBattle;
class CCountry;
class CDivision;
class CLandUnit;
class CLeader;
class CNavalUnit;
class CProvince;

/** A report a raider holds back to pass on with the next convoy report (combined reports). */
struct CPendingReport {
    std::string texts[2];  // by the argument 0 or 1
    int32_t data = 0;
    int32_t kind = 0;
    uint8_t flag = 0;
};

/** Registered as a dynamic receiver once it has an identifier. */
class CUnit : public CDynamicReceiver {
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
    const char* GetName() const { return name.c_str(); }
    const char* GetPendingReportText(int32_t argument) const
    {
        return pending_report.texts[argument == 1 ? 1 : 0].c_str();
    }
    void ClearPendingReport() { pending_report = CPendingReport(); }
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

    // --- Orders, transport and command ---
    virtual bool IsLand() const { return IsLandUnit(); }
    virtual bool IsNaval() const { return IsNavalUnit(); }
    /** The country of the controller index when that slot holds one, else the owner. */
    CCountry* GetController() const;
    /** The province it stands in; null for an identifier outside the map. */
    CProvince* GetProvince() const;
    void SetLeader(CLeader* commander) { leader = commander; }
    bool IsMoving() const { return !move_path.IsEmpty(); }
    bool IsInBattle() const { return !battles.IsEmpty(); }
    bool IsBusy() const { return busy_marks[0] || busy_marks[1]; }
    /** Divisions of the units it carries. */
    int32_t CountCarriedDivisions() const;
    /** Summed over its divisions; what an air transport must lift. */
    float GetWeight() const;

    uint32_t province = 0;
    /** Air units: the air base's province; fleets: the home port; 0 when none. */
    uint32_t base = 0;
    /** -1: controlled by its owner. */
    int32_t controller_index = -1;
    /** Province identifiers still to go; empty when it stands still. */
    CLinkedList<uint32_t> move_path;
    CLinkedList<CBattle*> battles;
    /** The units standing together with it. */
    CLinkedList<CUnit*> stack;
    /** Units on board a transport. */
    CLinkedList<CUnit*> carried;
    uint8_t busy_marks[2] = {0, 0};
    /** The transport carrying it; null while it moves by itself. */
    CUnit* carrier = nullptr;
    /** The commanding leader; null when it has none. */
    CLeader* leader = nullptr;
    std::string name;
    CPendingReport pending_report;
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
    /** One transport division (base type 30) carries one division. */
    bool CanCarry(const CUnit* landUnit) const;
};

class CAirUnit : public CUnit {
public:
    using CUnit::CUnit;
    bool IsAir() const override { return true; }
    /** A busy land unit never; else the spare transport capability must cover its weight. */
    bool CanCarry(const CUnit* landUnit) const;
};
