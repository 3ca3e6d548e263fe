#include "map/Building.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <set>
#include <string>
#include <typeinfo>
#include <vector>

#include "core/DynamicReceiver.h"
#include "core/Format.h"
#include "core/ScriptToken.h"
#include "core/Log.h"
#include "core/ObjectRegistry.h"
#include "core/ScriptKeywords.h"
#include "core/ScriptNode.h"
#include "core/StatementReader.h"
#include "core/TextDB.h"
#include "core/TextUtilities.h"
#include "country/Country.h"
#include "country/ProvinceDistance.h"
#include "database/GlobalData.h"
#include "map/Province.h"
#include "map/ScriptBlocks.h"
#include "units/BuildingKind.h"
#include "units/Unit.h"

CBuilding EmptyBuilding;
CBuildingCostTables BuildingCosts;

namespace {

// Keyword ids of the costs-file vocabulary.
constexpr int32_t kKeyNone = 225;
constexpr int32_t kKeyIc = 226;
constexpr int32_t kKeyAntiAir = 181;
constexpr int32_t kKeyInfra = 333;
constexpr int32_t kKeyLandFort = 350;
constexpr int32_t kKeyCoastalFort = 351;
constexpr int32_t kKeyBuildtime = 191;
constexpr int32_t kKeyCost = 192;
constexpr int32_t kKeyLocation = 244;
constexpr int32_t kKeyManpower = 435;
constexpr int32_t kKeySize = 572;
constexpr int32_t kKeyCurrentSize = 573;

// Indexed by building type 0 to 10; air_base ... rocket_test share their ids with the full form.
constexpr int32_t kCostsKeywords[kBuildingSlotCount] = {kKeyNone, kKeyIc,  kKeyCoastalFort, kKeyLandFort,
                                                        kKeyAntiAir, kKeyInfra, 1049, 1050, 1051, 1052, 1053};

const char* const kTypeNameKeys[kBuildingSlotCount] = {
    nullptr,           "ORVPP_INDUSTRY",     "ORVPP_COASTAL",        "ORVPP_LAND",
    "ORVPP_AA",        "ORVPP_INFRA",        "ORVPP_AIR_BASE",       "ORVPP_NAVAL_BASE",
    "ORVPP_RADAR_STATION", "ORVPP_NUCLEAR_REACTOR", "ORVPP_ROCKET_TEST",
};

/** An integer node when the value is whole, else a float node. */
CScriptNode* SizeNode(float value)
{
    if (!(value > -2147483648.0f && value < 2147483648.0f))
        return new CFloatNode(value);
    const float whole = static_cast<float>(static_cast<int32_t>(value));
    if (whole == value)
        return new CIntNode(static_cast<int32_t>(value));
    return new CFloatNode(value);
}

void ReadCostsBlock(CStatementReader& reader, int32_t type)
{
    for (;;) {
        const int32_t r = reader.ReadStatement();
        if (r == 1) {
            switch (reader.lhs.kind) {
            case kKeyCost: BuildingCosts.cost[type] = static_cast<float>(ParseDouble(reader.rhs.text)); break;
            case kKeyBuildtime:
                BuildingCosts.buildtime[type] = static_cast<int16_t>(TextToInt(reader.rhs.text));
                break;
            case kKeyManpower:
                BuildingCosts.manpower[type] = static_cast<float>(ParseDouble(reader.rhs.text));
                break;
            case kKeySize: BuildingCosts.size[type] = static_cast<float>(ParseDouble(reader.rhs.text)); break;
            default:
                reader.ReportError("Unknown Type in building_costs.txt");
                if (reader.rhs.kind == kTokenOpenBrace)
                    SkipBlockValue(reader);
                break;
            }
            continue;
        }
        if (r == 0) {
            reader.Next();  // the block's closing brace
            return;
        }
        if (r == -1)
            return;
    }
}

}  // namespace

