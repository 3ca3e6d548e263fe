// A leader of units (object kind 6, in the static registry).
#pragma once
#include <cstdint>
#include <string>

#include "core/RegisteredReceiver.h"

class CCountry;
class CUnit;

class CLeader : public CRegisteredReceiver {
public:
    CLeader() = default;
    explicit CLeader(const CObjectId& leaderId) : CRegisteredReceiver(leaderId) {}

    /** A placeholder always commands; else not before its first year, while dormant, without a
     *  country or once retired. */
    bool IsActiveCommander() const;
    /** The country whose leader list holds it (null for none), and that country's index. */
    void SetUnit(CCountry* holder);
    void SetPlaceholderOwner(CUnit* unit) { placeholder_owner = unit; }

    CCountry* owner = nullptr;   // the country the leader serves, null while in the pool
    uint8_t commands_unit = 0;   // set while a unit holds the leader
    uint8_t dormant = 0;
    std::string name;
    int32_t first_year = 0;
    /** Retires in the yearly pass of this year. */
    int32_t last_year = 9999;
    uint8_t retired = 0;
    uint32_t country_index = 0;
    /** The unit for which it stands in when that unit has no leader. */
    CUnit* placeholder_owner = nullptr;
    /** 0 the highest to 3; the year from which each rank may be held (`rank_year`). */
    int32_t rank = 3;
    int32_t rank_year[4] = {9999, 9999, 9999, 9999};
    /** Takes the best rank whose year has come by the current year; a rank never gets worse. */
    void PromoteByYear();
};

/** Null when no leader has that identifier. */
CLeader* FindLeaderById(const CObjectId& leaderId);

/** A country's table of leaders by rank. */
class CLeaderTable {
public:
    virtual ~CLeaderTable() = default;
};
