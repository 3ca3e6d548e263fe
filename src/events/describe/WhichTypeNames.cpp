/*
 * Turns which-type numbers and resource indexes into localised text by using each number as a
 * position in a key table. Both lookups check the range first and pass the key found to TextDB.
 */
#include "events/describe/WhichTypeNames.h"

#include <cstddef>

#include "core/TextDB.h"

namespace describe {
namespace {

// Position is the number itself, so inserting or reordering keys renames every later value; 3
// gives EE_US and 20 RESOURCE_MONEY.
const char* const kWhichTypeNameKeys[] = {
    "WHICH_TYPE_LAND", "WHICH_TYPE_NAVAL", "WHICH_TYPE_AIR", "EE_US", "EE_THEM", "EE_ENERGY_TO_OIL",
    "EE_OIL_TO_RARE_MATERIALS", "EE_TOTAL", "EE_SUPPLIES", "ALIGN_F", "ALIGN_C", "ALIGN_D", "EE_NOW",
    "MIN_STOCKPILE_INDUSTRY_RESOURCES", "MIN_STOCKPILE_OIL_AND_SUPPLIES", "RESOURCE_IC", "RESOURCE_OIL",
    "RESOURCE_ENERGY", "RESOURCE_RARE_MATERIALS", "RESOURCE_METAL", "RESOURCE_MONEY",
};

// The shared resource index: rare materials after metal, unlike the which-types above.
const char* const kResourceNameKeys[] = {"RESOURCE_OIL",   "RESOURCE_ENERGY", "RESOURCE_METAL",
                                     "RESOURCE_RARE_MATERIALS", "RESOURCE_MONEY", "RESOURCE_SUPPLY"};

// N is deduced from the table, so the limit follows when keys are added.
template <size_t N>
bool Inside(int32_t index, const char* const (&)[N])
{
    // The sign test comes first because a negative index would turn into a huge size_t.
    return index >= 0 && static_cast<size_t>(index) < N;
}

}  // namespace
}  // namespace describe

const char* GetWhichTypeName(int32_t whichType)
{
    using describe::kWhichTypeNameKeys;
    return describe::Inside(whichType, kWhichTypeNameKeys) ? TextDB.GetText(kWhichTypeNameKeys[whichType])
                                                           : "Unknown Which Type";
}

const char* GetResourceName(int32_t resource)
{
    using describe::kResourceNameKeys;
    return describe::Inside(resource, kResourceNameKeys) ? TextDB.GetText(kResourceNameKeys[resource]) : "";
}
