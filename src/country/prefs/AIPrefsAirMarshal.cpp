// The air missions section of the AI preferences and its task force types.
#include <cstring>

#include "country/prefs/AIPrefsReading.h"
#include "country/prefs/AIPrefsSections.h"
#include "core/ScriptKeywords.h"
#include "engine/GameTimer.h"
#include "units/Division.h"

namespace {

using MissionType = CAIMissionTypePrefs;

using MissionWeightKey = aiprefs::MemberKey<MissionType, float>;
// Pairs each script key with the member it fills. Reading and writing both walk this table, so a
// new row is enough to support a new weight, and the order of the rows is the order in the written
// block.
const MissionWeightKey kMissionWeightKeys[] = {
    {"desiredratio", &MissionType::desiredratio},
    {"rangeweight", &MissionType::rangeweight},
    {"airkillpowerweight", &MissionType::airkillpowerweight},
    {"hardkillpowerweight", &MissionType::hardkillpowerweight},
    {"softkillpowerweight", &MissionType::softkillpowerweight},
    {"navalkillpowerweight", &MissionType::navalkillpowerweight},
    {"strategickillpowerweight", &MissionType::strategickillpowerweight},
    {"transportcapacityweight", &MissionType::transportcapacityweight},
    {"airvulnurabilityweight", &MissionType::airvulnurabilityweight},
    {"surfacevulnurabilityweight", &MissionType::surfacevulnurabilityweight},
};

// By plan type from 68; null for the nuclear strike, which no file may allow.
const char* const kPlanKeys[MissionType::kPlanTypeCount] = {
    "idle",           "rebase",      "reorganize",  "air_superiority",    "interdiction",    "ground_attack",
    "logistical_strike", "runway_cratering", "strategic_bombardment", nullptr, "installation_strike",
    "naval_strike",   "port_strike", "convoy_air_raiding", "airborne_assault", "air_supply"};

using MarshalValueKey = aiprefs::MemberKey<CAIAirMarshalPrefs, float>;
// In the writer's order.
const MarshalValueKey kMarshalValueKeys[] = {
    {"icxdayscostfactor", &CAIAirMarshalPrefs::icxdayscostfactor},
    {"manpowercostfactor", &CAIAirMarshalPrefs::manpowercostfactor},
    {"destructionriskthreashold", &CAIAirMarshalPrefs::destructionriskthreashold},
    {"airsuperioritydesirability", &CAIAirMarshalPrefs::airsuperioritydesirability},
    {"airsuperioritylosstolerance", &CAIAirMarshalPrefs::airsuperioritylosstolerance},
    {"groundattacklosstolerance", &CAIAirMarshalPrefs::groundattacklosstolerance},
    {"groundattackdesirability", &CAIAirMarshalPrefs::groundattackdesirability},
    {"interdictionlosstolerance", &CAIAirMarshalPrefs::interdictionlosstolerance},
    {"inderdictiondesirability", &CAIAirMarshalPrefs::inderdictiondesirability},
    {"logisticalstrikelosstolerance", &CAIAirMarshalPrefs::logisticalstrikelosstolerance},
    {"logisticalstrikeefficency", &CAIAirMarshalPrefs::logisticalstrikeefficency},
    {"logisticalstrikedesirability", &CAIAirMarshalPrefs::logisticalstrikedesirability},
    {"runwaycrateringlosstolerance", &CAIAirMarshalPrefs::runwaycrateringlosstolerance},
    {"runwaycrateringefficency", &CAIAirMarshalPrefs::runwaycrateringefficency},
    {"runwaycrateringdesirability", &CAIAirMarshalPrefs::runwaycrateringdesirability},
    {"strategicstriketolerance", &CAIAirMarshalPrefs::strategicstriketolerance},
    {"strategicstrikeefficency", &CAIAirMarshalPrefs::strategicstrikeefficency},
    {"strategicstrikedesirability", &CAIAirMarshalPrefs::strategicstrikedesirability},
    {"nukestriketolerance", &CAIAirMarshalPrefs::nukestriketolerance},
    {"nukestrikedesirability", &CAIAirMarshalPrefs::nukestrikedesirability},
    {"installationstriketolerance", &CAIAirMarshalPrefs::installationstriketolerance},
    {"installationstrikeefficency", &CAIAirMarshalPrefs::installationstrikeefficency},
    {"installationstrikedesirability", &CAIAirMarshalPrefs::installationstrikedesirability},
    {"navalstriketolerance", &CAIAirMarshalPrefs::navalstriketolerance},
    {"navalstrikedesirability", &CAIAirMarshalPrefs::navalstrikedesirability},
    {"portstriketolerance", &CAIAirMarshalPrefs::portstriketolerance},
    {"portstrikedesirability", &CAIAirMarshalPrefs::portstrikedesirability},
    {"convoyraidtolerance", &CAIAirMarshalPrefs::convoyraidtolerance},
    {"convoyraiddesirability", &CAIAirMarshalPrefs::convoyraiddesirability},
};

// Takes plain text and also the token kinds from 11 up to kKeywordIndexSize, apart from numbers
// and the end marker. A type's name can thus be a word that the lexer gives a kind of its own.
bool IsWordValue(const ScriptToken& token)
{
    return token.kind == kTokenText || (token.kind >= 11 && token.kind != kTokenNumber && token.kind != kTokenEnd &&
                                        token.kind < kKeywordIndexSize);
}

// The rows of the table below are filled by position, so the order of these fields must match the
// order of the numbers there. Slots of plans that a row leaves out become null.
struct DefaultType {
    const char* name;
    float ratio;
    float range, air, hard, soft, naval, strategic, transport, airVulnerability, surfaceVulnerability;
    const char* plans[6];
};

// The six ratios add up to 1.0. The huge transport weights separate transports from the rest: in
// the five combat types a single point of transport capacity costs 1000000, as much as 500 points
// of the favoured attack value bring in at 2000 each. In Airlift the same point adds 1000000.
const DefaultType kDefaultTypes[] = {
    {"Air Superiority", 0.4f, 10, 2000, 0, 0, 0, 0, -1000000, -1, 0, {"idle", "reorganize", "air_superiority"}},
    {"Soft Bombing", 0.2f, 10, 0, 0, 2000, 0, 0, -1000000, 0, -1,
     {"idle", "reorganize", "interdiction", "ground_attack"}},
    {"Hard Bombing", 0.1f, 10, 0, 2000, 0, 0, 0, -1000000, 0, -1,
     {"idle", "reorganize", "interdiction", "ground_attack"}},
    {"Strategic Bombing", 0.1f, 10, 0, 0, 0, 0, 2000, -1000000, -0.5f, -0.5f,
     {"idle", "reorganize", "logistical_strike", "runway_cratering", "strategic_bombardment", "installation_strike"}},
    {"Naval Bombing", 0.1f, 10, 0, 0, 0, 2000, 0, -1000000, 0, -1,
     {"idle", "reorganize", "naval_strike", "port_strike", "convoy_air_raiding"}},
    {"Airlift", 0.1f, 10, 0, -2000, -2000, 0, -2000, 1000000, -1, 0,
     {"idle", "reorganize", "airborne_assault", "air_supply"}},
};

// Gives the position in kPlanKeys, for example 5 for "ground_attack". The null slot is skipped
// because strcmp must not be given a null pointer. The constructor uses the result directly as an
// index, so each plan named in kDefaultTypes has to exist in kPlanKeys.
int32_t PlanIndexOf(const char* key)
{
    for (int32_t i = 0; i < MissionType::kPlanTypeCount; ++i)
        if (kPlanKeys[i] && std::strcmp(kPlanKeys[i], key) == 0)
            return i;
    return -1;
}

}  // namespace

