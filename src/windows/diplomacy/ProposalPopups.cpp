#include "windows/diplomacy/ProposalPopups.h"

#include <cmath>
#include <cstring>
#include <string>

#include "core/Format.h"
#include "core/ObjectRegistry.h"
#include "core/TextDB.h"
#include "country/Country.h"
#include "country/CountryPictures.h"
#include "country/CountryTable.h"
#include "country/diplomacy/Diplomacy.h"
#include "country/trade/TradeOffer.h"
#include "database/Technology.h"
#include "engine/EventTypes.h"
#include "engine/GameTimer.h"
#include "engine/KVEvent.h"
#include "engine/commands/CountryCommands.h"
#include "gamescreen/GameMessages.h"
#include "gamescreen/HumanCountry.h"
#include "gamescreen/messages/MessageSetupBox.h"
#include "graphics/BitmapFont.h"
#include "graphics/DirectSound.h"
#include "graphics/Palette.h"
#include "graphics/Screen.h"
#include "map/Province.h"
#include "ui/ListBox.h"
#include "ui/TextButton.h"
#include "ui/WindowManager.h"
#include "units/Division.h"

namespace {

constexpr const char* kPopupButtonFont = "eurostilecond14bold.bmp";
constexpr int32_t kEnterKey = 13;
constexpr int32_t kEscapeKey = 14;
constexpr int32_t kProposalSound = 23;
constexpr int32_t kTradeSound = 24;
constexpr uint16_t kTechnologyKind = 17;

/** The icon's tooltip of every proposal. */
char ProposalTooltip[1024];

CCountry* ProposalCountry(uint32_t id) { return ProposalCountryIdValid(int32_t(id)) ? CountryTable[id] : nullptr; }

uint32_t LoadU32(const uint8_t* p)
{
    return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}

float LoadF32(const uint8_t* p)
{
    const uint32_t bits = LoadU32(p);
    float out;
    std::memcpy(&out, &bits, sizeof out);
    return out;
}

/** The tooltip key formatted with the country's name; empty when the country is gone. */
const char* NamedTooltip(const char* key, uint32_t country)
{
    ProposalTooltip[0] = 0;
    if (CCountry* c = ProposalCountry(country))
        FormatText(ProposalTooltip, sizeof ProposalTooltip, TextDB.GetText(key), c->GetName());
    return ProposalTooltip;
}

}  // namespace

bool ProposalCountryIdValid(int32_t id) { return !(id <= 0) && id < kCountryTableSize; }

bool ProposalProvinceIdValid(int32_t id) { return id > 0 && id < GetProvinceCount(); }

// --- The base ---

CProposalPopup::CProposalPopup(int32_t messageType, CHumanCountry* popupOwner)
    : CMessagePopup(messageType, 0), owner(popupOwner), proposal_type(uint32_t(messageType))
{
    const CGameDate* now = GetCurrentGameDate();
    expiry = now ? *now : CGameDate();
    expiry.AddDays(7);
    CBitmapFont* font = CFontRegistry::GetFont(kPopupButtonFont);
    accept_button = new CTextButton(TextDB.GetText("INVACCEPT"), font, 0);
    accept_button->shortcut = kEnterKey;
    decline_button = new CTextButton(TextDB.GetText("INVDECLINE"), font, 0);
    decline_button->shortcut = kEscapeKey;
    flag = new CVisual();
    kind_strip = new CVisual("gfx\\interface\\dipstrip.bmp");
    kind_strip->SetFrameCount(10);
    pending_icon = new CVisual("gfx\\interface\\diplopup.bmp");
    pending_icon->SetTarget(CScreen::backBuffer);
    kind_strip->SetTarget(CScreen::backBuffer);
    flag->SetTarget(CScreen::backBuffer);
    if (owner)
        owner->children.AddTail(this);
    // The owner keeps it; the window manager never does.
    if (WindowManager)
        WindowManager->RemoveWindow(this);
}

CProposalPopup::~CProposalPopup()
{
    if (owner)
        owner->children.Remove(this);
    delete pending_icon;
    delete kind_strip;
    delete accept_button;
    delete decline_button;
    delete flag;
}

void CProposalPopup::SetPane(int32_t pane, const char* text)
{
    if (pane < 0 || pane >= kPaneCount || !panes[pane] || !text)
        return;
    panes[pane]->AddWrappedText(text);
}

