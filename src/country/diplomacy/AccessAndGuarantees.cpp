// The country's handlers of military access, guarantees of independence and the end of puppet ties.
#include "country/Country.h"
#include "country/CountryTable.h"
#include "country/diplomacy/Diplomacy.h"
#include "engine/GameMessages.h"
#include "engine/GameTimer.h"
#include "engine/KVEvent.h"

namespace {

constexpr uint32_t kActionAskAccess = 8, kActionCancelAccess = 9, kActionRevokeAccess = 10, kActionGuarantee = 14;

/** The payer's price of the action toward the other party, taken from its money. */
void PayForAction(CCountry* payer, uint32_t action, uint32_t other)
{
    // A payer that is missing or has no diplomacy is passed over without a charge.
    if (!payer || !payer->diplomacy)
        return;
    // The cost is negated because AddMoney serves for payments too: a price of 5 adds -5.
    payer->AddMoney(-static_cast<float>(payer->diplomacy->GetDiploActionCost(action, 0, other)));
}

/** The record of `from` toward `to`, null when either side is missing. */
CRelation* AccessRecord(CCountry* from, uint32_t to)
{
    // A record that is found proves both countries exist, which lets the handlers below use the
    // other country without testing it again.
    if (!from || !from->diplomacy || !GetCountry(to))
        return nullptr;
    return from->diplomacy->GetRelation(to);
}




}  // namespace

void CCountry::SetMilitaryControl(uint32_t countryId, uint8_t value)
{
    // An id outside the table is ignored, so nothing is written past the array.
    if (countryId < static_cast<uint32_t>(kCountryTableSize))
        military_control[countryId] = value;
}

int32_t CCountry::OnExecOfferMilitaryAccess(CKVEvent*) { return 3; }

// Runs on the country that receives access; field 18 names the grantor. Access is kept in the
// receiver's record toward the grantor, and the receiver pays the price of asking.
int32_t CCountry::OnExecAcceptMilitaryAccess(CKVEvent* event)
{
    const uint32_t grantorId = event->GetU32(18);
    CCountry* grantor = GetCountry(grantorId);
    CRelation* mine = AccessRecord(this, grantorId);
    // A grantor that is not there changes nothing.
    if (!mine)
        return 3;
    mine->SetAccess(1);
    // A human receiver gets its own message; the three-part one is posted only when neither side
    // is human.
    if (IsHumanControlled())
        CGameMessages::PostSplit2(95, grantor, grantor->GetName(), grantor->GetName());
    else if (!grantor->IsHumanControlled())
        CGameMessages::PostSplit3(97, grantor, grantor->GetName(), grantor->GetName(), GetName());
    PayForAction(this, kActionAskAccess, grantorId);
    return 3;
}

// Runs on the country that asked. No record changes, but asking costs the same as when access is
// granted.
int32_t CCountry::OnExecDeclineMilitaryAccess(CKVEvent* event)
{
    const uint32_t otherId = event->GetU32(18);
    CCountry* other = GetCountry(otherId);
    if (!other || !diplomacy)
        return 3;
    if (IsHumanControlled())
        CGameMessages::PostSplit2(96, other, other->GetName(), other->GetName());
    PayForAction(this, kActionAskAccess, otherId);
    return 3;
}

// Runs on the grantor when the holder, named by field 18, gives its access up. That is why the
// other side's record is cleared and the other side pays.
int32_t CCountry::OnExecCancelMilitaryAccess(CKVEvent* event)
{
    const uint32_t otherId = event->GetU32(18);
    CCountry* other = GetCountry(otherId);
    CRelation* theirs = other ? AccessRecord(other, GetIndex()) : nullptr;
    if (!theirs)
        return 3;
    theirs->SetAccess(0);
    if (IsHumanControlled())
        CGameMessages::PostSplit2(98, other, other->GetName(), other->GetName());
    else if (!other->IsHumanControlled())
        CGameMessages::PostSplit3(99, other, other->GetName(), other->GetName(), GetName());
    PayForAction(other, kActionCancelAccess, GetIndex());
    return 3;
}

