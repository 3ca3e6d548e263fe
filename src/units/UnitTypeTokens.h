// The script keywords that name division and brigade types.
#pragma once
#include <cstdint>

/** The keyword id for writing a division type: 30 writes `transport`, an index above 139 `infantry`. */
int32_t DivisionTypeToken(uint32_t type);
/** The keyword id for writing a brigade type: an index above 139 writes `none`. */
int32_t BrigadeTypeToken(uint32_t type);
