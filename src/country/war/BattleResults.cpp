// A won battle turned into the players' messages and into war score.
#include <string>
#include <vector>

#include "country/CountryTable.h"
#include "combat/Combat.h"
#include "core/ObjectRegistry.h"
#include "core/TextDB.h"
#include "country/Country.h"
#include "country/CountryTags.h"
#include "country/war/War.h"
#include "database/GlobalData.h"
#include "database/UnitDatabase.h"
#include "engine/GameMessages.h"
#include "engine/GameTimer.h"
#include "engine/KVEvent.h"
#include "map/Province.h"
#include "units/Division.h"

namespace {

// The won event: province, first-winner flag, air flag, battle, count, then the defeated ids. The
// flag sits at 18, clear of the id list that starts at 30.
constexpr int kWonProvinceOffset = 14;
constexpr int kWonFirstWinnerOffset = 18;
// The battle's id takes the six bytes from here to the count at 28.
constexpr int kWonBattleOffset = 22;
constexpr int kWonCountOffset = 28;
constexpr int kWonIdsOffset = 30;
// Added once for each defeated id that this country has a war with, whether or not a message goes
// out.
constexpr uint32_t kBattleWonScore = 3;

// Per game hour: the battle last reported to a human winner.
CObjectId ReportedBattle;
// Together with ReportedBattle this is one record for all countries: two human winners of the same
// battle in the same hour get one report between them. The hour falls back to 0 when there is no
// date, so -1 cannot match it.
int32_t ReportedHour = -1;


// A null country counts as not human, so lookups can be passed in unchecked.
bool CountsAsHuman(const CCountry* country)
{
    return country && (country->IsHumanControlled() || country->GetPlayerMilitaryControl());
}

// Never null, so the result can go straight into a message as text.
const char* NameOf(uint32_t id)
{
    const char* name = GetCountryName(static_cast<int32_t>(id));
    return name ? name : "";
}

/** The first country of the battle side whose list does not hold the country. */
uint32_t EnemyIn(const Combat& battle, uint32_t country)
{
    // Gives 0 when the country is on neither side or the other side's list is empty; callers look
    // the id up with GetCountry before they post.
    if (battle.attacker->countries.Contains(country))
        return battle.defender->countries.head ? battle.defender->countries.head->value : 0;
    if (battle.defender->countries.Contains(country))
        return battle.attacker->countries.head ? battle.attacker->countries.head->value : 0;
    return 0;
}

// Message numbers by reader: a defeated human, a winning human, and the general notice the first
// winner posts when no winner message is sent. With sunkText the detail is the sunk list followed
// by the losses report, otherwise the report alone.
struct MessageRow {
    int32_t loser, winner, onlooker;
    bool sunkText;  // T in place of R
};

/** The row of the message table for a kind of battle; loser -1 when there is no message. */
MessageRow RowFor(int32_t kind, bool extended)
{
    if (extended) {
        switch (kind) {
            case kCombatAir: return {124, 126, 147, false};
            case kCombatLand: return {127, 128, 145, false};
            case kCombatNaval: return {122, 123, 146, true};
            case kCombatBombardLand: return {130, 129, 149, false};
            case kCombatBombardNaval:
            case kCombatBombardNavalB:
            case kCombatBombardNavalC: return {132, 131, 150, true};
            case kCombatStrategic: return {136, 135, 152, false};
            default: return {-1, -1, -1, false};
        }
    }
    // The plain table has no row for strategic or land bombardment, nor for the first naval kind,
    // so those battles post nothing; the other two naval bombardments share the numbers 122 and
    // 123 with naval combat.
    switch (kind) {
        case kCombatAir: return {118, 119, 157, false};
        case kCombatLand: return {120, 121, 155, false};
        case kCombatNaval:
        case kCombatBombardNavalB:
        case kCombatBombardNavalC: return {122, 123, 156, true};
        default: return {-1, -1, -1, false};
    }
}

}  // namespace

