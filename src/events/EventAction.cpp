/*
 * Reads an event's actions from script text and carries one of them out. An action owns its
 * commands; whether it is available depends on its trigger and on its commands being applicable,
 * and that test serves both the computer's choice and the final step. PostSelection does not apply
 * a choice but broadcasts it; ReceiveSelection checks that the country was asked, and ApplyAction
 * does the bookkeeping, reports the event and runs the commands on the host. The current country
 * has to be set first, as triggers and commands are judged from it.
 */
#include "events/EventAction.h"

#include <cstring>
#include <strings.h>

#include "core/Format.h"
#include "core/GameDate.h"
#include "core/Log.h"
#include "core/Rounding.h"
#include "core/ScriptToken.h"
#include "core/StatementReader.h"
#include "core/TextDB.h"
#include "country/Country.h"
#include "country/CountryTable.h"
#include "database/GlobalData.h"
#include "database/MiscConstants.h"
#include "engine/EventPosting.h"
#include "engine/EventTypes.h"
#include "engine/GameMessages.h"
#include "engine/GameTimer.h"
#include "engine/KVEvent.h"
#include "events/EventCommandExecutor.h"
#include "events/EventDatabase.h"
#include "events/EventKeywords.h"
#include "events/ScriptedEvent.h"
#include "country/LocalPlayer.h"
#include "map/Province.h"
#include "platform/Random.h"
#include "scenario/GameSession.h"

namespace {

constexpr int32_t kKeyAiChance = 839;
constexpr int32_t kKeyCommand = 1016;
constexpr int32_t kMaxChoices = 256;
constexpr int32_t kChoiceHighest = -3;
constexpr int32_t kChoiceFirst = -2;
constexpr int32_t kChoiceAny = -1;
constexpr int32_t kMessageEventOther = 1;
constexpr int32_t kMessageEventOthers = 2;

void CopyBounded(char* field, size_t size, const char* text)
{
    // Cuts the text to size - 1 characters and always ends it: a field of 8 takes 7. The size must
    // be at least 1, as 0 would wrap round in the subtraction.
    const size_t length = strnlen(text, size - 1);
    std::memcpy(field, text, length);
    field[length] = '\0';
}

}  // namespace

bool ReadEventText(char* field, size_t size, const char* key, const char* what, bool warn)
{
    const char* text = TextDB.TextOr(key, nullptr);
    // A key without a text is shown itself, so the field is filled either way; the result just
    // says whether the text was found.
    if (!text) {
        CopyBounded(field, size, key);
        if (ValidationSwitch && warn)
            LogDebug("\tWARNING : Invalid String ID [%s];%s\n", what, key);
        return false;
    }
    CopyBounded(field, size, text);
    if (ErrorDialogSwitch)
        LogDebug("\tINFO : Valid String ID [%s];%s\n", what, key);
    return true;
}

CEventAction::~CEventAction() { Clear(); }

void CEventAction::Clear()
{
    // The list holds plain pointers, so the commands are deleted before the nodes are dropped.
    for (auto* node = commands.head; node; node = node->next)
        delete node->value;
    commands.RemoveAll();
    name[0] = 0;
}

int32_t CEventAction::Read(CStatementReader& reader)
{
    for (;;) {
        const int32_t r = NextInBlock(reader);
        if (r != 1)
            return r;
        switch (reader.lhs.kind) {
        case kKeyCommand: {
            if (reader.rhs.kind != kTokenOpenBrace)
                break;
            auto* command = new CEventCommand;
            const int32_t result = command->ParseEventCommand(reader);
            // Added whatever the parse result, so Clear still frees a command that was read in
            // part.
            commands.AddTail(command);
            // Input that ends while the lexer is still inside a block is reported as -1, even
            // though the command itself parsed.
            if (reader.Peek().kind == kTokenEnd && result == 0 && reader.lexer && reader.lexer->depth > 0)
                return -1;
            break;
        }
        case kKeyTrigger:
            if (reader.rhs.kind == kTokenOpenBrace)
                trigger.Read(&reader);
            hasTrigger = 1;
            break;
        case kKeyName: ReadEventText(name, sizeof name, reader.rhs.text, "action name", true); break;
        case kKeyAiChance: aiChance = TextToInt(reader.rhs.text); break;
        default: reader.ReportError("unknown lhs in command"); return -2;
        }
    }
}

