/*
 * Runs the world-wide chores of the simulation and answers lookups on the pooled game objects.
 * HandleEvent sends the timer, game-start and flag events to the matching chore, then offers hour
 * events to the treaties and passes the event on to the alliances. The treaty list is the source
 * of much derived state: relation flags and each country's tradeAgreements are rebuilt from it
 * daily and at game start, while the peace pairs, trade lists and hourly walk are caches checked
 * against the change stamp of the treaty lists. Code that alters treaties must therefore go
 * through the list, so that the stamp moves.
 */
#include "database/GlobalData.h"

#include <algorithm>
#include "database/GlobalDataConvoys.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include "units/ForceSummary.h"
#include "units/LeaderInputs.h"
#include "database/FlagSet.h"
#include "combat/Combat.h"
#include "core/ObjectRegistry.h"
#include "country/diplomacy/Alliance.h"
#include "country/Country.h"
#include "country/diplomacy/Diplomacy.h"
#include "country/war/Peace.h"
#include "database/UnitDatabase.h"
#include "country/diplomacy/Treaty.h"
#include "country/war/War.h"
#include "database/Minister.h"
#include "database/MinisterPersonality.h"
#include "database/TechTeam.h"
#include "database/ValidationReport.h"
#include "engine/EventTypes.h"
#include "engine/GameTimer.h"
#include "engine/KVEvent.h"
#include "events/EventDatabase.h"
#include "country/LocalPlayer.h"
#include "core/GameSettings.h"
#include "graphics/MapSprite.h"
#include "map/Province.h"
#include "map/WorldMap.h"
#include "map/Weather.h"
#include "platform/Random.h"
#include "scenario/GameSession.h"
#include "scenario/ScenarioInfo.h"
#include "units/Leader.h"

CGlobalData GlobalData;

int32_t GameDayCounter = 0;
bool StartupPeriodFlag = false;
bool FirstDaysFlag = false;

namespace {

// The weather map mode shows the new weather at once.
constexpr int32_t kWeatherMapMode = 2;
void RedrawWeatherMap()
{
    if (CurrentMapMode == kWeatherMapMode)
        RecolorMap(MapViewerId, kWeatherMapMode);
}

/** The hour event's seed: its second payload word (the hour count comes first). */
constexpr int kHourSeedOffset = CEventData::kHeaderSize + 4;
/** A flag event: a 64-character name, then a 16-bit value. */
constexpr int kFlagNameOffset = CEventData::kHeaderSize;
constexpr int kFlagNameSize = 64;
constexpr int kFlagValueOffset = kFlagNameOffset + kFlagNameSize;

// Returns a copy, so a caller's date does not move with the clock; a default date stands in when
// there is no current one.
CGameDate CurrentDate()
{
    const CGameDate* date = GetCurrentGameDate();
    return date ? *date : CGameDate();
}

// Does nothing without a settings block or when the four bytes would not fit, so the last offset
// accepted is kUserConfigSize - 4.
void SetConfigWord(int offset, uint32_t value)
{
    if (!GameSettings || !GameSettings->block || offset < 0 || offset + 4 > kUserConfigSize)
        return;
    GameSettings->SetWord(offset, int32_t(value));
}

// Takes the pointer by reference so that the caller's own copy becomes null, which makes a second
// call harmless.
template <typename T>
void DeleteList(CLinkedList<T>*& list)
{
    delete list;
    list = nullptr;
}

}  // namespace

CGlobalData::CGlobalData()
{
    // This overwrites raw bytes, so misc must stay plain data: a member with a constructor or
    // virtual functions would be wiped out.
    std::memset(&misc, 0, sizeof misc);
}

// FreeUnitDatabase releases the flags and the dormant lists too, but leaves their pointers null,
// so nothing is freed twice when it has run before.
CGlobalData::~CGlobalData()
{
    delete globalFlags;
    DestroyDormantLists();
}

int32_t ResetCountryControllerKinds()
{
    for (int32_t& kind : CountryControllerKind)
        kind = kControllerComputer;
    // The two special slots must come after the loop, which would otherwise turn them back to
    // computer-led.
    CountryControllerKind[343] = 4;
    CountryControllerKind[163] = 5;
    return 0;
}

