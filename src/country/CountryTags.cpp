/*
 * Holds a record for each of the 344 country slots and translates between tag text and slot index
 * in both directions. Static initialisation fills the array from the built-in tags, so later
 * lookups work even before the CSV is read. LoadCountryTable then finds each row's slot by its tag
 * and overwrites the colour and the borrowed country ids, leaving tag and id alone. Borrowed
 * countries are kept as ids, which the tag getters turn back into text through the same array.
 * Slot 0 is also the answer for an unknown tag, so callers treat 0 as no match.
 */
#include "country/CountryTags.h"

#include <cstring>

#include "core/CountryTagHooks.h"
#include "core/ExcelFile.h"
#include "core/Log.h"
#include "core/TextDB.h"
#include "country/Country.h"
#include "country/CountryTable.h"

namespace {

// The position in this list is the country id, so inserting or moving an entry shifts the ids
// after it. "ALI" has to stay at 163 and "REB" at 343 to agree with kSpecialCountryId and
// kRebelCountryId.
const char* const kBuiltInTags[kCountryTagSlots] = {
    "---", "ENG", "FRA", "GER", "HOL", "POR", "ITA", "SOV", "SPA", "SWE",
    "TUR", "JAP", "CHI", "POL", "NOR", "BEL", "DEN", "SCH", "CUB", "GRE",
    "BUL", "YUG", "HUN", "ROM", "AUS", "CZE", "IRE", "EST", "LAT", "LIT",
    "FIN", "PER", "AFG", "BRA", "ARG", "MEX", "COL", "VEN", "PRU", "ECU",
    "URU", "PAR", "BOL", "CHL", "NZL", "CAN", "AST", "VIC", "MAN", "USA",
    "ETH", "IND", "SPR", "CHC", "KOR", "INO", "CRO", "SLO", "ALB", "SIA",
    "SAU", "MON", "GUA", "COS", "NIC", "DOM", "PHI", "BHU", "BRU", "EGY",
    "SAL", "HAI", "HON", "ICL", "IRQ", "JOR", "LEB", "LIB", "LUX", "MTN",
    "NEP", "OMN", "PAN", "SAR", "SER", "SIK", "SAF", "SYR", "TAN", "TIB",
    "YEM", "ALG", "ARM", "AZB", "BUR", "BLR", "GEO", "IDC", "KAZ", "KYG",
    "LBY", "MLY", "MOR", "PAL", "RUS", "SIB", "SLV", "TAJ", "TUN", "TRK",
    "UKR", "UZB", "ANG", "ARA", "BEN", "BOS", "CAL", "CAM", "CGX", "CMB",
    "CON", "CSA", "CSX", "CXB", "CYN", "CYP", "DDR", "DFR", "EAF", "EQA",
    "EUS", "FLA", "GAB", "GLD", "GUI", "GUY", "ISR", "KUR", "LAO", "MAD",
    "MAL", "MEN", "MOZ", "NAM", "NIG", "OTT", "PAK", "PRI", "PRK", "QUE",
    "RHO", "RSI", "SCA", "SCO", "SIE", "SOM", "SUD", "TEX", "TRA", "VIE",
    "WLL", "ALS", "AXI", "ALI", "MIN", "U00", "U01", "U02", "U03", "U04",
    "U05", "U06", "U07", "U08", "U09", "U10", "U11", "U12", "U13", "U14",
    "U15", "U16", "U17", "U18", "U19", "U20", "U21", "U22", "U23", "U24",
    "U25", "U26", "U27", "U28", "U29", "U30", "U31", "U32", "U33", "U34",
    "U35", "U36", "U37", "U38", "U39", "U40", "U41", "U42", "U43", "U44",
    "U45", "U46", "U47", "U48", "U49", "U50", "U51", "U52", "U53", "U54",
    "U55", "U56", "U57", "U58", "U59", "U60", "U61", "U62", "U63", "U64",
    "U65", "U66", "U67", "U68", "U69", "U70", "U71", "U72", "U73", "U74",
    "U75", "U76", "U77", "U78", "U79", "U80", "U81", "U82", "U83", "U84",
    "U85", "U86", "U87", "U88", "U89", "U90", "U91", "U92", "U93", "U94",
    "U95", "U96", "U97", "U98", "U99", "UA0", "UA1", "UA2", "UA3", "UA4",
    "UA5", "UA6", "UA7", "UA8", "UA9", "UB0", "UB1", "UB2", "UB3", "UB4",
    "UB5", "UB6", "UB7", "UB8", "UB9", "UC0", "UC1", "UC2", "UC3", "UC4",
    "UC5", "UC6", "UC7", "UC8", "UC9", "UD0", "UD1", "UD2", "UD3", "UD4",
    "UD5", "UD6", "UD7", "UD8", "UD9", "UE0", "UE1", "UE2", "UE3", "UE4",
    "UE5", "UE6", "UE7", "UE8", "UE9", "UF0", "UF1", "UF2", "UF3", "UF4",
    "UF5", "UF6", "UF7", "UF8", "UF9", "USN", "UAU", "UCH", "UBO", "UTC",
    "UGS", "UCS", "UIC", "UPR", "UER", "UTO", "UIR", "UTL", "UPS", "UES",
    "URO", "UAP", "UPE", "REB",
};

// The position is the colour index: "LightOrange" must stay at 18, the value of kColorLightOrange.
// Entries 23 to 25 are null, so a search has to test for that before comparing.
const char* const kColorNames[kCountryColorCount] = {
    "Black", "Green", "Orange", "LightBlue", "LightGray", "LightBrown", "DarkYellow", "Yellow",
    "DarkGray", "LightYellow", "Gray", "DarkGreen", "Blue", "LightRed", "White", "DarkBrown",
    "Red", "LightGreen", "LightOrange", "Brown", "DarkBlue", "DarkRed", "DarkOrange", nullptr,
    nullptr, nullptr, "UserColor1", "UserColor2", "UserColor3", "UserColor4", "UserColor5", "UserColor6",
};

// Folds a to z by hand, so the C locale has no influence and other bytes must match exactly. "eng"
// equals "ENG", but "ENGL" does not, because its 'L' meets the terminator. Neither pointer may be
// null.
bool AsciiEqualNoCase(const char* a, const char* b)
{
    for (;; ++a, ++b) {
        unsigned char x = static_cast<unsigned char>(*a), y = static_cast<unsigned char>(*b);
        if (x >= 'a' && x <= 'z')
            x = static_cast<unsigned char>(x - 'a' + 'A');
        if (y >= 'a' && y <= 'z')
            y = static_cast<unsigned char>(y - 'a' + 'A');
        if (x != y)
            return false;
        if (!x)
            return true;
    }
}

void FillDefaults(CountryTagRecord& r, uint32_t id)
{
    std::memset(r.Tag, 0, sizeof r.Tag);
    // The last byte stays 0 from the memset, so the tag is terminated whatever the length of the
    // source.
    std::strncpy(r.Tag, kBuiltInTags[id], sizeof r.Tag - 1);
    r.Id = id;
    r.Color = kColorBlack;
    // Slot 3 is "GER" in the built-in list. The zeros below refer to slot 0, "---", until a CSV
    // row replaces them.
    r.LeaderLanguage = 3;
    r.ArmyNationalitySprite = 0;
    r.ModelNationality = 0;
    r.IconNationality = 0;
    r.ModelNames = 0;
}

struct RegistryInit {
    RegistryInit() { ResetCountryTagRecords(); }
};

// The member pointer selects which borrowed id to follow, so the three tag getters share one range
// check. A record whose chosen field holds 3 yields "GER"; GetCountryTag checks the stored id
// again.
const char* TagOfAttribute(uint32_t countryId, uint32_t CountryTagRecord::*field)
{
    if (countryId >= uint32_t(kCountryTagSlots))
        return "MIN";
    return GetCountryTag(CountryTagRegistry[countryId].*field);
}

/** One invalid tag of a row: the dialog, the debug line and one counted error. */
void ReportTag(const char* dialogFormat, const char* logFormat, const char* text)
{
    // The switch governs the dialog alone; the log line and the error count follow on every call.
    if (ErrorDialogSwitch)
        CriticalError(dialogFormat, text);
    LogDebug(logFormat, text);
    ++ExternalErrorCount;
}

// The script reader and writer sit below the country table: it hands them tag <-> id once, when
// the program starts.
const bool kTagsHandedDown = [] {
    // Only function addresses are stored here, so it does not matter that the registry is filled
    // later, by registryInit below.
    CountryIdOfTag = GetCountryIdByTag;
    CountryTagOfId = GetCountryTag;
    return true;
}();
}  // namespace