bool CScriptedEvent::IsActionAvailable(CEventAction* action)
{
    if (!action)
        return false;
    if (action->hasTrigger && !action->trigger.Evaluate(currentCountry))
        return false;
    // For an ordinary event one applicable command is enough. For a random event the first live
    // command decides alone: if it fails, the rest are not tried.
    for (auto* n = action->commands.head; n; n = n->next) {
        if (n->removed || !n->value)
            continue;
        if (::IsEventCommandApplicable(*this, *n->value))
            return true;
        if (random)
            return false;
    }
    const int32_t mode = GameConstants.mod.integer[14];
    if (GameConstants.mod.on[14] && !random && !persistent && (mode == 2 || action->hasTrigger)) {
        // A command no executor acts on; later tests find the action available through it.
        action->commands.AddTail(new CEventCommand(-1, 0, 0.0f));
        return true;
    }
    return false;
}

int32_t CScriptedEvent::ChooseActionForComputer()
{
    struct Choice {
        int32_t index;
        int32_t weight;  // -1: no ai_chance
    };
    Choice list[kMaxChoices];
    int32_t count = 0;
    int32_t sum = 0;
    int32_t index = 0;
    // index counts list places, skipped actions included, so what is returned is an action's place
    // in the event and not in the short list.
    for (auto* n = actions.head; n && count < kMaxChoices; n = n->next, ++index) {
        if (n->removed || !n->value || !IsActionAvailable(n->value))
            continue;
        const int32_t weight = n->value->aiChance >= 0 ? n->value->aiChance : -1;
        list[count++] = {index, weight};
        if (weight >= 0)
            sum += weight;
    }
    // With no available action ApplyAction stops before running commands, whatever index it gets.
    if (count == 0)
        return 0;
    if (count == 1)
        return list[0].index;
    const int32_t mode = GameConstants.ai.integer[23];
    if (sum > 0) {
        if (mode == kChoiceHighest) {
            int32_t best = 0;
            for (int32_t i = 1; i < count; ++i)
                if (list[i].weight > list[best].weight)
                    best = i;
            return list[best].index;
        }
        // Weights of 30, none and 70 sum to 100; a draw of 45 passes the first, leaves 15, skips
        // the second and falls within the third's 70.
        int32_t r = plat::Random() % sum;
        for (int32_t i = 0; i < count; ++i) {
            if (list[i].weight <= 0)
                continue;
            if (r < list[i].weight)
                return list[i].index;
            r -= list[i].weight;
        }
        return 0;
    }
    if (mode == kChoiceHighest || mode == kChoiceFirst)
        return list[0].index;
    if (mode == kChoiceAny)
        return list[plat::Random() % count].index;
    // P percent for the first action, the others share the rest alike.
    const int32_t other = RoundHalfEven((100.0 - mode) / (count - 1) * 100.0);
    // The first action takes the remainder, so the shares add up to exactly 10000 despite
    // rounding. With 50 percent and 4 actions the others get 1667 each and the first 4999; a draw
    // of 6000 passes 4999 and stops at 6666, the second.
    const int32_t first = 10000 - (count - 1) * other;
    const int32_t r = plat::Random() % 10000;
    int32_t total = first;
    for (int32_t i = 0; i < count; ++i) {
        if (i > 0)
            total += other;
        if (total >= r)
            return list[i].index;
    }
    return 0;
}

void CScriptedEvent::PostSelection(int32_t value)
{
    auto* selection = new CKVEventExecution(_CKVEVT_SET_EVENTSELECTION_, GetId());
    selection->Set(GetId(), currentCountry ? currentCountry->GetId() : CObjectId(kKindCountry, 0),
                   static_cast<uint32_t>(value));
    QueueEventBroadcast(selection);
}

