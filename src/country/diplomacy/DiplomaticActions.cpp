// The diplomatic action executor: every machine carries out the same action (event 137) from the
// same shared state, so nothing here draws a random number or reads what differs between players.
#include <string>

#include "core/Format.h"
#include "core/Log.h"
#include "core/ObjectRegistry.h"
#include "core/TextDB.h"
#include "country/diplomacy/Alliance.h"
#include "country/Country.h"
#include "country/CountryTable.h"
#include "country/LocalPlayer.h"
#include "country/diplomacy/Diplomacy.h"
#include "country/diplomacy/DiplomaticPayload.h"
#include "country/diplomacy/Relations.h"
#include "country/war/RevoltDefinition.h"
#include "country/trade/TradeOffer.h"
#include "country/diplomacy/Treaty.h"
#include "database/DomesticPolicy.h"
#include "database/GlobalData.h"
#include "database/MiscConstants.h"
#include "engine/EventClasses.h"
#include "engine/EventPosting.h"
#include "engine/EventTypes.h"
#include "engine/GameMessages.h"
#include "engine/GameTimer.h"
#include "engine/KVEvent.h"
#include "map/Province.h"

namespace {

namespace dp = diplomatic_payload;

// The values double as positions in the cost list and in the action name table, so renumbering one
// changes its price and its text: 6 pays entry 6 and is named by DIP_INFLUENCE_NATION. A code
// without a branch of its own in OnDiplomaticEvent, such as 14, can still be charged to the
// sender.
enum DiplomaticActionCode : uint32_t {
    kDipInfluence = 6,
    kDipCoup = 7,
    kDipAssumeMilitaryControl = 11,
    kDipCancelMilitaryControl = 12,
    kDipAnnex = 15,
    kDipPuppetRegime = 16,
    kDipDemandTerritory = 17,
    kDipTrade = 18,
    kDipNonAggression = 19,
    kDipCancelNonAggression = 20,
    kDipTradeAgreement = 21,
    kDipCancelTradeAgreement = 22,
    kDipCancelPeace = 23,
    kDipReleasePuppet = 25,
};

// Influence levels run from 0 to 7 but there are six texts, so levels 5, 6 and 7 share the last
// one.
constexpr const char* kSuccessLevelKeys[6] = {"SUCC_HARDLY", "SUCC_BARELY", "SUCC_OK",
                                              "SUCC_GOOD",   "SUCC_VGOOD",  "SUCC_EXTREMELY"};
/** The order in which influence tries the sliders; a level starts at position level - 1. */
constexpr int32_t kInfluenceSliderOrder[7] = {6, 3, 2, 4, 5, 1, 0};

CObjectId DipCapitalOf(const CCountry* country)
{
    return CObjectId(kKindProvince, static_cast<uint32_t>(country->GetCapitalId()));
}

/** The relation record of `from` toward `to`, null when either is missing. */
CRelation* DipRecord(CCountry* from, uint32_t to)
{
    // GetCountry(to) also screens the index, so GetRelation is not asked about a country that does
    // not exist. Callers test the result for null.
    return from && from->diplomacy && GetCountry(to) ? from->diplomacy->GetRelation(to) : nullptr;
}

/** A treaty of the game data's list under that identifier, between the two; null otherwise. */
CTreaty* DipTreatyBetween(const CObjectId& treatyId, uint32_t a, uint32_t b)
{
    if (treatyId.IsNull())
        return nullptr;
    // The cast gives null for an object of another class under that identifier. Membership is
    // tested as well because callers hand the result to treaties.RemoveAndDelete, which needs an
    // element of that very list.
    auto* treaty = dynamic_cast<CTreaty*>(FindDynamicObject(treatyId));
    if (!treaty || !GlobalData.treaties.Contains(treaty))
        return nullptr;
    // A peer may name any treaty: only one of these two countries is theirs to cancel.
    if (!treaty->IsBetween(a, b)) {
        LogDebug("Diplomatic action names treaty %u of other countries: ignored\n", static_cast<unsigned>(treatyId.id));
        return nullptr;
    }
    return treaty;
}

// A missing key becomes an empty text, so the format and message calls receive a string rather
// than null.
const char* DipText(const char* key)
{
    const char* text = TextDB.GetText(key);
    return text ? text : "";
}

/** The identifier the country continues as after a coup by the instigator; its own when none is closer. */
uint32_t ChooseCoupSuccessor(const CCountry* instigator, const CCountry* target)
{
    auto abs = [](int32_t v) { return v < 0 ? -v : v; };
    // Without a policy the instigator counts as category 4, which lies inside the 3 to 6 band
    // treated as democratic.
    const int32_t category = instigator->policy ? instigator->policy->GetIdeology() : 4;
    const bool democratic = category >= 3 && category <= 6;
    const uint32_t self = target->GetIndex();
    uint32_t best = self;
    // The target's present government sets the distance to beat, and judge accepts only a strictly
    // closer candidate. With category 4 and gov_type 7 the start is 3; a candidate at 5 wins with
    // distance 1, and a later one at 3, also 1 away, does not replace it.
    int32_t bestDistance = abs(category - static_cast<int32_t>(target->gov_type));
    // An identifier already held by a country is refused, because the target could not take it
    // over without a collision. The bound comes first since c also indexes RevoltDefinitions.
    auto judge = [&](uint32_t c) {
        if (c >= static_cast<uint32_t>(kCountryTableSize) || GetCountry(c))
            return;
        const int32_t distance = abs(category - static_cast<int32_t>(RevoltDefinitions[c].intrinsic_gov));
        if (distance < bestDistance) {
            best = c;
            bestDistance = distance;
        }
    };
    // The switch picks between two searches. With it on, candidates must pass the date and country
    // lists of their revolt definition; with it off, only parent and child links and the
    // instigator's category count.
    if (GameConstants.diplomacy.on[13]) {
        const CGameDate today = Today();
        const uint32_t instigatorId = instigator->GetIndex();
        auto judgeChecked = [&](uint32_t c) {
            if (c >= static_cast<uint32_t>(kCountryTableSize))
                return;
            const CRevoltDefinition& r = RevoltDefinitions[c];
            if (r.date.IsAfter(today) || today.IsAfter(r.expiry_date))
                return;
            // One existing country from not_list is enough to rule the candidate out.
            for (CLinkedListNode<uint32_t>* n = r.not_list.head; n; n = n->next)
                if (GetCountry(n->value))
                    return;
            if (r.no_list.Contains(instigatorId))
                return;
            // An empty countries list admits every instigator; a filled one admits only those it
            // names.
            if (!r.countries.IsEmpty() && !r.countries.Contains(instigatorId))
                return;
            judge(c);
        };
        const CRevoltDefinition& own = RevoltDefinitions[self];
        // A filled coup_list replaces the table scan altogether. If none of its entries qualifies,
        // the target keeps its own identifier.
        if (!own.coup_list.IsEmpty()) {
            for (CLinkedListNode<uint32_t>* n = own.coup_list.head; n; n = n->next)
                judgeChecked(n->value);
        } else {
            for (uint32_t c = 1; c < static_cast<uint32_t>(kCountryTableSize); ++c) {
                const uint32_t parent = RevoltDefinitions[c].regular_id;
                // Three kinds of relative qualify: children of the target, its parent, and its
                // siblings under the same parent. The test against 0 keeps two entries without a
                // parent from passing as siblings.
                if (parent == self || target->regular_id == c || (target->regular_id != 0 && parent == target->regular_id))
                    judgeChecked(c);
            }
        }
        return best;
    }
    // In this search a democratic instigator skips the target's children and looks only for its
    // parent, while any other weighs both by distance.
    for (uint32_t c = 1; c < static_cast<uint32_t>(kCountryTableSize); ++c) {
        if (RevoltDefinitions[c].regular_id == self) {
            if (!democratic)
                judge(c);
        } else if (target->regular_id == c) {
            // A free parent is taken at once, without comparing distances, so it is chosen even
            // when the target's own government already matches the category.
            if (democratic && !GetCountry(c))
                return c;
            judge(c);
        }
    }
    return best;
}

}  // namespace

