// A country that comes into being during play: a revolt, a liberation, a civil war or a scripted
// event sends the creation to an existing country, which builds the new one on every machine.
#include <algorithm>
#include <cstdlib>
#include <vector>

#include "core/CheatSwitches.h"
#include "core/Log.h"
#include "core/ObjectRegistry.h"
#include "country/Country.h"
#include "country/CountryFactory.h"
#include "country/CountryTags.h"
#include "country/government/Decisions.h"
#include "country/diplomacy/Diplomacy.h"
#include "country/diplomacy/Relations.h"
#include "country/war/RevoltDefinition.h"
#include "database/DomesticPolicy.h"
#include "database/GlobalData.h"
#include "database/MiscConstants.h"
#include "database/Minister.h"
#include "database/TechTeam.h"
#include "database/Technology.h"
#include "engine/EventClasses.h"
#include "engine/EventTypes.h"
#include "engine/GameMessages.h"
#include "engine/GameTimer.h"
#include "engine/KVEvent.h"
#include "events/EventAction.h"
#include "events/EventCommandExecutor.h"
#include "events/EventDatabase.h"
#include "events/ScriptedEvent.h"
#include "map/Province.h"
#include "map/ProvinceGraph.h"
#include "platform/SharedRandom.h"
#include "scenario/GameSession.h"
#include "scenario/ScenarioInfo.h"