void CScriptedEvent::ReceiveSelection(CKVEvent* selection)
{
    // Every machine carries the answer out alike, chances among its conditions too.
    const CSharedChanceDraws alike;
    const uint32_t countryId = selection->GetId(20).id;
    // A selection nobody was asked for, or a second answer, would change the world twice.
    if (!IsPendingFor(countryId)) {
        LogDebug("\tWARNING : selection for event %d by country %u ignored: not pending for it\n",
                 static_cast<int32_t>(GetNumber()), countryId);
        return;
    }
    currentCountry = countryId < static_cast<uint32_t>(kCountryTableSize) ? GetCountry(countryId) : nullptr;
    const auto value = static_cast<int32_t>(selection->GetU32(26));
    // Negative values carry the index as -1 - index, so -3 means action 2; they apply it without
    // scheduling a persistent event again.
    if (value < 0) {
        ApplyAction(-1 - value);
        return;
    }
    ApplyAction(value);
    if (!persistent)
        return;
    CGameDate next = deathdate.IsAfter(effectiveDate) ? deathdate : effectiveDate;
    if (!deathdate.IsAfter(effectiveDate))
        next.AddDays(offset);
    if (next.year <= 0)
        return;
    // The wait runs from today and is at least one day: offset 0 gives tomorrow, 30 gives thirty
    // days on.
    CGameDate due = Today();
    due.AddDays(offset > 1 ? offset : 1);
    auto* request = new CKVEventExecution(_CKVEVT_EXECUTE_EVENT_, EventEngineAddress);
    request->Set(GetId(), currentCountry ? currentCountry->GetId() : CObjectId(kKindCountry, countryId),
                 static_cast<uint32_t>(plat::Random()));
    ScheduleEventLocal(request, due);
}

void CScriptedEvent::ApplyAction(int32_t index)
{
    // The pending mark goes first, so that it is cleared even on the early returns below and a
    // second selection is then ignored.
    ClearPending(currentCountry ? currentCountry->GetIndex() : 0);
    CEventDatabase* store = GlobalData.eventDatabase;
    if (store && store->history.Contains(GetId()))
        return;
    // This bookkeeping comes before the availability test, so a one-time event counts as fired
    // even if none of its actions can apply.
    if (invention) {
        if (currentCountry)
            currentCountry->inventions.AddTail(GetNumber());
    } else if (!persistent && !random) {
        if (store)
            store->MarkEventFired(this);
        done = 1;
    }
    bool any = false;
    for (auto* n = actions.head; n && !any; n = n->next)
        any = !n->removed && n->value && IsActionAvailable(n->value);
    if (!any || index < 0)
        return;
    CEventAction* action = GetAction(static_cast<uint32_t>(index));
    if (!action)
        return;
    const int32_t actionCount = actions.GetCount();
    CCountry* local = LocalPlayerCountry();
    // Another country's event is announced just when it is tied to particular countries and is
    // neither random nor for the computer alone; the local player's own goes to the history log
    // instead.
    if (!computerOnly && !random && currentCountry && currentCountry != local &&
        (country != 0 || !countries.IsEmpty())) {
        const char* countryName = currentCountry->GetName() ? currentCountry->GetName() : "";
        if (actionCount <= 1)
            CGameMessages::PostSplit3(kMessageEventOther, currentCountry, "", countryName, name);
        else
            CGameMessages::PostSplit4WithTarget(kMessageEventOthers, currentCountry->GetIndex(), "", countryName,
                                                GetActionName(static_cast<uint32_t>(index)), name, kNullId);
    } else if (currentCountry && currentCountry == local) {
        char date[64];
        FormatGameDateAlt(date, Today());
        char line[1024];
        if (actionCount <= 1)
            FormatText(line, sizeof line, TextDB.GetText("EVENT_SIMPLE"), date, name);
        else
            FormatText(line, sizeof line, TextDB.GetText("EVENT_SELECTION"), date,
                       GetActionName(static_cast<uint32_t>(index)), name);
        LogHistory("%s\n", line);
    }
    // Machines that are not the host stop here, after the marking and the messages; the commands
    // are run by the host alone.
    if (!IsHost() || !currentCountry)
        return;
    // The owner of the event's province is the third party of the commands "trigger" and "event".
    ExecuteEventCommand(action->commands, currentCountry, this, GetProvinceOwner());
}
