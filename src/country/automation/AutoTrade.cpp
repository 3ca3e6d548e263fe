// Automatic trade diplomacy: cancelling agreements that no longer pay, proposing a new one to the
// best partner, helping allies and puppets short of goods, and handing blueprints to allies. The
// tasks only send diplomatic events; the executor answers and carries the deals out.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <limits>

#include "country/automation/AutoTrade.h"
#include "country/prefs/AIPrefsSections.h"
#include "core/ObjectRegistry.h"
#include "country/Country.h"
#include "country/CountryTable.h"
#include "country/CountryTags.h"
#include "country/diplomacy/Diplomacy.h"
#include "country/ResourceIndex.h"
#include "country/trade/TradeOffer.h"
#include "country/trade/TradeOfferRule.h"
#include "country/diplomacy/Treaty.h"
#include "database/GlobalData.h"
#include "database/MiscConstants.h"
#include "database/Technology.h"
#include "engine/commands/CountryCommands.h"
#include "engine/GameTimer.h"
#include "platform/Random.h"

namespace {

// Decides from a country's surpluses and shortages which trade deals it cancels, proposes or gives
// away. The shared state is desired_correction, where a positive amount is a good the country
// wants and a negative one a good it can spare. RunAITradeAutomation cancels first, then proposes,
// then helps, and the helping step writes what it promised back into desired_correction. A
// proposal goes through AutoOfferTradeAgreementPass, which filters and scores the partners and
// then balances what is taken against what is given. Offers leave through SendTradeIfAllowed,
// cancellations directly as diplomatic actions.
constexpr uint32_t kAutoTradeActionTrade = 18;          // DIP_TRADE
constexpr uint32_t kAutoTradeActionOfferAgreement = 21;  // DIP_OFFER_TA
constexpr uint32_t kAutoTradeActionCancelAgreement = 22; // DIP_CANCEL_TA
constexpr uint32_t kAutoTradeCancelReply = 3;
constexpr uint32_t kAutoTradeRefusalLimit = 10;
// 336 hours. It is compared with now minus the trade date, so a date still in the future gives a
// negative difference and counts as recent too.
constexpr int32_t kAutoTradeHumanWaitHours = 14 * 24;
constexpr int kAutoTradeTechsForReceiver = 2;
constexpr int kAutoTradeBlueprintCount = 5;
/** Where each good sits among the offer block's amounts (+200 supplies, +204 oil, ...). */


bool AutoTradeIsPuppetOf(const CCountry* c, uint32_t master) { return master != 0 && MasterIdOf(c) == master; }

/** A value divided by a good's worth; a worth of 0 (an AI preference may give it) adds nothing. */
float AutoTradeQuotient(float value, float worth) { return worth != 0.0f ? value / worth : 0.0f; }

// Without a diplomacy object the cost reads as 0, so AutoTradeCanPay then passes for any stock of
// money that is not negative.
float AutoTradeActionCost(const CCountry* self, uint32_t action, uint32_t target)
{
    return self->diplomacy ? float(self->diplomacy->GetDiploActionCost(action, 0, target)) : 0.0f;
}

bool AutoTradeCanPay(const CCountry* self, uint32_t action, uint32_t target)
{
    return AutoTradeActionCost(self, action, target) <= self->GetStockpile(kResourceMoney);
}

// Turns the difference between the two countries' biases towards each other into a factor around
// 1: 10 one way and -5 the other give 1 + 0.01 * 15 = 1.15. Equal biases cancel out to 1.
float AutoTradeBiasFactor(const CCountry* self, const CCountry* other)
{
    const float toOther = float(self->GetDiplomaticActionBias(kAutoTradeActionTrade, other->GetIndex()));
    const float toSelf = float(other->GetDiplomaticActionBias(kAutoTradeActionTrade, self->GetIndex()));
    return 1.0f + 0.01f * (toOther - toSelf);
}

// A missing relation counts as 0, which leaves the relation factor in the partner's score at
// exactly 1.
float AutoTradeRelationValue(const CCountry* self, uint32_t other)
{
    const CRelation* r = self->diplomacy ? self->diplomacy->GetRelation(other) : nullptr;
    return r ? r->GetValue() : 0.0f;
}

CDiplomaticOffer AutoTradeOfferBlock(const CTradeOffer& offer) { return DiplomaticOfferOfTrade(offer); }

// Callers pass 1 for a lasting agreement and 0 for a one-time deal, matching the action they send
// it with. The amounts are not written here, and AutoTradeHoldsGoods relies on them starting at 0.
CTradeOffer AutoTradeEmptyOffer(uint8_t agreement)
{
    CTradeOffer offer;
    for (auto& list : offer.id_lists)
        for (int32_t& entry : list)
            entry = 0;
    offer.flag = agreement;
    return offer;
}

bool AutoTradeHoldsGoods(const CTradeOffer& offer)
{
    for (int32_t i = 0; i < kResourceCount; ++i)
        if (offer.GetResource(i) != 0.0f)
            return true;
    return false;
}

/** Whether no other country spares a good this one wants and may sell it: the proposal takes
 *  nothing from any partner then, and is not sent. */
bool AutoTradeNothingToTake(const CCountry& self)
{
    // One bit per good, so kResourceCount must not exceed 32. The tests on both sides have to
    // match those of the taking loop in AutoOfferTradeAgreementPass; if they drift apart,
    // proposals that would have been sent are passed over. War, embargo and cost are left out,
    // which can only make the answer false more often.
    uint32_t wanted = 0;
    for (int32_t i = 0; i < kResourceCount; ++i)
        if (self.desired_correction[i] > 0.0f)
            wanted |= 1u << i;
    if (wanted == 0)
        return true;
    for (uint32_t c = 0; c < uint32_t(kCountryTableSize); ++c) {
        const CCountry* o = GetCountry(c);
        if (c == self.GetIndex() || !o || !o->diplomacy)
            continue;
        for (int32_t i = 0; i < kResourceCount; ++i)
            if ((wanted >> i & 1u) && o->desired_correction[i] < -0.1f && o->export_allowed[i])
                return false;
    }
    return true;
}

// Nodes marked removed can still be linked in the list, so they are stepped over here and in the
// other list walks.
bool AutoTradeRefusalsKept(const CCountry& self)
{
    for (const CLinkedListNode<CTradeRefusal*>* n = self.trade_refusals.head; n; n = n->next)
        if (!n->removed && n->value)
            return true;
    return false;
}

}  // namespace

