#include "database/AirDistance.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <numbers>
#include <string>
#include <vector>

#include "core/BinaryFile.h"
#include "core/ExcelFile.h"
#include "core/Log.h"
#include "core/ModFolder.h"
#include "core/Rounding.h"
#include "database/GlobalData.h"
#include "core/StartupSettings.h"
#include "map/MapTableBuilders.h"
#include "map/Province.h"
#include "platform/Files.h"

namespace {
constexpr double kEarthRadiusKm = 6378.7998046875;
constexpr double kRadiansPerDegree = 0.017453292520882225;
constexpr int32_t kMaxTableProvinces = 65535;  // the file's count is 16 bits

int32_t ElapsedMs(std::chrono::steady_clock::time_point start)
{
    return static_cast<int32_t>(
        std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start).count());
}

std::string MapFolderName()
{
    std::string folder = MapFolder;
    while (!folder.empty() && (folder.back() == '\\' || folder.back() == '/'))
        folder.pop_back();
    return folder;
}

/** The mod folder's copy first, then the game's; the path last tried when neither opens. */
bool FindTable(std::string& found)
{
    const std::string plain = MapFolderPath("airdist.tbl");
    if (ModFolder[0]) {
        const std::string mod = std::string(ModFolder) + "\\" + plain;
        if (plat::GetFileInfo(mod.c_str()).regular) {
            found = mod;
            return true;
        }
    }
    found = plain;
    return plat::GetFileInfo(plain.c_str()).regular;
}

int32_t& AirSwitch() { return GameConstants.map.integer[2]; }
}  // namespace

CGreatCirclePoint::CGreatCirclePoint(double latitude, double longitude)
    : cosLatitude(std::cos(latitude * kRadiansPerDegree)),
      sinLatitude(std::sin(latitude * kRadiansPerDegree)),
      longitudeRadians(longitude * kRadiansPerDegree),
      unit{cosLatitude * std::cos(longitudeRadians), cosLatitude * std::sin(longitudeRadians), sinLatitude}
{
}

uint16_t GreatCircleKilometres(const CGreatCirclePoint& a, const CGreatCirclePoint& b)
{
    double x = a.cosLatitude * b.cosLatitude * std::cos(b.longitudeRadians - a.longitudeRadians) +
               a.sinLatitude * b.sinLatitude;
    // Rounding can carry coincident points just past 1, where acos has no value.
    x = std::clamp(x, -1.0, 1.0);
    const float d = static_cast<float>(std::acos(x) * kEarthRadiusKm);
    return static_cast<uint16_t>(static_cast<uint32_t>(RoundHalfEven(d)) & 0xFFFFu);
}

namespace {
// A kilometre's bounds on the angle's cosine, drawn in by kMargin on either side. The vectors'
// cosine is within a few units of the last place of the plain one (1e-15), and the plain path's
// float rounds by at most a thousandth of a kilometre: a cosine strictly within the bounds of k has
// the plain formula round to k, as the arc cosine falls as its argument rises.
constexpr double kMarginKm = 0.004;
constexpr int32_t kBoundedKm = 20030;  // short of half the circumference, where the bounds fold back

struct CKilometreBounds {
    std::vector<double> below;  // the cosine at k + 0.5 - margin: a cosine above it is short of k + 0.5
    std::vector<double> above;  // the cosine at k - 0.5 + margin: a cosine under it is past k - 0.5
    CKilometreBounds() : below(kBoundedKm), above(kBoundedKm)
    {
        for (int32_t k = 0; k < kBoundedKm; ++k) {
            below[k] = std::cos((k + 0.5 - kMarginKm) / kEarthRadiusKm);
            above[k] = k == 0 ? 2.0 : std::cos((k - 0.5 + kMarginKm) / kEarthRadiusKm);
        }
    }
};

const CKilometreBounds& KilometreBounds()
{
    static const CKilometreBounds bounds;
    return bounds;
}

/** An arc cosine to a small part of a kilometre on the globe, to pick the kilometre the bounds
 *  check: its errors cost a plain working-out, never a wrong distance. */
[[gnu::always_inline]] inline double RoughArcCosine(double x)
{
    const auto arcSine = [](double z) {
        const double z2 = z * z;
        const double tail = 15.0 / 336 + z2 * (105.0 / 3456 + z2 * (945.0 / 42240));
        return z * (1.0 + z2 * (1.0 / 6 + z2 * (3.0 / 40 + z2 * tail)));
    };
    if (x > 0.5)
        return 2.0 * arcSine(std::sqrt((1.0 - x) * 0.5));
    if (x < -0.5)
        return std::numbers::pi - 2.0 * arcSine(std::sqrt((1.0 + x) * 0.5));
    return std::numbers::pi / 2 - arcSine(x);
}
[[gnu::always_inline]] inline uint16_t BoundedKilometres(const CGreatCirclePoint& a, const CGreatCirclePoint& b,
                                                          const CKilometreBounds& bounds)
{
    const double x = a.unit[0] * b.unit[0] + a.unit[1] * b.unit[1] + a.unit[2] * b.unit[2];
    const double rough = RoughArcCosine(std::clamp(x, -1.0, 1.0)) * kEarthRadiusKm + 0.5;
    if (rough < static_cast<double>(kBoundedKm)) {
        const int32_t k = static_cast<int32_t>(rough);
        if (x > bounds.below[k] && x < bounds.above[k])
            return static_cast<uint16_t>(k);
    }
    return GreatCircleKilometres(a, b);
}
}  // namespace

