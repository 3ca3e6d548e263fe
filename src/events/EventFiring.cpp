// The road from a possible event to an offer: the host's check of a request, the random schedule,
// the daily invention draw and the console; and the offer as every machine receives it.
#include <cstdint>

#include "core/Log.h"
#include "country/Country.h"
#include "country/CountryTable.h"
#include "country/CountryTags.h"
#include "database/GlobalData.h"
#include "database/MiscConstants.h"
#include "engine/EventPosting.h"
#include "engine/EventTypes.h"
#include "engine/GameTimer.h"
#include "engine/KVEvent.h"
#include "engine/NetworkEvent.h"
#include "events/EventAction.h"
#include "events/EventDatabase.h"
#include "events/ScriptedEvent.h"
#include "country/LocalPlayer.h"
#include "platform/Random.h"
#include "scenario/GameSession.h"

namespace {

constexpr int32_t kRandomDraws = 100;
constexpr int32_t kRandomDelayDays = 400;
constexpr int32_t kRandomDelayDaysDemocratic = 133;
// For this controller kind the host picks the action in ReceiveOffer even when the country does
// not report itself as computer-run.
constexpr int32_t kControllerHostAnswers = 4;

/** Country n of the table; null for 0, an id out of range or an empty entry. */
CCountry* CountryOfId(const CObjectId& address)
{
    if (address.id == 0 || address.id >= static_cast<uint32_t>(kCountryTableSize))
        return nullptr;
    return GetCountry(address.id);
}

CGameDate DaysFromToday(int32_t days)
{
    CGameDate date = Today();
    date.AddDays(days);
    return date;
}

// The request is addressed to the event engine, so on its date it goes through HandleEvent to
// FireEvent, which checks everything afresh. FireEvent does not read the draw; SendOffer makes a
// new one for the offer.
void ScheduleRequest(const CObjectId& event, const CObjectId& country, const CGameDate& date)
{
    auto* request = new CKVEventExecution(_CKVEVT_EXECUTE_EVENT_, EventEngineAddress);
    request->Set(event, country, static_cast<uint32_t>(plat::Random()));
    ScheduleEventLocal(request, date);
}

int32_t ControllerKind(const CCountry* country)
{
    const uint32_t id = country ? country->GetIndex() : 0;
    return id < static_cast<uint32_t>(kCountryTableSize) ? CountryControllerKind[id] : 0;
}

bool AutomaticChoice() { return GameConstants.mod.on[13] != 0; }

// A client's request: only a decision handed to its country and enabled in its decisions list. Its
// answer: only to an offer waiting on its country (or on any player's).
const char* ClientEventFault(uint16_t type, const CObjectId& address, uint32_t countryId)
{
    // Returns null when the message may pass, otherwise the reason for refusing it.
    const CEventDatabase* store = GlobalData.eventDatabase;
    CScriptedEvent* event =
        store && address.kind == kKindScriptedEvent ? store->FindEvent(address.id) : nullptr;
    if (!event)
        return "no such event";
    if (type == _CKVEVT_SET_EVENTSELECTION_) {
        if (!event->IsPendingFor(countryId))
            return "no offer of the event pending for its country";
        return nullptr;
    }
    if (!event->decision)
        return "not a decision";
    if (!event->IsDecisionFor(countryId))
        return "a decision of another country";
    // The country is swapped in for the decision tests and put back afterwards, so checking a
    // client's message leaves the event as it was. An id outside the table gives null, which ends
    // the test before either decision method is called.
    CCountry* const before = event->currentCountry;
    event->currentCountry = countryId < static_cast<uint32_t>(kCountryTableSize) ? GetCountry(countryId) : nullptr;
    const bool enabled = event->currentCountry && event->IsDecisionOpen() && event->CanTakeDecision();
    event->currentCountry = before;
    return enabled ? nullptr : "a decision its country may not take now";
}

// The constant exists for its initialiser, which installs the check during static initialisation
// without any call from elsewhere.
const bool kClientEventsChecked = [] {
    ClientEventMessageFault = ClientEventFault;
    return true;
}();

}  // namespace

int32_t CEventDatabase::HandleEvent(CKVEvent* event)
{
    // Requests and offers share one type and differ by receiver: a request goes to the event
    // engine, an offer to the event itself, where CScriptedEvent::HandleEvent takes it.
    if (!event || event->GetType() != _CKVEVT_EXECUTE_EVENT_ || event->GetReceiver() != EventEngineAddress)
        return 0;
    return FireEvent(event);
}

void CEventDatabase::SendOffer(CScriptedEvent* event, const CObjectId& country)
{
    auto* offer = new CKVEventExecution(_CKVEVT_EXECUTE_EVENT_, event->GetId());
    offer->Set(event->GetId(), country, static_cast<uint32_t>(plat::Random()));
    // Counted before sending: if the offer were delivered within the call, ReceiveOffer would find
    // zero to take off, and a later increment would leave the event shut out of the random and
    // invention draws.
    ++event->offersInFlight;
    SendEventNow(offer);
}

