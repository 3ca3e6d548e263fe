// Base victory points: what a country gained in six categories beside its total.
#pragma once
#include <cstdint>

class CBlockNode;
class CCountry;
class CStatementReader;

enum BaseVictoryPointCategory : uint32_t { BVPECO, BVPPEACE, BVPBATTLE, BVPDIP, BVPEST, BVPEVENTS };
inline constexpr uint32_t kBaseVictoryPointCategories = 6;

class CBaseVictoryPoints {
public:
    virtual ~CBaseVictoryPoints() = default;
    /** The six points as a brace block of numbers, in category order. */
    virtual CBlockNode* Write() const;
    virtual void WriterReserved(int32_t) {}
    /** A list of at most six numbers after its opening brace, into categories 0 upward: 0. */
    virtual int32_t Read(CStatementReader& reader);

    /** Adds to the category and credits the owner's victory points; a category outside 0 to 5
     *  (it may come from a peer) changes nothing and answers false. */
    bool AddPoints(uint32_t category, float points);
    /** 0 outside 0 to 5. */
    float GetPoints(uint32_t category) const { return category < kBaseVictoryPointCategories ? values[category] : 0.0f; }
    /** The localised name of the category; "NONE"'s text outside 0 to 5. */
    static const char* GetCategoryName(uint32_t category);

    float values[kBaseVictoryPointCategories] = {};
    /** The country credited; set by the country itself. */
    CCountry* owner = nullptr;
};
