// The research minister of a computer-led country: keeps every research slot busy with the
// technology that scores best and the team that suits it, steered by the AI preferences.
#pragma once
#include <cstdint>

#include "ai/AIAgent.h"
#include "core/LinkedList.h"
#include "core/ObjectId.h"
#include "database/Technology.h"

class CAIResearchMinister : public CAIPeon {
public:
    explicit CAIResearchMinister(CAIAgent* ownerAgent) : CAIPeon(ownerAgent) {}

    void Start() override;
    void Stop() override { CAIAgent::Stop(); }
    void OnTimer(uint32_t param) override;
    const char* GetTypeName() const override { return "ResearchMinister"; }

    /** Fills the free slots; also run when a project of the country finishes. */
    void ChooseResearch();
    /** The technology and its missing prerequisites, depth first, each once. */
    void AddGoal(const CObjectId& technology);
    /** A candidate's score by its category's weight, share known, year, blueprint and the lists. */
    float ScoreCandidate(const CTechApplication& application, const float areaCount[kTechAreaCount],
                         const float known[kTechAreaCount], int32_t year);

    const CLinkedList<CObjectId>& GetPreferred() const;
    const CLinkedList<CObjectId>& GetIgnored() const;

    CLinkedList<CObjectId> goals;
};

/** The King's research minister; null when it has none. */
CAIResearchMinister* FindResearchMinister(CCountry* country);
