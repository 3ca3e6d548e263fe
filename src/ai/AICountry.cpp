#include "ai/AICountry.h"

#include "units/Unit.h"

void CAICountry::StopAI()
{
    king = kNullId;
    for (CLinkedListNode<CUnit*>* n = units.head; n; n = n->next)
        if (n->value)
            n->value->ai_agent = kNullId;
}
