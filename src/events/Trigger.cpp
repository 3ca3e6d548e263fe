/*
 * Reads trigger blocks into trees of conditions, evaluates them for a country and describes them
 * as text. The general parser makes one child per statement and lets it read its own value or
 * block, so nesting in the script becomes nesting in the tree. Evaluation and description walk
 * that tree, passing over children marked removed. Descriptions are appended to the caller's
 * buffer, which must already hold a terminated string and have room for all lines.
 */
#include "events/Trigger.h"
#include "events/EventKeywords.h"

#include <cstdio>
#include <cstring>

#include "core/Log.h"
#include "core/ScriptKeywords.h"
#include "core/StatementReader.h"
#include "core/TextDB.h"
#include "country/Country.h"
#include "country/CountryTable.h"
#include "country/CountryTags.h"
#include "database/UnitDatabase.h"
#include "events/TriggerCatalogue.h"

const TriggerKeyword TriggerKeywordTable[kTriggerKeywordCount] = {
#include "events/TriggerKeywords.inc"
};

// Each formatted line overwrites the last one, so it must be appended to the text before another
// is formatted.
char TriggerLine[kTriggerLineSize];

namespace {


void ReportTrigger(const char* format, CStatementReader& reader)
{
    LogDebug(format, reader.lhs.text, reader.FileName(), reader.MessageLine());
    ++ExternalErrorCount;
}

}  // namespace

const TriggerKeyword* FindTriggerKeyword(int32_t token)
{
    for (const TriggerKeyword& k : TriggerKeywordTable)
        if (k.token == token)
            return &k;
    return nullptr;
}

CTrigger::~CTrigger()
{
    for (auto* n = head; n; n = n->next)
        delete n->value;
}

void CTrigger::Describe(CCountry*, char*, bool, int32_t) {}

void CTrigger::AppendStatusMark(CCountry* country, char* text, bool negated)
{
    // Lives until the method returns and so covers Evaluate: showing a chance condition must not
    // move the game's own draws.
    const CSharedChanceDraws shown;
    // Under a not, a false condition gets the G mark, since false differs from negated = true;
    // outside one it gets the R mark.
    std::strcat(text, Evaluate(country) == negated ? "(\xA7R-\xA7\xA7) " : "(\xA7G*\xA7\xA7) ");
}

void CTrigger::ReadValue(ScriptToken) {}

int32_t CTrigger::Read(CStatementReader* reader)
{
    for (;;) {
        const int32_t r = reader->ReadStatement();
        if (r != 1) {
            // The closing brace is only peeked at, so it is consumed here; left in place, it would
            // also end the block around this one. A failed read or the end of the file ends the
            // block too.
            const ScriptToken& next = reader->Peek();
            if (next.kind == kTokenCloseBrace) {
                reader->Next();
                return 0;
            }
            if (r == -1 || next.kind == kTokenEnd)
                return 0;
            continue;
        }
        const TriggerKeyword* keyword = FindTriggerKeyword(reader->lhs.kind);
        CTrigger* child = nullptr;
        if (keyword) {
            child = CreateTrigger(keyword->cls);
            child->form = keyword->form;
        } else {
            // Keys outside the table may name a division type; 140 marks one that does not, which
            // adds no child.
            const uint32_t division = DivisionTypeFromToken(reader->lhs.kind);
            if (division == 140) {
                ReportTrigger("\tERROR : Unknown trigger type [%s] in %s, line %d!\n", *reader);
                continue;
            }
            child = CreateDivisionCountTrigger(static_cast<int32_t>(division));
            child->form = TriggerForm::Block;
        }
        AddTail(child);
        // The form set above decides how the child reads. For and, or and not, Read is this same
        // parser, which gives the nesting.
        if (child->form == TriggerForm::Value)
            child->ReadValue(reader->rhs);
        else
            child->Read(reader);
    }
}

bool CTriggerAnd::Evaluate(CCountry* country)
{
    // Stops at the first child that fails, so later ones are not evaluated. With no children the
    // result is true, so an event without a trigger block passes.
    for (auto* n = head; n; n = n->next)
        if (!n->removed && n->value && !n->value->Evaluate(country))
            return false;
    return true;
}

bool CTriggerOr::Evaluate(CCountry* country)
{
    // With no children the result is false, the opposite of an empty and.
    for (auto* n = head; n; n = n->next)
        if (!n->removed && n->value && n->value->Evaluate(country))
            return true;
    return false;
}

bool CTriggerNot::Evaluate(CCountry* country)
{
    // Holds only when none of the children does: with one true and one false the result is false.
    for (auto* n = head; n; n = n->next)
        if (!n->removed && n->value && n->value->Evaluate(country))
            return false;
    return true;
}

void AppendIndent(char* text, int32_t depth)
{
    static char indent[kTriggerLineSize];
    int32_t count = depth > 0 ? depth : 0;
    if (count > kTriggerLineSize - 1)
        count = kTriggerLineSize - 1;
    std::memset(indent, '-', static_cast<size_t>(count));
    indent[count] = '\0';
    std::strcat(text, indent);
}

const char* TriggerText(const char* key, bool negated)
{
    char full[128];
    std::snprintf(full, sizeof full, "%s%s", negated ? "TCNOT_" : "TC_", key);
    return TextDB.GetText(full);
}

namespace {

void DescribeChildren(CTrigger& parent, CCountry* country, char* text, bool negated, int32_t depth)
{
    for (auto* n = parent.head; n; n = n->next)
        if (!n->removed && n->value)
            n->value->Describe(country, text, negated, depth);
}

void AppendHeading(char* text, int32_t depth, const char* key)
{
    AppendIndent(text, depth);
    FormatText(TriggerLine, sizeof TriggerLine, TextDB.GetText(key));
    std::strcat(text, TriggerLine);
}

}  // namespace

