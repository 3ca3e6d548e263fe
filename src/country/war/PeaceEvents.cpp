// The country's handlers of peace: offers and their answers, acceptance with its terms, the white
// peace and the peace event, and leaving a war with one enemy. Every machine runs them.
#include <string>
#include <vector>

#include "core/Format.h"
#include "core/Log.h"
#include "core/ObjectRegistry.h"
#include "core/TextDB.h"
#include "country/diplomacy/Alliance.h"
#include "country/Country.h"
#include "country/CountryTable.h"
#include "country/diplomacy/Diplomacy.h"
#include "country/war/Peace.h"
#include "country/diplomacy/Relations.h"
#include "country/war/War.h"
#include "database/GlobalData.h"
#include "engine/AIEvents.h"
#include "engine/GameMessages.h"
#include "engine/commands/CountryCommands.h"
#include "engine/EventClasses.h"
#include "engine/EventPosting.h"
#include "engine/EventTypes.h"
#include "engine/KVEvent.h"
#include "country/LocalPlayer.h"
#include "map/Province.h"
#include "map/WorldMap.h"
#include "scenario/GameSession.h"
#include "country/CountryNameList.h"
#include "units/Unit.h"

namespace {

// Applies peace events to countries, wars and the pending offers. An offer is built from its
// event, OnOfferPeace counts those asked, and the answers are counted against that number until
// the offer is dropped or, once all have accepted, carried out. Carrying it out moves provinces,
// then makes peace between two countries, a country and a side, or two sides. OnWhitePeace ends a
// whole war, while OnPeace takes one country or its whole side out through LeaveWarWith. Ids are
// copied before a step that may delete the war, and units are resolved last.
constexpr uint32_t kPuppetRegimeAction = 16;
constexpr int kOfferEntriesOffset = 68;
// An entry is a four-byte province id followed by the four-byte id of its new owner, so entry 2
// starts at 68 + 2 x 8 = 84.
constexpr int kOfferEntrySize = 8;
/** The catalogued size of the offer event without its entries. */
constexpr uint32_t kOfferBlockBase = 78;

// The id is unsigned, so one bound is enough. The handlers test it before they look up relations
// with a number that came from an event.
bool IsPeaceCountryField(uint32_t id) { return id < static_cast<uint32_t>(kCountryTableSize); }

CObjectId CapitalTarget(const CCountry* country)
{
    return CObjectId(kKindProvince, static_cast<uint32_t>(country->GetCapitalId()));
}

/** The offer under the id while the game data still lists it. */
CPeace* FindListedOffer(const CObjectId& offerId)
{
    // The id may name nothing or an object of another type. Both end as null, so a late answer to
    // an offer that is gone changes nothing.
    CPeace* offer = dynamic_cast<CPeace*>(FindDynamicObject(offerId));
    return offer && GlobalData.peaceOffers.Contains(offer) ? offer : nullptr;
}

void DeleteOffer(const CObjectId& offerId)
{
    // The offer is looked up by id again, so a caller need not know whether an earlier step has
    // already removed it.
    if (CPeace* offer = FindListedOffer(offerId))
        GlobalData.peaceOffers.RemoveAndDelete(offer);
}

void NotifyPeace(uint32_t a, uint32_t b)
{
    NotifyAIPeace(GetCountry(a), GetCountry(b));
}

/** Both sign, and each hands back what it holds of the other. */
void MakePairPeace(uint32_t x, uint32_t y)
{
    CCountry* cx = GetCountry(x);
    CCountry* cy = GetCountry(y);
    // A missing country skips only its own signature; the occupied provinces are handled by id in
    // either case.
    if (cx)
        cx->SignPeaceTreaty(y);
    if (cy)
        cy->SignPeaceTreaty(x);
    ReturnOccupiedProvinces(x, y);
    ReturnOccupiedProvinces(y, x);
    NotifyPeace(x, y);
}

// Returns a copy, so that callers can keep walking while peace treaties change the side or the war
// is deleted with it. A missing side gives an empty list.
std::vector<uint32_t> Members(const CAlliance* side)
{
    std::vector<uint32_t> out;
    if (side)
        for (const CLinkedListNode<uint32_t>* n = side->members.head; n; n = n->next)
            out.push_back(n->value);
    return out;
}

void RemoveWar(CWar* war)
{
    // Only a war that is still listed is deleted. Afterwards neither the pointer nor the war's
    // sides may be used.
    if (war && GlobalData.wars.Contains(war))
        GlobalData.wars.RemoveAndDelete(war);
}

const char* NameOf(uint32_t id)
{
    const CCountry* c = GetCountry(id);
    // An unknown or unnamed country gives an empty string, so the formatting below gets no null
    // name.
    return c && c->GetName() ? c->GetName() : "";
}

struct PeaceParty {
    CAlliance* side = nullptr;
    uint8_t separate = 0;
    uint32_t country = 0;
    // Country 12 on a side led by 5 answers 12 when it acts alone and 5 when it speaks for the
    // side.
    uint32_t PartyCountry() const { return separate || !side ? country : side->GetLeader(); }
};

std::string FormatTerm(const char* key, const char* a, const char* b)
{
    char out[512];
    // The text under the key is the format string, so it has to take two strings in this order.
    FormatText(out, sizeof out, TextDB.GetText(key), a, b);
    return out;
}

}  // namespace

