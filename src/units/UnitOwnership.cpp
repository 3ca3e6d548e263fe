// Who owns and controls a unit, its retreat and exile flags, its supply and the marks of its counter.
#include <algorithm>
#include <string>
#include <vector>

#include "combat/LeaderServer.h"
#include "core/Format.h"
#include "core/TextDB.h"
#include "country/Country.h"
#include "country/CountryTable.h"
#include "country/diplomacy/Diplomacy.h"
#include "database/MiscConstants.h"
#include "engine/GameMessages.h"
#include "map/GraphNode.h"
#include "map/Province.h"
#include "platform/SharedRandom.h"
#include "units/Division.h"
#include "units/Equipment.h"
#include "units/EquipmentListText.h"
#include "units/Unit.h"

namespace {

// Ids are unsigned here but ProvinceAt takes a signed one. An id such as 0xFFFFFFFF would turn
// into -1, so the upper half of the range gives null before the cast.
CProvince* OwnershipProvinceAt(uint32_t id)
{
    return id <= 0x7fffffffu ? ProvinceAt(static_cast<int32_t>(id)) : nullptr;
}

/** A country led by the local human player or under the local player's military control. */
bool IsWatchedCountry(const CCountry* country)
{
    return country && (country->IsLocalHuman() || country->IsUnderMilitaryControl());
}

// The message calls take plain C strings, so a missing country or name becomes an empty text
// instead of a null pointer.
const char* OwnershipName(const CCountry* country)
{
    const char* name = country ? country->GetName() : nullptr;
    return name ? name : "";
}

const char* OwnershipName(const CProvince* province)
{
    const char* name = province ? province->GetName() : nullptr;
    return name ? name : "";
}

/** The pending counts under a header key, one line key per kind. */
std::string OwnershipLossSummary(const int32_t (&counts)[kEquipmentKinds], const char* headerKey, const char* lineKey)
{
    // The header is returned even when no count is positive. The line text serves as a format
    // string and must take the equipment name first and the count second.
    std::string text = TextDB.GetText(headerKey);
    const std::string line = TextDB.GetText(lineKey);
    for (int32_t k = 0; k < kEquipmentKinds; ++k)
        if (counts[k] > 0) {
            char out[512];
            FormatText(out, sizeof out, line.c_str(), GetEquipmentName(k), counts[k]);
            text += out;
        }
    return text;
}

}  // namespace

// Null both for a unit that is not carried and for one whose carrier is not a fleet, so callers
// can test the result alone.
CNavalUnit* CUnit::GetCarryingFleet() const
{
    return carrier ? carrier->AsNavalUnit() : nullptr;
}

CAirUnit* CUnit::GetCarryingAirUnit() const
{
    return carrier ? carrier->AsAirUnit() : nullptr;
}

// The result points at the province's own list, not a copy: changes made through it change the
// stack. Null when the unit's province id finds no province.
CUnitList* CUnit::GetStackList()
{
    CProvince* here = OwnershipProvinceAt(province);
    return here ? &here->units : nullptr;
}

bool CUnit::HasHQDivision() const
{
    // Every live division of base type hq is counted: with none, no list holds one.
    if (CDivisionBaseType::HQCount() == 0)
        return false;
    for (const CLinkedListNode<CDivision*>* n = divisions.head; n; n = n->next)
        if (n->value && n->value->base_type == 10)
            return true;
    return false;
}

// --- Owner ---

CCountry* CUnit::SetOwner(CCountry* country)
{
    NoteLeaderInputs(this);
    // The range test comes first and guards the table index. An id that names no country is reset
    // here, before UpdateFlagSprite asks for the controller.
    if (controllerId >= static_cast<uint32_t>(kCountryTableSize) || !CountryTable[controllerId])
        controllerId = kNoCountryId;
    owner = country;
    // A null country clears the owner of the unit and, below, of its divisions; the default
    // leader, the flag and ownerId keep their values.
    if (country) {
        defaultLeader.SetCountry(country);
        defaultLeader.rank = 25;
        // A name for show: seeded from the unit and its country, so that the game's generator does
        // not move and every machine names it alike.
        const uint32_t seed =
            uint32_t(plat::CSharedRandom(plat::SharedSeed(0, country->GetIndex(), GetId().id)).Next()) + 1u;
        // The added 1 turns a draw of 0 into seed 1. The same unit under the same country gets the
        // same name again, while another country gives another seed input.
        defaultLeader.name = GetRandomLeaderName(country->GetIndex(), seed);
        // Leader categories follow the unit's kind: 0 for land, 1 for naval, 2 for air.
        defaultLeader.SetCategory(IsNavalUnit() ? 1 : IsAirUnit() ? 2 : 0);
        if (leader)
            leader->SetCountry(country);
        RefreshCounter();
        UpdateFlagSprite();
        ownerId = country->GetIndex();
    }
    // Each division holds its own owner pointer, which has to follow the unit's, also when the new
    // owner is null.
    for (CLinkedListNode<CDivision*>* n = divisions.head; n; n = n->next)
        if (n->value)
            n->value->owner = country;
    force_inputs_changed = 1;
    return country;
}

