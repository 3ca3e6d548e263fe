// Counts every change of who owns which province, of the country table's entries and of the
// neighbour records: what is worked out from them (a country's borders) is kept while it stays.
#pragma once
#include <cstdint>

extern uint64_t ProvinceOwnersEpoch;