std::string BuildPeaceTermsText(const CPeace& offer, uint32_t aCountry, uint32_t aLeaderOfSide, bool aSeparate,
                                uint32_t bCountry, uint32_t bPartyCountry)
{
    // Annexation takes the whole country, so it is the only term named.
    if (offer.annexation_term)
        return FormatTerm("PEACETERM_ANNEX", NameOf(aCountry), NameOf(bCountry));
    if (offer.provinces.empty())
        return TextDB.GetText("PEACETERM_QUO");
    std::string text;
    for (size_t i = offer.provinces.size(); i-- > 0;) {
        const CProvince* p = ProvinceAt(static_cast<int32_t>(offer.provinces[i]));
        const char* provinceName = p && p->GetName() ? p->GetName() : "";
        char place[512];
        // When a whole side concedes, a province that does not belong to its leader carries its
        // owner's name in brackets.
        if (p && p->owner && p->owner->GetIndex() != aLeaderOfSide && !aSeparate)
            FormatText(place, sizeof place, "%s (%s)", provinceName, p->owner->GetName() ? p->owner->GetName() : "");
        else
            FormatText(place, sizeof place, "%s", provinceName);
        // A new owner of 0 stands for country B, the same fallback that acceptance uses when it
        // hands the provinces over.
        const uint32_t receiver = offer.new_owners[i] ? offer.new_owners[i] : bCountry;
        text += FormatTerm("PEACETERM_PROV", place, NameOf(receiver));
        // The separator follows from the index while the loop runs down: provinces A, B, C read as
        // C, then a comma, B, then an ampersand, A, then a full stop.
        text += i == 1 ? " & " : (i > 1 ? ", " : ". ");
    }
    if (offer.access_term)
        text += FormatTerm("PEACETERM_ACCESS", NameOf(aCountry), NameOf(bPartyCountry));
    if (offer.puppet_term)
        text += FormatTerm("PEACETERM_PUPPET", NameOf(aCountry), NameOf(bPartyCountry));
    if (offer.disarm_term)
        text += FormatTerm("PEACETERM_DISARM", NameOf(aCountry), NameOf(bPartyCountry));
    return text;
}

int32_t CCountry::OnExecCreatePeaceOffer(CKVEvent* event)
{
    const CObjectId offerId = event->GetId(18);
    // The count stands just before the entries. An offer of 3 provinces needs a block of at least
    // 78 + 3 x 8 = 102 bytes.
    const uint32_t count = event->GetU16(66);
    // The block must be as large as its count says; a peer's count is not trusted.
    if (count > static_cast<uint32_t>(kPeaceProvinceLimit) ||
        kOfferBlockBase + count * kOfferEntrySize > event->blockSize) {
        LogDebug("Peace offer with %u provinces does not fit its event: ignored\n", static_cast<unsigned>(count));
        return 3;
    }
    // The id travels in the event, so every machine files the offer under the same one, and later
    // answers find it by that id.
    if (!IsFreeObjectId(offerId)) {
        LogDebug("Peace offer under a null or taken id: ignored\n");
        return 3;
    }
    auto* offer = new CPeace(offerId);
    offer->war = event->GetId(24);
    offer->from = event->GetU32(30);
    offer->to = event->GetU32(34);
    offer->type = event->GetU32(38);
    offer->separate_from = event->GetU8(46);
    offer->separate_to = event->GetU8(47);
    offer->demanding = event->GetU8(48);
    offer->value = static_cast<float>(event->GetU32(58));
    offer->annexation_term = event->GetU8(62);
    offer->puppet_term = event->GetU8(63);
    offer->access_term = event->GetU8(64);
    offer->disarm_term = event->GetU8(65);
    for (uint32_t i = 0; i < count; ++i) {
        const int at = kOfferEntriesOffset + static_cast<int>(i) * kOfferEntrySize;
        const uint32_t province = event->GetU32(at);
        if (!ProvinceAt(static_cast<int32_t>(province)))
            continue;  // off the map: dropped
        // The result can be ignored: the count was held to the province limit above, so the offer
        // cannot be full here.
        offer->AddProvince(province, event->GetU32(at + 4));
    }
    // From here on the list owns the offer, and DeleteOffer frees it through the list.
    GlobalData.peaceOffers.AddTail(offer);
    UpdateAllRelationFlags();
    return 3;
}

