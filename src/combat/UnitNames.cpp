// Names of new map units and divisions: the first free name of the country's list, else a
// numbered one built from the localised parts.
#include <cstdio>
#include <cstring>
#include <strings.h>
#include <string_view>
#include <unordered_set>
#include <vector>

#include "combat/NameTables.h"
#include "combat/ServerEvents.h"
#include "combat/UnitServer.h"
#include "core/Log.h"
#include "core/TextDB.h"
#include "country/Country.h"
#include "country/CountryTags.h"
#include "database/UnitDatabase.h"
#include "engine/EventClasses.h"
#include "engine/EventPosting.h"
#include "engine/EventTypes.h"
#include "units/Development.h"
#include "units/Division.h"
#include "units/Unit.h"

namespace {

constexpr int32_t kNameCountries = 344;
constexpr int32_t kNameDivisionTypes = 140;
constexpr size_t kLongestName = 63;

std::vector<std::string> ArmyNames[kNameCountries];
std::vector<std::string> NavyNames[kNameCountries];
std::vector<std::string> AirNames[kNameCountries];
std::vector<std::string> DivisionNames[kNameCountries][kNameDivisionTypes];

struct DivisionAbbreviation {
    const char* text;
    int32_t type;
};
const DivisionAbbreviation kDivisionAbbreviations[] = {
    {"Inf", 0},    {"Cav", 1},  {"Mot", 2},  {"Mec", 3},   {"L Arm", 4}, {"Arm", 5},   {"Par", 6},
    {"Mar", 7},    {"Mtn", 8},  {"Gar", 9},  {"HQ", 10},   {"Mil", 11},  {"Fig", 12},  {"Int F", 13},
    {"Str", 14},   {"Tac", 15}, {"Esc F", 15}, {"Nav", 16}, {"CAS", 17},  {"Trp", 18},  {"V1", 19},
    {"V2", 20},    {"BB", 21},  {"CL", 22},  {"CA", 23},   {"BC", 24},   {"DD", 25},   {"CV", 26},
    {"CVE", 27},   {"SS", 28},  {"NS", 29},  {"TP", 30},   {"CVL", 31},  {"R Int", 32},
};

// Letters, digits and the listed punctuation and accented letters of the game's code page.
bool IsKeptNameByte(unsigned char c)
{
    if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9'))
        return true;
    static const unsigned char kKept[] = {' ',  '!',  '\'', '(',  ')',  '-',  '.',  '/',  0x60, 0x8A, 0x91, 0x92,
                                          0x9A, 0xB4, 0xC2, 0xC4, 0xC5, 0xC8, 0xC9, 0xD5, 0xD6, 0xD8, 0xDC, 0xDF,
                                          0xEB, 0xED, 0xF1, 0xF3, 0xF5, 0xF6, 0xF8, 0xF9, 0xFA, 0xFC};
    if (c >= 0xE0 && c <= 0xE9)
        return true;
    return std::memchr(kKept, c, sizeof kKept) != nullptr;
}

std::string FilterDivisionName(const std::string& name)
{
    std::string kept;
    for (unsigned char c : name)
        if (IsKeptNameByte(c))
            kept.push_back(char(c));
    return kept;
}

bool TextsAreEnglish()
{
    return std::strcmp(TextDB.GetText("NO"), "No") == 0 && std::strcmp(TextDB.GetText("JANUARY"), "January") == 0;
}

// A division type of the file: an abbreviation, else a number; -1 when it is dropped.
int32_t ReadDivisionType(const std::string& text, int line)
{
    for (const DivisionAbbreviation& a : kDivisionAbbreviations)
        if (text == a.text)
            return a.type;
    const long value = std::strtol(text.c_str(), nullptr, 10);
    if ((value < 1 && text != "0") || value > 139) {
        LogDebug("\tERROR : Invalid unit type [%s] in unitnames.csv, line %d!\n", text.c_str(), line);
        ++ExternalErrorCount;
    }
    return value >= 0 && value <= 139 ? int32_t(value) : -1;
}

void LoadNameFile(const char* path, const char* fileName, bool divisions)
{
    if (!nametables::TableExists(path))
        return;
    CExcelFile file(path);
    if (!file.IsOpen())
        return;
    const bool english = divisions && TextsAreEnglish();
    const bool armyFile = std::strcmp(fileName, "armynames.csv") == 0;
    const int lines = file.CountLines();
    for (int line = 1; line <= lines; ++line) {
        std::vector<std::string> fields = nametables::ReadRecord(file, divisions ? 3 : 2);
        if (fields.empty() || (armyFile && fields[0].empty()))
            continue;
        uint32_t country = GetCountryIdByTag(fields[0].c_str());
        if (country == 0) {
            LogDebug("\tERROR : Invalid TAG [%s] in %s, line %d!\n", fields[0].c_str(), fileName, line);
            if (!divisions)
                ++ExternalErrorCount;
        }
        if (country >= uint32_t(kNameCountries))
            country = 0;
        int32_t type = 0;
        size_t nameField = 1;
        if (divisions) {
            type = ReadDivisionType(fields.size() > 1 ? fields[1] : std::string(), line);
            nameField = 2;
            if (type < 0)
                continue;
        }
        std::string name = fields.size() > nameField ? fields[nameField] : std::string();
        if (name.size() > kLongestName) {
            LogDebug("\tWARNING : Too long unit name in %s, line %d! [%s] (%d characters: +%d)\n", fileName, line,
                     name.c_str(), int(name.size()), int(name.size() - kLongestName));
            if (!divisions && ValidationSwitch)
                ++ExternalErrorCount;
        }
        if (english)
            name = FilterDivisionName(name);
        if (divisions)
            DivisionNames[country][type].push_back(name);
        else if (armyFile)
            ArmyNames[country].push_back(name);
        else if (std::strcmp(fileName, "navynames.csv") == 0)
            NavyNames[country].push_back(name);
        else
            AirNames[country].push_back(name);
    }
}

// Calls `take` with every name a new unit (kind -1 army, -2 fleet, -3 air) or division (its type)
// of the country may not take, until it answers true; true when it did.
template <class Take>
bool EachNameInUse(const CCountry* country, int32_t kind, Take take)
{
    if (!country)
        return false;
    if (kind >= -3 && kind <= -1) {
        for (const CLinkedListNode<CUnit*>* n = country->units.head; n; n = n->next) {
            const CUnit* unit = n->value;
            if (!unit)
                continue;
            const bool fits = kind == -2 ? unit->IsNavalUnit() : kind == -3 ? unit->IsAirUnit() : unit->IsLandUnit();
            if (fits && take(std::string_view(unit->GetName())))
                return true;
        }
        return false;
    }
    if (kind < 0 || kind >= kNameDivisionTypes)
        return false;
    const int32_t base = GetDivisionBaseType(uint32_t(kind));
    auto takeList = [&take](const CLinkedList<CDivision*>& divisions) {
        for (const CLinkedListNode<CDivision*>* d = divisions.head; d; d = d->next)
            if (d->value && take(std::string_view(d->value->name)))
                return true;
        return false;
    };
    for (const CLinkedListNode<CUnit*>* n = country->units.head; n; n = n->next) {
        const CUnit* unit = n->value;
        if (!unit)
            continue;
        const bool fits = base < 12 ? unit->IsLandUnit() : (base <= 20 || base == 140) ? unit->IsAirUnit()
                                                                                       : unit->IsNavalUnit();
        if (fits && takeList(unit->divisions))
            return true;
    }
    if (takeList(country->division_pool))
        return true;
    for (const CLinkedListNode<CDevelopment*>* n = country->production_queue.head; n; n = n->next)
        if (n->value && n->value->IsDivisionOrder() && take(std::string_view(n->value->GetName())))
            return true;
    return false;
}

// A name search tries many candidates: the names in use are gathered once, not walked per candidate.
std::unordered_set<std::string_view> NamesInUse(const CCountry* country, int32_t kind)
{
    std::unordered_set<std::string_view> names;
    EachNameInUse(country, kind, [&names](std::string_view name) {
        names.insert(name);
        return false;
    });
    return names;
}

CKVEvent* RenameEvent(const CObjectId& receiver) { return NewServerEvent(_CKVEVT_RENAME_OBJECT_, 84, receiver); }

std::string NumberedName(int32_t n, const char* middle, const char* word, bool division)
{
    char buffer[512];
    if (division)
        std::snprintf(buffer, sizeof buffer, "%d%s %s. %s", n, OrdinalSuffix(n), middle, word);
    else
        std::snprintf(buffer, sizeof buffer, "%d%s %s", n, OrdinalSuffix(n), word);
    return buffer;
}

/** The ordinal suffixes' texts of one search, each looked up once: a search reads the suffix of a
 *  number for every name in use. */
class SuffixTexts {
public:
    const char* Of(int32_t n)
    {
        const int32_t hundred = ((n % 100) + 100) % 100;
        const int32_t k = hundred >= 11 && hundred <= 13 ? 10 + hundred - 11 : ((n % 10) + 10) % 10;
        if (!texts_[k])
            texts_[k] = OrdinalSuffix(k < 10 ? k : 11 + (k - 10));
        return texts_[k];
    }

private:
    const char* texts_[13] = {};
};

/** Whether `name` is what NumberedName(n, nullptr, word, false) gives, without formatting it: the
 *  number's digits, its suffix, a space and the word, cut at the buffer's 511 bytes as snprintf cuts. */
bool IsNumberedUnitName(std::string_view name, std::string_view digits, const char* suffix, std::string_view word)
{
    constexpr size_t kFormatted = 511;
    size_t at = 0;
    auto part = [&](std::string_view piece) {
        for (char c : piece) {
            if (at == kFormatted)
                return true;
            if (at >= name.size() || name[at] != c)
                return false;
            ++at;
        }
        return true;
    };
    return part(digits) && part(suffix) && part(" ") && part(word) && at == name.size();
}

/** The first number n from 1 whose numbered name no name in use of the kind bears, a name being
 *  n's digits, its suffix, a space and `tail` (numbered(n) formats it): the names in use are read
 *  once, each marking the numbers whose name it is, in place of a set of every name asked for each
 *  n in turn. A name is n's only if it begins with n's digits (never a leading 0), so each of its
 *  leading runs of digits is tried. */
template <class Numbered>
int32_t FirstFreeNumber(const CCountry* country, int32_t kind, std::string_view tail, Numbered numbered)
{
    std::vector<std::string_view> names;
    EachNameInUse(country, kind, [&names](std::string_view name) {
        names.push_back(name);
        return false;
    });
    // More numbers than names are marked only if two numbers give one name: then the walk of the
    // numbers in turn answers.
    std::vector<char> taken(names.size() + 2, 0);
    SuffixTexts suffixes;
    for (std::string_view name : names) {
        int64_t n = 0;
        for (size_t k = 0; k < name.size() && k < 10 && name[k] >= '0' && name[k] <= '9'; ++k) {
            n = n * 10 + (name[k] - '0');
            if (n == 0)
                break;
            if (n >= int64_t(taken.size()))
                break;
            if (IsNumberedUnitName(name, name.substr(0, k + 1), suffixes.Of(int32_t(n)), tail))
                taken[size_t(n)] = 1;
        }
    }
    for (size_t n = 1; n < taken.size(); ++n)
        if (!taken[n])
            return int32_t(n);
    const std::unordered_set<std::string_view> used(names.begin(), names.end());
    for (int32_t n = 1;; ++n)
        if (!used.count(numbered(n)))
            return n;
}

int32_t FirstFreeUnitNumber(const CCountry* country, int32_t kind, const char* text)
{
    return FirstFreeNumber(country, kind, text, [text](int32_t n) { return NumberedName(n, nullptr, text, false); });
}

}  // namespace

