/*
 * Parses db\revolt.txt into a table of records indexed by country id, and adds that id to the
 * revolt candidates of the provinces on each record's minimum list. The loader resets the table,
 * turns a section's tag into an index and lets that record read the block. The record then brings
 * its numbers into range, reports faulty province lists if validation is on, and drops ids off the
 * map. That order matters: the report needs the bad ids still in place, and the loader looks
 * provinces up without checking them again. A section that returns -1 ends the load.
 */
#include "country/war/RevoltDefinition.h"

#include <initializer_list>

#include "core/Log.h"
#include "core/StatementReader.h"
#include "country/CountryTags.h"
#include "map/Province.h"
#include "scenario/ScriptHelpers.h"

// Record 0 belongs to no valid tag; sections with an unknown tag are read into it.
CRevoltDefinition RevoltDefinitions[kCountryTableSize];

namespace {

// The position is the category number, so the order must not change: nazi is 0, market_liberal 4,
// stalinist 9.
const char* const kIdeologyKeys[10] = {"nazi",           "fascist",         "paternal_autocrat", "social_conservative",
                                       "market_liberal", "social_liberal",  "social_democrat",   "left_wing_radical",
                                       "leninist",       "stalinist"};

// Province 0 does not count as on the map, and the province count itself is already one too high.
bool OnMap(int32_t id) { return id >= 1 && id < GetProvinceCount(); }

void RemoveOffMap(CLinkedList<int32_t>& list)
{
    for (CLinkedListNode<int32_t>* n = list.head; n;) {
        // The next node is fetched first because the current one may be removed from the list.
        CLinkedListNode<int32_t>* next = n->next;
        if (!OnMap(n->value))
            list.RemoveNode(n);
        n = next;
    }
}

}  // namespace

// A keyword outside the table falls back to 4, the same number market_liberal has.
uint32_t IdeologyCategoryOfKeyword(int32_t keyword)
{
    const int32_t index = IndexOfKeyword(kIdeologyKeys, 10, keyword);
    return index >= 0 ? static_cast<uint32_t>(index) : 4u;
}

