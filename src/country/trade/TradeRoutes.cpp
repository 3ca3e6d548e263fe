// The trade route factor toward every country: free trade over land or at peace, a share of the
// goods by sea when enemy fleets lie on the route, nothing without a route.
#include "country/trade/TradeRoutes.h"

#include <algorithm>
#include <unordered_map>
#include <vector>

#include "country/diplomacy/Alliance.h"
#include "country/Country.h"
#include "core/Rounding.h"
#include "country/CountryTable.h"
#include "country/CountryTags.h"
#include "country/diplomacy/Diplomacy.h"
#include "database/GlobalData.h"
#include "database/MiscConstants.h"
#include "map/GraphNode.h"
#include "map/PathFinderRules.h"
#include "map/PortUnitHolder.h"
#include "map/Province.h"
#include "map/SeaGeographyEpoch.h"
#include "units/Unit.h"

namespace {

bool HasAccessIn(const CCountry* c, const CCountry* d)
{
    return c->diplomacy && c->diplomacy->HasMilitaryAccess(d->GetIndex());
}

bool SameRealAlliance(const CCountry* a, const CCountry* b) { return a->alliance && a->alliance == b->alliance; }

bool AtWarMark(const CCountry* a, const CCountry* b)
{
    return a->diplomacy && a->diplomacy->relations[b->GetIndex()].at_war;
}

bool HasPact(const CCountry* a, const CCountry* b)
{
    return a->diplomacy && a->diplomacy->HasNonAggressionPact(b->GetIndex());
}

/** Neither is the rebel country, and they have a pact or are not at war. */
bool AtPeaceOrPact(const CCountry* a, const CCountry* b)
{
    return a->GetIndex() != kRebelCountryId && b->GetIndex() != kRebelCountryId && (HasPact(a, b) || !AtWarMark(a, b));
}

bool TiedTo(const CCountry* c, const CCountry* d)
{
    return d == c || HasAccessIn(c, d) || SameRealAlliance(c, d) || MasterIdOf(d) == c->GetIndex() ||
           MasterIdOf(c) == d->GetIndex();
}

bool HasEdgeTo(const CGraphNode* from, const CGraphNode* to)
{
    CGraphEdgeList::Node* found = nullptr;
    from->edges.FindByTarget(found, to);
    return found != nullptr;
}

/** HasEdgeTo from one node, its edges read once: nothing changes the graph while the factors are made. */
class NodeEdgeTargets {
public:
    explicit NodeEdgeTargets(const CGraphNode* from) : from_(from) {}
    bool Reach(const CGraphNode* to)
    {
        if (!gathered_) {
            gathered_ = true;
            for (const CGraphEdgeList::Node* e = from_->edges.head; e; e = e->next)
                targets_.push_back(e->value->target);
        }
        return std::find(targets_.begin(), targets_.end(), to) != targets_.end();
    }

private:
    const CGraphNode* from_;
    bool gathered_ = false;
    std::vector<const CGraphNode*> targets_;
};

/** The node's port province when it has a port. */
CProvince* PortOf(const CGraphNode* node)
{
    CProvince* p = node ? ProvinceAt(node->main_port) : nullptr;
    return p && p->port_units ? p : nullptr;
}

bool PortSearchOn() { return GameConstants.mod.on[5] != 0; }

/** The home port of the capital's node: its own port, else the best one a neighbour offers. */
CProvince* FindHomePort(const CCountry* self, const CGraphNode* k)
{
    if (CProvince* own = PortOf(k))
        return own;
    if (!PortSearchOn())
        return nullptr;
    CProvince* home = nullptr;
    int32_t best = 0;
    for (CGraphEdgeList::Node* e = k->edges.head; e && best < 100; e = e->next) {
        CGraphNode* t = e->value->target;
        CCountry* d = t->AsLandNode() ? t->GetController() : nullptr;
        if (!d)
            continue;
        int32_t score = 0;
        if (TiedTo(self, d))
            score = 100;
        else if (!GetCountry(d->GetIndex()) || d == self || AtPeaceOrPact(self, d))
            score = 50;
        if (d->IsAtWar())
            score -= 49;
        if (score < best)
            continue;
        if (CProvince* port = PortOf(t)) {
            home = port;
            best = score;
        } else {
            CGraphNode* dCapital = d->GetCapitalGraphNode();
            CProvince* capitalPort = PortOf(dCapital);
            if (dCapital && HasEdgeTo(dCapital, k) && capitalPort) {
                home = capitalPort;
                best = score;
            }
        }
    }
    return home;
}

struct PartnerPort {
    CProvince* port = nullptr;
    /** A neighbour's capital touches the partner's land: goods pass freely. */
    bool overland = false;
};

/** The partner's port: its capital node's own, else the best one a neighbour acceptable to both offers. */
PartnerPort FindPartnerPort(const CCountry* self, const CCountry* partner, const CGraphNode* n)
{
    PartnerPort found;
    found.port = PortOf(n);
    if (found.port || !PortSearchOn())
        return found;
    int32_t best = 0;
    for (CGraphEdgeList::Node* e = n->edges.head; e && best < 100; e = e->next) {
        CGraphNode* t = e->value->target;
        CCountry* d = t->AsLandNode() ? t->GetController() : nullptr;
        if (!d)
            continue;
        if (GetCountry(d->GetIndex())) {
            const bool partnerAccepts = d == partner || AtPeaceOrPact(partner, d);
            const bool selfAccepts = d == self || AtPeaceOrPact(self, d);
            if (!partnerAccepts || !selfAccepts)
                continue;
        }
        CGraphNode* dCapital = d->GetCapitalGraphNode();
        if (dCapital && HasEdgeTo(dCapital, t)) {
            found.overland = true;
            return found;
        }
        int32_t score = TiedTo(partner, d) ? 100 : 50;
        if (d->IsAtWar())
            score -= 49;
        if (score <= best)
            continue;
        if (CProvince* port = PortOf(t)) {
            found.port = port;
            best = score;
        } else if (CProvince* capitalPort = PortOf(dCapital); dCapital && HasEdgeTo(dCapital, n) && capitalPort) {
            found.port = capitalPort;
            best = score;
        }
    }
    return found;
}

/**
 * The sea search between two ports asks nothing of a mover, so its answer (the path, or none)
 * follows from the map alone: one search per pair of ports serves every country on every day
 * while the map stands. A failed search floods the whole sea, and countries at war ask again daily.
 */
class SeaRouteMemo {
public:
    /** The provinces of the kept route from `from` to `to`, empty when there is none; null when not searched. */
    const std::vector<uint32_t>* Find(uint32_t from, uint32_t to)
    {
        const bool air = GlobalData.HasAirDistances();
        if (epoch_ != SeaGeographyEpoch || air_ != air) {
            answers_.clear();
            epoch_ = SeaGeographyEpoch;
            air_ = air;
        }
        const auto it = answers_.find(Key(from, to));
        return it == answers_.end() ? nullptr : &it->second;
    }
    void Keep(uint32_t from, uint32_t to, const CCountryPath& route)
    {
        // A bound on the memory; a search again gives the same answer.
        if (answers_.size() >= kMaxAnswers)
            answers_.clear();
        std::vector<uint32_t>& ids = answers_[Key(from, to)];
        ids.clear();
        ids.reserve(size_t(route.GetCount()));
        for (const CLinkedListNode<CProvince*>* n = route.head; n; n = n->next)
            ids.push_back(n->value->identifier);
    }

private:
    static constexpr size_t kMaxAnswers = 1u << 15;
    static uint64_t Key(uint32_t from, uint32_t to) { return uint64_t(from) << 32 | to; }

