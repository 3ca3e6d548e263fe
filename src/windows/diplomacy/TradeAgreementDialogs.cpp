/*
 * Builds the dialogs that offer and cancel trade agreements, and the row that shows one agreement
 * in a list. In the offer dialog the six sliders hold the state: each event first refreshes their
 * limits from both countries' surplus, and each draw copies their values into `offer` before the
 * description and the chance are worked out from it. The cancel dialog filters the global treaty
 * list once, in its constructor. Its rows keep a treaty id instead of a pointer and look the
 * treaty up on each use, so an agreement that ends while the dialog is open simply yields null.
 */
#include "windows/diplomacy/TradeAgreementDialogs.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "core/Format.h"
#include "core/ObjectRegistry.h"
#include "core/TextDB.h"
#include "country/Country.h"
#include "country/ResourceIndex.h"
#include "country/CountryPictures.h"
#include "country/CountryTable.h"
#include "country/CountryTags.h"
#include "country/diplomacy/Treaty.h"
#include "database/GlobalData.h"
#include "engine/EventTypes.h"
#include "engine/GameTimer.h"
#include "engine/commands/CountryCommands.h"
#include "gamescreen/HumanCountry.h"
#include "graphics/BitmapFont.h"
#include "graphics/Palette.h"
#include "graphics/Screen.h"
#include "ui/InputState.h"
#include "ui/input/Slider.h"

namespace {

constexpr const char* kTradeFont = "eurostilecond14.bmp";
constexpr int32_t kGoods = 6;
constexpr const char* kTradeGoodIcons[kGoods] = {
    "gfx\\interface\\icon_large_oil.bmp",   "gfx\\interface\\icon_large_energy.bmp",
    "gfx\\interface\\icon_large_metal.bmp", "gfx\\interface\\icon_large_rubber.bmp",
    "gfx\\interface\\icon_large_money.bmp", "gfx\\interface\\icon_large_supplies.bmp",
};
/** The resource bar's item of each good, for its tooltip. */
constexpr int32_t kGoodBarItems[kGoods] = {0, 5, 1, 2, 3, 7};

CCountry* TradePlayer() { return HumanCountry ? static_cast<CCountry*>(HumanCountry.get()) : nullptr; }

// The id is unsigned, so a negative value passed in turns into a huge one and fails the same range
// check, giving null.
CCountry* TradeCountry(uint32_t id) { return id < uint32_t(kCountryTableSize) ? CountryTable[id] : nullptr; }

/** What one side may give of a good a day: its surplus up to 100; money and supplies always 100. */
double GivingLimit(const CCountry* country, int32_t good)
{
    // These two goods skip the surplus test, so they give 100 even when `country` is null.
    if (good == kResourceMoney || good == kResourceSupplies)
        return 100.0;
    // A daily net of 140 gives 100, 35 gives 35 and -3 gives 0, so a country in deficit can give
    // nothing.
    return country ? std::clamp(double(country->GetDailyNet(good)), 0.0, 100.0) : 0.0;
}

// The caller owns the returned picture and must delete it.
CVisual* NewShieldPicture(uint32_t country)
{
    auto* shield = new CVisual(GetCountryShieldFile(country));
    shield->SetPalette(::GetPalette("shield palette.bmp"));
    shield->SetFrameCount(4);
    shield->SetFrame(0);
    shield->SetTarget(CScreen::backBuffer);
    return shield;
}

}  // namespace

CDiplomaticOffer DiplomaticOfferFrom(const CTradeOffer& offer)
{
    // An agreement's block is a deal's with both flags set.
    CDiplomaticOffer block = DiplomaticOfferOfTrade(offer);
    block.byte225 = offer.flag;
    return block;
}

// --- An agreement row ---

