/*
 * Checks the loaded world and its data files and writes the findings to the debug log as text
 * blocks and semicolon-separated tables. ValidationReport at the end drives everything:
 * ValidationSwitch turns on the scenario, AI and revolt checks, ErrorDialogSwitch the country,
 * resource and map listings. CheckNamesAndManpower fills a ReportManpower that WriteUsedManpower
 * prints later, so their order matters. Checks that find real errors raise the shared
 * ExternalErrorCount, which ends in a single message and is then reset. Many map writers open by
 * closing the brace block their predecessor left open, so they have to run in the given sequence.
 */
#include "database/ValidationReport.h"

#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "country/prefs/AIPrefs.h"
#include "combat/UnitServer.h"
#include "core/ExcelFile.h"
#include "core/Log.h"
#include "core/StatementReader.h"
#include "country/Country.h"
#include "country/CountryTable.h"
#include "country/CountryTags.h"
#include "country/ProvinceDistance.h"
#include "country/war/RevoltDefinition.h"
#include "database/DomesticPolicy.h"
#include "database/UnitDatabase.h"
#include "core/StartupSettings.h"
#include "map/Geography.h"
#include "map/MapTableBuilders.h"
#include "map/Building.h"
#include "map/Province.h"
#include "map/WorldMap.h"
#include "platform/Files.h"
#include "units/Development.h"
#include "units/Division.h"
#include "units/Unit.h"