// --- Retreat, exile and the flag ---

bool CUnit::IsShowingExiledFlag() const
{
    // Battle and retreat take precedence over exile: an exiled unit shows its controller's flag or
    // the retreat flag until both are over.
    return exiled && !currentCombat && combats.IsEmpty() && !retreating;
}

// Chooses between the exile and the controller's flag; the retreat picture comes from
// ShowRetreatFlag. The exile picture needs no country, so flagCountryId is left as it was.
// CUnitMarks::Refresh later loads the picture chosen here.
void CUnit::UpdateFlagSprite()
{
    if (IsShowingExiledFlag()) {
        flagPicture = kFlagExiled;
        return;
    }
    flagPicture = kFlagOfController;
    const CCountry* shown = GetController();
    flagCountryId = shown ? shown->GetIndex() : kNoCountryId;
}

void CUnit::ShowRetreatFlag()
{
    retreating = 1;
    flagPicture = kFlagRetreat;
}

void CUnit::StartRetreat(uint32_t)
{
    // A repeated call ends here, so a mission given during the retreat is not wiped.
    if (retreating)
        return;
    ShowRetreatFlag();
    // A land unit drops whatever mission it has; fleets and air groups drop an attack and keep
    // other missions.
    if (IsLandUnit() || mission.type == MISSION_ATTACK)
        mission.Set(MISSION_NONE, static_cast<int32_t>(province), 0.02f, 1, 0, CGameDate(), CGameDate(), -1, 0, 1, 0,
                    -1.0f, 1);
}

// --- Supply ---

bool CUnit::IsInSupply(const CKeptSupplyRoute* kept) const
{
    // Units of the country with the highest id count as supplied wherever they are, provided the
    // owner is set.
    if (ownerId == kHighestCountryId && owner)
        return true;
    // Carried units first by their carrier, which most have not: the kind is asked once otherwise.
    const bool land = IsLandUnit();
    // A carried land unit counts as supplied on any carrier, an air group just on a naval one. An
    // air group with another carrier goes on to the test of its base.
    if (carrier && (land || (IsAirUnit() && carrier->IsNavalUnit())))
        return true;
    // Land units draw supply where they stand, fleets and air groups at their base.
    const CProvince* p = OwnershipProvinceAt(land ? province : base);
    if (!p || !owner)
        return false;
    // A kept route made for this owner and province, with its entry already asked, answers through
    // that entry. Otherwise HasSupplyIn is asked. A no from either does not settle the matter: the
    // controller and the neighbours may still supply the unit.
    if (kept && kept->Holds(owner, p) && kept->route.entryAsked ? p->CanBeSuppliedThrough(owner, kept->route.entryId)
                                                                : owner->HasSupplyIn(p))
        return true;
    const CCountry* controller = GetController();
    if (controller && controller != owner && controller->HasSupplyIn(p))
        return true;
    // The neighbouring provinces below can help just a unit that has a battle in its list.
    if (combats.IsEmpty())
        return false;
    for (const CNeighbourRecord& r : p->neighbours) {
        const CProvince* n = NeighbourOf(r);
        if (!n || !n->controller)
            continue;
        const CCountry* holder = n->controller;
        // A neighbour held by the owner helps if it connects to the owner's capital and the
        // country owning it has supplies in stock, or if the main port of its network holds a
        // supply pool. One held by an ally helps if it connects to that ally's capital and the
        // ally has stock.
        if (holder == owner) {
            if (n->graph_node && n->graph_node == owner->GetCapitalGraphNode() && n->owner &&
                n->owner->GetStockpile(kResourceSupplies) > 0.0f)
                return true;
            // Reached also when the capital test above failed, so a cut-off network can still
            // supply from its port depot.
            if (n->graph_node) {
                const CProvince* depot = OwnershipProvinceAt(static_cast<uint32_t>(n->graph_node->main_port));
                if (depot && depot->supply_pool > 0.0f)
                    return true;
            }
        } else if (holder->GetDiplomacy() && holder->GetDiplomacy()->GetRelation(owner->GetIndex()) &&
                   holder->GetDiplomacy()->GetRelation(owner->GetIndex())->allied && n->graph_node &&
                   n->graph_node == holder->GetCapitalGraphNode() && holder->GetStockpile(kResourceSupplies) > 0.0f) {
            return true;
        }
    }
    return false;
}

