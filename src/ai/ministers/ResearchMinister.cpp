// The research choice: free slots, candidates scored by the category weights, how much of the
// category is known, the year, blueprints and the preference lists; the best team for each.
#include "ai/ministers/ResearchMinister.h"

#include <algorithm>
#include <vector>

#include "ai/AICountry.h"
#include "ai/AIKing.h"
#include "country/prefs/AIPrefs.h"
#include "core/ObjectRegistry.h"
#include "country/Country.h"
#include "database/GlobalData.h"
#include "database/TechTeam.h"
#include "database/Technology.h"
#include "engine/GameTimer.h"

namespace {

// Removed nodes stay linked with a flag, so the scan has to skip them; a removed entry does not
// count as held.
bool Holds(const CLinkedList<CObjectId>& list, const CObjectId& id)
{
    for (const CLinkedListNode<CObjectId>* n = list.head; n; n = n->next)
        if (!n->removed && n->value == id)
            return true;
    return false;
}

/** The AI weights list the doctrines naval before air; the technology files the other way round. */
int32_t WeightIndex(int32_t category)
{
    if (category == kTechAirDoctrines)
        return kResearchAirDoctrines;
    if (category == kTechNavalDoctrines)
        return kResearchNavalDoctrines;
    return category;
}

// Null both for an id that is not registered and for an object of another type, so callers test
// the result.
CTechApplication* FindApplication(const CObjectId& id)
{
    return dynamic_cast<CTechApplication*>(FindRegisteredObject(id));
}

}  // namespace

void CAIResearchMinister::Start()
{
    CAIAgent::Start();
    PostAITickHours(1, 0);
}

void CAIResearchMinister::OnTimer(uint32_t)
{
    // With the technology rule off the method returns without posting again, which ends the chain
    // of wake-ups begun in Start.
    if (!GameRuleSwitches[kRuleTechnology])
        return;
    ChooseResearch();
    PostAITick(1, 0);
}

const CLinkedList<CObjectId>& CAIResearchMinister::GetPreferred() const { return country->ai_prefs.preference; }
const CLinkedList<CObjectId>& CAIResearchMinister::GetIgnored() const { return country->ai_prefs.ignore; }

// Ends without adding anything when the technology is known, deactivated or already a goal, and
// its prerequisites are then not walked either.
void CAIResearchMinister::AddGoal(const CObjectId& technology)
{
    CCountry* c = country;
    if (!c || Holds(*c->GetKnownTechnologies(), technology) || Holds(*c->GetDeactivatedTechnologies(), technology) ||
        Holds(goals, technology))
        return;
    // Added before the recursion, so prerequisites that lead back to this technology meet the
    // check above and the walk ends. If A needs B and B needs C, the goals read A, B, C.
    goals.AddTail(technology);
    if (CTechApplication* a = FindApplication(technology)) {
        for (CLinkedListNode<CObjectId>* n = a->required.head; n; n = n->next)
            if (!n->removed)
                AddGoal(n->value);
        // The alternatives all become goals, although one of them may be enough to unlock the
        // technology.
        for (CLinkedListNode<CObjectId>* n = a->orRequired.head; n; n = n->next)
            if (!n->removed)
                AddGoal(n->value);
    }
}

// Multiplies weight by category size over known count, then applies the factors. With weight 1, a
// size of 21 and 7 known, the base is 3; a blueprint makes it 15, and a place among the goals 30.
float CAIResearchMinister::ScoreCandidate(const CTechApplication& a, const float areaCount[kTechAreaCount],
                                          const float known[kTechAreaCount], int32_t year)
{
    CCountry* c = country;
    const int32_t cat = a.category >= 0 && a.category < kTechAreaCount ? a.category : 0;
    // f32 on purpose: a category with nothing known scores infinity and wins.
    float s = c->ai_prefs.research_weights[WeightIndex(cat)] * areaCount[cat] / known[cat];
    if (Holds(*c->GetBlueprints(), a.GetId()))
        s *= 5.0f;
    // Technologies of this year or earlier keep their score. One year ahead divides it by 12, two
    // years by 22, and three years by 95, so distant ones are rarely picked while others remain.
    const int32_t d = a.year - year;
    if (d > 2)
        s /= float(30 * d + 5);
    else if (d == 1 || d == 2)
        s /= float(10 * d + 2);
    if (Holds(GetPreferred(), a.GetId()))
        s *= 2.0f;
    if (Holds(goals, a.GetId()))
        s *= 2.0f;
    return s;
}

