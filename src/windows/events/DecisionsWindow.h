// Sidebar page 10: the decisions open to the player's country as plates with picture, an icon
// that tells whether each can be taken now and its name, sorted by name, date or status; a click
// on one that can be taken asks every machine to fire it for the player's country.
#pragma once
#include <cstddef>
#include <cstdint>

#include "ui/ListBox.h"
#include "ui/SidebarWindow.h"

class CButton;
class CScriptedEvent;

class CDecisionRow : public CListItem {
public:
    CDecisionRow(CScriptedEvent* decision, CHumanCountry* owner);
    ~CDecisionRow() override;
    CDecisionRow(const CDecisionRow&) = delete;
    CDecisionRow& operator=(const CDecisionRow&) = delete;

    int32_t HandleEvent(CKVEvent* event) override;
    int32_t Draw(int32_t argument) override;
    int32_t GetHeight() const override { return 52; }
    int32_t GetWidth() const override { return 224; }
    const char* GetTooltipText1(int32_t px, int32_t py) override;
    const char* GetTooltipText2(int32_t px, int32_t py) override;

    /** The execute-event request of a click: 160 to the event engine with the decision, the
     *  player's country and a draw of the generator. */
    void SendTakeRequest();

    CScriptedEvent* decision = nullptr;
    uint8_t available = 0;
    CButton* plate = nullptr;
    CVisual* icon = nullptr;
    /** Null when the decision's picture name is not a plain name. */
    CVisual* picture = nullptr;
    CHumanCountry* owner = nullptr;

private:
    void PlaceParts();
};

class CDecisionsWindow : public CSidebarWindow {
public:
    explicit CDecisionsWindow(CHumanCountry* owner);
    ~CDecisionsWindow() override;

    int32_t HandleEvent(CKVEvent* event) override;
    int32_t Draw(int32_t argument) override;
    void Activate() override { Refill(); }
    void Refill() override;
    bool TakesClickAt(int32_t px, int32_t py) override { return (void)px, (void)py, true; }
    const char* GetTooltipText1(int32_t px, int32_t py) override;
    const char* GetTooltipText2(int32_t px, int32_t py) override;

    /** The decisions shown, top first. */
    CDecisionRow* RowAt(int32_t index) const;

    static constexpr size_t kTooltipSize = 32768;
    /** 0 by name, 1 by date, 2 by status; kept for the game. */
    int32_t sort_mode = 0;
    CListBox* list = nullptr;
    CButton* name_sort = nullptr;
    CButton* date_sort = nullptr;
    CButton* status_sort = nullptr;
};

/** A row asked for a refill: its decision is no longer to be listed. */
extern uint8_t DecisionsRefreshRequested;

/** Page 10 and the event window's opener, at start-up. */
void RegisterEventWindows();
