// What an event command will do, in one localised line for the local player: read from the
// command and the world, never changing either. Formats come from text files that mods replace,
// so each is filled through the checked formatter and a format that does not fit shows its key.
#include "events/describe/CommandDescriptions.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <strings.h>

#include "core/Format.h"
#include "core/GameDate.h"
#include "core/ObjectRegistry.h"
#include "core/Rounding.h"
#include "core/StatementReader.h"
#include "core/TextDB.h"
#include "country/Country.h"
#include "country/CountryTags.h"
#include "country/LocalPlayer.h"
#include "country/diplomacy/Alliance.h"
#include "country/trade/TradeOffer.h"
#include "database/DomesticPolicy.h"
#include "database/GlobalData.h"
#include "database/MiscConstants.h"
#include "database/Minister.h"
#include "database/TechTeam.h"
#include "database/Technology.h"
#include "database/UnitDatabase.h"
#include "engine/GameTimer.h"
#include "events/EventCommand.h"
#include "events/ScriptedEvent.h"
#include "events/commands/CommandRun.h"
#include "events/describe/DescriptionRows.h"
#include "events/describe/WhichTypeNames.h"
#include "map/Geography.h"
#include "map/Province.h"
#include "map/WeatherPattern.h"
#include "units/Development.h"
#include "units/Division.h"
#include "units/DivisionModel.h"
#include "units/Leader.h"
#include "units/Mission.h"
#include "units/Unit.h"

namespace describe {
namespace {

constexpr const char* kNotDescribed = "A Not-yet described Event Command";
// An object id pairs one of these kinds with a number. The lookups below build the id, then cast
// the object found to the class they expect, so an object of another class counts as not found.
constexpr uint16_t kKindEventObject = 7;
constexpr uint16_t kKindMinisterObject = 9;
constexpr uint16_t kKindTeamObject = 10;
constexpr uint16_t kKindTechnologyObject = 17;
constexpr int kScratchSize = 1024;

// Wrapping a name in Safe is a choice about the row: the name may be missing and the line is still
// shown with a gap. A name passed unwrapped to Evaluate's text helper empties the whole row when
// it is null.
const char* Safe(const char* text) { return text ? text : ""; }
// INT32_MIN has no positive counterpart in 32 bits, so negating it would overflow; it gives
// INT32_MAX instead.
int32_t AbsInt(int32_t n) { return n == INT32_MIN ? INT32_MAX : (n < 0 ? -n : n); }

// Copies at most capacity - 1 bytes and terminates the result, so "EE_NOW" in a buffer of 4
// becomes "EE_". The text must not be null, because its length is taken at once.
void CopyCut(char* out, size_t capacity, const char* text)
{
    if (capacity == 0)
        return;
    size_t n = std::strlen(text);
    if (n >= capacity)
        n = capacity - 1;
    std::memcpy(out, text, n);
    out[n] = '\0';
}

/** The output buffer and what every row reads: the command, the player and the two signs. */
struct Context {
    // Describe fills this struct by position, so the order of the fields is part of the contract:
    // w, wh and wr hold the which, when and where values, and w0, wh0 and wr0 hold the same three
    // as read. The rows choose between the two sets on purpose, so one can't be swapped for the
    // other.
    const CEventCommand& c;
    CCountry* player;
    char* out;
    size_t capacity;
    double v;
    int32_t w, wh, wr, w0, wh0, wr0;
    // A plus for a number printed without its own one; a minus comes from the number itself. sign
    // looks at v and rsign at v rounded, so for v = 0.4 sign is "+" while rsign is empty, in step
    // with a printed 0.
    const char* sign;
    const char* rsign;

    void Clear() { CopyCut(out, capacity, ""); }

