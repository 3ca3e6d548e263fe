/*
 * Keeps a country's relation records in a table indexed by the other country's id, loads and saves
 * them as script blocks, drifts them at the start of a new game and answers questions about
 * alliances, pacts and wars. Loading parses each block into a temporary record, then copies it
 * into the slot its tag names. Alliances and expeditionary refusals are reached through the
 * owner's entry in the country table, and wars through the global war list. The object's at-war
 * flag summarises the marks in the records and has to be recounted after they change.
 */
#include "country/diplomacy/Diplomacy.h"

#include <cmath>

#include "country/CountryTable.h"
#include "country/diplomacy/DiplomaticCosts.h"
#include "country/diplomacy/Relations.h"
#include "core/Log.h"
#include "core/ScriptNode.h"
#include "core/StatementReader.h"
#include "country/diplomacy/Alliance.h"
#include "country/Country.h"
#include "country/CountryTags.h"
#include "country/war/War.h"
#include "database/DomesticPolicy.h"
#include "database/GlobalData.h"
#include "engine/EventTypes.h"
#include "engine/GameTimer.h"
#include "engine/KVEvent.h"
#include "scenario/ScenarioInfo.h"
#include "scenario/ScriptHelpers.h"

namespace {


}  // namespace


// --- The relation record ---

bool CRelation::DateCounts(const CGameDate& since)
{
    const CGameDate* now = GetCurrentGameDate();
    CGameDate span;
    (now ? *now : CGameDate()).Difference(span, since);
    // Days are ignored: 4 years 11 months gives 11 + 48 = 59 and still counts, 5 years gives 60
    // and does not.
    return span.month + 12 * span.year < 60;
}

void CRelation::CopyFrom(const CRelation& other)
{
    // The assignment overwrites the war and alliance marks too, so copying a freshly read record
    // sets them to 0.
    const uint32_t keptOwner = owner;
    *this = other;
    owner = keptOwner;
}

// The owner must be set before the call, and the tag must come before dont_want_exp_forces,
// because that field is stored in the owner's country at the index other_country holds at that
// moment. Write keeps this order by putting the tag first.
int32_t CRelation::Read(CStatementReader& reader)
{
    CLinkedList<int32_t> seen;
    for (;;) {
        const int32_t r = NextInBlock(reader);
        if (r == -1)
            return -1;
        if (r == 0)
            return 0;
        const int32_t key = reader.lhs.kind;
        reader.NoteSection(seen);
        const bool number = ValueIsNumber(reader);
        if (key == QV_KW("tag")) {
            other_country = GetCountryIdByTag(reader.rhs.text);
            if (other_country == 0 && ValidationSwitch) {
                LogDebug("\tERROR : Invalid country TAG [%s] in 'relation' section in %s, line %d.\n", reader.rhs.text,
                         reader.FileName(), reader.MessageLine());
                ++ExternalErrorCount;
            }
        } else if (key == QV_KW("value")) {
            if (number)
                value = static_cast<float>(TextToReal(reader.rhs.text));  // raw: the getters clamp
        } else if (key == QV_KW("frustration")) {
            if (number)
                frustration = static_cast<float>(TextToReal(reader.rhs.text));
        } else if (key == QV_KW("refusetrade")) {
            // Here "no" leaves the field as it is and any other word is reported, whereas for
            // trade and access everything but "yes" clears the field.
            if (ValueIsYes(reader))
                refuse_trade = 1;
            else if (reader.rhs.kind != kKeyNo)
                reader.ReportError("Illegal argument");
        } else if (key == QV_KW("trade")) {
            trade = ValueIsYes(reader) ? 1 : 0;
        } else if (key == QV_KW("non_aggression")) {
            // Derived from the treaties.
        } else if (key == QV_KW("access")) {
            military_access = ValueIsYes(reader) ? 1 : 0;
        } else if (key == QV_KW("warned") || key == QV_KW("guaranteed")) {
            if (ValueIsBlock(reader)) {
                CGameDate& d = key == QV_KW("warned") ? warned_date : date;
                d = CGameDate();
                if (d.Read(reader) == -1)
                    return -1;
                // The date has already taken its block, so the skip at the end of the loop must
                // not run for it.
                continue;
            }
        } else if (key == QV_KW("dont_want_exp_forces")) {
            if (CCountry* self = GetCountry(owner); self && other_country < static_cast<uint32_t>(kCountryTableSize))
                self->expeditionary_refusals[other_country] = ValueIsYes(reader) ? 1 : 0;
        } else {
            reader.ReportError("Relation : Unexpected field");
        }
        // A block that no branch consumed, such as one under an unknown key, is skipped whole;
        // otherwise its contents would be read as fields of this relation.
        if (ValueIsBlock(reader) && !SkipScriptBlock(reader))
            return -1;
    }
}