// Reads one section up to its closing brace and returns 0, or -1 when a read fails or the input
// ends first. Both ways out of the loop lead through the range fixes and the province clean-up
// below, so a section cut short still leaves only provinces on the map in its lists.
int32_t CRevoltDefinition::Read(CStatementReader& reader)
{
    // Only these fields go back to defaults here. The capital and the dates keep what the record
    // held if the section does not name them.
    may_revolt = may_liberate = true;
    regular_id = 0;
    intrinsic_gov = 4;
    min_count = -1;
    min_extra = 0;
    value = 0.51f;
    bool countGiven = false;
    CLinkedList<int32_t> seen;
    int32_t result = 0;
    for (;;) {
        const int32_t r = NextInBlock(reader);
        if (r == -1) {
            result = -1;
            break;
        }
        if (r == 0)
            break;
        const int32_t key = reader.lhs.kind;
        reader.NoteSection(seen);
        const bool block = ValueIsBlock(reader);
        // A list key given a plain value is passed over without a report, and so are the tag lists
        // and dates below.
        if (key == QV_KW("minimum") || key == QV_KW("extra") || key == QV_KW("claims")) {
            if (block) {
                CLinkedList<int32_t>& list = key == QV_KW("minimum") ? minimum : key == QV_KW("extra") ? extra : claims;
                if (reader.ReadIntList(list) == -1) {
                    result = -1;
                    break;
                }
            }
            continue;
        }
        if (key == QV_KW("country") || key == QV_KW("not") || key == QV_KW("no") || key == QV_KW("coup")) {
            if (block) {
                CLinkedList<uint32_t>& list = key == QV_KW("country") ? countries
                                              : key == QV_KW("not")   ? not_list
                                              : key == QV_KW("no")    ? no_list
                                                                      : coup_list;
                // Emptied first, so a key given twice does not add its second list to the first.
                list.RemoveAll();
                if (reader.ReadTagList(list) == -1) {
                    result = -1;
                    break;
                }
            }
            continue;
        }
        if (key == QV_KW("date") || key == QV_KW("expirydate")) {
            if (block) {
                CGameDate& d = key == QV_KW("date") ? date : expiry_date;
                if (d.Read(reader) == -1) {
                    result = -1;
                    break;
                }
            }
            continue;
        }
        if (key == QV_KW("min") || key == QV_KW("min_extra")) {
            (key == QV_KW("min") ? min_count : min_extra) = TextToInt(reader.rhs.text);
            // Either count key, min or min_extra, is enough to switch off the value further down.
            countGiven = true;
        } else if (key == QV_KW("value")) {
            value = static_cast<float>(TextToReal(reader.rhs.text));
        } else if (key == QV_KW("capital")) {
            capital = TextToInt(reader.rhs.text);
        } else if (key == QV_KW("revolt")) {
            may_revolt = ValueIsYes(reader);
        } else if (key == QV_KW("liberate")) {
            may_liberate = ValueIsYes(reader);
        } else if (key == QV_KW("regular_id")) {
            regular_id = GetCountryIdByTag(reader.rhs.text);
            // Reported whatever the validation switch says.
            if (regular_id == 0) {
                LogDebug("\tERROR : Invalid country TAG [%s] is used as 'regular_id' in %s, line %d\n", reader.rhs.text,
                         reader.FileName(), reader.MessageLine());
                ++ExternalErrorCount;
            }
        } else if (key == QV_KW("intrinsic_gov_type")) {
            intrinsic_gov = IdeologyCategoryOfKeyword(reader.rhs.kind);
        } else {
            reader.ReportError("Unknown statement.");
        }
        // Passes over a block under a plain or unknown key, so that its contents are not read as
        // keys of this section.
        if (block && !SkipScriptBlock(reader)) {
            result = -1;
            break;
        }
    }
    const int32_t minimumCount = minimum.GetCount();
    // Without a min, the whole minimum list is required. A min above the list's length is cut to
    // it: 5 with three provinces listed becomes 3.
    if (min_count == -1 || min_count > minimumCount)
        min_count = minimumCount;
    if (min_extra > extra.GetCount())
        min_extra = extra.GetCount();
    if (value < 0.0f)
        value = 0.0f;
    if (value > 1.25f)
        value = 1.25f;
    // Must follow the clamp to 0 to 1.25, which would turn this -1 into 0. A negative value
    // therefore means that the section gave explicit counts.
    if (countGiven)
        value = -1.0f;
    // Has to run before the clean-up, which removes the very ids it reports.
    if (ValidationSwitch)
        ReportProvinceLists(reader);
    DropOffMapProvinces();
    return result;
}

// Changes nothing in the record; it only logs and raises the error count. An id off the map is
// reported once per entry and not tested for overlaps. Each pair of lists is compared once, so a
// valid province entered once in all three lists gives three errors: two from the minimum loop and
// one from the extra loop.
void CRevoltDefinition::ReportProvinceLists(const CStatementReader& reader) const
{
    const char* file = reader.FileName();
    const int32_t line = reader.MessageLine();
    auto report = [&](const char* format, int32_t id) {
        LogDebug(format, id, file, line);
        ++ExternalErrorCount;
    };
    for (const CLinkedListNode<int32_t>* n = minimum.head; n; n = n->next) {
        if (!OnMap(n->value)) {
            report("\tERROR : Invalid province ID [%d] is used in 'minimum' list for a country in %s, line ~ %d\n",
                   n->value);
            continue;
        }
        if (extra.Contains(n->value))
            report("\tERROR : Province ID [%d] is used in both 'minimum' and 'extra' lists for a country in %s, line ~ "
                   "%d\n",
                   n->value);
        if (claims.Contains(n->value))
            report("\tERROR : Province ID [%d] is used in both 'minimum' and 'claims' lists for a country in %s, line ~ "
                   "%d\n",
                   n->value);
    }
    for (const CLinkedListNode<int32_t>* n = extra.head; n; n = n->next) {
        if (!OnMap(n->value)) {
            report("\tERROR : Invalid province ID [%d] is used in 'extra' list for a country in %s, line ~ %d\n",
                   n->value);
            continue;
        }
        if (claims.Contains(n->value))
            report("\tERROR : Province ID [%d] is used in both 'extra' and 'claims' lists for a country in %s, line ~ "
                   "%d\n",
                   n->value);
    }
    // Overlaps with claims were already found by the two loops above, so only the map range is
    // left to test.
    for (const CLinkedListNode<int32_t>* n = claims.head; n; n = n->next)
        if (!OnMap(n->value))
            report("\tERROR : Invalid province ID [%d] is used in 'claims' list for a country in %s, line ~ %d\n",
                   n->value);
}

