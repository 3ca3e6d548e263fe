// Whether units are on agents' unit lists, from kept copies of the lists, for walks that ask of many units.
#pragma once
#include <algorithm>
#include <cstdint>
#include <vector>

#include "ai/AIAgent.h"
#include "core/ObjectId.h"
#include "units/UnitList.h"

/**
 * Answers as CUnitList::Contains does (every node, marked ones too), from a copy of each list taken
 * at its first ask and kept between walks. A list's nodes change only by additions (its count grows)
 * or removals (its removals grow, a removal only marked during a walk too), so a copy holds while
 * both stand. A copy is the list of a live agent: its agent is known by address and id (ids are
 * never given twice), so a freed agent's copy is never read.
 */
class CUnitListMembers {
public:
    /** Whether the list, a member of the agent, holds the unit. */
    bool Contains(const CAIAgent& agent, const CUnitList& list, const CUnit* unit)
    {
        const Copy& copy = Current(agent, list);
        return std::find(copy.units.begin(), copy.units.end(), unit) != copy.units.end();
    }

    /** After the asker added the unit at the list's tail: a copy current before the add stays so. */
    void NoteAddedAtTail(const CAIAgent& agent, const CUnitList& list, const CUnit* unit)
    {
        Copy* copy = Find(agent, list);
        if (copy && copy->count + 1 == list.count && copy->removals == list.removals) {
            copy->units.push_back(unit);
            copy->count = list.count;
        }
    }

    /** Starts a walk: the copies no walk asked for since the last start go (their agents may be gone). */
    void BeginWalk()
    {
        std::erase_if(copies_, [](const Copy& c) { return !c.asked; });
        for (Copy& c : copies_)
            c.asked = false;
    }

    size_t CopyCount() const { return copies_.size(); }

private:
    struct Copy {
        const CUnitList* list;
        const CAIAgent* agent;
        CObjectId id;
        int32_t count;
        uint32_t removals;
        bool asked;
        std::vector<const CUnit*> units;
    };

    Copy* Find(const CAIAgent& agent, const CUnitList& list)
    {
        const CObjectId id = agent.GetId();
        auto matches = [&](const Copy& c) { return c.list == &list && c.agent == &agent && c.id == id; };
        // A walk asks of the lists in the same order for each unit: the one after the last found first.
        if (hint_ < copies_.size() && matches(copies_[hint_]))
            return &copies_[hint_++];
        for (size_t i = 0; i < copies_.size(); ++i)
            if (matches(copies_[i])) {
                hint_ = i + 1;
                return &copies_[i];
            }
        return nullptr;
    }

    const Copy& Current(const CAIAgent& agent, const CUnitList& list)
    {
        Copy* copy = Find(agent, list);
        if (!copy) {
            // A copy of a freed agent at this address and list goes with its stale id.
            std::erase_if(copies_, [&list](const Copy& c) { return c.list == &list; });
            copies_.push_back(Copy{&list, &agent, agent.GetId(), -1, 0, false, {}});
            copy = &copies_.back();
            hint_ = copies_.size();
        }
        copy->asked = true;
        if (copy->count != list.count || copy->removals != list.removals) {
            copy->units.clear();
            copy->units.reserve(static_cast<size_t>(std::max(list.count, 0)));
            for (const CLinkedListNode<CUnit*>* n = list.head; n; n = n->next)
                copy->units.push_back(n->value);
            copy->count = list.count;
            copy->removals = list.removals;
        }
        return *copy;
    }

    std::vector<Copy> copies_;
    size_t hint_ = 0;
};
