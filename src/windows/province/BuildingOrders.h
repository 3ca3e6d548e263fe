// How many buildings one click of a province page's upgrade button orders: 1, Shift 5, Ctrl 10,
// both 100, lowered so that the building stays within its limits with what is queued.
#pragma once
#include <cstdint>

class CCountry;
class CProvince;

/** The count asked by the keys held. */
int32_t BuildingOrderAsked(bool shift, bool ctrl);
/** The asked count capped for the type in the province by its controller's buildings and queued
 *  orders; may come out below 1 (the order then carries 1). */
int32_t CapBuildingOrder(const CProvince& province, int32_t type, int32_t asked);
