// The country block's plain keys; owned objects and per-type tables are read by their own readers.
#include <cstdio>
#include <array>
#include <cstring>
#include <iterator>
#include <map>
#include <vector>

#include "core/Rounding.h"
#include "core/Log.h"
#include "database/GlobalData.h"
#include "database/Minister.h"
#include "country/Country.h"
#include "country/CountryOwnedBlocks.h"
#include "country/CountryTags.h"
#include "country/ResourceIndex.h"
#include "map/Province.h"
#include "scenario/ScriptHelpers.h"

namespace {

// Ties a script key to a field through a member pointer, so that one loop can read a table and
// another can write it. A new plain number needs only a row, provided the writer uses that table.
struct FloatKey {
    const char* key;
    float CCountry::* field;
};

// Written always, in this order, around the rows with conditions.
const FloatKey kEfficiencies[] = {
    {"land_fort_eff", &CCountry::land_fort_eff},   {"coast_fort_eff", &CCountry::coast_fort_eff},
    {"ground_def_eff", &CCountry::ground_def_eff}, {"convoy_def_eff", &CCountry::convoy_def_eff},
    {"energy_to_oil", &CCountry::energy_to_oil},   {"oil_to_rare_materials", &CCountry::oil_to_rare_materials},
};
// The writer uses these five rows only when the values differ. When all are equal it writes the
// single key industrial_modifier, which the reader spreads over the same five fields.
const FloatKey kProductionModifiers[] = {
    {"ic_modifier", &CCountry::industrial_modifier}, {"oil_modifier", &CCountry::oil_modifier},
    {"metal_modifier", &CCountry::metal_modifier},   {"energy_modifier", &CCountry::energy_modifier},
    {"rare_materials_modifier", &CCountry::rare_materials_modifier},
};
// Kept apart from the next table because minisub_bonus, a whole number, is written between the
// two.
const FloatKey kAfterProduction[] = {
    {"money_modifier", &CCountry::money_modifier}, {"supply_modifier", &CCountry::supply_modifier},
};
const FloatKey kAfterMinisub[] = {
    {"AA_efficiency", &CCountry::AA_efficiency}, {"dig_in_max", &CCountry::max_dig_in_level},
    {"dig_in_daily", &CCountry::daily_dig_in_increase},
};
// This table serves reading only; the writer uses kStockpileTargetDefaults. The spelling
// "stokckpile" stands in both, and changing it in one alone would make a written block fail to
// load.
const FloatKey kStockpileTargets[] = {
    {"peacetime_stockpile_industry", &CCountry::peacetime_stockpile_industry},
    {"wartime_stockpile_industry", &CCountry::wartime_stockpile_industry},
    {"peacetime_stockpile_oil_and_supplies", &CCountry::peacetime_stockpile_oil_and_supplies},
    {"wartime_stokckpile_oil_and_supplies", &CCountry::wartime_stockpile_oil_and_supplies},
};
const FloatKey kIntelligence[] = {
    {"intelligence", &CCountry::intelligence},       {"enemy_intelligence", &CCountry::enemy_intelligence},
    {"army_detection", &CCountry::army_detection},   {"enemy_army_detection", &CCountry::enemy_army_detection},
    {"land_surprise", &CCountry::land_surprise},     {"naval_surprise", &CCountry::naval_surprise},
    {"air_surprise", &CCountry::air_surprise},       {"hq_supply_eff", &CCountry::hq_supply_eff},
    {"sce_frequency", &CCountry::sce_frequency},
};
// Names a good by its index into the stockpile and its companion array.
struct GoodKey {
    const char* key;
    int32_t resource;
};
const GoodKey kGoods[] = {
    {"oil", kResourceOil},     {"supplies", kResourceSupplies}, {"rare_materials", kResourceRareMaterials},
    {"metal", kResourceMetal}, {"energy", kResourceEnergy},     {"money", kResourceMoney},
};
const FloatKey kShares[] = {
    {"consumer", &CCountry::consumer},           {"supply", &CCountry::supply},
    {"production", &CCountry::production},       {"reinforcement", &CCountry::reinforcement},
    {"upgrading", &CCountry::upgrading},
};
// Read through this table, but written elsewhere: most rows through the tables with default
// positions, and relative_manpower and nuke_damage by lines of their own in Write.
const FloatKey kLateModifiers[] = {
    {"tc_mod", &CCountry::tc_mod},           {"tc_occupied_mod", &CCountry::tc_occupied_mod},
    {"attrition_mod", &CCountry::attrition_mod}, {"trickleback_mod", &CCountry::trickleback_mod},
    {"supply_dist_mod", &CCountry::supply_dist_mod}, {"repair_mod", &CCountry::repair_mod},
    {"research_mod", &CCountry::research_mod}, {"radar_eff", &CCountry::radar_eff},
    {"peacetime_ic_mod", &CCountry::peacetime_ic_mod}, {"wartime_ic_mod", &CCountry::wartime_ic_mod},
    {"relative_manpower", &CCountry::relative_manpower}, {"nuke_damage", &CCountry::nuke_damage},
};

// Combat events 0..6.
const char* const kCombatEventKeys[7] = {"counterattack", "assault", "encirclement", "ambush",
                                         "delay", "tactical_withdrawal", "breakthrough"};
// Ideology categories 0..9.
const char* const kCategoryKeys[10] = {"nazi", "fascist", "paternal_autocrat", "social_conservative",
                                       "market_liberal", "social_liberal", "social_democrat",
                                       "left_wing_radical", "leninist", "stalinist"};
// An unknown ideology word is read as this category, and the writer leaves the key out when the
// country has it.
constexpr uint32_t kDefaultCategory = 4;
// Mission kinds 1..33 (index 0: no mission).
const char* const kMissionKeys[kMissionKindCount] = {
    nullptr,
    "attack", "rebase", "strat_redeploy", "support_attack", "support_defense", "reserves",
    "anti_partisan_duty", "planned_defense", "air_superiority", "ground_attack", "interdiction",
    "strategic_bombardment", "logistical_strike", "runway_cratering", "installation_strike", "naval_strike",
    "port_strike", "convoy_air_raiding", "air_supply", "airborne_assault", "nuke", "air_scramble",
    "convoy_raiding", "asw", "naval_interdiction", "shore_bombardment", "amphibious_assault",
    "sea_transport", "naval_combat_patrol", "naval_port_strike", "naval_airbase_strike", "sneak_move",
    "naval_scramble",
};

// Written only when they differ from the game constants' country section at these positions.
struct DefaultedKey {
    // The key must match the one in the table used for reading, or the written row will not be
    // recognised.
    const char* key;
    float CCountry::* field;
    // An index into the country section of the game constants, passed to CountryDefault.
    int position;
};
const DefaultedKey kStockpileTargetDefaults[] = {
    {"peacetime_stockpile_industry", &CCountry::peacetime_stockpile_industry, 39},
    {"wartime_stockpile_industry", &CCountry::wartime_stockpile_industry, 40},
    {"peacetime_stockpile_oil_and_supplies", &CCountry::peacetime_stockpile_oil_and_supplies, 41},
    {"wartime_stokckpile_oil_and_supplies", &CCountry::wartime_stockpile_oil_and_supplies, 42},
};
const DefaultedKey kModifierDefaultsBeforeAmphib[] = {
    {"tc_mod", &CCountry::tc_mod, 5},
    {"tc_occupied_mod", &CCountry::tc_occupied_mod, 6},
    {"attrition_mod", &CCountry::attrition_mod, 7},
    {"trickleback_mod", &CCountry::trickleback_mod, 8},
};
// max_amphib_mod is a whole number and cannot stand in a table of float members, so its default
// position is kept here and the modifiers are split around it.
constexpr int kAmphibDefaultPosition = 20;
const DefaultedKey kModifierDefaultsAfterAmphib[] = {
    {"supply_dist_mod", &CCountry::supply_dist_mod, 9},
    {"repair_mod", &CCountry::repair_mod, 10},
    {"research_mod", &CCountry::research_mod, 11},
    {"radar_eff", &CCountry::radar_eff, 12},
    {"peacetime_ic_mod", &CCountry::peacetime_ic_mod, 33},
    {"wartime_ic_mod", &CCountry::wartime_ic_mod, 34},
};

// Keys a block may give more than once without a duplicate report.
const char* const kRepeatableKeys[] = {
    "convoy", "landdivision", "navaldivision", "airdivision", "landunit", "navalunit", "airunit",
    "control", "steal_leader", "leader", "division_development", "brigade_development",
    "province_development", "convoy_development", "minister", "tech_team", "application", "nuke",
    "SpyInfo",
};

float CountryDefault(int position) { return GlobalData.misc.At(MiscSection::Country, position); }

// The keyword ids of a constant table's keys, in the table's order, looked up once per table:
// every key a country block reads is compared with each of them.
template <class Row, size_t N>
const std::vector<int32_t>& KeyIdsOf(const Row (&table)[N])
{
    // The cache is kept for each thread under the table's address. A filled entry is not looked up
    // again, so the keyword map has to be built before the first call; LoadFromScript and Write
    // both begin with that. References into a std::map stay valid when other tables are added.
    thread_local std::map<const void*, std::vector<int32_t>> ids;
    std::vector<int32_t>& found = ids[static_cast<const void*>(table)];
    // The size differs only before the first complete fill, when the entry is still empty.
    if (found.size() != N) {
        found.clear();
        for (const Row& k : table)
            found.push_back(LookupKeywordId(k.key));
    }
    return found;
}

template <size_t N>
void WriteDefaultedKeys(CCountry* c, const DefaultedKey (&table)[N], CBlockNode* block)
{
    // ids and table run in parallel, so the same index must be used for both.
    const std::vector<int32_t>& ids = KeyIdsOf(table);
    // The comparison is exact. A value equal to the constant is left out of the block, so loading
    // it relies on the field already holding that default.
    for (size_t i = 0; i < N; ++i)
        if (const DefaultedKey& k = table[i]; c->*k.field != CountryDefault(k.position))
            AddFloatPair(block, ids[i], c->*k.field);
}

// These fields are bytes used as flags, so they need a row type of their own.
struct YesKey {
    const char* key;
    uint8_t CCountry::* field;
};
// Only the reader goes through this table. Write has a line for each flag, since some are written
// only when set and others each time.
const YesKey kYesKeys[] = {
    {"allow_convoy_escorts", &CCountry::allow_convoy_escorts}, {"allow_dig_in", &CCountry::allow_dig_in},
    {"abomb_production", &CCountry::abomb_production},         {"double_nuke_prod", &CCountry::double_nuke_prod},
    {"missile_carrier", &CCountry::missile_carrier},           {"nuclear_carrier", &CCountry::nuclear_carrier},
    {"gas_attack", &CCountry::gas_attack},                     {"gas_protection", &CCountry::gas_protection},
};

template <size_t N>
bool ReadFloatKey(CCountry* c, const FloatKey (&table)[N], int32_t key, const CStatementReader& reader)
{
    // The result tells whether the key belongs to this table, not whether its value was a sound
    // number. LoadFromScript depends on that to stop at the first table that claims the key.
    const std::vector<int32_t>& ids = KeyIdsOf(table);
    for (size_t i = 0; i < N; ++i)
        if (const FloatKey& k = table[i]; key == ids[i]) {
            const NumberWordsTold told;  // the key takes a number alone
            c->*k.field = static_cast<float>(TextToReal(reader.rhs.text));
            return true;
        }
    return false;
}

bool ReadGoodKey(CCountry* c, int32_t key, const CStatementReader& reader)
{
    const std::vector<int32_t>& ids = KeyIdsOf(kGoods);
    for (size_t i = 0; i < std::size(kGoods); ++i)
        if (const GoodKey& k = kGoods[i]; key == ids[i]) {
            // A stock of a billion is beyond any game's; more would not count or show in 32 bits.
            constexpr double kLimit = 1e9;
            const NumberWordsTold told;
            double read = TextToReal(reader.rhs.text);
            // A stock outside the limits is reported, counted as an error and pulled back to the
            // nearer limit, so 5000000000 becomes 1000000000 and the block goes on loading.
            if (read < -kLimit || read > kLimit) {
                const double used = read > 0.0 ? kLimit : -kLimit;
                LogDebug("\tERROR : Stock %s = %.64s out of %g to %g in %s, line %d; %g is used!\n", reader.lhs.text,
                         reader.rhs.text, -kLimit, kLimit, reader.FileName(), reader.MessageLine(), used);
                ++ExternalErrorCount;
                read = used;
            }
            c->stockpile[k.resource] = static_cast<float>(read);
            // Both arrays get the same value, so they agree after loading.
            c->stockpile_companion[k.resource] = c->stockpile[k.resource];
            return true;
        }
    return false;
}

// A stock held at its limit is a float product just short of a whole number: it would print with
// four zeros and read back whole, so it is written as the four places the reader gives back.
void WriteGoodKeys(CCountry* c, CBlockNode* block)
{
    const std::vector<int32_t>& ids = KeyIdsOf(kGoods);
    for (size_t i = 0; i < std::size(kGoods); ++i) {
        float value = c->stockpile[kGoods[i].resource];
        // Rounds to four decimal places: 12.34567 becomes 123456.7, then 123457, and is written as
        // 12.3457.
        const double scaled = static_cast<double>(value) * 10000.0;
        // Only values whose scaled form fits 32 bits are rounded, which is up to about 214748. A
        // stock of 300000 goes out unrounded.
        if (scaled > -2147483647.0 && scaled < 2147483647.0)
            value = static_cast<float>(RoundHalfEven(scaled) / 10000.0);
        AddFloatPair(block, ids[i], value);
    }
}

template <size_t N>
void WriteFloatKeys(CCountry* c, const FloatKey (&table)[N], CBlockNode* block)
{
    // Writes each row whatever its value, in table order, so that order is also the order in the
    // file.
    const std::vector<int32_t>& ids = KeyIdsOf(table);
    for (size_t i = 0; i < N; ++i)
        AddFloatPair(block, ids[i], c->*table[i].field);
}

// Gives the messages below an empty text for a missing name, since a null pointer must not reach
// %s.
const char* NameOr(const char* name) { return name ? name : ""; }

/** Every id must lie in the map; "Illegal province ID  %d" ends the country block. */
bool ProvinceIdInMap(CStatementReader& reader, int32_t id)
{
    if (IsValidProvinceId(id))
        return true;
    // The fixed text takes 21 characters and a 32-bit number at most 11, so 64 bytes hold it with
    // room to spare.
    char text[64];
    std::snprintf(text, sizeof text, "Illegal province ID  %d", id);
    reader.ReportError(text);
    return false;
}

/** The owned or controlled list: each province passes to this country, leaving its present
 *  owner's (or controller's) list; false after an illegal id. */
bool ReadProvinceList(CCountry* c, CStatementReader& reader, bool owned)
{
    // The whole list is read before the first id is looked at, so the script's numbers are taken
    // in even when an id proves illegal.
    CLinkedList<int32_t> ids;
    reader.ReadIntList(ids);
    CLinkedList<uint32_t>& list = owned ? c->owned_provinces : c->controlled_provinces;
    for (auto* n = ids.head; n; n = n->next) {
        // The list keeps only the provinces that passed to the country before an illegal id.
        if (!ProvinceIdInMap(reader, n->value))
            return false;
        // A province named twice in the block, or already in the list, is not added again.
        if (!list.Contains(uint32_t(n->value)))
            list.AddTail(uint32_t(n->value));
        CProvince* p = GetProvince(uint32_t(n->value));
        // A reference to the owner or the controller pointer, so the rest of the loop serves both
        // lists and the last assignment changes the province itself.
        CCountry*& holder = owned ? p->owner : p->controller;
        // The country read later wins. If one block lists province 12 and a second country's block
        // lists it too, the error is counted, 12 leaves the first country's list and the second
        // becomes its holder. Without the removal it would stand in two lists while the province
        // names one holder.
        if (holder && holder != c) {
            const char* verb = owned ? "owned" : "controlled";
            // The dialog is an extra for those who switched it on; the log entry and the error
            // count come either way.
            if (ErrorDialogSwitch)
                CriticalError("%s (%d) is already %s by %s when %s wants it.", NameOr(p->GetName()), n->value, verb,
                              NameOr(holder->GetName()), NameOr(c->GetName()));
            LogDebug("\tERROR : %s (%d) is already %s by %s when %s wants it.[%s, line %d]\n", NameOr(p->GetName()),
                     n->value, verb, NameOr(holder->GetName()), NameOr(c->GetName()), reader.FileName(),
                     reader.MessageLine());
            ++ExternalErrorCount;
            (owned ? holder->owned_provinces : holder->controlled_provinces).Remove(uint32_t(n->value));
        }
        // Set after the messages, which still need the former holder's name.
        holder = c;
    }
    return true;
}

CScriptNode* ProvinceListNode(const CLinkedList<uint32_t>& list)
{
    // An empty list gives an empty block, so the key still appears in the file.
    auto* block = new CBlockNode();
    for (auto* n = list.head; n; n = n->next)
        block->AppendChild(new CIntNode(int32_t(n->value)));
    return block;
}

/** The national or claimed list; false after an illegal id. Under validation a water province
 *  or one left out of the scenario is reported and counted, and stays in the list. */
bool ReadPlainProvinceList(CCountry* c, CStatementReader& reader, bool national)
{
    CLinkedList<int32_t> ids;
    reader.ReadIntList(ids);
    CLinkedList<uint32_t>& into = national ? c->core_provinces : c->claimed_provinces;
    // All ids are checked before any is added, so an illegal one leaves the country's list
    // unchanged. ReadProvinceList differs here: it keeps those it took before the bad id.
    for (auto* n = ids.head; n; n = n->next)
        if (!ProvinceIdInMap(reader, n->value))
            return false;
    const char* what = national ? "national" : "claimed";
    for (auto* n = ids.head; n; n = n->next) {
        if (!into.Contains(uint32_t(n->value)))
            into.AddTail(uint32_t(n->value));
        // The checks below only report, so with validation off the list comes out the same.
        if (!ValidationSwitch)
            continue;
        const CProvince* p = GetProvince(uint32_t(n->value));
        if (p->IsWater()) {
            LogDebug("\tERROR : Province %s (%d) defined as %s province for %s is not land province.[%s, line %d]\n",
                     NameOr(p->GetName()), n->value, what, NameOr(c->GetName()), reader.FileName(),
                     reader.MessageLine());
            ++ExternalErrorCount;
        }
        // Tested apart from the water check, so one province can be counted as two errors.
        if (p->ignored) {
            LogDebug("\tERROR : Province %s (%d) defined as %s province for %s is not available (ignored) for this "
                     "scenario.[%s, line %d]\n",
                     NameOr(p->GetName()), n->value, what, NameOr(c->GetName()), reader.FileName(),
                     reader.MessageLine());
            ++ExternalErrorCount;
        }
    }
    return true;
}

}  // namespace

