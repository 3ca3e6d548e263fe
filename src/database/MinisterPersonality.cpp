/*
 * Reads the minister personalities from their script, rates each with a number, writes a readable
 * text of its effects and finds personalities by id or name. LoadMinisterPersonalities puts each
 * one into GlobalData.personalities and lets it read its own block, where every command is read,
 * completed with defaults and then checked. The type, which and when codes of a command are
 * positions in the keyword tables, and the check, the rating and the effects text all branch on
 * these same numbers. Rating and effects text work on loaded commands, so they come after loading.
 * The list owns the personalities, and a separate pointer marks the generic one, which has to be
 * reset before the list is emptied.
 */
#include "database/MinisterPersonality.h"

#include <strings.h>

#include <cstring>
#include <string>

#include "core/Format.h"
#include "core/Log.h"
#include "core/ModFolder.h"
#include "core/Rounding.h"
#include "core/StatementReader.h"
#include "core/TextDB.h"
#include "country/diplomacy/DiplomaticCosts.h"
#include "database/GlobalData.h"
#include "database/UnitDatabase.h"
#include "platform/Files.h"
#include "scenario/ScriptHelpers.h"

namespace {

// The position of a keyword is the type code in the switches below: `research` is 0, `detection`
// 15, `stockpile` 19. Reordering the table would silently change what each case handles.
const char* const kCommandTypes[kMinisterCommandTypeUnset] = {
    "research",          "resource",      "production",       "province",       "unit",
    "extra",             "diplomacy_chances", "diplomacy_cost", "intelligence_chances", "intelligence_cost",
    "intelligence_report", "intelligence_network", "leader_skill", "dissent",      "tc_mod",
    "detection",         "belligerence",  "populationgrowth", "supply_consumption", "stockpile"};

// Positions must agree with the kN constants below, for example `national` at 7 and `speed` at 15.
// The first six, 0..5, are the conditions that only the two diplomacy types accept.
const char* const kCommandWhens[kMinisterCommandWhenUnset] = {
    "weak_target", "same_alignment", "opposite_alignment", "democracies", "dictatorships", "close_government_type",
    "non_national", "national", "all", "time", "cost", "organisation", "morale", "attack", "defence", "speed",
    "war", "peace"};

// The position is the which code. Too many entries do not compile; too few leave null pointers at
// the end, which IndexOfText steps over.
const char* const kCommandWhiches[kMinisterWhichCount] = {
#include "database/MinisterWhich.inc"
};
static_assert(sizeof kCommandWhiches / sizeof kCommandWhiches[0] == kMinisterWhichCount);

// One row of up to four wrong spellings for the same personality, with null in unused places;
// `substitute` is the key to look for instead.
struct MisspeltName {
    const char* names[4];
    const char* substitute;
};
const MisspeltName kMisspeltNames[] = {
#include "database/MisspeltPersonalities.inc"
};
// The array takes its size from the included rows, so this catches a row added or removed without
// changing the count.
static_assert(sizeof kMisspeltNames / sizeof kMisspeltNames[0] == kMisspeltPersonalityCount);

// The position is the post number 0..9, the same numbering that ministers use for their position.
const char* const kPostKeywords[10] = {"HeadOfState", "HeadOfGovernment", "ForeignMinister", "ArmamentMinister",
                                       "MinisterOfSecurity", "MinisterOfIntelligence", "ChiefOfStaff",
                                       "ChiefOfArmy", "ChiefOfNavy", "ChiefOfAir"};

// Which and when codes by name, for the tables below.
enum : int32_t {
    // Some codes mean different things by command type. 35 and 40 are research areas for type 0
    // but division types for type 4; 21 is a production share for type 2 and a report target for
    // type 10; 10 is a research area and also a stockpile kind.
    kWAll = 0, kWLand = 1, kWNavy = 2, kWAir = 3, kWConvoy = 4, kWPeace = 6, kWWar = 7,
    kWNaval = 8, kWAirDoctrines = 14, kWOil = 15, kWMoney = 19, kWConsumer = 20, kWProduction = 21,
    kWSupplies = 22, kWReinforcement = 23, kWUpgrading = 24, kWIc = 25, kWRocketTest = 34,
    kWInfantry = 35, kWArmor = 40, kWLastDivision = 174, kWFirstBrigade = 175, kWLastBrigade = 313,
    kWIndustry = 10, kWAlliance = 314, kWDeclareWar = 315, kWInfluence = 321, kWAskAccess = 322,
    kWAssumeControl = 325, kWDemandTerritory = 330, kWTrade = 331, kWOfferNap = 332, kWSueForPeace = 337,
    kWLastDiplo = 340, kWFirstSpy = 341, kWLastSpy = 349, kWSendSpy = 350, kWDecreaseFounding = 351,
    kWDailyMaintenance = 352,
};
enum : int32_t {
    kNNonNational = 6, kNNational = 7, kNAll = 8, kNTime = 9, kNCost = 10, kNOrganisation = 11, kNMorale = 12,
    kNAttack = 13, kNDefence = 14, kNSpeed = 15, kNWar = 16, kNPeace = 17,
};
constexpr int32_t kWUnset = kMinisterCommandWhichUnset;
constexpr int32_t kNUnset = kMinisterCommandWhenUnset;

// Returns the position of the first entry equal to the token, ignoring letter case. A null token,
// or one that is not in the table, gives `none`.
int32_t IndexOfText(const char* const* table, int32_t count, const char* token, int32_t none)
{
    if (!token)
        return none;
    for (int32_t i = 0; i < count; ++i)
        if (table[i] && strcasecmp(table[i], token) == 0)
            return i;
    return none;
}

// The caller owns the copy and must release it with delete[].
char* DupText(const char* text)
{
    const size_t n = std::strlen(text);
    char* copy = new char[n + 1];
    std::memcpy(copy, text, n + 1);
    return copy;
}

// Replaces an owned string. The old text is freed before the new one is copied, so `text` must not
// point into `field`. A null text is stored as an empty string, which leaves the field non-null
// afterwards.
void ReplaceText(char*& field, const char* text)
{
    delete[] field;
    field = DupText(text ? text : "");
}

/** The localised text of a key, or the key itself. */
const char* LocalisedOrKey(const char* key)
{
    // The pointer is borrowed from TextDB or from the caller; both uses below copy it at once
    // through ReplaceText.
    const char* text = TextDB.Find(key);
    return text ? text : key;
}

/** The next statement of a block: 1 a statement, 0 the closing brace (consumed), -1 the end. */
int32_t NextPersonalityStatement(CStatementReader& reader)
{
    for (;;) {
        const int32_t r = reader.ReadStatement();
        if (r == 0) {
            // ReadStatement stops in front of the brace. Without this step, the enclosing block
            // would meet the same brace and take it for its own end.
            reader.Next();
            return 0;
        }
        if (r == 1 || r == -1)
            return r;
    }
}

// Stands in until a script names a generic personality. It is a static object outside the list, so
// emptying the list does not delete it and GenericPersonality never has to be null.
MinisterPersonality DefaultGenericPersonality;
MinisterPersonality* GenericPersonality = &DefaultGenericPersonality;

bool CodeInRange(int32_t v, int32_t lo, int32_t hi) { return v >= lo && v <= hi; }

}  // namespace

