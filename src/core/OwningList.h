// A list of object pointers that owns its elements and offers engine events to them.
#pragma once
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

    /** From the tail to the head; the first element that answers ends the walk. */
    virtual int32_t BroadcastEvent(CKVEvent* event)
    {
        for (Node* node = this->tail; node;) {
            Node* prev = node->prev;
            T* element = node->value;
            int32_t result = element ? element->HandleEvent(event) : 0;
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
            node = prev;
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