// Gives 0 for a null event, otherwise the result of the alliances' broadcast. The object's own
// chore runs first, so treaties and alliances meet a world already brought up to this hour or day.
int32_t CGlobalData::HandleEvent(CKVEvent* event)
{
    if (!event)
        return 0;
    switch (event->GetType()) {
        case _CKVEVT_TIMER_HOUR_:
            OnHour(event);
            break;
        case _CKVEVT_TIMER_DAY_:
            OnDay();
            break;
        case _CKVEVT_TIMER_MONTH_:
            break;  // nothing happens monthly here
        case _CKVEVT_GAME_STARTED_:
            OnGameStarted();
            break;
        case _CKVEVT_SET_FLAG_:
        case _CKVEVT_INC_FLAG_:
            if (globalFlags) {
                const char* name = event->GetText(kFlagNameOffset, kFlagNameSize);
                // The payload word is unsigned and the cast restores its sign: 0xFFFF becomes -1,
                // so an increment event carrying it lowers the flag by 1.
                const int16_t value = static_cast<int16_t>(event->GetU16(kFlagValueOffset));
                if (event->GetType() == _CKVEVT_SET_FLAG_)
                    globalFlags->Set(name, value);
                else
                    globalFlags->AddValue(name, value);
            }
            break;
        default:
            break;
    }
    // In list order. An expiring treaty deletes itself and rebuilds the flags, which may delete
    // others: each one is offered the event only while it is still listed.
    // A treaty acts on the hour only (CTreaty::HandleEvent); the other events pass it by.
    if (event->GetType() != _CKVEVT_TIMER_HOUR_)
        return alliances.BroadcastEvent(event);
    // The copy is kept from hour to hour while no list of treaties changed. While nothing has left
    // the list since the copy, every copied treaty is still listed: the search is needed only after
    // a removal (a year's hundreds of treaties made it quadratic).
    const uint64_t stamp = CLinkedList<CTreaty*>::changes;
    std::vector<CTreaty*> walk;
    // Taking the vector out of the member means that an hour event handled during the walk refills
    // another vector and cannot invalidate the one being iterated here.
    walk.swap(treatyWalk_);
    if (treatyWalkStamp_ != stamp) {
        walk.clear();
        for (auto* node = treaties.head; node; node = node->next)
            walk.push_back(node->value);
    }
    treatyWalkStamp_ = ~uint64_t{0};  // an event handled meanwhile makes its own copy
    const uint32_t removalsAtCopy = treaties.removals;
    for (CTreaty* treaty : walk)
        if (treaty && (treaties.removals == removalsAtCopy || treaties.Contains(treaty)))
            treaty->HandleEvent(event);
    // The copy goes back only if no treaty list changed during the walk. Otherwise it may hold
    // deleted treaties, so it is dropped.
    if (CLinkedList<CTreaty*>::changes == stamp) {
        treatyWalk_.swap(walk);
        treatyWalkStamp_ = stamp;
    }
    return alliances.BroadcastEvent(event);
}

bool CGlobalData::HasPeaceTreatyBetween(uint32_t a, uint32_t b) const
{
    // Puts the smaller identifier in the upper 32 bits, so both ways round give one key: (5, 2)
    // and (2, 5) both become 2 * 2^32 + 5.
    const auto pair = [](uint32_t x, uint32_t y) {
        return x < y ? (uint64_t{x} << 32) | y : (uint64_t{y} << 32) | x;
    };
    if (peacePairsStamp_ != CLinkedList<CTreaty*>::changes) {
        peacePairs_.clear();
        for (auto* n = treaties.head; n; n = n->next)
            if (n->value && n->value->GetType() == kTreatyPeace)
                peacePairs_.push_back(pair(n->value->countries[0], n->value->countries[1]));
        // binary_search below works only on a sorted vector, and list order says nothing about key
        // order.
        std::sort(peacePairs_.begin(), peacePairs_.end());
        peacePairsStamp_ = CLinkedList<CTreaty*>::changes;
    }
    return std::binary_search(peacePairs_.begin(), peacePairs_.end(), pair(a, b));
}