void CTriggerAnd::Describe(CCountry* country, char* text, bool negated, int32_t depth)
{
    // At depth 0 there is no heading and the children stay at 0, so an and directly inside the
    // outermost one merges into it. At depth 2 the heading gets two dashes and its children three.
    if (depth > 0) {
        AppendHeading(text, depth, "TC_AND");
        DescribeChildren(*this, country, text, negated, depth + 1);
    } else {
        DescribeChildren(*this, country, text, negated, 0);
    }
}

void CTriggerOr::Describe(CCountry* country, char* text, bool negated, int32_t depth)
{
    AppendHeading(text, depth, "TC_OR");
    DescribeChildren(*this, country, text, negated, depth + 1);
}

void CTriggerNot::Describe(CCountry* country, char* text, bool negated, int32_t depth)
{
    // Adds no line of its own: the flipped flag makes leaves use their negated texts, and a second
    // not inside flips it back.
    DescribeChildren(*this, country, text, !negated, depth);
}

CCountry* TriggerSubject(CCountry* evaluated, int32_t countryId)
{
    if (countryId == 0)
        return evaluated;
    if (countryId < 0 || countryId >= kCountryTableSize)
        return nullptr;
    return CountryTable[countryId];
}

int32_t TriggerCountryId(const CCountry* country) { return country ? static_cast<int32_t>(country->GetIndex()) : 0; }

int32_t ReadTriggerTag(CStatementReader& reader)
{
    const int32_t id = static_cast<int32_t>(GetCountryIdByTag(reader.rhs.text));
    // A number that gives id 0 is accepted without a report, while an unknown tag is reported.
    // Both return 0, which TriggerSubject takes as the evaluated country.
    if (ValidationSwitch && id == 0 && reader.rhs.kind != kTokenNumber) {
        LogDebug("\tERROR : Invalid country TAG [%s] for trigger parameter '%s' in %s, line %d!\n", reader.rhs.text,
                 reader.lhs.text, reader.FileName(), reader.MessageLine());
        ++ExternalErrorCount;
    }
    return id;
}

void ReportInvalidTriggerEntry(CStatementReader& reader)
{
    ReportTrigger("\tERROR : Invalid trigger entry [%s] in %s, line %d!\n", reader);
}

int32_t CTriggerCountryPair::Read(CStatementReader* reader)
{
    first = second = firstRead = secondRead = 0;
    int32_t countries = 0;
    while (NextInBlock(*reader) == 1) {
        if (reader->lhs.kind == kKeyCountry) {
            const int32_t id = ReadTriggerTag(*reader);
            // Ids 5, 8 and 9 in turn leave 5 and 9: the first stays and each later one replaces
            // the second.
            if (countries++ == 0)
                first = firstRead = id;
            else
                second = secondRead = id;
        } else {
            ReportInvalidTriggerEntry(*reader);
        }
    }
    if (ValidationSwitch) {
        if (firstRead == 0 && secondRead == 0) {
            LogDebug("\tERROR : Invalid or missing country TAG(s) in trigger in %s, line %d!\n", reader->FileName(),
                     reader->MessageLine());
            ++ExternalErrorCount;
        } else if (firstRead == secondRead) {
            LogDebug("\tERROR : Same country TAG [%s] used on both sides in trigger in %s, line %d!\n",
                     GetCountryTag(static_cast<uint32_t>(firstRead)), reader->FileName(), reader->MessageLine());
            ++ExternalErrorCount;
        }
    }
    return 0;
}

void CTriggerCountryPair::Resolve(CCountry* country)
{
    const int32_t own = TriggerCountryId(country);
    // Starts from the ids as read, so the trigger can be resolved again for another country: with
    // 0 and 12 read, country 5 gives 5 and 12, and country 7 then gives 7 and 12.
    first = firstRead == 0 ? own : firstRead;
    second = secondRead == 0 ? own : secondRead;
}

int32_t CTriggerProvinceHolder::Read(CStatementReader* reader)
{
    data = 0;
    while (NextInBlock(*reader) == 1) {
        if (reader->lhs.kind == kKeyProvince) {
            province = TextToInt(reader->rhs.text);
        } else if (reader->lhs.kind == kKeyData) {
            const int32_t id = static_cast<int32_t>(GetCountryIdByTag(reader->rhs.text));
            data = id > 0 ? id : TextToInt(reader->rhs.text);
            if (ValidationSwitch && id == 0 && reader->rhs.kind != kTokenNumber) {
                LogDebug("\tERROR : Invalid country TAG [%s] for trigger parameter '%s' in %s, line %d!\n",
                         reader->rhs.text, reader->lhs.text, reader->FileName(), reader->MessageLine());
                ++ExternalErrorCount;
            }
        } else {
            ReportInvalidTriggerEntry(*reader);
        }
    }
    return 0;
}

int32_t CTriggerCountryValue::Read(CStatementReader* reader)
{
    // Without a country key the id stays 0, which TriggerSubject turns into the evaluated country.
    // A repeated key overwrites the earlier value.
    countryId = 0;
    while (NextInBlock(*reader) == 1) {
        if (reader->lhs.kind == kKeyCountry)
            countryId = ReadTriggerTag(*reader);
        else if (reader->lhs.kind == kKeyValue)
            value = TextToInt(reader->rhs.text);
        else
            ReportInvalidTriggerEntry(*reader);
    }
    return 0;
}