void CProposalPopup::SetHeader(int32_t country)
{
    country_id = country;
    if (CCountry* c = ProposalCountry(uint32_t(country))) {
        SetPane(0, TextDB.GetText("POPDIPLO"));
        SetPane(1, c->GetName());
    }
}

void CProposalPopup::Post()
{
    SetPane(7, TextDB.GetText("POPRESP"));
    int32_t r = 37, g = 154, b = 218;
    CGameMessageDisplay::GetGroupColour(&r, &g, &b, int32_t(proposal_type));
    Layout(RgbToPixel16(r, g, b));
    if (content) {
        accept_button->SetTarget(background);
        decline_button->SetTarget(background);
    }
    if (CGameMessageDisplay::IsProposalShownInBox(int32_t(proposal_type)))
        Open();
}

void CProposalPopup::SetShields(int32_t country)
{
    CPopupWindow::SetShields(country);
    flag->SetImageByName(GetCountryFlagFile(uint32_t(country)));
    flag->SetFrameCount(25);
    flag->ticks_per_frame = 10;
    flag->tick_counter = 0;
    flag->SetPalette(GetPalette("flag palette.bmp"));
}

void CProposalPopup::Open() { pending = 0; }

bool CProposalPopup::IsPendingIconAt(int32_t px, int32_t py)
{
    if (!pending || !IsStillValid())
        return false;
    pending_icon->SetPosition(icon_x, icon_y);
    return pending_icon->HitTestPixel(px, py);
}

void CProposalPopup::PlaceButtons(int32_t wx, int32_t wy)
{
    const int32_t row = wy + height - accept_button->GetHeight() - 16;
    accept_button->SetPosition(wx + 254 - accept_button->GetWidth() / 2, row);
    decline_button->SetPosition(wx + 58 - decline_button->GetWidth() / 2, row);
}

int32_t CProposalPopup::HandleEvent(CKVEvent* event)
{
    if (!event)
        return 0;
    if (!IsStillValid()) {
        Decline();
        return 1;
    }
    const uint16_t type = event->GetType();
    const CGameDate* now = GetCurrentGameDate();
    if (pending && now && now->IsAfter(expiry)) {
        if (type == _CKVEVT_TICK_ANIMATIONS_)
            overdue_ticks += int32_t(event->GetU32(14) & 0xFFFF);
        if (overdue_ticks > kOverdueLimit) {
            Decline();
            return 1;
        }
    }
    flag->HandleEvent(event);
    const int32_t mx = event->GetI32(22), my = event->GetI32(26);
    if (type == _CKVEVT_MOUSERBUP_ && !pending && ContainsPoint(mx, my)) {
        new CMessageSetupBox(int32_t(proposal_type), CPoint{mx, my});
        return 3;
    }
    if (pending) {
        if (type == _CKVEVT_MOUSELBUP_ && IsPendingIconAt(mx, my)) {
            Open();
            return 3;
        }
        return 0;
    }
    PlaceButtons(x, y);
    const int32_t accepted = accept_button->HandleEvent(event);
    if (accept_button->clicked) {
        Accept();
        return 1;
    }
    if (accepted != 0)
        return accepted;
    const int32_t declined = decline_button->HandleEvent(event);
    if (decline_button->clicked) {
        Decline();
        return 1;
    }
    if (declined != 0)
        return declined;
    const int32_t answer = CWindowBase::HandleEvent(event);
    // Dragging raises a window in the manager's list; ours stays where it is.
    return answer == 2 ? 3 : answer;
}

int32_t CProposalPopup::Draw(int32_t argument)
{
    if (!IsStillValid())
        return 0;
    if (pending) {
        if (!owner)
            return 0;
        owner->proposal_icon_y += 26;
        icon_x = owner->proposal_icon_x;
        icon_y = owner->proposal_icon_y;
        pending_icon->DrawAt(icon_x, icon_y);
        int32_t a = overdue_ticks % 64;
        if (a >= 32)
            a = 64 - a;
        kind_strip->alpha = overdue_ticks == 0 ? 31 : a;
        kind_strip->DrawAt(icon_x + 32, icon_y + 3);
        flag->DrawAt(icon_x + 4, icon_y + 3);
        return 0;
    }
    PlaceButtons(0, 0);
    accept_button->Draw(0);
    decline_button->Draw(0);
    CWindowBase::Draw(argument);
    return 0;
}

// --- Territorial demand ---