// --- Status bar ---

void CUnit::UpdateStatusBars()
{
    // Averages strength for the bar's length and organisation for its colour step. Two divisions
    // with strengths 100 and 50 and organisation 30 of 60 and 60 of 60 give 75 and (0.5 + 1) / 2 =
    // 0.75, so value 75 and step 1.
    float strengthSum = 0.0f, ratioSum = 0.0f;
    const int32_t n = divisions.GetCount();
    for (const CLinkedListNode<CDivision*>* d = divisions.head; d; d = d->next) {
        if (!d->value)
            continue;
        strengthSum += d->value->strength;
        // A maximum of 0 from data adds nothing rather than a NaN.
        const float most = d->value->GetMaxOrganisation();
        if (most > 0.0f)
            ratioSum += d->value->organisation / most;
    }
    // A unit without divisions avoids the division by zero and ends with value 0 and step 4.
    const float s = n > 0 ? std::min(strengthSum / static_cast<float>(n), 100.0f) : 0.0f;
    const float r = n > 0 ? ratioSum / static_cast<float>(n) : 0.0f;
    // Steps rise as organisation falls. The bounds are strict, so a ratio of exactly 0.8f falls
    // into step 1.
    statusBarStep = r > 0.8f ? 0 : r > 0.6f ? 1 : r > 0.4f ? 2 : r > 0.2f ? 3 : 4;
    statusBarValue = static_cast<int32_t>(s);
}

// --- Equipment texts and loss reports ---

namespace {

/** The equipment lines over the divisions of some units, in the player's style. */
void OwnershipEquipmentText(std::string& text, const CUnit* const* units, size_t count)
{
    // The callers reuse one string, so it is emptied before the early returns; otherwise a
    // disabled list or an unknown style would show the text of the previous call.
    text.clear();
    if (!GameConstants.mod.on2[7])
        return;
    int32_t present[kEquipmentKinds] = {}, nominal[kEquipmentKinds] = {}, missing[kEquipmentKinds] = {};
    for (size_t i = 0; i < count; ++i)
        for (const CLinkedListNode<CDivision*>* d = units[i] ? units[i]->divisions.head : nullptr; d; d = d->next)
            if (d->value)
                for (int32_t k = 0; k < kEquipmentKinds; ++k) {
                    // A division with none of a kind adds nothing to that kind's nominal or
                    // missing total either. One division with 10 of 20 and another with 0 of 20
                    // report 10 present and 20 nominal, not 40.
                    if (d->value->equipment[k] <= 0)
                        continue;
                    present[k] += d->value->GetEquipment(k);
                    nominal[k] += d->value->GetFullEquipment(k);
                    missing[k] += d->value->GetMissingEquipment(k);
                }
    const int32_t s = GetEquipmentListStyle();
    if (s < 0 || s > 2)
        return;
    char key[40];
    FormatText(key, sizeof key, "EQUIPMENT_LIST_TEXT_STYLE_%d", s);
    const std::string line = TextDB.GetText(key);
    bool first = true;
    for (int32_t k = 0; k < kEquipmentKinds; ++k) {
        if (present[k] <= 0)
            continue;
        // The header waits for the first kind with something present, so a unit without equipment
        // yields an empty text.
        if (first) {
            first = false;
            char header[40];
            FormatText(header, sizeof header, "EQUIPMENT_LIST_HEADER_STYLE_%d", s);
            text += TextDB.GetText(header);
        }
        char out[512];
        // Each style passes one more number than the one before: present, then nominal, then
        // missing. The database line of a style must take its arguments in this order.
        if (s == 0)
            FormatText(out, sizeof out, line.c_str(), GetEquipmentName(k), present[k]);
        else if (s == 1)
            FormatText(out, sizeof out, line.c_str(), GetEquipmentName(k), present[k], nominal[k]);
        else
            FormatText(out, sizeof out, line.c_str(), GetEquipmentName(k), present[k], nominal[k], missing[k]);
        text += out;
    }
}

}  // namespace

const char* CUnit::GetEquipmentListText() const
{
    // One buffer serves every unit: the pointer returned is good until the next call, for
    // whichever unit. The list version below has a separate buffer.
    static std::string text;
    const CUnit* self = this;
    OwnershipEquipmentText(text, &self, 1);
    return text.c_str();
}

const char* CUnitList::GetEquipmentListText() const
{
    static std::string text;
    std::vector<const CUnit*> units;
    // Nodes marked removed can still be linked in the list, so they are skipped here and their
    // units do not enter the totals.
    for (const CLinkedListNode<CUnit*>* n = head; n; n = n->next)
        if (n->value && !n->removed)
            units.push_back(n->value);
    OwnershipEquipmentText(text, units.data(), units.size());
    return text.c_str();
}

