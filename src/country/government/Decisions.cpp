// The decisions list of the human player's country and a country's dated scripted events.
#include "country/government/Decisions.h"

#include <string>

#include "core/Log.h"
#include "core/ObjectId.h"
#include "country/Country.h"
#include "country/CountryTags.h"
#include "database/GlobalData.h"
#include "database/MiscConstants.h"
#include "engine/EventClasses.h"
#include "engine/EventPosting.h"
#include "engine/EventTypes.h"
#include "engine/GameMessages.h"
#include "engine/GameTimer.h"
#include "events/EventDatabase.h"
#include "events/ScriptedEvent.h"
#include "country/LocalPlayer.h"
#include "platform/Random.h"
#include "scenario/GameSession.h"

namespace {

constexpr int32_t kMessageNewDecisions = 246;  // NEWDEC

// Gives an empty string in place of null, since the results are passed to %s in the log lines.
const char* DecisionTag(uint32_t id)
{
    const char* tag = GetCountryTag(id);
    return tag ? tag : "";
}

// Either its own country, or any country when the tag list is empty or names it.
bool EventAppliesTo(const CScriptedEvent& event, uint32_t countryId)
{
    // Country 0 means the tag list decides, and an empty list admits everybody. With a country
    // set, the list is not looked at.
    if (event.country == 0)
        return event.countries.IsEmpty() || event.countries.Contains(countryId);
    return event.country == countryId;
}

}  // namespace

bool DecisionsSwitchOn() { return GameConstants.mod.on[15] != 0; }

// Works with two ids at once: the country still has its old id, which decides whether the local
// player leads it and under which the message is posted, while decisions are matched against the
// new id.
void RebuildDecisionsList(CCountry* country, uint32_t newId)
{
    if (!country || !DecisionsSwitchOn())
        return;
    const uint32_t oldId = country->GetIndex();
    // The range test has to come first, because the id indexes the controller table.
    if (oldId >= uint32_t(kCountryTableSize) || CountryControllerKind[oldId] != kControllerLocalHuman)
        return;
    auto* human = dynamic_cast<CPlayerView*>(country);
    if (!human)
        return;
    const bool log = ValidationSwitch;
    // The decisions window closes while its list is rebuilt and opens again when it has news.
    const bool windowShown = human->ShownSidebarPage() == CPlayerView::kDecisionsPage;
    // The shown page was read before this call, since closing the window would lose the answer
    // needed at the end.
    if (windowShown)
        human->ShowSidebarWindow(0);
    if (log)
        LogDebug("Clearing %s decisions list (%d entries)...", DecisionTag(oldId), human->DecisionList().GetCount());
    // Emptied completely first, so a decision valid under both ids is not entered twice by the
    // refill.
    while (human->DecisionList().head)
        human->DecisionList().RemoveNode(human->DecisionList().head);
    if (log)
        LogDebug(" Done! (%d entries left)\nRe-populating Decisions list for %s...\n", human->DecisionList().GetCount(),
                 DecisionTag(newId));
    if (const CEventDatabase* events = GlobalData.eventDatabase) {
        for (const CLinkedListNode<CScriptedEvent*>* n = events->decisionSource.head; n; n = n->next) {
            CScriptedEvent* decision = n->value;
            if (n->removed || !decision)
                continue;
            // The same rule as EventAppliesTo, spelled out because a decision tied to one country
            // also gets its decision flag set here. ScheduleCountryEvents tests that flag to keep
            // such events from running by themselves for a human-led country.
            if (decision->country == 0) {
                if (!decision->countries.IsEmpty() && !decision->countries.Contains(newId))
                    continue;
            } else if (decision->country == newId) {
                decision->decision = 1;
            } else {
                continue;
            }
            human->DecisionList().AddTail(decision);
            if (log)
                LogDebug("\tAdded '%s' (%d)\n", decision->name, int32_t(decision->GetNumber()));
        }
    }
    if (log) {
        LogDebug("Re-populating Decisions list for %s completed. There are %d entries.\n", DecisionTag(newId),
                 human->DecisionList().GetCount());
        LogDebug("\nRunning decisions validation...");
    }
    std::string text;
    // Validation fills the text and reports whether there is something to announce. Without news
    // no message is posted, and a window closed above stays closed.
    if (human->ValidateDecisions(text)) {
        CGameMessages::Post1(kMessageNewDecisions, oldId, text.c_str());
        if (windowShown)
            human->ShowSidebarWindow(CPlayerView::kDecisionsPage);
    }
    if (log)
        LogDebug(" Done! There are %d valid entries.\n", human->DecisionList().GetCount());
}

