// Automatic espionage: spies recruited at home and missions abroad chosen by the weights of the
// country's spy preferences. Only requests leave here; the host's espionage server rolls what counts.
#include <cstdint>

#include "core/Log.h"
#include "core/TextDB.h"
#include "country/diplomacy/Alliance.h"
#include "country/CountryTable.h"
#include "country/Country.h"
#include "country/diplomacy/Diplomacy.h"
#include "country/espionage/EspionageEvents.h"
#include "database/GlobalData.h"
#include "database/MiscConstants.h"
#include "engine/EventPosting.h"
#include "engine/GameTimer.h"
#include "engine/KVEvent.h"
#include "platform/Random.h"
#include "platform/RandomSource.h"

namespace {

// Lies past the 11 rows of the mission table, and TrySpyMission would turn it into a recruitment
// like other codes above 10, so it has to be tested before that mapping.
constexpr uint32_t kAutoSpyNone = 12;
constexpr uint32_t kAutoSpyRecruit = 9;
constexpr uint32_t kAutoSpyCounter = 10;
constexpr uint32_t kAutoSpyMostAtHome = 20;
constexpr int32_t kAutoSpyNoPost = 10;
constexpr int kAutoSpyAttempts = 5;

// The text key serves the log line alone; the event type is what the request carries.
struct AutoSpyMissionRow {
    const char* textKey;
    uint16_t eventType;
};

// Indexed by mission.
constexpr AutoSpyMissionRow kAutoSpyMissions[11] = {
    {"SPY_STEAL_TECH", 456},
    {"SPY_MINISTER_ASSASSINATION", 462},
    {"SPY_SMEAR_CAMPAIGN", 451},
    {"SPY_COUP", 461},
    {"SPY_SABOTAGE_INDUSTRY", 452},
    {"SPY_NUCLEAR_SABOTAGE", 458},
    {"SPY_FOUND_PARTISANS", 453},
    {"SPY_MASSMEDIA", 454},
    {"SPY_DISRUPT_TECHTEAM", 457},
    {"SPY_INCREASE_INTELLIGENCE_FOUNDING", 450},
    {"SPY_COUNTER_ESPIONAGE", 455},
};

// The order in which the weights are walked when a mission is drawn.
constexpr uint32_t kAutoSpyDrawOrder[9] = {3, 8, 6, 7, 1, 5, 4, 0, 2};

// Recruiting and counter-espionage, codes 9 and 10, have no weight and give zero, so the weighted
// draw never yields them.
float AutoSpyMissionValue(const CAISpyPrefsEntry& e, uint32_t mission)
{
    switch (mission) {
    case 0: return e.steal_blueprint;
    case 1: return e.minister_assassination;
    case 2: return e.smear_campaign;
    case 3: return e.coup;
    case 4: return e.sabotage_industry;
    case 5: return e.nuclear_sabotage;
    case 6: return e.found_partisans;
    case 7: return e.massmedia;
    case 8: return e.disrupt_techteam;
    default: return 0.0f;
    }
}

// A preference file may give any number: the running sums saturate rather than overflow.
int32_t AutoSpyAdd(int32_t sum, float value) { return MiscTruncate(float(sum) + value); }

float AutoSpyReserve(const CCountry& c)
{
    return GameConstants.intelligence.value[15] * c.ai_prefs.spyprefs.percentage_on_spies;
}

// Without a diplomacy object the cost is zero, and the money tests then ask only about the
// reserve.
float AutoSpyCost(const CCountry& c, uint32_t mission, uint32_t target)
{
    const CDiplomacy* d = c.GetDiplomacy();
    return d ? d->GetSpyActionCost(mission, 0, target) : 0.0f;
}

bool AutoSpyComputerLed(const CCountry& c)
{
    const uint32_t id = c.GetIndex();
    return id < uint32_t(kCountryTableSize) && CountryControllerKind[id] == kControllerComputer;
}

// Missions a computer country at war with the target holds back, by ai value 15.
bool AutoSpyHeldBackAtWar(uint32_t mission, int32_t level)
{
    // Level 1 bars missions 1, 3, 5 and 6; level 2 and up bars 4 and 8 too. Missions 0, 2 and 7
    // pass at every level.
    if (level <= 0)
        return false;
    if (mission == 1 || mission == 3 || mission == 5 || mission == 6)
        return true;
    return level >= 2 && (mission == 4 || mission == 8);
}

// SumSpyPriorities and PickSpyTarget must both use this test: a roll below the sum finds its entry
// only if the two walks count the same ones.
bool AutoSpyValidTarget(const CCountry& self, const CAISpyPrefsEntry* e)
{
    return e && e->country != 0 && e->country != self.GetIndex() && GetCountry(e->country) &&
           e->country_priorities > 0.0f;
}

const char* AutoSpyName(const CCountry& c)
{
    const char* name = c.GetName();
    return name ? name : "";
}

}  // namespace