CTerritoryDemandPopup::CTerritoryDemandPopup(CHumanCountry* popupOwner, uint32_t demander)
    : CProposalPopup(59, popupOwner), demanding_country(demander)
{
    PlayEffect(kProposalSound);
    if (CCountry* c = ProposalCountry(demander)) {
        char text[2048];
        FormatText(text, sizeof text, "%s", TextDB.GetText("ANSWERDEMAND1"));
        ExpandMasterCall(text, sizeof text);
        char pane[2048];
        FormatText(pane, sizeof pane, text, c->GetName());
        SetPane(2, pane);
    }
    SetPane(3, TextDB.GetText("ANSWERDEMAND2"));
    SetPane(4, TextDB.GetText("ANSWERDEMAND3"));
    kind_strip->SetFrame(0);
    SetHeader(int32_t(demander));
    Post();
    SetShields(int32_t(demander));
    // Provinces are not given away by a stray Enter.
    accept_button->shortcut = -1;
}

void CTerritoryDemandPopup::Accept()
{
    if (owner && ProposalCountry(demanding_country))
        owner->SendAcceptTerritoryDemand(ProposalCountry(demanding_country));
}

void CTerritoryDemandPopup::Decline()
{
    if (owner && ProposalCountry(demanding_country))
        owner->SendDeclineTerritoryDemand(ProposalCountry(demanding_country));
}

const char* CTerritoryDemandPopup::GetTooltip() { return NamedTooltip("INV_DEM", demanding_country); }

bool CTerritoryDemandPopup::IsStillValid()
{
    CCountry* c = ProposalCountry(demanding_country);
    return c && owner && c->core_claim_marks[owner->GetIndex()] != 0;
}

// --- Non-aggression pact ---

CNonAggressionPopup::CNonAggressionPopup(CHumanCountry* popupOwner, uint32_t proposer)
    : CProposalPopup(82, popupOwner), proposing_country(proposer)
{
    PlayEffect(kProposalSound);
    if (CCountry* c = ProposalCountry(proposer)) {
        char text[2048];
        FormatText(text, sizeof text, "%s", TextDB.GetText("ANSWERNAP1"));
        ExpandMasterCall(text, sizeof text);
        char pane[2048];
        FormatText(pane, sizeof pane, text, c->GetName());
        SetPane(2, pane);
    }
    SetPane(3, TextDB.GetText("ANSWERNAP2"));
    kind_strip->SetFrame(6);
    SetHeader(int32_t(proposer));
    Post();
    SetShields(int32_t(proposer));
}

void CNonAggressionPopup::Accept()
{
    if (owner)
        owner->SendAcceptNonAggression(proposing_country);
}

void CNonAggressionPopup::Decline()
{
    if (owner)
        owner->SendDeclineNonAggression(proposing_country);
}

const char* CNonAggressionPopup::GetTooltip() { return NamedTooltip("NAP_ROLL", proposing_country); }

bool CNonAggressionPopup::IsStillValid()
{
    CCountry* c = ProposalCountry(proposing_country);
    return c && owner && !(c->GetDiplomacy() && c->GetDiplomacy()->HasNonAggressionPact(owner->GetIndex()));
}

// --- Trade offer ---

CTradeOfferPopup::CTradeOfferPopup(CHumanCountry* popupOwner, const uint8_t* block) : CProposalPopup(75, popupOwner)
{
    if (block)
        std::memcpy(offer_data, block, sizeof offer_data);
    proposing_country = LoadU32(offer_data + 22);
    PlayEffect(kTradeSound);
    const bool agreement = offer_data[224] != 0 || offer_data[225] != 0;
    CCountry* proposer = ProposalCountry(proposing_country);
    char text[2048];
    FormatText(text, sizeof text, "%s", TextDB.GetText(agreement ? "AOW_TA" : "AOW_DEAL"));
    ExpandMasterCall(text, sizeof text);
    char pane[2048];
    FormatText(pane, sizeof pane, text, proposer ? proposer->GetName() : "");
    SetPane(2, pane);
    SetPane(3, DescribeSide(true).c_str());
    if (offer_data[224] != 0 && proposer && owner) {
        const double estimate = (double(owner->GetTradeEfficiency(proposing_country)) +
                                 double(proposer->GetTradeEfficiency(owner->GetIndex()))) *
                                0.5 * 100.0;
        FormatText(pane, sizeof pane, TextDB.GetText("TA_EFF_EST"), estimate);
        SetPane(6, pane);
    }
    SetPane(4, TextDB.GetText("AOW_DEAL2"));
    SetPane(5, DescribeSide(false).c_str());
    SetHeader(int32_t(proposing_country));
    Post();
    SetShields(int32_t(proposing_country));
    kind_strip->SetFrame(8);
}

