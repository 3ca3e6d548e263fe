// The forces of the countries the player may look into: divisions by the game's column groups, the
// equipment in service, and every country's losses taken and inflicted.
#pragma once
#include "ledger/table/LedgerTablePage.h"

class CCountry;

/** Whether the player may look into the country's forces: own, allied, the player's puppet, the
 *  no-fog switch, friendly toward the player, or given the player military control. */
bool LedgerCountryVisible(const CCountry* player, const CCountry* country);

/** Divisions of one branch, counted in the branch's column groups. */
class CLedgerComparisonPage : public CLedgerTablePage {
public:
    /** group: 0 army, 1 navy, 2 air (the column lists' order). */
    CLedgerComparisonPage(const char* titleKey, int32_t index, int32_t group);
    void Fill() override;

    int32_t group = 0;
    /** The branch's columns when the page was built. */
    int32_t columns = 0;
};

class CLedgerArmyComparisonPage : public CLedgerComparisonPage {
public:
    CLedgerArmyComparisonPage() : CLedgerComparisonPage("EYRCOMARMIES", 24, 0) {}
};
class CLedgerAirComparisonPage : public CLedgerComparisonPage {
public:
    CLedgerAirComparisonPage() : CLedgerComparisonPage("EYRCOMAIR", 25, 2) {}
};
class CLedgerNavyComparisonPage : public CLedgerComparisonPage {
public:
    CLedgerNavyComparisonPage() : CLedgerComparisonPage("EYRCOMNAVIES", 26, 1) {}
};

/** Equipment categories first .. first + count - 1 by country. */
class CLedgerEquipmentPage : public CLedgerTablePage {
public:
    enum Source { kInService, kLossesTaken, kLossesInflicted };
    CLedgerEquipmentPage(const char* titleKey, int32_t index, int32_t first, int32_t count, Source source);
    void Fill() override;

    int32_t first = 0;
    int32_t count = 0;
    Source source = kInService;
};

class CLedgerLandEquipmentPage : public CLedgerEquipmentPage {
public:
    CLedgerLandEquipmentPage() : CLedgerEquipmentPage("EYRCOM_EQUIPMENT_LAND", 27, 0, 15, kInService) {}
};
class CLedgerAirEquipmentPage : public CLedgerEquipmentPage {
public:
    CLedgerAirEquipmentPage() : CLedgerEquipmentPage("EYRCOM_EQUIPMENT_AIR", 28, 15, 10, kInService) {}
};
class CLedgerNavalEquipmentPage : public CLedgerEquipmentPage {
public:
    CLedgerNavalEquipmentPage() : CLedgerEquipmentPage("EYRCOM_EQUIPMENT_NAVAL", 29, 25, 12, kInService) {}
};
class CLedgerLossesInflictedPage : public CLedgerEquipmentPage {
public:
    CLedgerLossesInflictedPage() : CLedgerEquipmentPage("EYRCOM_LOSSES_INFLICTED", 30, 0, 15, kLossesInflicted) {}
};
class CLedgerLossesTakenPage : public CLedgerEquipmentPage {
public:
    CLedgerLossesTakenPage() : CLedgerEquipmentPage("EYRCOM_LOSSES_TAKEN", 31, 0, 15, kLossesTaken) {}
};
class CLedgerAirLossesInflictedPage : public CLedgerEquipmentPage {
public:
    CLedgerAirLossesInflictedPage()
        : CLedgerEquipmentPage("EYRCOM_LOSSES_INFLICTED_AIR", 32, 15, 10, kLossesInflicted) {}
};
class CLedgerAirLossesTakenPage : public CLedgerEquipmentPage {
public:
    CLedgerAirLossesTakenPage() : CLedgerEquipmentPage("EYRCOM_LOSSES_TAKEN_AIR", 33, 15, 10, kLossesTaken) {}
};
class CLedgerNavalLossesInflictedPage : public CLedgerEquipmentPage {
public:
    CLedgerNavalLossesInflictedPage()
        : CLedgerEquipmentPage("EYRCOM_LOSSES_INFLICTED_NAVAL", 34, 25, 12, kLossesInflicted) {}
};
class CLedgerNavalLossesTakenPage : public CLedgerEquipmentPage {
public:
    CLedgerNavalLossesTakenPage() : CLedgerEquipmentPage("EYRCOM_LOSSES_TAKEN_NAVAL", 35, 25, 12, kLossesTaken) {}
};
