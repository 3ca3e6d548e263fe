/*
 * Keeps tags in an unbalanced binary tree ordered without regard to letter case. Insert and FindId
 * walk down from the node they are called on with the same comparison, so the two must change
 * together. Nodes own copies of their strings, and deleting the root frees the whole tree.
 */
#include "core/TextNode.h"

#include <cstring>
#include <strings.h>

#include "core/Log.h"

namespace {
char* Copy(const char* s)
{
    if (!s)
        s = "";
    size_t n = std::strlen(s) + 1;
    char* c = new char[n];
    std::memcpy(c, s, n);
    return c;
}
}  // namespace

CTextNode::~CTextNode()
{
    delete[] tag;
    delete[] text;
    delete lower;
    delete higher;
}

void CTextNode::Insert(const char* newTag, const char* newText, int32_t newId)
{
    if (!newTag)
        return;
    CTextNode* node = this;
    for (;;) {
        // Only an unfilled node has a null tag: a fresh root, or the child created at the end of
        // the previous turn.
        if (!node->tag) {
            node->tag = Copy(newTag);
            node->text = Copy(newText);
            node->id = newId;
            return;
        }
        int d = strcasecmp(newTag, node->tag);
        if (d == 0) {
            if (ErrorDialogSwitch)
                CriticalError(" Duplicate string in text database: %s", newTag);
            // Reported at each equal node on the way down, so a third equal tag is reported twice.
            LogDebug("\tERROR : Duplicate string in text database: %s\n", newTag);
            ++ExternalErrorCount;
        }
        // Equal tags go to the lower side, beneath the first, which is why FindId meets the first
        // one and stops.
        CTextNode*& next = d <= 0 ? node->lower : node->higher;
        if (!next)
            next = new CTextNode;
        node = next;
    }
}

int32_t CTextNode::FindId(const char* wanted) const
{
    if (!wanted)
        return -1;
    const CTextNode* node = this;
    // The tag test covers a root that nothing was inserted into; the answer is then -1.
    while (node && node->tag) {
        int d = strcasecmp(wanted, node->tag);
        if (d == 0)
            return node->id;
        node = d < 0 ? node->lower : node->higher;
    }
    return -1;
}
