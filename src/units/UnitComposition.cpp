// Who stands in a stack and with what, in as much detail as the observer knows each country present.
#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "core/Format.h"
#include "core/Rounding.h"
#include "core/TextDB.h"
#include "core/TextUtilities.h"
#include "country/Country.h"
#include "country/CountryTable.h"
#include "country/diplomacy/Diplomacy.h"
#include "database/UnitDatabase.h"
#include "units/Division.h"
#include "units/Leader.h"
#include "units/Unit.h"
#include "units/UnitList.h"

namespace {

// Builds the text that tells an observing country what stands in a stack, with detail that depends
// on how well it knows each country there. A first walk of the list collects the controllers of
// the units it sees. For each controller a second walk gathers units, leading commanders and
// division counts by class, and a score then picks the form. At the top score each unit is listed
// division by division; below it come exact counts, estimated groups, rough bands or nothing. All
// pieces are appended to one shared string.
enum DivisionClass { kInfantry, kCavalry, kArmour, kFighters, kBombers, kCapital, kSquadrons, kOther, kClasses };

// Base types not listed here land in kOther. They are counted, but no summary prints that count,
// so such divisions show only in the full listing.
DivisionClass ClassOfBaseType(int32_t base)
{
    switch (base) {
    case 0: case 2: case 3: case 6: case 7: case 8: case 11: return kInfantry;
    case 1: return kCavalry;
    case 4: case 5: return kArmour;
    case 12: case 13: return kFighters;
    case 14: case 15: case 16: case 17: case 18: return kBombers;
    case 21: case 22: case 23: case 24: case 26: return kCapital;
    case 25: case 28: case 30: return kSquadrons;
    default: return kOther;
    }
}

int32_t BaseTypeOf(const CDivision& d)
{
    return d.base_type;
}

// Never returns null, so the result can go straight into a %s or serve as a format.
const char* Text(const char* key)
{
    const char* t = TextDB.GetText(key);
    return t ? t : "";
}

const char* OrEmpty(const char* text) { return text ? text : ""; }

// Texts from files go through the checked formatter; the result grows as needed.
template <class... Args>
void Append(std::string& out, const char* format, const Args&... args)
{
    // The 2048 bytes bound one formatted piece, not the whole text.
    char buffer[2048];
    FormatText(buffer, sizeof buffer, format ? format : "", args...);
    out += buffer;
}

template <class... Args>
std::string Formatted(const char* format, const Args&... args)
{
    std::string s;
    Append(s, format, args...);
    return s;
}

bool Sees(const CCountry* observer, const CUnit& u) { return !FogOfWar || u.IsVisibleTo(observer); }

// Units without a controller are grouped together under kNoCountryId.
uint32_t ControllerIdOf(const CUnit& u)
{
    const CCountry* c = u.GetController();
    return c ? c->GetIndex() : kNoCountryId;
}

// 1 when the product is above 0 but rounds to nothing.
int32_t Groups(int32_t count, float factor)
{
    // Two divisions at 0.2 give 0.4, which rounds to 0 and is reported as 1; eight give 1.6 and
    // are reported as 2; none stays 0.
    const float product = static_cast<float>(count) * factor;
    const int32_t rounded = RoundHalfEven(product);
    return rounded == 0 && product > 0.0f ? 1 : rounded;
}

// An empty name writes nothing, so callers need not test whether a leader was found.
void LeaderLine(std::string& out, const std::string& name)
{
    if (!name.empty())
        Append(out, "(%s)\n", name.c_str());
}

void CountLine(std::string& out, int32_t count, const char* one, const char* many)
{
    Append(out, "- %d %s\n", count, Text(count == 1 ? one : many));
}

void DivisionLine(std::string& out, const CDivision& d)
{
    // The newline leads instead of trailing, so each division drops below the unit's header line
    // and the last one leaves the line open.
    const std::string line = Formatted("\n- %s (%.f/%.f)", d.name.c_str(), static_cast<double>(d.strength),
                                       static_cast<double>(d.organisation));
    std::string tag = Formatted("  %s", OrEmpty(GetDivisionTypeShortName(d.type)));
    // Models count from 0 and are shown from 1: model 2 prints "-3", while model 0 gets no suffix.
    if (d.model > 0)
        Append(tag, "-%d", d.model + 1);
    // The first slot decides for all of them: when it is 0, no later brigade is printed, whatever
    // brigade_count says.
    if (d.brigade_types[0] != 0) {
        if (d.brigade_count == 1) {
            Append(tag, " / %s", OrEmpty(GetBrigadeTypeShortName(d.brigade_types[0])));
            if (d.brigade_models[0] > 0)
                Append(tag, "-%d", d.brigade_models[0] + 1);
        } else {
            tag += " / ";
            // A negative count gives no pass, and a large one stops at kBrigadeSlotCount.
            const int32_t n = std::clamp(d.brigade_count, 0, static_cast<int32_t>(kBrigadeSlotCount));
            for (int32_t i = 0; i < n; ++i) {
                if (i > 0)
                    tag += ", ";
                tag += OrEmpty(GetBrigadeTypeShortName(d.brigade_types[i]));
                if (d.brigade_models[i] > 0)
                    Append(tag, "%d", d.brigade_models[i] + 1);
            }
        }
    }
    // The leading newline of the line and the two spaces of the tag count too: 40 + 16 characters
    // stay on one line, 40 + 17 move the tag to a second.
    if (line.size() + tag.size() > 56)
        Append(out, "%s\n   --%s", line.c_str(), tag.c_str());
    else
        Append(out, "%s%s", line.c_str(), tag.c_str());
}

void UnitListing(std::string& out, const CUnit& u)
{
    const CLeader* leader = u.leader;
    if (leader)
        Append(out, "%s  (%s)  (%.f/%.f)", u.GetName(), leader->name.c_str(), static_cast<double>(u.GetTotalStrength()),
               static_cast<double>(u.GetAverageOrganisation()));
    else
        Append(out, "%s  (%.f/%.f)", u.GetName(), static_cast<double>(u.GetTotalStrength()),
               static_cast<double>(u.GetAverageOrganisation()));
    if (u.IsNavalUnit()) {
        int32_t capital = 0, screens = 0;
        for (const CLinkedListNode<CDivision*>* d = u.divisions.head; d; d = d->next) {
            // Transports count on neither side; of the rest, role 0 is a capital ship, role 2 a
            // screen, and any other role is left out.
            if (!d->value || BaseTypeOf(*d->value) == kDivisionBaseTransport)
                continue;
            const int32_t role = d->value->GetNavalRole();
            capital += role == 0;
            screens += role == 2;
        }
        out += "\n   ";
        Append(out, Text("CORE_SCREENS"), capital, screens);
    }
    if (u.IsLandUnit()) {
        // The cast is unchecked, so the IsLandUnit test has to come first.
        const float dig = static_cast<const CLandUnit&>(u).dig_in;
        if (dig > 0.0f) {
            out += "  ";
            Append(out, Text("DIGIN_MSG"), RoundHalfEven(dig));
        }
    }
    // Sorting a copy of the pointers leaves the unit's own division order untouched.
    std::vector<const CDivision*> divisions;
    for (const CLinkedListNode<CDivision*>* d = u.divisions.head; d; d = d->next)
        if (d->value)
            divisions.push_back(d->value);
    // Largest ship class first; the stable sort keeps divisions of equal class in list order.
    std::stable_sort(divisions.begin(), divisions.end(), [](const CDivision* a, const CDivision* b) {
        return a->GetShipSizeClass() > b->GetShipSizeClass();
    });
    for (const CDivision* d : divisions)
        DivisionLine(out, *d);
}

// Both countries must be non-null; the caller tests them. One matching tie is enough.
bool KnownFully(const CCountry* observer, const CCountry* c)
{
    if (c == observer)
        return true;
    const uint32_t oid = observer->GetIndex();
    if (observer->GetDiplomacy() && observer->GetDiplomacy()->IsAlliedWith(c->GetIndex()))
        return true;
    // Without the first test, two countries that both have no alliance would compare equal and
    // count as allies.
    if (observer->GetAlliance() && observer->GetAlliance() == c->GetAlliance())
        return true;
    // Index 0 is never accepted as a master, so a master id of 0 matches nobody.
    if (c->GetDiplomacy() && c->GetDiplomacy()->GetMasterId() == oid && oid != 0)
        return true;
    // The bound is tested before oid is used as an index.
    return oid < static_cast<uint32_t>(kCountryTableSize) && c->military_control[oid] != 0;
}

}  // namespace

