// The deal dialog: two panels side by side, the player's country on the left and the shown country
// on the right; in each the player picks the provinces, technologies, divisions and goods that side
// gives. Every frame the two panels become one trade offer with the target's chance of taking it.
#pragma once
#include <cstdint>

#include "core/LinkedList.h"
#include "country/trade/TradeOffer.h"
#include "ui/ListBox.h"
#include "windows/diplomacy/DiplomaticActionDialog.h"

class CButton;
class CCountry;
class CSlider;
class CNegotiationPanel;

/** The kinds of a deal row; they are also the panel's tab numbers (2 is the goods' tab). */
enum NegotiationItemKind : uint32_t {
    kNegotiationProvince = 0,
    kNegotiationTechnology = 1,
    kNegotiationGoods = 2,
    kNegotiationDivision = 3,
};

/** At most this many items of one kind on each side. */
inline constexpr int32_t kNegotiationKindLimit = 5;

class CNegotiationRow : public CListItem {
public:
    CNegotiationRow(CNegotiationPanel* owner, const char* text, uint32_t item, uint32_t kind, uint32_t objectKind,
                    CListBox* current, CListBox* other);

    /** A left release on the row moves it between the lists (or drops it from the deal). */
    int32_t HandleEvent(CKVEvent* event) override;
    int32_t Draw(int32_t argument) override;
    int32_t GetHeight() const override { return 10; }
    int32_t GetWidth() const override { return 90; }
    const char* GetTooltipText1(int32_t px, int32_t py) override { return (void)px, (void)py, name; }

    CListBox* current_list = nullptr;
    CListBox* other_list = nullptr;
    char name[256] = {};
    uint32_t item_id = 0;
    uint32_t object_kind = 0;
    uint32_t item_kind = 0;
    uint8_t side = 1;
    uint8_t in_deal = 0;
    CNegotiationPanel* panel = nullptr;
};

/** Before the first row of a greater kind, or of the same kind and a greater case-folded name. */
void InsertNegotiationRowSorted(CNegotiationRow* row, CListBox* list);

class CNegotiationPanel : public CVisual {
public:
    CNegotiationPanel(uint32_t own, uint32_t other, bool leftSide);
    ~CNegotiationPanel() override;
    CNegotiationPanel(const CNegotiationPanel&) = delete;
    CNegotiationPanel& operator=(const CNegotiationPanel&) = delete;

    int32_t HandleEvent(CKVEvent* event) override;
    int32_t Draw(int32_t argument) override;

    /** Each tab enabled only while its kind may go from the own country to the other. */
    void UpdateTabs();
    /** The current tab's items the own country can still give. */
    void FillAvailableList();
    CCountry* GetOwnCountry() const;
    CCountry* GetOtherCountry() const;
    CButton* Tab(uint32_t kind) const;

    static constexpr int32_t kGoodCount = 6;
    int32_t current_tab = kNegotiationTechnology;
    CLinkedList<CNegotiationRow*> rows_to_delete;
    CVisual* shield = nullptr;
    CListBox* available_list = nullptr;
    CListBox* deal_list = nullptr;
    uint32_t own_country = 0;
    uint32_t other_country = 0;
    uint8_t left_side = 1;
    CButton* provinces_tab = nullptr;
    CButton* technologies_tab = nullptr;
    CButton* units_tab = nullptr;
    CButton* resources_tab = nullptr;
    /** Supplies, oil, energy, rare materials, metal, money: the order of the offer's amounts. */
    CSlider* sliders[kGoodCount] = {};
    /** Oil, metal, energy, rare materials, supplies, money: the order of the pictures. */
    CVisual* icons[kGoodCount] = {};

private:
    void DeleteRows(CListBox* list);
    void ListProvinces(CCountry& own, CCountry& other);
    void ListTechnologies(CCountry& own, CCountry& other);
    void ListDivisions(CCountry& own);
    bool InDeal(uint32_t kind, uint32_t item, uint32_t objectKind) const;
    void AddAvailable(const char* text, uint32_t item, uint32_t kind, uint32_t objectKind);
};

class CNegotiationDialog : public CDiplomaticActionDialog {
public:
    CNegotiationDialog(uint32_t code, uint32_t target, const char* picture);
    ~CNegotiationDialog() override;
    CNegotiationDialog(const CNegotiationDialog&) = delete;
    CNegotiationDialog& operator=(const CNegotiationDialog&) = delete;

    /** 0 or 3: an event inside never confirms the deal. */
    int32_t HandleEvent(CKVEvent* event) override;
    int32_t Draw(int32_t argument) override;
    const char* GetTooltip(int32_t px, int32_t py) override;
    const char* GetSecondTooltip(int32_t px, int32_t py) override { return (void)px, (void)py, nullptr; }
    /** The two deal lists and the sliders as one offer; positive amounts the player gives. */
    CTradeOffer* GetTradeOffer() override;

    int32_t chance = 0;
    CNegotiationPanel* player_panel = nullptr;
    CNegotiationPanel* target_panel = nullptr;
    CTradeOffer offer;
};

/** Goods may be traded: the game has run its first days (the trade constant 1). */
bool ResourceTradesEnabled();