namespace {

/** The order the row lists the goods in, and each good's small picture of the player's set. */
constexpr int32_t kRowGoodOrder[kGoods] = {kResourceOil, kResourceRareMaterials, kResourceEnergy,
                                          kResourceMetal, kResourceSupplies, kResourceMoney};
constexpr int32_t kDiplomacyPage = 22;

/** The six amounts as the player sees them: positive, what the player gives. */
void AmountsSeenBy(const CTreaty& treaty, uint32_t player, float (&out)[kGoods])
{
    // A positive stored amount flows from the second country to the first. With 5 stored, the
    // first country sees -5 (it receives) and the second sees 5 (it gives).
    const float sign = treaty.GetFirstCountry() == player ? -1.0f : 1.0f;
    for (int32_t i = 0; i < kGoods; ++i)
        out[i] = treaty.goods[i] * sign;
}

/** The terms of the trade in one buffer, overwritten by the next query. */
const char* TradeTerms(const CTreaty& treaty, uint32_t player)
{
    // Static so that the returned pointer outlives the call. A caller must finish with the text
    // before asking for the terms of another treaty.
    static std::string text;
    float seen[kGoods];
    AmountsSeenBy(treaty, player, seen);
    CTradeOffer goods;
    goods.flag = 1;
    for (int32_t i = 0; i < kGoods; ++i)
        goods.SetResource(i, seen[i]);
    text = goods.GetDescription();
    return text.c_str();
}

}  // namespace

// Only the id is kept from `treaty`; the reference is not used after construction. The partner is
// whichever side is not the player, and without a player index 0 stands in.
CTradeAgreementRow::CTradeAgreementRow(CTreaty& treaty) : treaty_id(treaty.GetId())
{
    const uint32_t player = TradePlayer() ? TradePlayer()->GetIndex() : 0;
    const uint32_t partner = treaty.GetFirstCountry() == player ? treaty.GetSecondCountry() : treaty.GetFirstCountry();
    flag = new CVisual(GetCountryFlagFile(partner));
    flag->SetFrameCount(25);
    flag->SetPalette(::GetPalette("flag palette.bmp"));
    flag->SetFrame(0);
    arrow = new CVisual("gfx\\interface\\dbl_arrow.bmp");
    mark = new CVisual("gfx\\interface\\kryss.bmp");
    count_bar = new CVisual("gfx\\interface\\bar_resource_count.bmp");
    count_bar->SetFrameCount(10);
}

// The row owns its four pictures, which is why copying is deleted in the class: two rows would
// free the same pictures.
CTradeAgreementRow::~CTradeAgreementRow()
{
    delete flag;
    delete arrow;
    delete mark;
    delete count_bar;
}

// Walks the whole global list on each call and skips empty nodes. The result is meant for
// immediate use and should not be stored, since the treaty may be gone by the next event.
CTreaty* CTradeAgreementRow::GetAgreement() const
{
    for (auto* n = GlobalData.treaties.head; n; n = n->next)
        if (n->value && n->value->GetId() == treaty_id)
            return n->value;
    return nullptr;
}

// The checks run in order of weight: an agreement not carried out today is red even if it also may
// not be cancelled. Green has no brighter variant for the selected row, while the other two
// colours do.
uint16_t CTradeAgreementRow::NameColour(const CTreaty& treaty) const
{
    if (!treaty.executed_today)
        return selected ? RgbToPixel16(236, 62, 68) : RgbToPixel16(196, 22, 28);
    if (!treaty.cancellable)
        return RgbToPixel16(0, 255, 0);
    return selected ? RgbToPixel16(255, 255, 255) : RgbToPixel16(208, 232, 248);
}