namespace {

// Covers country ids 0 to 343. The country listings further down stop at 342 instead.
constexpr int32_t kReportCountries = 344;
// Pool entries of this type are skipped by the name and attachment checks, and it is also the
// first type number without a name list in CheckDivisionName.
constexpr int32_t kNoDivision = 140;

/** The six manpower sums of one report, by country. */
struct ReportManpower {
    // The first index is the kind (0 land, 1 naval, 2 air), the second the country charged. The
    // initialisers matter, since the checks only ever add to these sums.
    float deployed[3][kReportCountries] = {};
    // Charged to the country whose production queue holds the order.
    float production[3][kReportCountries] = {};
};

/** 0 land, 1 naval, 2 air. */
int32_t UnitKindIndex(const CUnit& unit) { return unit.IsLandUnit() ? 0 : unit.IsNavalUnit() ? 1 : 2; }

/** A type without a short name in its file prints empty, never a null text. */
const char* DivisionShortOf(int32_t type)
{
    const char* text = GetDivisionTypeShortName(type);
    return text ? text : "";
}
const char* BrigadeShortOf(int32_t type)
{
    const char* text = GetBrigadeTypeShortName(type);
    return text ? text : "";
}

// Uses the same 0, 1, 2 numbering as UnitKindIndex, so that production orders and deployed units
// land in matching rows of ReportManpower.
int32_t BaseKindIndex(int32_t base) { return IsLandBaseType(base) ? 0 : IsNavalBaseType(base) ? 1 : 2; }

// Accepts any id, including the -1 of a failed search or an id off the map, and gives an empty
// text for those. Callers can therefore print a name without checking first.
const char* ProvinceNameOf(int32_t id)
{
    CProvince* p = id >= 0 && id < ProvinceCount && ProvinceArray ? GetProvince(uint32_t(id)) : nullptr;
    return p ? p->GetName() : "";
}

// Provinces may lack an owner or controller; the null test lets the tables print an empty field
// for them.
const char* TagOf(const CCountry* country) { return country ? GetCountryTag(country->GetIndex()) : ""; }
const char* NameOf(const CCountry* country) { return country ? GetCountryName(int32_t(country->GetIndex())) : ""; }

// The full manpower comes from the charged country's models and is scaled by strength as a
// percentage: 10 at strength 50 gives 5.
float DivisionManpower(const CCountry& charged, const CDivision& d)
{
    return charged.GetDivisionManpower(uint32_t(d.type), uint32_t(d.brigade_types[0]), d.model, d.brigade_models[0]) *
           d.strength * 0.01f;
}

void CheckDivisionName(const CCountry& controller, int32_t type, const char* name)
{
    // Types outside 0 to 139 have no list to compare with and pass silently.
    if (type < 0 || type >= kNoDivision)
        return;
    // A missing name is only information, so it does not raise ExternalErrorCount.
    if (!IsNameInNameList(controller.GetIndex(), type, name))
        LogDebug("\tINFO : Division name [%s] not found in %s (%d) names list for [%s]!\n", name,
                 DivisionShortOf(type), type, TagOf(&controller));
}

void CheckProvinces()
{
    LogDebug("\n");
    // Province 0 is left out. Testing ProvinceArray in the condition makes the loop end at once
    // when no map is loaded.
    for (int32_t i = 1; i < ProvinceCount && ProvinceArray; ++i) {
        CProvince* p = GetProvince(uint32_t(i));
        // Only land needs an owner and a controller; provinces marked as ignored are exempt.
        if (!p->IsLand() || p->ignored)
            continue;
        if (!p->controller) {
            LogDebug("ERROR : Province #%d [%s] has no controller defined!\n", i, p->GetName());
            ++ExternalErrorCount;
        }
        if (!p->owner) {
            LogDebug("ERROR : Province #%d [%s] has no owner defined!\n", i, p->GetName());
            ++ExternalErrorCount;
        }
    }
}

// Collects manpower and checks names in a single walk over units, pool and production. The sums
// are gathered on every call, while the name checks and their log lines depend on
// ErrorDialogSwitch.
void CheckNamesAndManpower(ReportManpower& mp)
{
    const bool info = ErrorDialogSwitch;
    if (info)
        LogDebug("\n{####### Unit and Division names validation #######\n");
    for (uint32_t c = 0; c < uint32_t(kReportCountries); ++c) {
        CCountry* country = GetCountry(c);
        if (!country)
            continue;
        if (info)
            LogDebug(" %s [%s]...\n  Checking Units...\n", NameOf(country), TagOf(country));
        for (auto* node = country->units.head; node; node = node->next) {
            CUnit* unit = node->value;
            if (!unit)
                continue;
            // A unit without a controller has nobody to charge, so neither its name nor its
            // manpower is considered.
            CCountry* controller = unit->GetController();
            if (!controller)
                continue;
            const int32_t kind = UnitKindIndex(*unit);
            if (info) {
                LogDebug("   %s...\n", unit->GetName());
                const char* kindName = unit->IsNavalUnit() ? "Naval" : unit->IsAirUnit() ? "Air" : "Land";
                // Negative list numbers select the unit name lists: -1 land, -2 naval, -3 air.
                // Division names use the division type, which is zero or higher, so the two ranges
                // cannot collide.
                const int32_t list = unit->IsNavalUnit() ? -2 : unit->IsAirUnit() ? -3 : -1;
                if (!IsNameInNameList(controller->GetIndex(), list, unit->GetName()))
                    LogDebug("\tINFO : %s unit name [%s] not found in %s names list for [%s]!\n", kindName,
                             unit->GetName(), kindName, TagOf(controller));
            }
            float sum = 0.0f;
            for (auto* dn = unit->divisions.head; dn; dn = dn->next) {
                if (!dn->value)
                    continue;
                sum += DivisionManpower(*controller, *dn->value);
                if (info)
                    CheckDivisionName(*controller, dn->value->type, dn->value->name.c_str());
            }
            // The sum goes to the controller, which may differ from the country whose unit list is
            // being walked.
            const uint32_t at = controller->GetIndex();
            if (at < uint32_t(kReportCountries))
                mp.deployed[kind][at] += sum;
        }
        if (info)
            LogDebug("  Checking Redeployment Pool...\n");
        for (auto* dn = country->division_pool.head; dn; dn = dn->next) {
            const CDivision* d = dn->value;
            if (!d)
                continue;
            // An id of 0 means the pool's own country. An id without a country gives null, and the
            // division is then left out of the sums.
            CCountry* charged = d->country_id ? GetCountry(d->country_id) : country;
            if (charged && charged->GetIndex() < uint32_t(kReportCountries)) {
                const int32_t kind = d->IsLandDivision() ? 0 : d->IsNavalDivision() ? 1 : 2;
                mp.deployed[kind][charged->GetIndex()] += DivisionManpower(*charged, *d);
            }
            // The name is compared with the pool owner's list, even when the manpower was charged
            // to another country.
            if (info && d->type != kNoDivision)
                CheckDivisionName(*country, d->type, d->name.c_str());
        }
        if (info)
            LogDebug("  Checking Under Development...\n");
        for (auto* on = country->production_queue.head; on; on = on->next) {
            CDevelopment* order = on->value;
            // Halted orders tie up no manpower in this report, and their names are not checked
            // either.
            if (!order || order->halted)
                continue;
            if (order->IsDivisionOrder()) {
                auto* div = static_cast<CDivisionDevelopment*>(order);
                float m = country->GetDivisionManpower(div->division_type, div->brigade_type, div->division_model,
                                                       div->brigade_model);
                // The lookup above covers the order's main brigade. The four extra slots are added
                // one by one, with type 0 meaning an empty slot.
                for (int32_t i = 0; i < 4; ++i)
                    if (div->brigade_types[i] != 0)
                        m += country->GetBrigadeManpower(uint32_t(div->brigade_types[i]), div->brigade_models[i]);
                // The order holds only a type, not a finished division, so land, naval or air is
                // derived from the type's base type.
                mp.production[BaseKindIndex(GetDivisionBaseType(div->division_type))][c] += m;
                if (info)
                    CheckDivisionName(*country, int32_t(div->division_type), order->GetName());
            } else if (order->IsBrigadeOrder()) {
                auto* brig = static_cast<CBrigadeDevelopment*>(order);
                const int32_t kind = brig->IsLandBrigade() ? 0 : brig->IsNavalBrigade() ? 1 : 2;
                mp.production[kind][c] += country->GetBrigadeManpower(brig->brigade_type, brig->brigade_model);
            }
        }
    }
    if (info)
        LogDebug("}\t####### Unit and Division names validation END #######\n");
}

// Logs one error and raises ExternalErrorCount for each forbidden pairing, so a division with two
// bad brigades counts twice.
void CheckAttachment(const char* name, int32_t brigadeType, int32_t divisionType)
{
    if (IsBrigadeAllowedForDivisionType(uint32_t(brigadeType), uint32_t(divisionType)))
        return;
    LogDebug("\tERROR : [%s] : Invalid attachment [%s] for division type [%s]!\n", name,
             BrigadeShortOf(brigadeType), DivisionShortOf(divisionType));
    ++ExternalErrorCount;
}

void CheckDivisionAttachments(const CDivision& d)
{
    // Both limits are needed: brigade_count says how many slots are used, and kBrigadeSlotCount
    // keeps an oversized count from running past the arrays.
    for (int32_t i = 0; i < d.brigade_count && i < kBrigadeSlotCount; ++i)
        CheckAttachment(d.name.c_str(), d.brigade_types[i], d.type);
}

// Walks units, pool and production like the manpower check, but it needs no controller and also
// looks at halted orders, since a bad attachment is wrong whether or not the order is running.
void CheckAttachments()
{
    LogDebug("\n\n{####### Attachments validation #######\n");
    for (uint32_t c = 0; c < uint32_t(kReportCountries); ++c) {
        CCountry* country = GetCountry(c);
        if (!country)
            continue;
        LogDebug(" %s [%s]...\n  Checking Units...\n", NameOf(country), TagOf(country));
        for (auto* node = country->units.head; node; node = node->next)
            if (node->value)
                for (auto* dn = node->value->divisions.head; dn; dn = dn->next)
                    if (dn->value)
                        CheckDivisionAttachments(*dn->value);
        LogDebug("  Checking Redeployment Pool...\n");
        for (auto* dn = country->division_pool.head; dn; dn = dn->next)
            if (dn->value && dn->value->type != kNoDivision)
                CheckDivisionAttachments(*dn->value);
        LogDebug("  Checking Under Development...\n");
        for (auto* on = country->production_queue.head; on; on = on->next) {
            if (!on->value || !on->value->IsDivisionOrder())
                continue;
            auto* div = static_cast<CDivisionDevelopment*>(on->value);
            // An order keeps one brigade in its own field and up to four more in an array. Both
            // places are checked, and type 0 means no brigade.
            if (div->brigade_type != 0)
                CheckAttachment(div->GetName(), int32_t(div->brigade_type), int32_t(div->division_type));
            for (int32_t i = 0; i < 4; ++i)
                if (div->brigade_types[i] != 0)
                    CheckAttachment(div->GetName(), div->brigade_types[i], int32_t(div->division_type));
        }
    }
    LogDebug("}\t####### Attachments validation END #######\n");
}

// Prints the sums gathered by CheckNamesAndManpower, one row per existing country. With sums that
// were never filled, every row would show only the pool.
void WriteUsedManpower(const ReportManpower& mp)
{
    LogDebug("\n\n{Used MP\n");
    LogDebug("Country;Dep. Land;Dep. Navy;Dep. Air;Dep. Total;Prod. Land;Prod. Navy;Prod Air;Prod. Total;MP Assigned "
             "Total;MP Pool;MP Total;\n");
    for (uint32_t c = 0; c < uint32_t(kReportCountries); ++c) {
        CCountry* country = GetCountry(c);
        if (!country)
            continue;
        const float dl = mp.deployed[0][c], dn = mp.deployed[1][c], da = mp.deployed[2][c];
        const float pl = mp.production[0][c], pn = mp.production[1][c], pa = mp.production[2][c];
        // Deployed and production totals together make the assigned figure, and the pool is added
        // for the last column: 30 deployed, 5 in production and 100 in the pool print 35 assigned
        // and 135 in total.
        const float dt = dl + dn + da, pt = pl + pn + pa;
        LogDebug("%s;%.2f;%.2f;%.2f;%.2f;%.2f;%.2f;%.2f;%.2f;%.2f;%.2f;%.2f;\n", NameOf(country), double(dl),
                 double(dn), double(da), double(dt), double(pl), double(pn), double(pa), double(pt), double(dt + pt),
                 double(country->manpower), double(country->manpower + dt + pt));
    }
    LogDebug("}\n\n");
}

void WriteMobilisation()
{
    LogDebug("\n{Mobilization Slider and Flags\n");
    LogDebug("Country;TAG;Slider;Flags\n");
    for (uint32_t c = 0; c < uint32_t(kReportCountries); ++c) {
        CCountry* country = GetCountry(c);
        if (!country)
            continue;
        std::string flags;
        // Looks for the AI flags MOB1 to MOB10 and joins the ones that are set, each followed by a
        // space. A country with none gets an empty field.
        for (int32_t i = 1; i <= 10; ++i) {
            const std::string flag = "MOB" + std::to_string(i);
            if (country->ai_prefs.flags.IsSet(flag.c_str()))
                flags += flag + " ";
        }
        // The slider is shown one higher than it is stored, so a stored 0 prints as 1.
        LogDebug("%s;%s;%d;%s;\n", NameOf(country), TagOf(country), int(country->GetPolicySlider(4) + 1),
                 flags.c_str());
    }
    LogDebug("}\n\n");
}

void WriteActiveCountries()
{
    LogDebug("\n\n\n\t####### Active countries and capitals #######\n{\n");
    for (uint32_t c = 0; c < 343; ++c)
        if (CCountry* country = GetCountry(c))
            LogDebug("%s - %s (#%d)\n", NameOf(country), ProvinceNameOf(country->capital), int(country->capital));
    LogDebug("\n\t####### Active countries and capitals END #######\n}");
}

// Area numbers above kLakeArea are sea. A lake is therefore neither land nor a sea zone, and it is
// never suggested as one.
bool IsSeaZone(const CProvince& p) { return p.area > kLakeArea; }

/** The sea-zone neighbour with the smallest naval distance (ties keep the first); -1 without one. */
int32_t NearestSeaNeighbour(const CProvince& p, float* distance)
{
    int32_t best = -1;
    // Starts far above any expected distance so that the first sea neighbour wins. Without such a
    // neighbour this value is also what the caller receives, so the returned id has to be checked
    // before the distance is used.
    float bound = 10000000.0f;
    for (const CNeighbourRecord& record : p.neighbours) {
        CProvince* q = record.id >= 0 && record.id < ProvinceCount ? GetProvince(uint32_t(record.id)) : nullptr;
        if (!q || !IsSeaZone(*q))
            continue;
        const float d = p.GetNavalDistance(record.id);
        if (d < bound) {
            bound = d;
            best = record.id;
        }
    }
    if (distance)
        *distance = bound;
    return best;
}

bool HasNeighbour(const CProvince& p, int32_t id)
{
    for (const CNeighbourRecord& record : p.neighbours)
        if (record.id == id)
            return true;
    return false;
}

// A type out of range or a missing building counts as size 0, which lets callers compare and add
// sizes without null checks.
float BuildingSize(const CProvince& p, int32_t type)
{
    return type >= 0 && type < kBuildingSlotCount && p.buildings[type] ? p.buildings[type]->size : 0.0f;
}

// Prints three lists of coastal faults. The last block is left open on purpose of the layout: the
// first heading of WritePositionChecks starts with the closing brace.
void WriteSeaZoneChecks()
{
    const int32_t n = ProvinceArray ? ProvinceCount : 0;
    LogDebug("Sea Zone Validation (ERRORS)\n{\n");
    for (int32_t i = 0; i < n; ++i) {
        CProvince* p = GetProvince(uint32_t(i));
        // A province without a sea zone is not an error here; only one that names a zone it does
        // not border is.
        if (!p->IsLand() || p->sea_zone <= 0 || HasNeighbour(*p, p->sea_zone))
            continue;
        // This text has no line break. One of the two messages below completes the line, so
        // nothing else may be logged in between.
        LogDebug("Province %d (%s) has Sea zone %d (%s), but it is not adjacent.", i, p->GetName(), p->sea_zone,
                 ProvinceNameOf(p->sea_zone));
        float d = 0.0f;
        const int32_t sea = NearestSeaNeighbour(*p, &d);
        // Distances are held in units of 100 km, hence the factor: 1.25 prints as 125 km.
        if (sea >= 0)
            LogDebug(" Suggested Sea zone: %d (%s) (%.0f km)\n", sea, ProvinceNameOf(sea), double(d) * 100.0);
        else
            LogDebug(" No suitable sea zone could be found!!!\n");
    }
    LogDebug("}\nProvinces with beach, but without a sea zone (ERRORS)\n{\n");
    for (int32_t i = 0; i < n; ++i) {
        CProvince* p = GetProvince(uint32_t(i));
        if (!p->IsLand() || !p->beach || p->sea_zone != 0)
            continue;
        const int32_t sea = NearestSeaNeighbour(*p, nullptr);
        if (sea >= 0)
            LogDebug("Province %d (%s) has beach, but miss a Sea zone. Suggested Sea zone %d (%s) (%.0f km).\n", i,
                     p->GetName(), sea, ProvinceNameOf(sea), GetProvinceDistance(uint32_t(i), uint32_t(sea)) * 100.0);
        else
            LogDebug("Province %d (%s) has beach, but there is no adjacent Sea zone!\n", i, p->GetName());
    }
    LogDebug("}\nProvinces with Naval Bases, but without a sea zone (ERRORS)\n{\n");
    for (int32_t i = 0; i < n; ++i) {
        CProvince* p = GetProvince(uint32_t(i));
        // Compares two separate facts about a port: the size of building slot 7, and port_units,
        // which has to be set wherever that building exists.
        if (p->IsLand() && BuildingSize(*p, 7) > 0.0f && !p->port_units)
            LogDebug("Province %d (%s) has Naval Base, but has no port defined!\n", i, p->GetName());
    }
}

/** Each stored map point must lie in its own province (the port and beach points may lie in the sea
 *  zone). The city and counter points are not kept by the map yet: their lists stay empty. */
void WritePositionChecks()
{
    // One list of the position report. An empty row text switches the search off but keeps the
    // heading, and seaSide also accepts a point lying in the province's sea zone.
    struct Check {
        const char* heading;
        const char* row;
        bool seaSide;
    };
    // The order is tied to the index tests on k further down, which pick the coordinates for each
    // entry. Inserting or moving an entry means changing those tests as well.
    const Check checks[] = {
        {"}\nWrong City position coordinates (ERRORS)\n{\n", "", false},
        {"}\nWrong AA position coordinates (ERRORS)\n{\n", "Province %d (%s) has AA coordinates set in %d (%s).\n",
         false},
        {"}\nWrong Fort position coordinates (ERRORS)\n{\n",
         "Province %d (%s) has Fort coordinates set in %d (%s).\n", false},
        {"}\nPossible Wrong Port position coordinates (WARNINGS)\n{\n",
         "Province %d (%s) has Port coordinates set in %d (%s).\n", true},
        {"}\nPossible Wrong Beach position coordinates (WARNINGS)\n{\n",
         "Province %d (%s) has Beach coordinates set in %d (%s).\n", true},
        {"}\nWrong Army (Sprite) position coordinates (ERRORS)\n{\n",
         "Province %d (%s) has Army position set in %d (%s).\n", false},
        {"}\nWrong Counter position coordinates (ERRORS)\n{\n", "", false},
    };
    const int32_t n = ProvinceArray ? ProvinceCount : 0;
    for (size_t k = 0; k < std::size(checks); ++k) {
        const Check& check = checks[k];
        LogDebug("%s", check.heading);
        // An empty row text stops the loop before its first step, so those entries never reach the
        // coordinate selection.
        for (int32_t i = 1; i < n && *check.row; ++i) {
            CProvince* p = GetProvince(uint32_t(i));
            if (!p->IsLand())
                continue;
            const int32_t* xy = k == 1 ? p->aa_position : k == 2 ? p->fort_position : k == 3 ? p->port_position
                              : k == 4 ? p->beach_position : p->army_position;
            // Sea-side points are only tested where they can matter: the province needs a sea
            // zone, and for the port entry also a defined port.
            if (check.seaSide && (p->sea_zone <= 0 || p->terrain >= 8 || (k == 3 && !p->port_units)))
                continue;
            const int32_t found = GetProvinceIdAt(xy[0], xy[1]);
            // A hit in the province itself is correct for every list. For ports and beaches a hit
            // in the assigned sea zone is accepted too.
            if (found == i || (check.seaSide && found == p->sea_zone))
                continue;
            // The row text is the format string, so every non-empty one must take a number, a
            // text, a number and a text in that order.
            LogDebug(check.row, i, p->GetName(), found, ProvinceNameOf(found));
        }
    }
}

// Takes up the provinces that passed the first check in WriteSeaZoneChecks, whose sea zone is
// adjacent, and asks whether another adjacent zone is nearer.
void WriteSeaDistanceChecks()
{
    const int32_t n = ProvinceArray ? ProvinceCount : 0;
    LogDebug("}\nSea Zone distances check (INFORMATION)\n{\n");
    for (int32_t i = 0; i < n; ++i) {
        CProvince* p = GetProvince(uint32_t(i));
        if (!p->IsLand() || p->sea_zone <= 0 || !HasNeighbour(*p, p->sea_zone))
            continue;
        float best = 0.0f;
        const int32_t sea = NearestSeaNeighbour(*p, &best);
        const float own = p->GetNavalDistance(p->sea_zone);
        // Only a strictly nearer zone is reported. With 2.4 to the assigned zone and 1.8 to
        // another, the line shows 240 km against 180 km; equal distances print nothing.
        if (sea >= 0 && sea != p->sea_zone && best < own)
            LogDebug("Province %d (%s) has Sea zone %d (%s) (%.0f km), but %d (%s) (%.0f km) is closer.\n", i,
                     p->GetName(), p->sea_zone, ProvinceNameOf(p->sea_zone), double(own) * 100.0, sea,
                     ProvinceNameOf(sea), double(best) * 100.0);
    }
    LogDebug("}\nCoastal provinces without Sea zone (INFORMATION)\n{\n");
    for (int32_t i = 1; i < n; ++i) {
        CProvince* p = GetProvince(uint32_t(i));
        if (!p->IsLand() || p->sea_zone != 0)
            continue;
        const int32_t sea = NearestSeaNeighbour(*p, nullptr);
        if (sea >= 0)
            LogDebug("Province %d (%s) miss a Sea zone. Suggested Sea zone %d (%s) (%.0f km).\n", i, p->GetName(), sea,
                     ProvinceNameOf(sea), GetProvinceDistance(uint32_t(i), uint32_t(sea)) * 100.0);
    }
}

// Checks the index against the table size before calling the lookup, so an unset or bad area,
// region, continent or climate prints as an empty text.
const char* SafeName(const char* (*lookup)(int32_t), int32_t index, int32_t count)
{
    return index >= 0 && index < count ? lookup(index) : "";
}
const char* AreaNameOf(const CProvince& p) { return SafeName(GetAreaName, p.area, kAreaCount); }
const char* RegionNameOf(const CProvince& p) { return SafeName(GetRegionName, p.region, kRegionCount); }
const char* ContinentNameOf(const CProvince& p) { return SafeName(GetContinentName, p.continent, kContinentCount); }
const char* ClimateNameOf(int32_t climate) { return SafeName(GetClimateName, climate, kClimateCount); }

// Writes two tables, one row per province and then one row per country with the sums of the
// provinces it controls.
void WriteResources()
{
    const int32_t n = ProvinceArray ? ProvinceCount : 0;
    LogDebug("\n\n\n\t####### WORLD RESOURCES #######\n{\nCopy and paste to a new file and change its extension to "
             "CSV.\nOpen in a spreadsheet program and sort by columns\n\n\n");
    LogDebug(";ID;Name;Area;Region;Continent;Controler;Owner;IC;MP;Oil;Metal;Energy;Rares;Infra;AirF;Port;LF;CF;AA;Radar;"
             "Rocket;Nuclear;\n");
    for (int32_t i = 1; i < n; ++i) {
        CProvince* p = GetProvince(uint32_t(i));
        if (p->IsLand()) {
            // The values must follow the header order. The building slots therefore run 6, 7, 4,
            // 8, 10, 9 to match AirF, Port, AA, Radar, Rocket and Nuclear, with the two fort
            // levels between Port and AA.
            LogDebug(";%d;%s;%s;%s;%s;%s;%s;%.2f;%d;%.2f;%.2f;%.2f;%.2f;%.2f;%.2f;%.2f;%.1f;%.1f;%.1f;%.1f;%.1f;%.1f;\n", i,
                     p->GetName(), AreaNameOf(*p), RegionNameOf(*p), ContinentNameOf(*p), NameOf(p->controller),
                     NameOf(p->owner), double(p->GetIndustrySize()), p->manpower, double(p->base_oil),
                     double(p->base_metal), double(p->base_energy), double(p->base_rare_materials),
                     double(p->GetInfrastructure()), double(BuildingSize(*p, 6)), double(BuildingSize(*p, 7)),
                     double(p->GetLandFortLevel()), double(p->GetCoastalFortLevel()), double(BuildingSize(*p, 4)),
                     double(BuildingSize(*p, 8)), double(BuildingSize(*p, 10)), double(BuildingSize(*p, 9)));
        } else {
            // Water rows stop after five fields, with Lake or Sea standing in the continent
            // column.
            LogDebug(";%d;%s;%s;%s;%s;\n", i, p->GetName(), AreaNameOf(*p), RegionNameOf(*p),
                     p->area == kLakeArea ? "Lake" : "Sea");
        }
    }
    LogDebug("}\n\n\n\t####### COUNTRY RESOURCES #######\n{\nCopy and paste to a new file and change its extension to "
             "CSV.\nOpen in a spreadsheet program and sort by columns\n\n\n");
    LogDebug("Name;Provinces;IC;MP;Rares;Metal;Energy;Oil;AirF;Port;LF;CF;AA;Radar;Rocket;Nuclear;\n");
    for (uint32_t c = 0; c < 343; ++c) {
        CCountry* country = GetCountry(c);
        if (!country)
            continue;
        int32_t provinces = 0;
        // Slots 0 to 5 hold industry, manpower and the four raw materials; slots 6 to 13 hold the
        // eight building types listed in the next line.
        double sums[14] = {};
        // In the column order of the header. For example, k = 2 adds building type 3 to sums[8],
        // which prints under LF.
        const int32_t types[8] = {6, 7, 3, 2, 4, 8, 10, 9};
        for (int32_t i = 1; i < n; ++i) {
            CProvince* p = GetProvince(uint32_t(i));
            // Sums follow the controller, so occupied provinces count for the occupier and not for
            // the owner.
            if (p->controller != country)
                continue;
            // Counted before the land test: controlled water raises the number of provinces but
            // adds no resources.
            ++provinces;
            if (!p->IsLand())
                continue;
            sums[0] += double(p->GetIndustrySize());
            sums[1] += double(p->manpower);
            sums[2] += double(p->base_rare_materials);
            sums[3] += double(p->base_metal);
            sums[4] += double(p->base_energy);
            sums[5] += double(p->base_oil);
            for (int32_t k = 0; k < 8; ++k)
                sums[6 + k] += double(BuildingSize(*p, types[k]));
        }
        LogDebug("%s;%d;%.2f;%.0f;%.2f;%.2f;%.2f;%.2f;%.2f;%.2f;%.1f;%.1f;%.1f;%.1f;%.1f;%.1f;\n", NameOf(country),
                 provinces, sums[0], sums[1], sums[2], sums[3], sums[4], sums[5], sums[6], sums[7], sums[8], sums[9],
                 sums[10], sums[11], sums[12], sums[13]);
    }
    LogDebug("}\n\n\n\t####### WORLD RESOURCES END #######\n\n\n");
}

void WriteAttributeLists()
{
    const int32_t n = ProvinceArray ? ProvinceCount : 0;
    // The two closing braces end the sea and lake block and the climate block around it, both left
    // open by WriteClimateAnalysis.
    LogDebug("}\n}\nProvinces atributes analyzing (INFORMATION)\n{\n");
    LogDebug("Provinces Owner and Controller check\n{\n");
    LogDebug("Prov ID;Province;Controller;Owner;\n");
    for (int32_t i = 1; i < n; ++i) {
        CProvince* p = GetProvince(uint32_t(i));
        if (!p->IsLand() || p->ignored)
            continue;
        LogDebug("%d;%s;", i, p->GetName());
        if (p->controller)
            LogDebug("%s;", TagOf(p->controller));
        else
            LogDebug("NOT SET!;");
        if (p->owner)
            LogDebug("%s;\n", TagOf(p->owner));
        else
            LogDebug("NOT SET!;\n");
    }
    // Lists 0 and 1 share one column layout; lists 2 and 3 have an additional size column after
    // the name, so headers and rows must be changed together.
    for (int32_t list = 0; list < 4; ++list) {
        static const char* const headings[4] = {"}\nProvinces with coasts\n{\n", "}\nProvinces with beaches\n{\n",
                                                "}\nProvinces with ports\n{\n", "}\nProvinces with Air Bases\n{\n"};
        LogDebug("%s", headings[list]);
        if (list < 2)
            LogDebug("Prov ID;Province;Island;Area;Region;Continent;Controller;Owner;\n");
        else
            LogDebug(list == 2 ? "Prov ID;Province;Naval Base Size;Island;Area;Region;Continent;Controller;Owner;\n"
                               : "Prov ID;Province;Air Base Size;Island;Area;Region;Continent;Controller;Owner;\n");
        for (int32_t i = 1; i < n; ++i) {
            CProvince* p = GetProvince(uint32_t(i));
            if (!p->IsLand() || p->ignored)
                continue;
            const char* island = p->IsIsland() ? "Yes" : "No";
            if (list < 2) {
                // Coasts and beaches are listed only for provinces with both a controller and an
                // owner. The port and air base lists have no such condition and print an empty tag
                // instead.
                if (!(list == 0 ? p->coastal : p->beach) || !p->controller || !p->owner)
                    continue;
                LogDebug("%d;%s;%s;%s;%s;%s;%s;%s;\n", i, p->GetName(), island, AreaNameOf(*p), RegionNameOf(*p),
                         ContinentNameOf(*p), TagOf(p->controller), TagOf(p->owner));
            } else {
                // Ports are chosen by port_units but show the size of building 7, so a port
                // without that building appears with size 0. Air bases are chosen by the size they
                // show.
                if (list == 2 ? !p->port_units : BuildingSize(*p, 6) <= 0.0f)
                    continue;
                LogDebug("%d;%s;%.0f;%s;%s;%s;%s;%s;%s;\n", i, p->GetName(), double(BuildingSize(*p, list == 2 ? 7 : 6)),
                         island, AreaNameOf(*p), RegionNameOf(*p), ContinentNameOf(*p), TagOf(p->controller),
                         TagOf(p->owner));
            }
        }
    }
}

/** Latitudes of provinces 1 .. count - 1 from the map's distances.csv; empty when its counts do not fit. */
std::vector<double> ReadLatitudes()
{
    std::vector<double> latitudes;
    CExcelFile table(MapFolderPath("distances.csv").c_str());
    if (!table.IsOpen())
        return latitudes;
    const int32_t lines = table.CountLines();
    int32_t count = 0;
    // The first number in the file must equal the number of provinces, and the file must have
    // exactly two lines more: 100 provinces need 102 lines. A table made for another map is thus
    // rejected as a whole, not read with shifted rows.
    if (!table.ReadInt(&count) || count != ProvinceCount || lines - 2 != ProvinceCount || count < 1)
        return latitudes;
    // Moves to the end of the first line if it holds more than the count. Otherwise the reader is
    // already on the next line, and skipping here would lose one.
    if (!table.FieldEndedLine())
        table.SkipLines(1);
    // Skips the next two lines, after which the rows for province 1 onwards begin. With 100
    // provinces this makes 1 + 2 + 99 = 102 lines, as checked above.
    table.SkipLines(2);
    // Entry 0 stays at zero and is not used; it keeps the index equal to the province id.
    latitudes.assign(size_t(count), 0.0);
    for (int32_t i = 1; i < count; ++i) {
        table.ReadDouble(&latitudes[size_t(i)]);
        // Only the first field of each row is wanted. The rest is dropped, so the next read starts
        // on the next province.
        if (!table.FieldEndedLine())
            table.SkipLines(1);
    }
    return latitudes;
}

// Compares each province's climate with the one its latitude suggests, first for land and then for
// water.
void WriteClimateAnalysis()
{
    LogDebug("}\nProvinces climate analyzing (INFORMATION)\n{\n");
    const std::vector<double> latitudes = ReadLatitudes();
    for (int32_t pass = 0; pass < 2; ++pass) {
        LogDebug(pass == 0 ? "\nLand Provinces:\n{\n" : "}\nSea and Lake Provinces:\n{\n");
        // Without latitudes the entries are skipped but both headings are still printed, because
        // the next writer closes the braces they open.
        if (latitudes.empty())
            continue;
        for (int32_t i = 1; i < ProvinceCount && ProvinceArray; ++i) {
            CProvince* p = GetProvince(uint32_t(i));
            if (p->IsLand() != (pass == 0))
                continue;
            const int32_t climate = p->climate;
            // The index is in range because ReadLatitudes returns either nothing or exactly one
            // entry per province.
            const int32_t suggested = SuggestedClimateForLatitude(latitudes[size_t(i)]);
            if (climate == 0)
                LogDebug("\t#%d (%s) - NO CLIMATE!\n", i, p->GetName());
            else if (climate == 4 || climate == 8) {
                // SuggestedClimateForLatitude never returns 4 or 8, so a comparison would always
                // complain. They pass silently on land and are reported by name on water.
                if (pass == 1)
                    LogDebug("\t#%d (%s) - %s!\n", i, p->GetName(), ClimateNameOf(climate));
            } else if (climate != suggested)
                LogDebug("\t#%d (%s): set (%s), suggested (%s)!\n", i, p->GetName(), ClimateNameOf(climate),
                         ClimateNameOf(suggested));
        }
    }
}

/** The connection counts and the neighbour distances of the map analysis. */
void WriteConnectionsAndDistances()
{
    const int32_t n = ProvinceArray ? ProvinceCount : 0;
    auto name = [](int32_t id) { return ProvinceNameOf(id); };
    LogDebug("}\nProvinces without any connections (WARNING)\n{\n");
    for (int32_t i = 1; i < n; ++i)
        if (GetProvince(uint32_t(i))->GetNeighbourCount() == 0)
            LogDebug("Province %d (%s) has no connection to any other provinces.\n", i, name(i));
    // One list for each exact count. The heading for 1 has no placeholder, so the k passed along
    // with it is simply ignored.
    for (int32_t k = 1; k <= 8; ++k) {
        LogDebug(k == 1 ? "}\nProvinces with 1 connection (INFROMATION)\n{\n"
                        : "}\nProvinces with %d connections (INFROMATION)\n{\n",
                 k);
        for (int32_t i = 1; i < n; ++i)
            if (GetProvince(uint32_t(i))->GetNeighbourCount() == k)
                LogDebug("\t#%d (%s)\n", i, name(i));
    }
    // A range of connection counts with both ends included. The upper value of 1 << 30 stands for
    // no limit.
    struct CountList {
        const char* heading;
        bool landOnly;
        int32_t low, high;
    };
    // The ranges overlap on purpose of the two views: a land province with 9 connections appears
    // in the first and the last list, one with 7 only in the second.
    const CountList lists[] = {
        {"}\nProvinces with more then 8 connections (INFROMATION)\n{\n", false, 9, 1 << 30},
        {"}\nLand provinces with 6 to 8 connections (WARNING)\n{\n", true, 6, 8},
        {"}\nLand provinces with more then 8 connections (WARNING)\n{\n", true, 9, 1 << 30},
    };
    for (const CountList& list : lists) {
        LogDebug("%s", list.heading);
        for (int32_t i = 1; i < n; ++i) {
            CProvince* p = GetProvince(uint32_t(i));
            const int32_t count = p->GetNeighbourCount();
            if (count >= list.low && count <= list.high && (!list.landOnly || p->IsLand()))
                LogDebug("\t#%d (%s) - %d\n", i, name(i), count);
        }
    }
    // Bins hold a <= d < b, in km.
    struct Bin {
        int32_t which;  // 0 naval only, 1 land only, 2 any
        double low, high;
        const char* heading;
    };
    const double inf = 1e300;
    // Within one kind the bins meet without gap or overlap, so a distance appears once per kind:
    // 500 km between sea zones goes to the 500 to 1000 bin. A changed limit must be changed in the
    // neighbouring bin and in the heading too.
    const Bin bins[] = {
        {0, 0, 100, "NAVAL ONLY < 100km (INFORMATION)"},
        {0, 100, 500, "NAVAL ONLY from 100km to 500km (INFORMATION)"},
        {0, 500, 1000, "NAVAL ONLY from 500km to 1000km (INFORMATION)"},
        {0, 1000, 2000, "NAVAL ONLY from 1000km to 2000km (INFORMATION)"},
        {0, 2000, 3000, "NAVAL ONLY from 2000km to 3000km (INFORMATION)"},
        {0, 3000, 5000, "NAVAL ONLY from 3000km to 5000km (INFORMATION)"},
        {0, 5000, inf, "NAVAL ONLY > 5000km (INFORMATION)"},
        {1, 0, 100, "LAND ONLY < 100km (INFORMATION)"},
        {1, 100, 300, "LAND ONLY 100km to 300km (INFORMATION)"},
        {1, 300, 500, "LAND ONLY 300km to 500km (INFORMATION)"},
        {1, 500, 800, "LAND ONLY 500km to 800km (INFORMATION)"},
        {1, 800, 1000, "LAND ONLY 800km to 1000km (INFORMATION)"},
        {1, 1000, inf, "LAND ONLY > 1000km (WARNING)"},
        {2, 0, 10, "ANY < 10km (WARNING)"},
        {2, 10, 50, "ANY 10km to 50km (WARNING)"},
        {2, 50, 100, "ANY 50km to 100km (INFORMATION)"},
        {2, 100, 300, "ANY 100km to 300km (INFORMATION)"},
        {2, 300, 500, "ANY 300km to 500km (INFORMATION)"},
        {2, 500, 800, "ANY 500km to 800km (INFORMATION)"},
        {2, 800, 1000, "ANY 800km to 1000km (INFORMATION)"},
        {2, 1000, 1500, "ANY 1000km to 1500km (INFORMATION)"},
        {2, 1500, 2500, "ANY 1500km to 2500km (INFORMATION)"},
        {2, 2500, 4000, "ANY 2500km to 4000km (INFORMATION)"},
        {2, 4000, inf, "ANY > 4000km (INFORMATION)"},
    };
    // Every bin walks the whole map again. A pair is printed from both sides when each province
    // lists the other as a neighbour.
    for (const Bin& bin : bins) {
        LogDebug("}\nDistances to neighbouring provinces: %s\n{\n", bin.heading);
        for (int32_t i = 0; i < n; ++i) {
            CProvince* p = GetProvince(uint32_t(i));
            for (const CNeighbourRecord& record : p->neighbours) {
                // Neighbour records can hold ids off the map; those give null here and are passed
                // over.
                CProvince* q = record.id >= 0 && record.id < n ? GetProvince(uint32_t(record.id)) : nullptr;
                if (!q)
                    continue;
                // Both ends must be sea zones, so connections with a coast or a lake show up only
                // in the ANY bins.
                if (bin.which == 0 && !(IsSeaZone(*p) && IsSeaZone(*q)))
                    continue;
                if (bin.which == 1 && !(p->IsLand() && q->IsLand()))
                    continue;
                // The naval bins measure with the naval distance, the other two kinds with the
                // general province distance. Both are converted to km before the comparison, since
                // the limits are in km.
                const double km = (bin.which == 0 ? double(p->GetNavalDistance(record.id))
                                                  : GetProvinceDistance(uint32_t(i), uint32_t(record.id))) *
                                  100.0;
                if (km >= bin.low && km < bin.high)
                    LogDebug("#%d (%s) <-> #%d (%s) = %.0f km\n", i, name(i), record.id, name(record.id), km);
            }
        }
    }
    LogDebug("}\nDistances to all neighbouring provinces (INFORMATION)\n{\n");
    for (int32_t i = 0; i < n; ++i) {
        CProvince* p = GetProvince(uint32_t(i));
        // The number shown is the province's own neighbour count. Ids off the map are skipped
        // below, so fewer lines than that may follow.
        LogDebug("\n#%d (%s) - %d:\n", i, name(i), p->GetNeighbourCount());
        for (const CNeighbourRecord& record : p->neighbours) {
            if (record.id < 0 || record.id >= n)
                continue;
            LogDebug("\t%.0f km - #%d (%s)\n", GetProvinceDistance(uint32_t(i), uint32_t(record.id)) * 100.0,
                     record.id, name(record.id));
        }
    }
}

// Parses each .ai file of one folder, without its subfolders, and drops the resulting settings.
// The name is logged first, so that messages logged during the parse appear under their file.
void ParseAIFolder(const std::string& folder)
{
    for (const std::string& file : plat::FindFiles((folder + "\\*.ai").c_str())) {
        std::string shown = folder;
        // Only the copy for the log gets forward slashes; the path used for opening keeps its
        // backslashes.
        for (char& ch : shown)
            if (ch == '\\')
                ch = '/';
        LogDebug("Parsing %s...\n", (shown + "/" + file).c_str());
        // A fresh object each time: one file's settings must not hide another's faults.
        auto* prefs = new CAIPrefs();
        CStatementReader reader((folder + "\\" + file).c_str(), "r");
        prefs->Read(reader);
        delete prefs;
    }
}

// Covers the ai folder itself and one level of folders below it; anything deeper is not visited.
void CheckAIFiles()
{
    // The prefix is put straight in front of the folder name with no separator added, so it has to
    // end in one if it names a folder.
    const std::string root = std::string(ModFilePrefix) + "ai";
    LogDebug("\n####### AI FILES ANALYZING #######\n{\n");
    LogDebug("Check files in: %sai\n{\n", ModFilePrefix);
    ParseAIFolder(root);
    LogDebug("}\n");
    for (const plat::FoundEntry& entry : plat::FindEntries((root + "\\*.*").c_str())) {
        // Skipping names that start with a dot keeps out the "." and ".." entries, which would
        // parse the root folder again or leave it.
        if (!entry.isFolder || entry.name.empty() || entry.name[0] == '.')
            continue;
        LogDebug("\nCheck files in: %sai/%s\n{\n", ModFilePrefix, entry.name.c_str());
        ParseAIFolder(root + "\\" + entry.name);
        LogDebug("}\n");
    }
    LogDebug("}\n}\t####### AI FILES ANALYZING END #######}\n\n");
}

void CheckRevoltProvinces()
{
    LogDebug("\n####### [revolt.txt] provinces validation #######\n{\n");
    for (int32_t c = 0; c < kReportCountries; ++c) {
        const CRevoltDefinition& def = RevoltDefinitions[c];
        // Holds pointers to the three lists, so that one loop can serve them all without copying;
        // the names are only for the message.
        const std::pair<const CLinkedList<int32_t>*, const char*> lists[] = {
            {&def.minimum, "minimum"}, {&def.extra, "extra"}, {&def.claims, "claims"}};
        for (const auto& [list, listName] : lists) {
            for (auto* node = list->head; node; node = node->next) {
                const int32_t id = node->value;
                // An id off the map is reported without being looked up.
                const bool onMap = id >= 0 && id < ProvinceCount && ProvinceArray;
                // The map test has to come first, because GetProvince may only be called with an
                // id that is on the map.
                if (onMap && GetProvince(uint32_t(id))->IsLand())
                    continue;
                LogDebug("\tERROR : Non-land Province ID [%d] (%s) is used in '%s' list for a country [%s]!\n", id,
                         onMap ? ProvinceNameOf(id) : "", listName, GetCountryTag(uint32_t(c)));
                // Counted for each entry, so the same wrong id in two lists raises the count by
                // two.
                ++ExternalErrorCount;
            }
        }
    }
    LogDebug("}####### [revolt.txt] provinces validation END #######\n\n");
}

}  // namespace

