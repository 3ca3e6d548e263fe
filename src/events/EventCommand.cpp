/*
 * Turns the script block of one command into a CEventCommand and checks the result.
 * ParseEventCommand walks the statements and passes which, value, when and where to
 * ParseCommandParameter, which reads a token in the light of the type read so far, so `type` has
 * to stand before the parameters it governs. A name that needs the whole block to be understood
 * waits in `text` until ClosingChecks looks it up. Bad values are logged or reported through the
 * reader and reading goes on with a fallback number, while an unknown key ends the block with -2.
 * The checks made here count their errors in the shared ExternalErrorCount, many of them only
 * while ValidationSwitch is on.
 */
#include "events/EventCommand.h"
#include "events/EventKeywords.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>
#include <strings.h>

#include "core/Log.h"
#include "core/ModFolder.h"
#include "core/ScriptKeywords.h"
#include "core/StatementReader.h"
#include "database/MiscConstants.h"
#include "platform/Files.h"
#include "country/CountryTags.h"
#include "database/UnitDatabase.h"
#include "map/Geography.h"
#include "map/Province.h"
#include "map/WeatherPattern.h"
#include "units/BuildingKind.h"
#include "units/Mission.h"

const CommandKeyword CommandKeywordTable[kCommandKeywordCount] = {
#include "events/CommandKeywords.inc"
};

namespace {

// Compared with the kind of a statement's left side in ParseEventCommand, so each number must
// equal the keyword id the reader gives that key.
constexpr int32_t kKeyCost = 192;
constexpr int32_t kKeyMoney = 246;
constexpr int32_t kKeyEnergy = 563;
constexpr int32_t kKeyMetal = 564;
constexpr int32_t kKeyRareMaterials = 562;
constexpr int32_t kKeyOil = 565;
constexpr int32_t kKeySupplies = 898;
constexpr int32_t kKeyOrg = 1392;

bool Is(const ScriptToken& token, const char* word) { return strcasecmp(token.text, word) == 0; }

// The target must hold kEventCommandTextSize bytes. Longer input is cut without a message: of 300
// characters the first 255 are kept, and the terminator takes the last byte.
void CopyText(char* out, const char* text)
{
    const size_t length = strnlen(text, kEventCommandTextSize - 1);
    std::memcpy(out, text, length);
    out[length] = '\0';
}

/** Code of each keyword id; -1 for ids that are no command. */
const int16_t* CodeByToken()
{
    static int16_t codes[kKeywordIndexSize];
    static bool built = false;
    if (!built) {
        BuildKeywordMap();
        // Static storage starts as zeros, and EventCommandCodeFromKeyword takes 0 or more as a
        // command code. Without this fill, every keyword that is no command would read as command
        // 0.
        for (int16_t& c : codes)
            c = -1;
        for (const CommandKeyword& k : CommandKeywordTable) {
            const int32_t id = LookupKeywordId(k.text);
            // A table entry whose keyword has no id within the index is left out, so its use in a
            // script ends as an illegal command type.
            if (id >= 0 && id < kKeywordIndexSize)
                codes[id] = static_cast<int16_t>(k.code);
        }
        built = true;
    }
    return codes;
}

// Types whose `which` is kept as text: ParseCommandParameter copies the token into `text` and
// returns 0 as the number.
bool IsTextCommand(int32_t type)
{
    switch (type) {
    case 42: case 43: case 216: case 219: case 220: case 240: case 282: case 284: case 285: case 287: case 292:
    case 294: return true;
    default: return false;
    }
}

// The position in the list is the result, so the order must not change: "democratic" gives 0,
// "free_market" gives 3, "interventionism" gives 6. Since 0 is a valid slider, no match is -1.
int32_t SliderFromToken(const ScriptToken& token)
{
    static const char* const sliders[] = {"democratic",   "political_left",    "freedom",        "free_market",
                                          "professional_army", "defense_lobby", "interventionism"};
    for (int32_t i = 0; i < 7; ++i)
        if (Is(token, sliders[i]))
            return i;
    return -1;
}

// Kind 1 is recognised through BuildingKindFromToken, of which just the answer 1 is used; kinds 2
// to 10 are compared with their own token. The result 0 means no building and lets the caller try
// its next vocabulary.
int32_t BuildingKindOf(int32_t token)
{
    if (BuildingKindFromToken(token) == 1)
        return 1;
    for (int32_t kind = 2; kind <= 10; ++kind)
        if (BuildingKindToken(kind) == token)
            return kind;
    return 0;
}

// One water province is enough. An index outside the table gives false, so ClosingChecks can pass
// a script's number without testing it first.
bool AreaHasSea(int32_t area)
{
    if (area < 0 || area >= kAreaCount)
        return false;
    for (auto* n = AreaProvinces[area].head; n; n = n->next)
        if (n->value && n->value->IsWater())
            return true;
    return false;
}

bool RegionHasSea(int32_t region)
{
    if (region < 0 || region >= kRegionCount)
        return false;
    for (auto* n = RegionProvinces[region].head; n; n = n->next)
        if (n->value && n->value->IsWater())
            return true;
    return false;
}

// Cuts toward zero, so 2.9 gives 2 and -2.9 gives -2. Values beyond the range are clamped, 1e10 to
// INT32_MAX for example, because casting them directly is undefined behaviour.
int32_t TruncateToInt(double value)
{
    // The negated form also catches NaN, for which each comparison is false; written as `value <=
    // ...` it would let NaN through to the cast.
    if (!(value > -2147483648.0))
        return INT32_MIN;
    if (value >= 2147483647.0)
        return INT32_MAX;
    return static_cast<int32_t>(value);
}

}  // namespace