uint16_t QuickGreatCircleKilometres(const CGreatCirclePoint& a, const CGreatCirclePoint& b)
{
    return BoundedKilometres(a, b, KilometreBounds());
}

uint16_t GreatCircleKilometres(double latitude1, double longitude1, double latitude2, double longitude2)
{
    return GreatCircleKilometres(CGreatCirclePoint(latitude1, longitude1), CGreatCirclePoint(latitude2, longitude2));
}

bool RebuildAirDistanceFile(const char* why)
{
    const auto start = std::chrono::steady_clock::now();
    const std::string folder = MapFolderName();
    LogDebug("airdist.tbl %s! Recalculating from %s\\distances.csv... ", why, folder.c_str());
    CExcelFile table(MapFolderPath("distances.csv").c_str());
    if (!table.IsOpen())
        return false;
    const int32_t lines = table.CountLines();
    int32_t p = 0;
    if (!table.ReadInt(&p))
        p = 0;
    if (p != ProvinceCount || lines - 2 != ProvinceCount || p - 1 > kMaxTableProvinces || p < 1) {
        LogDebug("\tERROR : Incorrect number of provinces/lines!\n\tExpected provinces (misc.txt): %d\n\tProvinces "
                 "(%s\\distances.csv): %d\n\tProvince lines in %s\\distances.csv: %d\n\n",
                 ProvinceCount, folder.c_str(), p, folder.c_str(), lines - 2);
        ++ExternalErrorCount;
        return false;
    }
    const int32_t n = p - 1;
    if (!table.FieldEndedLine())
        table.SkipLines(1);
    table.SkipLines(2);
    std::vector<double> latitude(static_cast<size_t>(n)), longitude(static_cast<size_t>(n));
    int32_t outOfRange = 0;
    for (int32_t i = 0; i < n; ++i) {
        bool both = table.ReadDouble(&latitude[i]) && !table.FieldEndedLine();
        // A line that ends at its longitude is not run on into the next.
        both = both && table.ReadDouble(&longitude[i]);
        if (both && !table.FieldEndedLine())
            table.SkipLines(1);
        if (!both || std::fabs(latitude[i]) > 90.0 || std::fabs(longitude[i]) > 360.0) {
            if (++outOfRange <= 10)
                LogDebug("\tERROR : %s\\distances.csv, line %d: no latitude and longitude on the globe (%g, %g)!\n",
                         folder.c_str(), i + 4, latitude[i], longitude[i]);
        }
    }
    // A table is kept for later runs only from positions that all passed their checks.
    if (outOfRange > 0 || table.BadNumbers() > 0) {
        LogDebug("\tERROR : %s\\distances.csv has %d province(s) without a position; airdist.tbl is not made!\n",
                 folder.c_str(), outOfRange + table.BadNumbers());
        ++ExternalErrorCount;
        return false;
    }
    const int64_t pairs = int64_t(n) * (n - 1) / 2;
    // Each position's sines and cosines once, not once for every pair it is in: the table takes 50
    // million pairs at 10,000 provinces. Most pairs are then bounded without a trigonometric call;
    // the bytes stay the plain formula's.
    std::vector<CGreatCirclePoint> points;
    points.reserve(static_cast<size_t>(n));
    for (int32_t i = 0; i < n; ++i)
        points.emplace_back(latitude[i], longitude[i]);
    // Written a row at a time: the whole table is 100 MB at 10,000 provinces.
    // Put in place by a rename, so a game that has the earlier table mapped keeps its bytes.
    const bool written = SaveFileSafely(MapFolderPath("airdist.tbl").c_str(), [&](FILE* f) {
        const uint8_t head[2] = {static_cast<uint8_t>(n & 0xFF), static_cast<uint8_t>(n >> 8)};
        if (std::fwrite(head, 1, 2, f) != 2)
            return false;
        std::vector<uint8_t> row(2 * static_cast<size_t>(n));
        const CKilometreBounds& bounds = KilometreBounds();
        for (int32_t i = 0; i < n; ++i) {
            size_t at = 0;
            for (int32_t j = i + 1; j < n; ++j) {
                const uint16_t d = BoundedKilometres(points[i], points[j], bounds);
                row[at++] = static_cast<uint8_t>(d & 0xFF);
                row[at++] = static_cast<uint8_t>(d >> 8);
            }
            if (at && std::fwrite(row.data(), 1, at, f) != at)
                return false;
        }
        return true;
    });
    if (!written) {
        LogDebug("\tERROR : airdist.tbl could not be written!\n");
        ++ExternalErrorCount;
        return false;
    }
    LogDebug("Done! (%d calculations for %d provinces in %d ms)\n", static_cast<int32_t>(pairs), n, ElapsedMs(start));
    if (ValidationSwitch && n > 0)
        LogDebug("\tLat 0 = %.10f\n\tLon 0 = %.10f\n\tLat %d = %.10f\n\tLon %d = %.10f\n\n", latitude[0], longitude[0], n,
                 latitude[n - 1], n, longitude[n - 1]);
    return true;
}

