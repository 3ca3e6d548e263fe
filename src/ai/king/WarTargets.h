// The worth of a province, by which the agents weigh what to take and what to leave bare.
#pragma once

class CProvince;

/** Victory points, bases, industry and resources; 0 for no province. */
float GetProvinceValue(const CProvince* province);