const char* CommandKeywordOfCode(int32_t code)
{
    for (const CommandKeyword& k : CommandKeywordTable)
        if (k.code == code)
            return k.text;
    return nullptr;
}

CEventCommand::CEventCommand(int32_t t, int32_t w, float v)
    : type(t), value(v), which(w), valueAsRead(v), whichAsRead(w)
{
}

int32_t CEventCommand::ValueInt() const { return TruncateToInt(value); }

// The trigger and hasTrigger both keep the target's own state. A field added to the class has to
// be added here by hand, or copies will lack it.
void CEventCommand::CopyParametersFrom(const CEventCommand& o)
{
    type = o.type;
    value = o.value;
    which = o.which;
    when = o.when;
    where = o.where;
    whenAsRead = o.whenAsRead;
    valueAsRead = o.valueAsRead;
    whichAsRead = o.whichAsRead;
    whereAsRead = o.whereAsRead;
    std::memcpy(text, o.text, sizeof text);
    whichGiven = o.whichGiven;
    whichIsBrigade = o.whichIsBrigade;
    unitKind = o.unitKind;
    energy = o.energy;
    metal = o.metal;
    rareMaterials = o.rareMaterials;
    oil = o.oil;
    supplies = o.supplies;
    money = o.money;
    org = o.org;
    cost = o.cost;
    std::memcpy(name, o.name, sizeof name);
}

int32_t EventCommandCodeFromKeyword(CStatementReader& reader, const ScriptToken& token)
{
    const int16_t* codes = CodeByToken();
    // The range test comes first because the token's kind is the array index; a kind outside it
    // takes the same error path as a keyword that is no command.
    if (token.kind >= 0 && token.kind < kKeywordIndexSize && codes[token.kind] >= 0)
        return codes[token.kind];
    reader.ReportError("Illegal Command Type");
    return kCommandVp;
}

int32_t CEventCommand::ParseCommandParameterInt(CStatementReader& reader, const ScriptToken& token, bool isWhich)
{
    return TruncateToInt(ParseCommandParameter(reader, token, isWhich));
}

