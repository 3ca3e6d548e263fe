// What a country that does not exist at the start is made of when it comes into being: one
// record per country id, read once at start-up from db\revolt.txt.
#pragma once
#include <cstdint>

#include "core/LinkedList.h"
#include "country/CountryTable.h"
#include "core/GameDate.h"

class CStatementReader;

class CRevoltDefinition {
public:
    virtual ~CRevoltDefinition() = default;
    /** One section after its opening brace, up to and including the closing brace: 0, or -1 when
     *  the file ended inside it. */
    virtual int32_t Read(CStatementReader& reader);

    CGameDate date;
    CGameDate expiry_date;
    CLinkedList<int32_t> minimum;
    CLinkedList<int32_t> extra;
    CLinkedList<int32_t> claims;
    int32_t min_count = -1;
    int32_t min_extra = 0;
    float value = 0.51f;
    int32_t capital = 0;
    bool may_revolt = true;
    bool may_liberate = true;
    uint32_t regular_id = 0;
    uint32_t intrinsic_gov = 4;
    CLinkedList<uint32_t> countries;
    CLinkedList<uint32_t> not_list;
    CLinkedList<uint32_t> no_list;
    CLinkedList<uint32_t> coup_list;

private:
    /** With the validation switch on: ids off the map and ids in two lists are reported. */
    void ReportProvinceLists(const CStatementReader& reader) const;
    /** Ids off the map go, reported or not: everything after indexes provinces with them. */
    void DropOffMapProvinces();
};

extern CRevoltDefinition RevoltDefinitions[kCountryTableSize];

/** Reads db\revolt.txt into the records and links each minimum province to its country. */
void LoadRevoltDefinitions();
/** The ideology category of a keyword of `intrinsic_gov_type`; 4 for any other. */
uint32_t IdeologyCategoryOfKeyword(int32_t keyword);