namespace {

// Builds a new country from one event: it checks the request, creates the object, hands over
// provinces, and then adds government, diplomacy, people, technologies and stocks. Two existing
// countries take part and may differ: the one handling the event gives technologies, goods and the
// measure for spies, while the source named in the event supplies the policy sliders and may take
// dissent. Provinces come early because the tally made from them decides which technologies pass,
// how large the convoy pools are and how much stock moves. Steps that run event commands or
// schedule events are left to the host.
constexpr int32_t kMessageNewNation = 44;  // NEWNATION
// The fixed fields end here and the province ids follow, four bytes each, so the third id is read
// at 28 + 8 = 36.
constexpr int32_t kCreationHeaderBytes = 28;
const CObjectId kCreationDeactivatedTech{kKindTechnology, 15500};

struct CreationFlags {
    // Set, it copies the source's sliders unless a standard government is asked for, and lowers
    // the handling country's belligerence. It is also passed on to SetOwner.
    uint8_t transfer = 0;
    // Wins over transfer when the sliders are chosen, and replaces the country's own gov_type with
    // 4 as the ideology to look for.
    uint8_t standardGovernment = 0;
    uint8_t noDissent = 0;
};

// What the listed provinces bring: bases decide which technologies pass, ports the convoy pools.
struct CreationProvinceTally {
    bool airBase = false;
    bool navalBase = false;
    int32_t ports = 0;
    float industry = 0.0f;
};

// Teams of the new nationality working for another country leave it for the new one.
void CreationClaimTechTeams(uint32_t newId)
{
    for (CCountry* c : CountryTable) {
        if (!c)
            continue;
        // Collected first, since removing a team would disturb the list being walked.
        std::vector<CTechTeam*> leaving;
        for (CLinkedListNode<CTechTeam*>* n = c->tech_teams.head; n; n = n->next)
            if (!n->removed && n->value && n->value->origin == int32_t(newId))
                leaving.push_back(n->value);
        for (CTechTeam* team : leaving) {
            if (team->project) {
                // The running project is cancelled while the team still belongs to its old
                // country, because that country's handler has to receive the event.
                CKVEvent24 cancel(_CKVEVT_CANCEL_PROJECT_, *c->GetObjectId());
                cancel.SetId(14, team->project->GetId());
                cancel.SetU32(20, 0);
                c->HandleEvent(&cancel);
            }
            // A slot that still named the team would point at one the country no longer has.
            for (int32_t slot = 0; slot < kResearchSlotCount; ++slot)
                if (c->research_slots[slot] == team->GetId())
                    c->SetResearchSlot(slot, kNullId);
            c->tech_teams.Remove(team);
            team->country = int32_t(newId);
            // The team waits in the global pool, entered once at most, until
            // AssignTechTeamsOfCountry runs for the new country.
            if (!GlobalData.techTeams.Contains(team))
                GlobalData.techTeams.AddTail(team);
        }
    }
}

CreationProvinceTally CreationTakeProvinces(CCountry* created, const CKVEvent& event, uint32_t count, uint8_t transfer)
{
    CreationProvinceTally tally;
    bool first = true;
    for (uint32_t i = 0; i < count; ++i) {
        // Ids off the map are skipped: the event may come from a peer.
        CProvince* p = ProvinceAt(event.GetI32(kCreationHeaderBytes + 4 * int32_t(i)));
        if (!p)
            continue;
        // The first province that is on the map serves as a provisional capital. The caller
        // replaces it when the revolt definition names one the country owns.
        if (first) {
            created->capital = created->fallback_capital = int32_t(p->identifier);
            first = false;
        }
        p->SetOwner(created, transfer);
        p->unrest = 0;
        p->nationalism_date = CGameDate();
        tally.airBase = tally.airBase || p->GetAirBase();
        tally.navalBase = tally.navalBase || p->GetNavalBase();
        if (p->port_units)
            ++tally.ports;
        tally.industry += p->GetIndustrySize();
    }
    return tally;
}

// Zero and negative ids are dropped, and ids already present are not added again, so overlapping
// lists can be merged one after the other.
void CreationAddMissing(CLinkedList<uint32_t>& into, const CLinkedList<int32_t>& from)
{
    for (const CLinkedListNode<int32_t>* n = from.head; n; n = n->next)
        if (!n->removed && n->value > 0 && !into.Contains(uint32_t(n->value)))
            into.AddTail(uint32_t(n->value));
}

// Sets the sliders in one of three ways: a plain copy of the source, a random draw away from it,
// or a search for the wanted ideology. In the last two, the sliders from 2 up start at the
// source's values and move only if not allowed. A country without a policy object is left alone.
void CreationSetGovernment(CCountry* created, const CCountry* source, const CreationFlags& flags)
{
    CDomesticPolicy* policy = created->policy;
    if (!policy)
        return;
    auto sourceSlider = [&](int32_t i) { return int32_t(source->GetPolicySlider(uint32_t(i))); };
    if (flags.transfer && !flags.standardGovernment) {
        for (int32_t i = 0; i < kPolicySliderCount; ++i)
            policy->SetSlider(i, sourceSlider(i));
    } else {
        if (created->gov_type == 4 && !flags.standardGovernment) {
            // Every machine draws alike: the generator is seeded from the hour and the new id.
            plat::CSharedRandom draw(uint32_t(Today().TotalHours()), created->GetIndex(), 0);
            const int32_t s0 = sourceSlider(0);
            int32_t d = 0;
            // Draws again until the value lies at least 3 from the source's. With a source at 5,
            // only 0, 1, 2, 8 and 9 are accepted.
            do {
                d = draw.Next() % 10;
            } while (std::abs(d - s0) < 3);
            policy->SetSlider(0, d);
            const int32_t c = sourceSlider(1);
            // The second slider is mirrored, then pushed further away until the gap is 3. A source
            // at 4 gives 5, raised to 7; a source at 5 gives 4, lowered to 2. A source at 9 gives
            // 0 at once.
            int32_t a = 9 - c;
            if (a > c) {
                while (a - c < 3 && a < 10)
                    ++a;
            } else if (a < c) {
                while (c - a < 3 && a > 0)
                    --a;
            }
            policy->SetSlider(1, a);
        } else {
            const int32_t target = flags.standardGovernment ? 4 : int32_t(created->gov_type);
            // The first match counts, with the lowest first slider and then the lowest second one.
            // If no pair gives the target ideology, both stay at 9.
            int32_t dem = 9, pol = 9;
            bool found = false;
            for (int32_t d = 0; d < 10 && !found; ++d)
                for (int32_t p = 0; p < 10 && !found; ++p)
                    if (GetIdeologyAt(uint32_t(d), uint32_t(p)) == target) {
                        dem = d;
                        pol = p;
                        found = true;
                    }
            policy->SetSlider(0, dem);
            policy->SetSlider(1, pol);
        }
        for (int32_t i = 2; i < kPolicySliderCount; ++i) {
            int32_t v = sourceSlider(i);
            // Tries the source's value, then the next ones, wrapping from 9 to 0: 8, 9, 0, 1 and
            // so on. The limit of ten steps covers the whole scale and keeps the loop finite when
            // no value is allowed.
            for (int32_t steps = 0; steps < 10 && !created->CanSetPolicySlider(i, v); ++steps)
                v = v == 9 ? 0 : v + 1;
            policy->SetSlider(i, v);
        }
    }
    // Runs last so that it overrides every branch above: a slider whose rule is not open ends at
    // 0, even if it was copied.
    for (int32_t i = 0; i < kPolicySliderCount; ++i)
        if (PolicySliderRule[i].open == 0)
            policy->SetSlider(i, 0);
}

void CreationGiveMinisters(CCountry* created)
{
    const uint32_t newId = created->GetIndex();
    CLinkedList<CMinister*> found;
    GlobalData.DistributeMinisters(newId, found);
    // Ministers are loaded only when the first distribution finds none, so those already in memory
    // are not loaded a second time.
    if (found.IsEmpty()) {
        LoadMinistersOfCountry(newId);
        GlobalData.DistributeMinisters(newId, found);
    }
    for (CLinkedListNode<CMinister*>* n = found.head; n; n = n->next) {
        if (n->removed || !n->value)
            continue;
        CKVEvent26B add(_CKVEVT_ADD_MINISTER_, *created->GetObjectId(), n->value->position, n->value->GetId(), 0);
        created->HandleEvent(&add);
    }
}

bool CreationTechnologyPasses(const CTechApplication& tech, const CreationProvinceTally& tally, const bool on[4])
{
    // on[0..3]: research 10 to 13.
    if (tech.category == 6 && !on[3])
        return false;
    if (tech.category == 3 && !tally.airBase)
        return false;
    if (tech.category == 2 && !tally.navalBase)
        return false;
    // One component of a switched-off type is enough to reject the whole technology. For example,
    // a type 9 component fails it when research 11 is 0.
    for (int32_t i = 0; i < tech.componentCount; ++i) {
        const CTechComponent* component = tech.GetComponent(i);
        if (!component)
            continue;
        const int32_t type = component->researchType;
        if ((type == 9 && !on[1]) || (type == 10 && !on[2]) || (type == 6 && !on[0]))
            return false;
    }
    return true;
}

void CreationGiveTechnologies(CCountry* created, const CCountry* receiving, const CreationProvinceTally& tally)
{
    const bool on[4] = {GlobalData.misc.research[10] > 0.0f, GlobalData.misc.research[11] > 0.0f,
                        GlobalData.misc.research[12] > 0.0f, GlobalData.misc.research[13] > 0.0f};
    const bool host = IsHost();
    // The list of known technologies is filled on every machine, but their effects are run by the
    // host alone.
    for (const CLinkedListNode<CObjectId>* n = receiving->known_technologies.head; n; n = n->next) {
        if (n->removed)
            continue;
        const auto* tech = dynamic_cast<const CTechApplication*>(FindRegisteredObject(n->value));
        if (!tech || !CreationTechnologyPasses(*tech, tally, on))
            continue;
        if (!created->known_technologies.Contains(n->value))
            created->known_technologies.AddTail(n->value);
        if (host)
            ExecuteEventCommand(tech->effects.commands, created, nullptr, nullptr);
    }
    // This technology starts out deactivated only if it exists in the registry and the country did
    // not just receive it as known.
    if (FindRegisteredObject(kCreationDeactivatedTech) && !created->known_technologies.Contains(kCreationDeactivatedTech) &&
        !created->deactivated_technologies.Contains(kCreationDeactivatedTech))
        created->deactivated_technologies.AddTail(kCreationDeactivatedTech);
    const CEventDatabase* events = GlobalData.eventDatabase;
    if (!events)
        return;
    // What an invention already made by the country activates must not stay deactivated. Only the
    // first action of each invention is looked at.
    for (const CLinkedListNode<uint32_t>* n = created->inventions.head; n; n = n->next) {
        const CScriptedEvent* invention = n->removed ? nullptr : events->FindEvent(n->value);
        if (!invention || !invention->invention || !invention->actions.head || !invention->actions.head->value)
            continue;
        for (const CLinkedListNode<CEventCommand*>* c = invention->actions.head->value->commands.head; c; c = c->next)
            if (!c->removed && c->value && c->value->type == kCommandActivate)
                created->deactivated_technologies.Remove(CObjectId(kKindTechnology, uint32_t(c->value->which)));
    }
}

// A tenth of each good of the receiving country, capped, moves to the new one.
void CreationShareStocks(CCountry* created, CCountry* receiving, float industry)
{
    // All shares are worked out before anything moves, so that both countries use the same
    // figures.
    const float share[5] = {receiving->GetStockpile(kResourceSupplies) * 0.1f,
                            receiving->GetStockpile(kResourceOil) * 0.1f, receiving->GetStockpile(kResourceMetal) * 0.1f,
                            receiving->GetStockpile(kResourceEnergy) * 0.1f,
                            receiving->GetStockpile(kResourceRareMaterials) * 0.1f};
    float cap[5] = {200.0f, 0.0f, 0.0f, 0.0f, 0.0f};
    // With the switch on, metal, energy and rare materials are capped by the industry gained. If k
    // is 2 and industry 10, the caps are 20, 40 and 10, with oil at 100. Otherwise one value caps
    // all four. Supplies stop at 200 either way.
    if (GameConstants.trade.on[21]) {
        const float k = GameConstants.trade.value[8];
        cap[1] = 100.0f;
        cap[2] = k * industry;
        cap[3] = 2.0f * k * industry;
        cap[4] = 0.5f * k * industry;
    } else {
        cap[1] = cap[2] = cap[3] = cap[4] = GameConstants.trade.value[21];
    }
    float amount[5];
    // A stock of 1500 supplies gives 150; one of 3000 would give 300 and is cut to 200.
    for (int32_t i = 0; i < 5; ++i)
        amount[i] = std::min(share[i], cap[i]);
    created->AddSupplies(amount[0]);
    created->AddOil(amount[1]);
    created->AddMetal(amount[2]);
    created->AddEnergy(amount[3]);
    created->AddRareMaterials(amount[4]);
    receiving->AddSupplies(-amount[0]);
    receiving->AddOil(-amount[1]);
    receiving->AddMetal(-amount[2]);
    receiving->AddEnergy(-amount[3]);
    receiving->AddRareMaterials(-amount[4]);
}

}  // namespace