CountryTagRecord CountryTagRegistry[kCountryTagSlots];
static RegistryInit registryInit;

// Also discards what LoadCountryTable stored, so the CSV must be read again afterwards to get
// those values back. Records are rewritten in place, which keeps pointers from GetCountryTag
// valid.
void ResetCountryTagRecords()
{
    for (uint32_t id = 0; id < uint32_t(kCountryTagSlots); ++id)
        FillDefaults(CountryTagRegistry[id], id);
}

uint32_t GetCountryIdByTag(const char* tag)
{
    if (!tag)
        return 0;
    // Asked for tens of thousands of times at a start: the first two letters sort out nearly
    // every slot before the whole tag is compared.
    const auto upper = [](char c) {
        const unsigned char u = static_cast<unsigned char>(c);
        return u >= 'a' && u <= 'z' ? static_cast<unsigned char>(u - 'a' + 'A') : u;
    };
    const unsigned char first = upper(tag[0]);
    // The second character is read only when the first is not the terminator, so an empty tag is
    // never read past its end.
    const unsigned char second = first ? upper(tag[1]) : 0;
    for (uint32_t id = 0; id < uint32_t(kCountryTagSlots); ++id) {
        const char* slot = CountryTagRegistry[id].Tag;
        // For "geo" this lets through "GER" at 3 and "GEO" at 96; the full comparison then rejects
        // the first and returns 96.
        if (upper(slot[0]) != first || (first && upper(slot[1]) != second))
            continue;
        if (AsciiEqualNoCase(slot, tag))
            return id;
    }
    return 0;
}