const char* CUnitList::GetCompositionText(const CCountry* observer) const
{
    // The returned pointer refers to this one string: the next call clears and refills it, so a
    // caller that needs the text longer must copy it.
    static std::string text;
    text.clear();
    if (!observer)
        return text.c_str();
    // 1. The countries present, in the order of their first seen unit.
    std::vector<uint32_t> present;
    for (const CLinkedListNode<CUnit*>* n = head; n; n = n->next)
        if (n->value && !n->removed && Sees(observer, *n->value)) {
            const uint32_t id = ControllerIdOf(*n->value);
            if (std::find(present.begin(), present.end(), id) == present.end())
                present.push_back(id);
        }
    // The observer's own units standing alone need no country heading.
    const bool ownOnly = present.size() == 1 && present[0] == observer->GetIndex();
    for (size_t ci = 0; ci < present.size(); ++ci) {
        const CCountry* c = GetCountry(present[ci]);
        float s = c ? GetIntelligenceScore(observer, c) : 0.0f;
        // The 100 is set before land_report is added, so the sum, not the 100 itself, picks the
        // branch below.
        if (c && KnownFully(observer, c))
            s = 100.0f;
        s += observer->land_report;
        if (!ownOnly) {
            char upper[256];
            ToUpperText(c ? c->GetName() : "", upper);
            Append(text, ci == 0 ? "%s:\n" : " \n%s:\n", upper);
        }
        // 3. Its units, the best-ranked leaders, the division counts by class.
        std::vector<const CUnit*> units;
        const CLeader* armyLeader = nullptr;
        const CLeader* airLeader = nullptr;
        int32_t counts[kClasses] = {};
        for (const CLinkedListNode<CUnit*>* n = head; n; n = n->next) {
            const CUnit* u = n->value;
            // These tests must match those of the first walk; that way every country collected
            // there has at least one unit here.
            if (!u || n->removed || ControllerIdOf(*u) != present[ci] || !Sees(observer, *u))
                continue;
            units.push_back(u);
            if (const CLeader* l = u->leader) {
                // A reference to the pointer, so the assignment below updates the chosen leader
                // itself. Naval leaders compete with army leaders for the same place.
                const CLeader*& best = u->IsAirUnit() ? airLeader : armyLeader;
                // A lower rank number wins, and the first leader met keeps a tie.
                if (!best || l->rank < best->rank)
                    best = l;
            }
            for (const CLinkedListNode<CDivision*>* d = u->divisions.head; d; d = d->next)
                if (d->value)
                    ++counts[ClassOfBaseType(BaseTypeOf(*d->value))];
        }
        const std::string army = armyLeader ? armyLeader->name : std::string();
        const std::string airman = airLeader ? airLeader->name : std::string();
        const int32_t land = counts[kInfantry] + counts[kCavalry] + counts[kArmour];
        const int32_t air = counts[kFighters] + counts[kBombers];
        if (s >= 100.0f || !FogOfWar) {
            for (size_t i = 0; i < units.size(); ++i) {
                if (i > 0)
                    text += "  \n  \n";
                UnitListing(text, *units[i]);
            }
            if (ci + 1 < present.size())
                text += "\n";
        } else if (counts[kCapital] + counts[kSquadrons] > 0) {
            // With ships present the score no longer matters below 100: ship and air counts are
            // exact, and land divisions are not mentioned.
            LeaderLine(text, army);
            if (counts[kCapital] > 0)
                CountLine(text, counts[kCapital], "T_CAPITAL_SHIP", "T_CAPITAL_SHIPS");
            if (counts[kSquadrons] > 0)
                CountLine(text, counts[kSquadrons], "T_SQUADRON", "T_SQUADRONS");
            if (air > 0) {
                LeaderLine(text, airman);
                CountLine(text, air, "T_AIR_DIVISION", "T_AIR_DIVISIONS");
            }
        } else if (s < -20.0f) {
        } else if (s <= 0.0f) {
            // Scores from -20 to 0 give only a band: 3 divisions read "1-3", 4 read "> 3". Below
            // -20 the empty branch above adds nothing.
            if (land > 0)
                Append(text, land <= 3 ? "- 1-3 %s\n" : "- > 3 %s\n", Text("T_DIVISIONS"));
            if (air > 0)
                Append(text, air <= 3 ? "- 1-3 %s\n" : "- > 3 %s\n", Text("T_AIR_DIVISIONS"));
        } else if (s <= 20.0f) {
            // Nine land divisions show as 2 corps at a score of 8 (1.8 rounded) and as 3 at a
            // score of 15.
            const float factor = s <= 10.0f ? 0.2f : 0.33333334f;
            const int32_t corps = Groups(land, factor), wings = Groups(air, factor);
            if (corps > 0) {
                LeaderLine(text, army);
                Append(text, "- %d %s\n", corps, Text("T_ARMY_CORPS"));
            }
            if (wings > 0) {
                LeaderLine(text, airman);
                CountLine(text, wings, "T_AIR_WING", "T_AIR_WINGS");
            }
        } else if (s <= 40.0f) {
            // Above 20 and up to 40 the totals are exact, but not split by class.
            if (land > 0) {
                LeaderLine(text, army);
                CountLine(text, land, "T_DIVISION", "T_DIVISIONS");
            }
            if (air > 0) {
                LeaderLine(text, airman);
                CountLine(text, air, "T_AIR_DIVISION", "T_AIR_DIVISIONS");
            }
        } else {
            LeaderLine(text, army);
            static const struct {
                DivisionClass kind;
                const char* word;
            } kKinds[] = {{kInfantry, "NAME_INFANTRY"}, {kCavalry, "NAME_CAVALRY"}, {kArmour, "NAME_ARMOR"},
                          {kFighters, "NAME_FIGHTER"}, {kBombers, "T_BOMBER"}};
            for (const auto& k : kKinds) {
                // The air leader's name goes in before the first air class, even when there are no
                // fighters, so bombers alone still get it. kFighters must therefore stay ahead of
                // kBombers in the table.
                if (k.kind == kFighters)
                    LeaderLine(text, airman);
                if (counts[k.kind] > 0)
                    Append(text, "- %d %s %s\n", counts[k.kind], Text(k.word),
                           Text(counts[k.kind] == 1 ? "T_DIVISION" : "T_DIVISIONS"));
            }
        }
    }
    return text.c_str();
}