const char* OrdinalSuffix(int32_t n)
{
    static const char* const kSuffixes[10] = {"0TH", "1ST", "2ND", "3RD", "4TH", "5TH", "6TH", "7TH", "8TH", "9TH"};
    const int32_t hundred = ((n % 100) + 100) % 100;
    if (hundred == 11)
        return TextDB.GetText("1TH");
    if (hundred == 12)
        return TextDB.GetText("2TH");
    if (hundred == 13)
        return TextDB.GetText("3TH");
    return TextDB.GetText(kSuffixes[((n % 10) + 10) % 10]);
}

void ClearUnitNameLists()
{
    // Only the lists that hold names are written: the untouched ones (1.2 MB of them, most
    // countries and types have none) then cost no memory.
    auto clear = [](std::vector<std::string>& list) {
        if (!list.empty())
            list.clear();
    };
    for (int32_t c = 0; c < kNameCountries; ++c) {
        clear(ArmyNames[c]);
        clear(NavyNames[c]);
        clear(AirNames[c]);
        for (auto& list : DivisionNames[c])
            clear(list);
    }
}

void LoadUnitNameLists()
{
    ClearUnitNameLists();
    LoadNameFile("db\\armynames.csv", "armynames.csv", false);
    LoadNameFile("db\\navynames.csv", "navynames.csv", false);
    LoadNameFile("db\\airnames.csv", "airnames.csv", false);
    LoadNameFile("db\\unitnames.csv", "unitnames.csv", true);
}