const char* GetCountryTag(uint32_t countryId)
{
    if (countryId >= uint32_t(kCountryTagSlots))
        return "MIN";
    return CountryTagRegistry[countryId].Tag;
}

const char* GetCountryName(int32_t countryId)
{
    switch (countryId) {
    case -1:
        return TextDB.GetText("TC_US");
    case -2:
        return TextDB.GetText("TC_HOSTILE");
    case -3:
        return TextDB.GetText("TC_FRIENDLY");
    default:
        break;
    }
    // The three negative codes are handled above, so any other negative id ends here, as do ids
    // past the country table. The cast to unsigned further down relies on this check.
    if (countryId < 0 || countryId >= kCountryTableSize)
        return TextDB.GetText("MIN");
    if (const CCountry* c = CountryTable[countryId]; c && c->name_key[0]) {
        return TextDB.TextOr(c->name_key, c->name_key);
    }
    return TextDB.GetText(GetCountryTag(static_cast<uint32_t>(countryId)));
}

// A slot without a CSV row still holds 0 here and gives "---"; a row with a blank cell gives the
// slot's own tag.
const char* GetModelNationalityTag(uint32_t countryId)
{
    return TagOfAttribute(countryId, &CountryTagRecord::ModelNationality);
}

const char* GetIconNationalityTag(uint32_t countryId)
{
    return TagOfAttribute(countryId, &CountryTagRecord::IconNationality);
}

const char* GetModelNamesTag(uint32_t countryId)
{
    return TagOfAttribute(countryId, &CountryTagRecord::ModelNames);
}

uint32_t GetCountryColorIndex(uint32_t countryId)
{
    return countryId < uint32_t(kCountryTagSlots) ? CountryTagRegistry[countryId].Color : 0;
}

uint32_t GetLeaderLanguage(uint32_t countryId)
{
    return countryId < uint32_t(kCountryTagSlots) ? CountryTagRegistry[countryId].LeaderLanguage : 0;
}

uint32_t GetArmySpriteCountry(uint32_t countryId)
{
    return countryId < uint32_t(kCountryTagSlots) ? CountryTagRegistry[countryId].ArmyNationalitySprite : 0;
}

bool IsRealCountryId(uint32_t countryId)
{
    // Tests identity only and does not check the range, which remains the caller's concern.
    return countryId != 0 && countryId != kSpecialCountryId && countryId != kRebelCountryId;
}

