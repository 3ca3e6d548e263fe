/*
 * Loads a minister from a script block, writes him back as one, and translates his position,
 * categories and cabinets between script keyword, stored number and display text. The stored
 * number is the index into the keyword tables, which LoadFromScript and Write share, so a change
 * of their order changes what existing numbers mean. Unknown categories and cabinets fall back to
 * a fixed entry, while unknown positions and traits are reported as errors.
 */
#include "database/Minister.h"

#include <strings.h>

#include <cstring>

#include "core/Format.h"
#include "core/Log.h"
#include "core/ObjectRegistry.h"
#include "core/ScriptNode.h"
#include "core/StatementReader.h"
#include "core/TextDB.h"
#include "database/MinisterPersonality.h"
#include "database/MiscConstants.h"
#include "scenario/ScriptHelpers.h"

namespace {

// A position number is an index here and in kPositionNameKeys, so both must keep the same order.
const char* const kPositionKeywords[kGovernmentPositionCount] = {
    "HeadOfState",        "HeadOfGovernment",       "ForeignMinister", "ArmamentMinister", "MinisterOfSecurity",
    "MinisterOfIntelligence", "ChiefOfStaff",       "ChiefOfArmy",     "ChiefOfNavy",      "ChiefOfAir"};
const char* const kPositionNameKeys[kGovernmentPositionCount] = {
    "ORVG_HEAD_OF_STATE",     "ORVG_HEAD_OF_GOVERNMENT", "ORVG_FOREIGN_MINISTER", "ORVG_ARMAMENT_MINISTER",
    "ORVG_MINISTER_OF_SECURITY", "ORVG_MINISTER_OF_INTELLIGENCE", "ORVG_CHIEF_OF_STAFF", "ORVG_CHIEF_OF_ARMY",
    "ORVG_CHIEF_OF_NAVY",     "ORVG_CHIEF_OF_AIR"};
// The order also carries the ideology: 0 to 2, 3 to 6 and 7 to 9 are the ranges that the category
// tests and GetIdeologyGroup rely on. Entry 4 is the fallback for an unknown keyword.
const char* const kCategoryKeywords[10] = {"nazi",           "fascist",       "paternal_autocrat", "social_conservative",
                                           "market_liberal", "social_liberal", "social_democrat",  "left_wing_radical",
                                           "leninist",       "stalinist"};
const char* const kCategoryNameKeys[10] = {
    "CATEGORY_NATIONAL_SOCIALIST", "CATEGORY_FASCIST",        "CATEGORY_PATERNAL_AUTOCRAT",
    "CATEGORY_SOCIAL_CONSERVATIVE", "CATEGORY_MARKET_LIBERAL", "CATEGORY_SOCIAL_LIBERAL",
    "CATEGORY_SOCIAL_DEMOCRAT",    "CATEGORY_LEFT_WING_RADICAL", "CATEGORY_LENINIST", "CATEGORY_STALINIST"};
const char* const kCabinetKeywords[9] = {"ruling",    "cabinet_a", "cabinet_b", "shadow_fascist", "shadow_communist",
                                         "shadow_CE", "shadow_RS", "shadow_LC", "replacement"};

// One buffer for all ministers: each tooltip built by GetPersonalityTooltip overwrites the one
// returned before, so a caller that needs two must copy the first.
char MinisterTooltip[8192];

int32_t KeywordId(const char* text) { return LookupKeywordId(text); }

}  // namespace

bool MinisterRetirementSwitch() { return GameConstants.mod.on[34] != 0; }
bool MinisterEndYearSwitch() { return GameConstants.mod.on[33] != 0; }

CMinister::CMinister() : personality(GetGenericPersonality()) {}

// The first category added becomes the primary one: 5 and then 3 gives primary 5. Unlike
// LoadFromScript, this does not look for duplicates.
void CMinister::AddCategory(uint32_t category)
{
    if (categories.IsEmpty())
        primary_category = category;
    categories.AddTail(category);
}

// Null, or a name that does not fit with its terminating zero, leaves the old picture in place;
// nothing is cut.
void CMinister::SetPicture(const char* text)
{
    if (text && std::strlen(text) < sizeof picture)
        std::memcpy(picture, text, std::strlen(text) + 1);
}