void CCountry::ChangeRelation(uint32_t otherId, float delta)
{
    CCountry* other = GetCountry(otherId);
    CRelation* mine = DipRecord(this, otherId);
    CRelation* theirs = other ? DipRecord(other, GetIndex()) : nullptr;
    if (!mine || !theirs)
        return;
    // This side's value is the one that counts: the sum is clamped here and the result is then
    // copied over the other side's. With 10 here, 30 there and a delta of 5, both end at 15 if the
    // clamp leaves 15 alone. Without both records neither side changes.
    mine->SetValue(mine->value + delta);  // the stored value: the setter clamps
    theirs->SetValue(mine->GetValue());
}

void CCountry::ChangeFrustration(uint32_t otherId, float delta)
{
    CCountry* other = GetCountry(otherId);
    CRelation* mine = DipRecord(this, otherId);
    CRelation* theirs = other ? DipRecord(other, GetIndex()) : nullptr;
    if (!mine || !theirs)
        return;
    // As in ChangeRelation, the other side receives the clamped result instead of adding the delta
    // to its own figure, so the two records end up equal.
    mine->SetFrustration(mine->frustration + delta);
    theirs->SetFrustration(mine->GetFrustration());
}

// Runs on the receiving country, with the sender read from the payload. After the checks one
// branch applies the action, then the common tail charges the sender and refreshes flags,
// statistics and display. Proposals and their answers arrive through the same branches and differ
// in the reply field: a request changes no treaty, territory or control there and goes on to be
// paid for. The result is 3 on every path.
int32_t CCountry::OnDiplomaticEvent(CKVEvent* event)
{
    if (!event)
        return 3;
    const CDiplomaticPayload p = CDiplomaticPayload::Read(*event);
    // An id past the table or of no country names no sender: nothing changes and nobody pays.
    CCountry* s = GetCountry(p.sender);
    // The branches below use both diplomacy objects without testing them again, so this check has
    // to stay ahead of the switch. A country acting on itself is turned away too.
    if (!s || !s->diplomacy || !diplomacy || s == this)
        return 3;
    CCountry* r = this;
    const uint32_t sId = s->GetIndex();
    uint32_t rId = GetIndex();
    // These two flags choose which message is posted and nothing else; the changes to the game
    // state do not depend on them. When both are true, the branch tested first decides.
    const bool sLocal = s->IsHumanControlled();
    const bool rLocal = r->IsHumanControlled();

    switch (p.action) {
    case kDipInfluence: {
        // A value that is negative as a signed number becomes 0 and one above 7 becomes 7, so the
        // level can index both tables above. For example 9 gives 7 and 0xFFFFFFFF gives 0.
        const int32_t level = static_cast<int32_t>(p.param) < 0 ? 0 : (p.param > 7 ? 7 : static_cast<int32_t>(p.param));
        const char* levelText = DipText(kSuccessLevelKeys[level < 5 ? level : 5]);
        // Relations improve at every level: by 5 at level 0, by 20 at level 3 and by 40 at level
        // 7.
        r->ChangeRelation(sId, static_cast<float>(5 * level + 5));
        char policyText[kCountryTextSize] = "";
        // Sliders move from level 2 up, and only if the sender's industry is large enough. With a
        // factor of 2, a receiver of 30 needs a sender of at least 60.
        if (level > 1 && r->policy && s->policy && r->base_ic * GlobalData.misc.diplomacy[2] <= s->base_ic) {
            // The walk goes backwards through the order until one slider can move. Level 3 starts
            // at position 2 and so tries sliders 2, 3 and 6; a slider that is closed to influence
            // or already equal passes the turn to the next.
            for (int32_t at = level - 1; at >= 0; --at) {
                const int32_t slider = kInfluenceSliderOrder[at];
                const int32_t mine = static_cast<int32_t>(r->policy->sliders[slider]);
                const int32_t theirs = static_cast<int32_t>(s->policy->sliders[slider]);
                if (!PolicySliderRule[slider].influence || mine == theirs)
                    continue;
                // One action moves one slider by one step toward the sender's setting, however far
                // apart the two are.
                const int32_t moved = mine + (theirs > mine ? 1 : -1);
                r->policy->SetSlider(slider, moved);
                FormatText(policyText, sizeof policyText, DipText("EE_SET_DOMESTIC"), GetPolicySliderLeftName(slider),
                           static_cast<int32_t>(r->policy->sliders[slider]));
                break;
            }
        }
        if (sLocal)
            CGameMessages::PostSplit4WithTarget(15, rId, r->GetName(), levelText, r->GetName(), policyText,
                                                DipCapitalOf(r));
        else if (rLocal)
            CGameMessages::PostSplit4WithTarget(17, sId, s->GetName(), levelText, s->GetName(), policyText,
                                                DipCapitalOf(s));
        else
            CGameMessages::PostSplit5WithTarget(16, rId, "", r->GetName(), levelText, s->GetName(), policyText,
                                                DipCapitalOf(r));
        break;
    }
    case kDipCoup:
        // A param of 0 leaves the target untouched, but the attempt still reaches the charge after
        // the switch.
        if (p.param != 0) {
            ExecuteCoupBy(s);
            rId = GetIndex();  // the coup may have given R another identifier
        }
        break;
    case kDipAssumeMilitaryControl:
        if (p.reply == dp::kAccepted) {
            s->SetMilitaryControl(rId, 1);
            if (rLocal)
                CGameMessages::PostSplit2WithIdTarget(68, s, "", s->GetName(), DipCapitalOf(s));
            else if (sLocal)
                CGameMessages::PostSplit2WithIdTarget(66, r, "", r->GetName(), DipCapitalOf(r));
            else
                CGameMessages::PostSplit3WithTarget(67, rId, "", s->GetName(), r->GetName(), DipCapitalOf(s));
            r->ChangeRelation(sId, -20.0f);
        } else if (p.reply == dp::kRefused) {
            if (rLocal)
                CGameMessages::PostSplit2WithIdTarget(71, s, "", s->GetName(), DipCapitalOf(s));
            else if (sLocal)
                CGameMessages::PostSplit2WithIdTarget(69, r, "", r->GetName(), DipCapitalOf(r));
            else
                CGameMessages::PostSplit3WithTarget(70, rId, "", s->GetName(), r->GetName(), DipCapitalOf(s));
            r->ChangeFrustration(sId, 5.0f);
        }
        break;
    case kDipCancelMilitaryControl:
        // Control is cleared in both directions, so the branch works whichever of the two
        // countries held it.
        s->SetMilitaryControl(rId, 0);
        r->SetMilitaryControl(sId, 0);
        if (rLocal)
            CGameMessages::PostSplit2WithIdTarget(74, s, "", s->GetName(), DipCapitalOf(r));
        else if (sLocal)
            CGameMessages::PostSplit2WithIdTarget(72, r, "", r->GetName(), DipCapitalOf(r));
        else
            CGameMessages::PostSplit3WithTarget(73, rId, "", s->GetName(), r->GetName(), DipCapitalOf(r));
        break;
    // The messages come first, while R's name and capital can still be read. This branch returns
    // by itself and so repeats the flag update and the display refresh of the common tail, leaving
    // out the charge and the recount of R.
    case kDipAnnex: {
        if (sLocal)
            CGameMessages::PostSplit2WithIdTarget(27, r, r->GetName(), r->GetName(), DipCapitalOf(r));
        else
            CGameMessages::PostSplit3WithTarget(35, sId, s->GetName(), s->GetName(), r->GetName(), DipCapitalOf(r));
        r->LeaveWarWith(s, false, false);
        s->RecountProvinceStatistics();
        // R may be gone after this: nothing of it is touched again, and annexation is free.
        s->AnnexCountry(rId, false, false);
        UpdateAllRelationFlags();
        if (CCountry* local = LocalPlayerCountry())
            local->ShowDiplomaticChange();
        return 3;
    }
    case kDipPuppetRegime:
        ExecutePuppetRegime(event, s);
        break;
    case kDipDemandTerritory:
        if (p.reply == dp::kAccepted) {
            // The text is built before any province changes hands, since the loop below alters the
            // ownership that the demand is about.
            const std::string provinces = r->GetDemandedProvincesText(sId);
            if (sLocal)
                CGameMessages::PostSplit3WithIdTarget(60, r, "", r->GetName(), provinces.c_str(), DipCapitalOf(r));
            else if (rLocal)
                CGameMessages::PostSplit3WithIdTarget(62, s, "", s->GetName(), provinces.c_str(), DipCapitalOf(r));
            else
                CGameMessages::PostSplit4WithTarget(61, rId, "", s->GetName(), r->GetName(), provinces.c_str(),
                                                    DipCapitalOf(r));
            r->ChangeRelation(sId, -100.0f);
            // Land passes from the event's sender to its receiver, limited to provinces on the
            // receiver's two lists that the sender owns. A province on both lists is skipped the
            // second time because its owner has changed by then. The map check must precede
            // GetProvince.
            for (const CLinkedList<uint32_t>* list : {&r->core_provinces, &r->claimed_provinces})
                for (CLinkedListNode<uint32_t>* n = list->head; n; n = n->next)
                    if (IsProvinceIdInMap(static_cast<int32_t>(n->value)) && GetProvince(n->value)->owner == s)
                        GetProvince(n->value)->SetOwner(r, 0);
        } else if (p.reply == dp::kRefused) {
            if (sLocal)
                CGameMessages::PostSplit2WithIdTarget(63, r, "", r->GetName(), DipCapitalOf(r));
            else if (rLocal)
                CGameMessages::PostSplit2WithIdTarget(65, s, "", s->GetName(), DipCapitalOf(r));
            else
                CGameMessages::PostSplit3WithTarget(64, rId, "", s->GetName(), r->GetName(), DipCapitalOf(r));
            r->ChangeFrustration(sId, 5.0f);
            r->ChangeRelation(sId, -20.0f);
        }
        break;
    case kDipTrade:
    case kDipTradeAgreement:
        ExecuteTradeDeal(event, s);
        break;
    case kDipNonAggression:
        if (p.reply == dp::kAccepted) {
            if (sLocal)
                CGameMessages::PostSplit2WithIdTarget(85, s, "", r->GetName(), DipCapitalOf(r));
            else if (rLocal)
                CGameMessages::PostSplit2WithIdTarget(83, r, "", s->GetName(), DipCapitalOf(r));
            else
                CGameMessages::PostSplit3WithTarget(84, rId, "", s->GetName(), r->GetName(), DipCapitalOf(r));
            r->ChangeRelation(sId, 50.0f);
            // Every machine takes the identifier the host chose; one that is missing or taken makes no pact.
            if (p.treaty.IsNull() || FindDynamicObject(p.treaty)) {
                LogDebug("Non-aggression pact %u between %u and %u has no free identifier: not made\n",
                         static_cast<unsigned>(p.treaty.id), static_cast<unsigned>(sId), static_cast<unsigned>(rId));
            } else {
                // From AddTail on the pact belongs to the treaty list, and the cancel branch frees
                // it through RemoveAndDelete.
                auto* pact = new CTreaty();
                pact->Init(kTreatyNonAggression);
                pact->SetId(p.treaty);
                pact->SetFirstCountry(sId);
                pact->SetSecondCountry(rId);
                // A param of 0 sets no expiry here. The cap is applied while the value is still
                // unsigned, so a huge number cannot turn negative in the conversion: 40000 days
                // become 36000.
                if (p.param > 0) {
                    CGameDate expiry = Today();
                    expiry.AddDays(static_cast<int32_t>(p.param > 36000u ? 36000u : p.param));
                    pact->expiry = expiry;
                }
                GlobalData.treaties.AddTail(pact);
            }
            r->diplomacy->GetRelation(sId)->non_aggression = 1;
            s->diplomacy->GetRelation(rId)->non_aggression = 1;
        } else if (p.reply == dp::kRefused) {
            if (sLocal)
                CGameMessages::PostSplit2WithIdTarget(88, r, "", r->GetName(), DipCapitalOf(r));
            else if (rLocal)
                CGameMessages::PostSplit2WithIdTarget(86, s, "", s->GetName(), DipCapitalOf(r));
            else
                CGameMessages::PostSplit3WithTarget(87, rId, "", s->GetName(), r->GetName(), DipCapitalOf(r));
        }
        break;
    case kDipCancelNonAggression: {
        CTreaty* pact = nullptr;
        for (CLinkedListNode<CTreaty*>* n = GlobalData.treaties.head; n && !pact; n = n->next)
            if (n->value && n->value->type == kTreatyNonAggression && n->value->IsBetween(rId, sId))
                pact = n->value;
        // The relation loss and the sender's dissent apply only if a pact exists, so a repeated
        // cancellation is not punished twice for the same pact.
        if (pact) {
            r->ChangeRelation(sId, -50.0f);
            r->diplomacy->GetRelation(sId)->non_aggression = 0;
            s->diplomacy->GetRelation(rId)->non_aggression = 0;
            if (rLocal)
                CGameMessages::PostSplit2WithIdTarget(31, s, "", s->GetName(), DipCapitalOf(s));
            s->AddDissent(5.0f);
            GlobalData.treaties.RemoveAndDelete(pact);
        }
        // The flags are worked out again from the treaties that remain, and this happens even when
        // no pact was found.
        GlobalData.RebuildTreatyFlags();
        break;
    }
    case kDipCancelTradeAgreement:
        if (CTreaty* agreement = DipTreatyBetween(p.treaty, rId, sId)) {
            const float penalty =
                agreement->cancellable ? GameConstants.diplomacy.value[4] : GameConstants.diplomacy.value[5];
            const CDiplomacy* rd = r->diplomacy;
            // Allies and a master with its puppet, in either direction, may end an agreement
            // without harming relations.
            const bool exempt = (r->alliance && r->alliance == s->alliance) || rd->puppet_master == sId ||
                                s->diplomacy->puppet_master == rId;
            // Small or non-mergeable deals are also free of the penalty: an efficiency of 0.44
            // costs nothing, one of 0.45 costs the full amount.
            if (agreement->mergeable && agreement->efficiency >= 0.45f && !exempt)
                r->ChangeRelation(sId, -penalty);
            // The goods are copied and described before the agreement is deleted further down,
            // because the message needs them.
            CTradeOffer goods;
            for (int32_t g = 0; g < kResourceCount; ++g)
                goods.SetResource(g, agreement->goods[g]);
            goods.flag = 1;
            const std::string described = goods.GetDescription();
            if (rLocal)
                CGameMessages::PostSplit3WithIdTarget(30, s, "", s->GetName(), described.c_str(), DipCapitalOf(s));
            GlobalData.treaties.RemoveAndDelete(agreement);
            // Another agreement between the two keeps them trading, as a load would find.
            GlobalData.RebuildTreatyFlags();
        }
        break;
    case kDipCancelPeace: {
        CTreaty* peace = DipTreatyBetween(p.treaty, rId, sId);
        r->ChangeRelation(sId, -50.0f);
        s->AddDissent(10.0f);
        if (rLocal)
            CGameMessages::PostSplit2WithIdTarget(29, r, "", r->GetName(), DipCapitalOf(r));
        // The relation loss and the dissent above do not depend on the lookup; a null result skips
        // just the deletion.
        if (peace)
            GlobalData.treaties.RemoveAndDelete(peace);
        break;
    }
    case kDipReleasePuppet:
        // Only the master can let its puppet go.
        if (r->diplomacy->puppet_master != sId) {
            LogDebug("Country %u releases %u, which is not its puppet: ignored\n", static_cast<unsigned>(sId),
                     static_cast<unsigned>(rId));
            break;
        }
        // A puppet_master of 0 means that the country has no master.
        r->diplomacy->puppet_master = 0;
        // Releasing a puppet lowers belligerence by 5 but not below zero: 12 becomes 7 and 3
        // becomes 0.
        s->belligerence = s->belligerence - 5.0f < 0.0f ? 0.0f : s->belligerence - 5.0f;
        if (rLocal)
            CGameMessages::PostSplit2WithIdTarget(13, s, "", s->GetName(), DipCapitalOf(s));
        else
            CGameMessages::PostSplit3WithTarget(14, rId, "", s->GetName(), r->GetName(), DipCapitalOf(r));
        break;
    default:
        break;  // cost only
    }

    // Only the request is charged, so an answer to a proposal costs nothing more. The price is
    // worked out after the switch and thus sees the changed state, which is why rId had to be
    // refreshed after a coup: a cost asked for an index without a country is 0.
    if (p.reply == dp::kRequest)
        s->AddMoney(-static_cast<float>(s->diplomacy->GetDiploActionCost(p.action, 0, rId)));
    // Flags and statistics are brought up to date before the display is refreshed, so that the
    // local player sees the finished result.
    UpdateAllRelationFlags();
    r->RecountProvinceStatistics();
    s->RecountProvinceStatistics();
    if (CCountry* local = LocalPlayerCountry())
        local->ShowDiplomaticChange();
    return 3;
}