int32_t CCountry::OnOfferPeace(CKVEvent* event)
{
    // Answers are measured against this count, so every asking event has to arrive before the
    // first answer. With only one of three counted, a single acceptance would already carry out
    // the offer.
    if (CPeace* offer = FindListedOffer(event->GetId(18)))
        ++offer->asked_count;
    return 3;
}

int32_t CCountry::OnExecDeclinePeace(CKVEvent* event)
{
    const CObjectId offerId = event->GetId(18);
    CPeace* offer = FindListedOffer(offerId);
    if (!offer)
        return 3;
    if (IsLocalHuman())
        if (CCountry* asked = GetCountry(offer->to))
            CGameMessages::PostSplit2WithIdTarget(21, asked, asked->GetName(), asked->GetName(), CapitalTarget(asked));
    ++offer->declined_count;
    // A decline does not end the offer while others still have to answer. With 3 asked and 2
    // acceptances, this decline makes 2 + 1 = 3 and the offer is dropped without effect.
    if (offer->accepted_count + offer->declined_count >= offer->asked_count)
        DeleteOffer(offerId);
    return 3;
}

int32_t CCountry::OnExecAcceptPeace(CKVEvent* event)
{
    const CObjectId offerId = event->GetId(18);
    CPeace* offer = FindListedOffer(offerId);
    if (!offer)
        return 3;
    ++offer->accepted_count;
    // Only unanimous acceptance goes on to the settlement. Of 2 asked, a first acceptance returns
    // here and waits; after an earlier decline, 1 + 1 reaches 2 and the offer is deleted.
    if (offer->accepted_count != offer->asked_count) {
        if (offer->accepted_count + offer->declined_count >= offer->asked_count)
            DeleteOffer(offerId);
        return 3;
    }
    const uint32_t self = GetIndex();
    const uint32_t askedId = offer->to;
    CCountry* asked = GetCountry(askedId);
    std::vector<uint32_t> reconcile;
    // The asked id is checked before it is used to look up the relation. Without a war the
    // settlement is skipped, but the annexation test and the clean-up below still run.
    CWar* war = diplomacy && IsPeaceCountryField(askedId) ? FindWar(diplomacy->GetWarIdWith(askedId)) : nullptr;
    if (war && war->HasBothSides()) {
        // A lone side cannot make a separate peace: it is the side.
        CAlliance* fromSide = war->attackers->IsMember(offer->from)   ? war->attackers
                              : war->defenders->IsMember(offer->from) ? war->defenders
                                                                       : nullptr;
        CAlliance* toSide = war->attackers->IsMember(offer->to)   ? war->attackers
                            : war->defenders->IsMember(offer->to) ? war->defenders
                                                                   : nullptr;
        // With the flag cleared, a war of one country against one takes the whole-side branch
        // below, which removes the war itself instead of asking for a split.
        if (fromSide && fromSide->members.GetCount() <= 1)
            offer->separate_from = 0;
        if (toSide && toSide->members.GetCount() <= 1)
            offer->separate_to = 0;
        // A party on neither side means that the offer no longer fits the war, so it is dropped
        // before anything is applied.
        if (!fromSide || !toSide) {
            DeleteOffer(offerId);
            return 3;
        }
        PeaceParty fromParty{fromSide, offer->separate_from, offer->from};
        PeaceParty toParty{toSide, offer->separate_to, offer->to};
        // Collected now because the settlement can delete the war and its sides. The ids are
        // needed at the very end, when the units are resolved.
        for (const PeaceParty* party : {&fromParty, &toParty}) {
            if (party->separate)
                reconcile.push_back(party->country);
            else
                for (uint32_t m : Members(party->side))
                    reconcile.push_back(m);
        }
        // From here on a concedes and b receives. The offering country concedes unless the offer
        // is a demand; then the asked country does.
        PeaceParty a = fromParty, b = toParty;
        if (offer->demanding)
            std::swap(a, b);
        const uint32_t aParty = a.PartyCountry(), bParty = b.PartyCountry();

        if (IsLocalHuman()) {
            if (asked)
                CGameMessages::PostSplit3WithTarget(20, askedId, asked->GetName(), asked->GetName(), asked->GetName(),
                                                    CapitalTarget(asked));
        } else if (asked) {
            // Built before any province changes hands, because the text names the provinces'
            // present owners.
            const std::string terms =
                BuildPeaceTermsText(*offer, a.country, a.side->GetLeader(), a.separate != 0, b.country, bParty);
            CGameMessages::PostSplit4WithTarget(39, askedId, asked->GetName(), asked->GetName(), GetName(),
                                                terms.c_str(), CapitalTarget(asked));
        }

        if (offer->annexation_term && asked)
            asked->blocks_province_return = 1;
        if (offer->type == 1 && asked) {
            // Type 1 gives the asked country those of its core and claimed provinces that this
            // country owns. The ids are gathered before any owner changes; one that is in both
            // lists is passed over the second time, since this country no longer owns it.
            std::vector<uint32_t> returned;
            for (CLinkedListNode<uint32_t>* n = asked->core_provinces.head; n; n = n->next)
                returned.push_back(n->value);
            for (CLinkedListNode<uint32_t>* n = asked->claimed_provinces.head; n; n = n->next)
                returned.push_back(n->value);
            for (uint32_t id : returned)
                if (CProvince* p = ProvinceAt(static_cast<int32_t>(id)); p && p->owner == this)
                    p->SetOwner(asked, 0);
        }

        for (size_t i = 0; i < offer->provinces.size(); ++i) {
            CProvince* p = ProvinceAt(static_cast<int32_t>(offer->provinces[i]));
            const uint32_t receiverId = offer->new_owners[i] ? offer->new_owners[i] : b.country;
            CCountry* receiver = GetCountry(receiverId);
            // A receiver that is not there leaves the province where it is.
            if (!p || !receiver)
                continue;
            // Taking a province that is not a core costs an attacker 1.0 + 0.5 = 1.5 belligerence
            // and any other receiver 0.5. A core costs nothing.
            if (!p->IsCoreOf(receiver)) {
                if (war->attackers->IsMember(receiverId))
                    receiver->belligerence += 1.0f;
                receiver->belligerence += 0.5f;
            }
            // Read before SetOwner replaces the owner. Giving up a province lowers belligerence by
            // 1 but not below zero: 0.4 becomes 0.
            if (CCountry* previous = p->owner) {
                previous->belligerence -= 1.0f;
                if (previous->belligerence < 0.0f)
                    previous->belligerence = 0.0f;
            }
            p->SetOwner(receiver, 0);
        }

        CCountry* aCountry = GetCountry(aParty);
        CCountry* bCountry = GetCountry(bParty);
        if (bCountry && bCountry->diplomacy && aCountry)
            bCountry->diplomacy->GetRelation(aParty)->SetAccess(1);
        // Every machine runs this handler, so only the host gives these orders; otherwise each
        // machine would issue its own.
        if (IsHost() && aCountry) {
            if (offer->puppet_term) {
                auto* puppet = new CKVEvent232(_CKVEVT_DIPLOMATIC_EVENT_, CObjectId(kKindCountry, aParty));
                puppet->SetU32(14, kPuppetRegimeAction);
                puppet->SetU32(18, 2);
                puppet->SetU32(22, self);
                puppet->SetU32(26, aParty);
                puppet->SetU32(30, 0);
                puppet->SetId(34, kNullId);
                QueueEventBroadcast(puppet);
            }
            if (offer->disarm_term) {
                // The ids are copied first, because deleting units changes the list being walked.
                std::vector<CObjectId> unitIds;
                for (CLinkedListNode<CUnit*>* n = aCountry->units.head; n; n = n->next)
                    if (n->value)
                        unitIds.push_back(n->value->GetId());
                for (const CObjectId& unitId : unitIds)
                    aCountry->DeleteUnit(unitId, 0, kNullId);
            }
        }

        if (a.separate && b.separate) {
            // x is the attacker and y the defender, whichever of them made the offer, so the split
            // request has a fixed order.
            const bool fromAttacks = fromSide == war->attackers;
            const uint32_t x = fromAttacks ? offer->from : offer->to;
            const uint32_t y = fromAttacks ? offer->to : offer->from;
            ReturnOccupiedProvinces(x, y);
            ReturnOccupiedProvinces(y, x);
            if (CCountry* cx = GetCountry(x))
                cx->SignPeaceTreaty(y);
            if (CCountry* cy = GetCountry(y))
                cy->SignPeaceTreaty(x);
            // The war is not divided here. The host alone sends the request, so the diplomacy
            // server gets one and not one from each machine.
            if (IsHost()) {
                auto* split = new CKVEvent28C(_CKVEVT_REQUEST_SPLIT_WAR_, kDiplomacyServerId);
                split->SetId(14, war->GetId());
                split->SetU32(20, x);
                split->SetU32(24, y);
                RouteEventNow(split);
            }
            NotifyPeace(y, x);
        } else if (a.separate || b.separate) {
            // Exactly one party acts alone here, and it makes peace with the whole side of the
            // other.
            const PeaceParty& alone = a.separate ? a : b;
            const PeaceParty& whole = a.separate ? b : a;
            ConcludePeaceWithSide(alone.country, alone.side, whole.side);
        } else {
            // Each member makes peace with each enemy: sides of 2 and 3 countries make 6 pairs.
            for (uint32_t x : Members(a.side))
                for (uint32_t y : Members(b.side))
                    MakePairPeace(x, y);
            // This comes after the last use of the sides, which go with the war.
            RemoveWar(war);
        }
    }
    // The offer is looked up again because the settlement may have removed it; its term is read
    // only when it is still listed.
    if (FindListedOffer(offerId) && offer->annexation_term)
        AnnexCountry(askedId, false, false);
    DeleteOffer(offerId);
    if (CurrentMapMode == 3)
        RecolorMap(MapViewerId, 3);
    if (LocalPlayerCountry())
        LocalPlayerCountry()->RefreshInterfaceHook();
    InvalidateMap();
    UpdateAllRelationFlags();
    // Runs last, so that the units are resolved against the new owners, treaties and relation
    // flags.
    for (uint32_t id : reconcile)
        if (CCountry* c = GetCountry(id))
            c->ResolveUnitsAfterDiplomaticChange();
    return 3;
}