// A row of pairs: every country writes a relation to nearly every other.
CScriptNode* CRelation::Write() const
{
    auto* row = new CPairRowNode();
    row->AddNode(QV_KW("tag"), new CIdNode(CObjectId(kKindCountry, other_country)));
    if (value != 0.0f)
        row->AddFloat(QV_KW("value"), value);
    if (frustration != 0.0f)
        row->AddFloat(QV_KW("frustration"), frustration);
    if (refuse_trade)
        row->AddBool(QV_KW("refusetrade"), true);
    if (trade)
        row->AddBool(QV_KW("trade"), true);
    if (military_access)
        row->AddBool(QV_KW("access"), true);
    // Dates with no year set and dates that have lapsed are left out, so a warning 60 months old
    // is gone after the next save and load.
    if (warned_date.year > 0 && DateCounts(warned_date))
        row->AddNode(QV_KW("warned"), warned_date.Write());
    if (date.year > 0 && DateCounts(date))
        row->AddNode(QV_KW("guaranteed"), date.Write());
    const CCountry* self = GetCountry(owner);
    if (self && other_country < static_cast<uint32_t>(kCountryTableSize) && self->expeditionary_refusals[other_country])
        row->AddBool(QV_KW("dont_want_exp_forces"), true);
    return row;
}

// --- The diplomacy object ---

void CDiplomacy::Init()
{
    puppet_master = 0;
    // Reset touches only the id, value and frustration, so calling this on an object in use does
    // not clear trade, access or at-war marks.
    for (uint32_t i = 0; i < static_cast<uint32_t>(kCountryTableSize); ++i) {
        relations[i].owner = owner;
        relations[i].Reset(i);
    }
}

// Each record needs its own copy of the owner because its Read and Write look up the owning
// country with it.
void CDiplomacy::SetOwner(uint32_t ownerIndex)
{
    owner = ownerIndex;
    for (CRelation& r : relations)
        r.owner = ownerIndex;
}

int32_t CDiplomacy::Read(CStatementReader& reader)
{
    for (;;) {
        const int32_t r = NextInBlock(reader);
        if (r != 1)
            return 0;
        if (reader.lhs.kind != QV_KW("relation")) {
            if (ValueIsBlock(reader) && !SkipScriptBlock(reader))
                return 0;
            continue;
        }
        if (!ValueIsBlock(reader)) {
            reader.ReportError("No left curly");
            continue;
        }
        // A fresh record per block means that a second block for the same country replaces the
        // first whole instead of merging with it.
        CRelation read;
        read.owner = owner;
        const int32_t result = read.Read(reader);
        // The record is stored before the result is tested, so fields read before the input broke
        // off are kept.
        if (read.other_country < static_cast<uint32_t>(kCountryTableSize)) {
            // A read record may carry any flag.
            NoteRelationFlagsWritten();
            relations[read.other_country].CopyFrom(read);
            relations[read.other_country].owner = owner;
        }
        if (result == -1)
            return 0;
    }
}

CScriptNode* CDiplomacy::Write() const
{
    auto* block = new CBlockNode();
    for (uint32_t i = 0; i < static_cast<uint32_t>(kCountryTableSize); ++i) {
        if (!CountryTable[i])
            continue;
        const CRelation& r = relations[i];
        if (r.military_access || r.trade || r.refuse_trade || r.value != 0.0f || r.frustration != 0.0f)
            AddNodePair(block, QV_KW("relation"), r.Write());
    }
    return block;
}

int32_t CDiplomacy::HandleEvent(CKVEvent* event)
{
    if (!event || event->GetType() != _CKVEVT_GAME_STARTED_)
        return 0;
    // Recounted ahead of the saved-game test, so loaded games get the flag as well; Write does not
    // save it.
    UpdateAtWarFlag();
    // A saved game comes back with the relations it was saved with: each load would drift them again.
    if (GlobalData.scenario && GlobalData.scenario->saved)
        return 0;
    const CGameDate* now = GetCurrentGameDate();
    // The drift depends on the start day being divisible by 6: day 12 drifts, day 13 does not.
    if (!now || now->day % 6 != 0)
        return 0;
    RunStartDrift();
    return 0;
}