// The first call after a change sorts the whole treaty list into one vector per country, so later
// calls for other countries cost just an index. A country outside the table gets a shared empty
// vector.
const std::vector<CTreaty*>& CGlobalData::TradeTreatiesOf(uint32_t country) const
{
    static const std::vector<CTreaty*> none;
    if (country >= uint32_t(kCountryTableSize))
        return none;
    if (tradeTreatiesStamp_ != CLinkedList<CTreaty*>::changes || tradeTreaties_.empty()) {
        tradeTreaties_.resize(size_t(kCountryTableSize));
        for (std::vector<CTreaty*>& own : tradeTreaties_)
            own.clear();  // the room is kept for the next time
        for (auto* n = treaties.head; n; n = n->next) {
            CTreaty* t = n->removed ? nullptr : n->value;
            if (!t || t->GetType() != kTreatyTrade)
                continue;
            // A treaty's type and countries are set before it is listed.
            const uint32_t a = t->GetFirstCountry(), b = t->GetSecondCountry();
            // A treaty of a country with itself, or with one outside the table, is listed for
            // nobody. Any other trade treaty is entered under both partners, so a caller that
            // walks all countries meets it twice.
            if (a == b || a >= uint32_t(kCountryTableSize) || b >= uint32_t(kCountryTableSize))
                continue;
            tradeTreaties_[a].push_back(t);
            tradeTreaties_[b].push_back(t);
        }
        tradeTreatiesStamp_ = CLinkedList<CTreaty*>::changes;
    }
    return tradeTreaties_[country];
}

void CGlobalData::OnHour(CKVEvent* event)
{
    // One date serves the whole hour, so every check below agrees on it.
    const CGameDate now = CurrentDate();
    if (now.hour == 23) {
        for (int32_t p = 0; p < ProvinceCount && ProvinceArray; ++p) {
            CProvince* province = GetProvince(static_cast<uint32_t>(p));
            if (province->IsLand()) {
                province->dayCounters[0] = 0;
                province->dayCounters[1] = 0;
            }
        }
    }
    RebuildConvoyListsWhenChanged();
    if (forceMemory) {
        forceMemory->PruneAll();
        forceMemory->RecordUnits();
    }
    // The weather moves at hours 0, 6, 12 and 18, with the seed carried by the event rather than
    // one drawn here.
    if (now.hour % 6 == 0) {
        UpdateWeather(event->GetU32(kHourSeedOffset));
        RedrawWeatherMap();
    }
    if (now.hour == 0) {
        for (uint32_t c = 0; c <= 342; ++c)
            if (CCountry* country = GetCountry(c))
                country->DailyEconomicUpdate();
    }
    // Here on[201] means "due this hour" and is worked out afresh each time. With a period of 6,
    // total hour 48 gives 1 and 49 gives 0. The test for a positive period also keeps the
    // remainder from dividing by zero.
    const int32_t period = GameConstants.combat.integer[201];
    if (period > 0)
        GameConstants.combat.on[201] = (now.TotalHours() % period) == 0 ? 1 : 0;
    else
        GameConstants.combat.on[201] = 0;
    // Last: the battles' combat events that have run out, and their commanders, chosen here on
    // every machine before the hour's experience is handed out. In province order, through the
    // index of the provinces with a battle list; the next one is looked up after each, as in a
    // walk of every province, should a battle list come or go meanwhile.
    const std::map<int32_t, int32_t>& withBattles = ProvincesWithBattleLists();
    for (auto at = withBattles.begin(); at != withBattles.end() && ProvinceArray;) {
        // The number is copied because the calls below may erase this map entry and invalidate the
        // iterator; upper_bound needs only the number to find the next province.
        const int32_t p = at->first;
        // The keys ascend, so the first one past the map ends the walk.
        if (p >= ProvinceCount)
            break;
        if (CLinkedList<Combat*>* battles = GetProvince(static_cast<uint32_t>(p))->combats)
            for (CLinkedListNode<Combat*>* n = battles->head; n; n = n->next)
                if (n->value) {
                    n->value->ExpireCombatEvent();
                    n->value->OfferLeaders();
                }
        at = withBattles.upper_bound(p);
    }
}