void CUnit::AddEquipmentLosses(const int32_t (&counts)[kEquipmentKinds])
{
    // Losses add up over several calls until ReportEquipmentLosses clears them. Kinds with a count
    // of 0 or less change nothing, and without a positive count no report becomes pending.
    for (int32_t k = 0; k < kEquipmentKinds; ++k)
        if (counts[k] > 0) {
            equipmentLosses[k] += counts[k];
            lossReportPending = 1;
        }
}

// Picks the message number from the loss kind and from who is watched; 0 means that nothing is
// posted. It changes no state, so it can be asked ahead of the report.
int32_t CUnit::GetLossReportMessage(uint32_t reason) const
{
    if (!GameConstants.mod.on2[7] || !lossReportPending)
        return 0;
    const CProvince* p = OwnershipProvinceAt(province);
    const CCountry* holder = p ? p->controller : nullptr;
    switch (lossReportKind) {
    case 3:
        // The owner is tested before the holder: if both are watched the result is 133. With no
        // holder, a watched owner's loss falls through to 151, for which ReportEquipmentLosses
        // posts nothing unless it finds a holder.
        if (holder && IsWatchedCountry(owner))
            return 133;
        if (IsWatchedCountry(holder))
            return 134;
        return 151;
    case 5: return IsWatchedCountry(owner) ? 144 : 0;
    case 6:
        if (!IsWatchedCountry(owner))
            return 0;
        // Among the losses of kind 6, reason 61 alone selects 138; every other reason gives 137.
        return reason == 61 ? 138 : 137;
    case 8: return IsWatchedCountry(owner) ? 139 : 0;
    default: return 0;
    }
}

void CUnit::ReportEquipmentLosses(uint32_t argument)
{
    // Leaving here keeps the counts and the pending mark as they are; the reset at the end is not
    // reached.
    if (!GameConstants.mod.on2[7] || !lossReportPending)
        return;
    const int32_t number = GetLossReportMessage(argument);
    // A carried army is lost where its carrier is.
    const CProvince* p = OwnershipProvinceAt(carrier && province == 0 ? carrier->province : province);
    const CCountry* holder = p ? p->controller : nullptr;
    // The message points at the province of the loss, with id 0 when none was found.
    const CObjectId target(4, p ? p->identifier : 0);
    const std::string taken = OwnershipLossSummary(equipmentLosses, "LOSSES_TAKEN_HEADER", "LOSSES_TAKEN_LINE");
    switch (number) {
    case 133:
        CGameMessages::PostSplit5WithTarget(number, ownerId, "", GetName(), OwnershipName(holder), OwnershipName(p),
                                            taken.c_str(), target);
        break;
    case 134:
        // Messages 134 and 151 go to the country controlling the province, the others to the
        // unit's owner. The text keys differ accordingly, as the receiver reads about someone
        // else's losses.
        CGameMessages::PostSplit4WithTarget(
            number, holder->GetIndex(), "", OwnershipName(p), OwnershipName(owner),
            OwnershipLossSummary(equipmentLosses, "LOSSES_NEUTRAL_HEADER", "LOSSES_NEUTRAL_LINE").c_str(), target);
        break;
    case 151:
        if (holder)
            CGameMessages::PostSplit5WithTarget(
                number, holder->GetIndex(), "", OwnershipName(holder), OwnershipName(p), OwnershipName(owner),
                OwnershipLossSummary(equipmentLosses, "LOSSES_INFLICTED_HEADER", "LOSSES_INFLICTED_LINE").c_str(), target);
        break;
    case 144:
        CGameMessages::PostSplit5WithTarget(number, ownerId, "", GetName(), OwnershipName(p), OwnershipName(holder),
                                            taken.c_str(), target);
        break;
    case 137:
    case 138:
        // The message is posted either way; modLevel4 decides whether it lists the losses. Message
        // 139 below depends on modLevel3 in the same manner.
        CGameMessages::PostSplit4WithTarget(number, ownerId, "", GetName(), OwnershipName(p),
                                            GameConstants.modLevel4 ? taken.c_str() : "", target);
        break;
    case 139:
        CGameMessages::PostSplit4WithTarget(number, ownerId, "", GetName(), OwnershipName(p),
                                            GameConstants.modLevel3 ? taken.c_str() : "", target);
        break;
    default: break;
    }
    // Runs also when the number was 0 and nothing was posted, so losses nobody watches do not pile
    // up into a later report. It has to follow the switch, whose texts are built from these
    // counts.
    std::fill(std::begin(equipmentLosses), std::end(equipmentLosses), 0);
    lossReportKind = 0;
    lossReportPending = 0;
}
