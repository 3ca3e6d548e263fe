/*
 * Reads event scripts into the store, sorts each event by how it will come up, and records what
 * has fired. Parse and ParseFile call each other for includes, with a stack of open names to stop
 * a cycle, and each event read goes on to AddEvent. There only the host schedules dated checks,
 * which are addressed to the event engine and carry the event, a country and a draw. Fired and
 * slept ids have to be in their lists before a file is read, because AddEvent uses them to leave
 * out finished events.
 */
#include "events/EventDatabase.h"

#include <cstring>
#include <strings.h>

#include "core/Log.h"
#include "core/ModFolder.h"
#include "core/ScriptKeywords.h"
#include "core/StatementReader.h"
#include "database/GlobalData.h"
#include "engine/EventClasses.h"
#include "engine/EventPosting.h"
#include "engine/EventTypes.h"
#include "engine/GameTimer.h"
#include "engine/KVEvent.h"
#include "platform/Files.h"
#include "platform/Random.h"
#include "scenario/GameSession.h"

namespace {

constexpr int32_t kKeyEvent = 503;
constexpr int32_t kKeyInclude = 660;
constexpr uint32_t kLastTargetId = 342;

// Used only to compare names: "Events/A.txt" and "events\a.txt" give the same key, while the file
// is opened under the spelling it was given.
std::string NormalisedName(const char* name)
{
    std::string s = name;
    for (char& c : s)
        c = c == '/' ? '\\' : static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
    return s;
}

}  // namespace

bool IsSafeEventsFileName(const char* name)
{
    if (!name || !name[0] || name[0] == '/' || name[0] == '\\' || std::strchr(name, ':'))
        return false;
    // A ".." part could leave the game folder.
    const char* p = name;
    while (*p) {
        const char* end = p;
        while (*end && *end != '/' && *end != '\\')
            ++end;
        // Only a part that is exactly two dots is refused: "x/../y" fails, "a..b" passes.
        if (end - p == 2 && p[0] == '.' && p[1] == '.')
            return false;
        p = *end ? end + 1 : end;
    }
    return true;
}

CEventDatabase::~CEventDatabase()
{
    for (auto* node = events.head; node; node = node->next)
        delete node->value;
    ClearDates();
    for (auto* node = parsedFiles.head; node; node = node->next)
        delete[] node->value;
    parsedFiles.RemoveAll();
}

void CEventDatabase::Parse(const char* path)
{
    const char* text = path ? path : "";
    const size_t length = strnlen(text, kEventFilePathSize - 1);
    char* copy = new char[length + 1];
    std::memcpy(copy, text, length);
    copy[length] = '\0';
    // Only the names the game names are listed: a save lists them again, and reading those reads
    // their includes once more.
    const bool listed = reading_.empty();
    if (listed)
        parsedFiles.AddTail(copy);
    // A listed copy now belongs to parsedFiles, even if the read fails, and the destructor frees
    // it. An include's copy has no other owner and is freed below, once ParseFile has returned.
    ParseFile(copy);
    if (!listed)
        delete[] copy;
}

void CEventDatabase::ParseFile(const char* copy)
{
    if (!IsSafeEventsFileName(copy)) {
        LogDebug("\tERROR : Events file name [%s] must be a relative path inside the game folder!\n", copy);
        ++ExternalErrorCount;
        return;
    }
    const std::string key = NormalisedName(copy);
    // The key is compared with every open file, so A including B including A is caught as well. A
    // file that has been read to its end is no longer on the stack and can be included again.
    for (const std::string& open : reading_)
        if (open == key) {
            LogDebug("\tERROR : Events file [%s] includes itself (it is still being read)!\n", copy);
            ++ExternalErrorCount;
            return;
        }
    std::string name = copy;
    if (ModFolder[0]) {
        const std::string modPath = std::string(ModFolder) + "\\" + copy;
        if (plat::GetFileInfo(modPath.c_str()).regular)
            name = modPath;
    }
    if (!plat::GetFileInfo(name.c_str()).regular) {
        CriticalError("missing eventdatabase:%s\n", name.c_str());
        return;
    }
    CStatementReader reader(name.c_str(), "r");
    if (!reader.lexer) {
        CriticalError("missing eventdatabase:%s\n", name.c_str());
        return;
    }
    if (ValidationSwitch)
        LogDebug("\nParse events file: %s...{\n", name.c_str());
    // Pushed only after the last early return; from here the loop is left by break alone, so the
    // pop at the end always matches.
    reading_.push_back(key);
    const bool host = IsHost();
    for (;;) {
        const int32_t r = reader.ReadStatement();
        if (r == -1)
            break;
        if (r != 1) {
            const ScriptToken& next = reader.Peek();
            if (next.kind == kTokenCloseBrace) {
                reader.Next();
                break;
            }
            if (next.kind == kTokenEnd)
                break;
            continue;
        }
        if (reader.lhs.kind == kKeyEvent) {
            auto* event = new CScriptedEvent;
            // An event without a block is still added, with its default values. For a dated event
            // with an offset of 10, the host's spread below adds 0 to 9 days.
            if (reader.rhs.kind == kTokenOpenBrace)
                event->LoadFromScript(reader);
            // Only the host schedules, so only the host spends draws on the spread.
            if (!event->random && event->offset > 0 && host)
                event->effectiveDate.AddDays(plat::Random() % event->offset);
            AddEvent(event);
        } else if (reader.lhs.kind == kKeyInclude) {
            Parse(reader.rhs.text);
        } else {
            reader.ReportError("unknown data defined in event database");
            break;
        }
    }
    reading_.pop_back();
    if (ValidationSwitch)
        LogDebug("}\n");
}