// The order matters. The trade lines are zeroed before ExecuteTradeAgreements, which adds to them,
// and the treaty flags are rebuilt before it, so that treaties without two usable countries are
// gone by then.
void CGlobalData::OnDay()
{
    for (uint32_t c = 0; c < static_cast<uint32_t>(kCountryTableSize); ++c)
        if (CCountry* country = GetCountry(c))
            for (int good = 0; good < 6; ++good) {
                for (int line : {CCountry::kLineTradeOut, CCountry::kLineTradeIn, CCountry::kLineFromPuppets,
                                 CCountry::kLineToMaster, CCountry::kLinePuppetToDepots,
                                 CCountry::kLineConvoyedFromPuppets})
                    country->SetLine(line, good, 0.0f);
                // Trading adds to this figure, so without the reset it would grow from day to day.
                country->traded_volume[good] = 0.0f;
            }
    RebuildTreatyFlags();
    ExecuteTradeAgreements();
    for (int32_t p = 0; p < ProvinceCount && ProvinceArray; ++p)
        GetProvince(static_cast<uint32_t>(p))->perDayList.RemoveAll();
    ApplyPuppetRule();

    // OnGameStarted sets the counter to 0, so the first day event makes it 1. With a trade
    // constant of 5, trading opens on the fifth day event.
    ++GameDayCounter;
    // Trading opens after trade 1 days: limits, tributes and trade agreements alike.
    if (GameDayCounter == GameConstants.trade.integer[1])
        StartupPeriodFlag = true;
    tribute_switch = trade_agreements_available = StartupPeriodFlag ? 1 : 0;
    if (static_cast<float>(GameDayCounter) >= misc.trade[2])
        FirstDaysFlag = false;
    UpdateCountryUnitTotals();
    if (GameDayCounter == 1)
        CleanSchedulerOnFirstDay();
}

// Works in two passes: first every flag and trade list of the collected countries is cleared, then
// the treaties set them again. A flag whose treaty has gone thus disappears without anyone having
// to undo it.
void CGlobalData::RebuildTreatyFlags()
{
    // Only the pairs of existing countries with a diplomacy record change: find them once.
    uint32_t present[kCountryTableSize];
    uint32_t presentCount = 0;
    for (uint32_t c = 0; c < static_cast<uint32_t>(kCountryTableSize); ++c) {
        CCountry* country = GetCountry(c);
        if (country && country->diplomacy)
            present[presentCount++] = c;
    }
    for (uint32_t i = 0; i < presentCount; ++i) {
        const uint32_t c = present[i];
        CCountry* country = GetCountry(c);
        // These lists only point at treaties that the global list owns. They are emptied before
        // the second pass deletes any, so none of them keeps a pointer to a deleted treaty.
        country->tradeAgreements.RemoveAll();
        for (uint32_t k = 0; k < presentCount; ++k) {
            const uint32_t d = present[k];
            CCountry* other = GetCountry(d);
            // Both indices are table slots, so the relations are there.
            CRelation& toward = country->diplomacy->relations[d];
            CRelation& back = other->diplomacy->relations[c];
            toward.trade = toward.non_aggression = 0;
            back.trade = back.non_aggression = 0;
        }
    }
    for (auto* node = treaties.head; node;) {
        // The successor is fetched first because RemoveAndDelete may take the current node out of
        // the list.
        auto* next = node->next;
        CTreaty* treaty = node->value;
        CCountry* a = treaty ? GetCountry(treaty->countries[0]) : nullptr;
        CCountry* b = treaty ? GetCountry(treaty->countries[1]) : nullptr;
        // A treaty is of no use unless both countries exist and have diplomacy records, and the
        // code below relies on both records. An empty entry is dropped the same way.
        if (!a || !b || !a->diplomacy || !b->diplomacy) {
            treaties.RemoveAndDelete(treaty);
            node = next;
            continue;
        }
        CRelation* ab = a->diplomacy->GetRelation(treaty->countries[1]);
        CRelation* ba = b->diplomacy->GetRelation(treaty->countries[0]);
        if (treaty->type == kTreatyTrade) {
            ab->trade = ba->trade = 1;
            a->tradeAgreements.AddTail(treaty);
            b->tradeAgreements.AddTail(treaty);
        } else if (treaty->type == kTreatyNonAggression) {
            ab->non_aggression = ba->non_aggression = 1;
        } else if (treaty->type == kTreatyPeace && ba->at_war) {
            // A peace treaty does not outlast a new war: it goes as soon as the second country's
            // relation shows war with the first.
            treaties.RemoveAndDelete(treaty);
        }
        node = next;
    }
}