std::string CTradeOfferPopup::DescribeSide(bool given) const
{
    const int provinces = given ? 40 : 60, techs = given ? 80 : 100, divisions = given ? 120 : 160;
    std::string out;
    bool any = false;
    auto item = [&](const char* name) {
        if (any)
            out += ", ";
        out += name ? name : "";
        any = true;
    };
    for (int i = 0; i < 5; ++i) {
        const int32_t id = int32_t(LoadU32(offer_data + provinces + 4 * i));
        if (ProposalProvinceIdValid(id))
            item(GetProvince(uint32_t(id))->GetName());
    }
    for (int i = 0; i < 5; ++i) {
        const int32_t id = int32_t(LoadU32(offer_data + techs + 4 * i));
        if (id > 0)
            if (auto* tech = dynamic_cast<CTechApplication*>(FindRegisteredObject(CObjectId(kTechnologyKind, uint32_t(id)))))
                item(tech->GetName());
    }
    for (int i = 0; i < 5; ++i) {
        const int32_t id = int32_t(LoadU32(offer_data + divisions + 4 * i));
        const uint16_t kind = uint16_t(LoadU32(offer_data + divisions + 20 + 4 * i) & 0xFFFF);
        if (id > 0)
            if (auto* division = dynamic_cast<CDivision*>(FindDynamicObject(CObjectId(kind, uint32_t(id)))))
                item(division->name.c_str());
    }
    struct Good {
        int offset;
        const char* key;
    };
    static constexpr Good kGoods[] = {{216, "RESOURCE_METAL"},          {208, "RESOURCE_ENERGY"}, {204, "RESOURCE_OIL"},
                                      {212, "RESOURCE_RARE_MATERIALS"}, {200, "RESOURCE_SUPPLY"}, {220, "RESOURCE_MONEY"}};
    for (const Good& g : kGoods) {
        const float amount = LoadF32(offer_data + g.offset);
        if (!std::isfinite(amount) || !(given ? amount > 0.0f : amount < 0.0f))
            continue;
        if (any) {
            out += " ";
            out += TextDB.GetText("INVAND");
            out += " ";
        }
        char part[128];
        FormatText(part, sizeof part, "%.1f %s", double(given ? amount : -amount), TextDB.GetText(g.key));
        out += part;
        any = true;
    }
    if (!any)
        out = TextDB.GetText("CONVOY_NADA");
    return out;
}

namespace {
/** The offer as received, for the answer: the lists and amounts carried through, both flag bytes
 *  set when either was, the tail as it came. */
CDiplomaticOffer ReceivedOffer(const uint8_t* data)
{
    CDiplomaticOffer offer;
    for (int i = 0; i < 40; ++i)
        offer.block[i] = LoadU32(data + 40 + 4 * i);
    for (int i = 0; i < 6; ++i)
        offer.amounts[i] = LoadF32(data + 200 + 4 * i);
    const uint8_t flag = (data[224] != 0 || data[225] != 0) ? 1 : 0;
    offer.byte224 = flag;
    offer.byte225 = flag;
    offer.value226 = LoadU32(data + 226);
    offer.byte230 = data[230];
    return offer;
}
}  // namespace

void CTradeOfferPopup::Accept()
{
    if (owner)
        owner->SendAcceptTrade(proposing_country, ReceivedOffer(offer_data));
}

void CTradeOfferPopup::Decline()
{
    if (owner)
        owner->SendDeclineTrade(proposing_country, ReceivedOffer(offer_data));
}

const char* CTradeOfferPopup::GetTooltip()
{
    ProposalTooltip[0] = 0;
    return ProposalTooltip;
}

bool CTradeOfferPopup::IsStillValid() { return ProposalCountry(proposing_country) != nullptr; }

void RegisterProposalPopups()
{
    // Each pop-up adds itself to its owner, which keeps it.
    ProposalPopupMakers.trade = [](CHumanCountry* owner, const uint8_t* block) { new CTradeOfferPopup(owner, block); };
    ProposalPopupMakers.demand = [](CHumanCountry* owner, uint32_t demander) { new CTerritoryDemandPopup(owner, demander); };
    ProposalPopupMakers.pact = [](CHumanCountry* owner, uint32_t proposer) { new CNonAggressionPopup(owner, proposer); };
}
