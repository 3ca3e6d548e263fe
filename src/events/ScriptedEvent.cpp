/*
 * Builds a scripted event from its block in an events file and answers questions about its dates,
 * actions, texts, pending offers and use as a decision. Loading takes statements one by one from
 * the reader, passes nested blocks to the action, date and trigger readers, and with validation on
 * ends in a consistency check that reports errors but changes no field. Triggers are evaluated for
 * currentCountry, so it must be set before the decision methods are called. The pending flag
 * mirrors whether pendingCountries has entries, so both must change together.
 */
#include "events/ScriptedEvent.h"

#include <cstdio>
#include <cstring>
#include <string>
#include <strings.h>

#include "core/Format.h"
#include "core/Log.h"
#include "core/ModFolder.h"
#include "core/ScriptKeywords.h"
#include "core/StatementReader.h"
#include "core/TextDB.h"
#include "country/CountryTable.h"
#include "country/CountryTags.h"
#include "database/MiscConstants.h"
#include "engine/GameTimer.h"
#include "events/EventAction.h"
#include "map/Province.h"
#include "platform/Files.h"
#include "events/EventKeywords.h"

namespace {

constexpr int32_t kKeyDate = 253;
constexpr int32_t kKeyTag = 266;
constexpr int32_t kKeyDeathdate = 291;
constexpr int32_t kKeyAction = 318;
constexpr int32_t kKeyOffset = 323;
constexpr int32_t kKeyDesc = 408;
constexpr int32_t kKeyPicture = 409;
// LoadFromScript tests A to D as one range, so every number from 1012 to 1015 is read as an
// action.
constexpr int32_t kKeyActionA = 1012;
constexpr int32_t kKeyActionD = 1015;
constexpr int32_t kKeyStyle = 1017;
constexpr int32_t kKeyRandom = 1018;
constexpr int32_t kKeyPersistent = 23;
constexpr int32_t kKeyInvention = 24;
constexpr int32_t kKeyAll = 579;
constexpr int32_t kKeySaveDate = 1396;
constexpr int32_t kKeyOneAction = 1397;
constexpr int32_t kKeyDecision = 1402;
constexpr int32_t kKeyDecisionTrigger = 1403;
constexpr int32_t kKeyDecisionPicture = 1404;
constexpr int32_t kKeyDecisionDesc = 1405;

// At most size - 1 bytes are copied and a terminator always follows: a field of 256 keeps 255
// bytes of a longer text. The size must be at least 1, or size - 1 would wrap round.
void CopyBounded(char* field, size_t size, const char* text)
{
    const size_t length = strnlen(text, size - 1);
    std::memcpy(field, text, length);
    field[length] = '\0';
}

// Counts every month as 30 days and ignores the hour, so it serves only to compare dates: day 5,
// month 2, year 1 gives 5 + 30 * 14 = 425.
int32_t DayNumber(const CGameDate& d) { return d.day + 30 * (d.month + 12 * d.year); }

/** The decimal form of the value is the text itself. */
bool IsPlainInteger(const char* text)
{
    // Forms such as 007 or +5 can never match, since %d prints neither leading zeros nor a plus
    // sign.
    char form[32];
    std::snprintf(form, sizeof form, "%d", TextToInt(text));
    return std::strcmp(form, text) == 0;
}

bool PictureExists(const char* path)
{
    if (plat::GetFileInfo(path).regular)
        return true;
    if (!ModFolder[0])
        return false;
    const std::string modPath = std::string(ModFolder) + "\\" + path;
    return plat::GetFileInfo(modPath.c_str()).regular;
}

}  // namespace

bool DecisionsSwitch() { return GameConstants.mod.on[15] != 0; }

CScriptedEvent::~CScriptedEvent()
{
    // The list holds bare pointers, so the actions are deleted here; the nodes go afterwards
    // because the loop still reads node->next.
    for (auto* node = actions.head; node; node = node->next)
        delete node->value;
    actions.RemoveAll();
}

void CScriptedEvent::SetId(uint32_t number) { CRegisteredReceiver::SetId(CObjectId(kKindScriptedEvent, number)); }

CGameDate CScriptedEvent::GetDate() const
{
    // A deathdate after the effective date wins even when the offset would end later: effective
    // day 1, offset 10 and deathdate day 5 give day 5, while without a deathdate the answer is day
    // 11.
    if (deathdate.IsAfter(effectiveDate))
        return deathdate;
    CGameDate last = effectiveDate;
    last.AddDays(offset);
    return last;
}

