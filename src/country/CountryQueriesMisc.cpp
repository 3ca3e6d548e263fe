// Small country queries of the peace and diplomacy windows, the map, the technology window, the
// ledger and the computer opponent's espionage choices.
#include <algorithm>
#include <string>
#include <unordered_set>
#include <vector>

#include "core/Format.h"
#include "core/ObjectRegistry.h"
#include "core/TextDB.h"
#include "country/Country.h"
#include "database/DomesticPolicy.h"
#include "database/Minister.h"
#include "database/MinisterPersonality.h"
#include "database/MiscConstants.h"
#include "database/Technology.h"
#include "map/Province.h"
#include "units/Division.h"
#include "units/Unit.h"

namespace {

// ChooseMinisterTarget returns this when it finds no post to name.
constexpr int32_t kMiscPositionNone = 10;
constexpr int32_t kMiscPartisanContinent = 6;
constexpr int32_t kMiscPartisanRegions[] = {1, 5, 8, 15, 22, 26, 42, 43, 44, 59, 60, 68, 69, 78};

// Reads p without a null check, so callers test it first. It passes provinces that lie outside
// both the excluded continent and the listed regions.
bool MiscPartisanProvince(const CProvince* p)
{
    if (p->continent == kMiscPartisanContinent)
        return false;
    for (const int32_t r : kMiscPartisanRegions)
        if (p->region == r)
            return false;
    return true;
}

// Keeps each area once, so an area with many provinces is no likelier to be drawn than one with a
// single province.
void MiscAddDistinct(std::vector<int32_t>& group, int32_t area)
{
    if (std::find(group.begin(), group.end(), area) == group.end())
        group.push_back(area);
}

CMinister* MiscMinisterOf(const CDynamicReceiver* receiver)
{
    return receiver ? dynamic_cast<CMinister*>(const_cast<CDynamicReceiver*>(receiver)) : nullptr;
}

}  // namespace

const char* CCountry::GetDemandedProvincesText(uint32_t other) const
{
    // The text is shared by all countries and rebuilt on each call, so the returned pointer holds
    // good only until the next one.
    static std::string text;
    text.clear();
    const CCountry* o = GetCountry(other);
    if (!o)
        return text.c_str();
    std::vector<const CProvince*> listed;
    // Takes only provinces the other country owns now. The search in listed keeps a province that
    // is both core and claimed from being named twice.
    auto collect = [&](const CLinkedList<uint32_t>& list) {
        for (auto* n = list.head; n; n = n->next) {
            const CProvince* p = ProvinceAt(int32_t(n->value));
            if (p && p->owner == o && std::find(listed.begin(), listed.end(), p) == listed.end())
                listed.push_back(p);
        }
    };
    collect(core_provinces);
    collect(claimed_provinces);
    char line[512];
    for (size_t i = 0; i < listed.size(); ++i) {
        const char* name = listed[i]->GetName();
        FormatText(line, sizeof line, TextDB.GetText("PEACEPROV"), name ? name : "");
        text += line;
        // Two or more names to come give a comma, one gives the joining word, none gives nothing.
        // Three provinces read as A, a comma, B, the joining word, C.
        const size_t remaining = listed.size() - i - 1;
        if (remaining >= 2)
            text += ", ";
        else if (remaining == 1)
            text += TextDB.GetText("INVAND");
    }
    return text.c_str();
}

void CCountry::GetEquipmentTotals(int32_t out[37], int32_t mode) const
{
    std::fill(out, out + kEquipmentKinds, 0);
    // With this switch off no division is counted, and only the transports and escorts added at
    // the end appear.
    if (GameConstants.mod.on2[7]) {
        // A division reached through both a unit and the pool is counted once.
        std::unordered_set<const CDivision*> seen;
        auto add = [&](const CDivision* d) {
            if (!d || !seen.insert(d).second)
                return;
            // Mode 0 sums the present equipment, 1 the full and 2 the missing. Another mode adds
            // nothing.
            for (int32_t k = 0; k < kEquipmentKinds; ++k)
                out[k] += mode == 0   ? d->GetEquipment(k)
                          : mode == 1 ? d->GetFullEquipment(k)
                          : mode == 2 ? d->GetMissingEquipment(k)
                                      : 0;
        };
        for (auto* u = units.head; u; u = u->next) {
            // A unit in this country's list under another controller is left out.
            if (!u->value || u->value->GetController() != this)
                continue;
            for (auto* d = u->value->divisions.head; d; d = d->next)
                add(d->value);
        }
        for (auto* d = division_pool.head; d; d = d->next)
            if (d->value && !d->value->in_transit)
                add(d->value);
    }
    // These two are added in each mode, on top of whatever the divisions gave.
    out[25] += GetTotalTransports(GetIndex());
    out[26] += GetTotalEscorts(GetIndex());
}

