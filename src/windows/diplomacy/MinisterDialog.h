// The government on the diplomacy page: ten portraits with the holders' names, and on the own
// country the dialog that lists the pool's candidates for a post; a click on one appoints it.
#pragma once
#include <cstdint>

#include "core/ObjectId.h"
#include "graphics/Visual.h"
#include "ui/ListBox.h"

class CButton;
class CCountry;
class CKVEvent;
class CMinister;
class CTextButton;

/** One candidate: portrait, name and the personality's effects. Inert once the minister is gone. */
class CMinisterPlate : public CListItem {
public:
    CMinisterPlate(const CMinister* minister, uint32_t position);
    ~CMinisterPlate() override;
    CMinisterPlate(const CMinisterPlate&) = delete;
    CMinisterPlate& operator=(const CMinisterPlate&) = delete;

    /** 1 after the appointment was sent. */
    int32_t HandleEvent(CKVEvent* event) override;
    int32_t Draw(int32_t argument) override;
    int32_t GetHeight() const override { return 56; }
    int32_t GetWidth() const override { return 200; }
    const char* GetTooltipText1(int32_t px, int32_t py) override;
    const char* GetTooltipText2(int32_t px, int32_t py) override;
    CMinister* Minister() const;

    CObjectId minister_id;
    CButton* portrait = nullptr;
    uint32_t position = 0;
    CListBox* effect_list = nullptr;
};

class CMinisterChoiceDialog : public CVisual {
public:
    CMinisterChoiceDialog(const CMinister* holder, uint32_t position);
    ~CMinisterChoiceDialog() override;
    CMinisterChoiceDialog(const CMinisterChoiceDialog&) = delete;
    CMinisterChoiceDialog& operator=(const CMinisterChoiceDialog&) = delete;

    /** 0 not handled, 1 close (appointed, CANCEL or a release outside), 3 consumed. */
    int32_t HandleEvent(CKVEvent* event) override;
    int32_t Draw(int32_t argument) override;
    const char* GetTooltip(int32_t px, int32_t py);
    const char* GetSecondTooltip(int32_t px, int32_t py);
    int32_t CandidateCount() const { return int32_t(candidate_list->GetCount()); }

    CButton* holder_portrait = nullptr;
    CTextButton* cancel_button = nullptr;
    CListBox* candidate_list = nullptr;
    CObjectId current_minister;
    CListBox* effect_list = nullptr;
    uint32_t position = 0;
};

/** The ten posts of the shown country and the open choice dialog. */
class CGovernmentPlates {
public:
    CGovernmentPlates() = default;
    ~CGovernmentPlates();
    CGovernmentPlates(const CGovernmentPlates&) = delete;
    CGovernmentPlates& operator=(const CGovernmentPlates&) = delete;

    static int32_t PlateX(uint32_t p) { return 384 + 160 * int32_t(p % 2); }
    static int32_t PlateY(uint32_t p) { return 416 + 48 * int32_t(p / 2); }

    /** New portraits for the country; an open dialog closes. */
    void Build(const CCountry* shown);
    void Draw(const CCountry* shown);
    void DrawDialog(int32_t argument);
    /** The open dialog's turn; 1 means it closed (the page shows the country again). */
    int32_t HandleDialog(CKVEvent* event);
    /** The own country's portraits; a pressed one opens its dialog. */
    void HandlePortraits(CKVEvent* event, int32_t& r, CCountry* player);
    const char* GetDialogTooltip(int32_t px, int32_t py, bool second);
    const char* GetPortraitTooltip(int32_t px, int32_t py, const CCountry* shown, bool second);
    void CloseDialog();

    CButton* portraits[10] = {};
    CMinisterChoiceDialog* dialog = nullptr;
};