// Settles each trade treaty on its own, in list order, so an earlier treaty can use up the stock
// that a later one needs, or supply it.
void CGlobalData::ExecuteTradeAgreements()
{
    const float notice = GameConstants.trade.value[16];
    // A notice value of exactly 1 turns the whole notice rule off.
    const bool noticeRule = notice != 1.0f;
    const int32_t noticeDays = MiscTruncate(notice);
    const CGameDate now = CurrentDate();
    for (auto* node = treaties.head; node; node = node->next) {
        CTreaty* treaty = node->value;
        if (!treaty || treaty->type != kTreatyTrade)
            continue;
        CCountry* a = GetCountry(treaty->countries[0]);
        CCountry* b = GetCountry(treaty->countries[1]);
        if (!a || !b || !a->diplomacy || !b->diplomacy)
            continue;
        const uint32_t aId = treaty->countries[0];
        const uint32_t bId = treaty->countries[1];
        a->diplomacy->GetRelation(bId)->trade = 1;
        b->diplomacy->GetRelation(aId)->trade = 1;

        bool inNotice = false;
        if (noticeRule && !treaty->cancellable) {
            const CGameDate& e = treaty->expiry;
            // Counts in months of 30 days. From year 1940, month 11, day 25 to year 1941, month 1,
            // day 5 it gives 30 * (12 - 11 + 1) - 25 + 5 = 40.
            const int32_t days = 30 * (12 * (e.year - now.year) - now.month + e.month) - now.day + e.day;
            inNotice = days <= noticeDays;
        }

        // All or nothing: one good that its deliverer cannot cover stops the whole treaty for the
        // day, before anything has moved.
        bool canRun = true;
        for (int good = 0; good < 6; ++good) {
            const float amount = treaty->goods[good];
            if (amount == 0.0f)
                continue;
            // The sign gives the direction: a negative amount goes from the first country to the
            // second, a positive one the other way.
            CCountry* deliverer = amount < 0.0f ? a : b;
            if (deliverer->GetStockpile(good) < static_cast<float>(MiscTruncate(std::fabs(amount))))
                canRun = false;
        }
        if (!canRun) {
            treaty->executed_today = 0;
            // A day without delivery does not use up the notice: the expiry moves on by a day
            // along with the calendar.
            if (inNotice)
                treaty->expiry.AddDays(1);
            continue;
        }

        treaty->executed_today = 1;
        // The deliverer pays the full amount and the receiver gets it times this average.
        // Efficiencies of 0.8 and 0.6 give 0.7, so of 10 units sent 7 arrive.
        const float factor = (a->GetTradeEfficiency(bId) + b->GetTradeEfficiency(aId)) * 0.5f;
        treaty->efficiency = factor;
        for (int good = 0; good < 6; ++good) {
            const float amount = treaty->goods[good];
            if (amount < 0.0f) {
                const float magnitude = -amount;
                a->AddToStockpile(good, amount);
                b->AddToStockpile(good, magnitude * factor);
                a->traded_volume[good] += static_cast<float>(MiscTruncate(magnitude));
                // During the notice the goods still move and count as traded volume, but they are
                // kept out of the balance lines.
                if (!inNotice) {
                    a->balance[CCountry::kLineTradeOut][good] += magnitude;
                    b->balance[CCountry::kLineTradeIn][good] += magnitude * factor;
                }
            } else if (amount > 0.0f) {
                b->AddToStockpile(good, -amount);
                a->AddToStockpile(good, amount * factor);
                b->traded_volume[good] += static_cast<float>(MiscTruncate(amount));
                if (!inNotice) {
                    b->balance[CCountry::kLineTradeOut][good] += amount;
                    a->balance[CCountry::kLineTradeIn][good] += amount * factor;
                }
            }
        }
    }
}

