/*
 * Builds the conditions that event scripts test and gives each one its reading, checking and
 * describing code. CreateTrigger turns a trigger class into an object, and where several keywords
 * share a C++ class a constructor argument fixes the variant. Read or ReadValue fills the object's
 * fields from the script, Evaluate later compares those fields with the live game state for a
 * country, and Describe appends readable text to the caller's buffer. In many classes a country
 * field of 0 stands for the evaluated country, which TriggerSubject or TriggerCountryId works out
 * at each check. Script errors are logged and counted in ExternalErrorCount while reading goes on,
 * and several failed checks explain themselves through DebugLine.
 */
#include "events/TriggerCatalogue.h"

#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <strings.h>

#include "database/FlagSet.h"
#include "core/Log.h"
#include "core/ObjectRegistry.h"
#include "core/Rounding.h"
#include "core/ScriptKeywords.h"
#include "core/StatementReader.h"
#include "core/TextDB.h"
#include "country/Country.h"
#include "country/CountryTable.h"
#include "country/CountryTags.h"
#include "country/diplomacy/Alliance.h"
#include "country/diplomacy/Diplomacy.h"
#include "country/diplomacy/Treaty.h"
#include "country/war/War.h"
#include "database/Difficulty.h"
#include "database/DomesticPolicy.h"
#include "database/GlobalData.h"
#include "database/Minister.h"
#include "database/TechTeam.h"
#include "database/UnitDatabase.h"
#include "engine/GameTimer.h"
#include "events/EventDatabase.h"
#include "events/ScriptedEvent.h"
#include "events/Trigger.h"
#include "map/Building.h"
#include "map/Geography.h"
#include "map/GraphNode.h"
#include "map/PortUnitHolder.h"
#include "map/Province.h"
#include "platform/Random.h"
#include "platform/SharedRandom.h"
#include "units/BuildingKind.h"
#include "units/Development.h"
#include "units/Division.h"
#include "units/Equipment.h"
#include "units/Leader.h"
#include "units/Unit.h"
#include "events/EventKeywords.h"