// The reverse of cancelling: this country holds the access and field 18 names the grantor
// withdrawing it. The holder's own record is cleared, and the grantor is charged.
int32_t CCountry::OnExecRevokeMilitaryAccess(CKVEvent* event)
{
    const uint32_t otherId = event->GetU32(18);
    CCountry* other = GetCountry(otherId);
    CRelation* mine = AccessRecord(this, otherId);
    // The record only vouches for this country's diplomacy, so the grantor's is tested separately
    // before anything changes.
    if (!mine || !other->diplomacy)
        return 3;
    mine->SetAccess(0);
    if (IsHumanControlled())
        CGameMessages::PostSplit2(100, other, "", other->GetName());
    else if (!other->IsHumanControlled())
        CGameMessages::PostSplit3(101, other, "", other->GetName(), GetName());
    PayForAction(other, kActionRevokeAccess, GetIndex());
    return 3;
}

// Gives the country in field 14 access to this one directly, with no price and no message.
int32_t CCountry::OnAccess(CKVEvent* event)
{
    CCountry* other = GetCountry(event->GetU32(14));
    if (CRelation* theirs = other ? AccessRecord(other, GetIndex()) : nullptr)
        theirs->SetAccess(1);
    return 3;
}

// Runs on the guaranteed country. The guarantee is kept as today's date in the guarantor's record
// toward it, and the guarantor pays.
int32_t CCountry::OnExecGuarantee(CKVEvent* event)
{
    const uint32_t guarantorId = event->GetU32(18);
    CCountry* guarantor = GetCountry(guarantorId);
    CRelation* theirs = guarantor ? AccessRecord(guarantor, GetIndex()) : nullptr;
    if (!theirs)
        return 3;
    theirs->date = Today();
    // The guaranteed side is tested first, so when both are human only message 91 is posted. With
    // no human involved, the message points to the guarantor's capital.
    if (IsHumanControlled())
        CGameMessages::PostSplit2(91, guarantor, guarantor->GetName(), guarantor->GetName());
    else if (guarantor->IsHumanControlled())
        CGameMessages::PostSplit2(92, guarantor, GetName(), GetName());
    else
        CGameMessages::PostSplit3WithTarget(93, guarantorId, "", guarantor->GetName(), GetName(),
                                            CObjectId(kKindProvince, static_cast<uint32_t>(guarantor->GetCapitalId())));
    PayForAction(guarantor, kActionGuarantee, GetIndex());
    return 3;
}

// Runs on the guarantor, so the date changed is in its own record toward the country in field 14.
int32_t CCountry::OnBreakGuarantee(CKVEvent* event)
{
    const uint32_t guaranteedId = event->GetU32(14);
    CCountry* guaranteed = GetCountry(guaranteedId);
    CRelation* mine = AccessRecord(this, guaranteedId);
    if (!mine)
        return 3;
    // Ten years back: the guarantee stops counting, and a new one may be given at once.
    CGameDate lapsed = Today();
    lapsed.year = static_cast<int16_t>(lapsed.year - 10);
    mine->date = lapsed;
    CGameMessages::PostSplit3WithTarget(94, GetIndex(), "", GetName(), guaranteed->GetName(),
                                        CObjectId(kKindProvince, static_cast<uint32_t>(GetCapitalId())));
    return 3;
}

// Runs on the puppet itself: it loses its master, and the military control marks of all countries
// are cleared, not just the master's.
int32_t CCountry::OnEndPuppet(CKVEvent*)
{
    if (diplomacy)
        diplomacy->puppet_master = 0;
    for (uint8_t& mark : military_control)
        mark = 0;
    return 3;
}

// Runs on the master, with the puppet in field 14. Only this country's control mark on the puppet
// is cleared; marks for others stay.
int32_t CCountry::OnEndMastery(CKVEvent* event)
{
    CCountry* puppet = GetCountry(event->GetU32(14));
    if (!puppet)
        return 3;
    if (puppet->diplomacy)
        puppet->diplomacy->puppet_master = 0;
    puppet->SetMilitaryControl(GetIndex(), 0);
    return 3;
}