int32_t CTradeAgreementRow::Draw(int32_t argument)
{
    const CTreaty* treaty = GetAgreement();
    CBitmapFont* font = CFontRegistry::GetFont(kTradeFont);
    // A row whose agreement has ended stays in its list but draws nothing.
    if (!treaty || !font)
        return 0;
    const uint32_t player = TradePlayer() ? TradePlayer()->GetIndex() : 0;
    const uint32_t partner = treaty->GetFirstCountry() == player ? treaty->GetSecondCountry() : treaty->GetFirstCountry();
    if (!TradeCountry(partner))
        return 0;
    CImage* back = CScreen::backBuffer;
    flag->SetTarget(back);
    flag->SetPosition(x, y);
    flag->Draw(argument);
    const char* name = GetCountryName(int32_t(partner));
    font->DrawTextAlt(name ? name : "", x + 32, y, back, NameColour(*treaty));
    const bool diplomacyPage = HumanCountry && HumanCountry->sidebar_page == uint32_t(kDiplomacyPage);
    if (diplomacyPage && marked) {
        mark->SetTarget(back);
        mark->DrawAt(x, y);
    }
    char line[64];
    FormatText(line, sizeof line, "%.1f\\%%", double(treaty->efficiency) * 100.0);
    font->DrawTextRightAlt(line, x + 326, y, back, selected ? RgbToPixel16(255, 255, 255) : RgbToPixel16(208, 232, 248));

    float seen[kGoods];
    AmountsSeenBy(*treaty, player, seen);
    // `c` is the running column shared with the lambda below, which moves it 18 pixels to the
    // right for each good it draws.
    int32_t c = x + (diplomacyPage ? 148 : 128);
    auto drawGoods = [&](bool given) {
        for (int32_t good : kRowGoodOrder) {
            const float amount = seen[good];
            // Called once for given and once for received goods. An amount of exactly zero fails
            // both tests, so an untraded good takes up no column.
            if (given ? !(amount > 0.0f) : !(amount < 0.0f))
                continue;
            // The icons are indexed by resource bar item and not by good, hence the mapping: good
            // 1 uses item 5.
            CVisual* icon = HumanCountry ? HumanCountry->resource_icons[0][kGoodBarItems[good]] : nullptr;
            if (icon) {
                icon->SetTarget(back);
                icon->DrawAt(c, y);
            }
            // A quarter of the amount, cut to a whole number, picks the frame: 10 gives 2.5 and so
            // frame 2, while 36 and above stay on frame 9, the last of the ten.
            count_bar->SetFrame(int32_t(std::min(double(std::fabs(amount)) * 0.25, 9.0)));
            count_bar->SetTarget(back);
            count_bar->DrawAt(c, y + 20);
            c += 18;
        }
    };
    drawGoods(true);
    // On the diplomacy page the arrow follows the given goods directly: three of them end at x +
    // 202, the arrow goes there and the received goods start at x + 220. Elsewhere the received
    // goods start at a fixed column, so they line up between rows.
    if (diplomacyPage) {
        arrow->SetTarget(back);
        arrow->DrawAt(c, y);
        c += 18;
    } else {
        c = x + 215;
    }
    drawGoods(false);
    return 0;
}

// Pairs with GetTooltipText2. An inactive agreement shows the notice here and its terms there; an
// active one shows its terms here and its expiry date there.
const char* CTradeAgreementRow::GetTooltipText1(int32_t px, int32_t py)
{
    (void)px, (void)py;
    const CTreaty* treaty = GetAgreement();
    if (!treaty)
        return nullptr;
    if (!treaty->executed_today)
        return TextDB.GetText("NEG_TA_INACTIVE");
    return TradeTerms(*treaty, TradePlayer() ? TradePlayer()->GetIndex() : 0);
}

const char* CTradeAgreementRow::GetTooltipText2(int32_t px, int32_t py)
{
    (void)px, (void)py;
    const CTreaty* treaty = GetAgreement();
    if (!treaty)
        return nullptr;
    if (!treaty->executed_today)
        return TradeTerms(*treaty, TradePlayer() ? TradePlayer()->GetIndex() : 0);
    // Static because the pointer is returned; the next call for any row overwrites it.
    static char text[512];
    char date[128];
    FormatGameDate(date, sizeof date, treaty->expiry);
    FormatText(text, sizeof text, TextDB.GetText("TRADE_EXPIRATION_DATE"), date);
    return text;
}

void CTradeAgreementList::OnRowClicked(CListItem* row)
{
    // The old row is unmarked before the new one is marked, so clicking the selected row again
    // leaves it marked. The other order would clear it.
    if (selected)
        selected->SetMark(0);
    selected = row;
    if (row)
        row->SetMark(1);
}

