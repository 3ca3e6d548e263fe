// The front's reserve: friendly provinces behind the line where tired armies rest until their
// divisions have their organisation back, and where HQ armies spread out.
#include "ai/fronts/FrontPlan.h"

#include <cstdint>
#include <vector>

#include "core/ObjectRegistry.h"
#include "core/Rounding.h"
#include "country/Country.h"
#include "country/ProvinceDistance.h"
#include "map/Province.h"
#include "units/Division.h"
#include "units/Mission.h"
#include "units/Unit.h"

namespace {

bool ReserveHasId(const CLinkedList<int32_t>& list, int32_t id) { return list.Contains(id); }

bool ReserveIsRoughGround(const CProvince& p) { return p.IsMountain() || p.IsJungle() || p.IsMarsh(); }

/** While a front chooses its reserve provinces, whether each province borders the enemy, by id, and
 *  whether it is on the list of reserve provinces (`listed` holds the serial while it is). One table
 *  for every front: a choice starts no other. */
struct EnemyBorderMarks {
    // An entry of `borders` means something only while the stamp at the same index equals
    // `serial`; otherwise it is left from an earlier choice.
    std::vector<uint32_t> stamp;
    std::vector<uint8_t> borders;
    std::vector<uint32_t> listed;
    uint32_t serial = 0;
};
EnemyBorderMarks& EnemyBorderMarksOfTheChoice()
{
    static EnemyBorderMarks marks;
    return marks;
}

}  // namespace