bool CMinister::SetPersonalityByName(const char* text)
{
    MinisterPersonality* found = FindPersonalityByName(text);
    if (!found)
        return false;
    personality = found;
    return true;
}

// Without a personality the name is null, while the description, effects and tooltip are empty
// strings, so callers must check the name before they print it.
const char* CMinister::GetPersonalityName() const { return personality ? personality->GetName() : nullptr; }
const char* CMinister::GetPersonalityDescription() const { return personality ? personality->GetDescription() : ""; }
const char* CMinister::GetPersonalityEffects() const { return personality ? personality->GetEffectsText() : ""; }

const char* CMinister::GetPersonalityTooltip() const
{
    if (!personality)
        return "";
    FormatText(MinisterTooltip, sizeof MinisterTooltip, "%s\n%s\n \n%s", personality->GetName(),
               personality->GetDescription(), personality->GetEffectsText());
    return MinisterTooltip;
}

CScriptNode* CMinister::Write()
{
    BuildKeywordMap();
    auto* b = new CBlockNode();
    const auto& categoryIds = KeywordIdsOf<kCategoryKeywords>();
    AddNodePair(b, QV_KW("id"), GetId().MakeNode());
    AddStringPair(b, QV_KW("name"), GetName());
    AddStringPair(b, QV_KW("picture"), picture);
    AddTokenPair(b, QV_KW("position"),
                 position < uint32_t(kGovernmentPositionCount) ? KeywordIdsOf<kPositionKeywords>()[position]
                                                               : KeywordId(GetPositionKeyword(position)));
    // The primary category goes first because LoadFromScript takes the first one it reads as
    // primary. With primary 5 and categories 3 and 5, `social_liberal` is written before
    // `social_conservative`; the loop below skips 5 so that it is not written twice.
    AddTokenPair(b, QV_KW("category"), categoryIds[primary_category < 10 ? primary_category : 4]);
    for (uint32_t c = 0; c < 10; ++c)
        if (c != primary_category && categories.Contains(c))
            AddTokenPair(b, QV_KW("category"), categoryIds[c]);
    for (auto* n = cabinets.head; n; n = n->next)
        AddTokenPair(b, QV_KW("cabinet"), KeywordIdsOf<kCabinetKeywords>()[n->value <= 8 ? n->value : 8]);
    AddIntPair(b, QV_KW("trait"), personality ? personality->number : 0);
    AddIntPair(b, QV_KW("year"), start_year);
    // With the switch off or a last_year of 3000 the line is left out, and a minister loaded from
    // the block keeps the value he started with.
    if (MinisterRetirementSwitch() && last_year != 3000)
        AddIntPair(b, QV_KW("ry"), last_year);
    auto years = [&](int32_t key, const CLinkedList<int32_t>& list) {
        auto* block = new CBlockNode();
        for (auto* n = list.head; n; n = n->next)
            block->AddChild(new CIntNode(n->value));
        AddNodePair(b, key, block);
    };
    if (cabinets.Contains(kCabinetA))
        years(QV_KW("a_years"), a_years);
    if (cabinets.Contains(kCabinetB))
        years(QV_KW("b_years"), b_years);
    return b;
}