bool UnitServer::IsNameInUse(const CCountry* country, const std::string& name, int32_t kind)
{
    return EachNameInUse(country, kind, [&name](std::string_view used) { return used == name; });
}

void UnitServer::MakeUnitName(CUnit* unit)
{
    CCountry* owner = unit ? unit->GetOwner() : nullptr;
    if (!owner)
        return;
    const uint32_t country = owner->GetIndex() < uint32_t(kNameCountries) ? owner->GetIndex() : 0;
    const bool fleet = unit->IsNavalUnit(), air = !fleet && unit->IsAirUnit();
    const int32_t kind = fleet ? -2 : air ? -3 : -1;
    const std::vector<std::string>& list = fleet ? NavyNames[country] : air ? AirNames[country] : ArmyNames[country];
    std::string name;
    bool found = false;
    if (!list.empty()) {
        const std::unordered_set<std::string_view> used = NamesInUse(owner, kind);
        for (const std::string& candidate : list)
            if (!used.count(candidate)) {
                name = candidate;
                found = true;
                break;
            }
    }
    if (!found) {
        const bool large = unit->GetDivisionCount() >= 6;
        const char* word = fleet ? (large ? "UNITNAMEFLEET" : "UNITNAMESQUADRON")
                           : air ? "UNITNAMEAIRFLEET"
                                 : (large ? "UNITNAMEARMY" : "UNITNAMECORPS");
        const char* text = TextDB.GetText(word);
        name = NumberedName(FirstFreeUnitNumber(owner, kind, text), nullptr, text, false);
    }
    // The event holds 63 characters and the terminator: a longer name is cut there.
    if (CKVEvent* event = RenameEvent(CObjectId(kKindCountry, owner->GetIndex()))) {
        event->SetId(14, unit->GetId());
        event->SetText(20, 64, name.c_str());
        RouteEventNow(event);
    }
}