bool CScriptedEvent::IsBeforeDeathdate() const
{
    if (deathdate.year == 0 && deathdate.month == 0 && deathdate.day == 0 && deathdate.hour == 0)
        return false;
    return deathdate.IsAfter(Today());
}

CCountry* CScriptedEvent::GetProvinceOwner() const
{
    // The test comes before the cast, since the default of -1 would turn into a huge unsigned
    // index.
    if (province < 0 || province >= GetProvinceCount())
        return nullptr;
    return GetProvince(static_cast<uint32_t>(province))->owner;
}

CEventAction* CScriptedEvent::GetAction(uint32_t index) const
{
    // The index counts list positions from 0, nodes marked removed included. Past the end the
    // result is null.
    uint32_t i = 0;
    for (auto* n = actions.head; n; n = n->next)
        if (i++ == index)
            return n->value;
    return nullptr;
}

const char* CScriptedEvent::GetActionName(uint32_t index) const
{
    const CEventAction* action = GetAction(index);
    return action && action->name[0] ? action->name : TextDB.GetText("OK");
}

bool CScriptedEvent::HasEndgameCommand() const
{
    for (auto* a = actions.head; a; a = a->next)
        for (auto* c = a->value ? a->value->commands.head : nullptr; c; c = c->next)
            if (c->value && c->value->type == kCommandEndgame)
                return true;
    return false;
}

void CScriptedEvent::SetName(const char* text) { CopyBounded(name, sizeof name, text ? text : ""); }

bool CScriptedEvent::IsDecisionOpen()
{
    if (done)
        return false;
    const CGameDate now = Today();
    // The dates as read bound the time it is listed: a decision without deathdate never is.
    if (now.IsAfter(deathdate) || date.IsAfter(now))
        return false;
    return decisionCondition.Evaluate(currentCountry);
}

bool CScriptedEvent::CanTakeDecision()
{
    // An empty trigger always holds, so the flag, not the content of decisionTrigger, decides
    // which one applies; otherwise an event without a decision_trigger would pass whatever its
    // trigger says.
    if (!(hasDecisionTrigger ? decisionTrigger : trigger).Evaluate(currentCountry))
        return false;
    for (auto* n = actions.head; n; n = n->next)
        if (!n->removed && n->value && IsActionAvailable(n->value))
            return true;
    return false;
}

bool (*EventWindowOpener)(CScriptedEvent* event) = nullptr;
void (*EventTitleTokenHook)(char* text, size_t size) = nullptr;

void CScriptedEvent::FillDefaultTexts()
{
    bool available = false;
    for (auto* n = actions.head; n && !available; n = n->next)
        available = !n->removed && n->value && IsActionAvailable(n->value);
    if (!available)
        return;
    char key[32];
    if (!name[0]) {
        // Event 2045 with an empty name gets the text stored under EVENTNAME2045.
        FormatText(key, sizeof key, "EVENTNAME%d", static_cast<int32_t>(GetNumber()));
        SetName(TextDB.GetText(key));
    }
    if (!desc[0]) {
        FormatText(key, sizeof key, "EVENTDESC%d", static_cast<int32_t>(GetNumber()));
        CopyBounded(desc, sizeof desc, TextDB.GetText(key));
        if (EventTitleTokenHook)
            EventTitleTokenHook(desc, sizeof desc);
    }
}

bool CScriptedEvent::IsPendingFor(uint32_t countryId) const
{
    if (!pending)
        return false;
    for (uint32_t id : pendingCountries)
        if (id == countryId || id == 0)
            return true;
    return false;
}

void CScriptedEvent::NotePending(uint32_t countryId)
{
    pending = 1;
    // Each country is listed once, so a single answer clears its entry even after repeated offers.
    for (uint32_t id : pendingCountries)
        if (id == countryId)
            return;
    pendingCountries.push_back(countryId);
}

void CScriptedEvent::ClearPending(uint32_t countryId)
{
    // The country's own entry goes first, and only without one an entry for any player (0). With
    // {5, 0} an answer from 5 leaves {0}, and one from 7 then removes the 0. When neither is
    // found, as with {3, 4} and an answer from 5, all entries are dropped.
    for (uint32_t wanted : {countryId, 0u})
        for (auto it = pendingCountries.begin(); it != pendingCountries.end(); ++it)
            if (*it == wanted) {
                pendingCountries.erase(it);
                pending = pendingCountries.empty() ? 0 : 1;
                return;
            }
    pendingCountries.clear();
    pending = 0;
}