// Reads one `taskforcetype` block. Each key is tried as the name, then as a weight, then as a
// plan, and `done` stops the search at the first match.
int32_t CAIMissionTypePrefs::Read(CStatementReader& reader)
{
    for (;;) {
        const int32_t r = reader.ReadStatement();
        if (r == 0) {
            reader.Next();
            return 0;
        }
        if (r == -1)
            return 0;
        if (r == -2)
            continue;
        // A repeated key is not reported here: the later value wins.
        const ScriptToken& v = reader.rhs;
        if (aiprefs::KeyIs(reader, "name")) {
            // The length must be below kNameSize so that the terminating zero, copied along by the
            // + 1, still fits. A name that is too long or is not a word leaves the current one in
            // place.
            if (IsWordValue(v) && std::strlen(v.text) < size_t(kNameSize))
                std::memcpy(name, v.text, std::strlen(v.text) + 1);
            continue;
        }
        bool done = false;
        for (const MissionWeightKey& k : kMissionWeightKeys)
            if (!done && aiprefs::KeyIs(reader, k.key)) {
                this->*k.member = aiprefs::Real(v);
                done = true;
            }
        // The null entry is passed over, so no key can switch that plan on. The others accept a
        // yes or no value, so a block can also turn a plan off.
        for (int32_t i = 0; i < kPlanTypeCount && !done; ++i)
            if (kPlanKeys[i] && aiprefs::KeyIs(reader, kPlanKeys[i])) {
                allowed_plans[i] = aiprefs::Bool(v);
                done = true;
            }
        if (!done) {
            reader.ReportError("ai-prefs : Unexpected field");
            return -2;
        }
    }
}