uint32_t GetColorByName(const char* name)
{
    // An empty name matches no colour, so null takes the same path as an unknown name and the
    // report has a string to print.
    if (!name)
        name = "";
    if (AsciiEqualNoCase(name, kColorNames[kColorLightOrange]))
        return kColorLightOrange;
    // The null test must come before the comparison, which would otherwise read through the
    // unnamed entries. "red" returns 16.
    for (uint32_t i = 0; i < uint32_t(kCountryColorCount); ++i)
        if (i != kColorLightOrange && kColorNames[i] && AsciiEqualNoCase(name, kColorNames[i]))
            return i;
    if (ErrorDialogSwitch)
        CriticalError("Invalid country color (%s) defined in 'db\\country.csv' file.", name);
    // Unlike ReportTag, the log line and the error count here depend on ValidationSwitch.
    if (ValidationSwitch) {
        LogDebug("\tERROR : Invalid country color (%s) defined in 'db\\country.csv' file! 'LightOrange' will be "
                 "used instead.\n",
                 name);
        ++ExternalErrorCount;
    }
    return kColorLightOrange;
}

bool LoadCountryTable()
{
    CExcelFile file("db\\country.csv");
    if (!file.IsOpen())
        return false;
    char field[kCountryTagTextSize];
    // Each pass skips to the next line: the header first, then the rest of the previous row.
    while (file.SkipLines(1)) {
        if (!file.ReadString(field))
            break;
        // Tested before the tag lookup, so the closing row is not reported as an invalid tag.
        if (AsciiEqualNoCase(field, "END"))
            break;
        uint32_t id = GetCountryIdByTag(field);
        if (id == 0)
            ReportTag("Error in db\\country.csv : Invalid country TAG (%s)",
                      "\tERROR : Invalid country TAG (%s) in db\\country.csv\n", field);
        CountryTagRecord& r = CountryTagRegistry[id];

        // Clearing the buffer before each read keeps the previous column's text from being taken
        // for this one if the read stores nothing.
        field[0] = 0;
        file.ReadString(field);
        r.Color = GetColorByName(field);

        field[0] = 0;
        file.ReadString(field);
        // A blank cell gives 0 and is reported, here and for the army sprite, whereas the three
        // columns after them may be left blank.
        r.LeaderLanguage = GetCountryIdByTag(field);
        if (r.LeaderLanguage == 0)
            ReportTag("Error in db\\country.csv : Invalid leader language country TAG (%s)",
                      "\tERROR : Invalid leader language country TAG (%s) in db\\country.csv\n", field);

        field[0] = 0;
        file.ReadString(field);
        r.ArmyNationalitySprite = GetCountryIdByTag(field);
        if (r.ArmyNationalitySprite == 0)
            ReportTag("Error in db\\country.csv : Invalid ArmyNationalitySprite country TAG (%s)",
                      "\tERROR : Invalid ArmyNationalitySprite country TAG (%s) in db\\country.csv\n", field);

        struct Borrowed {
            uint32_t CountryTagRecord::*field;
            const char* dialog;
            const char* log;
        };
        // The order of these entries is the order of the CSV columns, since each pass of the loop
        // reads one cell.
        static const Borrowed kBorrowed[] = {
            {&CountryTagRecord::ModelNationality, "Error in db\\country.csv : Invalid model nationality country TAG (%s)",
             "\tERROR : Invalid model nationality TAG (%s) in db\\country.csv\n"},
            {&CountryTagRecord::IconNationality, "Error in db\\country.csv : Invalid icon nationality country TAG (%s)",
             "\tERROR : Invalid icon model nationality TAG (%s) in db\\country.csv\n"},
            {&CountryTagRecord::ModelNames, "Error in db\\country.csv : Invalid model names country TAG (%s)",
             "\tERROR : Invalid model names TAG (%s) in db\\country.csv\n"},
        };
        for (const Borrowed& b : kBorrowed) {
            // The country's own id is the fallback. In the row of "AUS", slot 24, a cell "GER"
            // stores 3, a blank cell keeps 24 silently, and an unknown tag keeps 24 with a report.
            r.*b.field = id;
            field[0] = 0;
            file.ReadString(field);
            if (!field[0])
                continue;
            uint32_t other = GetCountryIdByTag(field);
            if (other != 0)
                r.*b.field = other;
            else
                ReportTag(b.dialog, b.log, field);
        }
    }
    return true;
}
