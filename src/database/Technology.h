// The research tree: nine technology areas, their technologies and research components, and the
// research types that components demand and tech teams offer.
#pragma once
#include <cstdint>

#include "core/LinkedList.h"
#include "core/NamedObject.h"
#include "core/ObjectId.h"
#include "core/Point.h"
#include "core/RegisteredReceiver.h"
#include "events/EventAction.h"

class CCountry;
class CStatementReader;
struct ScriptToken;

/** Areas, technologies and components share this kind and one numbering. */
inline constexpr uint16_t kKindTechnology = 17;
inline constexpr int kTechAreaCount = 9;
inline constexpr int kResearchTypeCount = 109;
inline constexpr int32_t kResearchGeneralEquipment = 5;
inline constexpr int32_t kResearchRocketry = 6;
inline constexpr int32_t kResearchNuclearPhysics = 9;
inline constexpr int32_t kResearchNuclearEngineering = 10;
inline constexpr int kTechComponentSlots = 7;
inline constexpr int kTechPictureSize = 64;

/** A kind of expertise, 0..108: 49 named ones, then the user types rt_user_1 .. rt_user_60. */
using ResearchType = int32_t;

/** An area's `category`; not its table slot (slots 7 and 8 hold naval and air doctrines). */
enum TechCategory : int32_t {
    kTechInfantry = 0,
    kTechArmor = 1,
    kTechNaval = 2,
    kTechAircraft = 3,
    kTechIndustry = 4,
    kTechLandDoctrines = 5,
    kTechSecretWeapons = 6,
    kTechAirDoctrines = 7,
    kTechNavalDoctrines = 8,
};

/** The research states of a technology for a country. */
inline constexpr int32_t kResearchable = 0;
inline constexpr int32_t kResearchKnown = 1;
inline constexpr int32_t kResearchDeactivated = 2;
inline constexpr int32_t kResearchRequirementMissing = 5;
inline constexpr int32_t kResearchRunning = 6;

/** A text drawn on an area's tree. */
struct CTechLabel {
    virtual ~CTechLabel() = default;
    /** Reads a `label` block; other keys are passed over. 0, or -1 at the end of the file. */
    virtual int32_t Read(CStatementReader& reader);
    /** Held by the text database. */
    const char* text = "";
    CPoint position;
};

/** An event marker on an area's tree. */
struct CTechEventMarker {
    virtual ~CTechEventMarker() = default;
    virtual int32_t Read(CStatementReader& reader);
    int32_t id = 0;
    int32_t technology = 0;
    CPoint position;
};

class CTechComponent : public CNamedObject, public CRegisteredReceiver, public CScriptWritable {
public:
    CTechComponent() = default;
    int32_t HandleEvent(CKVEvent* event) override { return CNamedObject::HandleEvent(event); }
    int32_t LoadFromScript(CStatementReader& reader) override;
    /** The id block only: the content comes from the technology files. */
    CScriptNode* Write() override;
    void SetApplicationId(const CObjectId& owner) { application = owner; }
    /** 200 progress points with double time, else 100. */
    int32_t GetLimit() const { return doubleTime ? 200 : 100; }

    int32_t researchType = kResearchGeneralEquipment;
    int32_t difficulty = 1;
    uint8_t doubleTime = 0;
    CObjectId application;
};

class CTechApplication : public CNamedObject, public CRegisteredReceiver, public CScriptWritable {
public:
    CTechApplication() = default;
    ~CTechApplication() override;
    int32_t HandleEvent(CKVEvent* event) override { return CNamedObject::HandleEvent(event); }
    int32_t LoadFromScript(CStatementReader& reader) override;
    CScriptNode* Write() override;

    /** The slot clamped to 0..6; null at or past the count. */
    CTechComponent* GetComponent(int32_t index) const;
    /** The technologies that require this one, built on the first call. */
    CLinkedList<CObjectId>& GetDependents();
    /** One line per effect command, in a buffer the next call overwrites. */
    const char* DescribeEffects() const;
    /** Kept when shorter than 64 characters. */
    void SetPicture(const char* text);

    int32_t GetResearchState(const CCountry* country) const;
    bool CanAbandon(const CCountry* country);
    /** Tells the country (and the other players) to forget this technology. */
    void PostRemoveTech(const CCountry* country) const;

    CLinkedList<CPoint> positions;
    int32_t year = 0;
    CLinkedList<CObjectId> required;
    CLinkedList<CObjectId> orRequired;
    CEventAction effects;
    int32_t category = 0;
    CLinkedList<CObjectId> dependents;
    uint8_t dependentsBuilt = 0;
    char* desc = nullptr;
    char* shortName = nullptr;
    char picture[kTechPictureSize] = {};
    CTechComponent* components[kTechComponentSlots] = {};
    int32_t componentCount = 0;
};

class CTechArea : public CNamedObject, public CRegisteredReceiver, public CScriptWritable {
public:
    CTechArea() = default;
    ~CTechArea() override;
    int32_t HandleEvent(CKVEvent* event) override { return CNamedObject::HandleEvent(event); }
    int32_t LoadFromScript(CStatementReader& reader) override;
    CScriptNode* Write() override;

    /** A new list of the technologies the country may start now; the caller deletes the list. */
    CLinkedList<CTechApplication*>* GetResearchableApplications(const CCountry* country) const;
    /** Deletes the technologies, labels and markers; name, desc, id and category stay. */
    void Clear();

    CLinkedList<CTechLabel*> labels;
    CLinkedList<CTechEventMarker*> eventMarkers;
    int32_t category = 0;
    char* desc = nullptr;
    CLinkedList<CTechApplication*> applications;
};

extern CTechArea TechAreaTable[kTechAreaCount];
extern const char* const TechnologyFileList[kTechAreaCount];

/** Reads the nine files of db\tech into the table. */
void LoadTechnologyFiles();
/** Empties every area for the next game. */
void ClearTechnologies();

/** Null outside 0..108. */
const char* GetResearchTypeName(int32_t index);
/** The research type of a keyword token; 5 with a message for anything else. */
int32_t TechComponentFromName(const ScriptToken& token);
/** The keyword id of a type; that of `general_equipment` outside 0..108. */
int32_t ResearchTypeToKeyword(int32_t index);
/** The keyword text of a type; `general_equipment` outside 0..108. */
const char* ResearchTypeKeywordText(int32_t index);
