// A set of armies the garrison pass asks about hundreds of times a pass: one table of pointers,
// open addressing, where a node-based set allocated and hashed one node per army.
#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

class CUnit;

class CArmySet {
public:
    void Clear()
    {
        if (size_ != 0)
            for (const CUnit*& slot : slots_)
                slot = nullptr;
        size_ = 0;
    }
    /** Null is never held. */
    void Insert(const CUnit* unit)
    {
        if (!unit)
            return;
        if ((size_ + 1) * 2 > slots_.size())
            Grow();
        const CUnit*& slot = slots_[Find(unit)];
        if (!slot) {
            slot = unit;
            ++size_;
        }
    }
    bool Contains(const CUnit* unit) const
    {
        if (!unit || size_ == 0)
            return false;
        return slots_[Find(unit)] != nullptr;
    }
    size_t GetSize() const { return size_; }
    /** Room for this many armies without growing. */
    void Reserve(size_t count)
    {
        size_t room = slots_.empty() ? 64 : slots_.size();
        while ((count + 1) * 2 > room)
            room *= 2;
        if (room > slots_.size())
            Rehash(room);
    }

private:
    // The slot holding the unit, else the empty slot where it would go; the table is never full.
    size_t Find(const CUnit* unit) const
    {
        const size_t mask = slots_.size() - 1;
        size_t at = size_t((uint64_t(reinterpret_cast<uintptr_t>(unit)) >> 4) * 0x9E3779B97F4A7C15ull >> 20) & mask;
        while (slots_[at] && slots_[at] != unit)
            at = (at + 1) & mask;
        return at;
    }
    void Grow() { Rehash(slots_.empty() ? 64 : slots_.size() * 2); }
    void Rehash(size_t room)
    {
        std::vector<const CUnit*> old;
        old.swap(slots_);
        slots_.assign(room, nullptr);
        size_ = 0;
        for (const CUnit* unit : old)
            if (unit)
                Insert(unit);
    }

    std::vector<const CUnit*> slots_;
    size_t size_ = 0;
};
