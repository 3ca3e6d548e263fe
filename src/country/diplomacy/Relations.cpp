/*
 * Rebuilds four flags on the relation records that countries hold toward one another: at war,
 * allied, on the same side, and peace proposal open. A pass compares the country table with its
 * snapshot, clears either the records marked last time or every record, then sets the flags again
 * from alliances, wars and peace offers. Flagged carries the marked records from one pass to the
 * next, so code that writes these flags elsewhere must call NoteRelationFlagsWritten before the
 * next pass. Started wars with an empty side are deleted on the way, so a pointer to a war may not
 * survive a pass.
 */
#include "country/diplomacy/Relations.h"

#include <iterator>

#include "country/diplomacy/Alliance.h"
#include "country/Country.h"
#include "country/war/Peace.h"
#include "country/war/War.h"
#include "database/GlobalData.h"

int32_t RelationFlagPasses = 0;

namespace {

// The records the last pass marked, so that the next one clears only those rather than every
// record of every country. Valid only while no record was marked or moved elsewhere since and the
// table holds the same country objects; otherwise the next pass clears everything.
struct FlaggedRecords {
    // A bit per record, from * kCountryTableSize + to.
    uint64_t marked[(size_t(kCountryTableSize) * size_t(kCountryTableSize) + 63) / 64] = {};
    // The table as the last pass saw it. The serial is kept beside the pointer because a new
    // country can be allocated at the address of a deleted one, which the pointer alone would not
    // show.
    const CCountry* countries[kCountryTableSize] = {};
    uint64_t serials[kCountryTableSize] = {};
    bool known = false;

    void Note(uint32_t from, uint32_t to)
    {
        // Pair 130 lands in word 2 (130 >> 6), bit 2 (130 & 63). Both indices must be below
        // kCountryTableSize, or the bit would belong to another pair or lie past the array.
        const uint32_t pair = from * static_cast<uint32_t>(kCountryTableSize) + to;
        marked[pair >> 6] |= uint64_t(1) << (pair & 63);
    }
};
FlaggedRecords Flagged;

// Compares and refreshes the snapshot in one go, so a second call in the same pass would report no
// change. The loop does not stop at the first difference, since the later slots need refreshing
// too.
bool SameCountriesAsLastPass()
{
    bool same = true;
    for (uint32_t i = 0; i < static_cast<uint32_t>(kCountryTableSize); ++i) {
        const CCountry* c = CountryTable[i];
        const uint64_t serial = c ? c->serial : 0;
        if (Flagged.countries[i] != c || Flagged.serials[i] != serial) {
            same = false;
            Flagged.countries[i] = c;
            Flagged.serials[i] = serial;
        }
    }
    return same;
}

// Null for an index outside the table, an empty slot or a country without diplomacy.
CRelation* RecordOf(uint32_t from, uint32_t to)
{
    if (from >= static_cast<uint32_t>(kCountryTableSize) || to >= static_cast<uint32_t>(kCountryTableSize))
        return nullptr;
    CCountry* c = CountryTable[from];
    return c && c->diplomacy ? c->diplomacy->GetRelation(to) : nullptr;
}

bool Exists(uint32_t id) { return id < static_cast<uint32_t>(kCountryTableSize) && CountryTable[id]; }

// The record of `from` toward `to`, noted as marked; null where `from` has no records.
CRelation* MarkedRecord(uint32_t from, uint32_t to)
{
    // Noted only once a record was found, which also proves both indices in range for Note.
    CRelation* r = RecordOf(from, to);
    if (r)
        Flagged.Note(from, to);
    return r;
}

// Ids are compared, not nodes, so a country listed twice is still not marked as being on its own
// side. Members missing from the table are passed over.
void MarkSameSide(const CAlliance* side)
{
    if (!side)
        return;
    for (const CLinkedListNode<uint32_t>* a = side->members.head; a; a = a->next)
        for (const CLinkedListNode<uint32_t>* b = side->members.head; b; b = b->next)
            if (a->value != b->value && Exists(a->value) && Exists(b->value)) {
                if (CRelation* r = MarkedRecord(a->value, b->value))
                    r->same_side = 1;
                if (CRelation* r = MarkedRecord(b->value, a->value))
                    r->same_side = 1;
            }
}

void DropAbsentMembers(CAlliance* side)
{
    if (!side)
        return;
    for (CLinkedListNode<uint32_t>* n = side->members.head; n;) {
        // Read before the removal, because n can no longer be followed once it has left the list.
        CLinkedListNode<uint32_t>* next = n->next;
        if (!Exists(n->value))
            side->members.RemoveNode(n);
        n = next;
    }
}

}  // namespace