void CEventDatabase::AddEvent(CScriptedEvent* event)
{
    if (!event)
        return;
    events.AddTail(event);
    const CObjectId address = event->GetId();
    // Invention is tested before random, so an event with both flags is drawn as an invention
    // only.
    if (event->invention) {
        inventionEvents.push_back(address);
        return;
    }
    if (event->random) {
        randomEvents.push_back(address);
        return;
    }
    const CGameDate now = Today();
    if (now.IsAtOrAfter(event->GetDate()) || history.Contains(address) || sleptEvents.Contains(address)) {
        if (ValidationSwitch && event->date.year != 0)
            LogDebug("\tINFO : Ignored - the event is obsolete, already fired or slept.\n");
        return;
    }
    // Decisions are filed before the host test, so clients list them too.
    if (event->decision) {
        decisionSource.AddTail(event);
        return;
    }
    if (!IsHost())
        return;
    CGameDate due = event->effectiveDate;
    // A start date that has come already is replaced: offset 5 gives today to four days ahead,
    // offset 0 gives tomorrow.
    if (!due.IsAfter(now)) {
        due = now;
        due.AddDays(event->offset > 0 ? plat::Random() % event->offset : 1);
    }
    auto schedule = [&](uint32_t countryId) {
        const uint32_t draw = static_cast<uint32_t>(plat::Random());
        auto* request = new CKVEventExecution(_CKVEVT_EXECUTE_EVENT_, EventEngineAddress);
        request->Set(address, CObjectId(kKindCountry, countryId), draw);
        ScheduleEventLocal(request, due);
    };
    if (event->country != 0) {
        schedule(event->country);
    } else if (!event->countries.IsEmpty()) {
        for (auto* n = event->countries.head; n; n = n->next)
            if (!n->removed)
                schedule(n->value);
    } else {
        // An event that names no country gets one request for each id from 0 to 342. Id 0 resolves
        // to no country, so FireEvent turns to the province owner for it.
        for (uint32_t c = 0; c <= kLastTargetId; ++c)
            schedule(c);
    }
}

void CEventDatabase::MarkEventFired(CScriptedEvent* event)
{
    if (!event)
        return;
    if (event->done)
        sleptEvents.AddTail(event->GetId());
    history.AddTail(event->GetId());
    if (event->save_date) {
        auto* record = new EventDateRecord;
        record->eventId = static_cast<int32_t>(event->GetNumber());
        // Storing the negated day makes the age a plain sum: fired on day 100 it holds -100, and
        // on day 130 the sum is 30. The unsigned arithmetic avoids signed overflow.
        record->value = static_cast<int32_t>(0u - static_cast<uint32_t>(GameDayCounter));
        dates.AddTail(record);
    }
}

bool CEventDatabase::HasOccurred(int32_t eventId) const
{
    const CObjectId address(kKindScriptedEvent, static_cast<uint32_t>(eventId));
    return history.Contains(address) && !sleptEvents.Contains(address);
}

// The first record of the id decides, and firings are appended, so a later firing does not restart
// the count. Without a record the answer is false, even for an event that fired but keeps no date.
bool CEventDatabase::HasOccurredDaysAgo(int32_t eventId, int32_t days) const
{
    for (auto* node = dates.head; node; node = node->next)
        if (node->value && node->value->eventId == eventId) {
            const auto since = static_cast<int32_t>(static_cast<uint32_t>(node->value->value) +
                                                    static_cast<uint32_t>(GameDayCounter));
            return since >= days;
        }
    return false;
}

void CEventDatabase::ClearDates()
{
    for (auto* node = dates.head; node; node = node->next)
        delete node->value;
    dates.RemoveAll();
}

CScriptedEvent* CEventDatabase::FindEvent(uint32_t number) const
{
    // Only the events the store holds now: a node taken out of the list is no event any more.
    for (auto* node = events.head; node; node = node->next)
        if (!node->removed && node->value && node->value->GetNumber() == number)
            return node->value;
    return nullptr;
}

// Unlike HasOccurred, this still counts an event that was put to sleep after firing.
bool CEventDatabase::HasFired(uint32_t number) const
{
    for (auto* node = history.head; node; node = node->next)
        if (!node->removed && node->value.id == number)
            return true;
    return false;
}
