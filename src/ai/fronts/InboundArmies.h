// A country's land armies on the move, asked again and again by the fronts that face it.
#pragma once
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <type_traits>
#include <vector>

#include "country/Country.h"
#include "units/Unit.h"

/** A country's armies on the move, in its unit list's order, with the provinces of their paths laid
 *  out one after the other, so that asking whether a path passes a province walks no list. Kept from
 *  one planning to the next (of any front facing the country): while the unit list stands (no
 *  addition raised its count, no removal its removals, no node holds another unit) only the paths
 *  that changed are taken again, and a path changes only by additions and removals too. */
class CInboundArmies {
public:
    /** The country's armies as they stand now. */
    static const CInboundArmies& Of(const CCountry* owner)
    {
        // One record per country index, each where it was made: a planning holds several at once.
        static std::vector<std::unique_ptr<CInboundArmies>> kept;
        const uint32_t index = owner->GetIndex();
        if (index >= kept.size())
            kept.resize(index + 1);
        if (!kept[index])
            kept[index] = std::make_unique<CInboundArmies>();
        CInboundArmies& armies = *kept[index];
        if (!armies.Refresh(owner))
            armies.Take(owner);
        else if (armies.changed)
            armies.LayOut();
        return armies;
    }

    /** Calls f(army) for each army whose path passes the province, in the unit list's order; or
     *  f(army, PassingArmy) with the army's place among the movers and its path as taken. */
    template <typename F>
    void ForEachPassing(uint32_t province, F&& f) const
    {
        size_t begin = 0;
        for (size_t i = 0; i < movers.size(); begin = ends[i], ++i) {
            const auto first = steps.begin() + static_cast<std::ptrdiff_t>(begin);
            const auto last = steps.begin() + static_cast<std::ptrdiff_t>(ends[i]);
            if (std::find(first, last, province) == last)
                continue;
            if constexpr (std::is_invocable_v<F&, CUnit*, const PassingArmy&>)
                f(movers[i], PassingArmy{i, &*first, static_cast<size_t>(last - first)});
            else
                f(movers[i]);
        }
    }

    /** An army ForEachPassing hands over: its place among the movers (kept while the record is not
     *  taken again) and the provinces of its path, the removed ones left out. */
    struct PassingArmy {
        size_t index;
        const uint32_t* steps;
        size_t count;
    };
    size_t MoverCount() const { return movers.size(); }

private:
    /** A node of the unit list as taken; a land unit's path as it was then. */
    struct Entry {
        const CLinkedListNode<CUnit*>* node;
        CUnit* unit;
        CObjectId id;
        bool land;
        bool moving;
        int32_t pathCount;
        uint32_t pathRemovals;
        std::vector<uint32_t> steps;
    };

    void TakePath(Entry& e)
    {
        changed = true;
        const CLinkedList<uint32_t>& path = e.unit->movePath;
        e.moving = !path.IsEmpty();
        e.pathCount = path.count;
        e.pathRemovals = path.removals;
        e.steps.clear();
        for (const CLinkedListNode<uint32_t>* s = path.head; s; s = s->next)
            if (!s->removed)
                e.steps.push_back(s->value);
    }

    /** False when the unit list changed; else the changed paths are taken again. */
    bool Refresh(const CCountry* owner)
    {
        if (serial != owner->serial || count != owner->units.count || removals != owner->units.removals)
            return false;
        // The list stands: its nodes are the ones taken and their units still live.
        for (Entry& e : entries) {
            if (e.node->value != e.unit)
                return false;
            if (e.land && (e.unit->movePath.count != e.pathCount || e.unit->movePath.removals != e.pathRemovals))
                TakePath(e);
        }
        return true;
    }

    /** The list again. A land unit taken before, known by its id (never given to another unit, as an
     *  address can be), keeps its path as taken while the path stands. The list keeps its order as
     *  units come and go: a unit is looked for a few entries on from the last one found. */
    void Take(const CCountry* owner)
    {
        const bool sameCountry = serial == owner->serial;
        serial = owner->serial;
        count = owner->units.count;
        removals = owner->units.removals;
        // The entries taken before live only while the list is taken again: kept, they would double
        // the record of every country a front faces.
        std::vector<Entry> before;
        before.swap(entries);
        if (!sameCountry)
            before.clear();
        entries.reserve(static_cast<size_t>(std::max(count, 0)));
        size_t next = 0;
        for (CLinkedListNode<CUnit*>* un = owner->units.head; un; un = un->next) {
            if (un->removed)
                continue;
            Entry& e = entries.emplace_back(Entry{un, un->value, {}, false, false, 0, 0, {}});
            e.land = e.unit && e.unit->IsLandUnit();
            if (!e.land)
                continue;
            e.id = e.unit->GetId();
            Entry* old = nullptr;
            for (size_t i = next; i < before.size() && i < next + kLookAhead; ++i)
                if (before[i].unit == e.unit) {
                    old = &before[i];
                    next = i + 1;
                    break;
                }
            if (old && old->land && old->id == e.id && !e.id.IsNull() && old->pathCount == e.unit->movePath.count &&
                old->pathRemovals == e.unit->movePath.removals) {
                e.moving = old->moving;
                e.pathCount = old->pathCount;
                e.pathRemovals = old->pathRemovals;
                e.steps.swap(old->steps);
            } else {
                TakePath(e);
            }
        }
        LayOut();
    }
    static constexpr size_t kLookAhead = 8;

    /** The movers' paths one after the other, for the walks of the planning. */
    void LayOut()
    {
        changed = false;
        movers.clear();
        steps.clear();
        ends.clear();
        for (const Entry& e : entries) {
            if (!e.moving)
                continue;
            movers.push_back(e.unit);
            steps.insert(steps.end(), e.steps.begin(), e.steps.end());
            ends.push_back(steps.size());
        }
    }

    uint64_t serial = 0;
    int32_t count = -1;
    uint32_t removals = 0;
    std::vector<Entry> entries;
    bool changed = false;
    std::vector<CUnit*> movers;
    std::vector<uint32_t> steps;
    std::vector<size_t> ends;
};