// Runs on the winning country, once per won event. It reads the defeated ids, builds the texts T
// and R, settles whether a human has already been told, then posts messages and adds war score.
// Without a battle object no message is posted, but the score is still added.
int32_t CCountry::OnProvBattleWon(CKVEvent* event)
{
    const uint32_t provinceId = event->GetU32(kWonProvinceOffset);
    const uint8_t firstWinner = event->GetU8(kWonFirstWinnerOffset);
    // A count beyond the block is cut to the ids it holds.
    uint32_t n = event->GetU16(kWonCountOffset);
    // Signed on purpose: a block shorter than the header gives a negative room instead of a huge
    // one. A block of 42 bytes holds (42 - 30) / 4 = 3 ids, so a count of 5 is cut to 3.
    const int32_t room = (static_cast<int32_t>(event->blockSize) - kWonIdsOffset) / 4;
    if (room < 0)
        n = 0;
    else if (n > static_cast<uint32_t>(room))
        n = static_cast<uint32_t>(room);
    std::vector<uint32_t> defeated;
    for (uint32_t i = 0; i < n; ++i) {
        const uint32_t id = event->GetU32(kWonIdsOffset + 4 * static_cast<int>(i));
        // Ids outside the country table are dropped here, so the lookups further down need no
        // range test.
        if (id < static_cast<uint32_t>(kCountryTableSize))
            defeated.push_back(id);
    }
    const uint32_t first = defeated.empty() ? 0 : defeated.front();
    // Kept apart from first, because 0 there may mean an empty list or a listed id of 0.
    const bool anyDefeated = !defeated.empty();

    const CObjectId battleId = event->GetId(kWonBattleOffset);
    Combat* battle = FindCombat(battleId);
    const CProvince* province =
        IsProvinceIdInMap(static_cast<int32_t>(provinceId)) ? GetProvince(provinceId) : nullptr;
    const char* P = province && province->GetName() ? province->GetName() : "";
    const uint32_t self = GetIndex();
    const char* W = NameOf(self);
    const char* F = NameOf(first);
    const CObjectId target(kKindProvince, provinceId);

    std::string T = TextDB.GetText("MESS_NOSUNK");
    // The battle's sunk ships that still exist, grouped by their owners in country order.
    bool listedSunk = false;
    if (battle) {
        // One bucket per country slot puts the owners in index order, while each owner's ships
        // keep the order of the battle's list.
        std::vector<std::vector<const CDivision*>> byOwner(static_cast<size_t>(kCountryTableSize));
        for (const auto* n = battle->killedDivisions.head; n; n = n->next) {
            const auto* ship = n->removed ? nullptr : dynamic_cast<const CDivision*>(FindDynamicObject(n->value));
            // An entry that is removed, gone or not a division gets the table size as its owner,
            // which the next test rejects.
            const uint32_t owner = ship ? ship->GetOwnerIndex() : uint32_t(kCountryTableSize);
            if (owner < uint32_t(kCountryTableSize)) {
                byOwner[owner].push_back(ship);
                listedSunk = true;
            }
        }
        if (listedSunk) {
            T = TextDB.GetText("MESS_SUNKLIST");
            for (size_t c = 0; c < byOwner.size(); ++c) {
                if (byOwner[c].empty())
                    continue;
                const char* name = GetCountryName(int32_t(c));
                // Each owner becomes one line, such as "Owner - A(x), B(y)." for two ships A and B
                // of types x and y.
                T += std::string(name ? name : "") + " - ";
                for (size_t i = 0; i < byOwner[c].size(); ++i) {
                    const char* type = GetDivisionTypeShortName(int32_t(byOwner[c][i]->type));
                    T += (i ? ", " : "") + byOwner[c][i]->name + "(" + (type ? type : "") + ")";
                }
                T += ".\n";
            }
        }
    }
    bool reportAllowed = true;
    // These two bombardments are reported only if they sank something that can be listed. The
    // extended branch below sets its own condition in place of this one.
    if (battle && (battle->kind == kCombatBombardNavalB || battle->kind == kCombatBombardNavalC) && !listedSunk)
        reportAllowed = false;
    const bool extended = GameConstants.trade.value[5] >= 2.0f;
    std::string R;
    if (extended && battle) {
        reportAllowed = true;
        if (battle->report_suppressed || (battle->kind == kCombatStrategic && battle->results.IsEmpty())) {
            reportAllowed = false;
        } else {
            const char* report = battle->BuildLossesReport();
            R = report ? report : "";
            // R is appended so that messages using T show the sunk list and the losses, while the
            // others show the losses only.
            T += R;
        }
    }

    // Once true, no further human report goes out for this event, to the winner or to a loser.
    bool reported = false;
    if (CountsAsHuman(this)) {
        const CGameDate* now = GetCurrentGameDate();
        const int32_t hour = now ? now->TotalHours() : 0;
        if (battleId == ReportedBattle && hour == ReportedHour) {
            reported = true;
        } else {
            // Noted before anything is posted, so the battle counts as reported for this hour even
            // if a later condition holds the message back.
            ReportedBattle = battleId;
            ReportedHour = hour;
        }
    }

    // An air battle that neither side lost is announced as undecided and returns early, so it adds
    // no war score and leaves the war's end_date alone.
    if (battle && extended && battle->kind == kCombatAir && !battle->attacker->lost && !battle->defender->lost) {
        if (!reported && CountsAsHuman(this)) {
            const uint32_t enemy = EnemyIn(*battle, self);
            if (GetCountry(enemy))
                CGameMessages::PostSplit4WithTarget(125, self, "", NameOf(enemy), P, R.c_str(), target);
        }
        if (firstWinner && anyDefeated) {
            // Only the first human among the defeated is told; setting reported stops the rest.
            for (uint32_t d : defeated) {
                CCountry* loser = GetCountry(d);
                if (!loser || reported || !CountsAsHuman(loser))
                    continue;
                reported = true;
                const uint32_t enemy = EnemyIn(*battle, d);
                if (GetCountry(enemy))
                    CGameMessages::PostSplit4WithTarget(125, self, "", NameOf(enemy), P, R.c_str(), target);
            }
        }
        if (anyDefeated)
            CGameMessages::PostSplit5WithTarget(148, self, W, W, F, P, R.c_str(), target);
        return 3;
    }

    const MessageRow row = RowFor(battle ? battle->kind : 0, extended);
    // Points into T or R, so neither string may change from here on.
    const char* detail = row.sunkText ? T.c_str() : R.c_str();
    // Plain messages without a sunk list carry no detail and take one text fewer.
    const bool fourTexts = extended || row.sunkText;
    for (uint32_t d : defeated) {
        CCountry* loser = GetCountry(d);
        if (!loser)
            continue;
        // Losers are told only from the first winner's event, so several winners do not repeat the
        // news. Telling one sets reported, and a human winner's own message below then gives way
        // to the onlooker one.
        if (firstWinner && CountsAsHuman(loser) && battle && reportAllowed && !reported && row.loser >= 0) {
            reported = true;
            // The strategic message takes the province before the winner; the others take them the
            // other way round.
            if (battle->kind == kCombatStrategic)
                CGameMessages::PostSplit4WithTarget(row.loser, self, "", P, W, detail, target);
            else if (fourTexts)
                CGameMessages::PostSplit4WithTarget(row.loser, self, "", W, P, detail, target);
            else
                CGameMessages::PostSplit3WithTarget(row.loser, self, "", W, P, target);
        }
        // Outside the message conditions, so every defeated country that still exists and has a
        // war with this one counts.
        if (diplomacy)
            if (CWar* war = diplomacy->FindWarWith(d)) {
                if (const CGameDate* now = GetCurrentGameDate())
                    war->end_date = *now;
                // The score goes on the winner's own record in that war, entered against the
                // defeated country.
                war->GetParticipantRecord(self).AddScore(d, kBattleWonScore);
            }
    }
    // One message for the whole event, naming only the first defeated country, which must still
    // exist.
    if (anyDefeated && GetCountry(first) && battle && reportAllowed && row.winner >= 0) {
        if (!reported && CountsAsHuman(this)) {
            if (fourTexts)
                CGameMessages::PostSplit4WithTarget(row.winner, self, "", F, P, detail, target);
            else
                CGameMessages::PostSplit3WithTarget(row.winner, self, "", F, P, target);
        } else if (firstWinner) {
            if (battle->kind == kCombatStrategic)
                CGameMessages::PostSplit5WithTarget(row.onlooker, self, "", W, F, P, detail, target);
            else if (fourTexts)
                CGameMessages::PostSplit5WithTarget(row.onlooker, self, W, W, F, P, detail, target);
            else
                CGameMessages::PostSplit4WithTarget(row.onlooker, self, W, W, F, P, target);
        }
    }
    return 3;
}

// Changes nothing; it gives the same result 3 as every path of the won-battle handler.
int32_t CCountry::OnProvSiegeWon(CKVEvent* event)
{
    (void)event;
    return 3;
}

// Nothing to do for the loser here: messages to the defeated and the war score both come from the
// winner's event.
int32_t CCountry::OnProvBattleLost(CKVEvent* event)
{
    (void)event;
    return 3;
}