int32_t CCountry::OnCreateCountry(CKVEvent* event)
{
    if (!event)
        return 3;
    const uint32_t newId = event->GetU32(14);
    CCountry* source = GetCountry(event->GetU32(18));
    const uint32_t count = event->GetU16(26);
    // Refused unchanged: an id that is taken or not a real country, no source, or a list past the block.
    // The placeholder 163 is the console's cheat country: it comes only where cheats are allowed.
    const bool cheatCountry = newId == kSpecialCountryId && CheatsAllowed(IsMultiplayerGame());
    // The range test comes first because newId is then used as an index into the table. The last
    // test keeps the province loop inside the event's block.
    if (newId >= uint32_t(kCountryTableSize) || (!IsRealCountryId(newId) && !cheatCountry) || CountryTable[newId] ||
        !source ||
        uint32_t(kCreationHeaderBytes) + 4u * count > uint32_t(event->blockSize)) {
        LogDebug("\tERROR : Country creation refused (new id %u, source %u, %u provinces)!\n", newId,
                 event->GetU32(18), count);
        return 3;
    }
    CreationFlags flags;
    flags.transfer = event->GetU8(23);
    flags.standardGovernment = event->GetU8(24);
    flags.noDissent = event->GetU8(25);

    // Teams are claimed before the new country exists, and handed to it from the global pool
    // further down.
    LoadTechTeamsForCountry(newId);
    CreationClaimTechTeams(newId);

    CreateCountryObject(newId);
    CCountry* created = CountryTable[newId];
    if (!created)
        return 3;
    const CRevoltDefinition& definition = RevoltDefinitions[newId];
    created->regular_id = definition.regular_id;
    created->gov_type = definition.intrinsic_gov;

    const CreationProvinceTally tally = CreationTakeProvinces(created, *event, count, flags.transfer);
    // The defined capital is used only if the country really got that province; otherwise
    // EnsureCapital has to settle it.
    if (definition.capital > 0 && created->owned_provinces.Contains(uint32_t(definition.capital)))
        created->capital = created->fallback_capital = definition.capital;
    else
        created->EnsureCapital();
    // Falls by one for each province listed in the event, never below zero: 5.5 with three
    // provinces becomes 2.5, and 2 becomes 0.
    if (flags.transfer)
        belligerence = std::max(0.0f, belligerence - float(count));
    if (GlobalData.scenario)
        GlobalData.scenario->selectable.AddTail(newId);
    CreationAddMissing(created->core_provinces, definition.minimum);
    CreationAddMissing(created->core_provinces, definition.extra);
    CreationAddMissing(created->claimed_provinces, definition.claims);
    created->ChooseAIFile();

    CreationSetGovernment(created, source, flags);

    if (created->capital == 0)
        created->EnsureCapital();
    created->StartAI();
    if (CDiplomacy* diplomacy = created->GetDiplomacy())
        diplomacy->Init();
    // The other countries' entries for this id must name both partners before the flags and the
    // starting relations are worked out.
    for (CCountry* c : CountryTable) {
        if (!c || !c->GetDiplomacy())
            continue;
        if (CRelation* toward = c->GetDiplomacy()->GetRelation(newId)) {
            toward->other_country = newId;
            toward->owner = c->GetIndex();
        }
    }
    UpdateAllRelationFlags();
    CGameMessages::PostSplit3(kMessageNewNation, created, "", created->GetName(), GetName());

    CreationGiveMinisters(created);
    created->ReviewCabinet(0.0f);
    created->InitRelationsFromIdeology();
    GlobalData.AssignTechTeamsOfCountry(newId);
    // Leaders are loaded only if the country has none at this point.
    if (created->leaders.IsEmpty()) {
        LoadCountryLeaders(newId);
        GlobalData.DistributeLeadersOfCountry(newId);
    }

    CreationGiveTechnologies(created, this, tally);

    created->AddManpower(float(created->owned_provinces.GetCount()));
    if (tally.ports > 0) {
        // Ports beyond ten add nothing. Three ports give 45 transports and 13 escorts, twelve give
        // 80 and 20, and without a port the pools stay unchanged.
        const int32_t p = std::min(tally.ports, 10);
        created->transport_pool += float(5 * p + 30);
        created->escort_pool += float(p + 10);
    }
    CreationShareStocks(created, this, tally.industry);
    RecomputeGraphConnectivity();

    // Computer lead is the controller kind here, so that every machine decides alike.
    const uint32_t sourceId = source->GetIndex();
    // The source pays in dissent unless the computer leads it or the event waives it. The rise is
    // halved when the land the new country controls is worth under 4 victory points: 3 becomes
    // 1.5.
    if (!flags.noDissent && CountryControllerKind[sourceId] != kControllerComputer && source->policy) {
        float rise = source->policy->GetEffect(35);
        int32_t points = 0;
        for (const CLinkedListNode<uint32_t>* n = created->controlled_provinces.head; n; n = n->next)
            if (CProvince* p = n->removed ? nullptr : ProvinceAt(int32_t(n->value)))
                points += p->victory_points;
        if (points < 4)
            rise *= 0.5f;
        source->AddDissent(rise);
    }

    const uint32_t home = spies[GetIndex()];
    // One fewer than the handling country's own entry in its spy table, kept between 1 and 10: 0
    // to 2 give 1, 5 gives 4, and 11 or more give 10. The giver's count is not reduced here.
    const uint32_t given = home < 2 ? 1u : (home >= 11 ? 10u : home - 1u);
    for (uint32_t i = 0; i < given; ++i)
        created->AddSpy(newId);

    // Comes last, when the country is fully built, and only on the host.
    if (IsHost())
        ScheduleCountryEvents(created);
    return 3;
}