// One reason is enough, and the tests run in turn. The check on GetCountry comes first because
// other later indexes the relations and o is used without a test.
bool CCountry::IsVisibleTo(uint32_t other) const
{
    if (!GetCountry(other))
        return false;
    if (other == GetIndex())
        return true;
    if (policy && policy->GetEffect(1) >= 1.0f)
        return true;
    if (IsAtWarWith(other))
        return true;
    if (diplomacy && diplomacy->relations[other].allied)
        return true;
    const CCountry* o = GetCountry(other);
    // A master id of 0 stands for none, so it is ruled out before the comparison.
    const uint32_t myMaster = diplomacy ? diplomacy->GetMasterId() : 0;
    const uint32_t theirMaster = o->GetDiplomacy() ? o->GetDiplomacy()->GetMasterId() : 0;
    return (myMaster != 0 && myMaster == other) || (theirMaster != 0 && theirMaster == GetIndex());
}

bool CCountry::MayDemandTerritory(uint32_t other) const
{
    // Without a policy the answer is no, while missing diplomacy counts as having given no
    // guarantee.
    return GetCountry(other) && policy && policy->GetEffect(2) >= 1.0f &&
           !(diplomacy && diplomacy->HasGuarantee(other));
}

bool CCountry::CanResearchApplication(const CTechApplication* application) const
{
    if (!application)
        return false;
    const CObjectId id = application->CRegisteredReceiver::GetId();
    // A removed technology is refused whatever its research state says.
    for (auto* n = removed_technologies.head; n; n = n->next)
        if (n->value == id)
            return false;
    const int32_t state = application->GetResearchState(this);
    return state == kResearchable || state == kResearchRunning;
}

int32_t CCountry::ChooseMinisterTarget(uint32_t other, plat::CRandomSource& rng) const
{
    const CCountry* o = GetCountry(other);
    if (!o)
        return kMiscPositionNone;
    int32_t best = kMiscPositionNone, bestScore = 0;
    // Posts 0 and 1 are not considered.
    for (uint32_t pos = 2; pos < uint32_t(kGovernmentPositionCount); ++pos) {
        const CMinister* current = MiscMinisterOf(o->GetMinister(pos));
        if (!current || !current->personality || current->personality->value < 1)
            return best;
        bool qualifies = false;
        for (auto* n = o->minister_pool.head; n && !qualifies; n = n->next) {
            if (n->removed || !n->value)
                continue;
            const CMinister* m = MiscMinisterOf(FindDynamicObject(n->value->minister));
            // The holder of the post does not count as a possible successor to himself.
            if (!m || m == current)
                continue;
            // A minister whose personality fits any post may stand in for one tied to this post,
            // as long as CanMinisterServe agrees.
            const bool untied = m->personality && m->personality->post == kAnyGovernmentPosition;
            if ((m->position == pos || untied) && o->CanMinisterServe(m, pos))
                qualifies = true;
        }
        if (!qualifies)
            continue;
        // The random part can outweigh the personality: a value of 5 with a draw of 3 beats a
        // value of 7 with a draw of 0. Equal scores keep the earlier post. The generator is used
        // only for posts that qualify, so a change in the tests above also shifts later draws.
        const int32_t score = current->personality->value + rng.Next() % 10;
        if (best == kMiscPositionNone || score > bestScore) {
            best = int32_t(pos);
            bestScore = score;
        }
    }
    return best;
}

int32_t CCountry::ChooseAreaInCountry(uint32_t other, plat::CRandomSource& rng) const
{
    const CCountry* o = GetCountry(other);
    if (!o)
        return 0;
    // Areas are grouped by who owns the provinces that the other country controls: this country,
    // the other one, or a third. Its own core provinces are left out.
    std::vector<int32_t> ours, theirs, thirds;
    for (auto* n = o->controlled_provinces.head; n; n = n->next) {
        const CProvince* p = ProvinceAt(int32_t(n->value));
        if (!p || !p->owner || p->IsCoreOf(o) || !MiscPartisanProvince(p))
            continue;
        if (p->owner == this)
            MiscAddDistinct(ours, p->area);
        else if (p->owner == o)
            MiscAddDistinct(theirs, p->area);
        else
            MiscAddDistinct(thirds, p->area);
    }
    // Own land under the other's control comes first, then a third country's, and the other's own
    // last. Only one group is drawn from.
    const std::vector<int32_t>& group = !ours.empty() ? ours : !thirds.empty() ? thirds : theirs;
    // This return also keeps the remainder below from dividing by zero.
    if (group.empty())
        return 0;
    return group[size_t(rng.Next()) % group.size()];
}
