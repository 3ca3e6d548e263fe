// The human player's country in a tutorial game: the whole game screen plus a script player that
// runs the steps of a ';'-separated table one at a time, with arrows, a dark screen with holes,
// locked buttons and hot spots outside which clicks are swallowed.
#pragma once
#include <cstdint>
#include <string>

#include "core/LinkedList.h"
#include "gamescreen/HumanCountry.h"

class CButton;
class CInfoArrow;
class CVisual;
class CWindowBase;

/** One line of the step file. */
class CTutorialStep {
public:
    int32_t m_kind = -1;
    CLinkedList<uint32_t> m_values;
    uint8_t m_flag = 0;
    int32_t m_number = 0;
    /** The key with "_NAME", then with "_DESC". */
    CLinkedList<std::string> m_keys;
    int32_t m_extra = 0;
    int32_t m_rect[4] = {};  // x1, y1, x2, y2
};

/** The step kinds by keyword; -1 unknown, 10 has none. */
int32_t TutorialStepKind(const char* keyword);

class CTutorialCountry : public CHumanCountry {
public:
    using CHumanCountry::CHumanCountry;
    ~CTutorialCountry() override;

    static constexpr int32_t kColumns = 23;
    static constexpr int32_t kParameterColumns = 19;
    static constexpr int32_t kStepsPerFrame = 100;

    /** Reads the step file; an empty name means "db\tutorial.csv". */
    void ReadSteps(const char* fileName);
    /** A loaded game's saved step n starts again: the first n - 1 pending steps are dropped. */
    void SkipToStep(int32_t n);
    int32_t TutorialStep() const override { return m_stepCounter; }
    void SkipToTutorialStep(int32_t step) override { SkipToStep(step); }
    bool HoldsComputerStill() const override { return m_passiveAI != 0; }
    int32_t HandleEvent(CKVEvent* event) override;
    /** 0 not handled, 3 consumed. */
    int32_t FilterEvent(CKVEvent* event) override;
    int32_t DrawInterface(int32_t pass) override;
    /** One step run: started, carried out, ended when it is done. */
    void RunCurrentStep();

    std::string tutorialFile;
    CLinkedList<CTutorialStep*> m_pendingSteps;
    struct HotSpot {
        int32_t x1, y1, x2, y2;
        bool operator==(const HotSpot&) const = default;
    };
    CLinkedList<HotSpot> m_hotSpots;
    CLinkedList<int32_t> m_lockedButtons;
    int32_t m_lastPressedButton = 0;
    int32_t m_stepCounter = 0;
    int32_t m_armyCheckProvince = 0;
    CWindowBase* m_messageWindow = nullptr;
    CTutorialStep* m_currentStep = nullptr;
    CLinkedList<CWindowBase*> m_messages;
    CLinkedList<CInfoArrow*> m_arrows;
    CVisual* m_darkSurface = nullptr;
    CVisual* m_boxBanner = nullptr;
    uint8_t m_darkScreenOn = 0;
    const char* m_boxTitle = nullptr;
    const char* m_boxText = nullptr;
    uint8_t m_passiveAI = 0;
    CButton* m_enterButton = nullptr;
    uint8_t m_waitingForEnter = 0;

private:
    void ReadParameters(class CExcelFile& file, CTutorialStep& step);
    /** True when the step has ended. */
    bool ExecuteStep(CTutorialStep& step);
    bool RunMessageStep(CTutorialStep& step, bool atProvince);
    void EndCurrentStep();
    /** Deletes every note window the steps opened. */
    void RemoveMessages();
    void MakeOverlays();
    void ShowDarkScreen(int32_t bannerY);
    void CutScreenBox(const int32_t rect[4]);
    bool WindowStillOpen(const CWindowBase* window) const;
};