int32_t GetMinisterCommandType(const char* token)
{
    return IndexOfText(kCommandTypes, kMinisterCommandTypeUnset, token, kMinisterCommandTypeUnset);
}

int32_t GetMinisterCommandWhen(const char* token)
{
    return IndexOfText(kCommandWhens, kMinisterCommandWhenUnset, token, kMinisterCommandWhenUnset);
}

int32_t GetMinisterCommandWhich(const char* token)
{
    return IndexOfText(kCommandWhiches, kMinisterWhichCount, token, kMinisterCommandWhichUnset);
}

// The reverse of GetMinisterCommandWhich; a code outside the table gives null.
const char* GetMinisterCommandWhichKeyword(int32_t code)
{
    return code >= 0 && code < kMinisterWhichCount ? kCommandWhiches[code] : nullptr;
}

MinisterPersonality* GetGenericPersonality() { return GenericPersonality; }

// Stores the pointer without taking ownership. Null restores the built-in default.
void SetGenericPersonality(MinisterPersonality* personality)
{
    GenericPersonality = personality ? personality : &DefaultGenericPersonality;
}

// --- Commands ---

int32_t MinisterCommand::Read(CStatementReader& reader)
{
    // Reads up to and including the closing brace and returns 0, also at the end of the file. A
    // bad type, which, when or value returns -2 at once, with the rest of the block unread.
    CLinkedList<int32_t> seen;
    for (;;) {
        const int32_t r = NextPersonalityStatement(reader);
        if (r <= 0)
            return 0;
        reader.NoteSection(seen);
        const char* key = reader.lhs.text;
        if (strcasecmp(key, "type") == 0) {
            type = GetMinisterCommandType(reader.rhs.text);
            if (type == kMinisterCommandTypeUnset) {
                reader.ReportError("Unknown minister command (type).");
                return -2;
            }
        } else if (strcasecmp(key, "which") == 0) {
            // A number is refused here even if it would be a valid code: which targets must be
            // written as keywords.
            which = ValueIsNumber(reader) ? kWUnset : GetMinisterCommandWhich(reader.rhs.text);
            if (which == kWUnset) {
                reader.ReportError("Unknown minister command (which).");
                return -2;
            }
        } else if (strcasecmp(key, "when") == 0) {
            when = GetMinisterCommandWhen(reader.rhs.text);
            if (when == kNUnset) {
                reader.ReportError("Unknown minister command (when).");
                return -2;
            }
        } else if (strcasecmp(key, "value") == 0) {
            if (!ValueIsNumber(reader)) {
                reader.ReportError("Wrong value in minister command.");
                return -2;
            }
            double read = TextToReal(reader.rhs.text);
            // No command's value comes near this; one beyond would overflow what it changes.
            constexpr double kLimit = 100000.0;
            // The value is limited rather than refused: 250000 is logged, counted as an error and
            // read on as 100000.
            if (read < -kLimit || read > kLimit) {
                const double used = read > 0.0 ? kLimit : -kLimit;
                LogDebug("\tERROR : Minister command value %.64s out of %g to %g in %s, line %d; %g is used!\n",
                         reader.rhs.text, -kLimit, kLimit, reader.FileName(), reader.MessageLine(), used);
                ++ExternalErrorCount;
                read = used;
            }
            value = static_cast<float>(read);
        } else {
            // An unknown key is reported and its block skipped, and reading goes on. It ends the
            // command only when the block cannot be skipped.
            reader.ReportError("Unknown lhs (commands) in minister_personalities.txt.");
            if (ValueIsBlock(reader) && !SkipScriptBlock(reader))
                return -2;
        }
    }
}

// Fills in codes the script left out, according to the type, so that the check, the rating and the
// text meet complete commands. It must run before IsValid. Types without a case here either forbid
// both codes or need an explicit which.
void MinisterCommand::ApplyDefaults()
{
    // Both flags are taken before anything changes, so filling in one code does not affect whether
    // the other counts as left out.
    const bool whichUnset = which == kWUnset;
    const bool whenUnset = when == kNUnset;
    switch (type) {
    case 0:
        if (whichUnset) which = kWAll;
        if (whenUnset) when = kNTime;
        break;
    case 1:
    case 10:
        if (whichUnset) which = kWAll;
        break;
    case 2:
        if (whichUnset) which = kWProduction;
        // Only the production share itself is split into national and foreign. For supplies or
        // consumer goods the when code must stay unset, or IsValid would refuse the command.
        if (whenUnset && which == kWProduction) when = kNNational;
        break;
    case 3:
    case 5:
    case 7:
    case 19:
        if (whichUnset) which = kWAll;
        if (whenUnset) when = kNAll;
        break;
    case 4:
        // A speed command keeps its which unset, as IsValid demands. A unit command with neither
        // code becomes which 0 and when 8, meaning time and cost of all units.
        if (whichUnset && when != kNSpeed) which = kWAll;
        if (whenUnset) when = kNAll;
        break;
    case 6:
        // There is no default which here, so a diplomacy chance that names no action fails the
        // check.
        if (whenUnset) when = kNAll;
        break;
    case 8:
    case 9:
        if (whichUnset) which = kWAll;
        if (whenUnset) when = kNNonNational;
        break;
    case 11:
        // This type takes either a which or a when, not both. Only when both are missing is the
        // first form chosen, for all costs.
        if (whichUnset && whenUnset) which = kWAll;
        break;
    case 17:
        if (whenUnset) when = kNNational;
        break;
    default:
        break;
    }
}

