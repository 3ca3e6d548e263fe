// Answered trade offers: a one-off exchange, a treaty that delivers day by day, or an open trade
// agreement; provinces, technologies and divisions change hands at once. Every machine runs it.
#include <cmath>
#include <vector>

#include "core/Log.h"
#include "core/ObjectRegistry.h"
#include "country/Country.h"
#include "country/CountryTable.h"
#include "country/diplomacy/Diplomacy.h"
#include "country/ResourceIndex.h"
#include "country/diplomacy/Treaty.h"
#include "database/GlobalData.h"
#include "database/MiscConstants.h"
#include "database/Technology.h"
#include "engine/EventClasses.h"
#include "engine/EventPosting.h"
#include "engine/EventTypes.h"
#include "engine/GameMessages.h"
#include "engine/GameTimer.h"
#include "engine/KVEvent.h"
#include "map/Province.h"
#include "scenario/GameSession.h"
#include "units/Division.h"
#include "units/DivisionModel.h"
#include "units/Unit.h"

namespace {

constexpr int kTradeActionOffset = 14;
constexpr int kTradeReplyOffset = 18;
constexpr int kTradeTreatyOffset = 34;
// Each list from here to offset 199 holds five four-byte entries, which is why the starts lie 20
// bytes apart. Raising kTradeEntries without moving the offsets would make one list read into the
// next.
constexpr int kProvincesForReceiver = 40;
constexpr int kProvincesForSender = 60;
constexpr int kTechsForReceiver = 80;
constexpr int kTechsForSender = 100;
constexpr int kDivisionsForReceiver = 120;
// Runs parallel to the division numbers: entry i here completes entry i there, and both are needed
// to form one division's identifier.
constexpr int kDivisionKindsForReceiver = 140;
constexpr int kDivisionsForSender = 160;
constexpr int kDivisionKindsForSender = 180;
constexpr int kAgreementOffset = 224;
constexpr int kAgreement2Offset = 225;
constexpr int kAgreementDaysOffset = 226;
constexpr int kAgreementFlagOffset = 230;
constexpr int kTradeEntries = 5;
constexpr uint32_t kTradeAction = 18;
/** Goods in resource index order: oil, energy, metal, rare materials, money, supplies. */
constexpr int kGoodsOffsets[kResourceCount] = {204, 208, 216, 212, 220, 200};
constexpr uint32_t kTechnologyKind = 17;
constexpr uint32_t kPoolRemovalCode = 30;

/** A peer's amount that is not a number or infinite moves nothing. */
float TradeAmount(const CKVEvent* event, int good)
{
    const float amount = event->GetF32(kGoodsOffsets[good]);
    return std::isfinite(amount) ? amount : 0.0f;
}

// Today's date is copied and the copy advanced, so the current date stays untouched.
CGameDate TradeDaysFromToday(int32_t days)
{
    CGameDate date = Today();
    date.AddDays(days);
    return date;
}

// Message target only: it lets a trade message point at the country's capital province.
CObjectId TradeCapitalTarget(const CCountry* country)
{
    return CObjectId(kKindProvince, static_cast<uint32_t>(country->GetCapitalId()));
}

/** A treaty under the payload's id, so that every machine numbers it alike. */
CTreaty* NewTradeTreaty(const CKVEvent* event)
{
    // The caller owns the new treaty until it is added to GlobalData.treaties, and has to delete
    // it if it decides against that.
    auto* treaty = new CTreaty();
    const CObjectId id = event->GetId(kTradeTreatyOffset);
    if (!id.IsNull())
        treaty->SetId(id);
    else
        LogDebug("Trade treaty without an id: kept unregistered\n");
    treaty->Init(kTreatyTrade);
    return treaty;
}

// The flag is stored once per side, each under the other's index. Both diplomacy objects must
// exist, which ExecuteTradeDeal checks before any deal is carried out.
void SetTradeFlags(CCountry* a, CCountry* b)
{
    a->diplomacy->relations[b->GetIndex()].trade = 1;
    b->diplomacy->relations[a->GetIndex()].trade = 1;
}

/** A province handed over: given outright when unowned or the giver's, else its control changes. */
void HandOverProvince(uint32_t provinceId, CCountry* taker, const CCountry* giver)
{
    // Province numbers come straight from the event, so the check must precede the table lookup. A
    // bad number skips this one province and the rest of the deal goes on.
    if (!IsValidProvinceId(static_cast<int32_t>(provinceId)))
        return;
    const CProvince* province = GetProvince(provinceId);
    if (!province->owner || province->owner == giver) {
        auto* given = new CKVEvent20(_CKVEVT_PROVGIVEN_, taker->GetId());
        given->SetStamp(Today());
        given->SetU32At14(provinceId);
        given->SetU8At18(0);
        RouteEventNow(given);
    } else {
        auto* control = new CKVEvent20(_CKVEVT_PROVCHANGECONTROL_, taker->GetId());
        control->SetStamp(Today());
        control->SetU32At14(provinceId);
        control->SetU8At18(1);
        SendEventNow(control);
    }
}

// The taker gains a blueprint, not the finished technology, and nothing is taken from the country
// that shares it.
void HandOverTechnology(uint32_t tech, CCountry* taker)
{
    const CObjectId id(kTechnologyKind, tech);
    if (!dynamic_cast<CTechApplication*>(FindRegisteredObject(id))) {
        LogDebug("Traded technology %u is not registered: ignored\n", static_cast<unsigned>(tech));
        return;
    }
    // A blueprint already held is not listed a second time.
    if (!taker->blueprints.Contains(id))
        taker->blueprints.AddTail(id);
}

/** The manpower of the division's own part and of its brigades, with one country's modifiers. */
struct TradeManpower {
    // The two parts stay separate because a mod switch decides whether brigades are scaled by
    // strength along with the division.
    float division = 0.0f;
    float brigades = 0.0f;
};

// Adds the base model's manpower and the given country's modifiers for the type. TransferDivision
// calls it once for the giver and once for the taker, so the same division can be worth different
// amounts to each.
TradeManpower DivisionManpowerFor(const CDivision* d, const CCountry* country)
{
    TradeManpower m;
    // A division without a usable type contributes nothing itself, but its brigades are still
    // counted below.
    if (d->type != static_cast<int32_t>(kNoDivisionType) && d->type >= 0) {
        const uint32_t type = static_cast<uint32_t>(d->type);
        if (const CDivisionModel* record = GlobalData.GetDivisionModel(type, d->model))
            m.division += record->manpower;
        if (const CDivisionModel* mods = country->GetDivisionTypeModifiers(type))
            m.division += mods->manpower;
    }
    for (int32_t s = 0; s < kBrigadeSlotCount; ++s) {
        // Zero or less marks an empty brigade slot.
        if (d->brigade_types[s] <= 0)
            continue;
        const uint32_t type = static_cast<uint32_t>(d->brigade_types[s]);
        if (const CDivisionModel* record = GlobalData.GetBrigadeModel(type, d->brigade_models[s]))
            m.brigades += record->manpower;
        if (const CDivisionModel* mods = country->GetBrigadeTypeModifiers(type))
            m.brigades += mods->manpower;
    }
    return m;
}

// Nodes marked removed can still be linked, so the count has to skip them instead of relying on
// the list's length.
int32_t LiveDivisionCount(const CUnit* unit)
{
    int32_t n = 0;
    for (const CLinkedListNode<CDivision*>* node = unit->divisions.head; node; node = node->next)
        if (!node->removed && node->value)
            ++n;
    return n;
}

void TransferDivision(CCountry* giver, CCountry* taker, CDivision* d, CUnit* unit)
{
    // Taken before the division is moved, because the answer decides at the end whether the
    // emptied unit is deleted.
    const bool lastInUnit = LiveDivisionCount(unit) == 1;
    // Saved now since SetStrength overwrites the value further down, and a naval division is given
    // this same strength back.
    const float st = d->strength;
    const bool naval = d->flags[kFlagNaval] != 0;
    const bool brigadesCount = GameConstants.mod.on[49] != 0;

    const TradeManpower g = DivisionManpowerFor(d, giver);
    // The giver gets back the manpower at current strength. With division 10, brigades 2 and
    // strength 50, the switch on gives (10 + 2) * 0.5 = 6; off, it gives 10 * 0.5 + 2 = 7, the
    // brigades counting in full.
    giver->manpower += brigadesCount ? (g.division + g.brigades) * st * 0.01f : g.division * st * 0.01f + g.brigades;

    // A land or air division arrives at strength 1: the taker pays for that strength only.
    const TradeManpower t = DivisionManpowerFor(d, taker);
    // With the same figures a land division costs the taker 0.12 with the switch on and 2.1 with
    // it off. A naval one keeps its strength and is charged by the giver's formula, with the
    // taker's modifiers.
    const float scale = naval ? st * 0.01f : 0.01f;
    const float cost = brigadesCount ? (t.division + t.brigades) * scale : t.division * scale + t.brigades;
    // Lack of manpower does not stop the transfer: the stock goes down to zero and the division
    // still arrives.
    taker->manpower -= cost;
    if (taker->manpower < 0.0f)
        taker->manpower = 0.0f;

    // Ownership changes before the removal event is routed, so the event is handled with the
    // division already belonging to the taker.
    d->owner = taker;
    auto* remove = new CKVEvent32(_CKVEVT_REMOVE_DIVISION_, taker->GetId());
    remove->SetStamp(Today());
    remove->SetId(14, d->GetId());
    remove->SetId(20, d->GetId());
    remove->SetU16(26, 0);
    remove->SetU32(28, kPoolRemovalCode);
    RouteEventNow(remove);

    d->country_id = 0;
    d->redeploy_target = 0;
    // The date lies a configured number of whole days ahead; the fraction of the constant is
    // dropped.
    d->date = TradeDaysFromToday(MiscTruncate(GlobalData.misc.economy[46]));
    // The type is checked before it is used as an index. If the taker has no record for this type
    // and model, the division keeps the model data it came with.
    if (d->type >= 0 && d->type < static_cast<int32_t>(kNoDivisionType))
        if (const CDivisionModel* record =
                taker->GetDivisionModelRecord(static_cast<uint32_t>(d->type), static_cast<int16_t>(d->model)))
            d->SetModel(record, static_cast<int32_t>(kNoDivisionType), 0, false, false);
    // Must agree with the price charged above: full strength kept for naval divisions, 1 for the
    // others.
    d->SetStrength(naval ? st : 1.0f);
    d->SetOrganisation(0.0f);

    // Uses the count from the start of the function. The unit's own owner deletes it, and the
    // giver stands in when the unit names none.
    if (lastInUnit)
        if (CCountry* owner = unit->GetOwner() ? unit->GetOwner() : giver) {
            // Set before DeleteUnit so that the deletion finds the flag in place.
            unit->quietRemoval = 1;
            owner->DeleteUnit(unit->GetId(), 0, kNullId);
        }
}

/** Every division of the giver's units (not its pool) under the identifier. */
void HandOverDivisions(uint32_t number, uint32_t kind, CCountry* giver, CCountry* taker)
{
    // The kind is a 16-bit part of the identifier; without this test a larger value would be cut
    // down and could match an unrelated division.
    if (kind > 0xFFFFu)
        return;
    const CObjectId wanted(static_cast<uint16_t>(kind), number);
    // Matches are gathered first and moved afterwards, because TransferDivision can delete a unit
    // and so change the very lists being walked here.
    std::vector<std::pair<CDivision*, CUnit*>> found;
    for (CLinkedListNode<CUnit*>* n = giver->units.head; n; n = n->next) {
        if (n->removed || !n->value)
            continue;
        for (CLinkedListNode<CDivision*>* m = n->value->divisions.head; m; m = m->next)
            if (!m->removed && m->value && m->value->GetId() == wanted)
                found.emplace_back(m->value, n->value);
    }
    for (auto& [division, unit] : found)
        TransferDivision(giver, taker, division, unit);
}

void TradeGoodsOnce(const CKVEvent* event, CCountry* R, CCountry* S)
{
    // The mean of the two countries' factors for each other. It scales what arrives, not what is
    // paid.
    const float f = (R->country_factor[S->GetIndex()] + S->country_factor[R->GetIndex()]) * 0.5f;
    for (int r = 0; r < kResourceCount; ++r) {
        const float a = TradeAmount(event, r);
        // The sign gives the direction: negative goods leave R, positive ones leave S. With an
        // amount of -10 and a factor of 0.8, R loses 10 and S gains 8.
        if (a < 0.0f) {
            R->AddToStockpile(r, a);
            S->AddToStockpile(r, -a * f);
        } else if (a > 0.0f) {
            S->AddToStockpile(r, -a);
            R->AddToStockpile(r, a * f);
        }
    }
}

// The divisor serves twice, as the split of each amount and as the treaty's length in days. An
// amount of 300 with a divisor of 30 is entered as 10 and the treaty expires 30 days from today.
void TradeGoodsByTreaty(const CKVEvent* event, CCountry* R, CCountry* S, float divisor)
{
    CTreaty* treaty = NewTradeTreaty(event);
    bool any = false;
    for (int r = 0; r < kResourceCount; ++r) {
        const float a = TradeAmount(event, r);
        if (a != 0.0f) {
            treaty->SetAmount(r, a / divisor);
            any = true;
        }
    }
    // An accepted offer without goods leaves no treaty behind. Deleting is right here since the
    // treaty has not been added to the global list yet.
    if (!any) {
        delete treaty;
        return;
    }
    treaty->SetFirstCountry(R->GetIndex());
    treaty->SetSecondCountry(S->GetIndex());
    GlobalData.treaties.AddTail(treaty);
    SetTradeFlags(R, S);
    treaty->expiry = TradeDaysFromToday(MiscTruncate(divisor));
    treaty->cancellable = 0;
}

/** Open-ended: the goods shift both countries' daily trade wants instead of their stocks. */
void OpenTradeAgreement(const CKVEvent* event, CCountry* R, CCountry* S)
{
    CTreaty* treaty = NewTradeTreaty(event);
    // R is always the first country and S the second, in both treaty builders; the sign of the
    // amounts is read against that order.
    treaty->SetFirstCountry(R->GetIndex());
    treaty->SetSecondCountry(S->GetIndex());
    GlobalData.treaties.AddTail(treaty);
    SetTradeFlags(R, S);
    const int32_t days = event->GetI32(kAgreementDaysOffset);
    // Zero or a negative number of days leaves the expiry as Init set it.
    if (days > 0)
        treaty->expiry = TradeDaysFromToday(days);
    if (event->GetU8(kAgreementFlagOffset))
        treaty->cancellable = 0;

    const float sign = R == S ? -1.0f : 1.0f;
    for (int r = 0; r < kResourceCount; ++r) {
        float a = TradeAmount(event, r);
        if (a == 0.0f)
            continue;
        a *= sign;
        // What R is to receive lowers its correction and raises that of S. An amount of 5 between
        // two countries at 0 leaves R at -5 and S at 5, and the treaty records 5.
        R->desired_correction[r] -= a;
        S->desired_correction[r] += a;
        treaty->SetAmount(r, a);
    }
    // Runs after all goods are booked, so the limits apply to the totals. It covers each resource,
    // including those this deal does not mention: a negative correction stands only with
    // import_wanted set, a positive one only with export_allowed set.
    for (CCountry* c : {R, S})
        for (int r = 0; r < kResourceCount; ++r) {
            if (c->desired_correction[r] < 0.0f && !c->import_wanted[r])
                c->desired_correction[r] = 0.0f;
            else if (c->desired_correction[r] > 0.0f && !c->export_allowed[r])
                c->desired_correction[r] = 0.0f;
        }

    // Every machine carries the deal out; the host's merge reaches the others.
    if (GameConstants.trade.on[17] && IsHost()) {
        auto* merge = new CKVEvent26(_CKVEVT_MERGE_TRADE_, R->GetId());
        merge->SetStamp(Today());
        merge->SetCountryAt14(S->GetIndex());
        merge->SetCountryAt18(R->GetIndex());
        merge->SetU8At22(0);
        merge->SetU8(23, 0);
        merge->SetU8(24, 0);
        SendEventNow(merge);
    }
}

void TradeTransfers(const CKVEvent* event, CCountry* R, CCountry* S)
{
    for (int i = 0; i < kTradeEntries; ++i) {
        // Byte distance of entry i within each list: entry 3 of the receiver's provinces is read
        // at 40 + 12 = 52. Zero and negative entries are empty slots and are skipped.
        const int at = 4 * i;
        if (const int32_t p = event->GetI32(kProvincesForReceiver + at); p > 0)
            HandOverProvince(static_cast<uint32_t>(p), R, S);
        if (const int32_t p = event->GetI32(kProvincesForSender + at); p > 0)
            HandOverProvince(static_cast<uint32_t>(p), S, R);
        if (const int32_t t = event->GetI32(kTechsForReceiver + at); t > 0)
            HandOverTechnology(static_cast<uint32_t>(t), R);
        if (const int32_t t = event->GetI32(kTechsForSender + at); t > 0)
            HandOverTechnology(static_cast<uint32_t>(t), S);
        // The giver comes first in this call, whereas HandOverProvince takes the taker first. Here
        // S gives and R receives.
        if (const int32_t d = event->GetI32(kDivisionsForReceiver + at); d > 0)
            HandOverDivisions(static_cast<uint32_t>(d), event->GetU32(kDivisionKindsForReceiver + at), S, R);
        if (const int32_t d = event->GetI32(kDivisionsForSender + at); d > 0)
            HandOverDivisions(static_cast<uint32_t>(d), event->GetU32(kDivisionKindsForSender + at), R, S);
    }
}

}  // namespace