// Negative once the expiry has passed. From year 1936, month 10, day 19 to year 1937, month 1, day
// 4: (12 - 10 + 1) * 30 - 19 + 4 = 75.
int32_t TradeAgreementDaysLeft(const CGameDate& expiry, const CGameDate& today)
{
    return ((int32_t(expiry.year) - today.year) * 12 - today.month + expiry.month) * 30 - today.day + expiry.day;
}

// Both countries must still exist, and the treaty must be a trade between these two different
// countries. After that the treaty's own `cancellable` flag settles it with a yes, and only
// without that flag do the game constants decide.
bool IsCancellableTradeAgreement(const CTreaty& treaty, uint32_t player, uint32_t target, const CGameDate& today)
{
    if (!TradeCountry(treaty.GetFirstCountry()) || !TradeCountry(treaty.GetSecondCountry()))
        return false;
    if (treaty.GetType() != kTreatyTrade || !treaty.IsBetween(player, target) || player == target)
        return false;
    if (treaty.cancellable)
        return true;
    // A constant of -1 rules out cancelling for treaties without the flag, whatever time is left.
    if (GlobalData.GetDiplomacyConstant(5) == -1.0f)
        return false;
    // The comparison is strict and the limit loses its fraction first: with 30.9 configured, 31
    // days left passes and 30 does not.
    return TradeAgreementDaysLeft(treaty.expiry, today) > int32_t(std::trunc(double(GlobalData.misc.trade[16])));
}

// --- The offer ---

COfferTradeAgreementDialog::COfferTradeAgreementDialog(uint32_t code, uint32_t target, const char* picture)
    : CDiplomaticActionDialog(code, target, picture)
{
    // A positive slider value is what the player gives and a negative one what the player asks, on
    // a scale from -100 to 100 that starts at 0.
    for (int32_t i = 0; i < kGoods; ++i) {
        sliders[i] = new CSlider(-100.0f, 100.0f, 0.0f, 0.1f, "gfx\\interface\\button area\\btn_minus_small.bmp",
                                 "gfx\\interface\\button area\\btn_plus_small.bmp",
                                 "gfx\\interface\\button area\\btn_slider.bmp", "gfx\\interface\\sprite_slider.bmp");
        sliders[i]->accelerated = 1;
        sliders[i]->SetTarget(CScreen::backBuffer);
    }
    // Must come after the loop above, because it writes to all six sliders.
    UpdateSliderLimits();
    player_shield = NewShieldPicture(TradePlayer() ? TradePlayer()->GetIndex() : 0);
    target_shield = NewShieldPicture(target);
    for (int32_t i = 0; i < kGoods; ++i) {
        icons[i] = new CVisual(kTradeGoodIcons[i]);
        icons[i]->SetTarget(CScreen::backBuffer);
    }
}

COfferTradeAgreementDialog::~COfferTradeAgreementDialog()
{
    for (int32_t i = 0; i < kGoods; ++i) {
        delete sliders[i];
        delete icons[i];
    }
    delete player_shield;
    delete target_shield;
}

void COfferTradeAgreementDialog::UpdateSliderLimits()
{
    const CCountry* player = TradePlayer();
    const CCountry* target = GetTargetCountry();
    for (int32_t i = 0; i < kGoods; ++i) {
        const double up = GivingLimit(player, i);
        const double down = -(target ? std::clamp(double(target->GetDailyNet(i)), 0.0, 100.0) : 0.0);
        sliders[i]->lower_limit = float(std::max((down + 100.0) * 0.005, 0.0001));
        sliders[i]->upper_limit = float(std::min((up + 100.0) * 0.005, 0.9999));
    }
}

bool COfferTradeAgreementDialog::CanConfirm()
{
    return std::any_of(std::begin(sliders), std::end(sliders), [](const CSlider* s) { return s->value != 0.0f; });
}

// Rebuilds the `offer` member from the sliders and returns a pointer to it, so the dialog keeps
// ownership and a later call, including the one in each Draw, changes what the pointer shows. The
// id lists are filled with -1 because an agreement carries goods only.
CTradeOffer* COfferTradeAgreementDialog::GetTradeOffer()
{
    offer.flag = 1;
    for (auto& list : offer.id_lists)
        for (int32_t& id : list)
            id = -1;
    for (int32_t i = 0; i < kGoods; ++i)
        offer.SetResource(i, sliders[i]->value);
    return &offer;
}

