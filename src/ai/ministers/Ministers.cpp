#include "ai/ministers/Ministers.h"

#include "ai/AIKing.h"
#include "ai/ministers/EconomyMinister.h"
#include "ai/ministers/ProductionMinister.h"
#include "ai/ministers/ResearchMinister.h"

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
    if (!king)
        return;
    Adopt(king, new CAIProductionMinister(king));
    Adopt(king, new CAIResearchMinister(king));
    Adopt(king, new CAIEconomyMinister(king));
}