// Reads one country block key by key. It returns 0 at the end of the block or of the file, and -2
// after an illegal province id or an unknown field; the steps after the loop run only when the
// block was closed properly.
int32_t CCountry::LoadFromScript(CStatementReader& reader)
{
    // Must come before the first key is compared, because the ids cached by KeyIdsOf come from
    // this map.
    BuildKeywordMap();
    // The objects read inside (leaders, teams, units) take this country as their reader's own.
    struct CurrentCountryScope {
        CStatementReader& r;
        uint32_t previous;
        // Restores the former country on each way out of the function, including the returns from
        // inside the loop.
        ~CurrentCountryScope() { r.currentCountry = previous; }
    } scope{reader, reader.currentCountry};
    reader.currentCountry = GetIndex();
    // Holds the keys met so far, against which NoteSection checks a key that should come once.
    CLinkedList<int32_t> seen;
    CountryBlockEnd end;
    for (;;) {
        const int32_t r = NextInBlock(reader);
        if (r == -1)
            return 0;  // the file ended inside the block: no end-of-block actions
        if (r == 0)
            break;
        const int32_t key = reader.lhs.kind;
        // A key outside the repeatable ones is noted before it is read; it is then read as usual,
        // so for a plain value the later one replaces the earlier.
        if (IndexOfKeyword(kRepeatableKeys, int32_t(std::size(kRepeatableKeys)), key) < 0)
            reader.NoteSection(seen);
        const int32_t mission = IndexOfKeyword(kMissionKeys, kMissionKindCount, key);
        // Mission keys count as such only with yes or no. That settles "nuke", which is both a
        // mission and a count: nuke = yes allows the mission, while nuke = 3 passes on to the
        // count further down. Index 0 means no mission, hence the test for more than 0.
        if (mission > 0 && (reader.rhs.kind == kKeyYes || reader.rhs.kind == kKeyNo)) {
            mission_allowed[mission] = ValueIsYes(reader) ? 1 : 0;
            continue;
        }
        // Several keys below ignore a value that is not a number and keep what the country had.
        const bool number = ValueIsNumber(reader);
        // The tables are tried in turn and the first that knows the key ends the search. A key
        // added to one of them is therefore not seen by the chain of comparisons below.
        if (ReadFloatKey(this, kEfficiencies, key, reader) || ReadFloatKey(this, kProductionModifiers, key, reader) ||
            ReadFloatKey(this, kAfterProduction, key, reader) || ReadFloatKey(this, kAfterMinisub, key, reader) ||
            ReadFloatKey(this, kStockpileTargets, key, reader) || ReadFloatKey(this, kIntelligence, key, reader) ||
            ReadGoodKey(this, key, reader) || ReadFloatKey(this, kShares, key, reader) ||
            ReadFloatKey(this, kLateModifiers, key, reader))
            continue;
        const int32_t combatEvent = IndexOfKeyword(kCombatEventKeys, 7, key);
        // The index in the key list is also the index of the chance, so the order of
        // kCombatEventKeys must not change alone.
        if (combatEvent >= 0) {
            combat_event_chance[combatEvent] = float(TextToReal(reader.rhs.text));
            continue;
        }
        bool handled = false;
        const std::vector<int32_t>& yesIds = KeyIdsOf(kYesKeys);
        for (size_t i = 0; i < std::size(kYesKeys); ++i)
            if (const YesKey& k = kYesKeys[i]; key == yesIds[i]) {
                // Anything but a yes clears the flag.
                this->*k.field = ValueIsYes(reader);
                handled = true;
            }
        if (handled)
            continue;
        // Owned objects and references.
        const int32_t owned = ReadCountryOwnedKey(this, reader, key, end);
        // Here the file ended inside an owned object, which is treated like an end of file in the
        // loop itself.
        if (owned == kOwnedKeyEnd)
            return 0;
        // An illegal province id inside an owned object stops the country as one in its province
        // lists does.
        if (owned == kOwnedKeyStop)
            return -2;
        if (owned == kOwnedKeyDone)
            continue;
        if (key == QV_KW("flag_ext")) {
            // The result is not used: a suffix that is refused leaves the former one and loading
            // goes on.
            SetFlagSuffix(reader.rhs.text);
        } else if (key == QV_KW("name")) {
            // The name travels in a 64-byte event text: a longer key is cut there.
            char text[64];
            CopyText(text, int32_t(sizeof text), reader.rhs.text);
            SetNameKey(text);
        } else if (key == QV_KW("capital")) {
            // Both fields take the same province.
            if (number)
                capital = fallback_capital = TextToInt(reader.rhs.text);
        } else if (key == QV_KW("regular_id")) {
            regular_id = GetCountryIdByTag(reader.rhs.text);
        } else if (key == QV_KW("intrinsic_gov_type")) {
            // The word on the right is matched by its keyword id, and its place in the list is the
            // category: "fascist" gives 1 and "leninist" gives 8.
            const int32_t category = IndexOfKeyword(kCategoryKeys, 10, reader.rhs.kind);
            gov_type = category >= 0 ? uint32_t(category) : kDefaultCategory;
        } else if (key == QV_KW("belligerence")) {
            if (number)
                belligerence = float(TextToReal(reader.rhs.text));
        } else if (key == QV_KW("dissent")) {
            const float d = float(TextToReal(reader.rhs.text));
            dissent = !(d >= 0.0f) ? 0.0f : d > 100.0f ? 100.0f : d;  // "nan" reads as 0 too
        } else if (key == QV_KW("war") || key == QV_KW("nukedate") || key == QV_KW("lastpeace") ||
                   key == QV_KW("revoltriskdate")) {
            // A date has to be a block. Otherwise the key is passed over and the date kept, with
            // an error reported for two of the four.
            if (!ValueIsBlock(reader)) {
                if (key == QV_KW("lastpeace") || key == QV_KW("revoltriskdate"))
                    reader.ReportError("No Left curly");
                continue;
            }
            CGameDate& d = key == QV_KW("war") ? war_date : key == QV_KW("nukedate") ? nukedate
                           : key == QV_KW("lastpeace") ? lastpeace : revoltriskdate;
            d.Read(reader);
        } else if (key == QV_KW("revolt")) {
            // The level is kept whole and never below 0.
            if (number) {
                // The fraction is cut off before the sign is tested, so 2.7 gives 2 and -3 gives
                // 0. Converting a negative number straight to unsigned would give a huge level.
                const int32_t v = TruncateToInt(TextToReal(reader.rhs.text));
                revolt = v < 0 ? 0u : uint32_t(v);
            }
        } else if (key == QV_KW("revoltrisk")) {
            if (number)
                revoltrisk = TextToInt(reader.rhs.text);
        } else if (key == QV_KW("industrial_modifier")) {
            // One value for all five production modifiers. The key ic_modifier, read from the
            // table above, sets the industrial one alone.
            const float v = float(TextToReal(reader.rhs.text));
            industrial_modifier = oil_modifier = metal_modifier = energy_modifier = rare_materials_modifier = v;
        } else if (key == QV_KW("max_amphib_mod")) {
            max_amphib_mod = TruncateToInt(TextToReal(reader.rhs.text));
        } else if (key == QV_KW("minisub_bonus")) {
            minisub_bonus = TextToInt(reader.rhs.text);
        } else if (key == QV_KW("carrier_level")) {
            carrier_level = TextToInt(reader.rhs.text);
        } else if (key == QV_KW("nuke")) {
            // Values of yes and no were taken as the mission before, so what arrives here is meant
            // as the number held.
            nuke = uint32_t(TextToInt(reader.rhs.text));
        } else if (key == QV_KW("extra_tc")) {
            extra_tc = float(TextToInt(reader.rhs.text));
        } else if (key == QV_KW("max_reactor_size")) {
            max_reactor_size = TextToInt(reader.rhs.text);
        } else if (GetPositionFromKeyword(key) < uint32_t(kMinisterPositions)) {
            // A minister in office: the post's keyword and the minister's id block.
            CObjectId holder;
            // The post changes only if the id was read without error; otherwise it keeps its
            // former holder.
            if (ValueIsBlock(reader) && ReadObjectId(holder, reader) == 0)
                ministers[GetPositionFromKeyword(key)] = holder;
        } else if (key == QV_KW("manpower")) {
            if (number)
                manpower = float(TextToReal(reader.rhs.text));
            // Runs even when the value was not a number, so the companion matches whatever
            // manpower the country then has.
            manpower_companion = manpower;
        } else if (key == QV_KW("transports")) {
            if (number)
                transport_pool = float(TextToReal(reader.rhs.text));
        } else if (key == QV_KW("escorts")) {
            if (number)
                escort_pool = float(TextToReal(reader.rhs.text));
        } else if (key == QV_KW("civil_war")) {
            // The content is not used, but the block has to be consumed, or its inner keys would
            // be taken for the country's. A failed skip ends the load with 0, without the end
            // steps.
            if (ValueIsBlock(reader) && !SkipScriptBlock(reader))
                return 0;
        } else if (key == QV_KW("techlevels")) {
            if (ValueIsBlock(reader)) {
                CLinkedList<CObjectId> discarded;
                // The ids are read only to get past them and are dropped with the local list. If
                // they cannot be read as an id list, the block is skipped instead.
                if (reader.ReadIdList(kKindDatabaseObject, discarded) < 0 && !SkipScriptBlock(reader))
                    return 0;
            }
        } else if (key == QV_KW("ownedprovinces") || key == QV_KW("controlledprovinces")) {
            // The flag chooses between the owned and the controlled list. A value that is not a
            // block is passed over without a message.
            if (ValueIsBlock(reader) && !ReadProvinceList(this, reader, key == QV_KW("ownedprovinces")))
                return -2;
        } else if (key == QV_KW("nationalprovinces") || key == QV_KW("claimedprovinces")) {
            if (ValueIsBlock(reader) && !ReadPlainProvinceList(this, reader, key == QV_KW("nationalprovinces")))
                return -2;
        } else if (key == QV_KW("puppet")) {
            // Only an existing diplomacy object can hold the master; without one the key has no
            // effect.
            if (diplomacy)
                diplomacy->puppet_master = GetCountryIdByTag(reader.rhs.text);
        } else if (key == QV_KW("diplomacy")) {
            // A country without a diplomacy object still has to get past the block, so it is
            // skipped there.
            if (ValueIsBlock(reader) && diplomacy)
                diplomacy->Read(reader);
            else if (ValueIsBlock(reader) && !SkipScriptBlock(reader))
                return 0;
        } else if (ValueIsBlock(reader) && ReadCountryTable(this, reader, key)) {
            // a per-type table, read by its own section reader
        } else {
            // An unknown key ends the country with -2. A per-type table key whose value is not a
            // block also lands here, because the tables are tried only for blocks.
            reader.ReportError("Country : Unexpected field");
            return -2;
        }
    }
    // The switch starts as true, so the choice is made unless an owned key turned it off. It waits
    // for the end of the block, when the country's other values have been read.
    if (end.choose_ai_file)
        ChooseAIFile();
    FinishCountryOwnedBlock(this, reader, end);
    // Comes last, when both the capital key and the province lists have been read in whatever
    // order the block gave them.
    EnsureCapital();
    return 0;
}