void CCountry::SendTradeIfAllowed(uint32_t target, uint32_t action, const CDiplomaticOffer& offer)
{
    // The host holds every deal to the same rule; one it would refuse is not sent.
    if (!TradeOfferFault(*this, target, action, offer))
        SendDiplomaticEvent(target, action, offer);
}

bool CCountry::CanTradeWith(uint32_t target) const
{
    // The same rule as the trade offer's own check.
    return CanSendTradeOffer(target);
}

// Helping comes last because it lowers the surplus in desired_correction as it sends; run earlier,
// it would shrink what the proposal can offer. Blueprints are not part of this sequence.
void CCountry::RunAITradeAutomation()
{
    if (!StartupPeriodFlag)
        return;
    AutoCancelTradeAgreements();
    if (trade_flag)
        AutoOfferTradeAgreement();
    AutoHelpAllies();
}

// Builds a burden b for each treaty from its lost efficiency and the worth of the goods moved, and
// cancels when b passes the preference threshold. Embargo, low efficiency and treaties with
// puppets are decided before or apart from that sum.
void CCountry::AutoCancelTradeAgreements()
{
    const uint32_t self = GetIndex();
    if (!diplomacy)
        return;
    const int32_t now = Today().TotalHours();
    // Only the country's own agreements, in list order: a cancellation is queued, so the list stands
    // through the walk.
    for (CTreaty* t : GlobalData.TradeTreatiesOf(self)) {
        const bool first = t->GetFirstCountry() == self;
        const uint32_t partnerId = first ? t->GetSecondCountry() : t->GetFirstCountry();
        CCountry* partner = GetCountry(partnerId);
        if (!partner || partner == this)
            continue;
        const CRelation* relation = diplomacy->GetRelation(partnerId);
        // War opens even a treaty that is not marked cancellable.
        if (!(relation && relation->at_war) && !t->cancellable)
            continue;
        if (trade_dates[partnerId].TotalHours() > now)
            continue;

        bool cancel = HasTradeEmbargoAgainst(partnerId) || t->efficiency < GameConstants.trade.value[23];
        if (!cancel) {
            // Flips the amounts to this country's side: g above 0 is given away, below 0 received.
            // For the first country a stored 5 becomes -5, a good it receives.
            const float s = first ? -1.0f : 1.0f;
            float g[kResourceCount];
            bool gives = false;
            for (int32_t i = 0; i < kResourceCount; ++i) {
                g[i] = t->goods[i] * s;
                gives = gives || g[i] > 0.0f;
            }
            // With a puppet the deal is meant to flow one way, so receiving anything ends it, as
            // does giving a good this country is itself in panic over. It also ends once the
            // puppet has a surplus and enough stock: with a critical line of 100 and a desired
            // line of 300 the limit is min(200, 240) = 200.
            if (AutoTradeIsPuppetOf(partner, self)) {
                for (int32_t i = 0; i < kResourceCount && !cancel; ++i) {
                    if (g[i] < 0.0f || (g[i] > 0.0f && trade_panic[i]))
                        cancel = true;
                    else if (g[i] > 0.0f && partner->desired_correction[i] < -0.1f &&
                             partner->GetStockpile(i) >
                                 std::min(2.0f * partner->GetLine(kLineCriticalStockpile, i),
                                          0.8f * partner->GetLine(kLineDesiredStockpile, i)))
                        cancel = true;
                }
            } else {
                // A treaty read with a factor of 0 counts as worthless without dividing by it.
                float b = t->efficiency != 0.0f ? (1.0f / t->efficiency - 1.0f) * 4.0f
                                                : std::numeric_limits<float>::infinity();
                // Giving away a good the country itself wants adds to the burden, received goods
                // take from it. An efficiency of 0.5 starts b at (2 - 1) * 4 = 4, and an infinite
                // start stays above any finite threshold.
                for (int32_t i = 0; i < kResourceCount && !cancel; ++i) {
                    const float dc = desired_correction[i];
                    const float rv = resource_value[i];
                    if (g[i] > 0.0f) {
                        if (dc > 0.0f && i != kResourceSupplies)
                            b += std::min(g[i], dc) * rv;
                    } else if (g[i] < 0.0f) {
                        // A received good counts in full when there is no surplus of it. With a
                        // surplus only the part that covers a real need counts: dc -2 and g -5
                        // give 3, as the country would lack 3 without the treaty. If the surplus
                        // is already being lost over the storage limit, the delivery is useless
                        // and the treaty goes.
                        if (dc >= 0.0f || i >= kResourceMoney)
                            b += g[i] * rv;
                        else if (GetLine(kLineOverLimitLoss, i) > 0.0f)
                            cancel = true;
                        else
                            b -= std::max(dc - g[i], 0.0f) * rv;
                    }
                }
                if (!cancel) {
                    // The first country tolerates more: its burden is halved, and halved again
                    // inside a shared alliance, so 8 becomes 2.
                    if (first) {
                        b *= 0.5f;
                        if (alliance && alliance == partner->alliance)
                            b *= 0.5f;
                    }
                    // A treaty that cannot be merged is dropped on an even chance; when it
                    // survives the draw, its burden counts fourfold, and a negative burden speaks
                    // for it four times as strongly.
                    if (!t->mergeable) {
                        if (plat::Random() % 100 < 50)
                            cancel = true;
                        else
                            b *= 4.0f;
                    }
                    // A treaty under which this country gives nothing is not cancelled for its
                    // burden, however high that is.
                    if (!cancel && b > ai_prefs.trade.cancel_deal_threshold && gives)
                        cancel = true;
                }
            }
        }
        if (cancel)
            SendDiplomaticAction(kAutoTradeActionCancelAgreement, kAutoTradeCancelReply, partnerId, 0, 0, t->GetId());
    }
}