// Weighted draw: with weight 10 on mission 3, 20 on mission 8 and zero elsewhere, the total is 30,
// rolls 0 to 9 give mission 3 and 10 to 29 give mission 8.
uint32_t CCountry::PickSpyMission(const CAISpyPrefsEntry& entry)
{
    float sum = 0.0f;
    for (uint32_t m = 0; m < 9; ++m)
        sum += AutoSpyMissionValue(entry, m);
    const int32_t total = MiscTruncate(sum);
    // Also keeps the modulo below from dividing by zero.
    if (total < 1)
        return kAutoSpyNone;
    const int32_t roll = plat::Random() % total;
    int32_t running = 0;
    for (uint32_t m : kAutoSpyDrawOrder) {
        // The sum is cut to a whole number at every step, while the total was cut only once. Nine
        // weights of 0.5 give a total of 4 but a running sum that stays 0, so the walk can end
        // without a mission.
        running = AutoSpyAdd(running, AutoSpyMissionValue(entry, m));
        if (running > roll)
            return m;
    }
    return kAutoSpyNone;
}

int32_t CCountry::SumSpyPriorities(const CEntryList<CAISpyPrefsEntry>& entries) const
{
    int32_t total = 0;
    for (auto* n = entries.head; n; n = n->next)
        if (AutoSpyValidTarget(*this, n->value))
            total = AutoSpyAdd(total, n->value->country_priorities);
    return total;
}

// The roll must lie below SumSpyPriorities for the same list. With priorities 3 and 5, rolls 0 to
// 2 take the first entry and 3 to 7 the second.
CAISpyPrefsEntry* CCountry::PickSpyTarget(const CEntryList<CAISpyPrefsEntry>& entries, uint32_t roll) const
{
    int32_t running = 0;
    for (auto* n = entries.head; n; n = n->next) {
        if (!AutoSpyValidTarget(*this, n->value))
            continue;
        running = AutoSpyAdd(running, n->value->country_priorities);
        // Both sides are widened because comparing signed with unsigned directly would turn a
        // negative sum into a huge one.
        if (int64_t(running) > int64_t(roll))
            return n->value;
    }
    return nullptr;
}

bool CCountry::CanAffordSpyAction(uint32_t mission, uint32_t target) const
{
    return stockpile[kResourceMoney] - AutoSpyReserve(*this) >= AutoSpyCost(*this, mission, target);
}

void CCountry::RunSpyMission(const CAISpyPrefsEntry& entry) { TrySpyMission(PickSpyMission(entry), entry.country); }

// Passes the mission through its gates, any of which drops it silently, then draws the outcome and
// posts the request. No money is taken here.
void CCountry::TrySpyMission(uint32_t mission, uint32_t target)
{
    CCountry* t = GetCountry(target);
    const uint32_t self = GetIndex();
    if (!t || mission == kAutoSpyNone || self >= uint32_t(kCountryTableSize))
        return;
    const float money = stockpile[kResourceMoney];
    const float spare = money - AutoSpyReserve(*this);
    const float cost = AutoSpyCost(*this, mission, target);
    // Spare money equal to the cost is not enough. The negated form also refuses when either value
    // is not a number.
    if (!(spare > cost))
        return;
    // Any other code goes out as a recruitment.
    const uint32_t sent = mission > kAutoSpyCounter ? kAutoSpyRecruit : mission;

    // These restraints bind computer-led countries only. The target may be the country itself,
    // which the alliance test must let through for work at home.
    if (AutoSpyComputerLed(*this)) {
        if (target != self && alliance && alliance->IsMember(target))
            return;
        if (IsAtWarWith(target) && AutoSpyHeldBackAtWar(mission, GameConstants.ai.integer[15]))
            return;
    }

    int32_t r = plat::Random();
    if (r == 0)
        r = 1;
    const int32_t chance = GetEspionageChance(mission, int32_t(target));

    int32_t post = kAutoSpyNoPost;
    int32_t area = 0;
    plat::CGameRandomSource rng;
    if (const CAISpyPrefsEntry* entry = ai_prefs.spyprefs.GetCountryEntry(self, true)) {
        // The mission's weight in the country's own entry doubles as the lowest chance accepted:
        // with weight 30, a chance of 25 is dropped and 30 goes ahead.
        if (mission <= 8 && float(chance) < AutoSpyMissionValue(*entry, mission))
            return;
        if (mission == 1) {
            post = ChooseMinisterTarget(target, rng);
            if (post == kAutoSpyNoPost)
                return;
        } else if (mission == 5) {
            if (t->nuke < 1)
                return;
        } else if (mission == 6) {
            area = ChooseAreaInCountry(target, rng);
            if (area == 0)
                return;
        }
    } else if (chance < 1) {
        return;
    }

    // The remainder runs from 0 to 99, so a chance of 30 succeeds on 0 to 29 and a chance of 100
    // always does.
    uint8_t success = (r % 100) < chance ? 1 : 0;
    // The draw runs from 1 to 100 and must exceed the constant: at 20, the draws 21 to 100 go
    // undetected.
    uint8_t undetected = (plat::Random() % 100) + 1 > GameConstants.intelligence.integer[2] ? 1 : 0;
    const bool atHome = sent == kAutoSpyRecruit && target == self;
    // Recruiting at home has a fixed outcome, whatever was drawn above.
    if (atHome) {
        success = 1;
        undetected = 0;
    }

    if (GameConstants.mod.on[0]) {
        const char* action = TextDB.GetText(kAutoSpyMissions[sent].textKey);
        const double spyMoney = double(spare);
        if (atHome) {
            LogSpyAI(";%s;S: %s;Home;;;;Level: %d;;Cost: %.2f;Money: %.2f;Spy $: %.2f;", action, AutoSpyName(*this),
                     int32_t(GetSpiesIn(self)), double(cost), double(money), spyMoney);
        } else if (sent == kAutoSpyCounter) {
            LogSpyAI(";%s;S: %s;Home;Chance: %d;;;Level: %d;;Cost: %.2f;Money: %.2f;Spy $: %.2f;", action,
                     AutoSpyName(*this), chance, int32_t(GetSpiesIn(self)), double(cost), double(money), spyMoney);
        } else {
            LogSpyAI(";%s;S: %s;T: %s;Chance: %d;%s;%s;A. level: %d;D. level: %d;Cost: %.2f;Money: %.2f;Spy $: %.2f;",
                     action, AutoSpyName(*this), AutoSpyName(*t), chance, success ? "Succeeded" : "Failed",
                     undetected ? "Undetected" : "Detected", int32_t(GetSpiesIn(self)),
                     int32_t(t->GetSpiesIn(target)), double(cost), double(money), spyMoney);
        }
    }

    // Missions without a minister or an area send the defaults, post 10 and area 0.
    CSpyAction request;
    request.type = kAutoSpyMissions[sent].eventType;
    request.target = target;
    request.actor = self;
    request.success = success;
    request.undetected = undetected;
    request.mission = 1;
    request.position = uint32_t(post);
    request.area = uint32_t(area);
    // The server's sub-server for espionage carries the request out on the host.
    SendEventNowHostOrClient(MakeSpyActionEvent(request, CObjectId(2, 10)));
}