// Builds the country's block as a tree of nodes. The calls stand in file order, so moving a line
// moves its row in the save; the helpers for owned rows are called where each group belongs.
CScriptNode* CCountry::Write()
{
    // Needed before KeyIdsOf and the post ids below are filled, since both keep their first
    // result.
    BuildKeywordMap();
    auto* b = new CBlockNode();
    AddCountryPair(b, QV_KW("tag"), GetIndex());
    // The suffix and the name are left out when empty, so no row with an empty text is written.
    if (flag_ext[0])
        AddStringPair(b, QV_KW("flag_ext"), flag_ext);
    if (name_key[0])
        AddStringPair(b, QV_KW("name"), name_key);
    WriteCountryOwnedRows(this, b, OwnedRows::kAfterName);
    AddIntPair(b, QV_KW("capital"), capital);
    // An id of 0 means that no regular country is set.
    if (regular_id != 0)
        AddCountryPair(b, QV_KW("regular_id"), regular_id);
    // A category beyond 9 would run past the keyword list, so the default's word is written for
    // it.
    if (gov_type != kDefaultCategory)
        AddTokenPair(b, QV_KW("intrinsic_gov_type"),
                     KeywordIdsOf<kCategoryKeys>()[gov_type < 10 ? gov_type : kDefaultCategory]);
    WriteCountryOwnedRows(this, b, OwnedRows::kAfterGovType);
    AddFloatPair(b, QV_KW("belligerence"), belligerence);
    AddFloatPair(b, QV_KW("dissent"), dissent);
    AddDatePair(b, QV_KW("war"), war_date);
    AddDatePair(b, QV_KW("lastpeace"), lastpeace);
    WriteCountryOwnedRows(this, b, OwnedRows::kAfterLastPeace);
    // Written as a float although the level is whole; the reader cuts it back to a whole number.
    AddFloatPair(b, QV_KW("revolt"), float(revolt));
    AddIntPair(b, QV_KW("revoltrisk"), revoltrisk);
    AddDatePair(b, QV_KW("revoltriskdate"), revoltriskdate);
    WriteFloatKeys(this, kEfficiencies, b);
    // Five equal values of 1.1 become one industrial_modifier row, which sets all five again on
    // reading. If one differs, five separate rows are written.
    if (industrial_modifier == oil_modifier && industrial_modifier == metal_modifier &&
        industrial_modifier == energy_modifier && industrial_modifier == rare_materials_modifier)
        AddFloatPair(b, QV_KW("industrial_modifier"), industrial_modifier);
    else
        WriteFloatKeys(this, kProductionModifiers, b);
    WriteFloatKeys(this, kAfterProduction, b);
    AddIntPair(b, QV_KW("minisub_bonus"), minisub_bonus);
    WriteFloatKeys(this, kAfterMinisub, b);
    // Only targets that differ from the game constants appear, unlike the rows written by
    // WriteFloatKeys.
    WriteDefaultedKeys(this, kStockpileTargetDefaults, b);
    AddIntPair(b, QV_KW("nuke"), int32_t(nuke));
    AddDatePair(b, QV_KW("nukedate"), nukedate);
    AddIntPair(b, QV_KW("carrier_level"), carrier_level);
    WriteFloatKeys(this, kIntelligence, b);
    // Each chance is written, zero included, under the key at the same index.
    for (int32_t e = 0; e < 7; ++e)
        AddFloatPair(b, KeywordIdsOf<kCombatEventKeys>()[size_t(e)], combat_event_chance[e]);
    if (diplomacy && diplomacy->GetMasterId() != 0)
        AddCountryPair(b, QV_KW("puppet"), diplomacy->GetMasterId());
    if (double_nuke_prod)
        AddBoolPair(b, QV_KW("double_nuke_prod"), true);
    WriteCountryOwnedRows(this, b, OwnedRows::kAfterDoubleNuke);
    WriteCountryOwnedRows(this, b, OwnedRows::kBeforeOffices);
    // The ids of the posts' keywords are looked up once, on the first call, and shared by all
    // countries written later.
    static const auto postIds = [] {
        std::array<int32_t, size_t(kMinisterPositions)> ids{};
        for (uint32_t post = 0; post < uint32_t(kMinisterPositions); ++post)
            ids[post] = LookupKeywordId(GetPositionKeyword(post));
        return ids;
    }();
    // A vacant post gets no row.
    for (uint32_t post = 0; post < uint32_t(kMinisterPositions); ++post)
        if (!ministers[post].IsNull())
            AddNodePair(b, postIds[post], ministers[post].MakeNode());
    WriteCountryOwnedRows(this, b, OwnedRows::kAfterOffices);
    AddFloatPair(b, QV_KW("manpower"), manpower);
    WriteCountryOwnedRows(this, b, OwnedRows::kAfterManpower);
    WriteGoodKeys(this, b);
    WriteFloatKeys(this, kShares, b);
    // Only whole transports are saved: a pool of 12.8 is written as 12, and one of 0.9 gives no
    // row at all. The escorts follow the same rule.
    if (TruncateToInt(transport_pool) != 0)
        AddIntPair(b, QV_KW("transports"), TruncateToInt(transport_pool));
    if (TruncateToInt(escort_pool) != 0)
        AddIntPair(b, QV_KW("escorts"), TruncateToInt(escort_pool));
    AddFloatPair(b, QV_KW("relative_manpower"), relative_manpower);
    // This flag and the next two are written only when set, so their absence stands for no.
    if (allow_convoy_escorts)
        AddBoolPair(b, QV_KW("allow_convoy_escorts"), true);
    if (allow_dig_in)
        AddBoolPair(b, QV_KW("allow_dig_in"), true);
    if (abomb_production)
        AddBoolPair(b, QV_KW("abomb_production"), true);
    // A maximum of 1 or less is not written.
    if (max_reactor_size > 1)
        AddIntPair(b, QV_KW("max_reactor_size"), max_reactor_size);
    if (nuke_damage != 1.0f)
        AddFloatPair(b, QV_KW("nuke_damage"), nuke_damage);
    // The two carrier flags are written each time, as yes or as no.
    AddBoolPair(b, QV_KW("missile_carrier"), missile_carrier != 0);
    AddBoolPair(b, QV_KW("nuclear_carrier"), nuclear_carrier != 0);
    WriteCountryOwnedRows(this, b, OwnedRows::kAfterCarriers);
    if (TruncateToInt(extra_tc) != 0)
        AddIntPair(b, QV_KW("extra_tc"), TruncateToInt(extra_tc));
    WriteDefaultedKeys(this, kModifierDefaultsBeforeAmphib, b);
    // The whole number is turned into a float to be compared with the constant, and is written in
    // that form; the reader truncates it again.
    if (float(max_amphib_mod) != CountryDefault(kAmphibDefaultPosition))
        AddFloatPair(b, QV_KW("max_amphib_mod"), float(max_amphib_mod));
    WriteDefaultedKeys(this, kModifierDefaultsAfterAmphib, b);
    if (gas_attack)
        AddBoolPair(b, QV_KW("gas_attack"), true);
    if (gas_protection)
        AddBoolPair(b, QV_KW("gas_protection"), true);
    // Per-type tables.
    AddNodePair(b, QV_KW("upgrade"), WriteDivisionUpgradeTemplates());
    // One writer serves both tables: 0 asks for the models and 1 for the obsolete ones.
    AddNodePair(b, QV_KW("models"), WriteUnitModels(0));
    AddNodePair(b, QV_KW("obsolete_models"), WriteUnitModels(1));
    AddNodePair(b, QV_KW("allowed_divisions"), WriteDivisionTypesAllowed());
    AddNodePair(b, QV_KW("allowed_brigades"), WriteBrigadeTypesAllowed());
    AddNodePair(b, QV_KW("allowed_buildings"), WriteBuildingTypesAllowed());
    AddNodePair(b, QV_KW("building_prod_mod"), WriteBuildingProductionModifiers());
    AddNodePair(b, QV_KW("convoy_prod_mod"), WriteConvoyProductionModifiers());
    AddNodePair(b, QV_KW("mission_efficiency"), WriteMissionEfficiencies());
    AddNodePair(b, QV_KW("max_positioning"), WriteMaxPositioning());
    AddNodePair(b, QV_KW("min_positioning"), WriteMinPositioning());
    AddNodePair(b, QV_KW("modifiers"), WriteUnitModifiers());
    AddNodePair(b, QV_KW("brig_modifiers"), WriteBrigadeModifiers());
    AddNodePair(b, QV_KW("strength_cap"), WriteStrengthCaps());
    // Starts at 1 because index 0 has no keyword. Only allowed missions get a row, so a forbidden
    // one is simply missing from the block.
    for (int32_t m = 1; m < kMissionKindCount; ++m)
        if (mission_allowed[m])
            AddBoolPair(b, KeywordIdsOf<kMissionKeys>()[size_t(m)], true);
    // A country without a diplomacy object gets no such block.
    if (diplomacy)
        AddNodePair(b, QV_KW("diplomacy"), diplomacy->Write());
    // The four province lists are written even when empty.
    AddNodePair(b, QV_KW("ownedprovinces"), ProvinceListNode(owned_provinces));
    AddNodePair(b, QV_KW("controlledprovinces"), ProvinceListNode(controlled_provinces));
    AddNodePair(b, QV_KW("nationalprovinces"), ProvinceListNode(core_provinces));
    AddNodePair(b, QV_KW("claimedprovinces"), ProvinceListNode(claimed_provinces));
    WriteCountryOwnedRows(this, b, OwnedRows::kAfterProvinces);
    return b;
}
