// Array binary heap with a virtual order; entries at indices 1 to count, index 0 unused.
#pragma once
#include <cstdint>

template <typename T>
class CBinaryHeap {
public:
    explicit CBinaryHeap(int32_t capacity) : entries(new T[capacity + 1]()), count(0), capacity(capacity) {}
    CBinaryHeap(const CBinaryHeap&) = delete;
    CBinaryHeap& operator=(const CBinaryHeap&) = delete;
    virtual ~CBinaryHeap() { delete[] entries; }

    /** a must stand above b; by default the greater address wins. */
    virtual bool Before(T a, T b) const { return reinterpret_cast<uintptr_t>(a) > reinterpret_cast<uintptr_t>(b); }

    /** Never tests the capacity: users keep at most capacity entries. */
    void Push(T entry)
    {
        PushWith(entry, [this](T a, T b) { return Before(a, b); });
    }

    /** The heap must not be empty. Equal children: the left one moves up. */
    T Pop()
    {
        return PopWith([this](T a, T b) { return Before(a, b); });
    }

    /** Push and Pop with an order known to the caller, for a heap whose Before is fixed. */
    template <class Order>
    void PushWith(T entry, Order before)
    {
        ++count;
        int32_t i = count;
        while (i > 1 && before(entry, entries[i / 2])) {
            entries[i] = entries[i / 2];
            i /= 2;
        }
        entries[i] = entry;
    }

    template <class Order>
    T PopWith(Order before)
    {
        T top = entries[1];
        T last = entries[count];
        --count;
        int32_t i = 1;
        while (2 * i <= count) {
            int32_t c = 2 * i;
            if (c < count && before(entries[c + 1], entries[c]))
                ++c;
            if (before(last, entries[c]))
                break;
            entries[i] = entries[c];
            i = c;
        }
        entries[i] = last;
        return top;
    }

    bool IsEmpty() const { return count == 0; }

    T* entries;
    int32_t count;
    int32_t capacity;
};
