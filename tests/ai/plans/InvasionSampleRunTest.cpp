// An invasion on the sample world as it stands: the computer-led U07, at war with the endless-war
// country from the start, sails the Memel Guard on its transports to the island's beach in Oestra Svealand; a seeded
// half year twice gives the same stream of requests from the first army request to the landing or the
// plan's cancellation.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <set>
#include <string>
#include <vector>

#include "ai/AICountry.h"
#include "ai/AIKing.h"
#include "ai/plans/AIInvasionPlan.h"
#include "ai/plans/AITransport.h"
#include "country/Country.h"
#include "country/CountryTable.h"
#include "engine/EventTypes.h"
#include "engine/GameTimer.h"
#include "engine/KVEvent.h"
#include "app/headless/HeadlessRun.h"
#include "map/Province.h"
#include "support/SampleWorldRun.h"
#include "support/TempDir.h"
#include "units/Unit.h"

namespace {

constexpr uint32_t kSvealand = 23;

std::vector<std::string>* Stream = nullptr;

void Add(const std::string& row) { Stream->push_back(std::to_string(Today().TotalHours()) + " " + row); }

void Note(const CKVEvent& e)
{
    const uint16_t t = e.GetType();
    if (t == _CKVEVT_UNITMOVE_ADD_DEST_)
        Add("move " + std::to_string(e.GetId(14).id) + " " + std::to_string(e.GetU16(20)) + " " +
            std::to_string(e.GetU8(22)));
    else if (t == _CKVEVT_REQUEST_MERGE_)
        Add("merge " + std::to_string(e.GetId(14).id) + " " + std::to_string(e.GetId(20).id));
}

CCountry* ByTag(const char* tag)
{
    for (uint32_t i = 0; i < static_cast<uint32_t>(kCountryTableSize); ++i)
        if (CCountry* c = GetCountry(i); c && std::strcmp(c->tag, tag) == 0)
            return c;
    return nullptr;
}

struct CRun {
    std::vector<std::string> stream;
    bool requested = false;
    bool shipped = false;
    bool ended = false;
    bool landed = false;
    bool taken = false;
};

using InvasionSampleRunTest = qvtest::SampleWorldTest;

TEST_F(InvasionSampleRunTest, ASeededHalfYearTwiceGivesTheSameInvasion)
{
    CRun runs[2];
    for (CRun& run : runs) {
        Stream = &run.stream;
        CAIKing* king = nullptr;
        CCountry* attacker = nullptr;
        CAIInvasionPlan* plan = nullptr;
        CObjectId planId;
        std::set<uint32_t> offered;
        std::string last;
        HeadlessOptions options = qvtest::RunOptions("scenarios\\sample.kvg", 180, "");
        options.seed = 5;
        // The player leads U00, idle: its computer would take Memel, U07's only province, and U07
        // would be gone.
        options.net.countryTag = "U00";
        CCountry* defender = nullptr;
        options.beforeDays = [&](const HeadlessSummary&) {
            attacker = ByTag("U07");
            defender = ByTag("ALI");
            ASSERT_TRUE(attacker && defender);
            king = GetKingOf(attacker);
            ASSERT_NE(king, nullptr);
        };
        // This stands in for the King's market: each open request gets the first free unit of its kind
        // once, and the King's own distribution never sees the plan's requests.
        options.afterFrame = [&]() {
            if (!plan) {
                if (!king || !attacker->IsAtWarWith(defender->GetIndex()))
                    return;
                Add("war");
                plan = new CAIInvasionPlan(king);
                plan->SetParent(king);
                king->AddChild(plan);
                plan->Init(GetProvince(kSvealand), nullptr);
                EXPECT_EQ(plan->target, GetProvince(kSvealand));
                plan->Start();
                planId = plan->GetId();
            }
            // An army given to the plan ashore in Oestra Svealand: it lands while its transport holds
            // it, off the plan's own list. Looked for before the plan's end: a landing on an
            // empty beach takes the province and ends the plan in the same pass.
            for (const CLinkedListNode<CUnit*>* n = attacker->units.head; n; n = n->next)
                if (n->value && !n->removed && n->value->IsLandUnit() && !n->value->carrier &&
                    n->value->province == kSvealand && offered.count(uint32_t(n->value->GetId().id)) && !run.landed) {
                    run.landed = true;
                    Add("landed " + std::to_string(n->value->GetId().id));
                }
            if (run.landed && GetProvince(kSvealand)->controller == attacker)
                run.taken = true;
            CAIAgent* alive = FindAIAgent(planId);
            if (!alive) {
                if (!run.ended)
                    Add("plan ended");
                run.ended = true;
                return;
            }
            if (!plan->IsActive()) {
                if (!run.ended)
                    Add(plan->IsCancelled() ? "plan cancelled" : "plan finished");
                run.ended = true;
                return;
            }
            // Armies up to the room of the roomiest fleet, as the King would hand them out.
            int32_t room = 0;
            for (const CLinkedListNode<CUnit*>* n = attacker->units.head; n; n = n->next)
                if (CNavalUnit* f = n->removed || !n->value ? nullptr : n->value->AsNavalUnit())
                    room = std::max(room, f->CountTransports() - f->CountTransportedDivisions());
            int32_t planned = plan->armies.CountStackingDivisions();
            for (const CLinkedListNode<CAIAgent*>* c = plan->children.head; c; c = c->next)
                if (c->value && !c->removed && c->value->GetArmyList())
                    planned += c->value->GetArmyList()->CountStackingDivisions();
            auto* armies = static_cast<CAIUnitTask*>(plan->requests[5]);
            if (armies && armies->amount > 0.0f) {
                run.requested = true;
                for (const CLinkedListNode<CUnit*>* n = attacker->units.head; n; n = n->next) {
                    CUnit* u = n->removed ? nullptr : n->value;
                    if (!u || !u->IsLandUnit() || !u->province || offered.count(uint32_t(u->GetId().id)) || !u->CanTakeOrders() ||
                        planned + u->GetCountedDivisions() > room)
                        continue;
                    offered.insert(uint32_t(u->GetId().id));
                    Add("army offered " + std::to_string(u->GetId().id) + " " +
                        std::to_string(plan->AssignArmy(u->AsLandUnit())));
                    break;
                }
            }
            for (const CLinkedListNode<CAIAgent*>* c = plan->children.head; c; c = c->next) {
                auto* transport = c->removed ? nullptr : dynamic_cast<AITransport*>(c->value);
                auto* fleets = transport ? static_cast<CAIUnitTask*>(transport->requests[6]) : nullptr;
                if (!fleets || !transport->fleets.IsEmpty())
                    continue;
                run.shipped = true;
                for (const CLinkedListNode<CUnit*>* n = attacker->units.head; n; n = n->next) {
                    CNavalUnit* f = n->removed || !n->value ? nullptr : n->value->AsNavalUnit();
                    if (!f || offered.count(uint32_t(f->GetId().id)) ||
                        f->CountTransports() - f->CountTransportedDivisions() < fleets->transports)
                        continue;
                    offered.insert(uint32_t(f->GetId().id));
                    Add("fleet offered " + std::to_string(f->GetId().id) + " " + std::to_string(transport->AssignFleet(f)));
                    break;
                }
            }
            king->ForgetPlan(plan);
            for (const CLinkedListNode<CAIAgent*>* c = plan->children.head; c; c = c->next)
                if (CAIPlan* child = c->removed || !c->value ? nullptr : c->value->AsPlan())
                    king->ForgetPlan(child);
            for (const CLinkedListNode<CAIAgent*>* c = plan->children.head; c; c = c->next)
                if (auto* transport = c->removed ? nullptr : dynamic_cast<AITransport*>(c->value)) {
                    const std::string row = "transport " + std::to_string(transport->GetId().id) + " " +
                                            std::to_string(transport->awaiting_fleet) + " " +
                                            std::to_string(transport->transfer_point ? transport->transfer_point->identifier : 0);
                    if (std::find(Stream->begin(), Stream->end(), row) == Stream->end() && last != row) {
                        last = row;
                        Add(row);
                    }
                }
        };
        RouteObserver = Note;
        const HeadlessSummary summary = RunHeadless(options);
        RouteObserver = nullptr;
        ASSERT_TRUE(summary.started);
    }
    Stream = nullptr;
    for (CRun& run : runs)
        EXPECT_TRUE(run.requested);
    EXPECT_TRUE(runs[0].shipped);
    EXPECT_EQ(runs[0].ended, runs[1].ended);
    EXPECT_EQ(runs[0].landed, runs[1].landed);
    ASSERT_EQ(runs[0].stream.size(), runs[1].stream.size());
    for (size_t i = 0; i < runs[0].stream.size(); ++i)
        ASSERT_EQ(runs[0].stream[i], runs[1].stream[i]) << "request " << i;
    // Boarded at the coast, landed in Oestra Svealand, and the plan ends with the province taken.
    std::string told;
    for (const std::string& row : runs[0].stream)
        told += row + "\n";
    EXPECT_TRUE(runs[0].landed) << told;
    EXPECT_TRUE(runs[0].ended) << told;
    EXPECT_TRUE(runs[0].taken) << told;
}

}  // namespace