// True means one thing: more spies are wanted but the money is short. False covers every other
// case, including a recruitment just tried.
bool CCountry::RecruitSpiesAtHome()
{
    const uint32_t self = GetIndex();
    // The index is checked first because it then subscripts the date table.
    if (self >= uint32_t(kCountryTableSize) || country_dates[self].IsAfter(Today()))
        return false;
    const uint32_t atHome = GetSpiesIn(self);
    if (atHome >= kAutoSpyMostAtHome)
        return false;
    const CAISpyPrefsEntry* entry = ai_prefs.spyprefs.GetCountryEntry(self, true);
    // With a wanted number of 4.5, four spies at home still allow another and five do not.
    if (!entry || !(float(atHome) < entry->number_of_spies))
        return false;
    if (stockpile[kResourceMoney] - AutoSpyReserve(*this) > AutoSpyCost(*this, kAutoSpyRecruit, self)) {
        TrySpyMission(kAutoSpyRecruit, self);
        return false;
    }
    return true;
}

void CCountry::AutoSpyMission()
{
    const uint32_t self = GetIndex();
    if (self >= uint32_t(kCountryTableSize))
        return;
    CAISpyPrefs& prefs = ai_prefs.spyprefs;
    const int32_t total = SumSpyPriorities(prefs.entries);
    const int32_t share = MiscTruncate(prefs.percentage_foreign_mission * 100.0f);
    // A share of 0.25 becomes 25, so draws 0 to 24 go on and the rest end the call.
    if (!(plat::Random() % 100 < share))
        return;
    // A positive total is needed for the modulo in the loop below.
    if (!(stockpile[kResourceMoney] > 0.0f) || total <= 0)
        return;
    const CAISpyPrefsEntry* own = prefs.GetCountryEntry(self, true);
    // Missions abroad wait until the spies at home reach the entry's minimum.
    if (!own || !(float(GetSpiesIn(self)) >= own->min_number_of_spies))
        return;
    const CGameDate today = Today();
    const bool computer = AutoSpyComputerLed(*this);
    // Each try draws afresh from the full list, so a country passed over can come up again and use
    // up another try. All five may fail, and then nothing is sent.
    for (int attempt = 0; attempt < kAutoSpyAttempts; ++attempt) {
        const uint32_t roll = uint32_t(plat::Random() % total);
        CAISpyPrefsEntry* chosen = PickSpyTarget(prefs.entries, roll);
        if (!chosen || chosen->country >= uint32_t(kCountryTableSize))
            continue;
        // A date equal to today bars the target too, whereas recruiting at home is barred only by
        // a later one.
        if (country_dates[chosen->country].IsAtOrAfter(today))
            continue;
        if (computer && IsFriendly(chosen->country))
            continue;
        // The first target to get this far ends the call, even if no mission is drawn or
        // TrySpyMission drops it.
        RunSpyMission(*chosen);
        return;
    }
}
