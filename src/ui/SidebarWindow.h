// The base of every sidebar page of the game screen: the shared pictures, the forward and back
// buttons a page steps through its contents with, the forwarding of interface-button ids to the
// human player, and three services of the pages: portraits, espionage estimate texts and the
// clean-up of a province's empty units.
#pragma once
#include <cstdint>

#include "graphics/Visual.h"
#include "ui/ButtonListener.h"

class CButton;
class CCountry;
class CHumanCountry;
class CImage;
class CLeader;
class CMinister;

/** The espionage estimates, named by their text keys' prefixes. */
enum class SpyEstimate : int32_t {
    Infantry,
    Armour,
    Fighter,
    Bomber,
    IndustryExtent,
    TheirSpies,
    OwnSpies,
    Ship,
    SmallShip,
    Convoy,
    Resources,
};

class CSidebarWindow : public CVisual, public CButtonListener {
public:
    /** The owner is not owned. */
    explicit CSidebarWindow(CHumanCountry* owner);
    ~CSidebarWindow() override;
    CSidebarWindow(const CSidebarWindow&) = delete;
    CSidebarWindow& operator=(const CSidebarWindow&) = delete;

    /** The main panel at (0, 96); pages draw their content after it. */
    int32_t Draw(int32_t argument) override;

    virtual void Activate() {}
    virtual void Refill() {}
    virtual int32_t OnLeftClick(int32_t px, int32_t py) { return (void)px, (void)py, 0; }
    virtual int32_t OnRightClick(int32_t px, int32_t py) { return (void)px, (void)py, 0; }
    /** True: the page took the click at that screen point and the game screen does nothing more. */
    virtual bool TakesClickAt(int32_t px, int32_t py) { return (void)px, (void)py, false; }
    /** The tooltip's title and delayed text at a screen point; null for none. */
    virtual const char* GetTooltipText1(int32_t px, int32_t py) { return (void)px, (void)py, nullptr; }
    virtual const char* GetTooltipText2(int32_t px, int32_t py) { return (void)px, (void)py, nullptr; }
    virtual bool HasNavigation() { return false; }
    virtual void OnForward() {}
    virtual void OnBack() {}
    virtual int32_t HandleNavigation(CKVEvent* event);
    /** The target is not used. */
    virtual int32_t DrawNavigationButtons(CImage* targetImage, int32_t atY);
    virtual bool IsNavigationLocked() { return false; }
    /** Null means the human player's own country. */
    virtual void SetCountry(CCountry* country) { (void)country; }
    /** The shown country again, rebuilt from the world as it stands now; most pages ignore it. */
    virtual void ShowCountryAgain() {}
    /** The unit page's mission menu for a province the map order clicked; other pages ignore it. */
    virtual void OpenOrderMenu(int32_t province) { (void)province; }

    /** Ids 58 to 63 (the editor's buttons) are ignored; the others go to the human player. */
    void OnButtonPressed(int32_t id) override;

    /** Replaces the slot's button by a shaded portrait of the picture, mod copy first, else the
     *  placeholder; every portrait gets the leaders' and ministers' palette. */
    static void CreatePortraitButton(CButton*& slot, const char* path);
    /** "gfx\interface\pics\<picture>.bmp" of the record; no record, the placeholder. */
    static void CreatePersonPortrait(CButton*& slot, const CLeader* leader);
    static void CreatePersonPortrait(CButton*& slot, const CMinister* minister);
    /** The text of the kind's key with "_LVL0" below 5, "_LVL1" to 7, "_LVL2" to 9, else "_LVL3". */
    static const char* GetSpyEstimateText(SpyEstimate kind, int32_t level);
    /** The key itself (for tests and logs); empty for an unknown kind. */
    static const char* SpyEstimateKey(SpyEstimate kind, int32_t level, char* out, size_t size);
    /** A merge request per empty unit of the country in the province (into the fullest unit of
     *  its kind there), else a disband request. */
    static void RemoveEmptyUnitsAt(CCountry* country, int32_t provinceId);

    static constexpr const char* kPlaceholderPortrait = "gfx\\interface\\pics\\unknown.bmp";
    static constexpr const char* kPortraitPalette = "leader_minister_palette.bmp";

    CButton* forward_button = nullptr;
    CButton* back_button = nullptr;
    CVisual* list_header = nullptr;
    uint8_t update_pending = 0;
    CHumanCountry* owner = nullptr;
    CVisual* main_panel = nullptr;
    CVisual* bar = nullptr;
    CVisual* symbols = nullptr;
    CVisual* rating_marks = nullptr;
};