// The steps run in order and the first match wins, so moving a step changes what a shared word
// means. Besides returning the number, a step may fill `text` or set whichIsBrigade or unitKind.
double CEventCommand::ParseCommandParameter(CStatementReader& reader, const ScriptToken& token, bool isWhich)
{
    const bool number = token.kind == kTokenNumber;
    // 1. A country's tag.
    if (!number) {
        // Country tags go before everything else, even for the commands that keep text: a `which`
        // that is a tag returns the country's id and leaves `text` alone. Id 0 means no such
        // country.
        const uint32_t country = GetCountryIdByTag(token.text);
        if (country != 0)
            return country;
    }
    // 2. Which only.
    if (isWhich) {
        if (IsTextCommand(type)) {
            CopyText(text, token.text);
            return 0;
        }
        // Takes the two words and nothing else: a written 0 is reported as well and gives 2, a
        // number neither word has.
        if (type == 147) {
            if (Is(token, "transports"))
                return 0;
            if (Is(token, "escorts"))
                return 1;
            LogDebug("\tERROR : Invalid convoy type [%s] in %s, line %d!\n", token.text, reader.FileName(),
                     reader.MessageLine());
            ++ExternalErrorCount;
            return 2;
        }
        if (type == 221 || type == 222) {
            if (number)
                return TextToReal(token.text);
            CopyText(text, token.text);
            return 0;
        }
    }
    // 3. By type.
    switch (type) {
    // The token is looked up as a region name even when it is a number, and for whichever
    // parameter it belongs to. Index 0 counts as not found; it is returned in any case, but
    // reported only under validation.
    case 311: case 313: case 315: case 317: {
        const int32_t region = GetRegionIndex(token.text);
        if (region == 0 && ValidationSwitch) {
            LogDebug("\tERROR : Invalid region name [%s] used in command in %s, line %d!\n", token.text,
                     reader.FileName(), reader.MessageLine());
            ++ExternalErrorCount;
        }
        return region;
    }
    case 310: case 312: case 314: case 316: {
        const int32_t area = GetAreaIndex(token.text);
        if (area == 0 && ValidationSwitch) {
            LogDebug("\tERROR : Invalid area name [%s] used in command in %s, line %d!\n", token.text,
                     reader.FileName(), reader.MessageLine());
            ++ExternalErrorCount;
        }
        return area;
    }
    // Unlike the codes above, this one and 29 accept a plain index as well as a name.
    case 28:
        if (number)
            return TextToReal(token.text);
        {
            const int32_t area = GetAreaIndex(token.text);
            if (area == 0 && ValidationSwitch) {
                LogDebug("\tERROR : Invalid area name [%s] for 'secedearea' command in %s, line %d!\n", token.text,
                         reader.FileName(), reader.MessageLine());
                ++ExternalErrorCount;
            }
            return area;
        }
    case 29:
        if (number)
            return TextToReal(token.text);
        {
            const int32_t region = GetRegionIndex(token.text);
            if (region == 0 && ValidationSwitch) {
                LogDebug("\tERROR : Invalid region name [%s] for 'secederegion' command in %s, line %d!\n",
                         token.text, reader.FileName(), reader.MessageLine());
                ++ExternalErrorCount;
            }
            return region;
        }
    case 232: case 307: {
        const int32_t mission = MissionKindFromToken(token.kind);
        // Reported whether or not ValidationSwitch is on, unlike the area and region names.
        if (mission == 0) {
            LogDebug("\tERROR : Invalid mission type [%s] in %s, line %d!\n", token.text, reader.FileName(),
                     reader.MessageLine());
            ++ExternalErrorCount;
        }
        return mission;
    }
    // Needs its own table because the general words below give other numbers: "oil" is 16 here but
    // 0 there, "money" 20 here but 4 there. A token not listed, such as a number, goes on to the
    // general steps.
    case 160: {
        static const struct {
            const char* word;
            int32_t result;
        } goods[] = {{"ic", 15},    {"oil", 16},    {"energy", 17}, {"rare_materials", 18},
                     {"metal", 19}, {"money", 20}, {"total", 7},   {"supplies", 8}};
        for (const auto& g : goods)
            if (Is(token, g.word))
                return g.result;
        break;
    }
    case 304:
        if (number)
            return TextToReal(token.text);
        // Whether the name is an area, region or continent depends on `when`, which may come later
        // in the block, so ClosingChecks does the lookup. The key is tested because `when` and
        // `where` also arrive with isWhich false and must not overwrite the text.
        if (!isWhich && reader.lhs.kind == kKeyValue) {
            CopyText(text, token.text);
            return 0;
        }
        break;
    default: break;
    }
    // 4. A number.
    if (number)
        return TextToReal(token.text);
    // 5. to 11. The vocabularies of the other subsystems.
    const int32_t slider = SliderFromToken(token);
    if (slider >= 0)
        return slider;
    const uint32_t division = DivisionTypeFromToken(token.kind);
    // 140 is the answer for a token that is no division type, and likewise for brigades below.
    // Divisions are tried first, so a token known to both lists would count as a division.
    if (division != 140)
        return division;
    const uint32_t brigade = BrigadeTypeFromToken(token.kind);
    if (brigade != 140) {
        // Division and brigade numbers come back through the same return value; this flag tells
        // them apart.
        whichIsBrigade = 1;
        return brigade;
    }
    const int32_t building = BuildingKindOf(token.kind);
    if (building != 0)
        return building;
    const int32_t mission = MissionKindFromToken(token.kind);
    if (mission != 0)
        return mission;
    const int32_t weather = WeatherTypeFromToken(token.text);
    if (weather >= 0 && weather < kWeatherTypeCount)
        return weather;
    if (Is(token, "transports"))
        return 0;
    if (Is(token, "escorts"))
        return 1;
    // 12. The fixed words.
    static const struct {
        // Different words may share a number, since the command's type gives it its sense: "war"
        // and "us" are both 3, "total" and "stockpile" both 7.
        const char* word;
        int32_t result;
    } words[] = {{"oil", 0},          {"energy", 1},
                 {"metal", 2},        {"rare_materials", 3},
                 {"money", 4},        {"relative", 1},
                 {"war", 3},          {"peace", 4},
                 {"us", 3},           {"them", 4},
                 {"now", 0},          {"on_upgrade", 1},
                 {"energy_to_oil", 5}, {"oil_to_rare_materials", 6},
                 {"total", 7},        {"elite", 0},
                 {"stockpile", 7},    {"import", 5},
                 {"export", 6},       {"industry", 13},
                 {"fascist", 9},      {"communist", 10}};
    for (const auto& w : words)
        if (Is(token, w.word))
            return w.result;
    static const char* const kinds[] = {"land", "naval", "air"};
    for (int32_t i = 0; i < 3; ++i)
        if (Is(token, kinds[i])) {
            // The flag sets "land", which gives 0, apart from other words with that result, such
            // as "oil" or "now".
            unitKind = 1;
            return i;
        }
    // As `which` it gives 12 with the unit kind flag; in the other parameters it gives a plain 2.
    if (Is(token, "all")) {
        if (isWhich) {
            unitKind = 1;
            return 12;
        }
        return 2;
    }
    // The number depends on the command: 5 for types 256 and 289, 14 for 288, 8 for the rest. Type
    // 160 has already found its own 8 above.
    if (Is(token, "supplies"))
        return type == 256 || type == 289 ? 5 : type == 288 ? 14 : 8;
    // 13.
    reader.ReportError("Unrecognisable which or value");
    return 0;
}