// Tests run from the poles towards the equator, so each one only sees latitudes the earlier ones
// let through. North and south are treated alike and the limits belong to the colder band: 50
// gives 3, -35 gives 5, -30 gives 6 and 10 gives 7.
int32_t SuggestedClimateForLatitude(double l)
{
    if (l >= 65.0 || l <= -65.0)
        return 1;
    if (l >= 55.0 || l <= -55.0)
        return 2;
    if (l >= 45.0 || l <= -45.0)
        return 3;
    if (l >= 35.0 || l <= -35.0)
        return 5;
    if (l >= 25.0 || l <= -25.0)
        return 6;
    return 7;
}

// The two switches are independent, so either half can run alone. The ValidationSwitch checks come
// in two parts, before and after the map listings.
void ValidationReport()
{
    if (ValidationSwitch) {
        CheckProvinces();
        // Six arrays of 344 floats come to about 8 KB, which are kept on the heap and not on the
        // stack. The sums live only until the end of this block.
        auto mp = std::make_unique<ReportManpower>();
        CheckNamesAndManpower(*mp);
        CheckAttachments();
        WriteUsedManpower(*mp);
        WriteMobilisation();
    }
    if (ErrorDialogSwitch) {
        WriteActiveCountries();
        WriteResources();
        // The map analysis is left out when no country exists, since its lists of controllers,
        // owners and sea zones say little without a loaded scenario.
        bool anyCountry = false;
        for (uint32_t c = 0; c < 343 && !anyCountry; ++c)
            anyCountry = GetCountry(c) != nullptr;
        if (anyCountry) {
            LogDebug("\n\n\n\t####### MAP AND PROVINCES ANALYZING #######\n{\n");
            // Keep this order: each of the following writers begins by closing the block left open
            // by the one before it, and this first one is the only one that does not.
            WriteSeaZoneChecks();
            WritePositionChecks();
            WriteSeaDistanceChecks();
            WriteConnectionsAndDistances();
            WriteClimateAnalysis();
            WriteAttributeLists();
            LogDebug("}\n}\n}\t####### MAP AND PROVINCES ANALYZING END #######}\n\n");
        }
    }
    if (ValidationSwitch) {
        CheckAIFiles();
        CheckRevoltProvinces();
    }
    // Shows one message with the total instead of one per error. Errors counted before this
    // function was called are included.
    if (ExternalErrorCount > 0) {
        CriticalError("%d error(s) found in external files (scenario, ai etc.)! Please check savedebug.txt for details.",
                      ExternalErrorCount);
        // Starts the next report from zero, so the same errors are not announced again on top of
        // new ones.
        ExternalErrorCount = 0;
    }
}