// Host only. The due-date draw comes before the applicability test, so events of other
// countries take a draw too; then one draw per scheduled event travels in its request.
void ScheduleCountryEvents(CCountry* country)
{
    // Scheduling on the host alone keeps the draws and the requests in one place.
    if (!country || !IsHost())
        return;
    const uint32_t countryId = country->GetIndex();
    const char* tag = DecisionTag(countryId);
    const bool log = ValidationSwitch;
    if (log)
        LogDebug("\n**** Adding Events for %s ****{\n", tag);
    // An id outside the table gives kind 0 and is not used as an index.
    const int32_t kind = countryId < uint32_t(kCountryTableSize) ? CountryControllerKind[countryId] : 0;
    const bool computerLed = kind != kControllerLocalHuman && kind != kControllerRemoteHuman;
    int32_t scheduled = 0;
    const CGameDate now = Today();
    if (const CEventDatabase* events = GlobalData.eventDatabase) {
        for (const CLinkedListNode<CScriptedEvent*>* n = events->events.head; n; n = n->next) {
            const CScriptedEvent* event = n->value;
            if (n->removed || !event)
                continue;
            // Inventions and random events are not started by date, so they get no request here.
            if (event->invention || event->random)
                continue;
            // An event whose GetDate() has been reached is too late to schedule. The due day
            // itself comes from the date field, read separately below.
            if (now.IsAtOrAfter(event->GetDate()))
                continue;
            // Keeps an event that has already fired from happening a second time when a country
            // takes on an id later in play.
            if (events->HasFired(event->GetNumber()))
                continue;
            // Human players choose decisions from their list; for a computer-led country they are
            // scheduled like other dated events.
            if (event->decision && !computerLed)
                continue;
            CGameDate due = event->date;
            // A start date that is today or past is spread over the coming days. With an offset of
            // 30 the remainder is at most 29, and 0 means today; an offset of 0 or less gives
            // tomorrow and takes no draw.
            if (!due.IsAfter(now)) {
                due = now;
                due.AddDays(event->offset > 0 ? plat::Random() % event->offset : 1);
            }
            // Moving this test above the draw would change how many numbers are taken and so shift
            // the later results of the generator.
            if (!EventAppliesTo(*event, countryId))
                continue;
            // The request goes to the event engine, not to the country, so it must carry both the
            // event's id and the country's.
            auto* request = new CKVEvent30B(_CKVEVT_EXECUTE_EVENT_, EventEngineAddress);
            request->SetId(14, CObjectId(kKindScriptedEvent, event->GetNumber()));
            request->SetId(20, CObjectId(kKindCountry, countryId));
            request->SetU32(26, static_cast<uint32_t>(plat::Random()));
            ScheduleEventLocal(request, due);
            ++scheduled;
            if (log)
                LogDebug("\tAdded to events (%s): '%s' (%d)\n", tag, event->name, int32_t(event->GetNumber()));
        }
    }
    if (log)
        LogDebug("**** Adding Events for %s DONE (%d events scheduled) ****}\n", tag, scheduled);
}

// The automation pass's last step for the local player: a decision newly available is announced,
// and an open decisions page is rebuilt.
void CCountry::RemindNewDecisions()
{
    // The range test guards the table lookup after it, which is skipped when the id is too large.
    if (!DecisionsSwitchOn() || GetIndex() >= uint32_t(kCountryTableSize) ||
        CountryControllerKind[GetIndex()] != kControllerLocalHuman)
        return;
    auto* human = dynamic_cast<CPlayerView*>(this);
    if (!human)
        return;
    std::string text;
    // Without a newly available decision nothing is posted, and an open page is left as it is.
    if (!human->ValidateDecisions(text))
        return;
    CGameMessages::Post1(kMessageNewDecisions, GetIndex(), text.c_str());
    // The page is shown again only if the player has it open, so a new decision does not push
    // another page aside.
    if (human->ShownSidebarPage() == CPlayerView::kDecisionsPage)
        human->ShowSidebarWindow(CPlayerView::kDecisionsPage);
}