// Runs on the answering country, with the proposer passed in as `sender`. Reply 2 carries the deal
// out and reply 1 records a refusal; other replies have no effect.
void CCountry::ExecuteTradeDeal(CKVEvent* event, CCountry* sender)
{
    CCountry* R = this;
    CCountry* S = sender;
    if (!event || !S || !R->diplomacy || !S->diplomacy)
        return;
    const uint32_t action = event->GetU32(kTradeActionOffset);
    const uint32_t reply = event->GetU32(kTradeReplyOffset);

    if (reply == 2) {
        // One message is posted per answer. With two human countries the answering side's wording
        // wins here, while for a refusal the proposer is tested first.
        if (R->IsHumanControlled())
            CGameMessages::PostSplit2WithIdTarget(76, S, S->GetName(), S->GetName(), TradeCapitalTarget(R));
        else if (S->IsHumanControlled())
            CGameMessages::PostSplit2WithIdTarget(78, R, R->GetName(), R->GetName(), TradeCapitalTarget(R));
        else
            CGameMessages::PostSplit3WithIdTarget(77, R, "", S->GetName(), R->GetName(), TradeCapitalTarget(R));

        // Either byte makes it an open agreement. The return means provinces, technologies and
        // divisions named in the same event do not change hands.
        if (event->GetU8(kAgreementOffset) || event->GetU8(kAgreement2Offset)) {
            OpenTradeAgreement(event, R, S);
            return;
        }
        // An offered trade agreement moves nothing unless it asked to be an open one.
        if (action != kTradeAction)
            return;
        // An unset or nonsensical divisor reads as the one-off exchange.
        float divisor = GameConstants.trade.value[16];
        // Written as a negated comparison so that a NaN, which fails every comparison, also falls
        // back to 1.
        if (!(divisor > 0.0f))
            divisor = 1.0f;
        if (divisor == 1.0f)
            TradeGoodsOnce(event, R, S);
        else
            TradeGoodsByTreaty(event, R, S, divisor);
        // Transfers follow at once in both cases, even when the goods themselves are spread over a
        // treaty.
        TradeTransfers(event, R, S);
        return;
    }

    if (reply == 1) {
        // The refuser is the answering country: a computer-led one remembers the proposer, once, on the host.
        if (CountryControllerKind[R->GetIndex()] == kControllerComputer && IsHost()) {
            CTradeRefusal* record = nullptr;
            // Looks for a live record of the same proposer, so that repeated refusals share one
            // entry instead of piling up.
            for (CLinkedListNode<CTradeRefusal*>* n = R->trade_refusals.head; n && !record; n = n->next)
                if (!n->removed && n->value && n->value->country == S->GetIndex())
                    record = n->value;
            if (!record) {
                record = new CTradeRefusal;
                record->country = S->GetIndex();
                R->trade_refusals.AddTail(record);
            }
            // Applies to a found record as well as a new one: another refusal starts the count
            // again from zero.
            record->counter = 0;
        }
        if (S->IsHumanControlled())
            CGameMessages::PostSplit2WithIdTarget(81, R, "", R->GetName(), TradeCapitalTarget(R));
        else if (R->IsHumanControlled())
            CGameMessages::PostSplit2WithIdTarget(79, S, "", S->GetName(), TradeCapitalTarget(R));
        else
            CGameMessages::PostSplit3WithIdTarget(80, R, "", S->GetName(), R->GetName(), TradeCapitalTarget(R));
    }
}