bool TradeOfferSkips = true;
uint64_t TradeOffersUnscored = 0;

// Puppets propose nothing. The shortcut rests on the pass needing at least one good to take before
// it sends, so a partner search without one could not end in a proposal.
void CCountry::AutoOfferTradeAgreement()
{
    if (!diplomacy || MasterIdOf(this) != 0)
        return;
    // Where nothing can be taken no proposal goes out: the partners are not weighed, only the
    // refusals' counts are kept.
    if (TradeOfferSkips && AutoTradeNothingToTake(*this)) {
        ++TradeOffersUnscored;
        static const bool check = std::getenv("QV_TRADE_OFFER_CHECK") != nullptr;
        if (check && AutoOfferTradeAgreementPass(true, true)) {
            std::fprintf(stderr, "trade offer of country %u passed over but would be sent\n", GetIndex());
            std::abort();
        }
        // The full pass also ages refusals as it walks the partners, so skipping it outright would
        // freeze them. This run does that part and stops before scoring.
        if (AutoTradeRefusalsKept(*this))
            AutoOfferTradeAgreementPass(false, false);
        return;
    }
    AutoOfferTradeAgreementPass(false, true);
}

// With dry set, refusals stay as they are and nothing is sent; with score clear, the walk ends
// after the refusal step and no partner is chosen. The order of the filters matters, since a
// refusal ages only when its country gets past those before it. True means a two-sided proposal
// was built, not that it was sent, because SendTradeIfAllowed may still drop it.
bool CCountry::AutoOfferTradeAgreementPass(bool dry, bool score)
{
    const uint32_t self = GetIndex();
    const int32_t now = Today().TotalHours();
    const float minimumFactor = GameConstants.trade.value[22];
    CCountry* best = nullptr;
    float bestScore = 0.0f;
    CGameDate due = Today();
    due.AddDays(GameConstants.trade.integer[0]);
    const int32_t dueHours = due.TotalHours();

    for (uint32_t c = 0; c < uint32_t(kCountryTableSize); ++c) {
        CCountry* o = GetCountry(c);
        if (c == self || !o || !o->diplomacy)
            continue;
        if (IsAtWarWith(c))
            continue;
        if (!AutoTradeCanPay(this, kAutoTradeActionOfferAgreement, c))
            continue;
        if (MasterIdOf(o) != 0)
            continue;
        if (!CanTradeWith(c))
            continue;
        if (HasTradeEmbargoAgainst(c) || o->HasTradeEmbargoAgainst(self))
            continue;
        const float f = country_factor[c];
        if (f < minimumFactor)
            continue;
        // A player who was just offered something is left in peace, and so is everyone else this time.
        if (!trade_panic_any && CountryControllerKind[c] != kControllerComputer &&
            now - trade_dates[c].TotalHours() < kAutoTradeHumanWaitHours)
            return false;
        // Skips a partner whose own date for this country is exactly what a date set at this hour
        // would be, the configured number of days ahead.
        if (GameConstants.trade.integer[0] > 0 && o->trade_dates[self].TotalHours() == dueHours)
            continue;
        CLinkedListNode<CTradeRefusal*>* refusal = nullptr;
        for (CLinkedListNode<CTradeRefusal*>* n = trade_refusals.head; n && !refusal; n = n->next)
            if (!n->removed && n->value && n->value->country == c)
                refusal = n;
        if (refusal) {
            // Each pass that reaches the refusal raises its counter and skips the partner. From 0
            // that makes ten skipped passes; on the eleventh the counter stands at 10, the record
            // is dropped and the partner is weighed again at once.
            if (refusal->value->counter < kAutoTradeRefusalLimit) {
                if (!dry)
                    ++refusal->value->counter;
                continue;
            }
            if (!dry) {
                delete refusal->value;
                trade_refusals.RemoveNode(refusal);
            }
        }
        if (!score)
            continue;
        const int32_t favored = ai_prefs.trade.GetFavoredValue(c);
        const CRelation* relation = diplomacy->GetRelation(c);
        const bool allied = IsAlliedWith(c);
        // In the first days a partner needs both a positive favoured value and some tie: alliance,
        // friendship, a border or a trade relation.
        if (FirstDaysFlag &&
            !(favored > 0 &&
              (allied || IsFriendly(c) || border_countries[c] || (relation && relation->trade))))
            continue;

        // A sums what this country could take, E what it could give, each amount limited by the
        // smaller of surplus and want. A good counts for more the higher the receiver values it
        // and the lower the giver does.
        float A = 0.0f, E = 0.0f;
        for (int32_t i = 0; i < kResourceCount; ++i) {
            const float mine = desired_correction[i], theirs = o->desired_correction[i];
            const float G = GlobalData.resourceValues[i];
            if (mine > 0.0f && theirs < -0.1f && o->export_allowed[i]) {
                const float m = std::min(mine, -theirs);
                A += AutoTradeQuotient(G * resource_value[i] * m, o->resource_value[i]);
            }
            if (mine <= 0.0f && theirs > 0.0f && o->import_wanted[i] && mine < -0.1f) {
                const float m = std::min(-mine, theirs);
                E += AutoTradeQuotient(G * o->resource_value[i] * m, resource_value[i]);
            }
        }
        const float relationValue = AutoTradeRelationValue(this, c);
        // Giving counts only up to the value of taking: A 6 with E 2 gives 8, with E 10 it gives
        // 12. With A at 0 the score stays 0 and cannot beat the starting bestScore. A favoured
        // value of 100 multiplies by 1.5, a combat value of 100 divides by 1.5.
        float S = (std::min(A, E) + A) * (1.0f + 0.005f * float(favored)) * (1.0f + 0.005f * relationValue) *
                  AutoTradeBiasFactor(this, o);
        const int32_t combat = ai_prefs.GetCombatValue(c);
        if (combat > 0)
            S /= 1.0f + 0.005f * float(combat);
        float r = 2.0f;
        if (!allied) {
            // Maps relations to 0 to 2 for values up to 200: 200 gives 2, 0 gives 1, -50 gives
            // 0.5. From -100 down the result is held at 0.
            r = (relationValue + 200.0f) * 0.005f;
            if (r < 1.0f)
                r = 2.0f * r - 1.0f;
            r = std::max(r, 0.0f);
        }
        // A neighbour gets 2, others fall from 1 to 0 as the distance grows: 40 gives 0.6, 100 or
        // more gives 0.
        const float n = border_countries[c] ? 2.0f : (100.0f - std::min(capital_distance[c], 100.0f)) * 0.01f;
        const float score = (r + f + n) * S * 0.33333334f;
        // The strict comparison keeps the lower country number on a tie.
        if (score > bestScore) {
            bestScore = score;
            best = o;
        }
    }
    if (!best)
        return false;

    CCountry* o = best;
    // V is the budget for taking: what this country can give, priced at the partner's values.
    // Goods up to kResourceRareMaterials count only as far as the partner lacks them, later ones
    // with the whole surplus.
    float V = 0.0f;
    for (int32_t i = 0; i < kResourceCount; ++i) {
        const float mine = desired_correction[i], theirs = o->desired_correction[i];
        if (mine >= -0.1f || !o->import_wanted[i])
            continue;
        if (i <= kResourceRareMaterials) {
            if (theirs > 0.0f)
                V += o->resource_value[i] * std::min(-mine, theirs);
        } else {
            V += o->resource_value[i] * -mine;
        }
    }
    V *= AutoTradeBiasFactor(this, o);

    CTradeOffer offer = AutoTradeEmptyOffer(1);
    float U = 0.0f;
    bool taken = false;
    for (int32_t i = 0; i < kResourceCount && U < V; ++i) {
        const float mine = desired_correction[i], theirs = o->desired_correction[i];
        if (mine > 0.0f && theirs < -0.1f && o->export_allowed[i]) {
            const float worth = o->resource_value[i];
            // Takes no more than the budget still allows. With 5 wanted, 8 spare, a worth of 2 and
            // 6 of budget left, min(10, 6) / 2 = 3 is taken and U rises by 6. A worth of 0 yields
            // 0 and the good is passed over.
            const float a = AutoTradeQuotient(std::min(std::min(mine, -theirs) * worth, V - U), worth);
            if (a > 0.1f) {
                offer.SetResource(i, -a);
                U += a * worth;
                taken = true;
            }
        }
    }
    if (!taken)
        return false;

    bool given = false;
    // Pays off U, the value taken, with goods of this country, so U falls with each one. With U 6,
    // a want of 2 and a worth of 2, it gives 2 and leaves 2 to pay. A good is taken only when
    // wanted and given only when spare, so no entry is written twice.
    auto give = [&](int32_t i, float want) {
        const float worth = o->resource_value[i];
        const float a = AutoTradeQuotient(std::min(want * worth, U), worth);
        if (a > 0.1f) {
            offer.SetResource(i, a);
            U -= a * worth;
            given = true;
        }
    };
    for (int32_t i = 0; i <= kResourceRareMaterials; ++i) {
        const float mine = desired_correction[i], theirs = o->desired_correction[i];
        if (mine < 0.0f && theirs > 0.0f && o->import_wanted[i])
            give(i, std::min(-mine, theirs));
    }
    for (int32_t i : {int32_t(kResourceMoney), int32_t(kResourceSupplies)})
        if (U > 0.0f && desired_correction[i] < 0.0f && o->import_wanted[i])
            give(i, -desired_correction[i]);
    if (given && !dry)
        SendTradeIfAllowed(o->GetIndex(), kAutoTradeActionOfferAgreement, AutoTradeOfferBlock(offer));
    return given;
}