std::string UnitServer::MakeDivisionName(const CCountry* country, int32_t divisionType)
{
    if (!country)
        return std::string();
    const uint32_t id = country->GetIndex() < uint32_t(kNameCountries) ? country->GetIndex() : 0;
    // A country without a list of its own (the endless-war country's grant names one a day among
    // hundreds) goes to the numbers at once.
    if (divisionType >= 0 && divisionType < kNameDivisionTypes && !DivisionNames[id][divisionType].empty()) {
        const std::unordered_set<std::string_view> used = NamesInUse(country, divisionType);
        for (const std::string& candidate : DivisionNames[id][divisionType])
            if (!used.count(candidate))
                return candidate;
    }
    const char* word = TextDB.GetText(divisionType == 28 || divisionType == 29 ? "FLOTILLA" : "DIVISION");
    const char* shortName = GetDivisionTypeShortName(divisionType);
    const char* middle = shortName ? shortName : "";
    const std::string tail = std::string(middle) + ". " + word;
    const int32_t n =
        FirstFreeNumber(country, divisionType, tail, [&](int32_t k) { return NumberedName(k, middle, word, true); });
    return NumberedName(n, middle, word, true);
}

bool IsNameInNameList(uint32_t countryId, int32_t kind, const char* name)
{
    if (countryId >= uint32_t(kNameCountries) || !name || kind < -3 || kind >= kNameDivisionTypes)
        return false;
    const std::vector<std::string>& list = kind == -1   ? ArmyNames[countryId]
                                           : kind == -2 ? NavyNames[countryId]
                                           : kind == -3 ? AirNames[countryId]
                                                        : DivisionNames[countryId][kind];
    for (const std::string& entry : list)
        if (strcasecmp(entry.c_str(), name) == 0)
            return true;
    return false;
}