int32_t CCountry::OnWhitePeace(CKVEvent* event)
{
    CWar* war = FindWar(event->GetId(14));
    if (!war || !war->HasBothSides() || !GlobalData.wars.Contains(war))
        return 3;
    // Without a local country this is 0, and the tests below then count the player as outside the
    // war.
    const uint32_t player = LocalPlayerCountry() ? LocalPlayerCountry()->GetIndex() : 0;
    const bool playerAttacks = player && war->attackers->IsMember(player);
    const bool playerIn = playerAttacks || (player && war->defenders->IsMember(player));
    std::string first, second;
    // The player's own side is named first; someone outside the war reads the defenders first. The
    // names have to be gathered while the war and its sides still exist.
    AppendCountryNameList(first, playerAttacks ? war->attackers->members : war->defenders->members, 0, 0);
    AppendCountryNameList(second, playerAttacks ? war->defenders->members : war->attackers->members, 0, 0);
    CGameMessages::PostSplit3(playerIn ? 42 : 43, this, "", first.c_str(), second.c_str());
    std::vector<uint32_t> collected;
    // One copy of the defenders serves every attacker, whatever the treaties change in the side
    // meanwhile.
    const std::vector<uint32_t> defenders = Members(war->defenders);
    for (uint32_t x : Members(war->attackers)) {
        for (uint32_t y : defenders) {
            MakePairPeace(x, y);
            collected.push_back(y);
        }
        collected.push_back(x);
    }
    RemoveWar(war);
    UpdateAllRelationFlags();
    for (uint32_t id : collected)
        if (CCountry* c = GetCountry(id))
            c->ResolveUnitsAfterDiplomaticChange();
    return 3;
}