// Tells whether the codes fit the type; it expects ApplyDefaults to have run. A zero value is
// refused for every type.
bool MinisterCommand::IsValid() const
{
    if (value == 0.0f)
        return false;
    const int32_t w = which;
    const int32_t n = when;
    switch (type) {
    case 0:
        // Nine research areas are allowed: codes 8..14, plus infantry 35 and armor 40.
        return (w == kWAll || CodeInRange(w, kWNaval, kWAirDoctrines) || w == kWInfantry || w == kWArmor) &&
               (n == kNTime || n == kNCost);
    case 1:
        return (w == kWAll || CodeInRange(w, kWOil, kWMoney)) && n == kNUnset;
    case 2:
        if (w == kWProduction)
            return n == kNNonNational || n == kNNational;
        return (w == kWConsumer || w == kWSupplies || w == kWReinforcement || w == kWUpgrading) && n == kNUnset;
    case 3:
        return (w == kWAll || CodeInRange(w, kWIc, kWRocketTest)) && (n == kNAll || n == kNTime || n == kNCost);
    case 4:
        // Without a target, only speed is valid. With a target, the when codes stop at defence,
        // 14, so speed for a named unit is refused.
        if (w == kWUnset)
            return n == kNSpeed;
        return (CodeInRange(w, kWAll, kWAir) || CodeInRange(w, kWInfantry, kWLastDivision)) &&
               (n == kNAll || CodeInRange(n, kNTime, kNDefence));
    case 5:
        return (CodeInRange(w, kWAll, kWAir) || CodeInRange(w, kWFirstBrigade, kWLastBrigade)) && CodeInRange(n, kNAll, kNDefence);
    case 6:
        return (w == kWAlliance || w == kWInfluence || w == kWAskAccess || w == kWAssumeControl ||
                w == kWDemandTerritory || w == kWTrade || w == kWOfferNap || w == kWSueForPeace) &&
               (CodeInRange(n, 0, 5) || n == kNAll);
    case 7:
        // Unlike the chances above, costs may also be `national`, and every action from 315 to 340
        // is allowed rather than a picked few.
        return (w == kWAll || CodeInRange(w, kWDeclareWar, kWLastDiplo)) && (CodeInRange(n, 0, 5) || n == kNNational || n == kNAll);
    case 8:
    case 9:
        return (w == kWAll || CodeInRange(w, kWFirstSpy, kWLastSpy)) && (n == kNNonNational || n == kNNational);
    case 10:
        // Reports are the one type with a limit on the value itself: -10 to 10, both included.
        return (w == kWAll || w == kWLand || w == kWNavy || w == kWProduction) && n == kNUnset && value >= -10.0f &&
               value <= 10.0f;
    case 11:
        if (w == kWUnset)
            return n == kNNonNational || n == kNNational || n == kNAll;
        return (w == kWAll || w == kWSendSpy || w == kWDecreaseFounding || w == kWDailyMaintenance) && n == kNUnset;
    case 12:
    case 13:
    case 14:
    case 18:
        // These types have no target and no condition, so writing either one in the script makes
        // the command invalid.
        return w == kWUnset && n == kNUnset;
    case 15:
        return (w == kWLand || w == kWNavy || w == kWConvoy) && n == kNUnset;
    case 16:
        return (w == kWPeace || w == kWWar || w == kWDeclareWar) && n == kNUnset;
    case 17:
        return w == kWUnset && (n == kNNonNational || n == kNNational);
    case 19:
        return (w == kWAll || w == kWIndustry || w == kWSupplies) && (n == kNAll || n == kNWar || n == kNPeace);
    default:
        return false;
    }
}

// --- Personalities ---

MinisterPersonality::~MinisterPersonality()
{
    // The list holds plain pointers to commands created in Read, so they are deleted here. Strings
    // that were never set are null, which delete[] accepts.
    for (auto* n = commands.head; n; n = n->next)
        delete n->value;
    delete[] keyName;
    delete[] name;
    delete[] description;
    delete[] effectsText;
}

// Limits the number to -1..10000, so a sum of -250 is stored as -1.
void MinisterPersonality::SetValue(int32_t newValue)
{
    value = newValue < -1 ? -1 : (newValue > 10000 ? 10000 : newValue);
}

void MinisterPersonality::SetEffectsText(const char* text) { ReplaceText(effectsText, text); }

// Returns 0 at the closing brace or the end of the file and -2 on an error that ends the block
// early. What was read before the error stays in the object.
int32_t MinisterPersonality::Read(CStatementReader& reader)
{
    CLinkedList<int32_t> seen;
    for (;;) {
        const int32_t r = NextPersonalityStatement(reader);
        if (r <= 0)
            return 0;
        const char* key = reader.lhs.text;
        // A personality may have many commands, so this key is kept out of the list of sections
        // seen.
        if (strcasecmp(key, "command") != 0)
            reader.NoteSection(seen);
        if (strcasecmp(key, "id") == 0) {
            if (!ValueIsNumber(reader)) {
                reader.ReportError("Invalid ID for minister personality.");
                return -2;
            }
            const int32_t id = TextToInt(reader.rhs.text);
            // The loader adds the personality to the list before reading it, so it must pass over
            // itself, or every second `id` line would clash with the first.
            for (auto* n = GlobalData.personalities.head; n; n = n->next)
                if (n->value != this && n->value->number == id) {
                    reader.ReportError("Duplicated minister personality ID.");
                    return -2;
                }
            number = id;
        } else if (strcasecmp(key, "trait") == 0) {
            // Trait names are compared without case, as the later lookup does. Personalities that
            // have not read a trait yet have a null key and are skipped.
            for (auto* n = GlobalData.personalities.head; n; n = n->next)
                if (n->value != this && n->value->keyName && strcasecmp(n->value->keyName, reader.rhs.text) == 0) {
                    reader.ReportError("Duplicated minister personality name.");
                    return -2;
                }
            ReplaceText(keyName, reader.rhs.text);
        } else if (strcasecmp(key, "name") == 0) {
            // The translation is copied while reading, so the text database has to be filled
            // before the personalities are loaded.
            ReplaceText(name, LocalisedOrKey(reader.rhs.text));
        } else if (strcasecmp(key, "desc") == 0) {
            ReplaceText(description, LocalisedOrKey(reader.rhs.text));
        } else if (strcasecmp(key, "position") == 0) {
            // The ten post keywords ignore letter case, whereas `all` and `generic` below must be
            // lower case. A number is refused.
            const int32_t p = ValueIsNumber(reader) ? -1 : IndexOfText(kPostKeywords, 10, reader.rhs.text, -1);
            if (p >= 0) {
                post = p;
            } else if (std::strcmp(reader.rhs.text, "all") == 0) {
                post = kAnyGovernmentPosition;
            } else if (std::strcmp(reader.rhs.text, "generic") == 0) {
                post = kAnyGovernmentPosition;
                // The generic personality fits every post and becomes the shared fallback. If
                // several are marked so, the last one read is used.
                SetGenericPersonality(this);
                LogDebug("The generic minister personality is loaded and set.\n");
            } else {
                reader.ReportError("Unknown government position in minister_personalities.txt");
                return -2;
            }
        } else if (strcasecmp(key, "value") == 0) {
            if (!ValueIsNumber(reader)) {
                reader.ReportError("Wrong value for minister personality.");
                return -2;
            }
            // Stored without the limits of SetValue. Any value other than 0 keeps
            // ComputePersonalityValues from working one out.
            value = TextToInt(reader.rhs.text);
        } else if (strcasecmp(key, "command") == 0) {
            // Goes into the list before it is read, so the destructor frees it even when the block
            // turns out wrong.
            auto* command = new MinisterCommand();
            commands.AddTail(command);
            if (ValueIsBlock(reader))
                command->Read(reader);
            // The order matters: codes left out are filled in first, because IsValid refuses most
            // types that still have gaps.
            command->ApplyDefaults();
            if (!command->IsValid()) {
                reader.ReportError("Error in command for minister personality.");
                return -2;
            }
        } else {
            reader.ReportError("Unknown lhs in minister_personalities.txt");
            if (ValueIsBlock(reader) && !SkipScriptBlock(reader))
                return -2;
        }
    }
}

