// A minister (object kind 9, in the dynamic registry): holds, or is meant for, one of the ten
// government posts of a country.
#pragma once
#include <cstdint>

#include "core/DynamicReceiver.h"
#include "core/LinkedList.h"
#include "core/NamedObject.h"

class MinisterPersonality;

constexpr int32_t kGovernmentPositionCount = 10;
constexpr uint16_t kKindMinisterObject = 9;

enum CabinetKind : uint32_t {
    kCabinetRuling = 0,
    kCabinetA = 1,
    kCabinetB = 2,
    kCabinetShadowFascist = 3,
    kCabinetShadowCommunist = 4,
    kCabinetShadowCE = 5,
    kCabinetShadowRS = 6,
    kCabinetShadowLC = 7,
    kCabinetReplacement = 8,
};

class CMinister : public CNamedObject, public CDynamicReceiver, public CScriptWritable {
public:
    CMinister();
    ~CMinister() override = default;

    int32_t HandleEvent(CKVEvent* event) override { (void)event; return 0; }
    /** The minister block after its opening brace, to and including its closing brace. */
    int32_t LoadFromScript(CStatementReader& reader) override;
    int32_t Read(CStatementReader& reader) { return LoadFromScript(reader); }
    CScriptNode* Write() override;

    int32_t GetPosition() const { return static_cast<int32_t>(position); }
    void SetCategory(uint32_t category) { primary_category = category; }
    void AddCategory(uint32_t category);
    bool HasCategory(uint32_t category) const { return categories.Contains(category); }
    void SetLoyalty(int32_t value) { loyalty = static_cast<uint32_t>(value < 0 ? 0 : (value > 4 ? 4 : value)); }
    /** Pictures of 64 characters or more leave the picture as it was. */
    void SetPicture(const char* text);
    bool SetPersonalityByName(const char* text);
    bool IsRightWing() const { return primary_category <= 2; }
    bool IsDemocratic() const { return primary_category >= 3 && primary_category <= 6; }
    bool IsLeftWing() const { return primary_category >= 7 && primary_category <= 9; }

    const char* GetPersonalityName() const;
    const char* GetPersonalityDescription() const;
    const char* GetPersonalityEffects() const;
    /** Name, description and effects in one shared buffer. */
    const char* GetPersonalityTooltip() const;

    uint32_t loyalty = 5;
    int32_t start_year = 0;
    int32_t end_year = 3000;
    /** The retirement year: retires in the yearly pass of this year. */
    int32_t last_year = 3000;
    uint32_t primary_category = 4;
    char picture[64] = {};
    CLinkedList<uint32_t> categories;
    uint32_t country = 164;
    uint32_t position = 0;
    CLinkedList<uint32_t> cabinets;
    CLinkedList<int32_t> a_years;
    CLinkedList<int32_t> b_years;
    MinisterPersonality* personality = nullptr;
    uint8_t dormant = 0;
};

/** The minister retirement switch (mod 34) and end-year switch (mod 33). */
bool MinisterRetirementSwitch();
bool MinisterEndYearSwitch();

bool IsRightWingCategory(uint32_t category);
bool IsDemocraticCategory(uint32_t category);
bool IsLeftWingCategory(uint32_t category);
uint32_t GetIdeologyGroup(int32_t category);
const char* GetGovernmentPositionName(int32_t position);
const char* GetMinisterCategoryName(int32_t category);
/** `tag` for a position outside 0..9. */
const char* GetPositionKeyword(uint32_t position);
/** 10 for any other token. */
uint32_t GetPositionFromKeyword(int32_t token);
/** `market_liberal` for a category outside 0..9. */
const char* GetCategoryKeyword(uint32_t category);
/** 4 for any other token. */
uint32_t GetCategoryFromKeyword(int32_t token);
uint32_t ParseMinisterLoyalty(const char* text);

/** Every minister file, list mode or scan mode, into the game data's pool. */
void LoadMinisters();
/** The same search, reading only the files of one country. */
void LoadMinistersOfCountry(uint32_t country);
/** A country above 0 skips every other country's file; -1 reads any. */
void LoadMinisterFile(const char* path, int32_t country);
