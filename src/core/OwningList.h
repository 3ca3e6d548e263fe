// A list of object pointers that owns its elements and offers engine events to them.
#pragma once
#include <vector>

#include "core/LinkedList.h"

class CKVEvent;

/** T has a virtual destructor and a HandleEvent(CKVEvent*) answering 0, 1, 2 or 3. */
template <typename T>
class COwningList : public CLinkedList<T*> {
public:
    using Node = CLinkedListNode<T*>;

    ~COwningList() override
    {
        for (Node* node = this->head; node;) {
            Node* next = node->next;
            delete node->value;
            node->value = nullptr;
            node = next;
        }
        // The base destructor frees the nodes.
    }

    /** Deletes every element and empties the list. */
    void DeleteAll()
    {
        for (Node* node = this->head; node; node = node->next) {
            delete node->value;
            node->value = nullptr;
        }
        this->RemoveAll();
    }

    /** From the tail to the head; the first element that answers ends the walk. An answer may
     *  remove other elements: once one has left, only those still listed are offered it. */
    virtual int32_t BroadcastEvent(CKVEvent* event)
    {
        std::vector<T*> order;
        order.reserve(static_cast<size_t>(this->count > 0 ? this->count : 0));
        for (Node* node = this->tail; node; node = node->prev)
            if (!node->removed)
                order.push_back(node->value);
        const uint32_t removalsBefore = this->removals;
        for (T* element : order) {
            if (!element || (this->removals != removalsBefore && !this->Contains(element)))
                continue;
            const int32_t result = element->HandleEvent(event);
            if (result == 1) {
                this->Remove(element);
                delete element;
                return 3;
            }
            if (result == 2) {
                // Moves to the tail, where the next broadcast reaches it first.
                this->Remove(element);
                this->AddTail(element);
                return 3;
            }
            if (result != 0)
                return 3;
        }
        return 0;
    }

    /** Deletes the object whether or not it was in the list. */
    void RemoveAndDelete(T* object)
    {
        this->Remove(object);
        delete object;
    }
};