// Moves each record by one step, not all the way to its target. Target and averaged step come out
// the same from either side, so two existing countries that begin with equal values and both run
// this stay equal.
void CDiplomacy::RunStartDrift()
{
    // No one drifts toward the special and rebel slots: they drift toward no one, or the two records
    // of a pair would part (and a load would join them again from the other side).
    if (!IsRealCountryId(owner))
        return;
    const CCountry* self = GetCountry(owner);
    const float ownStep = PolicyEffect(self, 28);
    const int32_t ownCategory = self ? self->GetIdeology() : 0;
    for (uint32_t i = 0; i < static_cast<uint32_t>(kCountryTableSize); ++i) {
        if (!IsRealCountryId(i))
            continue;
        const CCountry* other = CountryTable[i];
        float target = 0.0f;
        float step = ownStep;
        if (other) {
            // Equal ideology gives a target of 80, a distance of 4 gives 0 and a distance of 6
            // gives -40.
            target = (4.0f - static_cast<float>(std::abs(ownCategory - other->GetIdeology()))) * 20.0f;
            step = (PolicyEffect(other, 28) + ownStep) * 0.5f;
        }
        CRelation& r = relations[i];
        const float v = r.GetValue();
        // A fall is a fixed 1, while a rise uses the policy step. Neither stops at the target:
        // with target 80 and step 1, 79.5 becomes 80.5.
        if (v > target)
            r.SetValue(v - 1.0f);
        else if (v < target)
            r.SetValue(v + step);
        // The value tested below is the one just updated. Frustration can pass zero on its way
        // down: 2 becomes -1.
        if (r.GetFrustration() > 0.0f)
            r.SetFrustration(r.GetFrustration() - 3.0f);
        else if (r.GetValue() < 0.0f)
            r.SetFrustration(r.GetFrustration() + 3.0f);
    }
}

CAlliance* CDiplomacy::GetAllianceIfMember(uint32_t countryIndex) const
{
    CCountry* self = GetCountry(owner);
    if (!self || !self->alliance || !self->alliance->IsMember(countryIndex))
        return nullptr;
    return self->alliance;
}

bool CDiplomacy::IsInAlliance() const
{
    const CCountry* self = GetCountry(owner);
    return self && self->alliance;
}

CObjectId CDiplomacy::GetAllianceId() const
{
    const CCountry* self = GetCountry(owner);
    return self && self->alliance ? self->alliance->GetId() : kNullId;
}

// The bounds test comes first, so an id outside the table answers false instead of reading past
// the array; the three queries below do the same.
bool CDiplomacy::HasMilitaryAccess(uint32_t countryIndex) const
{
    return countryIndex < static_cast<uint32_t>(kCountryTableSize) && relations[countryIndex].military_access;
}

bool CDiplomacy::HasNonAggressionPact(uint32_t countryIndex) const
{
    return countryIndex < static_cast<uint32_t>(kCountryTableSize) && relations[countryIndex].non_aggression;
}

// Reads the mark in the record, while GetAllianceIfMember asks the alliance itself, so the two
// agree only while the mark is kept in step with membership.
bool CDiplomacy::IsAlliedWith(uint32_t countryIndex) const
{
    return countryIndex < static_cast<uint32_t>(kCountryTableSize) && relations[countryIndex].allied;
}

bool CDiplomacy::HasGuarantee(uint32_t countryIndex) const
{
    return countryIndex < static_cast<uint32_t>(kCountryTableSize) && relations[countryIndex].IsGuaranteed();
}

// Counts afresh from 0, so clearing the last mark also lowers the flag. Marks toward empty table
// slots are ignored.
void CDiplomacy::UpdateAtWarFlag()
{
    at_war = 0;
    for (int32_t i = 0; i < kCountryTableSize; ++i)
        if (CountryTable[i] && relations[i].at_war)
            at_war = 1;
}

// Does not set the marks itself. A missing country, or one without a diplomacy object, is passed
// over and the other is still recounted.
void UpdatePairRelationState(uint32_t a, uint32_t b)
{
    for (uint32_t index : {a, b})
        if (CCountry* c = GetCountry(index); c && c->diplomacy)
            c->diplomacy->UpdateAtWarFlag();
}

// Searches the war list, not the at-war marks, so a mark without a matching war still gives null.
CWar* CDiplomacy::FindWarWith(uint32_t countryIndex) const
{
    for (auto* node = GlobalData.wars.head; node; node = node->next)
        if (node->value && node->value->OnOppositeSides(owner, countryIndex))
            return node->value;
    return nullptr;
}

CObjectId CDiplomacy::GetWarIdWith(uint32_t countryIndex) const
{
    const CWar* war = FindWarWith(countryIndex);
    return war ? war->GetId() : kNullId;
}

uint32_t MasterIdOf(const CCountry* country)
{
    const CDiplomacy* diplomacy = country ? country->GetDiplomacy() : nullptr;
    return diplomacy ? diplomacy->GetMasterId() : 0;
}

CCountry* MasterOf(const CCountry* country)
{
    const uint32_t master = MasterIdOf(country);
    // Id 0 is caught before the lookup, so table slot 0 is never taken for a master.
    return master == 0 ? nullptr : GetCountry(master);
}