// Reads the block key by key, in whatever order they come. Returns 0 on success and also when
// ReadStatement gives -1, in which case the steps after the loop do not run. -2 means an unknown
// key, or an unknown position or trait while ErrorDialogSwitch is on; with the switch off, those
// two are logged and the earlier value is kept.
int32_t CMinister::LoadFromScript(CStatementReader& reader)
{
    BuildKeywordMap();
    bool firstCategory = true;
    int32_t idNumber = 0;
    for (;;) {
        const int32_t r = reader.ReadStatement();
        if (r == -1)
            return 0;
        if (r == 0)
            break;
        if (r != 1)
            continue;
        const int32_t key = reader.lhs.kind;
        if (key == KeywordId("id")) {
            if (!ValueIsBlock(reader))
                continue;
            CObjectId read;
            if (ReadObjectId(read, reader) == -1)
                return 0;
            if (RefuseReadId(read, reader, "Minister"))
                continue;
            // Kept for the message at the end, since after a conflict the minister does not carry
            // the id from the script.
            idNumber = static_cast<int32_t>(read.id);
            // The registry shares a taken id; ours is reported and left alone.
            if (FindDynamicObject(read) && FindDynamicObject(read) != this) {
                if (ErrorDialogSwitch)
                    CriticalError("ID conflict (type = %d id =%d) at %s %d.", read.kind, static_cast<int32_t>(read.id),
                                  reader.FileName(), reader.MessageLine());
                else
                    LogDebug("\tERROR : Minister ID conflict (type = %d id =%d) at %s %d.", read.kind,
                             static_cast<int32_t>(read.id), reader.FileName(), reader.MessageLine());
                ++ExternalErrorCount;
            } else {
                SetId(read);
            }
        } else if (key == KeywordId("name")) {
            if (ValueIsText(reader))
                SetName(reader.rhs.text);
        } else if (key == KeywordId("picture")) {
            if (ValueIsText(reader))
                SetPicture(reader.rhs.text);
        } else if (key == KeywordId("loyalty")) {
            if (ValueIsNumber(reader))
                SetLoyalty(TextToInt(reader.rhs.text));
        } else if (key == KeywordId("year")) {
            if (ValueIsNumber(reader))
                start_year = TextToInt(reader.rhs.text);
        } else if (key == KeywordId("ry")) {
            if (ValueIsNumber(reader))
                last_year = TextToInt(reader.rhs.text);
        } else if (key == KeywordId("category")) {
            // A category is a keyword, so a block or a number is ignored and does not count as the
            // first category.
            if (ValueIsBlock(reader) || ValueIsNumber(reader))
                continue;
            const uint32_t category = GetCategoryFromKeyword(reader.rhs.kind);
            // A flag and not an empty list marks the first category, so a minister who already has
            // some still takes his primary one from this block.
            if (firstCategory)
                primary_category = category;
            firstCategory = false;
            if (!categories.Contains(category))
                categories.AddTail(category);
        } else if (key == KeywordId("position")) {
            const uint32_t p = GetPositionFromKeyword(reader.rhs.kind);
            if (p < static_cast<uint32_t>(kGovernmentPositionCount)) {
                position = p;
            } else {
                LogDebug("\tERROR : Unknown government position (%s) in %s, line %d\n", reader.rhs.text,
                         reader.FileName(), reader.MessageLine());
                ++ExternalErrorCount;
                if (ErrorDialogSwitch) {
                    reader.ReportError("unknown government position in scenario file (minister)");
                    return -2;
                }
            }
        } else if (key == KeywordId("trait")) {
            MinisterPersonality* found = ValueIsNumber(reader) ? FindPersonalityById(TextToInt(reader.rhs.text)) : nullptr;
            if (found) {
                personality = found;
            } else {
                LogDebug("\tERROR : Unknown minister personality (%s) for minister in %s, line %d\n", reader.rhs.text,
                         reader.FileName(), reader.MessageLine());
                ++ExternalErrorCount;
                if (ErrorDialogSwitch) {
                    reader.ReportError("Unknown minister personality in scenario file (minister)");
                    return -2;
                }
            }
        } else if (key == KeywordId("a_years") || key == KeywordId("b_years")) {
            if (ValueIsBlock(reader))
                reader.ReadIntList(key == KeywordId("a_years") ? a_years : b_years);
        } else if (key == KeywordId("cabinet")) {
            // An unknown cabinet is taken as a replacement without a message, and repeated ones
            // are all added.
            const int32_t c = IndexOfKeyword(kCabinetKeywords, 9, reader.rhs.kind);
            cabinets.AddTail(c < 0 ? kCabinetReplacement : static_cast<uint32_t>(c));
        } else {
            reader.ReportError("unknown lhs in scenario file (minister)");
            return -2;
        }
    }
    reader.Next();  // the closing brace
    // The id is still null if the block had none, or if its id was refused or already taken and
    // none was set before; the minister then gets a new one. The kind must be filled in before
    // SetId receives it.
    if (GetId().IsNull()) {
        CObjectId fresh = NewDynamicId();
        fresh.kind = kKindMinisterObject;
        SetId(fresh);
    }
    // Done after the loop because `trait` may come before `position`. A personality tied to
    // another post is only reported: both values stay and the result is still 0.
    if (personality && personality->post != kAnyGovernmentPosition && static_cast<uint32_t>(personality->post) != position) {
        const char* postName = GetGovernmentPositionName(static_cast<int32_t>(position));
        const char* ownName = GetGovernmentPositionName(personality->post);
        if (ErrorDialogSwitch)
            CriticalError("Wrong government position for '%s' personality ('%s' instead of '%s') for %s (ID = %d).\n'%s' line %d.",
                          personality->GetName(), postName ? postName : "", ownName ? ownName : "", GetName(), idNumber,
                          reader.FileName(), reader.MessageLine());
        LogDebug("\tERROR : Wrong government position for '%s' personality ('%s' instead of '%s') for %s (ID = %d).\n'%s' line %d.\n",
                 personality->GetName(), postName ? postName : "", ownName ? ownName : "", GetName(), idNumber,
                 reader.FileName(), reader.MessageLine());
        ++ExternalErrorCount;
    }
    // The country block that reads the minister sets its country afterwards.
    return 0;
}

