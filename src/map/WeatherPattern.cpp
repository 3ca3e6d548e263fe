/*
 * Keeps the list of weather patterns and moves it between memory and the scenario script.
 * ReadWeatherSection makes a pattern for each block and lets it fill itself, WriteWeatherSection
 * turns the list back into nodes, and StartWeatherPattern and AddToWeatherPattern change patterns
 * by id at run time. The constructors do not link a pattern, so whoever creates one has to add it
 * to WeatherPatterns; the destructor takes it out again.
 */
#include "map/WeatherPattern.h"

#include "core/ObjectRegistry.h"
#include "core/ScriptKeywords.h"
#include "core/ScriptNode.h"
#include "core/StatementReader.h"
#include "core/TextDB.h"
#include "map/Province.h"
#include "platform/CodePage.h"

CLinkedList<CWeatherPattern*> WeatherPatterns;
bool StaticWeather = false;

namespace {

constexpr int32_t kKeyStatic = 432;
constexpr int32_t kKeyPattern = 956;
constexpr int32_t kKeyProvinces = 439;
constexpr int32_t kKeyCentre = 957;
constexpr int32_t kKeySpeed = 426;
constexpr int32_t kKeySpecial = 413;
constexpr int32_t kKeyHeading = 958;
constexpr int32_t kKeyPatternId = 1315;

// Both tables are indexed by the weather type, and reading searches the first for its index, so
// their order has to follow the type values.
const char* const kWeatherTokens[kWeatherTypeCount] = {"clear", "winter", "raining", "snowing", "storm", "blizzard", "muddy"};
const char* const kWeatherKeys[kWeatherTypeCount] = {"WEATHER_CLEAR",   "WEATHER_FROZEN", "WEATHER_RAINING", "WEATHER_SNOWING",
                                                     "WEATHER_STORM",   "WEATHER_BLIZZARD", "WEATHER_MUDDY"};
// The index is the heading code of the weather update, so the order fixes both the saved text and
// the drift.
const char* const kHeadings[8] = {"north", "northeast", "east", "southeast", "south", "southwest", "west", "northwest"};

bool IsYes(const ScriptToken& t) { return t.kind == kKeyYes || plat::Cp1252EqualNoCase(t.text, "yes"); }

CWeatherPattern* FindPattern(const CObjectId& id)
{
    for (CLinkedListNode<CWeatherPattern*>* n = WeatherPatterns.head; n; n = n->next)
        if (n->value->GetId() == id)
            return n->value;
    return nullptr;
}

}  // namespace

// An unknown or null keyword gives kWeatherTypeCount, one past the last type, which
// StartWeatherPattern and AddToWeatherPattern refuse.
int32_t WeatherTypeFromToken(const char* keyword)
{
    for (int32_t i = 0; i < kWeatherTypeCount; ++i)
        if (keyword && plat::Cp1252EqualNoCase(keyword, kWeatherTokens[i]))
            return i;
    return kWeatherTypeCount;
}

const char* WeatherTypeToToken(int32_t type)
{
    return type >= 1 && type < kWeatherTypeCount ? kWeatherTokens[type] : kWeatherTokens[0];
}

const char* GetWeatherTypeName(int32_t type)
{
    return type >= 0 && type < kWeatherTypeCount ? TextDB.GetText(kWeatherKeys[type]) : "";
}

// Takes a fresh dynamic id, which loading or StartWeatherPattern may replace.
CWeatherPattern::CWeatherPattern() { CDynamicReceiver::SetId(NewDynamicId()); }

CWeatherPattern::CWeatherPattern(const CObjectId& id) { CDynamicReceiver::SetId(id); }

// A pattern killed by an event addressed to it must not stay behind in the weather's list.
CWeatherPattern::~CWeatherPattern() { WeatherPatterns.Remove(this); }

int32_t CWeatherPattern::HandleEvent(CKVEvent* event)
{
    (void)event;
    return 0;
}

// Returns 0 once the block or the input ends, and a negative code on a bad statement. Keys may
// come in any order, and a key left out keeps the member's value.
int32_t CWeatherPattern::LoadFromScript(CStatementReader& reader)
{
    for (;;) {
        const int32_t r = reader.ReadStatement();
        if (r == 0 || r == -1) {
            if (r == 0)
                reader.Next();
            // A file that set the null id gets a new number.
            if (GetId().IsNull())
                CDynamicReceiver::SetId(CObjectId(kWeatherPatternIdKind, NewDynamicId().id));
            return 0;
        }
        if (r < 0)
            return r;
        switch (reader.lhs.kind) {
        case kKeyPatternId: {
            CObjectId read = GetId();
            if (reader.rhs.kind == kTokenOpenBrace && ReadObjectId(read, reader) < 0)
                return 0;
            if (read != GetId())
                CDynamicReceiver::SetId(read);
            break;
        }
        case kKeyProvinces:
            // A growing pattern can take a province in again: the list is kept as it was saved.
            if (reader.rhs.kind == kTokenOpenBrace)
                reader.ReadIntSequence(provinces);
            break;
        case kKeyCentre:
            // Taken as it stands; the weather update checks the range before using it.
            centre = TextToInt(reader.rhs.text);
            break;
        case kKeySpeed:
            speed = TextToInt(reader.rhs.text);
            break;
        case kKeySpecial:
            special = IsYes(reader.rhs);
            break;
        case kKeyHeading:
            // Text that matches no name leaves the heading unchanged.
            for (int32_t i = 0; i < 8; ++i)
                if (plat::Cp1252EqualNoCase(reader.rhs.text, kHeadings[i]))
                    heading = i;
            break;
        default:
            reader.ReportError("unknown lhs in scenario file (weather pattern)");
            return -2;
        }
    }
}