// Asks for puppets without an alliance to join their master's side. With the diplomacy switch on,
// every such puppet qualifies; otherwise the master needs its master_flag and the puppet a
// politicsValue below the limit. A master identifier of 0 means no master.
void CGlobalData::ApplyPuppetRule()
{
    for (uint32_t c = 0; c <= 342; ++c) {
        CCountry* puppet = GetCountry(c);
        if (!puppet || !puppet->diplomacy || puppet->GetAlliance())
            continue;
        const uint32_t masterId = puppet->diplomacy->GetMasterId();
        if (masterId == 0)
            continue;
        CCountry* master = GetCountry(masterId);
        if (!master || !master->diplomacy)
            continue;
        const bool joins = GameConstants.diplomacy.on[6] ||
                           (master->diplomacy->master_flag && puppet->politicsValue < GameConstants.ai.value[20]);
        if (!joins)
            continue;
        // The master may itself be without an alliance, so the last argument can be null.
        SendPuppetJoin(masterId, c, master->GetAlliance());
    }
}

// Sets up a new or a loaded game. Handing out leaders and tech teams is done for new games only,
// since a saved game has its dormant objects marked instead; the relations, counters and event
// scheduling below are done for both.
void CGlobalData::OnGameStarted()
{
    RebuildTreatyFlags();
    const bool saved = scenario && scenario->saved;
    if (scenario && !saved) {
        scenario->startyear = startDate.year;
        if (scenario->combat) {
            for (int32_t i = 0; i < kCountryTableSize; ++i)
                if (CountryTable[i] && CountryTable[i]->leaders.IsEmpty())
                    DistributeLeadersOfCountry(static_cast<uint32_t>(i));
        } else {
            DistributeLeaders();
        }
        for (auto* node = leaders.head; node;) {
            auto* next = node->next;
            CLeader* leader = node->value;
            // Each leader leaves the pool before its fate is decided, so the pool no longer owns
            // those serving a country or unit. Only a leader with neither is deleted, and the list
            // then holds no pointer to it.
            leaders.Remove(leader);
            if (leader && !leader->GetCountry() && !leader->unit)
                delete leader;
            node = next;
        }
        AssignTechTeams();
        for (int offset : {978, 982, 986, 990, 994, 1006, 1010, 1014})
            SetConfigWord(offset, 0);
        SetConfigWord(998, 1);
        SetConfigWord(1002, 1);
    }
    if (saved)
        MarkDormantObjects();
    if (GameConstants.mod.on[48])
        SetConfigWord(914, 1);
    for (auto* node = personalities.head; node; node = node->next)
        if (node->value)
            BuildPersonalityEffectsText(*node->value);
    UpdateCountryUnitTotals();
    if (CCountry* last = GetCountry(343))
        last->OnGameStart();

    for (uint32_t a = 0; a <= 342; ++a) {
        CCountry* country = GetCountry(a);
        if (!country || !country->diplomacy)
            continue;
        for (uint32_t b = 0; b <= 342; ++b) {
            CCountry* other = GetCountry(b);
            if (!other || !other->diplomacy)
                continue;
            // Makes relations mutual, and the higher-numbered country's value wins. If country 1
            // holds 50 towards 2 and 2 holds -20 towards 1, the first pass sets 1 to -20, and the
            // later one copies -20 back.
            country->diplomacy->GetRelation(b)->SetValue(other->diplomacy->GetRelation(a)->GetValue());
        }
        country->RecalculateMinisterModifiers();
        country->DailyEconomicUpdate();
    }

    const CGameDate now = CurrentDate();
    // Built from the world's own counts and date, so the same start gives the same seed.
    const uint32_t seed = static_cast<uint32_t>(treaties.GetCount()) + static_cast<uint32_t>(leaders.GetCount()) +
                          static_cast<uint32_t>(now.TotalHours());
    // A saved game's weather is the saved one; moving it at each load would make the save drift.
    if (!saved)
        UpdateWeather(seed);
    RedrawWeatherMap();

    // A loaded game starts counting from 0 again too, and trading stays closed until OnDay opens
    // it.
    GameDayCounter = 0;
    StartupPeriodFlag = false;
    tribute_switch = trade_agreements_available = 0;
    FirstDaysFlag = true;

    // Only the host posts the saved events. An entry is passed over when its event or country does
    // not exist or its date has gone by; one due exactly now is still posted.
    if (IsHost()) {
        for (auto* node = queuedEvents.head; node; node = node->next) {
            const QueuedEventRecord& record = node->value;
            if (!FindRegisteredObject(CObjectId(kKindScriptedEvent, record.eventId)) || !GetCountry(record.country))
                continue;
            if (!record.date.IsAtOrAfter(now))
                continue;
            ScheduleExecuteEvent(record.eventId, record.country, record.date);
        }
    }
    ScheduleScriptedEvents();
    // The report on the loaded world closes every game start.
    ValidationReport();
}

