#include "country/ProvinceDistance.h"

#include <cmath>

#include "database/GlobalData.h"
#include "map/Province.h"

double GetProvinceDistance(uint32_t a, uint32_t b)
{
    if (GlobalData.HasAirDistances()) {
        if (a == 0 || b == 0)
            return 0.0f;
        const uint32_t n = static_cast<uint32_t>(GlobalData.airDistanceProvinces);
        if (a <= n && b <= n)
            return GlobalData.GetAirDistance(a, b);
    }
    if (a == b || !IsProvinceIdInMap(static_cast<int32_t>(a)) || !IsProvinceIdInMap(static_cast<int32_t>(b)))
        return 0.0;
    const CProvince* p = GetProvince(a);
    const CProvince* q = GetProvince(b);
    double dx = std::fabs(static_cast<double>(p->center_position[0]) - q->center_position[0]);
    // Across the map's edge when that is shorter.
    if (dx > kMapWidth / 2)
        dx = kMapWidth - dx;
    double dy = static_cast<double>(p->center_position[1]) - q->center_position[1];
    return std::sqrt(dx * dx + dy * dy) * 0.01 * 0.66;
}
