/*
 * Collects the names to show first and joins them afterwards, because the word before the last
 * name can be placed only once the number of names is known.
 */
#include "country/CountryNameList.h"

#include <vector>

#include "core/TextDB.h"
#include "country/CountryTags.h"

void AppendCountryNameList(std::string& text, const CLinkedList<uint32_t>& countries, uint32_t excluded,
                           uint32_t alsoExcluded)
{
    std::vector<const char*> names;
    // Ids without a name are dropped here, so they leave no stray separator.
    for (const CLinkedListNode<uint32_t>* n = countries.head; n; n = n->next)
        if (n->value != excluded && n->value != alsoExcluded)
            if (const char* name = GetCountryName(static_cast<int32_t>(n->value)))
                names.push_back(name);
    for (size_t i = 0; i < names.size(); ++i) {
        if (i > 0 && i + 1 == names.size()) {
            text += " ";
            text += TextDB.GetText("INVAND");
            text += " ";
        } else if (i > 0) {
            text += ", ";
        }
        text += names[i];
    }
}