void UpdateAllRelationFlags()
{
    ++RelationFlagPasses;
    // Called on its own line rather than inside the && below: with known false the call would be
    // skipped there and the snapshot would go stale.
    const bool sameCountries = SameCountriesAsLastPass();
    const bool onlyMarked = Flagged.known && sameCountries;
    if (!onlyMarked)
        for (CCountry* country : CountryTable) {
            if (!country || !country->diplomacy)
                continue;
            for (CRelation& relation : country->diplomacy->relations)
                relation.at_war = relation.allied = relation.same_side = relation.peace_proposal = 0;
        }
    // Runs after a full clear as well, when the inner loop does nothing but the old bits must
    // still be emptied. Each inner step handles the lowest set bit and drops it: 1010 binary gives
    // bit 1, then 1000 gives bit 3.
    for (size_t w = 0; w < std::size(Flagged.marked); ++w) {
        for (uint64_t bits = Flagged.marked[w]; onlyMarked && bits != 0; bits &= bits - 1) {
            const uint32_t pair = static_cast<uint32_t>(w * 64) + static_cast<uint32_t>(__builtin_ctzll(bits));
            if (CRelation* relation = RecordOf(pair / static_cast<uint32_t>(kCountryTableSize),
                                               pair % static_cast<uint32_t>(kCountryTableSize)))
                relation->at_war = relation->allied = relation->same_side = relation->peace_proposal = 0;
        }
        Flagged.marked[w] = 0;
    }
    // Every ordered pair of the same standing alliance, a country with itself included: a member is
    // allied with itself. Only the members are paired, not every two countries of the table.
    struct Member {
        const CAlliance* alliance;
        uint32_t id;
    };
    // Cannot overflow: each table slot adds at most one entry.
    Member members[kCountryTableSize];
    uint32_t memberCount = 0;
    for (uint32_t a = 0; a < static_cast<uint32_t>(kCountryTableSize); ++a) {
        // Countries without diplomacy stay out because the pairing below uses the result of
        // MarkedRecord without a null test.
        if (!Exists(a) || !CountryTable[a]->diplomacy)
            continue;
        const CAlliance* alliance = CountryTable[a]->GetAlliance();
        if (alliance && !alliance->dissolved)
            members[memberCount++] = {alliance, a};
    }
    for (uint32_t i = 0; i < memberCount; ++i)
        for (uint32_t k = 0; k < memberCount; ++k)
            if (members[k].alliance == members[i].alliance) {
                MarkedRecord(members[k].id, members[i].id)->allied = 1;
                MarkedRecord(members[i].id, members[k].id)->allied = 1;
            }
    for (CLinkedListNode<CWar*>* w = GlobalData.wars.head; w;) {
        // The war may be deleted below: its successor is taken first.
        CLinkedListNode<CWar*>* next = w->next;
        CWar* war = w->value;
        if (!war) {
            w = next;
            continue;
        }
        MarkSameSide(war->attackers);
        if (war->attackers && war->defenders)
            for (const CLinkedListNode<uint32_t>* x = war->attackers->members.head; x; x = x->next)
                for (const CLinkedListNode<uint32_t>* y = war->defenders->members.head; y; y = y->next)
                    if (Exists(x->value) && Exists(y->value)) {
                        if (CRelation* r = MarkedRecord(x->value, y->value))
                            r->at_war = 1;
                        if (CRelation* r = MarkedRecord(y->value, x->value))
                            r->at_war = 1;
                    }
        MarkSameSide(war->defenders);
        // Pruning comes after the marking and only for wars with a positive start year; others
        // stay listed even with an empty side. A missing side counts as a lost one.
        if (war->start_date.year > 0) {
            DropAbsentMembers(war->attackers);
            DropAbsentMembers(war->defenders);
            if (!war->attackers || !war->defenders || war->attackers->members.GetCount() < 1 ||
                war->defenders->members.GetCount() < 1)
                GlobalData.wars.RemoveAndDelete(war);
        }
        w = next;
    }
    // Both directions are marked, whichever of the two countries made the offer.
    for (CLinkedListNode<CPeace*>* p = GlobalData.peaceOffers.head; p; p = p->next) {
        const CPeace* offer = p->value;
        if (!offer || !Exists(offer->from) || !Exists(offer->to))
            continue;
        if (CRelation* r = MarkedRecord(offer->from, offer->to))
            r->peace_proposal = 1;
        if (CRelation* r = MarkedRecord(offer->to, offer->from))
            r->peace_proposal = 1;
    }
    Flagged.known = true;
}

// The bits and the snapshot are left alone; the next pass finds known false, clears every record
// and empties the bits itself.
void NoteRelationFlagsWritten() { Flagged.known = false; }