void LoadBuildingCosts()
{
    CStatementReader reader("db\\building_costs.txt", "r");
    for (;;) {
        const int32_t r = reader.ReadStatement();
        if (r == 1) {
            if (reader.rhs.kind == kTokenOpenBrace) {
                ReadCostsBlock(reader, BuildingTypeFromCostsToken(reader.lhs.kind));
            } else {
                reader.ReportError("Unknown Type in building_costs.txt");
            }
            continue;
        }
        if (reader.Peek().kind == kTokenEnd)
            break;
        if (r == 0)
            reader.Next();  // a stray closing brace would otherwise be met again and again
    }
}

float GetBuildingMaxLevel(int32_t type)
{
    if (type == kBuildingInfrastructure)
        return 1.0f;
    if (type >= kBuildingCoastalFort && type <= kBuildingRocketTestSite)
        return 10.0f;
    return 100.0f;
}

const char* GetBuildingTypeName(int32_t type)
{
    if (type < 1 || type > 10)
        return nullptr;
    return TextDB.GetText(kTypeNameKeys[type]);
}

int32_t BuildingCostsToken(int32_t type)
{
    return type >= 1 && type <= 10 ? kCostsKeywords[type] : kKeyNone;
}

int32_t BuildingTypeFromCostsToken(int32_t keyword)
{
    for (int32_t type = 1; type <= 10; ++type)
        if (kCostsKeywords[type] == keyword)
            return type;
    return kBuildingNone;
}

CBuilding* CreateBuilding(int32_t type)
{
    CBuilding* building;
    if (type == kBuildingAirBase)
        building = new CAirBase;
    else if (type == kBuildingNavalBase)
        building = new CNavalBase;
    else
        building = new CBuilding;
    building->SetType(type);
    return building;
}

void CBuilding::SetType(int32_t buildingType)
{
    ++air_base_changes;
    type = buildingType;
    if ((type == kBuildingNuclearReactor || type == kBuildingRocketTestSite) && current_size < 0.001f)
        current_size = 0.001f;
}

int32_t CBuilding::LoadFromScript(CStatementReader& reader)
{
    std::set<std::string> seen;
    for (;;) {
        const int32_t r = reader.ReadStatement();
        if (r == 1) {
            if (ValidationSwitch && !seen.insert(reader.lhs.text).second) {
                LogDebug("\tERROR : Duplicated section [%s] in %s, line %d.\n", reader.lhs.text, reader.FileName(),
                         reader.MessageLine());
                ++ExternalErrorCount;
            }
            switch (reader.lhs.kind) {
            case kKeyLocation: {
                const int32_t value = TextToInt(reader.rhs.text);
                if (IsValidProvinceId(value)) {
                    location = value;
                } else {
                    LogDebug("\tERROR : Invalid building location [%d] in %s, line %d!\n", value, reader.FileName(),
                             reader.MessageLine());
                    ++ExternalErrorCount;
                }
                break;
            }
            case kKeySize: size = static_cast<float>(ParseDouble(reader.rhs.text)); break;
            case kKeyCurrentSize: current_size = static_cast<float>(ParseDouble(reader.rhs.text)); break;
            case kKeyType:
                ++air_base_changes;
                type = BuildingKindFromToken(reader.rhs.kind);
                if (type == kBuildingNone) {
                    LogDebug("\tERROR : Invalid building type [%s] in %s, line %d!\n", reader.rhs.text,
                             reader.FileName(), reader.MessageLine());
                    ++ExternalErrorCount;
                }
                break;
            case kKeyId: {
                CObjectId ignored;
                if (reader.rhs.kind == kTokenOpenBrace && ReadObjectId(ignored, reader) == -2)
                    SkipBlockValue(reader);
                break;
            }
            default:
                if (reader.rhs.kind == kTokenOpenBrace)
                    SkipBlockValue(reader);
                break;
            }
            continue;
        }
        if (r == 0) {
            reader.Next();
            break;
        }
        if (r == -1)
            break;  // the file ends inside the block: keep what was read
    }
    // A size beyond the building's levels is one no game makes: held at them, and said.
    const float top = GetBuildingMaxLevel(type);
    for (float* value : {&size, &current_size}) {
        if (*value >= 0.0f && *value <= top)
            continue;
        const float held = *value > top ? top : 0.0f;
        LogDebug("\tERROR : Building size %g out of 0 to %g in %s, line %d; %g is used!\n", double(*value), double(top),
                 reader.FileName(), reader.MessageLine(), double(held));
        ++ExternalErrorCount;
        *value = held;
    }
    if (current_size > size)
        size = current_size;
    return 0;
}

