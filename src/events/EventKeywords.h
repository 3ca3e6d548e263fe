// Keyword ids that several event readers switch on; one definition so the readers agree.
#pragma once
#include <cstdint>

inline constexpr int32_t kKeyName = 233;
inline constexpr int32_t kKeyCountry = 236;
inline constexpr int32_t kKeyData = 248;
inline constexpr int32_t kKeyValue = 334;
inline constexpr int32_t kKeyWhen = 837;
inline constexpr int32_t kKeyWhere = 838;
inline constexpr int32_t kKeyTrigger = 988;
inline constexpr int32_t kKeyWhich = 996;