// The three tests take an unsigned number without an upper limit, so 12 counts as left wing here,
// while GetIdeologyGroup puts it in group 2.
bool IsRightWingCategory(uint32_t category) { return category < 3; }
bool IsDemocraticCategory(uint32_t category) { return category >= 3 && category <= 6; }
bool IsLeftWingCategory(uint32_t category) { return category > 6; }

// Group 1 is 0 to 2, group 0 is 7 to 9, and everything else, -1 included, falls into group 2 with
// the democratic categories.
uint32_t GetIdeologyGroup(int32_t category)
{
    if (category >= 0 && category <= 2)
        return 1;
    if (category >= 7 && category <= 9)
        return 0;
    return 2;
}

const char* GetGovernmentPositionName(int32_t position)
{
    return position >= 0 && position < kGovernmentPositionCount ? TextDB.GetText(kPositionNameKeys[position]) : nullptr;
}

const char* GetMinisterCategoryName(int32_t category)
{
    return category >= 0 && category < 10 ? TextDB.GetText(kCategoryNameKeys[category]) : nullptr;
}

// Out of range gives a word and not null, so Write has a keyword to look up.
const char* GetPositionKeyword(uint32_t position)
{
    return position < static_cast<uint32_t>(kGovernmentPositionCount) ? kPositionKeywords[position] : "tag";
}

// 10 means unknown, one past the last keyword; LoadFromScript rejects it with its range test.
uint32_t GetPositionFromKeyword(int32_t token)
{
    const int32_t i = IndexOfKeyword(kPositionKeywords, kGovernmentPositionCount, token);
    return i < 0 ? 10u : static_cast<uint32_t>(i);
}

const char* GetCategoryKeyword(uint32_t category) { return category < 10 ? kCategoryKeywords[category] : "market_liberal"; }

// An unknown keyword gives 4, `market_liberal`, which a caller cannot tell from the real one;
// GetCategoryKeyword falls back to the same entry.
uint32_t GetCategoryFromKeyword(int32_t token)
{
    const int32_t i = IndexOfKeyword(kCategoryKeywords, 10, token);
    return i < 0 ? 4u : static_cast<uint32_t>(i);
}

// Ignores case and reads `names` and `values` in step: `very high` gives 4, and `NA` gives 0 like
// `Very Low`. Null or an unknown text is reported, counted and also gives 0, so the result alone
// does not show the failure.
uint32_t ParseMinisterLoyalty(const char* text)
{
    static const char* const names[] = {"Very Low", "Low", "Medium", "High", "Very High", "Undying", "NA"};
    static const uint32_t values[] = {0, 1, 2, 3, 4, 5, 0};
    for (int i = 0; i < 7; ++i)
        if (text && strcasecmp(text, names[i]) == 0)
            return values[i];
    if (ErrorDialogSwitch)
        CriticalError("Unknown minister loyalty: %s", text ? text : "");
    LogDebug("\tERROR : Unknown minister loyalty: %s\n", text ? text : "");
    ++ExternalErrorCount;
    return 0;
}