void CRevoltDefinition::DropOffMapProvinces()
{
    RemoveOffMap(minimum);
    RemoveOffMap(extra);
    RemoveOffMap(claims);
}

void LoadRevoltDefinitions()
{
    // A second load (another start in one process) starts from empty records, not doubled lists.
    for (CRevoltDefinition& r : RevoltDefinitions) {
        r.date = r.expiry_date = CGameDate();
        for (CLinkedList<int32_t>* list : {&r.minimum, &r.extra, &r.claims})
            list->RemoveAll();
        for (CLinkedList<uint32_t>* list : {&r.countries, &r.not_list, &r.no_list, &r.coup_list})
            list->RemoveAll();
        // A country with no section in the file keeps these defaults, so its min_count stays -1,
        // whereas Read replaces that with the list's length.
        r.min_count = -1;
        r.min_extra = 0;
        r.value = 0.51f;
        r.capital = 0;
        r.may_revolt = r.may_liberate = true;
        r.regular_id = 0;
        r.intrinsic_gov = 4;
    }
    const char* path = "db\\revolt.txt";
    CStatementReader reader(path, "r");
    if (ValidationSwitch)
        LogDebug("\nParsing %s... {\n", path);
    for (;;) {
        const int32_t r = reader.ReadStatement();
        // A result other than 1 ends the load only if no input is left; otherwise the loop goes on
        // past the token.
        if (r == -1 || (r != 1 && reader.Peek().kind == kTokenEnd))
            break;
        if (r != 1) {
            reader.Next();  // a stray closing brace
            continue;
        }
        if (!ValueIsBlock(reader)) {
            reader.ReportError("Unknown statement.");
            continue;
        }
        uint32_t id = GetCountryIdByTag(reader.lhs.text);
        // Keeps the index inside the table and treats such an id like an unknown tag.
        if (id >= static_cast<uint32_t>(kCountryTableSize))
            id = 0;
        if (id == 0) {
            LogDebug("\tERROR : Invalid TAG [%s]!\n", reader.lhs.text);
            ++ExternalErrorCount;
        } else if (ValidationSwitch) {
            LogDebug(" Reading [%s]...\n", reader.lhs.text);
        }
        CRevoltDefinition& record = RevoltDefinitions[id];
        // Called for an unknown tag as well, so that the reader moves past the section's block and
        // the next section starts at its own tag.
        const int32_t result = record.Read(reader);
        // The lookup is not checked for range here; it relies on Read having removed the ids off
        // the map. It also runs for a section that failed, before the load stops.
        for (const CLinkedListNode<int32_t>* n = record.minimum.head; n; n = n->next)
            GetProvince(static_cast<uint32_t>(n->value))->revolt_candidates.AddTail(id);
        if (result == -1) {
            // One report for a section the file never closes.
            LogDebug("\tERROR : Section [%s] is not closed in %s.\n", GetCountryTag(id), path);
            ++ExternalErrorCount;
            break;
        }
    }
    if (ValidationSwitch)
        LogDebug("}\n\n");
}