bool CScriptedEvent::IsDecisionFor(uint32_t countryId) const
{
    // A single country overrides the list, and the list overrides the open case. Only with neither
    // does any id from 1 to 342 qualify.
    if (country != 0)
        return country == countryId;
    if (!countries.IsEmpty())
        return countries.Contains(countryId);
    return countryId >= 1 && countryId <= 342;
}

int32_t CScriptedEvent::LoadFromScript(CStatementReader& reader)
{
    CLinkedList<int32_t> seen;
    bool hadDate = false, hadOffset = false, hadDeathdate = false;
    for (;;) {
        const int32_t r = NextInBlock(reader);
        if (r != 1)
            break;
        const int32_t key = reader.lhs.kind;
        // This refers to the reader's own token, which reading a nested block may replace, so the
        // cases test it before handing the reader on.
        const ScriptToken& rhs = reader.rhs;
        const bool isAction = key == kKeyAction || (key >= kKeyActionA && key <= kKeyActionD);
        if (!isAction)
            reader.NoteSection(seen);
        // Everything but yes stores 0; a value other than yes or no is reported only with
        // validation on, and loading goes on.
        auto yesNo = [&](uint8_t& field) {
            field = rhs.kind == kKeyYes ? 1 : 0;
            if (ValidationSwitch && rhs.kind != kKeyYes && rhs.kind != kKeyNo) {
                LogDebug("\tERROR : Incorrect value [%s] for a Boolean (yes or no are accepted) parameter [%s] in %s, "
                         "line %d!\n",
                         rhs.text, reader.lhs.text, reader.FileName(), reader.MessageLine());
                ++ExternalErrorCount;
            }
        };
        auto number = [&]() {
            if (ValidationSwitch && !IsPlainInteger(rhs.text)) {
                LogDebug("\tERROR : Incorrect value [%s] for a numeric parameter [%s] in %s, line %d!\n", rhs.text,
                         reader.lhs.text, reader.FileName(), reader.MessageLine());
                ++ExternalErrorCount;
            }
            return TextToInt(rhs.text);
        };
        if (isAction) {
            // An action without a block is still appended, so the indexes used by GetAction follow
            // the order in the file.
            auto* action = new CEventAction;
            if (rhs.kind == kTokenOpenBrace)
                action->Read(reader);
            actions.AddTail(action);
            continue;
        }
        switch (key) {
        case kKeyId: {
            const int32_t number_ = number();
            SetId(static_cast<uint32_t>(number_));
            if (ValidationSwitch)
                LogDebug("Loading event #%d...\n", number_);
            break;
        }
        case kKeyRandom: yesNo(random); break;
        case kKeyCountry: country = GetCountryIdByTag(rhs.text); break;
        case kKeyTag:
            countries.RemoveAll();
            if (rhs.kind == kTokenOpenBrace)
                reader.ReadTagList(countries);
            break;
        case kKeyTrigger:
            if (rhs.kind == kTokenOpenBrace)
                trigger.Read(&reader);
            break;
        case kKeyName:
            // The mark must be set before the text is read, because the call below takes its last
            // argument from it.
            if (strcasecmp(rhs.text, "AI_EVENT") == 0)
                computerOnly = 1;
            ReadEventText(name, sizeof name, rhs.text, "name", !computerOnly);
            break;
        case kKeyDesc: ReadEventText(desc, sizeof desc, rhs.text, "desc", true); break;
        case kKeyStyle: {
            style = number();
            if (ValidationSwitch && (style < 0 || style > 2 || !IsPlainInteger(rhs.text))) {
                LogDebug("\tERROR : Invalid event style [%s] defined [valid values: 0, 1, 2] in %s, line %d.\n",
                         rhs.text, reader.FileName(), reader.MessageLine());
                ++ExternalErrorCount;
                style = 0;
            }
            break;
        }
        case kKeyPicture: CopyBounded(picture, sizeof picture, rhs.text); break;
        case kKeyDate:
            hadDate = true;
            if (rhs.kind == kTokenOpenBrace)
                date.Read(reader);
            // GetDate works from this copy, while IsDecisionOpen tests the date as read.
            effectiveDate = date;
            break;
        case kKeyOffset:
            hadOffset = true;
            offset = number();
            break;
        case kKeyDeathdate:
            hadDeathdate = true;
            if (rhs.kind == kTokenOpenBrace)
                deathdate.Read(reader);
            break;
        case kKeyPersistent: yesNo(persistent); break;
        case kKeyInvention: yesNo(invention); break;
        case kKeyAll: yesNo(all); break;
        case kKeyProvince: province = number(); break;
        case kKeySaveDate: yesNo(save_date); break;
        case kKeyOneAction: yesNo(one_action); break;
        case kKeyDecision:
            // The block is read even with the switch off, so that its statements are not taken for
            // keys of the event; only the flag depends on the switch.
            if (rhs.kind == kTokenOpenBrace)
                decisionCondition.Read(&reader);
            if (DecisionsSwitch())
                decision = 1;
            break;
        case kKeyDecisionTrigger:
            if (rhs.kind == kTokenOpenBrace)
                decisionTrigger.Read(&reader);
            if (DecisionsSwitch())
                hasDecisionTrigger = 1;
            break;
        case kKeyDecisionPicture: CopyBounded(decision_picture, sizeof decision_picture, rhs.text); break;
        case kKeyDecisionDesc: ReadEventText(decision_desc, sizeof decision_desc, rhs.text, "decision_desc", true); break;
        // An unknown key ends the load at once: the fields read so far keep their values and the
        // closing check does not run.
        default: reader.ReportError("unknown lhs in game-event"); return -2;
        }
    }
    if (ValidationSwitch)
        CheckAfterBlock(reader, hadDate, hadOffset, hadDeathdate);
    return 0;
}