int32_t CEventDatabase::FireEvent(CKVEvent* request)
{
    if (!IsHost())
        return 3;
    const CObjectId address = request->GetId(14);
    const CObjectId countryAddress = request->GetId(20);
    CScriptedEvent* event = address.kind == kKindScriptedEvent ? FindEvent(address.id) : nullptr;
    if (!event)
        return 3;
    ++requestsTaken;
    lastEvent = address.id;
    lastCountry = countryAddress.id;
    if (ValidationSwitch)
        LogDebug("Executing event %d %s\n", static_cast<int32_t>(event->GetNumber()),
                 GetCountryTag(countryAddress.id));
    if (event->done || sleptEvents.Contains(address)) {
        // The event has no inherited name: the text stays empty.
        LogDebug("Event number %d [%s] couldn't be fired because it has been slept!\r\n",
                 static_cast<int32_t>(event->GetNumber()), "");
        return 3;
    }
    CCountry* country = CountryOfId(countryAddress);
    // A request for country 0, or for one that cannot be resolved, falls to the owner of the
    // event's province.
    if (!country)
        country = event->GetProvinceOwner();
    if (!country) {
        // Without an owner the check is put off by offset plus one days, so offset 10 means 11. It
        // keeps the original country address, so the owner is looked up again next time.
        if (event->random || history.Contains(address))
            return 3;
        if (event->IsBeforeDeathdate())
            ScheduleRequest(address, countryAddress, DaysFromToday(event->offset + 1));
        return 3;
    }
    // A dated event or decision fires once; a random one may come again, so its history does not
    // stop it.
    if (!event->random && history.Contains(address))
        return 3;
    // Set before the tests below, because CanFire judges the event for currentCountry.
    event->currentCountry = country;
    const int32_t kind = countryAddress.id < static_cast<uint32_t>(kCountryTableSize)
                             ? CountryControllerKind[countryAddress.id]
                             : 0;
    // For these two controller kinds a decision that cannot be taken now is dropped without a new
    // check. For other kinds a decision goes through CanFire and the retry below like an ordinary
    // event.
    if (event->decision && (kind == 1 || kind == 2)) {
        if (event->CanTakeDecision())
            SendOffer(event, countryAddress);
        return 3;
    }
    if (event->CanFire()) {
        SendOffer(event, countryAddress);
        // Each random event that is offered starts the wait for the country's next one, which
        // keeps the chain going.
        if (event->random)
            ScheduleRandomEvent(country->GetIndex());
    } else if (event->IsBeforeDeathdate()) {
        // The retry waits at least one day and names the resolved country, so a request that began
        // with the province owner stays with that country from now on.
        ScheduleRequest(address, country->GetId(), DaysFromToday(event->offset > 1 ? event->offset : 1));
    }
    return 3;
}

void CEventDatabase::ScheduleRandomEvent(uint32_t countryId)
{
    if (randomEvents.empty() || countryId >= static_cast<uint32_t>(kCountryTableSize) ||
        CountryControllerKind[countryId] == 0 || !IsRealCountryId(countryId))
        return;
    CCountry* country = GetCountry(countryId);
    if (!country)
        return;
    CScriptedEvent* chosen = nullptr;
    for (int32_t draws = 0;;) {
        const size_t index = static_cast<size_t>(plat::Random()) % randomEvents.size();
        CScriptedEvent* candidate = FindEvent(randomEvents[index].id);
        bool accepted = false;
        // Events still pending or with an offer on its way are left out. An event with country 0
        // and an empty list is open to every country; otherwise the id must match or be in the
        // list.
        if (candidate && !candidate->pending && candidate->offersInFlight == 0 &&
            (candidate->country == 0 ? candidate->countries.IsEmpty() || candidate->countries.Contains(countryId)
                                     : candidate->country == countryId)) {
            candidate->currentCountry = country;
            accepted = candidate->CanFire();
        }
        // The 101st draw is made and thrown away whatever it found.
        if (++draws > kRandomDraws)
            return;
        if (accepted) {
            chosen = candidate;
            break;
        }
    }
    const int32_t ideology = country->GetIdeology();
    // The wait runs from half the base to just under one and a half times it: 200 to 599 days for
    // base 400, 66 to 198 for base 133.
    const int32_t base = ideology >= 3 && ideology <= 6 ? kRandomDelayDaysDemocratic : kRandomDelayDays;
    const int32_t delay = plat::Random() % base + base / 2;
    const CGameDate date = DaysFromToday(delay);
    // CanFire held today, but the event comes up only after the delay, so this schedules a request
    // and not an offer; FireEvent tests it again on the day.
    ScheduleRequest(chosen->GetId(), CObjectId(kKindCountry, countryId), date);
}

