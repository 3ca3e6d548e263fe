// An alliance: its members by country index, the first leading it. Wars use alliances as sides.
#pragma once
#include <cstdint>

#include "core/DynamicReceiver.h"
#include "core/LinkedList.h"
#include "country/CountryTable.h"

class CAlliance : public CDynamicReceiver {
public:
    CAlliance() = default;
    explicit CAlliance(const CObjectId& allianceId) : CDynamicReceiver(allianceId) {}

    /** The first member's index; 0 without members. */
    uint32_t GetLeader() const { return members.head ? members.head->value : 0; }
    bool IsMember(uint32_t countryIndex) const { return members.Contains(countryIndex); }
    /** The first member not led by the computer moves to the head; without one the order stays. */
    void ChooseNewLeader();

    virtual bool IsAxis() const { return false; }
    virtual bool IsAllies() const { return false; }
    virtual bool IsComintern() const { return false; }

    CLinkedList<uint32_t> members;
    uint8_t open = 0;
    /** As a war side: one mark per country index still fighting on it. */
    uint8_t war_table[kCountryTableSize] = {};
};

/** The alliance registered under the identifier, or null. */
CAlliance* FindAlliance(const CObjectId& allianceId);

/** The faction alliances each take two dynamic ids at creation, in the order Axis, Comintern, Allies. */
class CAxisAlliance : public CAlliance {
public:
    CAxisAlliance();
    bool IsAxis() const override { return true; }
};
class CCominternAlliance : public CAlliance {
public:
    CCominternAlliance();
    bool IsComintern() const override { return true; }
};
class CAlliesAlliance : public CAlliance {
public:
    CAlliesAlliance();
    bool IsAllies() const override { return true; }
};