namespace {

// Keyword ids of the block keys.

constexpr int32_t kKeyArea = 511;
constexpr int32_t kKeyRegion = 512;
constexpr int32_t kKeySize = 572;
constexpr int32_t kKeyMin = 677;
constexpr int32_t kKeyMax = 676;
constexpr int32_t kKeyDays = 665;

constexpr int32_t kKeyTypeKw = kKeyType;
constexpr int32_t kKeyNow = 864;

// Object kinds, the first half of a CObjectId. A script gives just the number of a leader,
// minister, event, team or technology, and the trigger joins it with one of these before the
// lookup, so equal numbers of different kinds don't clash.
constexpr uint16_t kKindLeader = 6;
constexpr uint16_t kKindEvent = 7;
constexpr uint16_t kKindMinister = 9;
constexpr uint16_t kKindTeam = 10;
constexpr uint16_t kKindTech = 17;

// Goes by the token kind the reader assigned, not by the characters. Many Read methods use it to
// tell the short form, such as `key = 5`, from a block in braces.
bool IsNumber(const ScriptToken& t) { return t.kind == kTokenNumber; }
bool IsWord(const ScriptToken& t, const char* word) { return strcasecmp(t.text, word) == 0; }

/** Statements of the block after its opening brace; false at its end. */
bool NextKey(CStatementReader* reader) { return NextInBlock(*reader) == 1; }

// Logs the statement and counts the error whatever ValidationSwitch says, then returns normally.
// The caller's field keeps the value it had, and the caller goes on with the next key of the
// block.
void ReportInvalidValue(CStatementReader& reader)
{
    LogDebug("\tERROR : Invalid value [%s] for trigger parameter '%s' in %s, line %d!\n", reader.rhs.text,
             reader.lhs.text, reader.FileName(), reader.MessageLine());
    ++ExternalErrorCount;
}

/** A tag, or for a tag that gives 0 or less the number of the text. */
int32_t ReadTagOrNumber(CStatementReader& reader)
{
    // The fallback to a number lets a script write the markers -2 and -3 where a tag is expected.
    // For `country = -2` the tag lookup gives no positive id, so the text is converted and -2
    // comes back. The garrison, area and region triggers read these as enemies and friends.
    const int32_t id = ReadTriggerTag(reader);
    return id > 0 ? id : TextToInt(reader.rhs.text);
}

/** The value-form tag rule with a keyword's own message. */
int32_t TagOfValue(const ScriptToken& token, const char* message)
{
    // The message is used as a format string, so it must hold exactly one %s for the token text.
    // Id 0 stands for an unrecognised tag, and a numeric token isn't reported even when the lookup
    // gives 0. The id is returned in either case, so the caller stores 0 after an error.
    const int32_t id = static_cast<int32_t>(GetCountryIdByTag(token.text));
    if (ValidationSwitch && id == 0 && !IsNumber(token)) {
        LogDebug(message, token.text);
        ++ExternalErrorCount;
    }
    return id;
}

// Null covers both an id outside the table and an empty slot, which callers treat alike as a
// country that does not exist. The lower bound matters because fields may hold negative markers
// such as -1, -2 or -3, which must not index the array.
CCountry* TableCountry(int32_t id)
{
    return id >= 0 && id < kCountryTableSize ? CountryTable[id] : nullptr;
}

// A missing country gives an empty string, so texts with a %s still get a valid pointer.
const char* CountryNameOf(const CCountry* country) { return country ? country->GetName() : ""; }

/** The country's own name when it exists, else the name of the id. */
const char* NameOfId(int32_t id)
{
    const CCountry* c = TableCountry(id);
    return c ? c->GetName() : GetCountryName(id);
}

// Province 0 is refused along with negative numbers, so fields that start at -1 or 0 give null
// until a script names a province. The upper bound is exclusive: with a count of 100 the last
// accepted id is 99.
CProvince* ProvinceOf(int32_t id)
{
    return id > 0 && id < GetProvinceCount() ? GetProvince(static_cast<uint32_t>(id)) : nullptr;
}

const char* ProvinceNameOf(int32_t id)
{
    const CProvince* p = ProvinceOf(id);
    return p ? p->GetName() : "";
}

// One sink shared by all triggers and set through SetTriggerDebugSink. While it is null, DebugLine
// writes to the log.
TriggerDebugSink DebugSink = nullptr;

void DebugLine(const char* format, ...) QV_PRINTF(1, 2);
void DebugLine(const char* format, ...)
{
    // Why a trigger failed; it changes nothing, so a game without a console logs it instead.
    char line[kTriggerLineSize];
    va_list args;
    va_start(args, format);
    // A longer text is cut to the buffer and still ends in a zero byte. The buffer lives on the
    // stack, so the sink gets a pointer that holds good just for the length of its call.
    std::vsnprintf(line, sizeof line, format, args);
    va_end(args);
    if (DebugSink)
        DebugSink(line);
    else
        LogDebug("%s\n", line);
}

/** Prepends "%s : " with the name to the line of a leaf that names a country. */
template <class... Args>
void DescribeWithPrefix(CTrigger& t, CCountry* country, char* text, bool negated, int32_t depth, int32_t countryId,
                        const char* key, const Args&... args)
{
    // The body needs its own buffer because the finished line goes to the shared TriggerLine.
    // Formatting from TriggerLine into itself would read text that is being overwritten.
    char body[kTriggerLineSize];
    FormatText(body, sizeof body, TriggerText(key, negated), args...);
    if (countryId != 0)
        FormatText(TriggerLine, sizeof TriggerLine, "%s : %s", NameOfId(countryId), body);
    else
        FormatText(TriggerLine, sizeof TriggerLine, "%s", body);
    // The order makes the layout: indent, status mark, then the line. All three append, so `text`
    // must already be a terminated string with room left for the whole line; strcat checks
    // neither.
    AppendIndent(text, depth);
    t.AppendStatusMark(country, text, negated);
    std::strcat(text, TriggerLine);
}

// Sums the provinces the country controls, not those it owns, so occupied land counts for the
// occupier. The events entry of base_vp is cut to a whole number and added on top. The plain,
// range and faction victory point triggers all rest on this sum.
int32_t VictoryPoints(const CCountry* c)
{
    int32_t sum = 0;
    // The list holds province ids rather than pointers. ProvinceOf drops ids that are 0 or out of
    // range, so such an entry adds nothing.
    for (auto* n = c->controlled_provinces.head; n; n = n->next)
        if (const CProvince* p = ProvinceOf(static_cast<int32_t>(n->value)))
            sum += p->victory_points;
    return sum + static_cast<int32_t>(c->base_vp.values[BVPEVENTS]);
}

// ---- Leaders, ministers, flags, events, chance, losses, technology, division counts ----

class CTriggerLeaderExists : public CTrigger {
public:
    // Triggers whose key takes one value override ReadValue and get just the right-hand token.
    // Those that also accept a block, or nothing but a block, override Read and walk the
    // statements themselves.
    void ReadValue(ScriptToken t) override { id = TextToInt(t.text); }
    bool Evaluate(CCountry*) override
    {
        const CLeader* l = FindLeaderById(CObjectId(kKindLeader, static_cast<uint32_t>(id)));
        // Being found is not enough. A dormant or inactive leader counts as absent, and any other
        // must be attached to a unit unless it is a placeholder.
        return l && !l->dormant && !l->inactive && (l->IsPlaceholder() || l->unit);
    }
    void Describe(CCountry* c, char* text, bool negated, int32_t depth) override
    {
        const CLeader* l = FindLeaderById(CObjectId(kKindLeader, static_cast<uint32_t>(id)));
        // An unknown id has no name to show, so nothing at all is appended, not even the indent or
        // the status mark.
        if (l)
            DescribeLeaf(*this, c, text, negated, depth, "LEADER_EXISTS", l->name.c_str());
    }
    int32_t id = 0;
};

CMinister* FindMinister(int32_t id)
{
    // The cast gives null both when no object has that id and when the object found is not a
    // minister, so callers need one test for the two cases.
    return dynamic_cast<CMinister*>(FindDynamicObject(CObjectId(kKindMinister, static_cast<uint32_t>(id))));
}

class CTriggerMinisterExists : public CTrigger {
public:
    void ReadValue(ScriptToken t) override { id = TextToInt(t.text); }
    bool Evaluate(CCountry*) override
    {
        const CMinister* m = FindMinister(id);
        // Only the year counts: a minister with start year 1940 is missing through all of 1939 and
        // present from the first day of 1940, provided he isn't dormant.
        if (!m || m->start_year > Today().year)
            return false;
        return !m->dormant;
    }
    void Describe(CCountry* c, char* text, bool negated, int32_t depth) override
    {
        if (const CMinister* m = FindMinister(id))
            DescribeLeaf(*this, c, text, negated, depth, "MINISTER_EXISTS", m->GetName());
    }
    int32_t id = 0;
};

class CTriggerCabinet : public CTrigger {
public:
    // Takes the one post to look at, 0 for head of state and 1 for head of government, or a
    // negative number to search the whole cabinet.
    explicit CTriggerCabinet(int32_t p) : position(p) {}
    void ReadValue(ScriptToken t) override { id = TextToInt(t.text); }
    bool Holds(const CCountry* c, int32_t pos) const
    {
        const CDynamicReceiver* m = c->GetMinister(static_cast<uint32_t>(pos));
        // Compares the id number alone and not the object kind, because whatever sits in a cabinet
        // post is taken to be a minister.
        return m && static_cast<int32_t>(m->GetId().id) == id;
    }
    bool Evaluate(CCountry* c) override
    {
        if (!c)
            return false;
        if (position >= 0)
            return Holds(c, position);
        // Goes through posts 0 to 9 and stops at the first match. A head of state or of government
        // therefore also counts as being in the cabinet.
        for (int32_t p = 0; p < 10; ++p)
            if (Holds(c, p))
                return true;
        return false;
    }
    void Describe(CCountry* c, char* text, bool negated, int32_t depth) override
    {
        const CMinister* m = FindMinister(id);
        if (!m)
            return;
        // The first two posts have texts of their own. For a search of the whole cabinet the
        // trigger has no post to name, so the text takes it from the minister's own record.
        if (position == 0)
            DescribeLeaf(*this, c, text, negated, depth, "HEAD_OF_STATE", m->GetName());
        else if (position == 1)
            DescribeLeaf(*this, c, text, negated, depth, "HEAD_OF_GOV", m->GetName());
        else
            DescribeLeaf(*this, c, text, negated, depth, "IN_CABINET", m->GetName(),
                         GetGovernmentPositionName(m->GetPosition()));
    }
    int32_t position;
    int32_t id = 0;
};

class CTriggerFlag : public CTrigger {
public:
    explicit CTriggerFlag(bool local) : local_(local) {}
    void ReadValue(ScriptToken t) override { SetName(t.text); }
    void SetName(const char* text)
    {
        // Copies at most 255 characters and always ends the name, so a longer flag name is cut.
        // The name is kept by value because the token text belongs to the reader, which moves on.
        const size_t length = strnlen(text, sizeof name - 1);
        std::memcpy(name, text, length);
        name[length] = '\0';
    }
    int32_t Read(CStatementReader* reader) override
    {
        // These defaults are what the short form `flag = name` tests, a comparison of code 1
        // against the value 1. A block starts from them too, so a script may leave out `value`,
        // `when` or both.
        value = 1;
        comparison = 1;
        if (reader->rhs.kind != kTokenOpenBrace) {
            SetName(reader->rhs.text);
            return 0;
        }
        while (NextKey(reader)) {
            switch (reader->lhs.kind) {
            case kKeyWhich: SetName(reader->rhs.text); break;
            // Flag values are 16 bits wide, so a number must lie between -32768 and 32767 to keep
            // its value through the cast.
            case kKeyValue: value = static_cast<int16_t>(TextToInt(reader->rhs.text)); break;
            case kKeyWhen: comparison = TextToInt(reader->rhs.text); break;
            default: ReportInvalidTriggerEntry(*reader); break;
            }
        }
        return 0;
    }
    // A local flag lives with the evaluated country, so without a country there is no set and
    // Evaluate fails whatever the comparison. Global flags need no country.
    CFlagSet* Set(CCountry* c) const { return local_ ? (c ? &c->ai_prefs.flags : nullptr) : GlobalData.globalFlags; }
    bool Evaluate(CCountry* c) override
    {
        CFlagSet* set = Set(c);
        if (!set)
            return false;
        // Only the host checks events: a name added to its set alone would part the saved games.
        if (!set->Exists(name)) {
            CFlagSet zero;
            return zero.Compare(name, comparison, value);
        }
        return set->Compare(name, comparison, value);
    }
    void Describe(CCountry* c, char* text, bool negated, int32_t depth) override
    {
        char detail[64] = "";
        CFlagSet* set = Set(c);
        // The current value is shown in brackets just while validating. The range test guards the
        // array index: codes -2 to 2 become 0 to 4, from less-than to greater-than, so the default
        // code 1 picks entry 3, the `>=` form.
        if (ValidationSwitch && set && comparison >= -2 && comparison <= 2) {
            static const char* const forms[] = {": (%d) < %d", ": (%d) <= %d", ": (%d) = %d", ": (%d) >= %d",
                                                ": (%d) > %d"};
            FormatText(detail, sizeof detail, forms[comparison + 2], set->GetValue(name), value);
        }
        DescribeLeaf(*this, c, text, negated, depth, local_ ? "LOCAL_FLAG" : "FLAG", name, detail);
    }
    char name[256] = {};
    int16_t value = 1;
    int32_t comparison = 1;

private:
    bool local_;
};

class CTriggerEventOccurred : public CTrigger {
public:
    int32_t Read(CStatementReader* reader) override
    {
        // -1 means that no day count was given. It is set on each read, so the number form, which
        // names just the event, asks whether the event has happened at all.
        days = -1;
        if (IsNumber(reader->rhs)) {
            id = TextToInt(reader->rhs.text);
            return 0;
        }
        // Anything that isn't a number is taken for a block, and its keys may come in any order.
        while (NextKey(reader)) {
            if (reader->lhs.kind == kKeyId)
                id = TextToInt(reader->rhs.text);
            else if (reader->lhs.kind == kKeyDays)
                days = TextToInt(reader->rhs.text);
            else
                ReportInvalidTriggerEntry(*reader);
        }
        return 0;
    }
    bool Evaluate(CCountry*) override
    {
        const CEventDatabase* store = GlobalData.eventDatabase;
        // Without a day count any past occurrence will do, while with one the question goes to
        // HasOccurredDaysAgo. A missing event database counts as nothing having occurred, and both
        // paths then leave a debug line.
        if (days == -1) {
            if (store && store->HasOccurred(id))
                return true;
            DebugLine("Event %d has not occurred.", id);
            return false;
        }
        if (store && store->HasOccurredDaysAgo(id, days))
            return true;
        DebugLine("Event %d has not occurred or it is not occured %d days ago.", id, days);
        return false;
    }
    void Describe(CCountry* c, char* text, bool negated, int32_t depth) override
    {
        const auto* event =
            dynamic_cast<CScriptedEvent*>(FindRegisteredObject(CObjectId(kKindEvent, static_cast<uint32_t>(id))));
        // The text needs the name of the event, so an id with no registered event adds no line.
        if (!event)
            return;
        if (days == -1)
            DescribeLeaf(*this, c, text, negated, depth, "EVENT_OCCURRED", event->name);
        else
            DescribeLeaf(*this, c, text, negated, depth, "EVENT_OCCURRED_DAYS", event->name, days);
    }
    int32_t id = 0;
    int32_t days = -1;
};

class CTriggerRandom : public CTrigger {
public:
    void ReadValue(ScriptToken t) override { chance = TextToInt(t.text); }
    bool Evaluate(CCountry*) override
    {
        // The draw depends on the game hour alone, so triggers checked in the same hour are held
        // against one number. With chances of 20 and 60, the second holds whenever the first does.
        if (CSharedChanceDraws::Active()) {
            // Every machine checking in the same hour draws alike; the game's draws stay put.
            const uint32_t hours = GameTimer ? static_cast<uint32_t>(GameTimer->date.TotalHours()) : 0u;
            plat::CSharedRandom draw(hours, 0u, 0u);
            // The remainder runs from 0 to 99 and the bound itself passes, so a chance of 99 or
            // more holds for any draw.
            return draw.Next() % 100 <= chance;
        }
        // Reseeded from the clock on every check: chances checked in one tick draw alike.
        plat::SeedRandom(GameTimer ? GameTimer->rawTicks.load() : 0);
        return plat::Random() % 100 <= chance;
    }
    void Describe(CCountry* c, char* text, bool negated, int32_t depth) override
    {
        DescribeLeaf(*this, c, text, negated, depth, "RANDOM_CHANCE", chance);
    }
    int32_t chance = 0;
};

// Measures how much of a country's own land is in other hands, by victory points, by number of
// core provinces or by industry on core provinces. It holds when the lost share reaches `value`
// per cent.
class CTriggerLost : public CTriggerCountryValue {
public:
    // The order of these values indexes `keys` in Describe, so the two must change together. The
    // same goes for the other Kind enums here that pick a text from an array.
    enum Kind { Vp, National, Ic };
    explicit CTriggerLost(Kind k) : kind(k) {}
    bool Evaluate(CCountry* c) override
    {
        CCountry* subject = TriggerSubject(c, countryId);
        if (!subject)
            return false;
        int32_t total = 0, lost = 0;
        for (auto* n = subject->owned_provinces.head; n; n = n->next) {
            const CProvince* p = ProvinceOf(static_cast<int32_t>(n->value));
            if (!p)
                continue;
            // Land counts as lost when anyone but the subject controls it, an ally included. A
            // province without a controller counts as lost too.
            const bool isLost = p->controller != subject;
            if (kind == Vp) {
                // Victory points are summed over all owned provinces. The other two measures skip
                // owned land that is not a core of the subject.
                total += p->victory_points;
                lost += isLost ? p->victory_points : 0;
            } else if (p->IsCoreOf(subject)) {
                if (kind == National) {
                    ++total;
                    lost += isLost ? 1 : 0;
                } else {
                    // The running sum is cut to a whole number after each province, so fractions
                    // don't build up: two provinces of 2.6 give 2, then 2 + 2.6 = 4.6, stored as
                    // 4. The lost sum is cut in the same way, province by province.
                    total = static_cast<int32_t>(static_cast<float>(total) + p->GetIndustryCurrent());
                    if (isLost)
                        lost = static_cast<int32_t>(static_cast<float>(lost) + p->GetIndustryCurrent());
                }
            }
        }
        // A country with nothing to lose passes whatever `value` is. The early return also keeps
        // the division below from dividing by zero.
        if (total == 0)
            return true;
        // `value` is a percentage, so 0.01 turns it into a share. With 30 points lost out of 120
        // the share is 0.25, which meets a value of 20 but not one of 30.
        return static_cast<double>(lost) / static_cast<double>(total) >= value * 0.01;
    }
    void Describe(CCountry* c, char* text, bool negated, int32_t depth) override
    {
        CCountry* subject = TriggerSubject(c, countryId);
        if (!subject)
            return;
        static const char* const keys[] = {"LOST_VP", "LOST_NATIONAL", "LOST_IC"};
        DescribeLeaf(*this, c, text, negated, depth, keys[kind], value, subject->GetName());
    }
    Kind kind;
};

// The number form asks about the evaluated country, and the block form may name another one. The
// question is whether the technology's id is on that country's list of known technologies.
class CTriggerTechKnown : public CTrigger {
public:
    int32_t Read(CStatementReader* reader) override
    {
        countryId = 0;
        if (IsNumber(reader->rhs)) {
            tech = TextToInt(reader->rhs.text);
            return 0;
        }
        tech = 0;
        while (NextKey(reader)) {
            if (reader->lhs.kind == kKeyCountry)
                countryId = ReadTriggerTag(*reader);
            else if (reader->lhs.kind == kKeyValue)
                tech = TextToInt(reader->rhs.text);
            else
                ReportInvalidTriggerEntry(*reader);
        }
        return 0;
    }
    bool Evaluate(CCountry* c) override
    {
        CCountry* subject = TriggerSubject(c, countryId);
        return subject && subject->known_technologies.Contains(CObjectId(kKindTech, static_cast<uint32_t>(tech)));
    }
    void Describe(CCountry* c, char* text, bool negated, int32_t depth) override
    {
        const auto* t = dynamic_cast<CNamedObject*>(FindRegisteredObject(CObjectId(kKindTech, static_cast<uint32_t>(tech))));
        if (!t)
            return;
        // The evaluated country needs no name in the text. Another country is named only if it
        // exists; when its slot is empty no line is added.
        if (countryId == 0) {
            DescribeLeaf(*this, c, text, negated, depth, "TECH_KNOWN", t->GetName());
        } else if (const CCountry* other = TableCountry(countryId)) {
            DescribeLeaf(*this, c, text, negated, depth, "OTHER_TECH_KNOWN", other->GetName(), t->GetName());
        }
    }
    int32_t countryId = 0;
    int32_t tech = 0;
};

// Counts the divisions of one type, which is fixed when the trigger is made and not read from the
// block.
class CTriggerDivisionCount : public CTrigger {
public:
    explicit CTriggerDivisionCount(int32_t type) : divisionType(type) {}
    int32_t Read(CStatementReader* reader) override
    {
        countryId = 0;
        if (IsNumber(reader->rhs)) {
            count = TextToInt(reader->rhs.text);
            return 0;
        }
        count = 0;
        // By default both tallies of the country are added together. `when = now` sets this field
        // and leaves just division_tally_a.
        existingOnly = 0;
        while (NextKey(reader)) {
            switch (reader->lhs.kind) {
            case kKeyCountry: countryId = ReadTriggerTag(*reader); break;
            case kKeySize:
            case kKeyValue: count = TextToInt(reader->rhs.text); break;
            case kKeyWhen:
                if (reader->rhs.kind == kKeyNow)
                    existingOnly = 1;
                break;
            default: ReportInvalidTriggerEntry(*reader); break;
            }
        }
        return 0;
    }
    bool Evaluate(CCountry* c) override
    {
        CCountry* subject = TriggerSubject(c, countryId);
        // The type indexes fixed arrays of the country, so one outside them fails here before any
        // read.
        if (!subject || divisionType < 0 || divisionType >= kUnitTypeSlots)
            return false;
        // Held in 64 bits so that adding the two tallies cannot overflow.
        int64_t have = subject->division_tally_a[divisionType];
        if (!existingOnly)
            have += subject->division_tally_b[divisionType];
        return have >= count;
    }
    void Describe(CCountry* c, char* text, bool negated, int32_t depth) override
    {
        // The name may be missing for a type, and an empty string keeps the %s of the text valid.
        const char* shortName = GetDivisionTypeShortName(divisionType);
        if (!shortName)
            shortName = "";
        if (countryId == 0)
            DescribeLeaf(*this, c, text, negated, depth, "DIVISION", count, shortName);
        else if (const CCountry* other = TableCountry(countryId))
            DescribeLeaf(*this, c, text, negated, depth, "OTHER_DIVISION", other->GetName(), count, shortName);
    }
    int32_t divisionType;
    int32_t count = 0;
    int32_t countryId = 0;
    uint8_t existingOnly = 0;
};

// ---- Country state, settings and calendar ----

class CTriggerTechActive : public CTrigger {
public:
    void ReadValue(ScriptToken t) override { tech = TextToInt(t.text); }
    bool Evaluate(CCountry* c) override
    {
        // Asks just whether the technology is off the deactivated list. One that the country has
        // not researched passes as well, so a script that needs both must also test for knowledge
        // of it.
        return c && !c->deactivated_technologies.Contains(CObjectId(kKindTech, static_cast<uint32_t>(tech)));
    }
    void Describe(CCountry* c, char* text, bool negated, int32_t depth) override
    {
        const auto* t = dynamic_cast<CNamedObject*>(FindRegisteredObject(CObjectId(kKindTech, static_cast<uint32_t>(tech))));
        if (t)
            DescribeLeaf(*this, c, text, negated, depth, "TECH_ACTIVE", t->GetName());
    }
    int32_t tech = 0;
};

// Four plain numbers share this class. Dissent and manpower belong to the country and fail without
// one, while year and day come from the game date and ignore the country.
class CTriggerThreshold : public CTrigger {
public:
    enum Kind { Dissent, Manpower, Year, Day };
    explicit CTriggerThreshold(Kind k) : kind(k) {}
    void ReadValue(ScriptToken t) override { value = TextToInt(t.text); }
    bool Evaluate(CCountry* c) override
    {
        switch (kind) {
        case Dissent: return c && c->dissent >= static_cast<float>(value);
        // Manpower must exceed the value, while the other three also pass when equal: with a value
        // of 100, a manpower of exactly 100 fails and a dissent of exactly 100 passes.
        case Manpower: return c && c->manpower > static_cast<float>(value);
        // Each part of the date is compared by itself. With `day = 15` the trigger holds on day 20
        // of any month and turns false again on day 5 of the next.
        case Year: return Today().year >= value;
        case Day: return Today().day >= value;
        }
        return false;
    }
    void Describe(CCountry* c, char* text, bool negated, int32_t depth) override
    {
        static const char* const keys[] = {"DISSENT", "MANPOWER", "YEAR", "DAY"};
        DescribeLeaf(*this, c, text, negated, depth, keys[kind], value);
    }
    Kind kind;
    int32_t value = 0;
};

// Holds from the named month to the end of the year, since Evaluate tests for at least that month.
// Months are counted from 0, so a value of 5 holds in June and in the months after it up to
// December.
class CTriggerMonth : public CTrigger {
public:
    void ReadValue(ScriptToken t) override
    {
        bool ok = false;
        // Cleared first, so a value that is neither a month name nor a number from 0 to 11 leaves
        // 0. That happens with or without validation; ValidationSwitch just decides whether the
        // error is logged and counted.
        value = 0;
        if (IsNumber(t)) {
            const int32_t n = TextToInt(t.text);
            ok = n >= 0 && n <= 11;
            value = ok ? n : 0;
        } else if (t.kind >= kKeyJanuary && t.kind <= kKeyJanuary + 11) {
            // The keyword ids of the twelve month names run on without gaps from January, so the
            // distance from the first is the month number: January + 2 gives 2 for March.
            value = t.kind - kKeyJanuary;
            ok = true;
        }
        if (!ok && ValidationSwitch) {
            LogDebug("\tERROR : Incorrect value [%s] for 'month' trigger (month name or numbers 0-11 are accepted)!\n",
                     t.text);
            ++ExternalErrorCount;
        }
    }
    bool Evaluate(CCountry*) override { return Today().month >= value; }
    void Describe(CCountry* c, char* text, bool negated, int32_t depth) override
    {
        DescribeLeaf(*this, c, text, negated, depth, "MONTH", value);
    }
    int32_t value = 0;
};

/** "government" and "ideology": a word, or a block of `type` and `country`. */
class CTriggerGovernment : public CTrigger {
public:
    // The flag chooses the vocabulary and the test. An ideology is one exact category, while a
    // government type covers a range of categories.
    explicit CTriggerGovernment(bool ideology) : ideology_(ideology) {}
    int32_t Word(const ScriptToken& t) const
    {
        if (ideology_) {
            // The place of a word in this list is the category number that Evaluate compares with
            // GetIdeologyCategory, and the ranges for government types build on the same
            // numbering. Reordering the list would change the meaning of scripts.
            static const char* const categories[] = {"nazi",           "fascist",         "paternal_autocrat",
                                                     "social_conservative", "market_liberal", "social_liberal",
                                                     "social_democrat", "left_wing_radical", "leninist",
                                                     "stalinist"};
            for (int32_t i = 0; i < 10; ++i)
                if (IsWord(t, categories[i]))
                    return i;
            return -1;
        }
        // Government types have numbers of their own, 0 communist, 1 fascist and 2 democratic,
        // which are not ideology categories. Evaluate and Describe both decode them.
        if (IsWord(t, "fascist"))
            return 1;
        if (IsWord(t, "communist"))
            return 0;
        if (IsWord(t, "democratic"))
            return 2;
        return -1;
    }
    bool TakeWord(CStatementReader& reader)
    {
        const int32_t w = Word(reader.rhs);
        // A word that isn't recognised leaves `value` untouched. In a new trigger that is -1,
        // which matches no country in Evaluate. The error is logged and counted even when
        // validation is off.
        if (w < 0) {
            LogDebug(ideology_ ? "\tERROR : Invalid ideology type [%s] for trigger parameter '%s' in %s, line %d!\n"
                               : "\tERROR : Invalid government type [%s] for trigger parameter '%s' in %s, line %d!\n",
                     reader.rhs.text, reader.lhs.text, reader.FileName(), reader.MessageLine());
            ++ExternalErrorCount;
            return false;
        }
        value = w;
        return true;
    }
    int32_t Read(CStatementReader* reader) override
    {
        countryId = 0;
        // Just the one-word form tells its caller about a bad word, by returning -2. Inside a
        // block the error is logged, the remaining keys are still read and the result is 0.
        if (reader->rhs.kind != kTokenOpenBrace)
            return TakeWord(*reader) ? 0 : -2;
        while (NextKey(reader)) {
            if (reader->lhs.kind == kKeyTypeKw)
                TakeWord(*reader);
            else if (reader->lhs.kind == kKeyCountry)
                countryId = ReadTriggerTag(*reader);
            else
                ReportInvalidTriggerEntry(*reader);
        }
        return 0;
    }
    bool Evaluate(CCountry* c) override
    {
        const CCountry* subject = TriggerSubject(c, countryId);
        if (!subject)
            return false;
        // The lower bound keeps a value that was never read, -1, from matching anything.
        if (ideology_)
            return value >= 0 && subject->GetIdeologyCategory() == value;
        const int32_t category = subject->GetIdeologyCategory();
        // The ten categories split into three ranges without gaps: 0 to 2 fascist, 3 to 6
        // democratic, 7 to 9 communist. A stalinist country, category 9, is therefore communist
        // here, and a paternal autocrat, category 2, is fascist.
        switch (value) {
        case 0: return category >= 7 && category <= 9;
        case 1: return category >= 0 && category <= 2;
        case 2: return category >= 3 && category <= 6;
        default: return false;
        }
    }
    void Describe(CCountry* c, char* text, bool negated, int32_t depth) override
    {
        if (ideology_) {
            const char* name = value >= 0 ? GetMinisterCategoryName(value) : "";
            DescribeWithPrefix(*this, c, text, negated, depth, countryId, "IDEOLOGY", name ? name : "");
        } else {
            const char* group = TextDB.GetText(value == 0 ? "ALIGN_C" : value == 2 ? "ALIGN_D" : "ALIGN_F");
            DescribeWithPrefix(*this, c, text, negated, depth, countryId, "GOV_TYPE", group);
        }
    }
    int32_t value = -1;
    int32_t countryId = 0;

private:
    bool ideology_;
};

// Marker stored for `ispuppet = yes`, meaning the evaluated country. Evaluate and Describe test
// for it before anything else, so it is not used as an index into the country table.
constexpr int32_t kEvaluatedCountry = 344;

class CTriggerIsPuppet : public CTrigger {
public:
    void ReadValue(ScriptToken t) override
    {
        countryId = IsWord(t, "yes") ? kEvaluatedCountry : TagOfValue(t, "\tERROR : Invalid country TAG [%s] for 'ispuppet' trigger!\n");
    }
    bool Evaluate(CCountry* c) override
    {
        const CCountry* subject = countryId == kEvaluatedCountry ? c : TableCountry(countryId);
        // A master id of 0 means that the country has no master, so any other id makes it a
        // puppet.
        return subject && subject->GetDiplomacy() && subject->GetDiplomacy()->GetMasterId() != 0;
    }
    void Describe(CCountry* c, char* text, bool negated, int32_t depth) override
    {
        DescribeLeaf(*this, c, text, negated, depth, "IS_PUPPET",
                     countryId == kEvaluatedCountry ? CountryNameOf(c) : GetCountryName(countryId));
    }
    int32_t countryId = 0;
};

class CTriggerCountryExists : public CTrigger {
public:
    void ReadValue(ScriptToken t) override { countryId = TagOfValue(t, "\tERROR : Invalid country TAG [%s] for 'exists' trigger!\n"); }
    bool Evaluate(CCountry*) override
    {
        // A country exists when its slot in the table is filled. Neither its land nor its armies
        // are looked at.
        if (TableCountry(countryId))
            return true;
        DebugLine("Country %s does not exist.", GetCountryTag(static_cast<uint32_t>(countryId)));
        return false;
    }
    void Describe(CCountry* c, char* text, bool negated, int32_t depth) override
    {
        DescribeLeaf(*this, c, text, negated, depth, "COUNTRY_EXISTS", GetCountryName(countryId));
    }
    int32_t countryId = 0;
};

class CTriggerContinent : public CTrigger {
public:
    void ReadValue(ScriptToken t) override
    {
        // Index 0 stands for an unknown name. It is stored all the same, and the error is logged
        // and counted just while validating.
        continent = GetContinentIndex(t.text);
        if (continent == 0 && ValidationSwitch) {
            LogDebug("\tERROR : Invalid continent name [%s] used for trigger parameter 'continent'!\n", t.text);
            ++ExternalErrorCount;
        }
    }
    bool Evaluate(CCountry* c) override
    {
        // Only the capital decides: a country with most of its land on the continent still fails
        // if its capital lies elsewhere. Without a country or a capital the result is false.
        const CProvince* capital = c ? c->GetCapitalProvince() : nullptr;
        if (capital && capital->continent == continent)
            return true;
        DebugLine("The capital of %s is not in desired continent.", CountryNameOf(c));
        return false;
    }
    void Describe(CCountry* c, char* text, bool negated, int32_t depth) override
    {
        DescribeLeaf(*this, c, text, negated, depth, "CONTINENT", GetContinentName(continent));
    }
    int32_t continent = 0;
};

/** "ai" and "atwar": yes, no or a tag. */
class CTriggerSwitch : public CTrigger {
public:
    // Fixes the question, war or computer control. The value then has two forms: yes or no asks
    // about the evaluated country, and a tag asks about the named one.
    explicit CTriggerSwitch(bool atWar) : atWar_(atWar) {}
    void ReadValue(ScriptToken t) override
    {
        // A country id of 0 marks the yes/no form, so it is cleared before the token is judged.
        countryId = 0;
        if (t.kind == kKeyYes)
            flag = 1;
        else if (t.kind == kKeyNo)
            flag = 0;
        else
            countryId = TagOfValue(t, atWar_ ? "\tERROR : Invalid country TAG [%s] for 'atwar' trigger!\n"
                                             : "\tERROR : Invalid country TAG [%s] for 'ai' trigger!\n");
    }
    bool Evaluate(CCountry* c) override
    {
        if (countryId == 0) {
            if (!c)
                return false;
            // Comparing with the flag gives `no` a meaning of its own: `atwar = no` holds for a
            // country at peace. `ai = no` works in the same way on the controller kind, where 0 is
            // the kind that matches `yes`.
            if (atWar_)
                return c->IsAtWar() == (flag != 0);
            return (CountryControllerKind[c->GetIndex()] == 0) == (flag != 0);
        }
        // The tag form has no `no`: it holds when the named country is at war or has controller
        // kind 0. A script that wants the opposite wraps it in a negation.
        const CCountry* other = TableCountry(countryId);
        if (!other)
            return false;
        return atWar_ ? other->IsAtWar() : CountryControllerKind[countryId] == 0;
    }
    void Describe(CCountry* c, char* text, bool negated, int32_t depth) override
    {
        // The `ai` trigger puts no text into descriptions.
        if (!atWar_)
            return;
        if (countryId != 0) {
            DescribeLeaf(*this, c, text, negated, depth, "COUNTRY_AT_WAR", GetCountryName(countryId));
        } else {
            // The flag and the negation each turn the meaning round, so the text is chosen from
            // both. `atwar = no` under a negation reads as at war, while either one alone reads as
            // not at war.
            FormatText(TriggerLine, sizeof TriggerLine, TextDB.GetText((flag != 0) != negated ? "TC_AT_WAR" : "TCNOT_AT_WAR"));
            AppendIndent(text, depth);
            AppendStatusMark(c, text, negated);
            std::strcat(text, TriggerLine);
        }
    }
    int32_t countryId = 0;
    uint8_t flag = 0;

private:
    bool atWar_;
};

class CTriggerMajor : public CTrigger {
public:
    // Any word other than yes is read as no, without a message.
    void ReadValue(ScriptToken t) override { flag = t.kind == kKeyYes ? 1 : 0; }
    bool Evaluate(CCountry* c) override
    {
        // Holds when membership of the fixed list agrees with the flag, so `major = no` suits
        // every country outside it. The final test of `c` makes both forms fail without a country.
        return IsFixedMajorPower(TriggerCountryId(c)) == (flag != 0) && c;
    }
    void Describe(CCountry* c, char* text, bool negated, int32_t depth) override
    {
        // The flag and the negation cancel out: `major = no` inside a negation gets the text for a
        // major power.
        FormatText(TriggerLine, sizeof TriggerLine, TextDB.GetText((flag != 0) == negated ? "TC_NOT_MAJOR" : "TC_MAJOR"));
        AppendIndent(text, depth);
        AppendStatusMark(c, text, negated);
        std::strcat(text, TriggerLine);
    }
    uint8_t flag = 0;
};

// ---- Stockpiles, convoy pools and difficulty ----

class CTriggerAmount : public CTrigger {
public:
    // The first six values also serve as the resource index passed to GetStockpile, and the whole
    // enum indexes the text keys. New kinds must not be put among the first six.
    enum Kind { Oil, Energy, Metal, RareMaterials, Money, Supplies, ConvoyPool, EscortPool, Difficulty };
    explicit CTriggerAmount(Kind k) : kind(k) {}
    void ReadValue(ScriptToken t) override { value = TextToInt(t.text); }
    bool Evaluate(CCountry* c) override
    {
        // The difficulty belongs to the game and not to a country, so it is tested before the null
        // check and holds with no country at all.
        if (kind == Difficulty)
            return GetDifficultyLevel() >= value;
        if (!c)
            return false;
        if (kind == ConvoyPool)
            return GetTotalTransports(c->GetIndex()) >= value;
        if (kind == EscortPool)
            return GetTotalEscorts(c->GetIndex()) >= value;
        // By now just the six resources are left, because difficulty and both convoy pools have
        // returned above. That is why `kind` can be used as a resource index here.
        return c->GetStockpile(kind) >= static_cast<float>(value);
    }
    void Describe(CCountry* c, char* text, bool negated, int32_t depth) override
    {
        static const char* const keys[] = {"OIL",      "ENERGY",   "METAL",       "RARE_MATERIALS", "MONEY",
                                           "SUPPLIES", "CONVOY_POOL", "ESCORT_POOL", "DIFFICULTY"};
        if (kind == Difficulty) {
            // The text keys run against the value: 0 shows FE_DIFFI5 and 4 shows FE_DIFFI1. A
            // value outside 0 to 4 gets an empty name.
            static const char* const levels[] = {"FE_DIFFI5", "FE_DIFFI4", "FE_DIFFI3", "FE_DIFFI2", "FE_DIFFI1"};
            const char* level = value >= 0 && value <= 4 ? TextDB.GetText(levels[value]) : "";
            DescribeLeaf(*this, c, text, negated, depth, keys[kind], level);
        } else {
            DescribeLeaf(*this, c, text, negated, depth, keys[kind], value);
        }
    }
    Kind kind;
    int32_t value = 0;
};

// ---- Victory points and force size ----

/** Reads a number-only key into the field; the invalid value error otherwise. */
void TakeNumber(CStatementReader& reader, int32_t& field)
{
    // After an error the field keeps what it held, so a default set by the caller before the block
    // survives a bad value.
    if (IsNumber(reader.rhs))
        field = TextToInt(reader.rhs.text);
    else
        ReportInvalidValue(reader);
}

// Compares the victory points of the evaluated or a named country with a minimum. The short form
// gives the minimum alone.
class CTriggerVp : public CTrigger {
public:
    int32_t Read(CStatementReader* reader) override
    {
        countryId = 0;
        if (IsNumber(reader->rhs)) {
            value = TextToInt(reader->rhs.text);
            return 0;
        }
        value = 0;
        while (NextKey(reader)) {
            if (reader->lhs.kind == kKeyCountry)
                countryId = ReadTriggerTag(*reader);
            else if (reader->lhs.kind == kKeyValue)
                TakeNumber(*reader, value);
            else
                ReportInvalidTriggerEntry(*reader);
        }
        return 0;
    }
    bool Evaluate(CCountry* c) override
    {
        const CCountry* subject = TriggerSubject(c, countryId);
        return subject && VictoryPoints(subject) >= value;
    }
    void Describe(CCountry* c, char* text, bool negated, int32_t depth) override
    {
        DescribeWithPrefix(*this, c, text, negated, depth, countryId, "VP", value);
    }
    int32_t countryId = 0;
    int32_t value = 0;
};

class CTriggerVpRange : public CTrigger {
public:
    int32_t Read(CStatementReader* reader) override
    {
        // Both limits start at 0 and both belong to the range, so a script should give the two
        // keys together. With min 50 and max 100 the trigger holds at 50, at 100 and in between.
        min = max = 0;
        while (NextKey(reader)) {
            if (reader->lhs.kind == kKeyMin)
                min = TextToInt(reader->rhs.text);
            else if (reader->lhs.kind == kKeyMax)
                max = TextToInt(reader->rhs.text);
            else
                ReportInvalidTriggerEntry(*reader);
        }
        return 0;
    }
    bool Evaluate(CCountry* c) override
    {
        if (!c)
            return false;
        const int32_t vp = VictoryPoints(c);
        return min <= vp && vp <= max;
    }
    void Describe(CCountry* c, char* text, bool negated, int32_t depth) override
    {
        DescribeLeaf(*this, c, text, negated, depth, "VP_RANGE", min, max);
    }
    int32_t min = 0;
    int32_t max = 0;
};

class CTriggerFactionVp : public CTrigger {
public:
    explicit CTriggerFactionVp(int32_t f) : faction(f) {}
    void ReadValue(ScriptToken t) override { value = TextToInt(t.text); }
    CAlliance* Alliance() const
    {
        // Faction 1 is the Allies, 2 the Axis and any other number the Comintern. The constructor
        // is called with 1 to 3.
        return faction == 1 ? GlobalData.allies : faction == 2 ? GlobalData.axis : GlobalData.comintern;
    }
    bool Evaluate(CCountry*) override
    {
        const CAlliance* alliance = Alliance();
        // Without the alliance the sum would be 0, so the trigger holds just for a value of 0 or
        // below.
        if (!alliance)
            return 0 >= value;
        int64_t sum = 0;
        // Members are found by walking the whole country table and comparing alliance pointers, so
        // each country that exists counts at most once. The sum is 64 bits wide and cannot
        // overflow on the way.
        for (int32_t id = 0; id < kCountryTableSize; ++id)
            if (const CCountry* member = CountryTable[id]; member && member->GetAlliance() == alliance)
                sum += VictoryPoints(member);
        return sum >= value;
    }
    void Describe(CCountry* c, char* text, bool negated, int32_t depth) override
    {
        // The empty first entry lets the faction numbers 1 to 3 index the array directly.
        static const char* const keys[] = {"", "ALLIES_VP", "AXIS_VP", "COMINTERN_VP"};
        DescribeLeaf(*this, c, text, negated, depth, keys[faction], value);
    }
    int32_t faction;
    int32_t value = 0;
};

/** "army", "navy", "air". */
class CTriggerForceSize : public CTrigger {
public:
    enum Kind { Army, Navy, Air };
    explicit CTriggerForceSize(Kind k) : kind(k) {}
    // Sorts base types by range: below 12 is army, 12 to 20 is air and above 20 is navy. The value
    // 140, which DivisionTypeBase gives for a type outside the table, is kept out of the navy and
    // goes with air.
    bool InClass(int32_t base) const
    {
        switch (kind) {
        case Army: return base < 12;
        case Navy: return base > 20 && base != 140;
        case Air: return (base >= 12 && base <= 20) || base == 140;
        }
        return false;
    }
    bool LeftOut(int32_t base) const
    {
        // `type = 1` in the script drops a few base types from the count: 9 and 10 for armies, 28
        // to 30 for navies, 18 to 20 for air forces. Without it nothing is left out.
        if (typeFilter != 1)
            return false;
        switch (kind) {
        case Army: return base == 9 || base == 10;
        case Navy: return base == 28 || base == 29 || base == 30;
        case Air: return base == 18 || base == 19 || base == 20;
        }
        return false;
    }
    // Reads a key that must be 0 or 1; anything else is reported and the field keeps its default.
    // Some fields hold the opposite of the script's number, so `when = 1` with `inverted` set
    // stores 0 in readyOnly.
    void TakeSwitch(CStatementReader& reader, uint8_t& field, bool inverted)
    {
        const int32_t n = TextToInt(reader.rhs.text);
        if (!IsNumber(reader.rhs) || (n != 0 && n != 1)) {
            ReportInvalidValue(reader);
            return;
        }
        field = static_cast<uint8_t>(inverted ? 1 - n : n);
    }
    int32_t Read(CStatementReader* reader) override
    {
        // All fields go back to their defaults first, since the short form sets just the size. By
        // default units count whoever controls them and divisions still in production do not
        // count.
        value = 0;
        typeFilter = 0;
        readyOnly = 1;
        anyController = 1;
        statistics = 0;
        countryId = 0;
        if (IsNumber(reader->rhs)) {
            value = TextToInt(reader->rhs.text);
            return 0;
        }
        while (NextKey(reader)) {
            switch (reader->lhs.kind) {
            case kKeyValue: TakeNumber(*reader, value); break;
            case kKeyTypeKw: {
                // TakeSwitch writes to a byte while typeFilter is an int, so the value passes
                // through a copy. Starting from the current value keeps it unchanged when the
                // script's number is refused.
                uint8_t f = static_cast<uint8_t>(typeFilter);
                TakeSwitch(*reader, f, false);
                typeFilter = f;
                break;
            }
            case kKeyCountry: countryId = ReadTriggerTag(*reader); break;
            case kKeyWhen: TakeSwitch(*reader, readyOnly, true); break;
            case kKeyWhere: TakeSwitch(*reader, anyController, true); break;
            case kKeyWhich: TakeSwitch(*reader, statistics, false); break;
            default: ReportInvalidTriggerEntry(*reader); break;
            }
        }
        return 0;
    }
    bool Evaluate(CCountry* c) override
    {
        CCountry* subject = TriggerSubject(c, countryId);
        if (!subject)
            return false;
        int64_t count = 0;
        // With `which = 1` the count comes from the country's tallies by type, without a walk over
        // units. The controller setting has no effect on this path.
        if (statistics) {
            // Both limits are needed: the first stops at the types that are loaded, the second at
            // the end of the tally arrays.
            for (int32_t t = 0; t < DivisionTypeCount && t < kUnitTypeSlots; ++t) {
                const int32_t base = DivisionTypeBase(t);
                if (!InClass(base) || LeftOut(base))
                    continue;
                count += subject->division_tally_a[t];
                if (!readyOnly)
                    count += subject->division_tally_b[t];
            }
            return count >= value;
        }
        // The full count adds three sources in turn: divisions in units, divisions in the pool
        // and, if asked for, those in production. It returns as soon as the wanted number is
        // reached, so a low value is settled early.
        for (auto* n = subject->units.head; n; n = n->next) {
            const CUnit* u = n->value;
            // The class is judged for the unit as a whole here, and its divisions are then checked
            // just against the left-out types. Unless anyController is set, units under another
            // country's control are passed over.
            if (!u || !OfKind(u) || (!anyController && u->GetController() != subject))
                continue;
            for (auto* d = u->divisions.head; d; d = d->next)
                if (d->value && !LeftOut(DivisionTypeBase(static_cast<int32_t>(d->value->type))))
                    ++count;
            if (count >= value)
                return true;
        }
        for (auto* n = subject->division_pool.head; n; n = n->next) {
            const CDivision* d = n->value;
            // A pooled division is classed by its own base type. Dormant divisions and those of
            // type 140 are not counted.
            if (!d || !PoolOfKind(d) || d->flags[kFlagDormant] || d->type == 140)
                continue;
            // A country id of 0 on a pooled division is accepted as the subject's own, so it
            // passes the stricter controller rule as well.
            if (!anyController && d->country_id != subject->GetIndex() && d->country_id != 0)
                continue;
            if (!LeftOut(DivisionTypeBase(static_cast<int32_t>(d->type))))
                ++count;
            if (count >= value)
                return true;
        }
        // Runs last because it applies only when the script gives `when = 1`. After it, the final
        // comparison decides.
        if (!readyOnly)
            count += ProductionCount(subject);
        return count >= value;
    }
    bool OfKind(const CUnit* u) const
    {
        return kind == Army ? u->IsLandUnit() : kind == Navy ? u->IsNavalUnit() : u->IsAirUnit();
    }
    bool PoolOfKind(const CDivision* d) const
    {
        const int32_t base = DivisionTypeBase(static_cast<int32_t>(d->type));
        return InClass(base);
    }
    int64_t ProductionCount(const CCountry* subject) const
    {
        int64_t sum = 0;
        for (auto* n = subject->production_queue.head; n; n = n->next) {
            // The queue holds other kinds of work too, and the cast passes over whatever is not an
            // order for divisions.
            const auto* order = dynamic_cast<const CDivisionDevelopment*>(n->value);
            if (!order)
                continue;
            const int32_t base = DivisionTypeBase(static_cast<int32_t>(order->division_type));
            // Counts just what is still to be built: an order of size 10 with 4 done adds 6. The
            // finished ones are left out of this sum.
            if (InClass(base) && !LeftOut(base))
                sum += order->size - order->done;
        }
        return sum;
    }
    // Guards the lookup against types outside the loaded table or the tally arrays, which get 140.
    // It is static so that CTriggerPercentage can sort pooled divisions with it too.
    static int32_t DivisionTypeBase(int32_t type)
    {
        return type >= 0 && type < DivisionTypeCount && type < kUnitTypeSlots ? GetDivisionBaseType(static_cast<uint32_t>(type)) : 140;
    }
    void Describe(CCountry* c, char* text, bool negated, int32_t depth) override
    {
        static const char* const keys[] = {"ARMY_SIZE", "NAVY_SIZE", "AIR_SIZE"};
        DescribeWithPrefix(*this, c, text, negated, depth, countryId, keys[kind], value);
    }
    Kind kind;
    int32_t value = 0;
    int32_t typeFilter = 0;
    uint8_t readyOnly = 1;
    uint8_t anyController = 1;
    uint8_t statistics = 0;
    int32_t countryId = 0;
};

// ---- Relations, wars and province holders ----

class CTriggerPairRelation : public CTriggerCountryPair {
public:
    // The seven kinds share reading, resolving and text, and differ in the one question that
    // Evaluate asks. The order indexes the text keys.
    enum Kind { Allied, War, Access, NonAggression, Guarantee, Trade, Puppet };
    explicit CTriggerPairRelation(Kind k) : kind(k) {}
    bool Evaluate(CCountry* c) override
    {
        // `first` and `second` can depend on the evaluated country, so they are worked out at each
        // check. Describe does the same, because it may run without an Evaluate before it.
        Resolve(c);
        CCountry* a = TableCountry(first);
        if (!a) {
            DebugLine("Country %s does not exist.", GetCountryTag(static_cast<uint32_t>(first)));
            return false;
        }
        // Both countries must exist even for questions that look at one side only, and the debug
        // line names the one that is missing.
        CCountry* b = TableCountry(second);
        if (!b) {
            DebugLine("Country %s does not exist.", GetCountryTag(static_cast<uint32_t>(second)));
            return false;
        }
        CDiplomacy* da = a->GetDiplomacy();
        CDiplomacy* db = b->GetDiplomacy();
        // The direction matters. Alliance, war, guarantee and puppet are read from the first
        // country's diplomacy, while access and non-aggression are read from the second's.
        // Swapping the two countries in a script can therefore change the answer.
        switch (kind) {
        case Allied: {
            const CRelation* r = da ? da->GetRelation(static_cast<uint32_t>(second)) : nullptr;
            return r && r->allied;
        }
        case War: {
            const CRelation* r = da ? da->GetRelation(static_cast<uint32_t>(second)) : nullptr;
            return r && r->at_war;
        }
        case Access: return db && db->HasMilitaryAccess(static_cast<uint32_t>(first));
        case NonAggression: return db && db->HasNonAggressionPact(static_cast<uint32_t>(first));
        case Guarantee: return da && da->HasGuarantee(static_cast<uint32_t>(second));
        case Trade:
            // Trade has no field in the relation record used above, so the list of treaties is
            // searched for a trade treaty between the two. One is enough.
            for (auto* n = GlobalData.treaties.head; n; n = n->next)
                if (n->value && n->value->GetType() == kTreatyTrade &&
                    n->value->IsBetween(static_cast<uint32_t>(first), static_cast<uint32_t>(second)))
                    return true;
            return false;
        // Holds when the second country is the master of the first, so the puppet comes first and
        // its master second.
        case Puppet: return da && static_cast<int32_t>(da->GetMasterId()) == second;
        }
        return false;
    }
    void Describe(CCountry* c, char* text, bool negated, int32_t depth) override
    {
        Resolve(c);
        static const char* const keys[] = {"ALLIED", "WAR", "ACCESS", "NON_AGGRESSION", "GUARANTEE", "TRADE", "PUPPET"};
        DescribeLeaf(*this, c, text, negated, depth, keys[kind], GetCountryName(first), GetCountryName(second));
    }
    Kind kind;
};

/** True when some war has the country among the members of that side. */
bool OnWarSide(uint32_t country, bool defenders, int32_t otherSideMember = -1)
{
    for (auto* n = GlobalData.wars.head; n; n = n->next) {
        const CWar* w = n->value;
        // A war with a side missing is passed over before either side is used.
        if (!w || !w->HasBothSides())
            continue;
        const CAlliance* mine = defenders ? w->defenders : w->attackers;
        const CAlliance* theirs = defenders ? w->attackers : w->defenders;
        // Both memberships are tested on the same war. A country that defends in one war while the
        // other attacks in a different war does not match. A negative otherSideMember drops the
        // second condition.
        if (mine->IsMember(country) && (otherSideMember < 0 || theirs->IsMember(static_cast<uint32_t>(otherSideMember))))
            return true;
    }
    return false;
}

class CTriggerUnderAttack : public CTrigger {
public:
    void ReadValue(ScriptToken t) override { countryId = TagOfValue(t, "\tERROR : Invalid country TAG [%s] for 'under_attack' trigger!\n"); }
    bool Evaluate(CCountry* c) override
    {
        const CCountry* subject = TriggerSubject(c, countryId);
        // Defending in any one war is enough, even if the country also attacks in others. A
        // country that is at war just as an attacker fails.
        return subject && subject->IsAtWar() && OnWarSide(subject->GetIndex(), true);
    }
    void Describe(CCountry* c, char* text, bool negated, int32_t depth) override
    {
        DescribeLeaf(*this, c, text, negated, depth, "UNDER_ATTACK", CountryNameOf(TriggerSubject(c, countryId)));
    }
    int32_t countryId = 0;
};

class CTriggerAttack : public CTrigger {
public:
    void ReadValue(ScriptToken t) override { countryId = TagOfValue(t, "\tERROR : Invalid country TAG [%s] for 'attack' trigger!\n"); }
    bool Evaluate(CCountry* c) override
    {
        // Id 0, the result of a tag that isn't recognised, never counts as an attacker, whatever
        // the table holds in that slot.
        const CCountry* other = countryId != 0 ? TableCountry(countryId) : nullptr;
        if (!other || !other->IsAtWar() || !c || !c->GetDiplomacy())
            return false;
        // The two countries must also be at war with each other by their relation record. Only
        // then are the wars searched for one with the right sides.
        const CRelation* r = c->GetDiplomacy()->GetRelation(static_cast<uint32_t>(countryId));
        if (!r || !r->at_war)
            return false;
        // The named country attacks and the evaluated one defends, in one war.
        return OnWarSide(c->GetIndex(), true, countryId);
    }
    void Describe(CCountry* c, char* text, bool negated, int32_t depth) override
    {
        DescribeLeaf(*this, c, text, negated, depth, "ATTACK", GetCountryName(countryId));
    }
    int32_t countryId = 0;
};

/** intel_diff and intelligence: two countries, a mode and a value, read alike and described alike. */
class CTriggerIntelBase : public CTrigger {
public:
    /** The block after its opening brace. */
    void ReadBlock(CStatementReader* reader)
    {
        // The two `country` keys are told apart by order alone: the first one fills `first`, and
        // any later one fills `second`. A third would replace the second.
        int32_t countries = 0;
        while (NextKey(reader)) {
            switch (reader->lhs.kind) {
            case kKeyCountry: (countries++ == 0 ? first : second) = ReadTriggerTag(*reader); break;
            case kKeyData: mode = TextToInt(reader->rhs.text); break;
            case kKeyValue: value = static_cast<float>(TextToReal(reader->rhs.text)); break;
            default: ReportInvalidTriggerEntry(*reader); break;
            }
        }
    }
    void Describe(CCountry* c, char* text, bool negated, int32_t depth) override
    {
        // The text shows the value as a whole number. Neither the mode nor the countries appear in
        // it.
        DescribeLeaf(*this, c, text, negated, depth, "INTEL_DIFF", static_cast<int32_t>(value));
    }
    int32_t first = 0;
    int32_t second = 0;
    float value = 0.0f;
    int32_t mode = 1;
};

// Compares the intelligence standing of two countries. With one `country` key the evaluated
// country is set against the named one, and with two keys the first named is set against the
// second.
class CTriggerIntelDiff : public CTriggerIntelBase {
public:
    int32_t Read(CStatementReader* reader) override
    {
        first = second = 0;
        value = 0.0f;
        mode = 1;
        if (IsNumber(reader->rhs))
            value = static_cast<float>(TextToReal(reader->rhs.text));
        else
            ReadBlock(reader);
        return 0;
    }
    bool Evaluate(CCountry* c) override
    {
        // `second` still at 0 means that at most one country was named. The evaluated country then
        // takes the own side and `first` moves to the other side.
        const CCountry* own = second == 0 ? c : TableCountry(first);
        const CCountry* other = TableCountry(second == 0 ? first : second);
        if (!own || !other)
            return false;
        const int32_t o = static_cast<int32_t>(other->GetIndex()), m = static_cast<int32_t>(own->GetIndex());
        float d;
        // Mode 1 is the difference between the two countries' espionage chances against each
        // other, and mode 3 is just the own chance. Mode 2 compares the spies each has at home:
        // with 12 against 5 the figure is 7, which meets a value of 7. Other modes fail.
        switch (mode) {
        case 1: d = static_cast<float>(own->GetEspionageChance(12, o) - other->GetEspionageChance(12, m)); break;
        case 2:
            d = static_cast<float>(own->GetSpiesIn(own->GetIndex())) - static_cast<float>(other->GetSpiesIn(other->GetIndex()));
            break;
        case 3: d = static_cast<float>(own->GetEspionageChance(12, o)); break;
        default: return false;
        }
        return d >= value;
    }
};

// Tests who owns or controls a province. The province and the country code `data` are fields of
// the base class.
class CTriggerHolder : public CTriggerProvinceHolder {
public:
    explicit CTriggerHolder(bool controller) : controller_(controller) {}
    bool Evaluate(CCountry* c) override
    {
        const CProvince* p = ProvinceOf(province);
        // The constructor flag picks the controller or the owner. An unknown province, or one
        // without a holder, fails for every form of the trigger, including the enemy and friend
        // markers.
        const CCountry* holder = p ? (controller_ ? p->controller : p->owner) : nullptr;
        if (!holder || !c)
            return false;
        // -3 accepts a holder that is allied with or friendly to the evaluated country, and -2 one
        // that is at war with it. Both must be tested before the lookup below, which would take
        // any negative code for the evaluated country itself.
        if (data == -3)
            return holder->IsAlliedWith(c->GetIndex()) || holder->IsFriendly(c->GetIndex());
        if (data == -2)
            return holder->IsAtWarWith(c->GetIndex());
        const CCountry* target = data > 0 ? TableCountry(data) : c;
        if (!target) {
            // Reached just when a positive `data` names a country that does not exist, since `c`
            // was checked above.
            DebugLine(controller_ ? "Invalid arguments in control." : "Invalid arguments in owned.");
            return false;
        }
        if (holder == target)
            return true;
        DebugLine(controller_ ? "Province %s is not controlled by %s" : "Province %s is not owned by %s", p->GetName(),
                  target->GetName());
        return false;
    }
    void Describe(CCountry* c, char* text, bool negated, int32_t depth) override
    {
        DescribeLeaf(*this, c, text, negated, depth, controller_ ? "CONTROLLED" : "OWNED", ProvinceNameOf(province),
                     GetCountryName(data == 0 ? -1 : data));
    }

private:
    bool controller_;
};

// ---- Forces, losses and nuclear strikes ----

class CTriggerGarrison : public CTrigger {
public:
    int32_t Read(CStatementReader* reader) override
    {
        while (NextKey(reader)) {
            switch (reader->lhs.kind) {
            case kKeyProvince: province = TextToInt(reader->rhs.text); break;
            // Reads a number where the tag lookup finds nothing, so that -2 for enemies and -3 for
            // friends reach Passes.
            case kKeyCountry: countryId = ReadTagOrNumber(*reader); break;
            case kKeySize: size = TextToInt(reader->rhs.text); break;
            // Any word except air and naval means land. When the key is left out unitKind stays
            // -1, which accepts every kind of unit.
            case kKeyTypeKw: unitKind = IsWord(reader->rhs, "air") ? 1 : IsWord(reader->rhs, "naval") ? 2 : 0; break;
            // Sets how far the search reaches: 1 for the whole area of the province, 2 for its
            // region, 3 or `yes` for its graph node. Any other number leaves it at the one
            // province.
            case kKeyArea:
                if (IsNumber(reader->rhs))
                    scope = TextToInt(reader->rhs.text);
                else if (reader->rhs.kind == kKeyYes)
                    scope = 3;
                break;
            default: ReportInvalidTriggerEntry(*reader); break;
            }
        }
        return 0;
    }
    // Decides whether one unit counts, first by its owner and then by its kind. `target` is the
    // named country, or the evaluated one for 0, -2 and -3, and the two markers are judged in
    // relation to it.
    bool Passes(const CUnit* u, const CCountry* target) const
    {
        const CCountry* owner = u->GetOwner();
        bool ownerOk;
        if (countryId == 0)
            ownerOk = true;
        else if (countryId == -2)
            ownerOk = owner && owner->IsAtWarWith(target->GetIndex());
        else if (countryId == -3)
            ownerOk = owner && (owner->IsAlliedWith(target->GetIndex()) || owner->IsFriendly(target->GetIndex()));
        else
            ownerOk = owner == target;
        if (!ownerOk)
            return false;
        switch (unitKind) {
        case 0: return u->IsLandUnit();
        case 1: return u->IsAirUnit();
        case 2: return u->IsNavalUnit();
        default: return true;
        }
    }
    // Adds to a total that the caller keeps, so several lists can reach the size together. The
    // result is tested after each matching unit, so even a size of 0 needs one matching unit to be
    // present.
    bool Count(const CLinkedList<CUnit*>& list, const CCountry* target, int64_t& total) const
    {
        for (auto* n = list.head; n; n = n->next)
            if (n->value && Passes(n->value, target)) {
                // Counts divisions rather than units, so one unit of five divisions is worth as
                // much as five units of one.
                total += n->value->divisions.GetCount();
                if (total >= size)
                    return true;
            }
        return false;
    }
    bool Evaluate(CCountry* c) override
    {
        const CCountry* target = countryId > 0 ? TableCountry(countryId) : c;
        CProvince* p = ProvinceOf(province);
        if (!target || !p)
            return false;
        // Stays null when no wider search was asked for, or when the province has no valid area,
        // region or graph node. The check then falls back to the province alone.
        const CLinkedList<CProvince*>* set = nullptr;
        if (scope == 1 && p->area >= 0 && p->area < kAreaCount)
            set = &AreaProvinces[p->area];
        else if (scope == 2 && p->region >= 0 && p->region < kRegionCount)
            set = &RegionProvinces[p->region];
        else if (scope == 3 && p->graph_node)
            set = &p->graph_node->provinces;
        // Shared by all provinces of the search: 3 divisions in one and 4 in the next meet a size
        // of 7.
        int64_t total = 0;
        auto one = [&](CProvince* q) {
            if (Count(q->units, target, total))
                return true;
            // Ships in port are held apart from the units standing in the province, so they are
            // added for a naval search and for one of any kind. Water provinces are skipped here,
            // as are provinces without a port holder.
            if ((unitKind == 2 || unitKind == -1) && !q->IsWater() && q->port_units && Count(q->port_units->units, target, total))
                return true;
            return false;
        };
        if (!set)
            return one(p);
        for (auto* n = set->head; n; n = n->next)
            if (n->value && one(n->value))
                return true;
        return false;
    }
    void Describe(CCountry* c, char* text, bool negated, int32_t depth) override
    {
        if (countryId > 0)
            DescribeLeaf(*this, c, text, negated, depth, unitKind == 2 ? "GARRISON_NAV_BY" : "GARRISON_BY",
                         GetCountryName(countryId), size, ProvinceNameOf(province));
        else
            DescribeLeaf(*this, c, text, negated, depth, unitKind == 2 ? "GARRISON_NAV" : "GARRISON", size,
                         ProvinceNameOf(province));
    }
    int32_t province = -1;
    int32_t countryId = 0;
    int32_t size = 0;
    int32_t unitKind = -1;
    int32_t scope = 0;
};

// Compares the evaluated country's land, air or naval strength with a share of another country's.
// `value` is a plain factor and not a percentage, so 0.5 means half.
class CTriggerPercentage : public CTrigger {
public:
    enum Kind { Land, Air, Naval };
    explicit CTriggerPercentage(Kind k) : kind(k) {}
    int32_t Read(CStatementReader* reader) override
    {
        while (NextKey(reader)) {
            if (reader->lhs.kind == kKeyCountry)
                countryId = ReadTriggerTag(*reader);
            else if (reader->lhs.kind == kKeyValue)
                ratio = static_cast<float>(TextToReal(reader->rhs.text));
            else
                ReportInvalidTriggerEntry(*reader);
        }
        return 0;
    }
    // Strength is the number of divisions in units plus those in the pool. A missing country has
    // strength 0.
    int64_t Strength(const CCountry* x) const
    {
        if (!x)
            return 0;
        int64_t s = kind == Land ? x->units.CountLandDivisions(false)
                    : kind == Air ? x->units.CountAirDivisions(false)
                                  : x->units.CountNavalDivisions(false);
        for (auto* n = x->division_pool.head; n; n = n->next) {
            const CDivision* d = n->value;
            if (!d || d->flags[kFlagDormant] || d->type == 140)
                continue;
            const int32_t base = CTriggerForceSize::DivisionTypeBase(static_cast<int32_t>(d->type));
            // Uses the same base type ranges as CTriggerForceSize, except that 140 belongs to no
            // class here.
            const bool k = kind == Land ? base < 12 : kind == Air ? (base >= 12 && base <= 20) : (base > 20 && base != 140);
            s += k ? 1 : 0;
        }
        return s;
    }
    // With 60 divisions against 100 and a ratio of 0.5, 60 is held against 50 and the trigger
    // passes. The test is a negated less-than, so equal strengths at a ratio of 1 pass, and so
    // does nothing against nothing.
    bool Evaluate(CCountry* c) override
    {
        // Without a country key the compared country is the one of id 0.
        return !(static_cast<double>(Strength(c)) < static_cast<double>(ratio) * static_cast<double>(Strength(TableCountry(countryId))));
    }
    void Describe(CCountry* c, char* text, bool negated, int32_t depth) override
    {
        static const char* const keys[] = {"ARMYPER_BY", "AIRPER_BY", "NAVALPER_BY"};
        // The ratio is stored as a factor and shown as a percentage, so 0.5 appears as 50.
        DescribeLeaf(*this, c, text, negated, depth, keys[kind], static_cast<double>(ratio) * 100.0, GetCountryName(countryId));
    }
    Kind kind;
    int32_t countryId = 0;
    float ratio = 1.0f;
};

// Reads an object address written as `type` and `id` inside braces. The opening brace must already
// be the current token, and the loop runs on to the closing one. The id is reset first, so a
// missing part stays at the default of CObjectId.
bool ReadAddress(CStatementReader* reader, CObjectId& id)
{
    id = CObjectId();
    while (NextKey(reader)) {
        if (reader->lhs.kind == kKeyTypeKw)
            id.kind = static_cast<uint16_t>(TextToInt(reader->rhs.text));
        else if (reader->lhs.kind == kKeyId)
            id.id = static_cast<uint32_t>(TextToInt(reader->rhs.text));
        else
            ReportInvalidTriggerEntry(*reader);
    }
    return true;
}

class CTriggerDivisionExists : public CTrigger {
public:
    int32_t Read(CStatementReader* reader) override { return ReadAddress(reader, address) ? 0 : 0; }
    bool Evaluate(CCountry*) override
    {
        auto* d = dynamic_cast<CDivision*>(FindDynamicObject(address));
        // The object alone does not prove that the division still exists: one on the list of sunk
        // ships may still be found by its id, and it counts as gone.
        return d && !GlobalData.sunk_ships.Contains(d);
    }
    void Describe(CCountry* c, char* text, bool negated, int32_t depth) override
    {
        // The name can be shown just while the object is found. Otherwise the text gives the two
        // numbers of the address.
        if (auto* d = dynamic_cast<CDivision*>(FindDynamicObject(address)))
            DescribeLeaf(*this, c, text, negated, depth, "DIVISION_EXISTS_2", d->name.c_str());
        else
            DescribeLeaf(*this, c, text, negated, depth, "DIVISION_EXISTS", static_cast<int32_t>(address.kind),
                         address.id);
    }
    CObjectId address;
};

class CTriggerDivisionInProvince : public CTrigger {
public:
    int32_t Read(CStatementReader* reader) override
    {
        while (NextKey(reader)) {
            // The address is a block within the block. ReadAddress uses up its closing brace, so
            // the outer loop goes on with the next key. An `id` followed by a plain number is
            // reported as an invalid entry.
            if (reader->lhs.kind == kKeyId && reader->rhs.kind == kTokenOpenBrace)
                ReadAddress(reader, address);
            else if (reader->lhs.kind == kKeyProvince)
                province = TextToInt(reader->rhs.text);
            else
                ReportInvalidTriggerEntry(*reader);
        }
        return 0;
    }
    bool Evaluate(CCountry*) override
    {
        auto* d = dynamic_cast<CDivision*>(FindDynamicObject(address));
        // The division has no place of its own and takes the province of its unit, so one that is
        // in no unit, such as a division in the pool, is nowhere and fails.
        return d && d->unit && static_cast<int32_t>(d->unit->province) == province;
    }
    void Describe(CCountry* c, char* text, bool negated, int32_t depth) override
    {
        if (auto* d = dynamic_cast<CDivision*>(FindDynamicObject(address)))
            DescribeLeaf(*this, c, text, negated, depth, "DIVISION_IN_PROV_2", d->name.c_str(), ProvinceNameOf(province));
        else
            DescribeLeaf(*this, c, text, negated, depth, "DIVISION_IN_PROV", static_cast<int32_t>(address.kind),
                         address.id, ProvinceNameOf(province));
    }
    CObjectId address;
    int32_t province = -1;
};

// Compares equipment lost, equipment destroyed or the difference between the two with a minimum.
// The short form sets the minimum alone, for the evaluated country, equipment kind 0 and losses
// taken.
class CTriggerLosses : public CTrigger {
public:
    int32_t Read(CStatementReader* reader) override
    {
        if (IsNumber(reader->rhs)) {
            value = TextToInt(reader->rhs.text);
            return 0;
        }
        while (NextKey(reader)) {
            switch (reader->lhs.kind) {
            case kKeyCountry: countryId = ReadTriggerTag(*reader); break;
            case kKeyTypeKw:
                // The kind comes from the keyword id of the word. One that isn't known is reported
                // here but stays in the field, which is why Evaluate and Describe check the range
                // again.
                equipment = EquipmentFromToken(reader->rhs.kind);
                if (equipment < 0 || equipment >= kEquipmentKindCount)
                    ReportInvalidValue(*reader);
                break;
            case kKeyData: TakeNumber(*reader, mode); break;
            case kKeyValue: TakeNumber(*reader, value); break;
            default: ReportInvalidTriggerEntry(*reader); break;
            }
        }
        return 0;
    }
    bool Evaluate(CCountry* c) override
    {
        const int32_t id = countryId != 0 ? countryId : TriggerCountryId(c);
        // An unknown equipment kind is no column of the tables.
        if (id < 0 || id >= kCountryTableSize || equipment < 0 || equipment >= kEquipmentKindCount)
            return false;
        const int64_t taken = GlobalData.losses[id][equipment], inflicted = GlobalData.kills[id][equipment];
        // Mode 0 takes the losses suffered, mode 1 those inflicted and mode 2 inflicted minus
        // suffered. With 500 inflicted and 300 suffered, mode 2 gives 200. Any other mode counts
        // as a figure of 0.
        switch (mode) {
        case 0: return taken >= value;
        case 1: return inflicted >= value;
        case 2: return inflicted - taken >= value;
        default: return 0 >= value;
        }
    }
    void Describe(CCountry* c, char* text, bool negated, int32_t depth) override
    {
        static const char* const keys[] = {"LOSSES_TAKEN", "LOSSES_INFLICTED", "LOSSES_DIFF"};
        const char* name = countryId != 0 ? NameOfId(countryId) : CountryNameOf(c);
        const char* kindName = equipment >= 0 && equipment < kEquipmentKindCount ? GetEquipmentName(equipment) : "";
        // A mode without a text leaves just the indent and the status mark.
        if (mode >= 0 && mode <= 2) {
            DescribeLeaf(*this, c, text, negated, depth, keys[mode], name, kindName ? kindName : "", value);
        } else {
            AppendIndent(text, depth);
            AppendStatusMark(c, text, negated);
        }
    }
    int32_t value = 0;
    int32_t countryId = 0;
    int32_t equipment = 0;
    int32_t mode = 0;
};

class CTriggerNukes : public CTrigger {
public:
    void ReadValue(ScriptToken t) override { count = TextToInt(t.text); }
    // The stock is cut to a whole number before the comparison, so a fraction above the last whole
    // one adds nothing.
    bool Evaluate(CCountry* c) override { return c && static_cast<int64_t>(c->nuke) >= count; }
    void Describe(CCountry* c, char* text, bool negated, int32_t depth) override
    {
        DescribeLeaf(*this, c, text, negated, depth, "NUKES", count);
    }
    int32_t count = 0;
};

// Counts recorded nuclear strikes between countries. The sign of the count sets the direction: a
// positive one asks how many strikes `a` made, a negative one how many it suffered.
class CTriggerNuked : public CTrigger {
public:
    int32_t Read(CStatementReader* reader) override
    {
        // `a` is worked out again at each check, while `aRead` keeps what the script said. Without
        // the second field, the country of one check would stick for the next.
        a = b = aRead = 0;
        province = -1;
        count = 0;
        if (IsNumber(reader->rhs)) {
            count = TextToInt(reader->rhs.text);
            return 0;
        }
        int32_t countries = 0;
        while (NextKey(reader)) {
            switch (reader->lhs.kind) {
            case kKeyCountry:
                if (countries++ == 0)
                    a = aRead = ReadTriggerTag(*reader);
                else
                    b = ReadTriggerTag(*reader);
                break;
            case kKeyData: count = TextToInt(reader->rhs.text); break;
            case kKeyWhere: province = TextToInt(reader->rhs.text); break;
            default: ReportInvalidTriggerEntry(*reader); break;
            }
        }
        return 0;
    }
    bool Evaluate(CCountry* c) override
    {
        const bool turned = count < 0;
        // The sign has done its work in `turned`, and the size is what must be reached. Widening
        // before taking the absolute value keeps even the lowest 32-bit number in range.
        const int64_t n = std::llabs(static_cast<long long>(count));
        a = aRead != 0 ? aRead : TriggerCountryId(c);
        // A count of 0 holds at once, without a look at the records.
        if (n == 0)
            return true;
        int64_t matches = 0;
        for (auto* node = GlobalData.nuked.head; node; node = node->next) {
            const NukedRecord& r = node->value;
            // For a negative count the two sides of each record trade places, so the same tests
            // below serve both directions. With a count of -2 and `a` at 5, two records with 5 as
            // their second country are needed.
            const int32_t striker = static_cast<int32_t>(turned ? r.secondCountry : r.firstCountry);
            const int32_t struck = static_cast<int32_t>(turned ? r.firstCountry : r.secondCountry);
            if (striker != a)
                continue;
            // 0 in `b` accepts any country on the other side. In the same way, a province of 0 or
            // below accepts any place.
            if (b != 0 && struck != b)
                continue;
            if (province > 0 && static_cast<int32_t>(r.province) != province)
                continue;
            if (++matches >= n)
                return true;
        }
        return false;
    }
    void Describe(CCountry* c, char* text, bool negated, int32_t depth) override
    {
        // Starts empty and is filled just when a province was given, so the same main text serves
        // with and without a place.
        char where[kTriggerLineSize] = "";
        if (province > 0)
            FormatText(where, sizeof where, TextDB.GetText("TC_NUKED_PROVINCE"), ProvinceNameOf(province));
        const char* nameA = aRead != 0 ? GetCountryName(aRead) : CountryNameOf(c);
        char against[kTriggerLineSize] = "";
        if (b != 0)
            FormatText(against, sizeof against, TextDB.GetText("TC_NUKED_AGAINST"), GetCountryName(b));
        if (count >= 0) {
            DescribeLeaf(*this, c, text, negated, depth, "NUKE", nameA, count, where, against);
        } else if (b != 0) {
            // With a negative count `b` is the side that struck, so the sentence is turned round:
            // `b` comes first, `a` goes into the second part and the count loses its sign. The
            // part built above named `b` and is replaced.
            FormatText(against, sizeof against, TextDB.GetText("TC_NUKED_AGAINST"), nameA);
            DescribeLeaf(*this, c, text, negated, depth, "NUKE", GetCountryName(b), -count, where, against);
        } else {
            DescribeLeaf(*this, c, text, negated, depth, "NUKED", nameA, -count, where);
        }
    }
    int32_t a = 0;
    int32_t b = 0;
    int32_t aRead = 0;
    int32_t province = -1;
    int32_t count = 0;
};

// ---- Politics, diplomacy and intelligence ----

int32_t SliderOf(const ScriptToken& t)
{
    // The place in this list is the slider number passed to GetPolicySlider, so the order must not
    // change. A word that isn't listed gives 7, which the triggers treat as no slider.
    static const char* const sliders[] = {"democratic",        "political_left", "freedom",        "free_market",
                                          "professional_army", "defense_lobby",  "interventionism"};
    for (int32_t i = 0; i < 7; ++i)
        if (IsWord(t, sliders[i]))
            return i;
    return 7;
}

const char* SliderName(int32_t slider, bool right)
{
    // The limits repeat the rule that 7 names nothing, so descriptions of an unread slider show an
    // empty name instead of asking for one.
    if (slider < 0 || slider >= 7)
        return "";
    const char* n = right ? GetPolicySliderRightName(slider) : GetPolicySliderLeftName(slider);
    return n ? n : "";
}

class CTriggerIsCountry : public CTrigger {
public:
    void ReadValue(ScriptToken t) override { countryId = TagOfValue(t, "\tERROR : Invalid country TAG [%s] for 'country' trigger!\n"); }
    bool Evaluate(CCountry* c) override { return c && static_cast<int32_t>(c->GetIndex()) == countryId; }
    void Describe(CCountry* c, char* text, bool negated, int32_t depth) override
    {
        if (const CCountry* named = TableCountry(countryId))
            DescribeLeaf(*this, c, text, negated, depth, "IS_COUNTRY", named->GetName());
    }
    int32_t countryId = 0;
};

class CTriggerSlider : public CTrigger {
public:
    // Domestic tests a slider of the evaluated country, Policy can name another country, and
    // CanChange asks whether a slider may be moved by a number of steps.
    enum Kind { Domestic, Policy, CanChange };
    explicit CTriggerSlider(Kind k) : kind(k) {}
    int32_t Read(CStatementReader* reader) override
    {
        // Scripts count slider positions from 1 and the game counts from 0. Policy takes off the 1
        // while reading, so 5 is stored as 4, while Domestic stores 5 and takes it off in
        // Evaluate. For CanChange the number is a step and stays as written.
        while (NextKey(reader)) {
            // Unknown keys are reported for the first two kinds, but CanChange passes over them
            // without a message.
            if (reader->lhs.kind == kKeyTypeKw)
                slider = SliderOf(reader->rhs);
            else if (reader->lhs.kind == kKeyValue)
                value = TextToInt(reader->rhs.text) - (kind == Policy ? 1 : 0);
            else if (kind == Policy && reader->lhs.kind == kKeyCountry)
                countryId = ReadTriggerTag(*reader);
            else if (kind != CanChange)
                ReportInvalidTriggerEntry(*reader);
        }
        return 0;
    }
    bool Evaluate(CCountry* c) override
    {
        // Just the Policy form can look at another country; the other two always judge the
        // evaluated one.
        CCountry* subject = kind == Policy ? TriggerSubject(c, countryId) : c;
        // Slider 7 names no slider.
        if (!subject || slider < 0 || slider >= 7)
            return false;
        const int32_t position = static_cast<int32_t>(subject->GetPolicySlider(static_cast<uint32_t>(slider)));
        switch (kind) {
        case Domestic:
            // Sets the script's count from 1 against the game's count from 0: a value of 5 is met
            // by position 4.
            if (position >= value - 1)
                return true;
            DebugLine("%s has not at least %d in %s", subject->GetName(), value, SliderName(slider, true));
            return false;
        case Policy: return position >= value;
        // The value is added to the present position to get the wanted one. From position 3, a
        // value of -1 asks whether the slider may be set to 2.
        case CanChange: return subject->CanSetPolicySlider(slider, position + value);
        }
        return false;
    }
    void Describe(CCountry* c, char* text, bool negated, int32_t depth) override
    {
        switch (kind) {
        case Domestic: DescribeLeaf(*this, c, text, negated, depth, "DOMESTIC", SliderName(slider, false), value); break;
        case CanChange:
            DescribeLeaf(*this, c, text, negated, depth, "CANCHANGEPOLICY", SliderName(slider, false), value);
            break;
        case Policy:
            if (const CCountry* subject = TriggerSubject(c, countryId)) {
                // Adds back the 1 that Read took off for this kind, so the text shows the number
                // the script gave.
                DescribeLeaf(*this, c, text, negated, depth, "POLICY", subject->GetName(), SliderName(slider, false),
                             value + 1);
            } else {
                AppendIndent(text, depth);
                AppendStatusMark(c, text, negated);
            }
            break;
        }
    }
    Kind kind;
    int32_t value = 0;
    int32_t slider = 7;
    int32_t countryId = 0;
};

class CTriggerBelligerence : public CTriggerCountryValue {
public:
    bool Evaluate(CCountry* c) override
    {
        // Just a positive id looks up another country; 0 and below fall back to the evaluated one.
        const CCountry* subject = countryId > 0 ? TableCountry(countryId) : c;
        if (!subject)
            return false;
        if (subject->belligerence >= static_cast<float>(value))
            return true;
        DebugLine("%s has a belligerence lower than %d", subject->GetName(), value);
        return false;
    }
    void Describe(CCountry* c, char* text, bool negated, int32_t depth) override
    {
        if (countryId != 0)
            DescribeLeaf(*this, c, text, negated, depth, "BELLIGERENCE_OF", GetCountryName(countryId), value);
        else
            DescribeLeaf(*this, c, text, negated, depth, "BELLIGERENCE", value);
    }
};

// Tests how the evaluated country stands with the one named by `which`, as recorded on the
// evaluated country's side.
class CTriggerRelation : public CTrigger {
public:
    int32_t Read(CStatementReader* reader) override
    {
        while (NextKey(reader)) {
            if (reader->lhs.kind == kKeyWhich)
                countryId = ReadTriggerTag(*reader);
            else if (reader->lhs.kind == kKeyValue)
                value = TextToInt(reader->rhs.text);
            else
                ReportInvalidTriggerEntry(*reader);
        }
        return 0;
    }
    bool Evaluate(CCountry* c) override
    {
        // The relation record of an id outside the table does not exist.
        if (!c || !c->GetDiplomacy() || countryId < 0 || countryId >= kCountryTableSize)
            return false;
        const CRelation* r = c->GetDiplomacy()->GetRelation(static_cast<uint32_t>(countryId));
        if (!r)
            return false;
        float v = r->value;
        // The stored relation is brought into -200 to 200 before the comparison. A record of 250
        // reads as 200, so a value above 200 can never be met, and one of -200 or below holds for
        // any record.
        v = v < -200.0f ? -200.0f : v > 200.0f ? 200.0f : v;
        return v >= static_cast<float>(value);
    }
    void Describe(CCountry* c, char* text, bool negated, int32_t depth) override
    {
        const bool valid = countryId >= 0 && countryId < kCountryTableSize;
        DescribeLeaf(*this, c, text, negated, depth, "RELATION", valid ? GetCountryName(countryId) : "", value);
    }
    int32_t value = 0;
    int32_t countryId = 0;
};

CAlliance* FactionAlliance(int32_t faction)
{
    // Numbers other than 1 to 3 give null, so callers can tell that no faction was meant. The
    // result is also null when that alliance does not exist.
    return faction == 1 ? GlobalData.allies : faction == 2 ? GlobalData.axis : faction == 3 ? GlobalData.comintern : nullptr;
}

class CTriggerInAlliance : public CTriggerCountryValue {
public:
    bool Evaluate(CCountry* c) override
    {
        const CCountry* subject = TriggerSubject(c, countryId);
        if (!subject)
            return false;
        // Values 1 to 3 ask for membership of one faction, and a faction without an alliance has
        // no members. Any other value just asks whether the country is in some alliance.
        if (value >= 1 && value <= 3) {
            const CAlliance* a = FactionAlliance(value);
            return a && a->IsMember(subject->GetIndex());
        }
        return subject->GetAlliance() != nullptr;
    }
    void Describe(CCountry* c, char* text, bool negated, int32_t depth) override
    {
        const CCountry* subject = TriggerSubject(c, countryId);
        if (!subject) {
            // Without a country there is no name to show, so the entry is just its indent and
            // status mark.
            AppendIndent(text, depth);
            AppendStatusMark(c, text, negated);
            return;
        }
        const CAlliance* a = value >= 1 && value <= 3 ? FactionAlliance(value) : nullptr;
        if (value >= 1 && value <= 3)
            DescribeLeaf(*this, c, text, negated, depth, "ALLIED", subject->GetName(), a ? a->GetDisplayName() : "");
        else
            DescribeLeaf(*this, c, text, negated, depth, "IN_ALLIANCE", subject->GetName());
    }
};

// Tests whether a country leads an alliance. The mode says which: 0 its own whatever that is, 1 to
// 3 the faction of that number, 4 an alliance that is none of the three.
class CTriggerAllianceLeader : public CTrigger {
public:
    int32_t Read(CStatementReader* reader) override
    {
        if (IsNumber(reader->rhs)) {
            mode = TextToInt(reader->rhs.text);
            return 0;
        }
        while (NextKey(reader)) {
            if (reader->lhs.kind == kKeyCountry) {
                countryId = static_cast<int32_t>(GetCountryIdByTag(reader->rhs.text));
                // A tag that isn't recognised is reported even with validation off, and the id
                // stays 0, which then means the evaluated country.
                if (countryId == 0 && !IsNumber(reader->rhs)) {
                    LogDebug("\tERROR : Invalid country TAG [%s] for trigger parameter '%s' in %s, line %d!\n",
                             reader->rhs.text, reader->lhs.text, reader->FileName(), reader->MessageLine());
                    ++ExternalErrorCount;
                }
            } else if (reader->lhs.kind == kKeyValue) {
                TakeNumber(*reader, mode);
            } else {
                ReportInvalidTriggerEntry(*reader);
            }
        }
        return 0;
    }
    bool Evaluate(CCountry* c) override
    {
        const int32_t id = countryId != 0 ? countryId : TriggerCountryId(c);
        const CCountry* x = TableCountry(id);
        // Membership of an alliance comes first in every mode, so a country outside them all fails
        // before any leader is compared.
        if (!x || !x->GetAlliance())
            return false;
        const CAlliance* own = x->GetAlliance();
        switch (mode) {
        case 0: return static_cast<int32_t>(own->GetLeader()) == id;
        case 1: case 2: case 3: {
            const CAlliance* a = FactionAlliance(mode);
            return a && static_cast<int32_t>(a->GetLeader()) == id;
        }
        case 4:
            // The three faction alliances are ruled out by pointer, which leaves the leader of a
            // smaller alliance.
            return own != GlobalData.allies && own != GlobalData.axis && own != GlobalData.comintern &&
                   static_cast<int32_t>(own->GetLeader()) == id;
        default: return false;
        }
    }
    void Describe(CCountry* c, char* text, bool negated, int32_t depth) override
    {
        const char* name = countryId != 0 ? NameOfId(countryId) : CountryNameOf(c);
        const char* alliance = "";
        if (mode == 0)
            alliance = TextDB.GetText("TC_ALLIANCE_LEADER_ANY");
        else if (mode >= 1 && mode <= 3)
            alliance = FactionAlliance(mode) ? FactionAlliance(mode)->GetDisplayName() : "";
        else if (mode == 4)
            alliance = TextDB.GetText("TC_ALLIANCE_LEADER_MINOR");
        DescribeLeaf(*this, c, text, negated, depth, "ALLIANCE_LEADER", name, alliance);
    }
    int32_t mode = 0;
    int32_t countryId = 0;
};

// Tests whether one country holds an embargo against another. With a single `country` key the
// second side is the evaluated country.
class CTriggerEmbargo : public CTrigger {
public:
    int32_t Read(CStatementReader* reader) override
    {
        int32_t countries = 0;
        while (NextKey(reader)) {
            if (reader->lhs.kind == kKeyCountry)
                (countries++ == 0 ? a : b) = ReadTriggerTag(*reader);
            else if (reader->lhs.kind == kKeyValue)
                mode = TextToInt(reader->rhs.text);
            else
                ReportInvalidTriggerEntry(*reader);
        }
        // The countries can be judged just after the whole block is read, so the line given is
        // near the end of the block, and the messages mark it with `~`. Reading succeeds in any
        // case, and the trigger is kept.
        if (ValidationSwitch) {
            const char* file = reader->FileName();
            const int32_t line = reader->MessageLine();
            if (countries == 0)
                LogDebug("\tERROR : No country TAGs defined for 'embargo' trigger (at least one is required) in %s, line ~%d!\n",
                         file, line);
            else if (countries > 2)
                LogDebug("\tERROR : Too many (%d) country TAGs defined for 'embargo' trigger (2 at most are allowed) in %s, "
                         "line ~%d!\n",
                         countries, file, line);
            else if (a == b && a != 0)
                LogDebug("\tERROR : Same country TAG [%s] used on both sides of 'embargo' trigger in %s, line ~%d!\n",
                         GetCountryTag(static_cast<uint32_t>(a)), file, line);
            else if (a == b)
                LogDebug("\tERROR : Invalid (or current) country TAGs defined on both sides of 'embargo' trigger in %s, "
                         "line ~%d!\n",
                         file, line);
            // Gathers the conditions of the four messages above, so a faulty block adds one to the
            // error count whichever message it got. A new message needs its condition added here
            // too.
            if (countries == 0 || countries > 2 || a == b)
                ++ExternalErrorCount;
        }
        return 0;
    }
    bool Evaluate(CCountry* c) override
    {
        const CCountry* x = TriggerSubject(c, a);
        const CCountry* y = TriggerSubject(c, b);
        if (!x || !y)
            return false;
        switch (mode) {
        // The direction counts: `x` must hold the embargo against `y`. Mode 0 accepts a trade or a
        // technology embargo, 1 just trade and 2 just technology.
        case 0: return x->HasTradeEmbargoAgainst(y->GetIndex()) || x->HasTechEmbargoAgainst(y->GetIndex());
        case 1: return x->HasTradeEmbargoAgainst(y->GetIndex());
        case 2: return x->HasTechEmbargoAgainst(y->GetIndex());
        default: return false;
        }
    }
    void Describe(CCountry* c, char* text, bool negated, int32_t depth) override
    {
        const CCountry* x = TriggerSubject(c, a);
        const CCountry* y = TriggerSubject(c, b);
        if (!x || !y) {
            AppendIndent(text, depth);
            AppendStatusMark(c, text, negated);
            return;
        }
        DescribeLeaf(*this, c, text, negated, depth, "EMBARGO", x->GetName(), y->GetName());
    }
    int32_t a = 0;
    int32_t b = 0;
    int32_t mode = 0;
};

class CTriggerMilitaryControl : public CTriggerCountryPair {
public:
    // Replaces the base class's way of settling the pair. Two countries in the script are taken in
    // order, while a single one becomes the second side with the evaluated country as the first.
    // With none, the second side is entry 0 of the table.
    void ResolveControl(CCountry* c)
    {
        const int32_t own = TriggerCountryId(c);
        if (firstRead == 0 && secondRead == 0) {
            first = own;
            second = 0;
        } else if (secondRead == 0) {
            first = own;
            second = firstRead;
        } else {
            first = firstRead;
            second = secondRead;
        }
    }
    bool Evaluate(CCountry* c) override
    {
        ResolveControl(c);
        const CCountry* a = TableCountry(first);
        if (!a) {
            DebugLine("Country %s does not exist.", GetCountryTag(static_cast<uint32_t>(first)));
            return false;
        }
        const CCountry* b = TableCountry(second);
        if (!b) {
            DebugLine("Country %s does not exist.", GetCountryTag(static_cast<uint32_t>(second)));
            return false;
        }
        // The answer is kept with the second country and indexed by the first. `first` passed the
        // table lookup above, so it is a valid country id here.
        return b->military_control[first] != 0;
    }
    void Describe(CCountry* c, char* text, bool negated, int32_t depth) override
    {
        ResolveControl(c);
        DescribeLeaf(*this, c, text, negated, depth, "MILITARY_CONTROL", GetCountryName(first), GetCountryName(second));
    }
};

class CTriggerIntelligence : public CTriggerIntelBase {
public:
    int32_t Read(CStatementReader* reader) override
    {
        if (IsNumber(reader->rhs))
            value = static_cast<float>(TextToInt(reader->rhs.text));
        else
            ReadBlock(reader);
        return 0;
    }
    bool Evaluate(CCountry* c) override
    {
        const CCountry* subject = first == 0 ? c : TableCountry(second);
        if (!subject)
            return false;
        float figure;
        // Mode 1 takes the spies the country has at home, mode 2 its espionage chance with itself
        // as the target and mode 3 its counter-espionage. Any other mode fails whatever the value.
        switch (mode) {
        case 1: figure = static_cast<float>(subject->GetSpiesIn(subject->GetIndex())); break;
        case 2: figure = static_cast<float>(subject->GetEspionageChance(12, static_cast<int32_t>(subject->GetIndex()))); break;
        case 3: figure = subject->GetCounterEspionage(); break;
        default: return false;
        }
        return figure >= value;
    }
};

class CTriggerResearchMod : public CTrigger {
public:
    int32_t Read(CStatementReader* reader) override
    {
        if (IsNumber(reader->rhs)) {
            // Scripts give a percentage and the country stores a factor, so 50 becomes 0.5.
            value = static_cast<float>(TextToInt(reader->rhs.text)) * 0.01f;
            return 0;
        }
        while (NextKey(reader)) {
            if (reader->lhs.kind == kKeyCountry) {
                countryId = ReadTriggerTag(*reader);
            } else if (reader->lhs.kind == kKeyValue) {
                char* end = nullptr;
                // strtod is used just to check the text, for values whose token isn't marked as a
                // number. The value is accepted when at least one character was read and nothing
                // is left over, so 12.5 passes and 12x is reported.
                std::strtod(reader->rhs.text, &end);
                if (IsNumber(reader->rhs) || (end && end != reader->rhs.text && *end == '\0'))
                    value = static_cast<float>(TextToReal(reader->rhs.text)) * 0.01f;
                else
                    ReportInvalidValue(*reader);
            } else {
                ReportInvalidTriggerEntry(*reader);
            }
        }
        return 0;
    }
    bool Evaluate(CCountry* c) override
    {
        const CCountry* subject = TriggerSubject(c, countryId);
        return subject && subject->research_mod >= value;
    }
    void Describe(CCountry* c, char* text, bool negated, int32_t depth) override
    {
        // Turns the stored factor back into the percentage of the script.
        DescribeWithPrefix(*this, c, text, negated, depth, countryId, "RESEARCH_MOD", static_cast<double>(value) * 100.0);
    }
    float value = 0.0f;
    int32_t countryId = 0;
};

class CTriggerTechTeam : public CTrigger {
public:
    int32_t Read(CStatementReader* reader) override
    {
        if (IsNumber(reader->rhs)) {
            // The short form does not ask who holds the team, and -1 records that. In the block
            // form a missing `country` leaves 0, the evaluated country.
            countryId = -1;
            team = TextToInt(reader->rhs.text);
            return 0;
        }
        while (NextKey(reader)) {
            if (reader->lhs.kind == kKeyCountry)
                countryId = ReadTagOrNumber(*reader);
            else if (reader->lhs.kind == kKeyId)
                team = TextToInt(reader->rhs.text);
            else
                ReportInvalidTriggerEntry(*reader);
        }
        return 0;
    }
    bool Evaluate(CCountry* c) override
    {
        auto* t = dynamic_cast<CTechTeam*>(FindDynamicObject(CObjectId(kKindTeam, static_cast<uint32_t>(team))));
        // The team must exist and be available before its holder matters, so the short form needs
        // no more than that.
        if (!t || !t->IsAvailable())
            return false;
        if (countryId < 0)
            return true;
        const CCountry* holder = TriggerSubject(c, countryId);
        // The team object itself must be on the country's list, so one held by another country
        // fails even though it is available.
        return holder && holder->tech_teams.Contains(t);
    }
    void Describe(CCountry* c, char* text, bool negated, int32_t depth) override
    {
        DescribeLeaf(*this, c, text, negated, depth, "TECH_TEAM", team);
    }
    int32_t countryId = 0;
    int32_t team = 0;
};

// ---- Territory, industry and trade ----

class CTriggerProvinceList : public CTriggerProvinceHolder {
public:
    // The three kinds ask whether a province is the capital, a core or a claim of a country. They
    // share the checks of the province and the country, and the order indexes both the debug lines
    // and the text keys.
    enum Kind { Capital, Core, Claim };
    explicit CTriggerProvinceList(Kind k) : kind(k) {}
    bool Evaluate(CCountry* c) override
    {
        const CProvince* p = ProvinceOf(province);
        const CCountry* target = data > 0 ? TableCountry(data) : c;
        // A province without a controller fails, although the controller is not compared with
        // anyone: the questions below look at the target country's own lists.
        if (!p || !p->controller || !target) {
            DebugLine("Invalid arguments in control.");
            return false;
        }
        bool holds = false;
        switch (kind) {
        case Capital: holds = target->GetEffectiveCapitalId() == province; break;
        case Core: holds = target->core_provinces.Contains(static_cast<uint32_t>(province)); break;
        case Claim: holds = target->claimed_provinces.Contains(static_cast<uint32_t>(province)); break;
        }
        if (!holds) {
            static const char* const lines[] = {"Province %s is not the capital of %s", "Province %s is not core for %s",
                                                "Province %s is not claimed by %s"};
            DebugLine(lines[kind], p->GetName(), target->GetName());
        }
        return holds;
    }
    void Describe(CCountry* c, char* text, bool negated, int32_t depth) override
    {
        static const char* const keys[] = {"CAPITAL", "CORE", "CLAIM"};
        // Mirrors the choice in Evaluate: a positive `data` is the named country, and anything
        // else shows the evaluated one.
        DescribeLeaf(*this, c, text, negated, depth, keys[kind], ProvinceNameOf(province),
                     GetCountryName(data > 0 ? data : TriggerCountryId(c)));
    }
    Kind kind;
};

// Tests whether a country, its friends or its enemies hold a large enough part of an area or
// region. Evaluate works out how many provinces are needed and counts down while walking the list.
class CTriggerShare : public CTrigger {
public:
    explicit CTriggerShare(bool region) : region_(region) {}
    int32_t Read(CStatementReader* reader) override
    {
        while (NextKey(reader)) {
            const int32_t key = reader->lhs.kind;
            // Each variant accepts just its own place key, so `area` inside a region trigger is
            // reported as an invalid entry.
            if (key == (region_ ? kKeyRegion : kKeyArea)) {
                index = region_ ? GetRegionIndex(reader->rhs.text) : GetAreaIndex(reader->rhs.text);
                if (index == 0 && ValidationSwitch) {
                    LogDebug(region_ ? "\tERROR : Invalid region name [%s] for trigger parameter '%s' in %s, line %d!\n"
                                     : "\tERROR : Invalid area name [%s] for trigger parameter '%s' in %s, line %d!\n",
                             reader->rhs.text, reader->lhs.text, reader->FileName(), reader->MessageLine());
                    ++ExternalErrorCount;
                }
            } else if (key == kKeyCountry) {
                // Lets a script write -2 or -3 for the enemies or friends of the evaluated
                // country.
                countryId = ReadTagOrNumber(*reader);
            } else if (key == kKeyData) {
                mode = TextToInt(reader->rhs.text);
            } else if (key == kKeyValue) {
                percentage = TextToInt(reader->rhs.text);
            } else {
                ReportInvalidTriggerEntry(*reader);
            }
        }
        return 0;
    }
    bool Evaluate(CCountry* c) override
    {
        // The last usable entry is the one just before the lakes. Index 0, an unknown name, and
        // the lakes themselves fail.
        const int32_t last = region_ ? kLakeRegionIndex - 1 : kLakeAreaIndex - 1;
        if (index < 1 || index > last)
            return false;
        // Any negative id works from the evaluated country: -1, the default, means that country
        // itself, while -2 and -3 use it to judge each holder.
        const CCountry* target = countryId >= 0 ? TableCountry(countryId) : c;
        if (!target)
            return false;
        const CLinkedList<CProvince*>& list = region_ ? RegionProvinces[index] : AreaProvinces[index];
        const bool all = percentage >= 100;
        int32_t needed;
        if (all) {
            // At 100 per cent or more every province must match. The loop can then give up at the
            // first one that doesn't, instead of counting to the end.
            needed = list.GetCount();
        } else {
            // Halves are rounded to the even number: half of 7 provinces is 3.5 and needs 4, while
            // half of 5 is 2.5 and needs 2.
            const float share = static_cast<float>(list.GetCount() * (percentage * 0.01));
            // At least one province is needed, even for a percentage of 0 or below or a share that
            // rounds down to 0.
            needed = percentage <= 0 ? 1 : static_cast<int32_t>(RoundHalfEven(share));
            if (needed == 0)
                needed = 1;
        }
        for (auto* n = list.head; n; n = n->next) {
            const CProvince* p = n->value;
            // Mode 1, the default, looks at who controls a province, and any other mode at who
            // owns it. A province with no holder never matches.
            const CCountry* holder = p ? (mode == 1 ? p->controller : p->owner) : nullptr;
            bool match = false;
            if (holder) {
                if (countryId == -3)
                    match = holder->IsAlliedWith(target->GetIndex()) || holder->IsFriendly(target->GetIndex());
                else if (countryId == -2)
                    match = holder->IsAtWarWith(target->GetIndex());
                else
                    match = holder == target;
            }
            if (match) {
                // Counts down, so the walk ends at the province that completes the share. An empty
                // list reaches the end of the method and fails.
                if (--needed < 1)
                    return true;
            } else if (all) {
                return false;
            }
        }
        return false;
    }
    void Describe(CCountry* c, char* text, bool negated, int32_t depth) override
    {
        const int32_t count = region_ ? kRegionCount : kAreaCount;
        const char* name = index >= 0 && index < count ? (region_ ? GetRegionName(index) : GetAreaName(index)) : "";
        const char* key = region_ ? (mode == 1 ? "REGION_CONTROL" : "REGION_OWN") : (mode == 1 ? "AREA_CONTROL" : "AREA_OWN");
        DescribeLeaf(*this, c, text, negated, depth, key, name ? name : "");
    }
    int32_t index = 0;
    int32_t countryId = -1;
    int32_t mode = 1;
    int32_t percentage = 100;

private:
    bool region_;
};

class CTriggerRevoltRisk : public CTrigger {
public:
    int32_t Read(CStatementReader* reader) override
    {
        while (NextKey(reader)) {
            if (reader->lhs.kind == kKeyProvince)
                province = TextToInt(reader->rhs.text);
            else if (reader->lhs.kind == kKeyValue)
                value = static_cast<float>(TextToReal(reader->rhs.text));
            else
                ReportInvalidTriggerEntry(*reader);
        }
        return 0;
    }
    bool Evaluate(CCountry*) override
    {
        const CProvince* p = ProvinceOf(province);
        // The risk is widened to float so that a script may give a fractional limit. An unknown
        // province fails.
        return p && static_cast<float>(p->revolt_risk) >= value;
    }
    void Describe(CCountry* c, char* text, bool negated, int32_t depth) override
    {
        DescribeLeaf(*this, c, text, negated, depth, "REVOLTRISK", ProvinceNameOf(province), static_cast<double>(value));
    }
    float value = 0.0f;
    int32_t province = -1;
};

class CTriggerProvinceBuilding : public CTrigger {
public:
    int32_t Read(CStatementReader* reader) override
    {
        while (NextKey(reader)) {
            switch (reader->lhs.kind) {
            case kKeyProvince: province = TextToInt(reader->rhs.text); break;
            case kKeyTypeKw: {
                // Kind 1 is recognised through BuildingKindFromToken, and kinds 2 to 10 by
                // comparing their keyword ids one by one. 0 means that nothing matched; it is
                // reported, and Evaluate then fails for any province.
                kind = 0;
                if (BuildingKindFromToken(reader->rhs.kind) == 1)
                    kind = 1;
                for (int32_t k = 2; k <= 10 && kind == 0; ++k)
                    if (BuildingKindToken(k) == reader->rhs.kind)
                        kind = k;
                if (kind == 0) {
                    LogDebug("\tERROR : Invalid building type [%s] in %s, line %d!\n", reader->rhs.text,
                             reader->FileName(), reader->MessageLine());
                    ++ExternalErrorCount;
                }
                break;
            }
            case kKeyValue: value = static_cast<float>(TextToReal(reader->rhs.text)); break;
            case kKeyWhen:
                if (reader->rhs.kind == kKeyNow)
                    now = 1;
                break;
            default: ReportInvalidTriggerEntry(*reader); break;
            }
        }
        return 0;
    }
    bool Evaluate(CCountry*) override
    {
        const CProvince* p = ProvinceOf(province);
        if (kind == 0 || !p || p->IsWater())
            return false;
        // The kind is checked against the number of slots before it is used as an index, so a kind
        // without a slot fails just like a building that isn't there.
        const CBuilding* b = kind < kBuildingSlotCount ? p->buildings[kind] : nullptr;
        if (!b)
            return false;
        return (now ? b->size : b->current_size) >= value;
    }
    void Describe(CCountry* c, char* text, bool negated, int32_t depth) override
    {
        const char* kindName = kind > 0 ? GetProvinceBuildingText(kind) : "";
        DescribeLeaf(*this, c, text, negated, depth, "PROVINCE_BUILDING", kindName ? kindName : "",
                     ProvinceNameOf(province), static_cast<double>(value));
    }
    int32_t province = 0;
    float value = 0.0f;
    int32_t kind = 0;
    uint8_t now = 0;
};

class CTriggerCapacity : public CTrigger {
public:
    enum Kind { Ic, Reactor, Rocket };
    explicit CTriggerCapacity(Kind k) : kind(k) {}
    int32_t Read(CStatementReader* reader) override
    {
        if (IsNumber(reader->rhs)) {
            value = static_cast<float>(TextToInt(reader->rhs.text));
            // The short form always tests the present figure, so `now` is set. A block tests the
            // base or current figure unless it says `when = now`.
            now = 1;
            return 0;
        }
        while (NextKey(reader)) {
            if (reader->lhs.kind == kKeyCountry)
                countryId = ReadTriggerTag(*reader);
            else if (reader->lhs.kind == kKeyValue)
                value = static_cast<float>(TextToReal(reader->rhs.text));
            else if (reader->lhs.kind == kKeyWhen) {
                if (reader->rhs.kind == kKeyNow)
                    now = 1;
            } else
                ReportInvalidTriggerEntry(*reader);
        }
        return 0;
    }
    bool Evaluate(CCountry* c) override
    {
        const CCountry* subject = TriggerSubject(c, countryId);
        if (!subject)
            return false;
        switch (kind) {
        // For industry, `now` picks the result of GetIC and its absence the stored base_ic, so a
        // bare number and a block with the same value can give different answers.
        case Ic: return (now ? static_cast<float>(subject->GetIC()) : subject->base_ic) >= value;
        case Reactor:
            return (now ? subject->GetNuclearReactorSize() : static_cast<float>(subject->GetNuclearReactorCurrent())) >= value;
        case Rocket:
            return (now ? subject->GetRocketTestSiteSize() : static_cast<float>(subject->GetRocketTestSiteCurrent())) >= value;
        }
        return false;
    }
    void Describe(CCountry* c, char* text, bool negated, int32_t depth) override
    {
        const CCountry* subject = TriggerSubject(c, countryId);
        // All the texts name the country, so without one just the indent and the status mark are
        // written.
        if (!subject) {
            AppendIndent(text, depth);
            AppendStatusMark(c, text, negated);
            return;
        }
        if (kind == Ic)
            DescribeLeaf(*this, c, text, negated, depth, "COUNTRY_IC", subject->GetName(), static_cast<int32_t>(value));
        else
            DescribeLeaf(*this, c, text, negated, depth, kind == Reactor ? "COUNTRY_NUCLEAR_REACTORS" : "COUNTRY_ROCKET",
                         subject->GetName(), static_cast<double>(value));
    }
    Kind kind;
    int32_t countryId = 0;
    float value = 0.0f;
    uint8_t now = 0;
};

int32_t ResourceOf(const ScriptToken& t)
{
    // The place in the list is the resource index used in the country's trade arrays, and
    // ResourceNameOf keeps its text keys in the same order. 6 stands for a word that names no
    // resource.
    static const char* const names[] = {"oil", "energy", "metal", "rare_materials", "money", "supplies"};
    for (int32_t i = 0; i < 6; ++i)
        if (IsWord(t, names[i]))
            return i;
    return 6;
}

const char* ResourceNameOf(int32_t resource)
{
    static const char* const keys[] = {"OIL", "ENERGY", "METAL", "RARE_MATERIALS", "MONEY", "SUPPLIES"};
    return resource >= 0 && resource < 6 ? TextDB.GetText(keys[resource]) : "";
}

class CTriggerTradeOption : public CTrigger {
public:
    enum Kind { Stockpile, Import, Export, Shortage };
    explicit CTriggerTradeOption(Kind k) : kind(k) {}
    void ReadValue(ScriptToken t) override { resource = ResourceOf(t); }
    bool Evaluate(CCountry* c) override
    {
        if (!c)
            return false;
        // A shortage test without a valid resource asks about any resource at all, which is why
        // the value 6 is allowed here. For the other three kinds it has no meaning, and they fail
        // on the next test.
        if (kind == Shortage)
            return resource < 6 ? c->trade_panic[resource] != 0 : c->trade_panic_any != 0;
        if (resource >= 6)
            return false;
        switch (kind) {
        case Stockpile: return c->stockpile_flags[resource] != 0;
        case Import: return c->import_wanted[resource] != 0;
        case Export: return c->export_allowed[resource] != 0;
        default: return false;
        }
    }
    void Describe(CCountry* c, char* text, bool negated, int32_t depth) override
    {
        if (kind == Shortage) {
            DescribeLeaf(*this, c, text, negated, depth, "TRADE_PANIC", ResourceNameOf(resource));
            return;
        }
        // Has just three entries. Shortage, the fourth kind, has returned above and so never
        // indexes it.
        static const char* const options[] = {"AUTO_TRADE_STOCKPILE", "AUTO_TRADE_IMPORT", "AUTO_TRADE_EXPORT"};
        // One text both ways: the negation shows only in the on/off word.
        FormatText(TriggerLine, sizeof TriggerLine, TextDB.GetText("TC_AUTOTRADE_OPTIONS"), TextDB.GetText(options[kind]),
                   ResourceNameOf(resource), TextDB.GetText(negated ? "FEOPT_OFF" : "FEOPT_ON"));
        AppendIndent(text, depth);
        AppendStatusMark(c, text, negated);
        std::strcat(text, TriggerLine);
    }
    Kind kind;
    int32_t resource = 6;
};

}  // namespace