namespace {
/** Why the table at the path does not fit the map (empty when it does); its count when it fits. */
std::string TableFault(const std::string& path, int32_t& count)
{
    CBinaryFile file(path.c_str(), "rb");
    uint8_t head[2] = {};
    const bool readCount = !file.TakeError() && file.Read(head, 2);
    count = head[0] | (head[1] << 8);
    char text[160];
    if (!readCount || count + 1 != ProvinceCount) {
        std::snprintf(text, sizeof text, "ERROR in provinces (expected: %d, found: %d)", ProvinceCount - 1, count);
        return text;
    }
    const int64_t pairs = int64_t(count) * (count - 1) / 2;
    if (int64_t(file.size) != 2 * pairs + 2) {
        std::snprintf(text, sizeof text, "ERROR in file size!\n\tExpected: %lld\n\tCurrent: %d",
                      static_cast<long long>(2 * pairs + 2), file.size);
        return text;
    }
    return {};
}
}  // namespace

void CGlobalData::LoadAirDistances()
{
    if (AirSwitch() != 1)
        return;
    FreeAirDistances();
    const auto start = std::chrono::steady_clock::now();
    std::string path;
    bool found = FindTable(path);
    bool rebuilt = false;
    if (!found) {
        RebuildAirDistanceFile();
        rebuilt = true;
        found = FindTable(path);
    }
    LogDebug("Reading distances");
    if (!found) {
        AirSwitch() = 0;
        LogDebug("%s not found! Switching to old distance calculation!\n\n", path.c_str());
        return;
    }
    LogDebug(" from %s... ", path.c_str());
    int32_t count = 0;
    std::string fault = TableFault(path, count);
    // A table left by another map (a world copied over a played one) is made anew, never used.
    if (!fault.empty() && !rebuilt) {
        LogDebug("\t%s!\n", fault.c_str());
        if (RebuildAirDistanceFile("does not fit the map") && FindTable(path)) {
            LogDebug("Reading distances from %s... ", path.c_str());
            fault = TableFault(path, count);
        }
    }
    if (!fault.empty()) {
        LogDebug("\t%s! Switching to old distance calculation!\n\n", fault.c_str());
        AirSwitch() = 0;
        ++ExternalErrorCount;
        return;
    }
    const int64_t pairs = int64_t(count) * (count - 1) / 2;
    // Mapped, not read: a game looks up a small part of a large table.
    if (!airDistanceFile.Open(path.c_str(), uint64_t(2 * pairs + 2))) {
        LogDebug("\tERROR reading file! Switching to old distance calculation!\n\n");
        FreeAirDistances();
        AirSwitch() = 0;
        ++ExternalErrorCount;
        return;
    }
    airDistanceRows.assign(static_cast<size_t>(count), 0);
    if (count > 1)
        airDistanceRows[1] = -1;
    for (int32_t i = 2; i < count; ++i)
        airDistanceRows[i] = airDistanceRows[i - 1] + count - i + 1;
    airDistanceProvinces = count;
    ++airDistanceGeneration;
    LogDebug("Done! (%d provinces read in %d ms)\n\n", count, ElapsedMs(start));
}

bool CGlobalData::HasAirDistances() const { return airDistanceProvinces > 0 && GameConstants.map.integer[2] == 1; }

float CGlobalData::GetAirDistance(uint32_t a, uint32_t b) const
{
    if (a == b || a == 0 || b == 0)
        return 0.0f;
    if (a > b)
        std::swap(a, b);
    if (b > static_cast<uint32_t>(airDistanceProvinces))
        return 0.0f;
    const size_t entry = static_cast<size_t>(airDistanceRows[a] - static_cast<int32_t>(a) + static_cast<int32_t>(b));
    const uint8_t* at = airDistanceFile.Data() + 2 + 2 * entry;
    const uint16_t km = static_cast<uint16_t>(at[0] | (at[1] << 8));
    return static_cast<float>(km) * 0.01f;
}

void CGlobalData::PrefetchAirDistance(uint32_t a, uint32_t b) const
{
    if (a == b || a == 0 || b == 0)
        return;
    if (a > b)
        std::swap(a, b);
    if (b > static_cast<uint32_t>(airDistanceProvinces) || !airDistanceFile.Data())
        return;
    const size_t entry = static_cast<size_t>(airDistanceRows[a] - static_cast<int32_t>(a) + static_cast<int32_t>(b));
    __builtin_prefetch(airDistanceFile.Data() + 2 + 2 * entry);
}

void CGlobalData::FreeAirDistances()
{
    airDistanceFile.Close();
    airDistanceRows.clear();
    airDistanceProvinces = 0;
    ++airDistanceGeneration;
}
