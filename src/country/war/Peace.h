// A peace offer between two countries of a war, kept by the game data until it is answered.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "core/DynamicReceiver.h"
#include "core/LinkedList.h"
#include "core/NamedObject.h"
#include "core/ObjectId.h"

class CAlliance;
class CStatementReader;

inline constexpr int32_t kPeaceProvinceLimit = 10000;

class CPeace : public CDynamicReceiver, public CScriptWritable {
public:
    CPeace() = default;
    explicit CPeace(const CObjectId& offerId) : CDynamicReceiver(offerId) {}

    /** False once the proposal holds its 10000 provinces. */
    bool AddProvince(uint32_t province, uint32_t newOwner);
    int32_t GetProvinceCount() const { return static_cast<int32_t>(provinces.size()); }
    /** Each province's worth truncated, then the terms; provinces off the map add nothing. */
    void ComputePoints();
    bool HasNoPoints() const { return points == 0; }
    /** A new list, the caller's: the loser's own provinces in its order, without its capital, those
     *  of this record and those of any offer still waiting for an answer. */
    CLinkedList<uint32_t>* ListCandidateProvinces(uint32_t loser) const;
    /** The `peace` block after its opening brace, up to its closing brace: 0, -1 at the end of
     *  input. Bad entries are reported and dropped; IsReadable tells whether the offer may stay. */
    int32_t Read(CStatementReader& reader);
    /** A war that exists and two different countries. */
    bool IsReadable() const;
    /** The block Read reads back. */
    CScriptNode* Write() override;

    uint32_t type = 0;
    CObjectId war;
    /** The offering country. */
    uint32_t from = 0;
    /** The asked country. */
    uint32_t to = 0;
    std::vector<uint32_t> provinces;
    std::vector<uint32_t> new_owners;
    /** Set: that country acts for itself alone; clear: for its whole war side. */
    uint8_t separate_from = 0;
    uint8_t separate_to = 0;
    int32_t asked_count = 0;
    int32_t accepted_count = 0;
    int32_t declined_count = 0;
    uint8_t annexation_term = 0;
    /** The points count the provinces' present owner. */
    uint8_t demanding = 0;
    float value = 0.0f;
    int32_t points = 0;
    int32_t continent = 0;
    uint8_t puppet_term = 0;
    uint8_t access_term = 0;
    uint8_t disarm_term = 0;
};

/** A pending proposal of the war between the leaders of the two sides, both acting for their sides. */
bool FindSidesPeace(CAlliance* sideA, CAlliance* sideB, const CObjectId& warId);
/** A pending proposal of the war between one of the listed countries alone and the side's leader. */
bool FindCountrySidePeace(const CLinkedList<uint32_t>& countries, CAlliance* side, const CObjectId& warId);
/** A pending separate proposal of the war between a country of each list. */
bool FindSeparatePeace(const CLinkedList<uint32_t>& listA, const CLinkedList<uint32_t>& listB, const CObjectId& warId);

/** The terms as the other players read them: A concedes, B receives (entries last to first). */
std::string BuildPeaceTermsText(const CPeace& offer, uint32_t aCountry, uint32_t aLeaderOfSide, bool aSeparate,
                                uint32_t bCountry, uint32_t bPartyCountry);