// A weighted sum in which negative weights act as penalties. With the default Air Superiority
// weights, an air attack of 5 and a range of 500 give 5 * 2000 + 500 * 10 = 15000, and an air
// vulnerability of 20 lowers that to 14980. The unnamed last parameter, the speed, has no
// influence on the result.
float CAIMissionTypePrefs::Score(const CCombatValues& v, float range, float) const
{
    // Summed in f32 in this order: another order rounds differently.
    float score = v.air_attack * airkillpowerweight;
    score += range * rangeweight;
    score += v.hard_attack * hardkillpowerweight;
    score += v.soft_attack * softkillpowerweight;
    score += v.naval_attack * navalkillpowerweight;
    score += v.strategic_attack * strategickillpowerweight;
    score += v.transport_capacity * transportcapacityweight;
    score += v.air_vulnerability * airvulnurabilityweight;
    score += v.surface_vulnerability * surfacevulnurabilityweight;
    return score;
}

// Takes the combat values from the division and leaves the sum to the other overload.
float CAIMissionTypePrefs::Score(CAirDivision& division, float range, float speed) const
{
    return Score(division.GetCombatValues(), range, speed);
}

// The weights are written in full, but of the plans only the allowed ones, each as true. A plan
// missing from the block is one that was not allowed.
CScriptNode* CAIMissionTypePrefs::Write()
{
    auto* block = new CBlockNode();
    aiprefs::AddNode(block, "name", new CStringNode(name));
    for (const MissionWeightKey& k : kMissionWeightKeys)
        aiprefs::AddFloat(block, k.key, this->*k.member);
    for (int32_t i = 0; i < kPlanTypeCount; ++i)
        if (kPlanKeys[i] && allowed_plans[i])
            aiprefs::AddBool(block, kPlanKeys[i], true);
    return block;
}

// Starts each object with the six default types, so a country whose files name no `taskforcetype`
// still has types to work with. The names are copied without a length check, so those in the table
// must stay shorter than kNameSize.
CAIAirMarshalPrefs::CAIAirMarshalPrefs()
{
    for (const DefaultType& d : kDefaultTypes) {
        auto* type = new CAIMissionTypePrefs();
        std::memcpy(type->name, d.name, std::strlen(d.name) + 1);
        type->desiredratio = d.ratio;
        type->rangeweight = d.range;
        type->airkillpowerweight = d.air;
        type->hardkillpowerweight = d.hard;
        type->softkillpowerweight = d.soft;
        type->navalkillpowerweight = d.naval;
        type->strategickillpowerweight = d.strategic;
        type->transportcapacityweight = d.transport;
        type->airvulnurabilityweight = d.airVulnerability;
        type->surfacevulnurabilityweight = d.surfaceVulnerability;
        for (const char* plan : d.plans)
            if (plan)
                type->allowed_plans[PlanIndexOf(plan)] = 1;
        types.AddTail(type);
    }
}

// The first `taskforcetype` of a call empties the list, and the following ones add to it. A block
// with two types therefore leaves exactly two, not the six defaults plus two, while a block with
// none keeps the types already there.
int32_t CAIAirMarshalPrefs::Read(CStatementReader& reader)
{
    CLinkedList<int32_t> seen;
    bool typesRead = false;
    for (;;) {
        const int32_t r = reader.ReadStatement();
        if (r == 0) {
            reader.Next();
            return 0;
        }
        if (r == -1)
            return 0;
        if (r == -2)
            continue;
        if (aiprefs::KeyIs(reader, "taskforcetype")) {
            if (!typesRead)
                types.RemoveAll();
            typesRead = true;
            auto* type = new CAIMissionTypePrefs();
            type->Read(reader);
            types.AddTail(type);
            // The game timer may not exist yet when preferences are read; change_date then keeps
            // its earlier value.
            if (GameTimer)
                change_date = GameTimer->date;
            continue;
        }
        // Placed after the `taskforcetype` branch because that key is meant to occur many times in
        // a block, whereas the keys from here on are noted as seen.
        reader.NoteSection(seen);
        bool done = false;
        for (const MarshalValueKey& k : kMarshalValueKeys)
            if (!done && aiprefs::KeyIs(reader, k.key)) {
                this->*k.member = aiprefs::Real(reader.rhs);
                done = true;
            }
        if (done)
            continue;
        if (aiprefs::KeyIs(reader, "min_mission_strength_org")) {
            // Scripts give a share and the member holds a percentage: 0.3 is stored as 30. Write
            // multiplies by 0.01 to get back to 0.3, so the two factors must be changed together.
            min_mission_strength_org = aiprefs::Real(reader.rhs) * 100.0f;
        } else {
            reader.ReportError("ai-prefs : Unexpected field");
            return -2;
        }
    }
}

// The types come last and in list order, so reading the block back rebuilds them in the same
// order.
CScriptNode* CAIAirMarshalPrefs::Write()
{
    auto* block = new CBlockNode();
    for (const MarshalValueKey& k : kMarshalValueKeys)
        aiprefs::AddFloat(block, k.key, this->*k.member);
    aiprefs::AddFloat(block, "min_mission_strength_org", min_mission_strength_org * 0.01f);
    for (auto* node = types.head; node; node = node->next)
        aiprefs::AddNode(block, "taskforcetype", node->value->Write());
    return block;
}