void CGlobalData::ScheduleScriptedEvents()
{
    if (!eventDatabase)
        return;
    const CGameDate now = CurrentDate();
    const bool host = IsHost();
    // Dated events were scheduled as their files were read; game start hands out the decisions.
    for (auto* node = eventDatabase->decisionSource.head; node; node = node->next) {
        CScriptedEvent* scripted = node->value;
        if (!scripted)
            continue;
        // The controller decides what happens. The local player gets the decision in its list,
        // once at most; a remote player's country is left alone; for any other country the host
        // schedules the event.
        auto offer = [&](uint32_t countryId) {
            if (!GetCountry(countryId))
                return;
            const int32_t kind = CountryControllerKind[countryId];
            if (kind == kControllerLocalHuman) {
                if (LocalPlayerView() && !LocalPlayerView()->DecisionList().Contains(scripted))
                    LocalPlayerView()->DecisionList().AddTail(scripted);
                return;
            }
            if (kind == kControllerRemoteHuman || !host)
                return;
            // The date as read plus the reader's spread, as every dated event is due.
            CGameDate when = scripted->effectiveDate;
            if (!when.IsAfter(now)) {
                when = now;
                // A date already reached is replaced by today plus a random part of the spread:
                // with an offset of 30 that is at most 29 days. Without a spread it is tomorrow,
                // and the test also avoids a remainder by zero.
                when.AddDays(scripted->offset > 0 ? plat::Random() % scripted->offset : 1);
            }
            ScheduleExecuteEvent(scripted->GetNumber(), countryId, when);
        };
        // A single country takes precedence over the list of countries; with neither, the decision
        // is offered to countries 1 to 342.
        if (scripted->country != 0) {
            offer(scripted->country);
        } else if (!scripted->countries.IsEmpty()) {
            for (auto* c = scripted->countries.head; c; c = c->next)
                offer(c->value);
        } else {
            for (uint32_t c = 1; c <= 342; ++c)
                offer(c);
        }
    }
}

// The cast gives null for an identifier that finds nothing or finds another kind of object, so
// such entries are skipped. Marks are only set here, never cleared.
void CGlobalData::MarkDormantObjects()
{
    ++LeaderInputsWorld;
    if (dormantLeaders)
        for (auto* node = dormantLeaders->head; node; node = node->next)
            if (auto* leader = dynamic_cast<CLeader*>(FindRegisteredObject(node->value)))
                leader->dormant = 1;
    if (dormantMinisters)
        for (auto* node = dormantMinisters->head; node; node = node->next)
            if (auto* minister = dynamic_cast<CMinister*>(FindDynamicObject(node->value)))
                minister->dormant = 1;
    if (dormantTeams)
        for (auto* node = dormantTeams->head; node; node = node->next)
            if (auto* team = dynamic_cast<CTechTeam*>(FindDynamicObject(node->value)))
                team->dormant = 1;
}

// Any earlier set is deleted first, so pointers to its entries must not be kept across this call.
void CGlobalData::CreateGlobalFlags()
{
    delete globalFlags;
    globalFlags = new CFlagSet();
}

void CGlobalData::DestroyGlobalFlags()
{
    delete globalFlags;
    globalFlags = nullptr;
}

void CGlobalData::CreateDormantLists()
{
    DestroyDormantLists();
    dormantTeams = new CLinkedList<CObjectId>();
    dormantMinisters = new CLinkedList<CObjectId>();
    dormantLeaders = new CLinkedList<CObjectId>();
}

void CGlobalData::DestroyDormantLists()
{
    DeleteList(dormantTeams);
    DeleteList(dormantMinisters);
    DeleteList(dormantLeaders);
}

// Frees only what is still pooled; leaders that left the pool for a country are not reached. Until
// RemoveAll the nodes hold pointers to deleted objects, so nothing may read a pool between the two
// steps.
void CGlobalData::ClearPools()
{
    for (auto* node = ministers.head; node; node = node->next)
        delete node->value;
    ministers.RemoveAll();
    for (auto* node = techTeams.head; node; node = node->next)
        delete node->value;
    techTeams.RemoveAll();
    for (auto* node = leaders.head; node; node = node->next)
        delete node->value;
    leaders.RemoveAll();
}