int32_t COfferTradeAgreementDialog::HandleEvent(CKVEvent* event)
{
    int32_t r = CVisual::HandleEvent(event);
    // Refreshed ahead of the sliders' own handling, so that a drag is held to the surplus both
    // countries have now.
    UpdateSliderLimits();
    const bool rightRelease = ui::EventType(event) == _CKVEVT_MOUSERBUP_;
    for (CSlider* slider : sliders) {
        // Releasing the right button over a slider puts it back to zero and ends the handling at
        // once. This is tested for each slider reached, even when an earlier part has already
        // answered the event.
        if (rightRelease && slider->HitTestPixel(ui::EventX(event), ui::EventY(event))) {
            slider->value = std::clamp(0.0f, slider->minimum, slider->maximum);
            return 3;
        }
        // The first slider with a nonzero answer keeps the event; those after it do not receive
        // it.
        if (r == 0)
            r = slider->HandleEvent(event);
    }
    // An answer of 1 is passed on as 0, the same value as no answer; other answers go through
    // unchanged.
    return r == 1 ? 0 : r;
}

const char* COfferTradeAgreementDialog::GetTooltip(int32_t px, int32_t py)
{
    for (int32_t i = 0; i < kGoods; ++i)
        if (icons[i]->HitTestPixel(px, py))
            return HumanCountry ? HumanCountry->GetResourceBarText(kGoodBarItems[i]) : nullptr;
    const CCountry* target = GetTargetCountry();
    for (int32_t i = 0; i < kGoods; ++i)
        if (sliders[i]->knob && sliders[i]->knob->HitTestPixel(px, py)) {
            // The text takes the target's limit first and the player's second, worked out afresh
            // so that they match the current surplus.
            static char text[512];
            const double theirs = target ? std::clamp(double(target->GetDailyNet(i)), 0.0, 100.0) : 0.0;
            FormatText(text, sizeof text, TextDB.GetText("TRADE_SLIDE_LIMIT"), theirs, GivingLimit(TradePlayer(), i));
            return text;
        }
    return nullptr;
}

int32_t COfferTradeAgreementDialog::Draw(int32_t argument)
{
    SetTarget(CScreen::backBuffer);
    CVisual::Draw(argument);
    // Has to run before the text box and the chance below, which both read `offer`; otherwise they
    // would show the sliders' earlier positions.
    GetTradeOffer();
    CImage* screen = CScreen::backBuffer;
    player_shield->SetTarget(screen);
    // The shields are placed at fixed screen coordinates, unlike the sliders and texts that follow
    // the dialog's x and y.
    player_shield->DrawAt(382, 110);
    target_shield->SetTarget(screen);
    target_shield->DrawAt(682, 110);
    CCountry* target = GetTargetCountry();
    CCountry* player = TradePlayer();
    if (!target)
        return 0;
    const int32_t w = GetWidth();
    char line[512];
    if (CBitmapFont* title = CFontRegistry::GetFont("eurostilecond20bold.bmp")) {
        FormatText(line, sizeof line, TextDB.GetText("OFFER_TA_TITLE"), target->GetName());
        title->DrawTextCenteredAlt(line, x + w / 2, y + 20, screen, 0xFFFF);
    }
    bool any = false;
    for (int32_t i = 0; i < kGoods; ++i) {
        sliders[i]->SetTarget(screen);
        sliders[i]->SetPosition(x + 120, y + 54 + 28 * i);
        sliders[i]->Draw(argument);
        icons[i]->SetTarget(screen);
        icons[i]->DrawAt(x + 50, y + 42 + 28 * i);
        any = any || sliders[i]->value != 0.0f;
    }
    if (any)
        DrawDiplomaticTextBox(offer.GetDescription().c_str(), kTradeFont, RgbToPixel16(255, 189, 0), false, x + 16,
                              y + 224);
    if (!player)
        return 0;
    if (CBitmapFont* font = CFontRegistry::GetFont(kTradeFont)) {
        // The estimate is the mean of the two countries' efficiency towards each other, as a
        // percentage: 0.8 and 0.6 give 70.
        const double e = (double(player->GetTradeEfficiency(target_country)) +
                          double(target->GetTradeEfficiency(player->GetIndex()))) * 0.5 * 100.0;
        FormatText(line, sizeof line, TextDB.GetText("TA_EFF_EST"), e);
        font->DrawTextCenteredAlt(line, x + w / 2, y + 211, screen, 0xFFFF);
    }
    const CTradeOffer copy = offer;
    // The evaluation may fall outside the percentage range, so it is clamped before it is coloured
    // and printed.
    const int32_t chance = std::clamp(player->EvaluateTradeOffer(target, copy), 0, 100);
    int32_t red = 0, green = 0;
    DiplomaticChanceColour(chance, red, green);
    if (CBitmapFont* big = CFontRegistry::GetFont("eurostilecond24bold.bmp")) {
        FormatText(line, sizeof line, "%s: %d", TextDB.GetText("T_CHANCE"), chance);
        big->DrawTextCenteredAlt(line, x + w / 2, 360, screen, RgbToPixel16(red, green, 0));
    }
    return 0;
}