void LoadMinisterPersonalities()
{
    LogDebug("\nLoading minister personalities...\n");
    int32_t count = 0;
    const char* const path = "db\\ministers\\minister_personalities.txt";
    // A missing file is an empty list, not an error.
    const std::string modPath = std::string(ModFolder) + "\\" + path;
    // The file counts as present if either the mod folder or the game folder has it; the mod path
    // is tried only when a mod is set.
    const bool present = (ModFolder[0] && plat::GetFileInfo(modPath.c_str()).regular) || plat::GetFileInfo(path).regular;
    if (present) {
        CStatementReader reader(path, "r");
        if (reader.lexer && reader.lexer->file) {
            for (;;) {
                const int32_t r = reader.ReadStatement();
                if (r == -1)
                    break;
                // A closing brace outside any block ends the whole load.
                if (r == 0) {
                    reader.Next();
                    break;
                }
                if (r != 1)
                    continue;
                if (strcasecmp(reader.lhs.text, "minister") == 0 && ValueIsBlock(reader)) {
                    auto* personality = new MinisterPersonality();
                    // Added before reading, so the list owns it from the start. One that is
                    // refused halfway stays in the list and in the count.
                    GlobalData.personalities.AddTail(personality);
                    ++count;
                    if (personality->Read(reader) == -2)
                        // What the block still holds after the error is passed over as a whole.
                        SkipScriptBlock(reader);
                } else {
                    reader.ReportError("unknown lhs in tech file");
                    if (ValueIsBlock(reader) && !SkipScriptBlock(reader))
                        break;
                }
            }
        }
    }
    LogDebug("Loading minister personalities DONE. %d personalities loaded.\n\n", count);
}

void FreeMinisterPersonalities()
{
    // The generic pointer may refer to an element of the list, so it is reset before the elements
    // are deleted. Pointers returned earlier by the Find functions are invalid afterwards.
    SetGenericPersonality(nullptr);
    DeleteElements(GlobalData.personalities);
}

MinisterPersonality* FindPersonalityById(int32_t number)
{
    for (auto* n = GlobalData.personalities.head; n; n = n->next)
        if (n->value && n->value->number == number)
            return n->value;
    return nullptr;
}

// Exact lookup by trait key without regard to case, skipping personalities that have no key.
static MinisterPersonality* FindPersonalityByKey(const char* name)
{
    for (auto* n = GlobalData.personalities.head; n; n = n->next)
        if (n->value && n->value->keyName && strcasecmp(n->value->keyName, name) == 0)
            return n->value;
    return nullptr;
}

// Tries the name as given, then the table of known misspellings. Null comes back for a null name
// or when neither attempt finds a loaded personality.
MinisterPersonality* FindPersonalityByName(const char* name)
{
    if (!name)
        return nullptr;
    if (MinisterPersonality* found = FindPersonalityByKey(name))
        return found;
    const char* last = name;
    for (const MisspeltName& row : kMisspeltNames) {
        bool match = false;
        for (const char* misspelt : row.names)
            match = match || (misspelt && strcasecmp(misspelt, name) == 0);
        if (!match)
            continue;
        LogDebug("'%s' personality has been substituted with '%s'. Please correct it in all minister files!\n", name,
                 row.substitute);
        if (MinisterPersonality* found = FindPersonalityByKey(row.substitute))
            return found;
        // Remembers the corrected key, so the message below names what was last searched for. Only
        // the first matching row is tried.
        last = row.substitute;
        break;
    }
    LogDebug("Unable to find personality substitute for '%s'.\n", last);
    return nullptr;
}

// --- Value ---