    std::unordered_map<uint64_t, std::vector<uint32_t>> answers_;
    uint32_t epoch_ = 0;
    bool air_ = false;
};

SeaRouteMemo SeaRoutes;

/**
 * The nearest ports the routes are laid between. Where no passage asked may read a strait, the
 * answer reads the map alone (the node's provinces, their ports, sea zones and regions, and the
 * naval table), the same for every country on every day while the map stands; the node's main
 * port, which moves with its supplies, is read afresh where no port was found.
 */
class NearestPortMemo {
public:
    int32_t Find(const CGraphNode* node, CCountry* country, int32_t provinceId)
    {
        if (epoch_ != SeaGeographyEpoch || array_ != ProvinceArray || count_ != ProvinceCount ||
            navalSize_ != NavalDistanceSize || navalTable_ != NavalDistanceTable.data() ||
            navalCells_ != NavalDistanceMappedCells) {
            answers_.clear();
            epoch_ = SeaGeographyEpoch;
            array_ = ProvinceArray;
            count_ = ProvinceCount;
            navalSize_ = NavalDistanceSize;
            navalTable_ = NavalDistanceTable.data();
            navalCells_ = NavalDistanceMappedCells;
        }
        const Key key{node->serial, provinceId};
        const auto it = answers_.find(key);
        const CLinkedList<CProvince*>& list = node->provinces;
        if (it != answers_.end() && it->second.head == list.head && it->second.count == list.count &&
            it->second.removals == list.removals)
            return it->second.port < 0 ? node->main_port : it->second.port;
        bool straits = false;
        const int32_t port = node->FindNearestPortOrNone(country, provinceId, straits);
        if (!straits) {
            if (answers_.size() >= kMaxAnswers)
                answers_.clear();
            answers_[key] = Answer{port, list.head, list.count, list.removals};
        } else if (it != answers_.end()) {
            answers_.erase(it);
        }
        return port < 0 ? node->main_port : port;
    }

private:
    static constexpr size_t kMaxAnswers = 1u << 16;
    struct Key {
        uint64_t node;
        int32_t province;
        bool operator==(const Key& o) const { return node == o.node && province == o.province; }
    };
    struct KeyHash {
        size_t operator()(const Key& k) const
        {
            return size_t(k.node * 0x9E3779B97F4A7C15ull) ^ size_t(uint32_t(k.province));
        }
    };
    /** The node's list as the answer found it: it gains no province without its count growing
     *  and loses none without a removal counted. */
    struct Answer {
        int32_t port;
        const CLinkedListNode<CProvince*>* head;
        int32_t count;
        uint32_t removals;
    };
    std::unordered_map<Key, Answer, KeyHash> answers_;
    uint32_t epoch_ = 0;
    const CProvince* array_ = nullptr;
    int32_t count_ = -1;
    int32_t navalSize_ = -1;
    const float* navalTable_ = nullptr;
    const uint8_t* navalCells_ = nullptr;
};

NearestPortMemo NearestPorts;

/** The share of goods that passes the route's hostile fleets. */
float SeaRouteFactor(const CCountry* self, const std::vector<CProvince*>& provinces, int32_t scale)
{
    const int32_t length = static_cast<int32_t>(provinces.size());
    int32_t ships = 0;
    int32_t zones = 0;
    // Nearly every zone of a route is empty: the walk waits on the provinces' records alone, so
    // the records a few steps on are asked for early. A province without units adds nothing,
    // at sea or not, so its terrain is read only when units are there.
    constexpr size_t kAhead = 6;
    for (size_t i = 0; i < provinces.size(); ++i) {
        if (i + kAhead < provinces.size())
            __builtin_prefetch(&provinces[i + kAhead]->units.head);
        const CProvince* p = provinces[i];
        if (!p->units.head || !p->IsOcean())
            continue;
        bool hostile = false;
        for (const CLinkedListNode<CUnit*>* u = p->units.head; u; u = u->next) {
            const CCountry* owner = u->value->GetOwner();
            if (!u->value->IsNavalUnit() || !owner || owner == self || !self->IsAtWarWith(owner->GetIndex()))
                continue;
            ships += u->value->divisions.GetCount();
            hostile = true;
        }
        if (hostile)
            ++zones;
    }
    const float fleet = ships < 1 ? 1.0f : static_cast<float>(ships);
    float capacity = static_cast<float>(scale) / static_cast<float>(length);
    if (capacity < 1.0f)
        capacity = 1.0f;
    float x = capacity / fleet;
    if (x > 1.0f)
        x = 1.0f;
    const float factor = x * (1.0f - static_cast<float>(zones) / static_cast<float>(length));
    return factor < 0.0f ? 0.0f : (factor > 1.0f ? 1.0f : factor);
}

/**
 * The goals the land route search from the capital's node would find, gathered once for every
 * partner: the nodes it may enter (cost not negative) reached from the start, and the land nodes
 * next to those past the start (the search enters its goal at no cost). A goal next to the start
 * itself is answered before the search.
 */
class LandRouteGoals {
public:
    LandRouteGoals(CGraphNode* start, AllianceRouteCost& cost) : start_(start), cost_(cost) {}
    ~LandRouteGoals()
    {
        for (CGraphNode* n : marked_)
            n->mark = 0;
    }
    LandRouteGoals(const LandRouteGoals&) = delete;
    LandRouteGoals& operator=(const LandRouteGoals&) = delete;

