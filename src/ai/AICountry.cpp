#include "ai/AICountry.h"

#include "ai/AIAgent.h"
#include "ai/AIKing.h"
#include "ai/admiral/Admiral.h"
#include "country/ComputerOpponent.h"
#include "ai/ministers/ProductionMinister.h"
#include "ai/ministers/ResearchMinister.h"
#include "core/ObjectRegistry.h"
#include "engine/EventClasses.h"
#include "units/Development.h"
#include "units/Unit.h"

CAICountry::CAICountry() : king(new CAIKing(this)) {}

CAICountry::CAICountry(uint32_t countryIndex) : CCountry(countryIndex), king(new CAIKing(this)) {}

CAICountry::~CAICountry()
{
    delete king;
    king = nullptr;
}

int32_t CAICountry::StartAI()
{
    if (king) {
        // The identifier comes from the runtime counter: a file being read numbers its objects
        // alike on every machine, and the King exists on the host alone.
        if (king->GetId().IsNull() || king->GetId().kind == kKindUnregistered)
            king->AssignNewId();
        king->Start();
    }
    CCountry::StartAI();
    return 0;
}

int32_t CAICountry::ShutDownAI()
{
    if (king) {
        // A cancelled child may have queued its kill event; it later names no object.
        while (CLinkedListNode<CAIAgent*>* n = king->children.head) {
            CAIAgent* child = n->removed ? nullptr : n->value;
            if (!child) {
                king->children.RemoveNode(n);
                continue;
            }
            child->Cancel();
            // The King's reaction has normally taken it out of the list already.
            king->children.Remove(child);
            child->parent = nullptr;
            delete child;
        }
        king->Stop();
        delete king;
        king = nullptr;
        // Agents that ended during the tear-down wait for kills the emptied queue will never route.
        DeleteAgentsLeftBy(this);
    }
    return CCountry::ShutDownAI();
}

void CAICountry::AddManpower(float amount)
{
    const float before = manpower;
    CCountry::AddManpower(amount);
    const float gained = manpower - before;
    if (king && king->IsActive() && gained > 0.0f)
        king->AddToPool1(gained);
}

CAIKing* GetKingOf(const CCountry* country)
{
    const auto* computer = dynamic_cast<const CAICountry*>(country);
    return computer ? computer->king : nullptr;
}

void RegisterComputerOpponent()
{
    ComputerOpponent.newCountry = [](int32_t kind) -> CCountry* {
        if (kind == 0)
            return new CAICountry;
        if (kind == 5)
            return new CAIEndlessWarCountry;
        return nullptr;
    };
    ComputerOpponent.runningKing = [](const CCountry* country) {
        const CAIKing* king = GetKingOf(country);
        return king && king->IsActive() ? king->GetId() : CObjectId();
    };
    ComputerOpponent.setWarTarget = [](CCountry* country, int32_t target, float weight) {
        if (CAIKing* king = GetKingOf(country))
            king->SetWarTarget(target, weight);
    };
    ComputerOpponent.noteCivilWar = [](CCountry* country) {
        if (auto* computer = dynamic_cast<CAICountry*>(country))
            computer->civil_war = 1;
    };
    ComputerOpponent.losingBattle = [](const CUnit* unit) {
        const CAIAgent* agent = GetCommandingAgent(unit);
        return agent && agent->IsLosingBattle();
    };
    ComputerOpponent.afterNavalRound = [](Combat* battle) { AskAdmiralsAfterNavalRound(battle); };
}

namespace {
// Wherever the opponent is linked in, the world reaches it from the start.
const bool kComputerOpponentHooked = (RegisterComputerOpponent(), true);
}  // namespace

int32_t CAICountry::OnDeployToPool(CKVEvent* event)
{
    const CObjectId orderId = event ? event->GetId(20) : CObjectId();
    const auto* order = dynamic_cast<const CDevelopment*>(FindDynamicObject(orderId));
    const bool last = order && order->size - order->done == 1;
    const int32_t result = CCountry::OnDeployToPool(event);
    if (last && !FindDynamicObject(orderId))
        if (CAIProductionMinister* minister = FindProductionMinister(this))
            minister->Update();
    return result;
}

int32_t CAICountry::OnTickProgress(CKVEvent* event)
{
    const int32_t before = research_projects.GetCount();
    const int32_t result = CCountry::OnTickProgress(event);
    if (research_projects.GetCount() < before)
        if (CAIResearchMinister* minister = FindResearchMinister(this))
            minister->ChooseResearch();
    return result;
}