int32_t CEventCommand::ParseEventCommand(CStatementReader& reader)
{
    // Until `type` is read, -1 matches no case in ParseCommandParameter. With type 160, `value =
    // oil` gives 16 after the `type` line, but would miss the goods table before it.
    type = -1;
    value = valueAsRead = 0.0f;
    which = when = where = 0;
    whichAsRead = whenAsRead = whereAsRead = 0;
    cost = 0.0f;
    whichGiven = 0;
    whichIsBrigade = 0;
    hasTrigger = 0;
    CLinkedList<int32_t> seen;
    bool hadWhen = false;
    for (;;) {
        const int32_t r = reader.ReadStatement();
        // -1 ends the input and returns 0 without the closing checks. For other results but 1 the
        // next token decides: a closing brace is consumed and ends the block, the end of input
        // returns 0, and anything else leads to another read.
        if (r != 1) {
            if (r == -1)
                return 0;
            const ScriptToken& next = reader.Peek();
            if (next.kind == kTokenCloseBrace) {
                reader.Next();
                break;
            }
            if (next.kind == kTokenEnd)
                return 0;
            continue;
        }
        // Reports a repeated key but does not drop it: the later statement still overwrites the
        // earlier one.
        if (ValidationSwitch) {
            if (seen.Contains(reader.lhs.kind)) {
                LogDebug("\tERROR : Duplicated section [%s] in %s, line %d.\n", reader.lhs.text, reader.FileName(),
                         reader.MessageLine());
                ++ExternalErrorCount;
            }
            seen.AddTail(reader.lhs.kind);
        }
        const ScriptToken& rhs = reader.rhs;
        switch (reader.lhs.kind) {
        case kKeyType: type = EventCommandCodeFromKeyword(reader, rhs); break;
        case kKeyWhich:
            which = whichAsRead = ParseCommandParameterInt(reader, rhs, true);
            // Keeps the kind of the token as written, so that a number can be told from a word
            // that gave the same value.
            whichGiven = rhs.kind;
            break;
        case kKeyValue:
            value = valueAsRead = static_cast<float>(ParseCommandParameter(reader, rhs, false));
            break;
        case kKeyWhen:
            when = whenAsRead = ParseCommandParameterInt(reader, rhs, false);
            // `when` is 0 both when left out and when written as "now"; ClosingChecks needs this
            // flag to choose its message.
            hadWhen = true;
            break;
        case kKeyWhere: where = whereAsRead = ParseCommandParameterInt(reader, rhs, false); break;
        case kKeyTrigger:
            if (rhs.kind == kTokenOpenBrace)
                trigger.Read(&reader);
            hasTrigger = 1;
            break;
        case kKeyName: CopyText(name, rhs.text); break;
        case kKeyCost: cost = static_cast<float>(TextToReal(rhs.text)); break;
        case kKeyMoney: money = static_cast<float>(TextToReal(rhs.text)); break;
        case kKeyEnergy: energy = static_cast<float>(TextToReal(rhs.text)); break;
        case kKeyMetal: metal = static_cast<float>(TextToReal(rhs.text)); break;
        case kKeyRareMaterials: rareMaterials = static_cast<float>(TextToReal(rhs.text)); break;
        case kKeyOil: oil = static_cast<float>(TextToReal(rhs.text)); break;
        case kKeySupplies: supplies = static_cast<float>(TextToReal(rhs.text)); break;
        case kKeyOrg: org = static_cast<float>(TextToReal(rhs.text)); break;
        default: reader.ReportError("unknown lhs in command"); return -2;
        }
    }
    // Waits for the closing brace because the checks compare parameters with each other, and the
    // script may give them in varying order.
    ClosingChecks(reader, hadWhen);
    return 0;
}