namespace {

/** The leaders of the Axis and the Allies, when both alliances have members that exist. */
bool BlocLeaders(const CAlliance* axis, const CAlliance* allies, CCountry*& axisLeader, uint32_t& alliesLeader)
{
    if (!axis || !allies || axis->members.IsEmpty() || allies->members.IsEmpty())
        return false;
    axisLeader = GetCountry(axis->GetLeader());
    alliesLeader = allies->GetLeader();
    return axisLeader && axisLeader->diplomacy && GetCountry(alliesLeader);
}

}  // namespace

// Reads the war from the Axis leader's side alone, and gives false when either alliance lacks a
// usable leader.
bool CGlobalData::AreBlocLeadersAtWar() const
{
    CCountry* axisLeader = nullptr;
    uint32_t alliesLeader = 0;
    if (!BlocLeaders(axis, allies, axisLeader, alliesLeader))
        return false;
    return axisLeader->diplomacy->GetRelation(alliesLeader)->at_war != 0;
}

CWar* CGlobalData::GetBlocLeadersWar() const
{
    CCountry* axisLeader = nullptr;
    uint32_t alliesLeader = 0;
    if (!BlocLeaders(axis, allies, axisLeader, alliesLeader))
        return nullptr;
    return axisLeader->diplomacy->FindWarWith(alliesLeader);
}

void CGlobalData::FreeUnitDatabase()
{
    FreeSpriteCache();
    delete mapSprite;
    mapSprite = nullptr;
    delete scenario;
    scenario = nullptr;
    // Models, type records and the statistics groups' texts.
    ClearUnitDatabase();
    FreeAirDistances();
    DestroyGlobalFlags();
    delete forceMemory;
    forceMemory = nullptr;
    DestroyDormantLists();
    FreeMinisterPersonalities();
}

// The slots index arrays of kMissionValueCount entries, so check for -1 before indexing, and raise
// that count when adding a kind.
int32_t MissionValueSlot(int32_t missionKind)
{
    switch (missionKind) {
    case 1:
        return 0;
    case 4:
        return 1;
    case 5:
        return 2;
    case 6:
        return 3;
    case 33:
        return 4;
    default:
        return -1;
    }
}

// --- Orders, government and leaders ---

int32_t CGlobalData::AddDormantLeader(CLeader* leader)
{
    // The pool must hold a leader once only: ClearPools deletes each entry, and a second one would
    // free the same leader twice.
    if (!leader || leaders.Contains(leader))
        return 0;
    leaders.AddTail(leader);
    return 1;
}

CMinister* CGlobalData::FindMinister(const CObjectId& ministerId) const
{
    if (ministerId.IsNull())
        return nullptr;
    for (CLinkedListNode<CMinister*>* n = ministers.head; n; n = n->next)
        if (n->value->GetId() == ministerId)
            return n->value;
    return nullptr;
}

int32_t CGlobalData::GetMaxBrigades(uint32_t divisionType) const
{
    return divisionType < uint32_t(kUnitTypeSlots) ? MaxAllowedBrigades[divisionType] : 0;
}

namespace {
// In a list of three models, number 1 gives the second, while 7 or -1 falls back to the first.
// Only an empty list gives null.
CDivisionModel* ModelAt(const CLinkedList<CDivisionModel*>& list, int32_t model)
{
    if (!list.head)
        return nullptr;
    int32_t i = 0;
    for (auto* n = list.head; n; n = n->next, ++i)
        if (i == model)
            return n->value;
    return list.head->value;
}
}  // namespace

CDivisionModel* CGlobalData::GetDivisionModel(uint32_t type, int32_t model) const
{
    // Two separate limits apply: the number of division types in use, and the size of the array
    // being indexed.
    if (type >= uint32_t(DivisionTypeCount) || type >= uint32_t(kUnitTypeSlots))
        return nullptr;
    return ModelAt(DivisionModels[type], model);
}

CDivisionModel* CGlobalData::GetBrigadeModel(uint32_t type, int32_t model) const
{
    if (type >= uint32_t(kUnitTypeSlots))
        return nullptr;
    return ModelAt(BrigadeModels[type], model);
}