static double CommandValueTerm(const MinisterCommand& c)
{
    const double v = static_cast<double>(c.value);
    const int32_t w = c.which;
    const int32_t n = c.when;
    switch (c.type) {
    case 0: {
        // Time weighs twice as much as cost, and `all` counts as the nine areas. A value of -0.1
        // on the time of all research gives -10, then -20, then 180.
        double x = 100.0 * v;
        if (n == kNTime)
            x *= 2.0;
        return w == kWAll ? -9.0 * x : -x;
    }
    case 1: {
        // `all` stands for the five resources 15..19: 0.1 gives 20 for one and 100 for all.
        const double x = 200.0 * v;
        return w == kWAll ? 5.0 * x : x;
    }
    case 2: {
        // Foreign production is worth a quarter of national: 0.1 gives 20 here, against 80 below.
        // A cut of the same size in consumer goods gives 40.
        if (w == kWProduction && n == kNNonNational)
            return 200.0 * v;
        const double y = 400.0 * v;
        if (w == kWConsumer || w == kWReinforcement || w == kWUpgrading)
            return -y;
        if (w == kWProduction)
            return 2.0 * y;
        if (w == kWSupplies)
            return y;
        return 0.0;
    }
    case 3: {
        // `all` counts as the ten buildings 25..34. A value of -0.1 on all of them gives 100 for
        // time and cost together, 50 for one of the two.
        double x = 100.0 * v;
        if (w == kWAll)
            x *= 10.0;
        if (n == kNAll)
            return -x;
        if (n == kNTime || n == kNCost)
            return -0.5 * x;
        return 0.0;
    }
    case 4:
    case 5: {
        double x;
        if (c.type == 4) {
            // The weight for all units is the sum of the arms: 12 + 10 + 9 = 31. A value of -0.1
            // on the cost of land units gives -120, then 60.
            const double f = w == kWAll ? 31.0 : w == kWLand ? 12.0 : w == kWNavy ? 10.0 : w == kWAir ? 9.0 : 1.0;
            x = 100.0 * v * f;
        } else {
            // Brigades count a third of units. Air has no weight of its own and falls to 1, so 13
            // + 12 + 1 = 26 for all.
            const double f = w == kWAll ? 26.0 : w == kWLand ? 13.0 : w == kWNavy ? 12.0 : 1.0;
            x = 100.0 * v / 3.0 * f;
        }
        if (n == kNAll)
            return -x;
        if (n == kNTime || n == kNCost)
            return -0.5 * x;
        if (n == kNOrganisation || n == kNAttack || n == kNDefence)
            return x;
        if (n == kNMorale)
            return 0.5 * x;
        // Speed comes without a target, so its factor above was 1: 0.1 gives 50.
        if (n == kNSpeed && c.type == 4)
            return 5.0 * x;
        return 0.0;
    }
    case 6: {
        double x = v;
        // A chance tied to one of the six conditions counts a sixth: 12 for countries of the same
        // alignment gives 2.
        if (n != kNAll)
            x *= 1.0 / 6.0;
        if (w == kWAssumeControl)
            x *= 100.0;
        const bool counted = w == kWAlliance || w == kWInfluence || w == kWAskAccess || w == kWAssumeControl ||
                             w == kWDemandTerritory || w == kWTrade || w == kWOfferNap || w == kWSueForPeace;
        return counted ? x : 0.0;
    }
    case 7: {
        // A value of -0.3 gives about 10 for a plain action, 20 for 315..318, 30 for trade, 40 for
        // influence and 100 for all. With `national` the sign turns, so a rise is what counts as
        // good.
        double s = -100.0 * v / 3.0;
        if (n == kNNational)
            s = -s;
        else if (n != kNAll)
            s *= 1.0 / 6.0;
        if (w == kWAll)
            return 10.0 * s;
        if (CodeInRange(w, 315, 318))
            return 2.0 * s;
        if (w == kWInfluence)
            return 4.0 * s;
        if (w == kWTrade)
            return 3.0 * s;
        // This range also contains influence and trade, so their higher weights have to be tested
        // before it.
        if (CodeInRange(w, 319, kWLastDiplo))
            return s;
        return 0.0;
    }
    case 8:
    case 9: {
        // Chances are in points and costs are fractions, hence 5 and 50 with opposite signs.
        // Against the own country the effect turns around and doubles: a chance of 10 gives 50
        // abroad but -100 at home.
        double s = c.type == 8 ? 5.0 * v : -50.0 * v;
        if (n == kNNational)
            s = -2.0 * s;
        if (w == kWAll)
            return 9.0 * s;
        if (CodeInRange(w, kWFirstSpy, kWLastSpy))
            return s;
        return 0.0;
    }
    case 10: {
        const double x = 5.0 * v;
        // `all` covers the three targets land, navy and production: 2 gives 10 for one and 30 for
        // all.
        return w == kWAll ? 3.0 * x : x;
    }
    case 11: {
        if (w == kWUnset) {
            const double x = 6.0 * v;
            if (n == kNNonNational || n == kNNational)
                return x;
            return n == kNAll ? 2.0 * x : 0.0;
        }
        // Here the value is a change of cost: -0.1 gives 20 for one item and 60 for all three.
        const double x = -200.0 * v;
        return w == kWAll ? 3.0 * x : x;
    }
    case 12:
    case 14:
        return 500.0 * v;
    case 13:
        return -200.0 * v;
    case 15: {
        const double x = 8.0 * v;
        if (w == kWLand || w == kWConvoy)
            return x;
        // Naval detection is a fraction while land and convoy are in points, so the extra 100
        // brings them level: 0.05 at sea weighs 40, as does 5 on land.
        return w == kWNavy ? 100.0 * x : 0.0;
    }
    case 16:
        return (w == kWPeace || w == kWWar || w == kWDeclareWar) ? -100.0 * v : 0.0;
    case 17:
        return n == kNNational ? 400.0 * v : 200.0 * v;
    case 18:
        return -400.0 * v;
    case 19: {
        // The value is a factor with 1 as neutral. 1.2 gives about 20, halved to 10 for war and
        // peace together, and halved again to 5 for all stockpiles.
        double x = (v - 1.0) * 100.0;
        x *= (n == kNWar || n == kNPeace) ? 0.25 : 0.5;
        return (w == kWIndustry || w == kWSupplies) ? 0.25 * x : 0.5 * x;
    }
    default:
        return 0.0;
    }
}

int32_t ComputePersonalityValue(const MinisterPersonality& personality)
{
    double total = 0.0;
    for (auto* n = personality.commands.head; n; n = n->next)
        if (n->value)
            total += CommandValueTerm(*n->value);
    // The sum is narrowed to float before rounding, which can decide a tie: 2.4999999999 becomes
    // 2.5 and is rounded as a half.
    return RoundHalfEven(static_cast<double>(static_cast<float>(total)));
}

void ComputePersonalityValues()
{
    LogDebug("\nCalculating minister personality values...{\n");
    for (auto* n = GlobalData.personalities.head; n; n = n->next) {
        MinisterPersonality* p = n->value;
        if (!p)
            continue;
        // 0 means that the script gave no value. Once a rating other than 0 is stored, a second
        // call leaves it alone and logs it as user specified.
        if (p->value == 0) {
            p->SetValue(ComputePersonalityValue(*p));
            LogDebug("'%s' (ID %d): %d \n", p->GetName(), p->number, p->value);
        } else {
            LogDebug("'%s' (ID %d): %d (user specified)\n", p->GetName(), p->number, p->value);
        }
    }
    LogDebug("}Done\n\n");
}

