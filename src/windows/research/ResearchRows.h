// The technology page's rows: one per research slot with its team, salary and project, and the
// choice of teams for a slot; and the small research type picture both use.
#pragma once
#include <cstdint>

#include "core/LinkedList.h"
#include "core/ObjectId.h"
#include "graphics/Visual.h"
#include "ui/ListBox.h"

class CButton;
class CTechTeam;
class CTechnologyWindow;
class CTextButton;

/** Research type k as frame k of the icon strip; it lights while the shown technology needs it. */
class CResearchTypeIcon : public CVisual {
public:
    CResearchTypeIcon(int32_t type, bool highlight);
    ~CResearchTypeIcon() override;
    CResearchTypeIcon(const CResearchTypeIcon&) = delete;
    CResearchTypeIcon& operator=(const CResearchTypeIcon&) = delete;
    int32_t Draw(int32_t argument) override;
    const char* GetTooltipText(int32_t px, int32_t py);
    /** The overlay was drawn by the last Draw (tests). */
    bool lit = false;

    CVisual* overlay = nullptr;
    uint8_t highlight = 0;
};

/** The team of a slot, held by id; a team that is gone draws as an empty slot. */
class CResearchSlotRow : public CListItem {
public:
    CResearchSlotRow(CTechTeam* team, CTechnologyWindow* window, int32_t slot);
    ~CResearchSlotRow() override;
    CResearchSlotRow(const CResearchSlotRow&) = delete;
    CResearchSlotRow& operator=(const CResearchSlotRow&) = delete;

    int32_t HandleEvent(CKVEvent* event) override;
    int32_t Draw(int32_t argument) override;
    int32_t GetHeight() const override;
    int32_t GetWidth() const override;
    const char* GetTooltipText1(int32_t px, int32_t py) override;
    CTechTeam* GetTeam() const;

    CObjectId team_id;
    CVisual* selection_frame = nullptr;
    uint8_t selected_mark = 0;
    CVisual* picture = nullptr;
    CButton* no_team_button = nullptr;
    CTextButton* replace_button = nullptr;
    CLinkedList<CResearchTypeIcon*> icons;
    CVisual* salary_sign = nullptr;
    int32_t slot_index = 0;
    CTechnologyWindow* window = nullptr;
    uint8_t tree_refresh = 1;
};

/** A team that may take the slot; a click puts it there. */
class CTeamChoiceRow : public CListItem {
public:
    CTeamChoiceRow(CTechTeam* team, int32_t slot);
    ~CTeamChoiceRow() override;
    CTeamChoiceRow(const CTeamChoiceRow&) = delete;
    CTeamChoiceRow& operator=(const CTeamChoiceRow&) = delete;

    /** 1 after a click on the row, also when the team is gone. */
    int32_t HandleEvent(CKVEvent* event) override;
    int32_t Draw(int32_t argument) override;
    int32_t GetHeight() const override { return 60; }
    int32_t GetWidth() const override { return 256; }
    const char* GetTooltipText1(int32_t px, int32_t py) override;
    CTechTeam* GetTeam() const;

    CLinkedList<CResearchTypeIcon*> icons;
    CObjectId team_id;
    CVisual* picture = nullptr;
    int32_t slot_index = 0;
};

/** The slot rows' list: a row shows as selected only when its slot holds a team. */
class CResearchSlotList : public CListBox {
public:
    CResearchSlotList(int32_t width, int32_t height) : CListBox(width, height, 0, 0) { click_clears_selection = 0; }
    void SetSelected(CListItem* row) override;
};

/** The team's picture by its name, mod folder first; a name that is no plain file name is ignored. */
CVisual* MakeTeamPicture(const CTechTeam* team);
/** The team of an id; null when none or not a team. */
CTechTeam* FindTechTeam(const CObjectId& id);