CScriptNode* CWeatherPattern::Write()
{
    CBlockNode* block = new CBlockNode;
    block->AddChild(new CPairNode(kKeyPatternId, GetId().MakeNode()));
    CBlockNode* list = new CBlockNode;
    for (CLinkedListNode<int32_t>* n = provinces.head; n; n = n->next)
        list->AppendChild(new CIntNode(n->value));
    block->AddChild(new CPairNode(kKeyProvinces, list));
    block->AddChild(new CPairNode(kKeyCentre, new CIntNode(centre)));
    block->AddChild(new CPairNode(kKeySpeed, new CIntNode(speed)));
    block->AddChild(new CPairNode(kKeySpecial, new CBoolNode(special)));
    // A heading outside 0 to 7 has no name and is saved as entry 2, east, so the table is not read
    // past its ends.
    block->AddChild(new CPairNode(kKeyHeading, new CTokenNode(kHeadings[heading >= 0 && heading < 8 ? heading : 2])));
    return block;
}

int32_t ReadWeatherSection(CStatementReader& reader)
{
    for (;;) {
        const int32_t r = reader.ReadStatement();
        if (r == 0) {
            reader.Next();
            return 0;
        }
        if (r == -1)
            return 0;
        if (r < 0)
            return r;
        if (reader.lhs.kind == kKeyStatic) {
            StaticWeather = IsYes(reader.rhs);
        } else if (reader.lhs.kind == kKeyPattern && reader.rhs.kind == kTokenOpenBrace) {
            CWeatherPattern* pattern = new CWeatherPattern;
            // Listed before it is loaded, so a pattern whose block fails is still in the list and
            // ClearWeatherPatterns deletes it.
            WeatherPatterns.AddTail(pattern);
            const int32_t result = pattern->LoadFromScript(reader);
            if (result < 0)
                return result;
        } else {
            reader.ReportError("unknown lhs in scenario file (weather )");
            return -2;
        }
    }
}

CScriptNode* WriteWeatherSection()
{
    CBlockNode* block = new CBlockNode;
    // Left out when false; on reading, a missing key leaves the flag as it stands.
    if (StaticWeather)
        block->AddChild(new CPairNode(kKeyStatic, new CBoolNode(true)));
    for (CLinkedListNode<CWeatherPattern*>* n = WeatherPatterns.head; n; n = n->next)
        block->AddChild(new CPairNode(kKeyPattern, n->value->Write()));
    return block;
}

void StartWeatherPattern(const CObjectId& patternId, int32_t provinceId, int32_t weatherType)
{
    // Both come from an event that another machine may have sent.
    if (!IsProvinceIdInMap(provinceId) || weatherType < 0 || weatherType >= kWeatherTypeCount)
        return;
    CProvince* province = GetProvince(static_cast<uint32_t>(provinceId));
    if (IsBadWeather(province->weather) || province->terrain == TERRAIN_RIVER)
        return;
    // The id is the caller's, so it must be free both among the dynamic objects and in the list; a
    // repeated start does nothing.
    if (FindDynamicObject(patternId) || FindPattern(patternId))
        return;
    CWeatherPattern* pattern = new CWeatherPattern;
    pattern->CDynamicReceiver::SetId(patternId);
    pattern->centre = provinceId;
    pattern->provinces.AddTail(provinceId);
    // The update moves a centre only after it has waited speed steps, so this value holds the
    // pattern practically still.
    pattern->speed = 1000000;
    // Keeps it out of the count of regular patterns that UpdateWeather tops up.
    pattern->special = true;
    province->weather = weatherType;
    WeatherPatterns.AddTail(pattern);
}

// Bad weather already there is no obstacle, unlike at a start, and a province already listed only
// has its weather replaced. A river province or an unknown pattern id changes nothing.
void AddToWeatherPattern(const CObjectId& patternId, int32_t provinceId, int32_t weatherType)
{
    if (!IsProvinceIdInMap(provinceId) || weatherType < 0 || weatherType >= kWeatherTypeCount)
        return;
    CProvince* province = GetProvince(static_cast<uint32_t>(provinceId));
    CWeatherPattern* pattern = FindPattern(patternId);
    if (province->terrain == TERRAIN_RIVER || !pattern)
        return;
    if (!pattern->provinces.Contains(provinceId))
        pattern->provinces.AddTail(provinceId);
    province->weather = weatherType;
}

void ClearWeatherPatterns()
{
    while (WeatherPatterns.head) {
        CWeatherPattern* pattern = WeatherPatterns.head->value;
        // Unlinked before the delete, so the loop moves on to a new head and does not rely on the
        // destructor for it.
        WeatherPatterns.Remove(pattern);
        delete pattern;
    }
}
