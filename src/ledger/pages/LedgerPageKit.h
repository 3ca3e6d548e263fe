// What the ledger's table pages share: their fonts, their rows and the checked look-ups of ids that
// come from saved data.
#pragma once
#include <cstdint>

#include "ledger/table/LedgerTablePage.h"

class CProvince;

namespace ledger {

/** The page's header font and title, as every table page sets them. */
void SetUpTablePage(CLedgerTablePage& page, int32_t index);
/** A row in the body font with room for that many cells; the page owns it once added. */
CLedgerRow* NewBodyRow(CLedgerTablePage& page, int32_t cells);
/** Appends the cell; a full row deletes it. */
void Put(CLedgerRow* row, CLedgerCell* cell);
/** The province of an id, null for an id outside the map. */
CProvince* ProvinceOf(uint32_t provinceId);
/** Its name, "" for an id outside the map or a province without one. */
const char* ProvinceName(uint32_t provinceId);
/** The province clicked: selected, its page shown, the map centred on it, the page cleared once more
 *  so that it comes back from its first row. */
int32_t ShowProvinceFromLedger(CLedgerTablePage& page, uint32_t provinceId);

}  // namespace ledger