// Sends one-sided deals, asking nothing in return, to allies in panic and to this country's
// puppets. Each candidate gets either a one-time gift or a lasting agreement in one run, not both.
void CCountry::AutoHelpAllies()
{
    const uint32_t self = GetIndex();
    if (!diplomacy || MasterIdOf(this) != 0)
        return;
    const float minimumFactor = GameConstants.trade.value[22];

    for (uint32_t c = 0; c < uint32_t(kCountryTableSize); ++c) {
        CCountry* o = GetCountry(c);
        if (c == self || !o || !o->diplomacy)
            continue;
        const bool p = AutoTradeIsPuppetOf(o, self);
        const bool candidate = (help_allies_flag && IsAlliedWith(c) && o->trade_panic_any) || (p && o->trade_flag);
        if (!candidate)
            continue;
        if (!CanTradeWith(c) || !AutoTradeCanPay(this, kAutoTradeActionOfferAgreement, c))
            continue;
        const float f = country_factor[c];
        if (f < minimumFactor)
            continue;
        if (MasterIdOf(o) != 0 && !p)
            continue;

        CTradeOffer agreement = AutoTradeEmptyOffer(1);
        for (int32_t i = 0; i <= kResourceRareMaterials; ++i) {
            const float theirs = o->desired_correction[i];
            if (theirs <= 0.0f || trade_panic[i])
                continue;
            float amount = 0.0f;
            // A lower country factor raises the amount: a need of 5 at a factor of 0.8 sends 6.
            // This country's own surplus is not looked at for a puppet; only its panic over the
            // good holds the delivery back.
            if (p)
                amount = (2.0f - f) * theirs;
            else if (-desired_correction[i] > 0.1f && export_allowed[i] && o->trade_panic[i] &&
                     GetStockpile(i) > GetLine(kLineDesiredStockpile, i))
                amount = std::min(theirs, -desired_correction[i]);
            else
                continue;
            agreement.SetResource(i, std::max(amount, 0.1f));
        }
        if (!trade_panic[kResourceSupplies] && o->IsAtWar() && o->trade_panic[kResourceSupplies] &&
            o->desired_correction[kResourceSupplies] > 0.1f && -desired_correction[kResourceSupplies] > 0.1f)
            agreement.SetResource(kResourceSupplies,
                                  std::min(o->desired_correction[kResourceSupplies], -desired_correction[kResourceSupplies]));
        const bool holdsAgreement = AutoTradeHoldsGoods(agreement);

        // When an agreement is ready, a gift is tried instead in about 2 of 10 cases. The random
        // draw happens only if the tests before it let it through, so reordering them changes how
        // many numbers are drawn.
        if (GameConstants.trade.on[24] && AutoTradeCanPay(this, kAutoTradeActionTrade, c) &&
            (!holdsAgreement || plat::Random() % 10 < 2) && f > GameConstants.trade.value[24] && o->IsAtWar() &&
            (!p || GameConstants.trade.value[16] == 1.0f)) {
            CTradeOffer gift = AutoTradeEmptyOffer(0);
            float W = 0.0f;
            bool any = false;
            for (int32_t i = 0; i < kResourceCount; ++i) {
                if (i == kResourceMoney || o->desired_correction[i] <= 0.0f || trade_panic[i] || !export_allowed[i] ||
                    !o->trade_panic[i])
                    continue;
                const float need = o->GetLine(kLineCriticalStockpile, i) - o->GetStockpile(i);
                const float dc = desired_correction[i];
                // Keeps 1.2 times the critical line at home and sets aside a share of the planned
                // surplus. With a stock of 5000, dc -100, a share of 1 and a critical line of
                // 2000, 5000 - 100 - 2400 leaves 2500 to spare.
                const float spare = GetStockpile(i) + (dc < 0.0f ? GameConstants.trade.value[16] * dc : 0.0f) -
                                    1.2f * GetLine(kLineCriticalStockpile, i);
                const float a = std::min(spare, need);
                if (a > 0.0f) {
                    gift.SetResource(i, a);
                    W += o->resource_value[i] * a;
                    any = true;
                }
            }
            // A gift worth 1000 or less to the receiver is not sent, and the agreement gets its
            // turn instead.
            if (any && W > 1000.0f) {
                SendTradeIfAllowed(c, kAutoTradeActionTrade, AutoTradeOfferBlock(gift));
                continue;
            }
        }
        if (!holdsAgreement)
            continue;
        SendTradeIfAllowed(c, kAutoTradeActionOfferAgreement, AutoTradeOfferBlock(agreement));
        // Later candidates see less to spare until tomorrow's plan.
        for (int32_t i = 0; i < kResourceCount; ++i) {
            const float amount = agreement.GetResource(i);
            if (amount <= 0.0f)
                continue;
            // A surplus of -10 stands at -6 after promising 4, which limits what the next ally can
            // be given.
            desired_correction[i] += amount;
            if (desired_correction[i] < 0.0f && !import_wanted[i])
                desired_correction[i] = 0.0f;
            if (desired_correction[i] > 0.0f && !export_allowed[i])
                desired_correction[i] = 0.0f;
        }
    }
}