void CAIFrontPlan::ManageReserves()
{
    if (!country)
        return;
    // Choosing the reserve provinces (1. to 3.) changes nothing but their list: whether a province
    // borders the enemy stays as it was, and is asked once per province.
    EnemyBorderMarks& marks = EnemyBorderMarksOfTheChoice();
    const size_t provinceCount = static_cast<size_t>(GetProvinceCount());
    // Raising the serial outdates every mark of the last choice without touching the vectors. They
    // are refilled only when the number of provinces differs or the serial wraps to 0, because 0
    // is the mark for "not set" and must never be a live serial.
    if (marks.stamp.size() != provinceCount || ++marks.serial == 0) {
        marks.stamp.assign(provinceCount, 0);
        marks.borders.assign(provinceCount, 0);
        marks.listed.assign(provinceCount, 0);
        marks.serial = 1;
    }
    auto bordersEnemy = [this, &marks, provinceCount](int32_t id) {
        // An id outside the table cannot be cached, so BordersEnemy is asked directly each time.
        if (id < 0 || static_cast<size_t>(id) >= provinceCount)
            return BordersEnemy(id);
        const size_t at = static_cast<size_t>(id);
        if (marks.stamp[at] != marks.serial) {
            marks.stamp[at] = marks.serial;
            marks.borders[at] = BordersEnemy(id) ? 1 : 0;
        }
        return marks.borders[at] != 0;
    };
    // Nor does anything but the choice change the list: it holds each id once (an id is added only
    // when it is not on it), and its marks follow every addition and removal of the choice.
    auto isReserve = [this, &marks, provinceCount](int32_t id) {
        if (id < 0 || static_cast<size_t>(id) >= provinceCount)
            return ReserveHasId(reserveProvinceIds, id);
        return marks.listed[static_cast<size_t>(id)] == marks.serial;
    };
    auto dropReserve = [this, &marks, provinceCount](CLinkedListNode<int32_t>* node) {
        const int32_t id = node->value;
        reserveProvinceIds.RemoveNode(node);
        // Clearing to 0 takes the province off the list for isReserve, as the live serial is at
        // least 1. Removing a node without this would leave the pruning below counting a province
        // that is gone.
        if (id >= 0 && static_cast<size_t>(id) < provinceCount)
            marks.listed[static_cast<size_t>(id)] = 0;
    };

    // 1. Reserve provinces.
    reserveProvinceIds.RemoveAll();
    // The plan is itself a list of front province records; the candidates are the neighbours of
    // those provinces, one step behind the line.
    for (CLinkedListNode<CAIFrontProvince*>* rn = head; rn; rn = rn->next) {
        const CProvince* p = !rn->removed && rn->value ? ProvinceAt(rn->value->provinceId) : nullptr;
        if (!p)
            continue;
        for (const CNeighbourRecord& link : p->neighbours) {
            const CProvince* n = link.kind == 4 ? nullptr : NeighbourOf(link);
            if (!n || n->IsWater() || !n->controller || n->HasZeroInfrastructure())
                continue;
            if (n->controller != country && !n->controller->IsAlliedWith(country->GetIndex()))
                continue;
            // Two front provinces can share a neighbour, so the list is asked before adding.
            // Refusing enemy borders here also means that no province on the list borders the
            // enemy.
            if (bordersEnemy(link.id) || isReserve(link.id))
                continue;
            reserveProvinceIds.AddTail(link.id);
            // In the map: the neighbour's record was found.
            marks.listed[static_cast<size_t>(link.id)] = marks.serial;
        }
    }
    // 2.
    if (reserveProvinceIds.IsEmpty()) {
        // With nowhere to rest, the reserve is forgotten as a whole and the remaining steps are
        // skipped. The armies' missions are not cancelled here.
        reserveUnitIds.RemoveAll();
        return;
    }
    // 3. Pruning, never the capital.
    const int32_t capital = country->GetCapitalId();
    // The limit is half the number of records of the front, rounded down, but at least 1: seven
    // records allow three reserve provinces.
    int32_t limit = GetCount() / 2;
    if (limit < 1)
        limit = 1;
    // Counts the neighbours of x on the reserve list. `last` receives the id of the last one
    // found, which names the only neighbour when the count is 1, and stays unchanged when it is 0.
    auto reserveNeighbours = [&isReserve](const CProvince* x, int32_t* last) {
        int32_t count = 0;
        for (const CNeighbourRecord& link : x->neighbours)
            if (link.kind != 4 && isReserve(link.id)) {
                ++count;
                if (last)
                    *last = link.id;
            }
        return count;
    };
    // Dropping a dead end protects the one reserve province it hung on for the rest of this pass,
    // so a chain is not eaten up from one end. In a chain A-B-C, walked in that order, A goes and
    // B is protected; C then goes too if the list is still over the limit, and B stays.
    CLinkedList<int32_t> protectedIds;
    for (CLinkedListNode<int32_t>* n = reserveProvinceIds.head; n;) {
        // The successor is read first, since the node may be taken out of the list before the step
        // ends.
        CLinkedListNode<int32_t>* next = n->next;
        const int32_t x = n->value;
        const CProvince* px = ProvinceAt(x);
        if (!n->removed && px && !protectedIds.Contains(x)) {
            int32_t y = 0;
            if (reserveNeighbours(px, &y) == 1 && reserveProvinceIds.GetCount() > limit && x != capital) {
                dropReserve(n);
                protectedIds.AddTail(y);
            }
        }
        n = next;
    }
    // Still over the limit, rough ground goes next in list order, and the walk stops as soon as
    // the limit is met.
    for (CLinkedListNode<int32_t>* n = reserveProvinceIds.head; n && reserveProvinceIds.GetCount() > limit;) {
        CLinkedListNode<int32_t>* next = n->next;
        const CProvince* px = n->removed ? nullptr : ProvinceAt(n->value);
        if (px && n->value != capital && ReserveIsRoughGround(*px))
            dropReserve(n);
        n = next;
    }
    while (reserveProvinceIds.GetCount() > limit) {
        CLinkedListNode<int32_t>* worst = nullptr;
        int32_t lowest = 100000;
        for (CLinkedListNode<int32_t>* n = reserveProvinceIds.head; n; n = n->next) {
            const CProvince* px = n->removed ? nullptr : ProvinceAt(n->value);
            if (!px)
                continue;
            // Each neighbour on the enemy's border adds a point and each one on the reserve list
            // takes one off, so provinces deep within the reserve go first. Two border neighbours
            // and one reserve neighbour give 1; none and three give -3, which is dropped earlier.
            // Scores are worked out anew after each removal, and of equal scores the first in the
            // list goes.
            int32_t score = 0;
            for (const CNeighbourRecord& link : px->neighbours) {
                if (link.kind == 4)
                    continue;
                if (bordersEnemy(link.id))
                    ++score;
                if (isReserve(link.id))
                    --score;
            }
            // This pass does not pass over the capital; the five points make it go later than a
            // province in a like position.
            if (n->value == capital)
                score += 5;
            if (score < lowest) {
                lowest = score;
                worst = n;
            }
        }
        // Without this exit, a list of nodes that yield no province would never shrink and the
        // loop would not end.
        if (!worst)
            break;
        dropReserve(worst);
    }

    // 4.
    const int32_t total = landUnits.SumDivisionCounts();
    // A half goes to the even number: 10 divisions at a proportion of 0.25 give 2.5 and so 2,
    // while 14 give 3.5 and so 4.
    const int32_t wanted =
        RoundHalfEven(static_cast<double>(static_cast<float>(total) * country->ai_prefs.front.reserve_prop));

    // 5. The reserve armies.
    CUnitList reserve;
    // The reserve is kept between plannings as ids, not pointers. An id that no longer leads to a
    // unit, or leads to one outside this front's land units, is struck from the list.
    for (CLinkedListNode<CObjectId>* n = reserveUnitIds.head; n;) {
        CLinkedListNode<CObjectId>* next = n->next;
        auto* unit = n->removed ? nullptr : dynamic_cast<CUnit*>(FindDynamicObject(n->value));
        if (unit && landUnits.Contains(unit))
            reserve.AddTail(unit);
        else if (!n->removed)
            reserveUnitIds.RemoveNode(n);
        n = next;
    }

    // 6. Filling.
    while (static_cast<float>(total) > 5.0f && reserve.SumDivisionCounts() < wanted - 1) {
        // Each round picks one army, and rounds go on while the reserve is at least two divisions
        // short: with 6 wanted, a reserve of 4 takes another army and one of 5 does not.
        CUnit* U = nullptr;
        double best = -50.0;
        // The choice moves no army: the standing ones of a province are counted once.
        CIdleArmyCounts idle(landUnits);
        for (CLinkedListNode<CUnit*>* n = landUnits.head; n; n = n->next) {
            CUnit* u = n->removed ? nullptr : n->value;
            const CProvince* at = u ? u->GetProvince() : nullptr;
            if (!u || !at || at->HasCombat() || u->IsInBattle() || u->retreating || u->IsMoving() || reserve.Contains(u))
                continue;
            // An army on the enemy's border is taken only if another idle one stands in the same
            // province, so that filling the reserve does not empty the line.
            if (BordersEnemy(static_cast<int32_t>(u->province)) && idle.In(static_cast<int32_t>(u->province)) < 2)
                continue;
            const double loss = u->GetMeanDisorganisation() + 1.0;
            // The mean disorganisation must exceed 19, as loss is one more than it. The most tired
            // army wins, and the first of equals.
            if (loss > best && loss > 20.0) {
                best = loss;
                U = u;
            }
        }
        if (!U)
            break;
        // An army that would overshoot is split, provided this country controls it. With 6 wanted,
        // 4 in reserve and a U of 5 divisions, N takes two of them (4 + 2 = 6) and U stays with
        // three.
        if (U->GetDivisionCount() + reserve.SumDivisionCounts() > wanted && U->GetDivisionCount() > 1 &&
            U->GetController() == country && U->GetMostDisorganisedDivision()) {
            CObjectId id;
            CUnit* N = CreateArmyAt(id, static_cast<int32_t>(U->province), U->GetController());
            if (N) {
                while (U->GetDivisionCount() > 1 && N->GetDivisionCount() + reserve.SumDivisionCounts() + 1 <= wanted) {
                    CDivision* d = U->GetMostDisorganisedDivision();
                    if (!d)
                        break;
                    // The count tells whether the division arrived. If it did not, the same
                    // division would be picked again without end, so the transfer stops.
                    const int32_t before = N->GetDivisionCount();
                    country->SendAddDivisionById(d, N);
                    if (N->GetDivisionCount() == before)
                        break;
                }
                // An army that took nothing would be chosen again for ever.
                if (N->GetDivisionCount() > 0)
                    U = N;
            }
        }
        CMission::Cancel(U);
        // The id carries the choice over to the next planning; the entry in `reserve` keeps the
        // army from being chosen again in this one and raises the sum that ends the loop.
        reserveUnitIds.AddTail(U->GetId());
        reserve.AddTail(U);
    }

    // 7. Release.
    for (CLinkedListNode<CUnit*>* n = reserve.head; n;) {
        CLinkedListNode<CUnit*>* next = n->next;
        CUnit* u = n->removed ? nullptr : n->value;
        // Armies with an HQ division are not released here, however well organised they are.
        if (u && !u->HasHQDivision()) {
            const CDivision* d = u->GetMostDisorganisedDivision();
            // The most disorganised division decides for the whole army: at 58 of 60 (0.967) the
            // army is let go, at 56 of 60 (0.933) it rests on.
            if (d && d->organisation / d->GetMaxOrganisation() >= 0.95f) {
                CMission::Cancel(u);
                DropReserveId(u->GetId());
                reserve.RemoveNode(n);
            }
        }
        n = next;
    }

    // 8. HQ counts.
    for (CLinkedListNode<int32_t>* x = reserveProvinceIds.head; x; x = x->next) {
        CProvince* px = x->removed ? nullptr : ProvinceAt(x->value);
        if (!px)
            continue;
        int32_t hq = 0;
        for (CLinkedListNode<CUnit*>* n = reserve.head; n; n = n->next) {
            const CUnit* u = n->removed ? nullptr : n->value;
            if (!u || !u->HasHQDivision() || u->retreating)
                continue;
            // A moving army counts where it is going, a standing one where it is. The next step
            // uses the same rule for `current`, so the two agree.
            const bool heading = u->IsMoving() && static_cast<int32_t>(u->GetDestination()) == x->value;
            const bool standing = !u->IsMoving() && static_cast<int32_t>(u->province) == x->value;
            if (heading || standing)
                ++hq;
        }
        // ai_value serves as a counter of HQ armies per reserve province. It is written afresh
        // here for the next step, which reads and updates it.
        px->ai_value = static_cast<float>(hq);
    }

    // 9. Moving the reserve.
    for (CLinkedListNode<CUnit*>* n = reserve.head; n; n = n->next) {
        CUnit* u = n->removed ? nullptr : n->value;
        if (!u || u->IsInBattle() || u->retreating)
            continue;
        const int32_t current = static_cast<int32_t>(u->IsMoving() ? u->GetDestination() : u->province);
        const bool hq = u->HasHQDivision();
        CProvince* pc = ProvinceAt(current);
        const bool inReserve = ReserveHasId(reserveProvinceIds, current);
        // An HQ army moves if it is outside the reserve provinces or shares its province with
        // another HQ army.
        const bool spread = hq && (!inReserve || (pc && pc->ai_value > 1.0f));
        // Other armies move only away from the enemy's border, and only if that leaves no gap:
        // they either do not stand on the border themselves or leave another idle army behind.
        const bool clear = !hq && BordersEnemy(current) &&
                           (!BordersEnemy(static_cast<int32_t>(u->province)) ||
                            CountIdleArmiesIn(static_cast<int32_t>(u->province)) > 1);
        if (!spread && !clear)
            continue;
        CProvince* target = nullptr;
        float nearest = 1000000.0f;
        for (CLinkedListNode<int32_t>* x = reserveProvinceIds.head; x; x = x->next) {
            CProvince* px = x->removed ? nullptr : ProvinceAt(x->value);
            // An HQ army accepts only a province without another HQ army; the others may join any
            // reserve province but their current one.
            if (!px || x->value == current || (spread && !(px->ai_value < 1.0f)))
                continue;
            // The distance runs from where the army stands now, even if it is moving elsewhere.
            const float d = static_cast<float>(GetProvinceDistance(u->province, px->identifier));
            if (d < nearest) {
                nearest = d;
                target = px;
            }
        }
        if (!target)
            continue;
        if (spread) {
            // The counts must follow each order at once, as later armies in this loop rely on
            // them. With two HQ armies in X and none in Y, the first goes to Y, both counts become
            // 1, and the second stays.
            target->ai_value += 1.0f;
            if (pc)
                pc->ai_value -= 1.0f;
        }
        StopUnit(u);
        SendUnit(u, target, 0);
    }
}