int32_t CCountry::OnPeace(CKVEvent* event)
{
    const uint32_t otherId = event->GetU32(14);
    // An id outside the country table is refused before it is used to look up a relation.
    if (!IsPeaceCountryField(otherId)) {
        LogDebug("Peace event names country %u: ignored\n", static_cast<unsigned>(otherId));
        return 3;
    }
    CCountry* other = GetCountry(otherId);
    CWar* war = diplomacy ? diplomacy->FindWarWith(otherId) : nullptr;
    if (!other || !war || !war->HasBothSides())
        return 3;
    const uint32_t self = GetIndex();
    // A war with the other country was found, so a country that is not among the attackers is
    // taken for a defender.
    CAlliance* side = war->attackers->IsMember(self) ? war->attackers : war->defenders;
    // A player on either end reads that peace was made with the opposite country; everyone else
    // gets the message with both names and the status quo as its terms.
    if (IsLocalHuman())
        CGameMessages::PostSplit3WithTarget(20, otherId, other->GetName(), other->GetName(), other->GetName(),
                                            CapitalTarget(other));
    else if (other->IsLocalHuman())
        CGameMessages::PostSplit3WithTarget(20, self, GetName(), GetName(), GetName(), CapitalTarget(this));
    else
        CGameMessages::PostSplit4WithTarget(39, otherId, other->GetName(), other->GetName(), GetName(),
                                            TextDB.GetText("PEACETERM_QUO"), CapitalTarget(other));
    // Set, only this country leaves the war; clear, every member of its side does, each in its own
    // call.
    const uint8_t onlyThis = event->GetU8(18);
    // Each departure may delete the war and its sides.
    const std::vector<uint32_t> members = Members(side);
    for (size_t i = members.size(); i-- > 0;) {
        const uint32_t x = members[i];
        if (onlyThis && x != self)
            continue;
        if (CCountry* leaving = GetCountry(x)) {
            // The flags ask for occupied provinces to be returned in both directions and for none
            // to be ceded.
            leaving->LeaveWarWith(other, true, false);
            // Leaving has moved provinces between the two, so the statistics of both are counted
            // again after each departure.
            leaving->RecountProvinceStatistics();
            other->RecountProvinceStatistics();
        }
    }
    UpdateAllRelationFlags();
    return 3;
}