void CEventDatabase::TryInventionEvent(uint32_t countryId)
{
    if (inventionEvents.empty())
        return;
    CCountry* country = countryId < static_cast<uint32_t>(kCountryTableSize) ? GetCountry(countryId) : nullptr;
    if (!country)
        return;
    const float chance = GlobalData.misc.research[4];
    // The draw is 0 to 359 and equality counts, so a chance of 30 succeeds for 31 of the 360
    // values and a chance of 0 still for one.
    if (!(static_cast<float>(plat::Random() % 360) <= chance))
        return;
    CScriptedEvent* chosen = nullptr;
    int32_t best = -1;
    for (const CObjectId& address : inventionEvents) {
        CScriptedEvent* candidate = FindEvent(address.id);
        if (!candidate || candidate->pending || candidate->offersInFlight != 0 ||
            country->inventions.Contains(uint32_t(address.id)))
            continue;
        const int32_t draw = plat::Random() % 1024;
        // The highest draw among events that can fire wins, and CanFire is asked only when a draw
        // beats the best so far. With draws 500, 300 and 900 the second is skipped; if the third
        // cannot fire, the first stays chosen, because best rises only on success.
        if (draw <= best)
            continue;
        candidate->currentCountry = country;
        if (candidate->CanFire()) {
            chosen = candidate;
            best = draw;
        }
    }
    if (!chosen)
        return;
    chosen->currentCountry = country;
    SendOffer(chosen, CObjectId(kKindCountry, countryId));
}

void CEventDatabase::FireEventFromConsole(uint32_t countryId, uint32_t eventId)
{
    // A client's console would offer an event the host never checked.
    if (!IsHost())
        return;
    CScriptedEvent* event = FindEvent(eventId);
    CCountry* country = countryId < static_cast<uint32_t>(kCountryTableSize) ? GetCountry(countryId) : nullptr;
    if (!event || !country)
        return;
    // Trigger, history and sleep are not looked at here, but ReceiveOffer still drops the offer
    // when no action is available.
    event->currentCountry = country;
    SendOffer(event, CObjectId(kKindCountry, countryId));
}

bool CScriptedEvent::CanFire()
{
    // Callers set currentCountry first. An event with no available action never fires, whatever
    // its trigger says.
    if (!trigger.Evaluate(currentCountry))
        return false;
    for (auto* n = actions.head; n; n = n->next)
        if (!n->removed && n->value && IsActionAvailable(n->value))
            return true;
    return false;
}

int32_t CScriptedEvent::HandleEvent(CKVEvent* event)
{
    if (!event || event->GetReceiver() != GetId())
        return 0;
    if (event->GetType() == _CKVEVT_SET_EVENTSELECTION_) {
        ReceiveSelection(event);
        return 3;
    }
    if (event->GetType() == _CKVEVT_EXECUTE_EVENT_)
        ReceiveOffer(event);
    return 3;
}

void CScriptedEvent::ReceiveOffer(CKVEvent* offer)
{
    // Taken off before any early return, so a dropped offer does not keep the event blocked. A
    // machine that did not send the offer may hold zero, hence the guard.
    if (offersInFlight > 0)
        --offersInFlight;
    const CObjectId countryAddress = offer->GetId(20);
    currentCountry = CountryOfId(countryAddress);
    // An offer without a country passes only if it carries id 0 and the event is neither tied to a
    // country nor random nor an invention; it is then meant for every player.
    if (!currentCountry && (countryAddress.id != 0 || country != 0 || random || invention)) {
        // Nobody could answer for a country that does not exist.
        LogDebug("\tWARNING : offer of event %d for a country that does not exist (%u) dropped\n",
                 static_cast<int32_t>(GetNumber()), countryAddress.id);
        return;
    }
    // Every machine weighs the actions alike, chances among their conditions too.
    const CSharedChanceDraws alike;
    // Every machine draws the same targets from the offer's seed; the host's own sequence (its
    // choices for the computer, its battles) goes on afterwards as if no offer had come.
    const uint32_t own = plat::RandomState();
    plat::SeedRandom(offer->GetU32(26));
    // Has to stand between the two seedings: earlier, the machines would draw different targets;
    // later, it would use up the host's own sequence.
    PrepareActions();
    plat::SeedRandom(own);
    bool available = false;
    for (auto* n = actions.head; n && !available; n = n->next)
        available = !n->removed && n->value && IsActionAvailable(n->value);
    if (!available)
        return;
    // Noted before an answer is posted, since a client's selection is refused unless the offer is
    // pending for its country. Index 0 stands for an offer to all players.
    NotePending(currentCountry ? currentCountry->GetIndex() : 0);
    const bool automatic = AutomaticChoice();
    CCountry* local = LocalPlayerCountry();
    bool window = false;
    if (!automatic) {
        if (currentCountry && currentCountry == local)
            window = currentCountry->IsLocalHuman();
        else if (!currentCountry && country == 0 && !random && !invention)
            window = local != nullptr;
    }
    if (window) {
        // For an offer to all players this puts the local country in place, so the window and the
        // fallback choice work for it.
        currentCountry = local;
        // Without a screen to ask the player on, the machine answers as the computer would.
        if (!EventWindowOpener || !EventWindowOpener(this))
            PostSelection(ChooseActionForComputer());
        return;
    }
    // Only the host answers for a country without a window here; otherwise each machine would post
    // its own selection. An offer without a country gets no such answer.
    if (!IsHost() || !currentCountry)
        return;
    if (currentCountry->IsAI() || automatic || ControllerKind(currentCountry) == kControllerHostAnswers)
        PostSelection(ChooseActionForComputer());
}
