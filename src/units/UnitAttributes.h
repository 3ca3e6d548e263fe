// The rows of a unit type's attribute listing: their labels and which of them are shown.
#pragma once
#include <cstdint>

inline constexpr int32_t kLandAttributeRows = 22;
inline constexpr int32_t kAirAttributeRows = 18;
inline constexpr int32_t kNavalAttributeRows = 21;

/** The localised label of a row; null for a row the listing lacks. */
const char* GetLandAttributeLabel(int32_t row);
const char* GetAirAttributeLabel(int32_t row);
const char* GetNavalAttributeLabel(int32_t row);
/** The text key behind the label (the defence-damping rule picks the second key of some rows). */
const char* LandAttributeKey(int32_t row);
const char* AirAttributeKey(int32_t row);
const char* NavalAttributeKey(int32_t row);

/** values: the listing's row values, indexed by row. With hideZero every row of value 0 is hidden.
 *  A row past the listing is shown, and its value is not read. */
bool IsLandAttributeShown(int32_t row, const float* values, bool hideZero);
bool IsAirAttributeShown(int32_t row, const float* values, bool hideZero);
bool IsNavalAttributeShown(int32_t row, const float* values, bool hideZero);