// Takes this country out of the war it fights with the other, making peace with every member of
// the enemy side, not with the other alone. Only when this country stands on neither side is peace
// made with that one country and the whole war removed.
void CCountry::LeaveWarWith(CCountry* other, bool returnBoth, bool cede)
{
    if (!other || !diplomacy)
        return;
    const uint32_t self = GetIndex();
    const uint32_t otherId = other->GetIndex();
    std::vector<uint32_t> reconcile{self, otherId};
    CWar* war = diplomacy->FindWarWith(otherId);
    if (!war)
        return;
    // Ceding takes precedence over returning both ways. With both flags clear, no occupied
    // province is touched.
    auto settle = [&](uint32_t enemy) {
        if (cede) {
            ReturnOccupiedProvinces(self, enemy);
            CedeOccupiedProvinces(self, enemy);
        } else if (returnBoth) {
            ReturnOccupiedProvinces(self, enemy);
            ReturnOccupiedProvinces(enemy, self);
        }
    };
    CAlliance* own = war->attackers && war->attackers->IsMember(self)   ? war->attackers
                     : war->defenders && war->defenders->IsMember(self) ? war->defenders
                                                                         : nullptr;
    if (own) {
        CAlliance* enemySide = own == war->attackers ? war->defenders : war->attackers;
        for (uint32_t enemy : Members(enemySide)) {
            SignPeaceTreaty(enemy);
            if (CCountry* e = GetCountry(enemy))
                e->SignPeaceTreaty(self);
            settle(enemy);
            NotifyPeace(self, enemy);
            reconcile.push_back(enemy);
        }
        war->declarations.Remove(self);
        // Leadership has to be read before the country leaves the member list; the new leader is
        // then chosen from those who remain.
        const bool led = own->GetLeader() == self;
        own->members.Remove(self);
        if (led)
            own->ChooseNewLeader();
        // The war goes on while the side still has members. Once the last has left, the war is
        // deleted together with its sides, so nothing below may use them.
        if (own->members.IsEmpty())
            RemoveWar(war);
    } else {
        settle(otherId);
        NotifyPeace(self, otherId);
        RemoveWar(war);
        other->SignPeaceTreaty(self);
        SignPeaceTreaty(otherId);
    }
    // The ids were gathered along the way, so this step no longer needs the war, which may be gone
    // by now.
    for (uint32_t id : reconcile)
        if (CCountry* c = GetCountry(id))
            c->ResolveUnitsAfterDiplomaticChange();
}