// --- Effects text ---

int32_t GetDiplomaticActionIndex(int32_t which)
{
    // Maps which codes to action indexes in three runs that leave out 7 and 16: 321 gives 6, 322
    // gives 8, 329 gives 15, 330 gives 17 and 340 gives 27. Any other code gives 28.
    if (CodeInRange(which, 315, 321))
        return which - 315;
    if (CodeInRange(which, 322, 329))
        return which - 314;
    if (CodeInRange(which, 330, 340))
        return which - 313;
    return 28;
}

namespace {

const char* GetResearchAreaName(int32_t w)
{
    static const char* const keys[] = {"TECH_NAVAL_NAME", "TECH_AIRCRAFT_NAME", "TECH_INDUSTRY_NAME", "TECH_LD_NAME",
                                       "TECH_SW_NAME",    "TECH_ND_NAME",       "TECH_AD_NAME"};
    // The subtraction turns the code into a table index: 10 picks the third key, industry. Codes
    // outside the known areas give null, as in the name functions that follow.
    if (CodeInRange(w, 8, 14))
        return TextDB.GetText(keys[w - 8]);
    if (w == kWInfantry)
        return TextDB.GetText("TECH_INFANTRY_NAME");
    if (w == kWArmor)
        return TextDB.GetText("TECH_ARMOR_NAME");
    return nullptr;
}

const char* GetMinisterResourceName(int32_t w)
{
    static const char* const keys[] = {"RESOURCE_OIL", "RESOURCE_ENERGY", "RESOURCE_METAL", "RESOURCE_RARE_MATERIALS",
                                       "RESOURCE_MONEY"};
    return CodeInRange(w, 15, 19) ? TextDB.GetText(keys[w - 15]) : nullptr;
}

const char* GetProductionShareName(int32_t w)
{
    static const char* const keys[] = {"CG_NEED", "T_IC", "SUPPLY_IRO", "PRODUCTION_REINFORCEMENT", "PRODUCTION_UPGRADE"};
    return CodeInRange(w, 20, 24) ? TextDB.GetText(keys[w - 20]) : nullptr;
}

const char* GetProvinceBuildingName(int32_t w)
{
    static const char* const keys[] = {"ORVPP_INDUSTRY",      "ORVPP_COASTAL",    "ORVPP_LAND",
                                       "ORVPP_AA",            "ORVPP_INFRA",      "ORVPP_AIR_BASE",
                                       "ORVPP_NAVAL_BASE",    "ORVPP_RADAR_STATION", "ORVPP_NUCLEAR_REACTOR",
                                       "ORVPP_ROCKET_TEST"};
    if (w == 0)
        return TextDB.GetText("MIN_PROVINCE_CONSTRUCTIONS");
    return CodeInRange(w, 25, 34) ? TextDB.GetText(keys[w - 25]) : nullptr;
}

// Any code other than 1 and 2 is taken for the air force, so callers check the range first.
const char* ArmsName(int32_t w)
{
    return w == 1 ? TextDB.GetText("EYR_ARMY") : w == 2 ? TextDB.GetText("EYR_NAVY") : TextDB.GetText("EYR_AIRFORCE");
}

const char* GetUnitTargetName(int32_t w)
{
    if (w == 0)
        return TextDB.GetText("MIN_ALL_UNITS_STRING");
    if (CodeInRange(w, 1, 3))
        return ArmsName(w);
    // Division codes start at 35 for type 0 and end at 174 for type 139.
    return CodeInRange(w, 35, 174) ? GetDivisionTypeName(w - 35) : nullptr;
}

const char* GetBrigadeTargetName(int32_t w)
{
    if (w == 0)
        return TextDB.GetText("MIN_ALL_BRIGADES_STRING");
    if (CodeInRange(w, 1, 3))
        return ArmsName(w);
    // Subtracts 174, not 175, so the first brigade code gives type 1 and type 0 has no code.
    return CodeInRange(w, 175, 313) ? GetBrigadeTypeName(w - 174) : nullptr;
}

const char* GetDiplomaticActionName(int32_t w)
{
    static const char* const keys[] = {
        "MIN_ALLIANCE_STRING", "DIP_DECLARE_WAR", "DIP_OFFER_ALLIANCE", "DIP_BRING_TO_ALLIANCE", "DIP_JOIN_ALLIANCE",
        "DIP_LEAVE_ALLIANCE", "DIP_BAN_FROM_ALLIANCE", "DIP_INFLUENCE_NATION", "DIP_ASK_FOR_MILITARY_ACCESS",
        "DIP_CANCEL_MILITARY_ACCESS", "DIP_REVOKE_MILITARY_ACCESS", "DIP_ASSUME_MILITARY_CONTROL",
        "DIP_CANCEL_MILITARY_CONTROL", "DIP_SEND_EXPEDITIONARY_FORCE", "DIP_GUARANTEE_INDEPENDENCE",
        "DIP_ANNEX_NATION", "DIP_DEMAND_TERRITORY", "DIP_TRADE", "DIP_OFFER_NON_AGGRESSION", "DIP_CANCEL_NA",
        "DIP_OFFER_TA", "DIP_CANCEL_TA", "DIP_CANCEL_PT", "DIP_SUE_FOR_PEACE", "DIP_RELEASE_PUPPET",
        "LIBERATE_NATION", "DONTSENDFORCES"};
    // 314, the alliance as a whole, is valid for chances but not for costs, so the table starts
    // one code before the action indexes.
    return CodeInRange(w, 314, 340) ? TextDB.GetText(keys[w - 314]) : nullptr;
}

const char* GetEspionageActionName(int32_t w)
{
    static const char* const keys[] = {
        "SPY_STEAL_TECH", "SPY_MINISTER_ASSASSINATION", "SPY_SMEAR_CAMPAIGN", "SPY_COUP", "SPY_SABOTAGE_INDUSTRY",
        "SPY_NUCLEAR_SABOTAGE", "SPY_FOUND_PARTISANS", "SPY_MASSMEDIA", "SPY_DISRUPT_TECHTEAM",
        "SPY_INCREASE_INTELLIGENCE_FOUNDING", "SPY_COUNTER_ESPIONAGE", "MIN_SPY_DAILY_MAINTENANCE"};
    return CodeInRange(w, 341, 352) ? TextDB.GetText(keys[w - 341]) : nullptr;
}

// Returns the finished text rather than a key, since each espionage action against the own country
// has its own full sentence.
const char* GetEspionageAgainstUsText(int32_t w)
{
    static const char* const keys[] = {
        "MIN_SPY_STEAL_BLUEPRINT_US", "MIN_SPY_MINISTER_ASSASSINATION_US", "MIN_SPY_SMEAR_CAMPAIGN_US",
        "MIN_SPY_COUP_US", "MIN_SPY_SABOTAGE_INDUSTRY_US", "MIN_SPY_NUCLEAR_SABOTAGE_US", "MIN_SPY_FUND_PARTISANS_US",
        "MIN_SPY_MASSMEDIA_US", "MIN_SPY_DISRUPT_TECHTEAM_US"};
    if (w == 0)
        return TextDB.GetText("MIN_SPY_ALL_AGAINST_US");
    return CodeInRange(w, 341, 349) ? TextDB.GetText(keys[w - 341]) : nullptr;
}

const char* GetCommandConditionText(int32_t n)
{
    static const char* const keys[] = {"EPERSONALITY_BIGGER_COUNTRY", "EPERSONALITY_SAME_GOV", "EPERSONALITY_OTHER_GOV",
                                       "MIN_DIPLO_DEMOCRACIES", "MIN_DIPLO_DICTATORSHIPS", "MIN_DIPLO_CLOSE_IDEOLOGY"};
    if (CodeInRange(n, 0, 5))
        return TextDB.GetText(keys[n]);
    // Only `national` has a text beyond the six conditions; other codes give null.
    return n == kNNational ? TextDB.GetText("MIN_DIPLO_HOME_COUNTRY") : nullptr;
}

const char* GetIntelligenceReportTargetName(int32_t w)
{
    if (w == 1 || w == 2)
        return ArmsName(w);
    return w == 21 ? TextDB.GetText("PRODUCTION_IRO") : nullptr;
}

const char* Judgement(bool good) { return TextDB.GetText(good ? "MIN_EFFECT_GOOD" : "MIN_EFFECT_BAD"); }

/** Formats one line of the effects text; an unknown key yields no line. */
template <class... Args>
void EffectLine(char* line, size_t size, const char* key, const Args&... args)
{
    FormatText(line, size, key ? TextDB.GetText(key) : "", args...);
}

}  // namespace