// --- The cancellation ---

CCancelTradeAgreementDialog::CCancelTradeAgreementDialog(uint32_t code, uint32_t target, const char* picture)
    : CDiplomaticActionDialog(code, target, picture)
{
    // Created before the early return below, because drawing, events and tooltips use `list`
    // without a null check.
    list = new CTradeAgreementList();
    list->SetTarget(CScreen::backBuffer);
    const CCountry* player = TradePlayer();
    const CGameDate* now = GetCurrentGameDate();
    if (!player || !now)
        return;
    for (auto* n = GlobalData.treaties.head; n; n = n->next)
        if (n->value && IsCancellableTradeAgreement(*n->value, player->GetIndex(), target, *now))
            list->AddTail(new CTradeAgreementRow(*n->value));
    list->ScrollToTop();
}

CCancelTradeAgreementDialog::~CCancelTradeAgreementDialog() { delete list; }

// The cast relies on the constructor adding nothing but agreement rows. The treaty is looked up
// again here, so CanConfirm turns false if the selected agreement ends while the dialog is open.
CTreaty* CCancelTradeAgreementDialog::GetSelectedTreaty()
{
    auto* row = static_cast<CTradeAgreementRow*>(list->selected);
    return row ? row->GetAgreement() : nullptr;
}

int32_t CCancelTradeAgreementDialog::HandleEvent(CKVEvent* event) { return list->HandleEvent(event); }

const char* CCancelTradeAgreementDialog::GetTooltip(int32_t px, int32_t py)
{
    return list->ContainsPoint(px, py) ? list->GetTooltipText1(px, py) : nullptr;
}

const char* CCancelTradeAgreementDialog::GetSecondTooltip(int32_t px, int32_t py)
{
    return list->ContainsPoint(px, py) ? list->GetTooltipText2(px, py) : nullptr;
}

int32_t CCancelTradeAgreementDialog::Draw(int32_t argument)
{
    CDiplomaticActionDialog::Draw(argument);
    CCountry* target = GetTargetCountry();
    if (!target)
        return 0;
    char title[512];
    FormatText(title, sizeof title, TextDB.GetText("CANCEL_TA_TITLE"), target->GetName());
    DrawDiplomaticTextBox(title, "eurostilecond24bold.bmp", 0xFFFF, true, x + 16, y + 36);
    const int32_t h = list->font ? list->font->line_height : 14;
    list->SetTarget(CScreen::backBuffer);
    // Short lists are pushed down towards the bottom of the area. With a line height of 14, three
    // rows give 140 - 42 = 98 extra pixels, and ten or more give none.
    list->SetPosition(x + 20, y + 68 + std::max(0, 140 - list->GetCount() * h));
    list->Draw(argument);
    return 0;
}