    /** The text of `key` filled with the arguments; the key itself when the text does not fit them. */
    template <class... Args>
    void Key(const char* key, const Args&... args)
    {
        // A non-zero result means the format and the arguments disagree. The key then replaces
        // whatever was written, from the start of the buffer, so Key always discards earlier text
        // and has to come before any Append.
        if (FormatText(out, capacity, TextDB.GetText(key), args...) != 0)
            CopyCut(out, capacity, key);
    }
    template <class... Args>
    void Literal(const char* format, const Args&... args)
    {
        // The result is ignored because these formats are written in the code rather than read
        // from text files, so there is no key to fall back on.
        FormatText(out, capacity, format, args...);
    }
    /** Appends the key's filled text after what the buffer holds, cut at its end. */
    template <class... Args>
    void AppendKey(const char* key, const Args&... args)
    {
        // The end of the text is found by its terminator, so the buffer must already hold a
        // terminated string. Describe sees to that by writing an empty one first.
        const size_t used = std::strlen(out);
        // With only the terminator's byte left there is nothing to add, and the earlier text stays
        // as it is.
        if (used + 1 >= capacity)
            return;
        // On a mismatch only the appended part is replaced by its key; the text before it
        // survives.
        if (FormatText(out + used, capacity - used, TextDB.GetText(key), args...) != 0)
            CopyCut(out + used, capacity - used, key);
    }
    void Append(const char* text)
    {
        const size_t used = std::strlen(out);
        if (used + 1 < capacity)
            CopyCut(out + used, capacity - used, text);
    }
};

// Lookups. Each gives null (or the empty text, for names by index) when nothing is found.
CCountry* Country(int32_t id) { return CommandCountry(id); }
// Null when no country object exists for the id, which most callers take as a reason to empty the
// row or to choose another text.
const char* CountryObjectName(int32_t id)
{
    const CCountry* c = Country(id);
    return c ? c->GetName() : nullptr;
}
// Prefers the country object's name and falls back to the name kept for the tag, so the result is
// never null.
const char* CountryOrTagName(int32_t id)
{
    const char* name = CountryObjectName(id);
    return name ? name : Safe(GetCountryName(id));
}
const char* ProvinceName(int32_t id)
{
    const CProvince* p = ProvinceAt(id);
    return p ? p->GetName() : nullptr;
}
// An index out of range gives the empty text, not null. Callers that test a place for null
// therefore still show a row for an unknown area, region or continent, but not for an unknown
// province.
const char* AreaName(int32_t i) { return i >= 0 && i < kAreaCount ? Safe(GetAreaName(i)) : ""; }
const char* RegionName(int32_t i) { return i >= 0 && i < kRegionCount ? Safe(GetRegionName(i)) : ""; }
const char* ContinentName(int32_t i) { return i >= 0 && i < kContinentCount ? Safe(GetContinentName(i)) : ""; }

CLeader* RegisteredLeader(int32_t id)
{
    // The sign is tested before the cast, since a negative id would turn into a large unsigned
    // number and look like a real id.
    return id >= 0 ? dynamic_cast<CLeader*>(FindRegisteredObject(CObjectId(kKindLeader, uint32_t(id)))) : nullptr;
}
const char* LeaderName(const CLeader* l) { return l ? l->name.c_str() : nullptr; }
const char* MinisterName(int32_t id)
{
    if (id < 0)
        return nullptr;
    const auto* m = dynamic_cast<CMinister*>(FindDynamicObject(CObjectId(kKindMinisterObject, uint32_t(id))));
    return m ? m->GetName() : nullptr;
}
const char* TeamName(int32_t id)
{
    if (id < 0)
        return nullptr;
    const auto* t = dynamic_cast<CTechTeam*>(FindDynamicObject(CObjectId(kKindTeamObject, uint32_t(id))));
    return t ? t->GetName() : nullptr;
}
const char* TechnologyName(int32_t id)
{
    if (id < 0)
        return nullptr;
    const auto* t =
        dynamic_cast<CTechApplication*>(FindRegisteredObject(CObjectId(kKindTechnologyObject, uint32_t(id))));
    return t ? t->GetName() : nullptr;
}
/** Computer-only events are never named. */
const char* EventName(int32_t id)
{
    if (id < 0)
        return nullptr;
    const auto* e = dynamic_cast<CScriptedEvent*>(FindRegisteredObject(CObjectId(kKindEventObject, uint32_t(id))));
    return e && !e->computerOnly ? e->name : nullptr;
}
template <class T>
T* DynamicAt(int32_t kind, double id)
{
    // The kind is narrowed to 16 bits below, so values outside that range are refused first;
    // otherwise 65536 would wrap to kind 0 and could find an unrelated object.
    if (kind < 0 || kind > 0xFFFF)
        return nullptr;
    // The id arrives as the command's value, a real number, and its fraction is dropped.
    const int32_t n = TruncateToInt(id);
    return dynamic_cast<T*>(FindDynamicObject(CObjectId(uint16_t(kind), uint32_t(n))));
}
const char* DivisionTypeName(int32_t t) { return Safe(GetDivisionTypeName(t)); }
const char* DivisionShortName(int32_t t) { return Safe(GetDivisionTypeShortName(t)); }
const char* BrigadeTypeName(int32_t t) { return Safe(GetBrigadeTypeName(t)); }
const char* BrigadeShortName(int32_t t) { return Safe(GetBrigadeTypeShortName(t)); }
const char* FactionName(int32_t which)
{
    // Every number other than 1 and 2 selects the third alliance, so callers check for 1 to 3
    // before they ask. An alliance that doesn't exist gives the empty text.
    const CAlliance* a = which == 1 ? GlobalData.axis : which == 2 ? GlobalData.allies : GlobalData.comintern;
    return a ? Safe(a->GetDisplayName()) : "";
}

const char* WhenText(int32_t wh)
{
    // Indexed by the when value. Entries 5 to 7 are the automatic trade options that row 289 names
    // through this same table, so positions must not shift. Values outside 0 to 7 give no text.
    static const char* const keys[] = {"EE_NOW", "EE_ON_UPGRADE", "EE_NOW", "MIN_STOCKPILE_WAR", "MIN_STOCKPILE_PEACE",
                                       "AUTO_TRADE_IMPORT", "AUTO_TRADE_EXPORT", "AUTO_TRADE_STOCKPILE"};
    return wh >= 0 && wh < 8 ? TextDB.GetText(keys[wh]) : "";
}

/** The unit name of the model rows: the which-type, the brigade type or the division type. */
const char* UnitName(const Context& x, bool brigadeCounts = true)
{
    // The which-type is tested first: for such a command w is a group of units, not a division or
    // brigade type. With brigadeCounts false a brigade command falls through to the division
    // names.
    if (x.c.IsUnitKind())
        return GetWhichTypeName(x.w);
    if (brigadeCounts && x.c.IsBrigade())
        return BrigadeShortName(x.w);
    return DivisionShortName(x.w);
}
/** V of the strength rows: the which-type or the division type's full name. */
const char* StrengthName(const Context& x) { return x.c.IsUnitKind() ? GetWhichTypeName(x.w) : DivisionTypeName(x.w); }

// The plain rows: each argument computed from its name; a lookup that finds nothing empties the row.
bool Evaluate(const Context& x, const PlainRow& row, A a, FormatArg& out)
{
    // Sets the argument and reports whether there was a text. Null is the only failure; an empty
    // text counts as found and leaves a gap in the line.
    auto text = [&out](const char* s) {
        out.kind = FormatArg::Text;
        out.s = s;
        return s != nullptr;
    };
    auto integer = [&out](int32_t i) {
        out.kind = FormatArg::Int;
        out.i = i;
        return true;
    };
    auto real = [&out](double d) {
        out.kind = FormatArg::Real;
        out.d = d;
        return true;
    };
    // Truncated once for the cases that use v as an id or an index. NintV rounds instead, so for v
    // = 2.7 TruncV gives 2 and NintV gives 3.
    const int32_t tv = TruncateToInt(x.v);
    switch (a) {
    case A::None: return false;
    // The Cn cases take the name kept for the tag and can't fail, while the Co cases need the
    // country object and empty the row without it.
    case A::CnW: return text(Safe(GetCountryName(x.w)));
    case A::CnWr: return text(Safe(GetCountryName(x.wr)));
    case A::CoW: return text(CountryObjectName(x.w));
    case A::CoWr: return text(CountryObjectName(x.wr));
    case A::PnW: return text(ProvinceName(x.w));
    case A::PnWr: return text(ProvinceName(x.wr));
    case A::PnTruncV: return text(ProvinceName(tv));
    case A::RsnW: return text(GetResourceName(x.w));
    case A::WtnW: return text(GetWhichTypeName(x.w));
    case A::SliderLeftW: return text(Safe(GetPolicySliderLeftName(x.w)));
    case A::BrigadeNameTruncV: return text(BrigadeTypeName(tv));
    case A::BuildingNameW: return text(Safe(GetProvinceBuildingText(x.w)));
    case A::DivisionNameTruncV: return text(DivisionTypeName(tv));
    case A::DivisionNameW: return text(DivisionTypeName(x.w));
    case A::DivisionShortW: return text(DivisionShortName(x.w));
    case A::MissionNameW: return text(Safe(GetMissionKindName(x.w)));
    case A::NintV: return integer(RoundHalfEven(x.v));
    case A::Rsign: return text(x.rsign);
    case A::SignV: return text(x.sign);
    case A::Text: return text(x.c.GetText());
    case A::TruncV: return integer(tv);
    case A::V: return real(x.v);
    // For values stored as fractions but shown as percentages: 0.25 is passed on as 25.0.
    case A::V100: return real(x.v * 100.0);
    case A::W: return integer(x.w);
    case A::WeatherTruncV: return text(Safe(GetWeatherTypeName(tv)));
    case A::WeatherWh: return text(Safe(GetWeatherTypeName(x.wh)));
    case A::WhenText: return text(WhenText(x.wh));
    // A row without a text key gets an empty argument rather than a failure, so the rest of the
    // line is still shown.
    case A::TextOfKey: return text(row.textKey ? TextDB.GetText(row.textKey) : "");
    case A::LeaderW: return text(LeaderName(RegisteredLeader(x.w)));
    case A::LeaderByIdW:
        return text(x.w >= 0 ? LeaderName(FindLeaderById(CObjectId(kKindLeader, uint32_t(x.w)))) : nullptr);
    case A::MinisterW: return text(MinisterName(x.w));
    case A::TeamW: return text(TeamName(x.w));
    case A::TechW: return text(TechnologyName(x.w));
    case A::EventW: return text(EventName(x.w));
    }
    return false;
}

void DescribePlain(Context& x, const PlainRow& row)
{
    // The text is copied without being treated as a format, so a percent sign in it stays as it
    // is.
    if (row.form == RowForm::Copy) {
        CopyCut(x.out, x.capacity, TextDB.GetText(row.format));
        return;
    }
    FormatArg args[kMaxRowArgs];
    int count = 0;
    // Arguments are gathered in order up to the first None, so a None placed in the middle of a
    // row would hide those behind it.
    for (A a : row.args) {
        if (a == A::None)
            break;
        // One missing name empties the whole line; a half-filled sentence is never shown.
        if (!Evaluate(x, row, a, args[count])) {
            x.Clear();
            return;
        }
        ++count;
    }
    if (row.form == RowForm::Literal) {
        FormatTextArgs(x.out, x.capacity, row.format, args, count);
    } else if (FormatTextArgs(x.out, x.capacity, TextDB.GetText(row.format), args, count) != 0) {
        CopyCut(x.out, x.capacity, row.format);
    }
}

void DescribeModel(Context& x, const ModelRow& row)
{
    const char* label = row.label;
    // With this switch on, four codes take other labels; the numbers and the layout still come
    // from the row's family.
    if (GameConstants.combat.on[262]) {
        switch (row.code) {
        case 112: label = "UIW_2_DEFENCE"; break;
        case 113: label = "UIW_2_TOUGHNESS"; break;
        case 117: label = "UIW_2_AIRDEFENCE"; break;
        case 118: label = "UIW_2_SEADEFENCE"; break;
        default: break;
        }
    }
    // These four codes name the unit by its division type even when the command is for a brigade.
    // A which-type still comes first.
    const bool speedCap = row.code >= 134 && row.code <= 137;
    const char* unit = UnitName(x, !speedCap);
    const char* text = TextDB.GetText(label);
    const char* when = WhenText(x.wh);
    // The family fixes how v is read. B2 takes a fraction, so 0.15 shows as +15%. B3 and B4 round
    // to a whole number and need rsign for the plus: 2.5 rounds to the even 2 and shows as +2. B6
    // leaves out the when text.
    switch (row.family) {
    case ModelFamily::B1: x.Literal("%s: %s %+.2f %s", unit, text, x.v, when); break;
    case ModelFamily::B2: x.Literal("%s: %s %+.0f%% %s", unit, text, x.v * 100.0, when); break;
    case ModelFamily::B3: x.Literal("%s: %s %s%d(\\%%) %s", unit, text, x.rsign, RoundHalfEven(x.v), when); break;
    case ModelFamily::B4: x.Literal("%s: %s %s%d %s", unit, text, x.rsign, RoundHalfEven(x.v), when); break;
    case ModelFamily::B6: x.Literal("%s: %s %+.1f\\%%", unit, text, x.v); break;
    }
}

/** Build cost (119) and build time (120): a percentage of model 0's figure, or an absolute change. */
void DescribeBuildFigure(Context& x, bool cost)
{
    const char* unit = UnitName(x);
    const char* label = TextDB.GetText(cost ? "EE_BUILD_COST" : "EE_BUILD_TIME");
    const char* when = WhenText(x.wh);
    // A which-type covers many models, so no single base figure exists to take a percentage of;
    // the percentage itself is shown.
    if (x.c.IsUnitKind() && x.wr != 0) {
        x.Literal("%s: %s %+.1f%% %s", unit, label, x.v, when);
        return;
    }
    double figure = x.v;
    // For one type, v is a percentage of model 0's figure: v = -10 on a cost of 8 gives 8 * -10 *
    // 0.01 = -0.80. With wr at 0 this step is skipped and v is already the absolute change. A type
    // without a model 0 counts as a base of 0.
    if (!x.c.IsUnitKind() && x.wr != 0) {
        const CDivisionModel* model = nullptr;
        // The type becomes an unsigned index for the model lookup, so negative values must stop
        // here.
        if (x.w >= 0)
            model = x.c.IsBrigade() ? GlobalData.GetBrigadeModel(uint32_t(x.w), 0)
                                    : GlobalData.GetDivisionModel(uint32_t(x.w), 0);
        const double base = model ? (cost ? double(model->cost) : double(model->build_time)) : 0.0;
        figure = x.v * 0.01 * base;
    }
    if (cost)
        x.Literal("%s: %s %+.2f %s %s", unit, label, figure, TextDB.GetText("T_IC"), when);
    else
        x.Literal("%s: %s %s%d %s %s", unit, label, x.rsign, RoundHalfEven(figure), TextDB.GetText("T_DAYS"), when);
}

double CurrentModifier(const CCountry& p, int32_t code)
{
    // Must know every code that has a modifier row and shows a current value; a code left out
    // reads as 0, and the total in brackets would then hold only the change.
    switch (code) {
    case 249: return p.GetPeacetimeICModifier();
    case 250: return p.GetWartimeICModifier();
    case 258: return p.GetTCModifier();
    case 259: return p.GetTCOccupiedModifier();
    case 260: return p.GetAttritionModifier();
    case 261: return p.GetTricklebackModifier();
    case 263: return p.GetSupplyDistanceModifier();
    case 264: return p.GetRepairModifier();
    case 266: return p.GetResearchModifier();
    case 272: return p.GetRadarEfficiency();
    case 164: return p.GetGroundDefenceEfficiency();
    case 165: return p.GetHQSupplyEfficiency();
    case 166: return p.GetCombatEventChance();
    case 262: return p.GetMaxAmphibious();
    default: return 0.0;
    }
}

void DescribeModifier(Context& x, const ModifierRow& row)
{
    // The label and both reference figures are fetched up front. current is what the player has
    // now and fallback is the country constant at the row's default position; wh0 later decides
    // which of them appears.
    const char* label = TextDB.GetText(row.label);
    const double current = CurrentModifier(*x.player, row.code);
    const double fallback = CountryConstant(uint32_t(row.defaultPosition));
    auto atLeast = [](double a, double b) { return a > b ? a : b; };
    // In these rows v is in percentage points while current and fallback are fractions, hence the
    // factor 100 on those two only. wh0 of 1 shows v as the new value, 2 shows the default, and
    // anything else shows a change with its result. The result never shows below 1: current 0.5
    // with v = -90 gives -40, shown as 1.0.
    if (row.floored) {
        if (x.wh0 == 1)
            x.Literal("%s : %.1f\\%%\n", label, atLeast(x.v, 1.0));
        else if (x.wh0 == 2)
            x.Literal("%s : %.1f\\%%\n", label, atLeast(100.0 * fallback, 1.0));
        else
            x.Literal("%s : %+.1f\\%% (%.1f\\%%)\n", label, x.v, atLeast(100.0 * current + x.v, 1.0));
        return;
    }
    switch (row.code) {
    // Unlike the floored rows, v is a fraction here and is scaled together with current: v = 0.1
    // shows as 10.0.
    case 164:
        if (x.wh0 == 1)
            x.Literal("%s : %+.1f\\%% (%.1f\\%%)", label, 100.0 * x.v, 100.0 * (current + x.v));
        else if (x.wh0 == 2)
            x.Literal("%s : %.1f\\%%", label, 100.0 * fallback);
        else
            x.Literal("%s : %.1f\\%%", label, 100.0 * x.v);
        return;
    // v is in percentage points again, so only current and fallback are scaled: current 0.5 with v
    // = 5 adds up to 55.0.
    case 165:
        if (x.wh0 == 1)
            x.Literal("%s : %.1f\\%%\n", label, x.v);
        else if (x.wh0 == 2)
            x.Literal("%s : %.1f\\%%\n", label, 100.0 * fallback);
        else
            x.Literal("%s : %+.1f\\%% (%.1f\\%%)\n", label, x.v, 100.0 * current + x.v);
        return;
    // Nothing is scaled in this row; v, current and fallback share one unit and are shown with two
    // decimals.
    case 166:
        if (x.wh0 == 1)
            x.Literal("%s : %.2f\n", label, x.v);
        else if (x.wh0 == 2)
            x.Literal("%s : %.2f\n", label, fallback);
        else
            x.Literal("%s : %+.2f (%.2f)\n", label, x.v, current + x.v);
        return;
    case 262: {
        // A count, so the fraction is dropped before anything is shown or added.
        const int32_t n = TruncateToInt(x.v);
        if (x.wh0 == 1)
            x.Literal("%s : %d\n", label, n > 0 ? n : 0);
        else if (x.wh0 == 2)
            x.Literal("%s : %d\n", label, TruncateToInt(fallback) > 0 ? TruncateToInt(fallback) : 0);
        else {
            // Added in 64 bits because two large 32-bit values could overflow, then held between 0
            // and INT32_MAX for display. The change itself is shown as given, even when the total
            // stops at 0.
            const int64_t total = int64_t(n) + int64_t(current);
            const int32_t shown = total > INT32_MAX ? INT32_MAX : (total > 0 ? int32_t(total) : 0);
            x.Literal("%s : %s%d (%d)\n", label, x.v >= 0.0 ? "+" : "", n, shown);
        }
        return;
    }
    default: x.Clear(); return;
    }
}

/** The scenario's name as its file gives it: read once per call, a missing file reported once
 *  by the reader as every script file is. Only the first three top-level statements count. */
std::string ScenarioName(const char* file)
{
    char path[kScratchSize];
    std::snprintf(path, sizeof path, "scenarios\\%s", file);
    CStatementReader reader(path, "r");
    if (!reader.lexer || !reader.lexer->file)
        return "";
    for (int i = 0; i < 3; ++i) {
        if (!reader.Next())
            break;
        // Copied, because each further Next puts another token in the lexer and the name is
        // compared only after the value has been read.
        const ScriptToken key = reader.lexer->token;
        // A statement must read as key, equals sign, value. Anything else ends the search, and the
        // result is the empty name.
        if (key.kind == kTokenCloseBrace || key.kind == kTokenEnd || !reader.Next() ||
            reader.lexer->token.kind != kTokenEquals || !reader.Next())
            break;
        // A reference to the lexer's current token, so it changes with the next read. The block
        // branch moves the reader on and must not look at value again afterwards.
        const ScriptToken& value = reader.lexer->token;
        if (value.kind == kTokenOpenBrace) {
            // Skips a block value by counting braces, so a "name" inside it is not mistaken for
            // the scenario's own. For { a = { b } } the depth goes 1, 2, 1, 0. The end token stops
            // the loop when a brace is never closed.
            int depth = 1;
            while (depth > 0 && reader.Next()) {
                if (reader.lexer->token.kind == kTokenOpenBrace)
                    ++depth;
                else if (reader.lexer->token.kind == kTokenCloseBrace)
                    --depth;
                else if (reader.lexer->token.kind == kTokenEnd)
                    break;
            }
            continue;
        }
        // The case of the key doesn't matter. The value may itself be a text key, so it is looked
        // up first, with the value as given for the fallback.
        if (strcasecmp(key.text, "name") == 0)
            return TextDB.TextOr(value.text, value.text);
    }
    return "";
}

/** Rows 23-26 and 310-317: a second country when where was given as positive. */
struct CoreRow {
    int16_t code;
    const char* key;  // the form with a second country adds "_2"
    char place;       // 'p' province, 'a' area, 'r' region
};
// Each code listed here must also have a case label in DescribeByHand, which finds the row by
// code; without the label the row is never reached.
const CoreRow kCoreRows[] = {
    {23, "EE_ADDCORE", 'p'},           {24, "EE_REMCORE", 'p'},           {25, "EE_ADDCLAIM", 'p'},
    {26, "EE_REMCLAIM", 'p'},          {310, "EE_ADD_CORE_AREA", 'a'},    {311, "EE_ADD_CORE_REGION", 'r'},
    {312, "EE_REMOVE_CORE_AREA", 'a'}, {313, "EE_REMOVE_CORE_REGION", 'r'}, {314, "EE_ADD_CLAIM_AREA", 'a'},
    {315, "EE_ADD_CLAIM_REGION", 'r'}, {316, "EE_REMOVE_CLAIM_AREA", 'a'}, {317, "EE_REMOVE_CLAIM_REGION", 'r'},
};

void DescribeCore(Context& x, const CoreRow& row)
{
    const char* place = row.place == 'a' ? AreaName(x.w) : row.place == 'r' ? RegionName(x.w) : ProvinceName(x.w);
    // Only a province can be null here, since areas and regions give an empty text instead.
    if (!place) {
        x.Clear();
        return;
    }
    // The value as read decides whether a second country was given; wr then supplies its name. In
    // the "_2" form the country comes before the place, so EE_ADDCORE_2 takes two arguments where
    // EE_ADDCORE takes one.
    if (x.wr0 > 0) {
        char key[64];
        std::snprintf(key, sizeof key, "%s_2", row.key);
        x.Key(key, CountryOrTagName(x.wr), place);
    } else {
        x.Key(row.key, place);
    }
}

/** Rows 27-29: the place is trunc(v); which as read -2 and -1 choose their own texts. */
void DescribeSecede(Context& x, const char* key, const char* place)
{
    if (!place) {
        x.Clear();
        return;
    }
    char k[64];
    // Tested on the value as read and before the country lookup, since these two numbers are not
    // countries. -1 picks the key ending in "_1" and -2 the one ending in "_2", and both texts
    // take the place alone.
    if (x.w0 == -2 || x.w0 == -1) {
        std::snprintf(k, sizeof k, "%s_%d", key, -x.w0);
        x.Key(k, place);
        return;
    }
    const char* to = CountryObjectName(x.w);
    if (!to)
        x.Clear();
    else
        x.Key(key, place, to);
}

void DescribeEmbargo(Context& x)
{
    const char* a = CountryObjectName(x.w);
    const char* b = CountryObjectName(x.wr);
    // Both countries have to exist; otherwise the line says that the command has no effect instead
    // of staying empty.
    if (!a || !b) {
        x.Key("EE_NO_EFFECT");
        return;
    }
    const int32_t k = TruncateToInt(x.v);
    const bool same = x.w == x.wr;
    // The size of k picks the kind, 1 for trade and 2 for technology, and its sign picks setting
    // or clearing. Between two countries, k = -2 fills EE_CLEAR_EMBARGO_1 with the technology
    // text. Other values use the texts below, which name no kind.
    if (k == -2 || k == -1 || k == 1 || k == 2) {
        const bool setting = k > 0;
        const char* kind = TextDB.GetText(k == 2 || k == -2 ? "TECH_EMBARGO" : "TRADE_EMBARGO");
        if (same)
            x.Key("EE_CLEAR_ALL_EMBARGOES_1", a, kind);
        else
            x.Key(setting ? "EE_SET_EMBARGO_1" : "EE_CLEAR_EMBARGO_1", a, kind, b);
        return;
    }
    const bool setting = k == 3;
    if (same)
        x.Key("EE_CLEAR_ALL_EMBARGOES_2", a);
    else
        x.Key(setting ? "EE_SET_EMBARGO_2" : "EE_CLEAR_EMBARGO_2", a, b);
}

/** " " and the expiry date, wh days from today. */
void AppendExpiry(Context& x, int32_t days)
{
    // Without a game timer the count starts from a default date, so the row can still be built.
    CGameDate date = GameTimer ? GameTimer->GetDate() : CGameDate();
    date.AddDays(days);
    char text[128];
    FormatGameDate(text, date);
    x.Append(" ");
    x.AppendKey("TRADE_EXPIRATION_DATE", text);
}

/** The rows the tables do not fill by themselves. False for a code without a row. */
bool DescribeByHand(Context& x)
{
    const CEventCommand& c = x.c;
    const int32_t tv = TruncateToInt(x.v);
    const int32_t nv = RoundHalfEven(x.v);
    // True means the code was handled, even when the row was cleared. Describe puts its
    // placeholder only on false, so a case that shows nothing on purpose must still return true.
    switch (c.GetType()) {
    // A which value below 1 is shown as 12.
    case 1: x.Key("EE_RRISK", x.sign, tv, x.w >= 1 ? x.w : 12); return true;
    case 6:
        // The order of the tests matters: 0 or less names the single country in w, 1 to 3 name an
        // alliance, and larger numbers show nothing.
        if (x.wr0 <= 0) {
            if (const char* name = CountryObjectName(x.w))
                x.Key("EE_ALL", name);
            else
                x.Clear();
        } else if (x.wr0 <= 3) {
            x.Key("EE_ALL_MAJOR", FactionName(x.wr0));
        } else {
            x.Clear();
        }
        return true;
    case 8:
        // With wh at 1 v is a fraction, so 0.25 shows as 25; otherwise v is the amount itself.
        if (x.wh == 1)
            x.Key("EE_RELATIVE_MANPOWER", x.sign, TruncateToInt(x.v * 100.0));
        else
            x.Key("EE_MANPOWER", x.sign, tv);
        return true;
    case 17:
        if (const char* name = EventName(x.w))
            x.Key("EE_TRIGGER", name);
        else
            x.Clear();
        return true;
    case 18: {
        const char* name = EventName(x.w0);
        // A where value below 0 as read means the player's own country.
        const char* country = CountryObjectName(x.wr0 >= 0 ? x.wr : int32_t(x.player->GetIndex()));
        if (name && country)
            x.Key("EE_EVENT", name, country, x.wh0);
        else
            x.Clear();
        return true;
    }
    case 23: case 24: case 25: case 26:
    case 310: case 311: case 312: case 313: case 314: case 315: case 316: case 317:
        for (const CoreRow& row : kCoreRows)
            if (row.code == c.GetType())
                DescribeCore(x, row);
        return true;
    case 27: DescribeSecede(x, "EE_SECEDE", ProvinceName(tv)); return true;
    case 28: DescribeSecede(x, "EE_SECEDE_AREA", AreaName(tv)); return true;
    case 29: DescribeSecede(x, "EE_SECEDE_REGION", RegionName(tv)); return true;
    // Uses the same text as 27 but has no special which values, so -1 and -2 simply find no
    // country and empty the row.
    case 30: {
        const char* place = ProvinceName(tv);
        const char* to = CountryObjectName(x.w);
        if (place && to)
            x.Key("EE_SECEDE", place, to);
        else
            x.Clear();
        return true;
    }
    case 39: case 43: x.Clear(); return true;
    case 42: {
        const std::string name = ScenarioName(c.GetText());
        x.Key("EE_CHANGE_CAMPAIGN", name.c_str());
        return true;
    }
    case 56:
        x.Key("EE_BELLIGERENCE", Safe(GetCountryName(x.w0 == 0 ? int32_t(x.player->GetIndex()) : x.w)), x.sign, x.v);
        return true;
    case 60: x.Key("EE_LEADER_SKILL", Safe(LeaderName(RegisteredLeader(x.w))), nv); return true;
    case 61:
        // A leader who can't be found has a text of its own here, while row 60 keeps its text and
        // leaves the name blank.
        if (const char* name = LeaderName(RegisteredLeader(x.w)))
            x.Key("EE_ADD_LEADER_SKILL", name, nv);
        else
            x.Key("EE_ADD_LEADER_SKILL_R", nv);
        return true;
    // The technology's id is in v, rounded, and the country is in w.
    case 66: x.Key("EE_STEAL_TECH", Safe(TechnologyName(nv)), Safe(GetCountryName(x.w))); return true;
    case 70:
        if (const char* name = LeaderName(RegisteredLeader(x.w)))
            x.Key("EE_LEADER_LOY", name);
        else
            x.Clear();
        return true;
    case 71:
        if (const char* name = MinisterName(x.w))
            x.Key("EE_MINISTER_LOY", name);
        else
            x.Clear();
        return true;
    case 72: x.Key("EE_SET_LEADER_LOY", Safe(LeaderName(RegisteredLeader(x.w))), nv); return true;
    case 73:
        if (const char* name = MinisterName(x.w))
            x.Key("EE_SET_MINISTER_LOY", name, nv);
        else
            x.Clear();
        return true;
    case 79: {
        static const char* const cargoKeys[] = {"RESOURCE_OIL", "RESOURCE_METAL", "RESOURCE_ENERGY",
                                                "RESOURCE_RARE_MATERIALS", "RESOURCE_SUPPLY"};
        char cargo[kScratchSize] = {};
        // wh is a set of bits in the order of cargoKeys. wh = 5 has bits 0 and 2, so it lists oil
        // and energy with a comma between them.
        for (int bit = 0; bit < 5; ++bit) {
            if (!(x.wh & (1 << bit)))
                continue;
            // A separator goes in only after a first entry. strncat writes its terminator beyond
            // the count it is given, hence the extra - 1 in both calls.
            if (cargo[0])
                std::strncat(cargo, ", ", sizeof cargo - std::strlen(cargo) - 1);
            std::strncat(cargo, TextDB.GetText(cargoKeys[bit]), sizeof cargo - std::strlen(cargo) - 1);
        }
        const char* from = ProvinceName(x.w);
        const char* to = ProvinceName(tv);
        if (from && to)
            x.Key("EE_N_CONVOY", cargo, from, to);
        else
            x.Clear();
        return true;
    }
    case 99:
        if (c.GetWhichGivenKind() != 0)
            x.Key("EE_WAR_ENTRY", Safe(GetCountryName(x.w)), nv);
        else
            x.Key("EE_WAR_ENTRY_US", nv);
        return true;
    case 103:
    case 104: {
        // w is the object's kind and v its number. For 103 only -1 is ruled out here, but
        // DynamicAt refuses the other negative kinds, so both codes end with null for them.
        const CUnit* unit = (c.GetType() == 103 ? x.w != -1 : x.w >= 0) ? DynamicAt<CUnit>(x.w, x.v) : nullptr;
        const char* name = unit ? unit->GetName() : "-1";
        if (c.GetType() == 103)
            x.Key("EE_SWITCH_ALLEGIANCE", name, Safe(GetCountryName(x.wr)));
        else
            x.Key("EE_DELETE_UNIT", name);
        return true;
    }
    case 119: DescribeBuildFigure(x, true); return true;
    case 120: DescribeBuildFigure(x, false); return true;
    case 141: {
        const int16_t model = int16_t(tv);
        const char* name = nullptr;
        // The range is checked on tv, not on the narrowed model: 65536 would become 0 in 16 bits
        // and show the name of model 0. An invalid model leaves the name blank.
        if (x.w >= 0 && tv >= 0 && tv <= INT16_MAX)
            name = c.IsBrigade() ? x.player->GetBrigadeModelName(uint32_t(x.w), model)
                                 : x.player->GetDivisionModelName(uint32_t(x.w), model);
        x.Literal("%s %s: %s", c.IsBrigade() ? BrigadeShortName(x.w) : DivisionShortName(x.w),
                  TextDB.GetText("EE_NEW_MODEL"), Safe(name));
        return true;
    }
    case 142:
    case 143:
        x.Literal("%s: %s", TextDB.GetText(c.GetType() == 142 ? "EE_ACTIVATE_UNIT_TYPE" : "EE_DEACTIVATE_UNIT_TYPE"),
                  c.IsBrigade() ? BrigadeShortName(x.w) : DivisionShortName(x.w));
        return true;
    case 145: x.Key("EE_ALLOW_BUILDING", Safe(GetProvinceBuildingText(x.w))); return true;
    case 147:
        // Only 0 and 1 may be turned into a ConvoyKind; other values leave the name empty.
        x.Key("EE_CONVOY_PROD_MOD", x.w >= 0 && x.w <= 1 ? Safe(GetConvoyKindText(ConvoyKind(x.w))) : "", x.v);
        return true;
    case 159: {
        char number[64];
        WriteFiveDigits(x.v, number, sizeof number);
        x.Literal("%s %s: %s", TextDB.GetText("EE_INDUSTRIAL_MULTIPLIER"), GetWhichTypeName(x.w), number);
        return true;
    }
    case 160: {
        const char* key = nullptr;
        switch (x.w) {
        case 7: key = "EE_PROD_EFF_TOTAL"; break;
        case 8: key = "EE_PROD_EFF_SUPPLIES"; break;
        case 15: key = "EE_PROD_EFF_IC"; break;
        case 16: key = "EE_PROD_EFF_OIL"; break;
        case 17: key = "EE_PROD_EFF_ENERGY"; break;
        case 18: key = "EE_PROD_EFF_RARE_MATERIALS"; break;
        case 19: key = "EE_PROD_EFF_METAL"; break;
        case 20: key = "EE_PROD_EFF_MONEY"; break;
        default: break;
        }
        x.Literal("%s: %+.2f\\%%", key ? TextDB.GetText(key) : "Unknown Which Type", x.v);
        return true;
    }
    case 215:
        if (const char* name = TechnologyName(x.w))
            x.Literal("%s:\n %s", TextDB.GetText("EE_DEACTIVATE_TECH"), name);
        else
            x.Clear();
        return true;
    case 221: case 222: case 223: case 224: case 280: case 281: {
        const CDivision* d = DynamicAt<CDivision>(x.w, x.v);
        if (!d) {
            x.Clear();
            return true;
        }
        const char* name = d->name.c_str();
        // The command gives the loss as a positive number and the line shows the change, so 5
        // becomes -5 and -5 becomes +5. INT32_MIN can't be negated and is capped.
        const int32_t change = x.wr == INT32_MIN ? INT32_MAX : -x.wr;
        const char* plus = change > 0 ? "+" : "";
        switch (c.GetType()) {
        case 221: x.Key("EE_DAMAGE_DIVISION", name, plus, change); break;
        case 222:
            // A division without an owner shows nothing for this code; the neighbouring codes
            // don't look at the owner.
            if (!d->owner)
                x.Clear();
            else
                x.Key("EE_REMOVE_DIVISION", name);
            break;
        case 223:
            // For this code wr is a province id, so the change computed above is not used.
            if (const char* place = ProvinceName(x.wr))
                x.Key("EE_ACTIVATE_DIVISION", name, place);
            else
                x.Clear();
            break;
        case 224: x.Key("EE_DISORG_DIVISION", name, plus, change); break;
        case 280: x.Key("EE_LOCK_DIVISION", name); break;
        default: x.Key("EE_UNLOCK_DIVISION", name); break;
        }
        return true;
    }
    case 233:
    case 235:
        // The direction is told by the name and not by a sign: v = -2 shows 2 with the slider's
        // right-hand name, v = 2 shows 2 with the left-hand one.
        x.Key("EE_DOMESTIC", AbsInt(nv),
              Safe(x.v < 0.0 ? GetPolicySliderRightName(x.w) : GetPolicySliderLeftName(x.w)));
        // The slider counts from 0 and is shown from 1. It is appended, so it must follow the Key
        // call, which writes from the start of the buffer.
        x.AppendKey("EE_DOMESTIC_CURRENT", int32_t(x.player->GetPolicySlider(uint32_t(x.w))) + 1);
        return true;
    case 234:
        x.Key("EE_SET_DOMESTIC", Safe(GetPolicySliderLeftName(x.w)), nv);
        x.AppendKey("EE_DOMESTIC_CURRENT", int32_t(x.player->GetPolicySlider(uint32_t(x.w))) + 1);
        return true;
    case 239: {
        // A which value of 0 or less stands for the player's own country.
        const char* leader = x.w > 0 ? Safe(GetCountryName(x.w)) : x.player->GetName();
        if (x.wr0 == 0)
            x.Key("EE_ALLIANCE_LEADER", leader, TextDB.GetText("MIN_ALLIANCE_STRING"));
        else if (x.wr0 >= 1 && x.wr0 <= 3)
            x.Key("EE_ALLIANCE_LEADER", leader, FactionName(x.wr0));
        else
            x.Clear();
        return true;
    }
    case 240:
        if (x.wr0 >= 1 && x.wr0 <= 3)
            x.Key("EE_ALLIANCE_NAME", FactionName(x.wr0), c.GetText());
        else
            x.Clear();
        return true;
    case 243:
        // Two sides of the same text: with wh at 1 the line opens with the country in w and names
        // the player, otherwise it names the country in w alone.
        if (x.wh == 1) {
            x.Literal("%s: ", Safe(GetCountryName(x.w)));
            x.AppendKey("EE_END_ACCESS", x.player->GetName());
        } else {
            x.Key("EE_END_ACCESS", Safe(GetCountryName(x.w)));
        }
        return true;
    case 247:
    case 248: {
        const char* name = CountryObjectName(x.w);
        // The player stands in only when which was read as -1. Any other id without a country
        // empties the row.
        if (!name && x.w0 == -1)
            name = x.player->GetName();
        if (name)
            x.Key(c.GetType() == 247 ? "EE_TRANSPORT_POOL" : "EE_ESCORT_POOL", name, tv);
        else
            x.Clear();
        return true;
    }
    case 251: {
        const char* a = CountryObjectName(x.w);
        const char* b = CountryObjectName(x.wr);
        if (!a || !b) {
            x.Clear();
            return true;
        }
        x.Key("EE_NON_AGGRESSION", a, b);
        if (x.wh0 > 0)
            AppendExpiry(x, x.wh);
        return true;
    }
    case 254: {
        const char* a = CountryObjectName(x.w);
        const char* b = CountryObjectName(x.wr);
        if (!a || !b) {
            x.Clear();
            return true;
        }
        // A local offer, built only to borrow its description; it is never handed to the game. The
        // amounts enter with their sign turned, so oil of 10 in the command goes in as -10.
        CTradeOffer offer;
        offer.flag = 1;
        offer.oil = -c.GetOil();
        offer.energy = -c.GetEnergy();
        offer.metal = -c.GetMetal();
        offer.rare_materials = -c.GetRareMaterials();
        offer.money = -c.GetMoney();
        offer.supplies = -c.GetSupplies();
        const std::string text = offer.GetDescription();
        x.Key("EE_TRADE_DEAL", a, b, text.c_str());
        if (x.wh > 0)
            AppendExpiry(x, x.wh);
        return true;
    }
    case 255:
        // The key already tells the direction, so the amount is shown without its sign.
        x.Key(x.v < 0.0 ? "EE_TRADE_RESOURCE_NEG" : "EE_TRADE_RESOURCE_POS", AbsInt(tv), GetResourceName(x.w));
        return true;
    case 265: {
        const int16_t model = int16_t(tv);
        const char* name = nullptr;
        if (x.w >= 0 && tv >= 0 && tv <= INT16_MAX)
            name = c.IsBrigade() ? x.player->GetBrigadeModelName(uint32_t(x.w), model)
                                 : x.player->GetDivisionModelName(uint32_t(x.w), model);
        x.Key("EE_SCRAP_MODEL", c.IsBrigade() ? BrigadeShortName(x.w) : DivisionShortName(x.w), Safe(name));
        return true;
    }
    case 273: {
        const char* place = "";
        if (x.w > 0)
            place = ProvinceName(x.w);
        else if (x.w0 == -4)
            place = TextDB.GetText("ORVPP_NUCLEAR_REACTOR");
        if (!place)
            x.Clear();
        else
            x.Key("EE_ADD_PROV_RESOURCE", GetResourceName(x.wr), place, x.v);
        return true;
    }
    case 278: {
        const CWeatherPattern* pattern = DynamicAt<CWeatherPattern>(x.w, x.v);
        // The first province in the pattern's list supplies both the weather and the name, so a
        // pattern without provinces shows nothing.
        const CProvince* p = pattern && pattern->provinces.head ? ProvinceAt(pattern->provinces.head->value) : nullptr;
        if (p)
            x.Key("EE_END_PATTERN", Safe(GetWeatherTypeName(p->weather)), p->GetName());
        else
            x.Clear();
        return true;
    }
    case 289: {
        bool on = false;
        // Guards the three arrays below, which are read at w. When w is out of range no comparison
        // is made, and the option is described as a change.
        const bool known = x.w >= 0 && x.w <= 5 && x.wh >= 5 && x.wh <= 7;
        if (known) {
            if (x.wh == 5)
                on = x.player->import_wanted[x.w] != 0;
            else if (x.wh == 6)
                on = x.player->export_allowed[x.w] != 0;
            else
                on = x.player->stockpile_flags[x.w] != 0;
        }
        const bool wanted = x.v != 0.0;
        // Asking for the state an option already has changes nothing, and the line says so. The
        // comparison is with the player's own settings.
        if (!(x.wh >= 5 && x.wh <= 7) || (known && on == wanted))
            x.Key("EE_NO_EFFECT");
        else
            x.Key("EE_AUTO_TRADE_OPTION_CHANGE", WhenText(x.wh), GetResourceName(x.w),
                  TextDB.GetText(wanted ? "FEOPT_ON" : "FEOPT_OFF"));
        return true;
    }
    case 291: {
        const char* a = CountryObjectName(x.w);
        const char* b = CountryObjectName(x.wr);
        if (!a || !b)
            x.Clear();
        else
            x.Key(x.v == 1.0 ? "EE_MILITARY_CONTROL" : "EE_END_MILITARY_CONTROL", a, b);
        return true;
    }
    case 292:
    case 294:
        if (const char* name = CountryObjectName(x.wr))
            x.Key(c.GetType() == 292 ? "EE_CHANGE_FLAG_EXT" : "EE_CHANGE_COUNTRY_NAME", name);
        else
            x.Key("EE_NO_EFFECT");
        return true;
    case 293: DescribeEmbargo(x); return true;
    // v is a fraction of full strength here, so 0.5 shows as 50. wh0 as read tells setting from
    // adding.
    case 295: x.Key(x.wh0 == 0 ? "EE_SET_UNIT_STR" : "EE_ADD_UNIT_STR", x.v * 100.0, StrengthName(x)); return true;
    case 296:
        if (tv > 0)
            x.Key("EE_DEMOBILIZE_1", StrengthName(x), tv);
        else
            x.Key("EE_DEMOBILIZE_2", StrengthName(x), AbsInt(tv));
        return true;
    case 297: {
        // Two choices give four texts: wh at 0 picks the pair 1 and 2, any other wh the pair 3 and
        // 4, and wr at 0 takes the even one of the pair.
        const char* key = x.wh == 0 ? (x.wr == 0 ? "EE_STRENGTH_CAP_2" : "EE_STRENGTH_CAP_1")
                                    : (x.wr == 0 ? "EE_STRENGTH_CAP_4" : "EE_STRENGTH_CAP_3");
        x.Key(key, StrengthName(x), x.v);
        return true;
    }
    case 304: {
        // Stays empty unless wr names a country, so the text can take the prefix in every case
        // without a second key.
        char owner[kScratchSize] = {};
        if (x.wr > 0)
            FormatText(owner, sizeof owner, "%s: ", CountryOrTagName(x.wr));
        const char* placeName = "";
        const char* placeKind = "";
        // wh tells which kind of place the number in v belongs to. An unknown wh leaves both place
        // texts empty, and the row is still shown.
        switch (x.wh) {
        case 0: placeKind = TextDB.GetText("EE_PROVINCE"); placeName = Safe(ProvinceName(tv)); break;
        case 1: placeKind = TextDB.GetText("EE_AREA"); placeName = AreaName(tv); break;
        case 2: placeKind = TextDB.GetText("EE_REGION"); placeName = RegionName(tv); break;
        case 3: placeKind = TextDB.GetText("EE_CONTINENT"); placeName = ContinentName(tv); break;
        default: break;
        }
        x.Key("EE_REMOVE_UNITS", owner, StrengthName(x), placeName, placeKind);
        return true;
    }
    case 308:
    case 309: {
        const bool max = c.GetType() == 308;
        const char* key = max ? "EE_DIG_IN_MAX_LEVEL" : "EE_DIG_IN_DAILY_INCREASE";
        const char* setKey = max ? "EE_DIG_IN_MAX_LEVEL_SET" : "EE_DIG_IN_DAILY_INCREASE_SET";
        if (x.wh == 0)
            x.Key(key, x.v);
        else if (x.wh == 1)
            x.Key(setKey, x.v);
        else if (x.wh == 2)
            x.Key(setKey, double(CountryConstant(max ? 43 : 44)));
        else
            x.Clear();
        return true;
    }
    default: return false;
    }
}

void Describe(const CEventCommand& command, char* out, size_t capacity)
{
    if (!out || capacity == 0)
        return;
    // Written before any early return, so the caller gets an empty string and not old buffer
    // contents when nothing is shown.
    out[0] = '\0';
    // The point of view is the local human's country; a machine without one shows nothing.
    CCountry* player = LocalPlayerCountry();
    if (!player)
        return;
    // What a screen shows moves none of the game's draws.
    CSharedChanceDraws shownOnly;
    // The trigger may draw chances, so it is evaluated only after shownOnly exists, and that
    // object lives until this function returns. A trigger that fails for the player leaves the
    // line empty.
    if (command.hasTrigger && !const_cast<CTriggerAnd&>(command.trigger).Evaluate(player))
        return;
    const double v = command.GetValue();
    Context x{command, player, out, capacity, v,
              command.GetWhich(), command.GetWhen(), command.GetWhere(),
              command.GetWhichAsRead(), command.GetWhenAsRead(), command.GetWhereAsRead(),
              v > 0.0 ? "+" : "", RoundHalfEven(v) > 0 ? "+" : ""};
    const int32_t type = command.GetType();
    // The tables are searched first, in the order plain, model, modifier, and the first match ends
    // the search. A code listed in one of them never reaches its case in DescribeByHand.
    for (size_t i = 0; i < PlainRowCount; ++i)
        if (PlainRows[i].code == type) {
            DescribePlain(x, PlainRows[i]);
            return;
        }
    for (size_t i = 0; i < ModelRowCount; ++i)
        if (ModelRows[i].code == type) {
            DescribeModel(x, ModelRows[i]);
            return;
        }
    for (size_t i = 0; i < ModifierRowCount; ++i)
        if (ModifierRows[i].code == type) {
            DescribeModifier(x, ModifierRows[i]);
            return;
        }
    // Only a code with neither a table row nor a case gets the placeholder; a row that was emptied
    // on purpose stays empty.
    if (!DescribeByHand(x))
        CopyCut(out, capacity, kNotDescribed);
}

}  // namespace
}  // namespace describe

// A null buffer or a capacity of 0 is left untouched. The buffer gets an empty string when there
// is no local player country or when the command's trigger fails for it.
void DescribeEventCommand(const CEventCommand& command, char* out, size_t capacity)
{
    describe::Describe(command, out, capacity);
}