CScriptNode* CBuilding::WriteSizes() const
{
    CBlockNode* block = new CBlockNode;
    if (size <= 0.0f)
        return block;
    block->AddChild(new CPairNode(kKeySize, SizeNode(size)));
    // A size too small to show in four decimals reads back as none: it is left out as none is, so
    // that the loaded game saves the same text.
    char text[64];
    FormatScriptReal(text, sizeof text, double(current_size));
    if (current_size != 0.0f && std::strcmp(text, "0.0000") != 0 && std::strcmp(text, "-0.0000") != 0)
        block->AddChild(new CPairNode(kKeyCurrentSize, SizeNode(current_size)));
    return block;
}

CScriptNode* CBuilding::Write()
{
    CBlockNode* block = new CBlockNode;
    block->AddChild(new CPairNode(kKeyType, new CTokenNode(BuildingKindToken(type))));
    block->AddChild(new CPairNode(kKeyLocation, new CIntNode(location)));
    block->AddChild(new CPairNode(kKeySize, new CFloatNode(size)));
    block->AddChild(new CPairNode(kKeyCurrentSize, new CFloatNode(current_size)));
    return block;
}

const char* CBuilding::GetDescription() const
{
    static char text[1024];
    const char* typeName = GetBuildingTypeName(type);
    std::snprintf(text, sizeof text, "%s\n%.2f/%.2f", typeName ? typeName : "", current_size, size);
    if (type == kBuildingAntiAir && IsValidProvinceId(location)) {
        // Without a controller there is no battery value to show: the line is left out.
        if (const CCountry* controller = GetProvince(static_cast<uint32_t>(location))->controller) {
            char line[256];
            FormatText(line, sizeof line, TextDB.GetText("AA_POWER"),
                       static_cast<double>(controller->AA_efficiency) * 100.0);
            const size_t used = std::strlen(text);
            std::snprintf(text + used, sizeof text - used, "%s", line);
        }
    }
    return text;
}

void CAirBase::RecountDivisions()
{
    division_count = 0.0f;
    for (CLinkedListNode<CObjectId>* n = based_units.head; n; n = n->next) {
        const CDynamicReceiver* found = FindDynamicObject(n->value);
        // A based unit is an air unit, told by its type without the cast's search of the bases.
        const CUnit* unit = found && typeid(*found) == typeid(CAirUnit) ? static_cast<const CAirUnit*>(found)
                                                                        : dynamic_cast<const CUnit*>(found);
        if (unit)
            division_count += static_cast<float>(unit->divisions.GetCount());
    }
}