// A puppet offers only to its master; an independent country offers to independent allies and to
// its own puppets.
void CCountry::AutoGiveBlueprints()
{
    const uint32_t self = GetIndex();
    if (!diplomacy)
        return;
    const uint32_t master = MasterIdOf(this);
    auto offerTo = [&](uint32_t c) {
        CCountry* o = GetCountry(c);
        // At least 50 money must remain after the cost of the deal.
        if (!o || HasTechEmbargoAgainst(c) || o->HasTechEmbargoAgainst(self) || !CanTradeWith(c) ||
            GetStockpile(kResourceMoney) - 50.0f < AutoTradeActionCost(this, kAutoTradeActionTrade, c))
            return;
        const bool seaFaring = o->province_counters[0] > 0 || o->province_counters[1] > 0;
        CTradeOffer offer = AutoTradeEmptyOffer(0);
        int count = 0;
        // Takes the first five that fit in list order, so the cap also bounds the writes into
        // id_lists.
        for (const CLinkedListNode<CObjectId>* n = known_technologies.head; n && count < kAutoTradeBlueprintCount;
             n = n->next) {
            if (n->removed)
                continue;
            // A failed lookup and an object of another type both end as null here, so one test
            // covers them.
            const auto* tech = dynamic_cast<const CTechApplication*>(FindRegisteredObject(n->value));
            if (!tech)
                continue;
            if ((tech->category == 2 || tech->category == 7) && !seaFaring)
                continue;
            if (ai_prefs.tech_sharing.not_list.Contains(int32_t(n->value.id)) || o->blueprints.Contains(n->value))
                continue;
            // The state is asked for the receiver: a technology it cannot research yet, or has
            // finished, does not use up one of the five places.
            const int32_t state = tech->GetResearchState(o);
            if (state != kResearchable && state != kResearchRunning)
                continue;
            offer.id_lists[kAutoTradeTechsForReceiver][count++] = int32_t(n->value.id);
        }
        if (count > 0)
            SendTradeIfAllowed(c, kAutoTradeActionTrade, AutoTradeOfferBlock(offer));
    };

    if (master != 0) {
        if (master < uint32_t(kCountryTableSize))
            offerTo(master);
        return;
    }
    for (uint32_t c = 0; c < uint32_t(kCountryTableSize); ++c) {
        CCountry* o = GetCountry(c);
        if (c == self || !o || !o->diplomacy)
            continue;
        if ((IsAlliedWith(c) && MasterIdOf(o) == 0) || AutoTradeIsPuppetOf(o, self))
            offerTo(c);
    }
}
