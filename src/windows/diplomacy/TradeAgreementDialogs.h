// Offering a trade agreement (six goods, each given or asked within both countries' daily
// surplus) and cancelling one of the agreements with the shown country.
#pragma once
#include <cstdint>

#include "core/GameDate.h"
#include "core/ObjectId.h"
#include "country/trade/TradeOffer.h"
#include "ui/ListBox.h"
#include "windows/diplomacy/DiplomaticActionDialog.h"

class CSlider;
class CTreaty;
struct CDiplomaticOffer;

/** The block an offered deal travels in: the lists, the goods in the block's order and the flag twice. */
CDiplomaticOffer DiplomaticOfferFrom(const CTradeOffer& offer);

/** One trade agreement: the partner's flag and name coloured by its state, its efficiency and the
 *  goods each way; on the diplomacy page a cross while marked. */
class CTradeAgreementRow : public CListItem {
public:
    explicit CTradeAgreementRow(CTreaty& treaty);
    ~CTradeAgreementRow() override;
    CTradeAgreementRow(const CTradeAgreementRow&) = delete;
    CTradeAgreementRow& operator=(const CTradeAgreementRow&) = delete;
    int32_t Draw(int32_t argument) override;
    int32_t GetHeight() const override { return 24; }
    int32_t GetWidth() const override { return 300; }
    const char* GetTooltipText1(int32_t px, int32_t py) override;
    const char* GetTooltipText2(int32_t px, int32_t py) override;
    /** Null once the agreement has ended. */
    CTreaty* GetAgreement() const;

    CObjectId treaty_id;
    CVisual* flag = nullptr;
    CVisual* arrow = nullptr;
    CVisual* mark = nullptr;
    /** Ten frames: a good's amount a day in steps of four. */
    CVisual* count_bar = nullptr;

private:
    /** Red while the goods were not exchanged today, green while it may not be cancelled. */
    uint16_t NameColour(const CTreaty& treaty) const;
};

class CTradeAgreementList : public CListBox {
public:
    CTradeAgreementList() : CListBox(224, 170, 0, 0) { click_clears_selection = 0; }
    /** The clicked row becomes the one marked; nothing unmarks it but another click. */
    void OnRowClicked(CListItem* row) override;
};

/** The days from today to the expiry, months of 30 days counted from 0. */
int32_t TradeAgreementDaysLeft(const CGameDate& expiry, const CGameDate& today);
/** A trade agreement between the two that may be cancelled now. */
bool IsCancellableTradeAgreement(const CTreaty& treaty, uint32_t player, uint32_t target, const CGameDate& today);

class COfferTradeAgreementDialog : public CDiplomaticActionDialog {
public:
    COfferTradeAgreementDialog(uint32_t code, uint32_t target, const char* picture);
    ~COfferTradeAgreementDialog() override;
    COfferTradeAgreementDialog(const COfferTradeAgreementDialog&) = delete;
    COfferTradeAgreementDialog& operator=(const COfferTradeAgreementDialog&) = delete;

    int32_t HandleEvent(CKVEvent* event) override;
    int32_t Draw(int32_t argument) override;
    const char* GetTooltip(int32_t px, int32_t py) override;
    const char* GetSecondTooltip(int32_t px, int32_t py) override { return (void)px, (void)py, nullptr; }
    /** Some good is given or asked. */
    bool CanConfirm() override;
    CTradeOffer* GetTradeOffer() override;
    /** Each side gives at most its daily surplus up to 100; money and supplies 100 always. */
    void UpdateSliderLimits();

    CTradeOffer offer;
    CVisual* player_shield = nullptr;
    CVisual* target_shield = nullptr;
    /** By good: oil, energy, metal, rare materials, money, supplies. */
    CSlider* sliders[6] = {};
    CVisual* icons[6] = {};
};

class CCancelTradeAgreementDialog : public CDiplomaticActionDialog {
public:
    /** Lists the cancellable agreements with the target once, in the treaty list's order. */
    CCancelTradeAgreementDialog(uint32_t code, uint32_t target, const char* picture);
    ~CCancelTradeAgreementDialog() override;
    CCancelTradeAgreementDialog(const CCancelTradeAgreementDialog&) = delete;
    CCancelTradeAgreementDialog& operator=(const CCancelTradeAgreementDialog&) = delete;

    int32_t HandleEvent(CKVEvent* event) override;
    int32_t Draw(int32_t argument) override;
    const char* GetTooltip(int32_t px, int32_t py) override;
    const char* GetSecondTooltip(int32_t px, int32_t py) override;
    bool CanConfirm() override { return GetSelectedTreaty() != nullptr; }
    CTreaty* GetSelectedTreaty() override;

    CTradeAgreementList* list = nullptr;
};