    bool Finds(const CGraphNode* goal)
    {
        if (!gathered_)
            Gather();
        return goal == start_ || (goal->mark & kFound) != 0;
    }

private:
    // The nodes' marks hold the two sets while the goals live; every marked node is cleared after.
    static constexpr uint8_t kEntered = 2, kFound = 4;

    void Mark(CGraphNode* n, uint8_t bit)
    {
        if (!n->mark)
            marked_.push_back(n);
        n->mark = static_cast<uint8_t>(n->mark | bit);
    }

    void Gather()
    {
        gathered_ = true;
        Mark(start_, kEntered);
        std::vector<CGraphNode*> open{start_};
        while (!open.empty()) {
            CGraphNode* x = open.back();
            open.pop_back();
            for (CGraphEdgeList::Node* e = x->edges.head; e; e = e->next) {
                CGraphNode* t = e->value->target;
                if (!t->AsLandNode())
                    continue;
                if (x != start_)
                    Mark(t, kFound);
                if (!(t->mark & kEntered) && cost_.Cost(t) >= 0.0f) {
                    Mark(t, static_cast<uint8_t>(kEntered | kFound));
                    open.push_back(t);
                }
            }
        }
    }

    CGraphNode* start_;
    AllianceRouteCost& cost_;
    bool gathered_ = false;
    std::vector<CGraphNode*> marked_;
};

}  // namespace