// Works in stages: find free slots, rebuild the goals, collect candidates, pair technologies with
// teams, then send the orders. It returns early when there is no free slot or no idle team, before
// the costly part.
void CAIResearchMinister::ChooseResearch()
{
    CCountry* c = country;
    if (!c)
        return;
    std::vector<int32_t> freeSlots;
    const int32_t slots = std::min(c->GetResearchSlotCount(), int32_t(kResearchSlotCount));
    for (int32_t i = 0; i < slots; ++i) {
        CObjectId held;
        c->GetResearchSlot(&held, i);
        auto* team = dynamic_cast<CTechTeam*>(FindDynamicObject(held));
        // A slot counts as free when it is empty and also when its team has no project.
        if (!team || !team->project) {
            freeSlots.push_back(i);
            // Emptied as the player's own slot order would: every machine's slot follows.
            if (team && c->MayPutTeamInSlot(CObjectId(), uint32_t(i)))
                c->SendActivateTeam(CObjectId(), uint32_t(i));
        }
    }
    if (freeSlots.empty())
        return;
    bool idleTeam = false;
    for (CLinkedListNode<CTechTeam*>* n = c->tech_teams.head; n && !idleTeam; n = n->next)
        idleTeam = n->value && !n->removed && !n->value->project && n->value->IsAvailable();
    if (!idleTeam)
        return;

    // Rebuilt on every run, so technologies learnt since the last one drop out and changes to the
    // end goals take effect.
    goals.RemoveAll();
    for (CLinkedListNode<CObjectId>* n = c->ai_prefs.endgoal.head; n; n = n->next)
        if (!n->removed)
            AddGoal(n->value);

    float areaCount[kTechAreaCount] = {};
    std::vector<CTechApplication*> candidates;
    for (int32_t k = 0; k < kTechAreaCount; ++k) {
        const CTechArea& area = TechAreaTable[k];
        const int32_t category = area.category >= 0 && area.category < kTechAreaCount ? area.category : k;
        // The extra one keeps the size above zero even for an area without applications.
        areaCount[category] = float(area.applications.GetCount() + 1);
        CLinkedList<CTechApplication*>* researchable = area.GetResearchableApplications(c);
        for (CLinkedListNode<CTechApplication*>* n = researchable->head; n; n = n->next)
            if (n->value && !Holds(GetIgnored(), n->value->GetId()))
                candidates.push_back(n->value);
        // The list was handed over by the call above and has to be deleted here.
        delete researchable;
    }
    // Counts known applications by category; this becomes the divisor in ScoreCandidate, so
    // neglected categories rise.
    float known[kTechAreaCount] = {};
    for (CLinkedListNode<CObjectId>* n = c->GetKnownTechnologies()->head; n; n = n->next)
        if (CTechApplication* a = n->removed ? nullptr : FindApplication(n->value))
            if (a->category >= 0 && a->category < kTechAreaCount)
                known[a->category] += 1.0f;

    const int32_t year = Today().year;
    std::vector<CTechTeam*> given;
    // Every team takes its slot before any project starts: the host takes a slot at once but starts a
    // project through its country server, and a client must see the two in the host's order.
    struct Choice {
        CObjectId team;
        int32_t slot;
        CObjectId technology;
    };
    std::vector<Choice> choices;
    size_t nextSlot = 0;
    while (!candidates.empty() && nextSlot < freeSlots.size()) {
        float best = 0.0f;
        CTechApplication* chosen = nullptr;
        for (size_t i = 0; i < candidates.size();) {
            CTechApplication* a = candidates[i];
            // A candidate whose state is no longer 0 is erased for good. The index stays put after
            // an erase, because the next element has moved into its place.
            if (a->GetResearchState(c) != 0) {
                candidates.erase(candidates.begin() + std::ptrdiff_t(i));
                continue;
            }
            ++i;
            const float s = ScoreCandidate(*a, areaCount, known, year);
            // The strict comparison starts from zero, so a score of zero is never chosen and the
            // earliest candidate wins a tie, including one between infinities.
            if (s > best) {
                best = s;
                chosen = a;
            }
        }
        if (!chosen)
            break;
        CTechTeam* team = nullptr;
        float bestTeam = 0.0f;
        for (CLinkedListNode<CTechTeam*>* n = c->tech_teams.head; n; n = n->next) {
            CTechTeam* t = n->removed ? nullptr : n->value;
            // Projects start after the loop, so a team chosen in an earlier round still looks
            // idle; the given list keeps it from being picked twice.
            if (!t || t->project || !t->IsAvailable() || std::find(given.begin(), given.end(), t) != given.end())
                continue;
            // A matching component outweighs ten points of skill: skill 7 with two matches scores
            // 27 and beats skill 9 with one match, at 19.
            float score = t->skill;
            for (int32_t k = 0; k < chosen->componentCount && k < kTechComponentSlots; ++k)
                if (chosen->components[k] && t->HasResearchType(chosen->components[k]->researchType))
                    score += 10.0f;
            // The first eligible team is taken whatever its score, so a low score cannot leave the
            // technology without a team.
            if (!team || score > bestTeam) {
                team = t;
                bestTeam = score;
            }
        }
        if (!team)
            break;
        const int32_t slot = freeSlots[nextSlot++];
        given.push_back(team);
        choices.push_back({team->GetId(), slot, chosen->GetId()});
        candidates.erase(std::find(candidates.begin(), candidates.end(), chosen));
        // Doubling the count halves the category's next score, which spreads the slots over
        // categories: 21 / 7 gives 3, then 21 / 14 gives 1.5. The fallback to category 0 matches
        // ScoreCandidate.
        known[chosen->category >= 0 && chosen->category < kTechAreaCount ? chosen->category : 0] *= 2.0f;
    }
    // The host's intake holds a player's slot orders to the same rule.
    std::erase_if(choices, [c](const Choice& choice) { return !c->MayPutTeamInSlot(choice.team, uint32_t(choice.slot)); });
    // A choice dropped above loses both of its orders, so no project is started for a team that
    // was refused its slot.
    for (const Choice& choice : choices)
        c->SendActivateTeam(choice.team, uint32_t(choice.slot));
    for (const Choice& choice : choices)
        c->SendStartProject(choice.technology, choice.team);
}

CAIResearchMinister* FindResearchMinister(CCountry* country)
{
    CAIKing* king = GetKingOf(country);
    if (!king)
        return nullptr;
    // Searches the King's direct children and returns the first match.
    for (CLinkedListNode<CAIAgent*>* n = king->children.head; n; n = n->next)
        if (!n->removed)
            if (auto* m = dynamic_cast<CAIResearchMinister*>(n->value))
                return m;
    return nullptr;
}