// Writes one line per command into a shared buffer and stores a copy in the personality. The
// static buffers make it unfit for use by two threads at once. Without commands the result is an
// empty text.
void BuildPersonalityEffectsText(MinisterPersonality& personality)
{
    static char line[2048];
    static char text[8196];
    text[0] = '\0';
    size_t used = 0;
    auto append = [&](const char* piece) {
        const size_t n = std::strlen(piece);
        const size_t room = sizeof text - 1 - used;
        // Text that no longer fits is cut and one byte stays free for the terminator. With 8190
        // characters used, a piece of 20 adds its first 5.
        const size_t take = n < room ? n : room;
        std::memcpy(text + used, piece, take);
        used += take;
        text[used] = '\0';
    };
    for (auto* node = personality.commands.head; node; node = node->next) {
        const MinisterCommand* c = node->value;
        if (!c)
            continue;
        const double v = static_cast<double>(c->value);
        const int32_t w = c->which;
        const int32_t n = c->when;
        // Cleared for each command, so one that matches no text adds nothing instead of repeating
        // the previous line.
        line[0] = '\0';
        const size_t L = sizeof line;
        // A condition gets a line of its own in front of the effect; `all` needs none.
        if ((c->type == 6 || c->type == 7) && n != kNAll) {
            char condition[2048];
            FormatText(condition, sizeof condition, "%s%s", GetCommandConditionText(n), "\n");
            append(condition);
        }
        switch (c->type) {
        case 0: {
            // Fractions are shown as percentages: -0.1 becomes -10, judged good because less time
            // or cost helps.
            const double x = 100.0 * v;
            const bool timeAspect = n == kNTime;
            if (w == kWAll)
                EffectLine(line, L, timeAspect ? "MIN_RESEARCH_TIME_ALL" : "MIN_RESEARCH_COST_ALL", Judgement(x <= 0), x);
            else
                EffectLine(line, L, timeAspect ? "MIN_RESEARCH_TIME_ONE" : "MIN_RESEARCH_COST_ONE", GetResearchAreaName(w),
                           Judgement(x <= 0), x);
            break;
        }
        case 1: {
            const double x = 100.0 * v;
            if (w == kWAll)
                EffectLine(line, L, "MIN_RESOURCE_ALL", Judgement(x > 0), x);
            else
                EffectLine(line, L, "MIN_RESOURCE_ONE", GetMinisterResourceName(w), Judgement(x > 0), x);
            break;
        }
        case 2: {
            const double x = 100.0 * v;
            if (w == kWProduction && n == kNNonNational)
                EffectLine(line, L, "MIN_FOREIGN_IC", Judgement(x > 0), x);
            else
                EffectLine(line, L, "MIN_PRODUCTION", GetProductionShareName(w),
                           Judgement((w == kWProduction || w == kWSupplies) ? x > 0 : x <= 0), x);
            break;
        }
        case 3:
        case 4:
        case 5: {
            const double x = 100.0 * v;
            const char* target = c->type == 3 ? GetProvinceBuildingName(w)
                                 : c->type == 4 ? GetUnitTargetName(w) : GetBrigadeTargetName(w);
            const char* key = n == kNAll ? "MIN_CONSTRUCTION_TIME_AND_COST" : n == kNTime ? "MIN_CONSTRUCTION_TIME"
                              : n == kNCost ? "MIN_CONSTRUCTION_COST" : nullptr;
            // Time and cost share one set of texts. The remaining when codes are bonuses, good
            // when they rise, and do not exist for province buildings.
            if (key) {
                EffectLine(line, L, key, target, Judgement(x <= 0), x);
            } else if (c->type != 3) {
                const char* bonus = n == kNOrganisation ? "MIN_ORG_BONUS" : n == kNMorale ? "MIN_MORALE_BONUS"
                                    : n == kNAttack ? "MIN_ATTACK_BONUS" : n == kNDefence ? "MIN_DEFENCE_BONUS" : nullptr;
                if (bonus)
                    EffectLine(line, L, bonus, target, Judgement(x > 0), x);
                else if (c->type == 4 && n == kNSpeed)
                    EffectLine(line, L, "MIN_LAND_UNIT_SPEED", Judgement(x > 0), x);
            }
            break;
        }
        case 6: {
            // This one chance is given as a fraction, the others in points: 0.05 is shown as 5, as
            // in the rating.
            const double x = w == kWAssumeControl ? 100.0 * v : v;
            EffectLine(line, L, "MIN_DIPLO_CHANCES", GetDiplomaticActionName(w), TextDB.GetText("T_CHANCE"),
                       Judgement(x > 0), x);
            break;
        }
        case 7: {
            if (w == kWAll) {
                const double x = 100.0 * v;
                EffectLine(line, L, "MIN_DIPLO_COST_ALL", Judgement(n == kNNational ? x > 0 : x <= 0), x);
            } else {
                const double base = static_cast<double>(GetDiploActionBaseCost(GetDiplomaticActionIndex(w)));
                // A single action shows the resulting cost beside the normal one instead of a
                // percentage: -0.2 on a base of 10 gives 8 and 10.
                const int32_t cost = RoundHalfEven((v + 1.0) * base);
                const int32_t baseCost = RoundHalfEven(base);
                EffectLine(line, L, "MIN_DIPLO_COST", GetDiplomaticActionName(w),
                           Judgement(n == kNNational ? v > 0 : v <= 0), cost, baseCost);
            }
            break;
        }
        case 8:
        case 9: {
            const double x = c->type == 8 ? v : 100.0 * v;
            const char* aspect = TextDB.GetText(c->type == 8 ? "T_CHANCE" : "T_COST");
            // Chances against us are bad when they rise; costs against us are good.
            if (n == kNNational) {
                const char* format = GetEspionageAgainstUsText(w);
                // The helper has already fetched the text, so it goes straight to FormatText;
                // EffectLine would look it up again as a key.
                FormatText(line, L, format ? format : "", aspect, Judgement(c->type == 8 ? x <= 0 : x > 0), x);
            } else {
                const bool good = c->type == 8 ? x > 0 : x <= 0;
                if (w == kWAll)
                    EffectLine(line, L, "MIN_SPY_ALL", aspect, Judgement(good), x);
                else
                    EffectLine(line, L, "MIN_SPY_SINGLE", GetEspionageActionName(w), aspect, Judgement(good), x);
            }
            break;
        }
        case 10:
            if (w == kWAll)
                EffectLine(line, L, "MIN_SPY_INTELLIGENCE_REPORTS", Judgement(v > 0), v);
            else
                EffectLine(line, L, "MIN_SPY_INTELLIGENCE_REPORT", GetIntelligenceReportTargetName(w), Judgement(v > 0), v);
            break;
        case 11:
            // With a which, the command changes a cost in percent; without one, it changes the
            // network itself and the number is shown as it is.
            if (w != kWUnset) {
                const double x = 100.0 * v;
                if (w == kWAll)
                    EffectLine(line, L, "MIN_SPY_COST_HOME_ALL", Judgement(x <= 0), x);
                else
                    EffectLine(line, L, "MIN_SPY_SINGLE", GetEspionageActionName(w), TextDB.GetText("T_COST"),
                               Judgement(x <= 0), x);
            } else {
                const char* key = n == kNNonNational ? "MIN_SPY_FOREIGN_INTELLIGENCE"
                                  : n == kNNational ? "MIN_SPY_COUNTER_INTELLIGENCE"
                                  : n == kNAll ? "MIN_SPY_INTELLIGENCE" : nullptr;
                if (key)
                    EffectLine(line, L, key, Judgement(v > 0), v);
            }
            break;
        case 12:
            EffectLine(line, L, "MIN_LEADER_SKILL_EFF", Judgement(v > 0), 100.0 * v);
            break;
        case 13:
            EffectLine(line, L, "MIN_DISSENT_GROWTH", Judgement(v <= 0), 100.0 * v);
            break;
        case 14:
            EffectLine(line, L, "MIN_TC_BONUS", Judgement(v > 0), 100.0 * v);
            break;
        case 15: {
            const char* key = w == kWLand ? "MIN_UNITS_DETECTION" : w == kWNavy ? "MIN_NAVAL_DETECTION"
                              : w == kWConvoy ? "MIN_CONVOY_DETECTION" : nullptr;
            if (key)
                EffectLine(line, L, key, Judgement(v > 0), w == kWNavy ? 100.0 * v : v);
            break;
        }
        case 16: {
            const char* key = w == kWPeace ? "MIN_PEACE_BELLIGERENCE" : w == kWWar ? "MIN_WAR_BELLIGERENCE"
                              : w == kWDeclareWar ? "MIN_DOW_BELLIGERENCE" : nullptr;
            if (key)
                EffectLine(line, L, key, Judgement(v <= 0), w == kWDeclareWar ? 100.0 * v : v);
            break;
        }
        case 17:
            EffectLine(line, L, n == kNNational ? "MIN_NATIONAL_MP_GROWTH" : "MIN_FOREIGN_MP_USE", Judgement(v > 0),
                       100.0 * v);
            break;
        case 18:
            EffectLine(line, L, "MIN_SUPPLY_CONSUMPTION", Judgement(v <= 0), 100.0 * v);
            break;
        case 19: {
            // `all` leaves the word for war or peace empty, and the stockpile kind works the same
            // way, so one text serves every combination.
            const char* war = n == kNWar ? TextDB.GetText("MIN_STOCKPILE_WAR")
                              : n == kNPeace ? TextDB.GetText("MIN_STOCKPILE_PEACE") : "";
            const char* kind = w == kWIndustry ? TextDB.GetText("MIN_STOCKPILE_INDUSTRY_RESOURCES")
                               : w == kWSupplies ? TextDB.GetText("MIN_STOCKPILE_OIL_AND_SUPPLIES") : "";
            EffectLine(line, L, "MIN_STOCKPILE_MODIFIER", war, kind, Judgement(v > 0), 100.0 * v);
            break;
        }
        default:
            break;
        }
        append(line);
    }
    // SetEffectsText copies the buffer, which frees it for the next personality.
    personality.SetEffectsText(text);
}