// Applies a successful coup to this country, with s as the instigator. The identifier change comes
// first, because the relation, control and puppet entries handled afterwards are looked up by
// index.
void CCountry::ExecuteCoupBy(CCountry* s)
{
    CCountry* r = this;
    const uint32_t sId = s->GetIndex();
    // The name is copied into a string of its own because the identifier change may replace it,
    // and the closing messages still need the old one.
    const std::string formerName = r->GetName() ? r->GetName() : "";

    const uint32_t best = ChooseCoupSuccessor(s, r);
    if (best != r->GetIndex()) {
        auto* change = new CKVEvent20C(_CKVEVT_CHANGE_TAG_, r->GetId());
        change->SetU32At14(best);
        change->SetU8(18, 1);
        // The one event of the coup that travels: every machine makes and sends it alike.
        SendEventNow(change);
    }
    // What follows concerns R as it now is.
    const uint32_t rId = r->GetIndex();
    // The sliders marked open take the instigator's positions at once, unlike influence with its
    // single step. The cabinet is reviewed afterwards, against the new policy.
    if (r->policy && s->policy)
        for (int32_t i = 0; i < kPolicySliderCount; ++i)
            if (PolicySliderRule[i].open)
                r->policy->SetSlider(i, static_cast<int32_t>(s->policy->sliders[i]));
    r->ReviewCabinet(0.0f);

    CAlliance* former = nullptr;
    if (r->alliance && r->alliance != s->alliance) {
        // The old alliance is remembered after R has left it, since the loop below uses it to find
        // R's puppets among its members.
        former = r->alliance;
        former->members.Remove(rId);
        r->LeaveWarWith(s, true, false);
        r->alliance = nullptr;
    }

    // This loop clears the control and access that R held over others; the next one clears what
    // others held over R.
    for (int32_t i = 0; i < kCountryTableSize; ++i) {
        r->military_control[i] = 0;
        r->diplomacy->relations[i].SetAccess(0);
    }
    CGameDate lapsed = Today();
    // Only the year is moved, so a day in 1940 becomes the same day in 1930. Each country's record
    // toward R receives this long-past date.
    lapsed.year = static_cast<int16_t>(lapsed.year - 10);
    for (int32_t i = 0; i < kCountryTableSize; ++i) {
        CCountry* c = CountryTable[i];
        if (!c || !c->diplomacy)
            continue;
        CRelation* toward = c->diplomacy->GetRelation(rId);
        toward->SetAccess(0);
        c->military_control[rId] = 0;
        toward->date = lapsed;
        // Each partner is sent a cancellation that names R as the sender. The reply value
        // kAccepted keeps it clear of the charge made for requests in OnDiplomaticEvent.
        if (c != r && c->diplomacy->HasNonAggressionPact(rId))
            QueueEvent(new CKVEvent232(_CKVEVT_DIPLOMATIC_EVENT_, c->GetId(), kDipCancelNonAggression, dp::kAccepted,
                                       rId, c->GetIndex(), 0, kNullId));
        // Puppets of R leave the alliance that R has left. Testing former first matters: if it
        // were null, puppets without an alliance would match the last comparison.
        if (former && c != r && c->diplomacy->puppet_master == rId && c->alliance == former) {
            auto* leave = new CKVEvent30(_CKVEVT_EXEC_LEAVE_ALLIANCE_, c->GetId());
            leave->SetIdAt18(former->GetId());
            leave->SetCountryAt24(c->GetIndex());
            leave->SetU8At28(0);
            RouteEventNow(leave);
        }
    }
    // Dissent is set rather than added, so a country already above 20 comes down to it.
    r->SetDissent(20.0f);
    r->ChangeRelation(sId, 400.0f);
    r->ChangeFrustration(sId, -1.0f);

    if (s->IsHumanControlled())
        CGameMessages::Post1(47, rId, formerName.c_str());
    else if (r->IsHumanControlled())
        CGameMessages::Post1(48, sId, s->GetName());
    else
        CGameMessages::Post2(49, rId, s->GetName(), formerName.c_str());
}