// Passing null sends the lines back to the log. The sink is called during Evaluate with text that
// lasts only for that call, so one that keeps lines must copy them.
void SetTriggerDebugSink(TriggerDebugSink sink) { DebugSink = sink; }

// The list is fixed by country id and doesn't follow the course of the game, so a country's answer
// never changes.
bool IsFixedMajorPower(int32_t id)
{
    switch (id) {
    case 1: case 2: case 3: case 6: case 7: case 11: case 49: return true;
    default: return false;
    }
}

// Exists beside CreateTrigger because a trigger class alone doesn't say which division type is
// meant. The caller owns the returned object.
CTrigger* CreateDivisionCountTrigger(int32_t divisionType) { return new CTriggerDivisionCount(divisionType); }

// Returns a new object that belongs to the caller, still holding its default fields until it is
// read. Variants of one class differ just in the constructor argument, which the script cannot
// change later.
CTrigger* CreateTrigger(TriggerClass cls)
{
    using C = TriggerClass;
    switch (cls) {
    case C::And: return new CTriggerAnd;
    case C::Or: return new CTriggerOr;
    case C::Not: return new CTriggerNot;
    case C::LeaderExists: return new CTriggerLeaderExists;
    case C::MinisterExists: return new CTriggerMinisterExists;
    case C::HeadOfState: return new CTriggerCabinet(0);
    case C::HeadOfGovernment: return new CTriggerCabinet(1);
    // A negative post makes the cabinet trigger search every position instead of a single one.
    case C::InCabinet: return new CTriggerCabinet(-1);
    case C::Flag: return new CTriggerFlag(false);
    case C::LocalFlag: return new CTriggerFlag(true);
    case C::EventOccurred: return new CTriggerEventOccurred;
    case C::Random: return new CTriggerRandom;
    case C::LostVp: return new CTriggerLost(CTriggerLost::Vp);
    case C::LostNational: return new CTriggerLost(CTriggerLost::National);
    case C::LostIc: return new CTriggerLost(CTriggerLost::Ic);
    case C::TechKnown: return new CTriggerTechKnown;
    // No division type is known on this path, so the trigger gets 140. Keywords for a specific
    // type need CreateDivisionCountTrigger.
    case C::DivisionCount: return new CTriggerDivisionCount(140);
    case C::TechActive: return new CTriggerTechActive;
    case C::Dissent: return new CTriggerThreshold(CTriggerThreshold::Dissent);
    case C::Manpower: return new CTriggerThreshold(CTriggerThreshold::Manpower);
    case C::Year: return new CTriggerThreshold(CTriggerThreshold::Year);
    case C::Day: return new CTriggerThreshold(CTriggerThreshold::Day);
    case C::Month: return new CTriggerMonth;
    case C::Government: return new CTriggerGovernment(false);
    case C::Ideology: return new CTriggerGovernment(true);
    case C::IsPuppet: return new CTriggerIsPuppet;
    case C::CountryExists: return new CTriggerCountryExists;
    case C::Continent: return new CTriggerContinent;
    case C::Ai: return new CTriggerSwitch(false);
    case C::AtWar: return new CTriggerSwitch(true);
    case C::Major: return new CTriggerMajor;
    case C::Oil: return new CTriggerAmount(CTriggerAmount::Oil);
    case C::Energy: return new CTriggerAmount(CTriggerAmount::Energy);
    case C::Metal: return new CTriggerAmount(CTriggerAmount::Metal);
    case C::RareMaterials: return new CTriggerAmount(CTriggerAmount::RareMaterials);
    case C::Money: return new CTriggerAmount(CTriggerAmount::Money);
    case C::Supplies: return new CTriggerAmount(CTriggerAmount::Supplies);
    case C::ConvoyPool: return new CTriggerAmount(CTriggerAmount::ConvoyPool);
    case C::EscortPool: return new CTriggerAmount(CTriggerAmount::EscortPool);
    case C::Difficulty: return new CTriggerAmount(CTriggerAmount::Difficulty);
    case C::Vp: return new CTriggerVp;
    case C::VpRange: return new CTriggerVpRange;
    case C::AlliesVp: return new CTriggerFactionVp(1);
    case C::AxisVp: return new CTriggerFactionVp(2);
    case C::CominternVp: return new CTriggerFactionVp(3);
    case C::ArmySize: return new CTriggerForceSize(CTriggerForceSize::Army);
    case C::NavySize: return new CTriggerForceSize(CTriggerForceSize::Navy);
    case C::AirSize: return new CTriggerForceSize(CTriggerForceSize::Air);
    case C::Allied: return new CTriggerPairRelation(CTriggerPairRelation::Allied);
    case C::War: return new CTriggerPairRelation(CTriggerPairRelation::War);
    case C::Access: return new CTriggerPairRelation(CTriggerPairRelation::Access);
    case C::NonAggression: return new CTriggerPairRelation(CTriggerPairRelation::NonAggression);
    case C::Guarantee: return new CTriggerPairRelation(CTriggerPairRelation::Guarantee);
    case C::Trade: return new CTriggerPairRelation(CTriggerPairRelation::Trade);
    case C::Puppet: return new CTriggerPairRelation(CTriggerPairRelation::Puppet);
    case C::UnderAttack: return new CTriggerUnderAttack;
    case C::Attack: return new CTriggerAttack;
    case C::IntelDiff: return new CTriggerIntelDiff;
    case C::Owned: return new CTriggerHolder(false);
    case C::Controlled: return new CTriggerHolder(true);
    case C::Garrison: return new CTriggerGarrison;
    case C::ArmyPercentage: return new CTriggerPercentage(CTriggerPercentage::Land);
    case C::AirPercentage: return new CTriggerPercentage(CTriggerPercentage::Air);
    case C::NavalPercentage: return new CTriggerPercentage(CTriggerPercentage::Naval);
    case C::DivisionExists: return new CTriggerDivisionExists;
    case C::DivisionInProvince: return new CTriggerDivisionInProvince;
    case C::Losses: return new CTriggerLosses;
    case C::Nukes: return new CTriggerNukes;
    case C::Nuked: return new CTriggerNuked;
    case C::IsCountry: return new CTriggerIsCountry;
    case C::Domestic: return new CTriggerSlider(CTriggerSlider::Domestic);
    case C::Policy: return new CTriggerSlider(CTriggerSlider::Policy);
    case C::CanChangePolicy: return new CTriggerSlider(CTriggerSlider::CanChange);
    case C::Belligerence: return new CTriggerBelligerence;
    case C::Relation: return new CTriggerRelation;
    case C::InAlliance: return new CTriggerInAlliance;
    case C::AllianceLeader: return new CTriggerAllianceLeader;
    case C::Embargo: return new CTriggerEmbargo;
    case C::MilitaryControl: return new CTriggerMilitaryControl;
    case C::Intelligence: return new CTriggerIntelligence;
    case C::ResearchMod: return new CTriggerResearchMod;
    case C::TechTeam: return new CTriggerTechTeam;
    case C::Capital: return new CTriggerProvinceList(CTriggerProvinceList::Capital);
    case C::Core: return new CTriggerProvinceList(CTriggerProvinceList::Core);
    case C::Claim: return new CTriggerProvinceList(CTriggerProvinceList::Claim);
    case C::Area: return new CTriggerShare(false);
    case C::Region: return new CTriggerShare(true);
    case C::RevoltRisk: return new CTriggerRevoltRisk;
    case C::ProvinceBuilding: return new CTriggerProvinceBuilding;
    case C::CountryIc: return new CTriggerCapacity(CTriggerCapacity::Ic);
    case C::NuclearReactor: return new CTriggerCapacity(CTriggerCapacity::Reactor);
    case C::RocketTest: return new CTriggerCapacity(CTriggerCapacity::Rocket);
    case C::AutoStockpile: return new CTriggerTradeOption(CTriggerTradeOption::Stockpile);
    case C::AutoImport: return new CTriggerTradeOption(CTriggerTradeOption::Import);
    case C::AutoExport: return new CTriggerTradeOption(CTriggerTradeOption::Export);
    case C::ResourceShortage: return new CTriggerTradeOption(CTriggerTradeOption::Shortage);
    }
    // A class without a case gives an And group rather than null, so callers always get an object
    // they can use.
    return new CTriggerAnd;
}
