// The table from event type to the country's handler that CCountry::HandleEvent calls.
#pragma once
#include <cstdint>

class CCountry;
class CKVEvent;

/** How the dispatcher calls the handler of a type. */
enum CountryDispatchKind : uint8_t {
    kCountryDispatchEvent,           // the handler with the event
    kCountryDispatchSpecial,         // handled by the dispatcher itself
    kCountryDispatchStockpile,       // OnSetStockpile (good index, flag)
    kCountryDispatchExport,          // OnSetExport (good index, flag)
    kCountryDispatchImport,          // OnSetImport (good index, flag)
    kCountryDispatchAutoTradeReset,  // OnAutoTradeReset ()
};

struct CCountryDispatchEntry {
    uint16_t type;
    CountryDispatchKind kind;
    /** Only for kCountryDispatchEvent. */
    int32_t (CCountry::*handler)(CKVEvent*);
};

inline constexpr uint16_t kCountryDispatchFirstType = 23;
inline constexpr uint16_t kCountryDispatchLastType = 518;

/** In type order. */
extern const CCountryDispatchEntry kCountryDispatchTable[];
extern const int32_t kCountryDispatchTableSize;

/** The entry of a type, or null for a type that goes to the fallback. */
const CCountryDispatchEntry* FindCountryDispatchEntry(uint32_t type);

/** The good (resource index order) and the flag (1 for the SET events, 0 for CLEAR) of the stockpile,
 *  export and import events 465 to 500. */
inline int32_t CountryDispatchGood(uint32_t type) { return static_cast<int32_t>((type - 465u) % 6u); }
inline uint8_t CountryDispatchFlag(uint32_t type) { return type < 483u ? 1 : 0; }
