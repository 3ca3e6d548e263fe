// The panel of a chosen scenario or saved game: its name, the shields of the nations a player may
// lead facing each other across "vs", the pick of one, and on the host the chooser that puts
// another country in a nation's place.
#pragma once
#include <cstdint>

#include "core/LinkedList.h"
#include "graphics/Drawable.h"
#include "graphics/Screen.h"
#include "ui/ListBox.h"

class CCountrySelectButton;
class CStatementReader;
class CVisual;
class ScenarioInfo;

class CScenarioInfoPanel;

/** A country of the chooser: its waving flag and name. */
class CCountryFlagRow : public CListItem {
public:
    explicit CCountryFlagRow(uint32_t countryId);
    ~CCountryFlagRow() override;
    CCountryFlagRow(const CCountryFlagRow&) = delete;
    CCountryFlagRow& operator=(const CCountryFlagRow&) = delete;

    int32_t HandleEvent(CKVEvent* event) override;
    int32_t Draw(int32_t argument) override;
    int32_t GetHeight() const override { return 24; }
    int32_t GetWidth() const override { return 160; }

    uint32_t country = 0;
    char* country_name = nullptr;
    CVisual* flag = nullptr;
};

class CCountryChooser : public CDrawable {
public:
    CCountryChooser(uint32_t countryId, const CLinkedList<uint32_t>& selectable, CScenarioInfoPanel* owner);
    ~CCountryChooser() override;
    CCountryChooser(const CCountryChooser&) = delete;
    CCountryChooser& operator=(const CCountryChooser&) = delete;

    /** 1 when it is to close (a country chosen, or a click outside). */
    int32_t HandleEvent(CKVEvent* event) override;
    int32_t Draw(int32_t argument) override;
    void SetPosition(int32_t newX, int32_t newY)
    {
        x = newX;
        y = newY;
    }

    int32_t x = 0;
    int32_t y = 0;
    uint32_t country = 0;
    CScenarioInfoPanel* panel = nullptr;
    CListBox* list = nullptr;
    CVisual* plate = nullptr;
};

class CScenarioInfoPanel : public CDrawable, public CScreen {
public:
    /** Reads the header of `path` + ".kvg" into the global scenario header and builds the shields. */
    explicit CScenarioInfoPanel(const char* path);
    ~CScenarioInfoPanel() override;
    CScenarioInfoPanel(const CScenarioInfoPanel&) = delete;
    CScenarioInfoPanel& operator=(const CScenarioInfoPanel&) = delete;

    /** 0 when the panel did not take the event, else 3 or the chooser's answer. */
    int32_t HandleEvent(CKVEvent* event) override;
    int32_t Draw(int32_t argument) override;

    /** That country's shield goes down and is the selection; no such shield releases them all. */
    void SelectCountry(int32_t countryId);
    void SetNationLocked(int32_t index, uint8_t flag);
    int32_t GetSelected() const { return selected; }
    /** The header read for this panel; null once another header took its place. */
    ScenarioInfo* GetHeader() const;
    /** The country of the shield at that index, -1 outside. */
    int32_t CountryAt(int32_t index) const;
    /** A shield of the panel shows that country. */
    bool ShowsCountry(uint32_t countryId) const;
    bool HalfSize() const { return nation_count > 10; }

    static constexpr int32_t kMaxShields = 32;
    static constexpr int32_t kLeftX = 288;
    static constexpr int32_t kRightX = 944;
    static constexpr int32_t kShieldY = 80;
    static constexpr int32_t kStep = 72;

    char* path = nullptr;
    CCountrySelectButton* shields[kMaxShields] = {};
    int32_t selected = -1;
    CVisual* border = nullptr;
    CVisual* versus = nullptr;
    uint32_t nation_count = 0;
    ScenarioInfo* header = nullptr;
    CStatementReader* reader = nullptr;
    CCountryChooser* chooser = nullptr;

private:
    CCountrySelectButton* MakeShield(const char* picture, int32_t countryId) const;
    void ReplaceCountry(uint32_t newId, uint32_t oldId);
    int32_t shield_count_ = 0;
};
