// The unit server (2, 3): moves units along their paths on the host.
#pragma once
#include <cstdint>
#include <string>

#include "core/EventReceiver.h"

class CCountry;
class CUnit;

class UnitServer : public CEventReceiver {
public:
    UnitServer();
    int32_t HandleEvent(CKVEvent* event) override;

    // Unit and division names: the lists are global, whether a name is free is asked each time.
    /** Kind -1 land units, -2 fleets, -3 air units, 0..139 a division type. */
    static bool IsNameInUse(const CCountry* country, const std::string& name, int32_t kind);
    /** Names a new map unit: the rename event goes to its owner on this machine. */
    static void MakeUnitName(CUnit* unit);
    static std::string MakeDivisionName(const CCountry* country, int32_t divisionType);
};

/** Reads db\armynames.csv, navynames.csv, airnames.csv and unitnames.csv into the name lists. */
void LoadUnitNameLists();
void ClearUnitNameLists();
/** "1ST", "2ND", ..., "1TH" for 11: the ordinal suffix text of n. */
const char* OrdinalSuffix(int32_t n);

// The validation report asks whether a name stands in a country's lists.
/** Kind -1 land units, -2 fleets, -3 air units, 0..139 a division type; letter case ignored. */
bool IsNameInNameList(uint32_t countryId, int32_t kind, const char* name);
