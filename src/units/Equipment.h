// The 37 equipment kinds a division counts: their script keywords and texts.
#pragma once
#include <cstdint>

inline constexpr int32_t kEquipmentKinds = 37;
/** No equipment kind. */
inline constexpr int32_t kNoEquipmentKind = 37;

/** The kind of a script keyword id; 37 for any other keyword. */
int32_t EquipmentFromToken(int32_t keywordId);
/** The keyword id of a kind; 0 (no keyword) outside 0..36. */
int32_t EquipmentToken(int32_t kind);
/** The text key of a kind ("EQ_..."), and its key on the statistics ledger ("EYR_EQ_..."); null outside. */
const char* EquipmentNameKey(int32_t kind);
const char* EquipmentLedgerKey(int32_t kind);
/** The localised texts of those keys; null outside 0..36. */
const char* GetEquipmentName(int32_t kind);
const char* GetEquipmentLedgerName(int32_t kind);
