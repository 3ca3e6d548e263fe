#include "ai/ministers/Ministers.h"

#include "ai/AIKing.h"
#include "ai/ministers/EconomyMinister.h"
#include "ai/ministers/ProductionMinister.h"
#include "ai/ministers/ResearchMinister.h"
#include "scenario/GameSession.h"

namespace {

void Adopt(CAIKing* king, CAIAgent* minister)
{
    minister->SetParent(king);
    king->AddChild(minister);
    minister->Start();
}

}  // namespace

void StartCountryMinisters(CAIKing* king)
{
    // The endless-war country runs its King on every machine; its ministers decide on the host alone.
    if (!king || !IsHost())
        return;
    Adopt(king, new CAIProductionMinister(king));
    Adopt(king, new CAIResearchMinister(king));
    Adopt(king, new CAIEconomyMinister(king));
}