bool CCountryPath::Search(CUnit* mover, CProvince* start, CProvince* goal)
{
    return SearchAs<CNavalPathFinder, true>(mover, start, goal);
}

float AllianceRouteCost::Cost(CGraphNode* node)
{
    if (!node->provinces.head)
        return -1.0f;
    const CProvince* p = node->provinces.head->value;
    if (!p->owner || !p->controller)
        return -1.0f;
    return p->controller->alliance == country->alliance ? 1.0f : -1.0f;
}

void CCountry::UpdateTradeRouteFactors()
{
    CGraphNode* k = GetCapitalGraphNode();
    if (!k) {
        for (float& f : country_factor)
            f = 0.0f;
        return;
    }
    CProvince* home = FindHomePort(this, k);
    int32_t scale = TruncateToInt(transport_pool) / 10 + static_cast<int32_t>(province_counters[0] / 6);
    if (scale < 2)
        scale = 2;
    const uint32_t self = GetIndex();
    const uint32_t master = MasterIdOf(this);
    AllianceRouteCost cost(this);
    LandRouteGoals landRoutes(k, cost);
    NodeEdgeTargets capitalEdges(k);

    for (uint32_t i = 0; i < static_cast<uint32_t>(kCountryTableSize); ++i) {
        float& factor = country_factor[i];
        factor = 0.0f;
        if (master != 0 && master != i)
            continue;
        CCountry* c = GetCountry(i);
        if (!c || (MasterIdOf(c) != 0 && MasterIdOf(c) != self) || !IsRealCountryId(i))
            continue;
        CGraphNode* n = c->GetCapitalGraphNode();
        if (!n || IsAtWarWith(i))
            continue;
        if ((!IsAtWar() && !c->IsAtWar()) || capitalEdges.Reach(n)) {
            factor = 1.0f;
            continue;
        }
        if (landRoutes.Finds(n)) {
            factor = 1.0f;
            continue;
        }
        if (!home)
            continue;

        const PartnerPort partner = FindPartnerPort(this, c, n);
        if (partner.overland) {
            factor = 1.0f;
            continue;
        }
        CProvince* h = home;
        CProvince* t = partner.port;
        if (PortSearchOn()) {
            if (!t || (h->controller && h->controller->IsAtWarWith(i)))
                continue;
            if (t->controller == c)
                t = ProvinceAt(NearestPorts.Find(n, c, static_cast<int32_t>(h->identifier)));
            if (!t)
                continue;
            if (h->controller == this) {
                if (CProvince* nearer = ProvinceAt(NearestPorts.Find(k, this, static_cast<int32_t>(t->identifier))))
                    h = nearer;
            }
        }
        if (!t)
            continue;
        // Made for the first partner reached only by sea: a country at peace, or whose partners
        // all lie over land, never keeps a route.
        if (!country_paths)
            country_paths = std::make_unique<CSeaRouteTable>();
        std::vector<CProvince*>& route = country_paths->To(i);
        const bool reuse = !route.empty() && route.front() == h && route.back() == t;
        if (!reuse) {
            route.clear();
            if (const std::vector<uint32_t>* kept = SeaRoutes.Find(h->identifier, t->identifier)) {
                route.reserve(kept->size());
                for (uint32_t id : *kept)
                    route.push_back(GetProvince(id));
            } else {
                CCountryPath search;
                if (search.FindPath(nullptr, h, t))
                    search.AddHead(h);
                SeaRoutes.Keep(h->identifier, t->identifier, search);
                route.reserve(size_t(search.GetCount()));
                for (const CLinkedListNode<CProvince*>* n = search.head; n; n = n->next)
                    route.push_back(n->value);
            }
            route.shrink_to_fit();
        }
        if (route.empty())
            continue;
        factor = SeaRouteFactor(this, route, scale);
    }
}
