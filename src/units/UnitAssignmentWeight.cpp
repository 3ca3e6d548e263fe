// How much a unit weighs when leaders are handed out: the bigger formations are served first.
#include <cstdint>

#include "units/Division.h"
#include "units/Unit.h"

namespace {

// By base type, infantry (0) to transport (30); anything past the table weighs 1.
constexpr int32_t kAssignmentWeights[] = {
    2, 3, 4, 6, 6, 8, 5, 5, 5, 1,   // infantry .. garrison
    16, 1, 8, 8, 12, 8, 8, 6, 1, 0, // hq .. flying_bomb
    0, 16, 6, 8, 12, 2, 64, 8, 6, 8, // flying_rocket .. nuclear_submarine
    8,                               // transport
};
constexpr int32_t kAssignmentWeightCount = int32_t(sizeof kAssignmentWeights / sizeof kAssignmentWeights[0]);

}  // namespace

int32_t CUnit::GetAssignmentWeight() const
{
    const bool naval = IsNavalUnit();
    int32_t weight = 0;
    for (const CLinkedListNode<CDivision*>* n = divisions.head; n; n = n->next) {
        const CDivision* d = n->value;
        if (!d)
            continue;
        const int32_t type = d->base_type;
        weight += type >= 0 && type < kAssignmentWeightCount ? kAssignmentWeights[type] : 1;
        const int32_t brigades = d->CountBrigades();
        if (naval)
            weight += brigades;
        else if (brigades > 0)
            weight += 1;
    }
    return weight;
}