void CScriptedEvent::CheckAfterBlock(CStatementReader& reader, bool hadDate, bool hadOffset, bool hadDeathdate)
{
    const char* file = reader.FileName();
    const int32_t line = reader.MessageLine() + 1;
    const int32_t number = static_cast<int32_t>(GetNumber());
// Log call and count form one expression, so an unbraced if or else takes in both.
#define QV_EVENT_ERROR(...) (LogDebug(__VA_ARGS__), ++ExternalErrorCount)
    if (!picture[0]) {
        if (ErrorDialogSwitch)
            CriticalError("No event picture defined for event '%s' (%d) in %s\n", name, number, file);
        QV_EVENT_ERROR("\tERROR : No event picture defined for event '%s' (%d) in %s\n", name, number, file);
    } else {
        // The fixed part of the path takes 20 characters, so a picture name of 255 and the
        // terminator need 276 of the 288 bytes.
        char path[kEventTextSize + 32];
        std::snprintf(path, sizeof path, "gfx\\events_pics\\%s.bmp", picture);
        if (!PictureExists(path)) {
            if (ErrorDialogSwitch)
                CriticalError("Event picture (%s) for event '%s' (%d) in %s not found!\n", picture, name, number, file);
            QV_EVENT_ERROR("\tERROR : Event picture (%s) for event '%s' (ID %d) in %s not found!\n", picture, name,
                           number, file);
        }
    }
    if (number == 0)
        QV_EVENT_ERROR("\tERROR : Missing ID for event '%s' in %s, line < %d.\n", name, file, line);
    const int32_t from = DayNumber(date), to = DayNumber(deathdate);
    if (hadDate && hadDeathdate) {
        if (hadOffset) {
            if (from == to - 1)
                QV_EVENT_ERROR("\tERROR : date = (deathdate - 1 day), offset set to %d (no offset or deathdate are "
                               "required to trigger events on a fixed date) for event '%s' (%d) in %s, line < %d.\n",
                               offset, name, number, file, line);
        } else {
            QV_EVENT_ERROR("\tERROR : Missing offset for event '%s' (%d) in %s, line < %d.\n", name, number, file, line);
        }
        if (from == to)
            QV_EVENT_ERROR("\tERROR : date = deathdate (no offset or deathdate are required to trigger events on a "
                           "fixed date) for event '%s' (%d) in %s, line < %d.\n",
                           name, number, file, line);
        else if (from > to)
            QV_EVENT_ERROR("\tERROR : date > deathdate for event '%s' (%d) in %s, line < %d.\n", name, number, file, line);
    }
    if (hadDate && hadOffset && !hadDeathdate)
        QV_EVENT_ERROR("\tERROR : Missing deathdate, but specified offset for event '%s' (%d) in %s, line < %d.\n", name,
                       number, file, line);
    // A deathdate and an offset without a date give two errors, one from this test and one from
    // the next.
    if (hadDeathdate && !hadDate)
        QV_EVENT_ERROR("\tERROR : Missing date (but defined deathdate) for event '%s' (%d) in %s, line < %d.\n", name,
                       number, file, line);
    if (hadOffset && !hadDate)
        QV_EVENT_ERROR("\tERROR : Missing date (but defined offset) for event '%s' (%d) in %s, line < %d.\n", name,
                       number, file, line);
#undef QV_EVENT_ERROR
}