// Does more than check: the lookup for type 304 changes `value` and runs with validation off too.
// The remaining checks report and count, but neither change nor reject the command.
void CEventCommand::ClosingChecks(CStatementReader& reader, bool hadWhen)
{
    const char* file = reader.FileName();
    // Taken after the block has been read, so it is near the block's end and not at the faulty
    // parameter; hence "line ~" in the messages.
    const int32_t line = reader.MessageLine();
// The comma expression logs and counts as one statement, which lets it stand in an if/else without
// braces.
#define report(...) (LogDebug(__VA_ARGS__), ++ExternalErrorCount)
    // `when` picks the table for the name kept in `text`: 1 areas, 2 regions, 3 continents. With
    // `when = 2` the name becomes a region index in both value and valueAsRead; with 0 the parsed
    // value stays.
    if (type == 304) {
        if (when == 1)
            value = valueAsRead = static_cast<float>(GetAreaIndex(text));
        else if (when == 2)
            value = valueAsRead = static_cast<float>(GetRegionIndex(text));
        else if (when == 3)
            value = valueAsRead = static_cast<float>(GetContinentIndex(text));
        if (ValidationSwitch) {
            if (when < 0 || when > 3)
                report("\tERROR : Invalid command parameter (when = %d) for [remove_units] command in %s, line ~ %d.\n",
                       when, file, line);
            // An index of 0 means the name was not found; it matters only when `when` asks for a
            // place.
            if (when > 0 && value <= 0.0f)
                report("\tERROR : Invalid command parameter (value = %s) for [remove_units] command in %s, line ~ "
                       "%d.\n",
                       text, file, line);
        }
    }
    if (!ValidationSwitch)
        return;
    // These three types expect "on_upgrade", which parses to 1. A `when` of 0 is either a written
    // "now" or a missing key, and hadWhen separates the two.
    if ((type == 119 || type == 120 || type == 121) && when == 0) {
        const char* keyword = CommandKeywordOfCode(type);
        if (hadWhen)
            report("\tERROR : Invalid command parameter ('when = now' instead of 'when = on_upgrade') for [%s] command "
                   "in %s, line ~ %d.\n",
                   keyword, file, line);
        else
            report("\tERROR : Missing command parameter ('when = on_upgrade') for [%s] command in %s, line ~ %d.\n",
                   keyword, file, line);
    }
    const int32_t valueIndex = ValueInt();
    switch (type) {
    case 27:
        // A province id outside the map is no land province either; it must not index the table.
        if (valueIndex > 0 && valueIndex < GetProvinceCount()) {
            CProvince* province = GetProvince(static_cast<uint32_t>(valueIndex));
            if (province->IsWater())
                report("\tERROR : Invalid province [%s][%d] [not land province] for [secedeprovince] command in %s, "
                       "line ~ %d.\n",
                       province->GetName(), valueIndex, file, line);
        }
        break;
    case 28:
        if (AreaHasSea(valueIndex))
            report("\tERROR : Invalid area [%s] [contains at least one non-land province] for [secedearea] command in "
                   "%s, line ~ %d.\n",
                   GetAreaName(valueIndex), file, line);
        break;
    case 29:
        if (RegionHasSea(valueIndex))
            report("\tERROR : Invalid region [%s] [contains at least one non-land province] for [secederegion] command "
                   "in %s, line ~ %d.\n",
                   GetRegionName(valueIndex), file, line);
        break;
    // These codes carry the area in `which`, whereas 28 and 29 above carry their place in `value`;
    // the same holds for the regions below.
    case 310: case 312: case 314: case 316:
        if (AreaHasSea(which))
            report("\tERROR : Invalid area [%s] [contains at least one non-land province] used in command in %s, line "
                   "~ %d.\n",
                   GetAreaName(which), file, line);
        break;
    case 311: case 313: case 315: case 317:
        if (RegionHasSea(which))
            report("\tERROR : Invalid region [%s] [contains at least one non-land province] used in command in %s, "
                   "line ~ %d.\n",
                   GetRegionName(which), file, line);
        break;
    case 216: {
        // A bare file name inside ai: a path could reach any file.
        bool opens = false;
        // A name that is empty or contains a slash, a backslash or ".." is not looked up at all;
        // `opens` stays false and the command is reported.
        if (text[0] && !std::strchr(text, '/') && !std::strchr(text, '\\') && !std::strstr(text, "..")) {
            std::string path;
            if (ModFolder[0]) {
                path = ModFolder;
                // The separator is added only if the folder's name lacks one, so both "Mod" and
                // "Mod\" lead to "Mod\ai\" and the file name.
                if (path.back() != '\\' && path.back() != '/')
                    path += '\\';
                path += std::string("ai\\") + text;
                opens = plat::GetFileInfo(path.c_str()).regular;
            }
            // The game's own ai folder is the second choice. With a mod folder set and this switch
            // on, it is skipped and the file must be in the mod; without a mod folder the switch
            // has no effect.
            if (!opens && !(ModFolder[0] && GameConstants.mod.on[39]))
                opens = plat::GetFileInfo((std::string("ai\\") + text).c_str()).regular;
        }
        if (!opens)
            report("\tERROR : Invalid or missing AI switch file [%s] used by [ai] command in %s, line ~ %d.\n", text,
                   file, line);
        break;
    }
    case 219:
    // Both commands give the unit type in `value` and the model in `when`; 219 uses the division
    // tables and 305 the brigade tables.
    case 305: {
        const bool division = type == 219;
        const int32_t unitType = ValueInt();
        const int32_t typeCount = division ? DivisionTypeCount : BrigadeTypeCount;
        const char* typeName = "";
        int32_t models = 0;
        // An unknown type leaves the count at 0 and the name empty, so any `when` is reported
        // below, with -1 as the maximum.
        if (unitType >= 0 && unitType < typeCount && unitType < kUnitTypeSlots) {
            models = division ? DivisionModels[unitType].GetCount() : BrigadeModels[unitType].GetCount();
            const char* n = division ? GetDivisionTypeName(unitType) : GetBrigadeTypeName(unitType);
            // The name goes to a %s in the message, which must not receive a null pointer.
            typeName = n ? n : "";
        }
        // Models count from 0: with three models, 0 to 2 pass and 3 is reported with "max is 2".
        if (when >= models || when < 0)
            report(division ? "\tERROR : Invalid %s model [when = %d, max is %d] used by add_division command in %s, "
                              "line ~ %d.\n"
                            : "\tERROR : Invalid %s model [when = %d, max is %d] used by add_brigade command in %s, "
                              "line ~ %d.\n",
                   typeName, when, models - 1, file, line);
        break;
    }
    default: break;
    }
}
#undef report