const int32_t* CAirBase::GetProvincesInRange(float range, int32_t& count)
{
    const int32_t n = std::min(ProvinceCount, kMaxSortedProvinces + 1);
    const uint32_t from = static_cast<uint32_t>(location);
    auto distance = [from](int32_t id) { return static_cast<float>(GetProvinceDistance(from, static_cast<uint32_t>(id))); };
    // Sized to this map, not the largest one; at least one cell, so the answer is never null.
    const size_t cells = size_t(std::max(n - 1, 1));
    if (provinces_by_distance.size() < cells)
        provinces_by_distance.resize(cells, 0);
    if (!provinces_sorted) {
        // Each province's key worked out once: the sort compares the same numbers it would compute.
        thread_local std::vector<float> keys;
        keys.assign(size_t(n > 0 ? n : 0), 0.0f);
        bool plainKeys = true;
        for (int32_t i = 1; i < n; ++i) {
            provinces_by_distance[i - 1] = i;
            keys[size_t(i)] = distance(i) * 100.0f;
            plainKeys = plainKeys && keys[size_t(i)] >= 0.0f && !std::signbit(keys[size_t(i)]);
        }
        if (n > 1 && plainKeys) {
            // The stable sort of the ids, which start in increasing order, puts them by key and
            // equal keys by id. Keys of +0 and above (no -0, no NaN) order as their bits do and
            // are equal only when their bits are, so a stable radix sort of the ids by those bits,
            // a byte a pass, gives that order, in about a sixth of the merges' time.
            thread_local std::vector<uint32_t> bits;
            thread_local std::vector<int32_t> spare;
            bits.resize(size_t(n));
            std::memcpy(bits.data(), keys.data(), size_t(n) * sizeof(uint32_t));
            spare.resize(size_t(n - 1));
            static_assert(sizeof(float) == sizeof(uint32_t));
            int32_t* source = provinces_by_distance.data();
            int32_t* sorted = spare.data();
            for (int shift = 0; shift < 32; shift += 8) {
                uint32_t offsets[257] = {};
                for (int32_t i = 0; i < n - 1; ++i)
                    ++offsets[((bits[size_t(source[i])] >> shift) & 0xFFu) + 1];
                for (int d = 0; d < 256; ++d)
                    offsets[d + 1] += offsets[d];
                for (int32_t i = 0; i < n - 1; ++i)
                    sorted[offsets[(bits[size_t(source[i])] >> shift) & 0xFFu]++] = source[i];
                std::swap(source, sorted);
            }
            // Four passes: the ids are back in the base's array.
        } else if (n > 1) {
            std::stable_sort(provinces_by_distance.begin(), provinces_by_distance.begin() + (n - 1),
                             [&](int32_t a, int32_t b) { return keys[size_t(a)] < keys[size_t(b)]; });
        }
        provinces_sorted = 1;
    }
    const float t = range * 0.01f;
    int32_t index = n / 2;
    int32_t step = n / 4;
    if (index < 1) {
        count = 0;
        return provinces_by_distance.data();
    }
    // The search reads the kept order and the distances from the base's province, which come from
    // the air distance table while there is one (its generation counts each reading or dropping)
    // and else from the province records' centres: while none of these changed, a range searched
    // before finds the count it found then. Every commander's choice asks each allied base for
    // the ranges of its units, mostly the same few.
    const bool airDistances = GlobalData.HasAirDistances();
    if (answers_location != location || answers_provinces != n || answers_province_array != ProvinceArray ||
        answers_distance_generation != GlobalData.airDistanceGeneration ||
        answers_air_distances != uint8_t(airDistances)) {
        for (RangeAnswer& answer : range_answers)
            answer = RangeAnswer{};
        answers_location = location;
        answers_provinces = n;
        answers_province_array = ProvinceArray;
        answers_distance_generation = GlobalData.airDistanceGeneration;
        answers_air_distances = uint8_t(airDistances);
    }
    for (const RangeAnswer& answer : range_answers)
        if (answer.count >= 0 && answer.range == range) {
            count = answer.count;
            return provinces_by_distance.data();
        }
    float d = distance(provinces_by_distance[index - 1]);
    while (step > 1) {
        index += d <= t ? step : -step;
        index = std::clamp(index, 1, n - 1);
        d = distance(provinces_by_distance[index - 1]);
        step /= 2;
    }
    count = index;
    range_answers[next_range_answer] = RangeAnswer{range, index};
    next_range_answer = uint8_t((next_range_answer + 1) % kKeptRangeAnswers);
    return provinces_by_distance.data();
}

