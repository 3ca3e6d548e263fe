/*
 * Presents proposals from other countries to a human player and sends back the answer. A
 * constructor fills the text panes and calls Post, which lays out the window and either opens it
 * or leaves it waiting as an icon. From then on CProposalPopup handles drawing, events and the
 * time limit, and calls the kind's own IsStillValid, Accept and Decline. The kinds keep ids, not
 * pointers, and look the country, alliance or offer up again at each use, since it may vanish
 * while the proposal waits. RegisterProposalPopups installs the functions that create them.
 */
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
#include "country/CountryNameList.h"
#include "country/diplomacy/Alliance.h"
#include "country/diplomacy/Diplomacy.h"
#include "country/war/Peace.h"
#include "database/GlobalData.h"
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
// Technologies in a trade block are bare numbers; this kind completes the object id needed to look
// them up.
constexpr uint16_t kTechnologyKind = 17;

/** The icon's tooltip of every proposal. */
char ProposalTooltip[1024];

// Null for an id outside the table as well as for an empty slot, so callers test the result. An id
// of 2^31 or more turns negative in the cast and is refused too.
CCountry* ProposalCountry(uint32_t id) { return ProposalCountryIdValid(int32_t(id)) ? CountryTable[id] : nullptr; }

// Puts the number together byte by byte, lowest first, so it works at offsets that are not
// multiples of four, such as 22, and does not depend on the machine's byte order. The bytes 1, 2,
// 0, 0 give 1 + 2 * 256 = 513.
uint32_t ProposalLoadU32(const uint8_t* p)
{
    return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}

float ProposalLoadF32(const uint8_t* p)
{
    const uint32_t bits = ProposalLoadU32(p);
    float out;
    // Copying the bits reinterprets them as a float without breaking the aliasing rules, as a
    // pointer cast would.
    std::memcpy(&out, &bits, sizeof out);
    return out;
}

/** The tooltip key formatted with the country's name; empty when the country is gone. */
const char* ProposalNamedTooltip(const char* key, uint32_t country)
{
    // The buffer still holds the text of the last proposal asked about, so it is emptied before
    // the country is looked up.
    ProposalTooltip[0] = 0;
    if (CCountry* c = ProposalCountry(country))
        FormatText(ProposalTooltip, sizeof ProposalTooltip, TextDB.GetText(key), c->GetName());
    return ProposalTooltip;
}

/** The key's text with its forms of address expanded, then formatted with the name. */
std::string ProposalExpandedText(const char* key, const char* name)
{
    char text[2048];
    // Passed as an argument to "%s", so placeholders inside the text survive this first pass for
    // the second one.
    FormatText(text, sizeof text, "%s", TextDB.GetText(key));
    ExpandMasterCall(text, sizeof text);
    char out[2048];
    // The name goes in after the expansion, so a country's name is never itself searched for forms
    // of address.
    FormatText(out, sizeof out, text, name ? name : "");
    return out;
}

/** The relation of a toward b carries the at-war mark. */
bool ProposalAtWar(CCountry* a, uint32_t b)
{
    // Looks at a's side of the relation only. A missing country, missing diplomacy or missing
    // relation counts as not at war.
    CRelation* r = a && a->GetDiplomacy() ? a->GetDiplomacy()->GetRelation(b) : nullptr;
    return r && r->at_war != 0;
}

CPeace* ProposalPeaceOffer(const CObjectId& id)
{
    // Searches the global list each time, so an offer that has been withdrawn or settled gives
    // null instead of a stale pointer.
    for (auto* n = GlobalData.peaceOffers.head; n; n = n->next)
        if (n->value && n->value->GetId() == id)
            return n->value;
    return nullptr;
}

}  // namespace

// Zero is refused along with negative ids, which lets an unset id of 0 stand for no country. The
// upper bound itself is outside the table.
bool ProposalCountryIdValid(int32_t id) { return !(id <= 0) && id < kCountryTableSize; }

// Same convention as for countries: 0 marks an empty slot, and the province count is the first id
// past the end.
bool ProposalProvinceIdValid(int32_t id) { return id > 0 && id < GetProvinceCount(); }

// --- The base ---

CProposalPopup::CProposalPopup(int32_t messageType, CHumanCountry* popupOwner)
    : CMessagePopup(messageType, 0), owner(popupOwner), proposal_type(uint32_t(messageType))
{
    // The proposal may wait seven days from today. Without a game date the term starts from a
    // default date, and HandleEvent ignores it as long as there is still no date.
    const CGameDate* now = GetCurrentGameDate();
    expiry = now ? *now : CGameDate();
    expiry.AddDays(7);
    CBitmapFont* font = CFontRegistry::GetFont(kPopupButtonFont);
    // Wide enough for the word, whether or not the skins measured it.
    auto button = [font](const char* key) {
        const char* text = TextDB.GetText(key);
        // Takes the larger of two widths: with 70 pixels of text and a NeededWidth of 80, the
        // button becomes 70 + 24 = 94 wide. Without a font only NeededWidth counts.
        const int32_t needed = CTextButton::NeededWidth(font, text, nullptr);
        const int32_t words = font ? font->GetTextWidth(text) + 24 : 0;
        return new CTextButton(text, font, needed > words ? needed : words);
    };
    accept_button = button("INVACCEPT");
    // Demands and peace offers set this shortcut back to -1 at the end of their constructors.
    accept_button->shortcut = kEnterKey;
    decline_button = button("INVDECLINE");
    decline_button->shortcut = kEscapeKey;
    // Created without a picture; SetShields loads the flag once the country is known.
    flag = new CVisual();
    kind_strip = new CVisual("gfx\\interface\\dipstrip.bmp");
    kind_strip->SetFrameCount(10);
    pending_icon = new CVisual("gfx\\interface\\diplopup.bmp");
    // The three icon parts are drawn straight onto the screen, unlike the buttons, which Post
    // directs into the window's own bitmap.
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
    // Taken off the list before the parts are freed, so the owner is not left with a pointer to a
    // dead pop-up. The owner must therefore still exist at this point.
    if (owner)
        owner->children.Remove(this);
    delete pending_icon;
    delete kind_strip;
    delete accept_button;
    delete decline_button;
    delete flag;
}

// An unknown pane number, a pane that was not created or a null text is ignored, so callers may
// pass on a lookup result unchecked.
void CProposalPopup::SetPane(int32_t pane, const char* text)
{
    if (pane < 0 || pane >= kPaneCount || !panes[pane] || !text)
        return;
    panes[pane]->AddWrappedText(text);
}

void CProposalPopup::SetHeader(int32_t country)
{
    // Stored even when no such country exists; the two heading panes then stay empty.
    country_id = country;
    if (CCountry* c = ProposalCountry(uint32_t(country))) {
        SetPane(0, TextDB.GetText("POPDIPLO"));
        SetPane(1, c->GetName());
    }
}

// Comes after the kind's panes have been filled, because Layout works with their contents; pane 7
// is added here for all kinds alike.
void CProposalPopup::Post()
{
    SetPane(7, TextDB.GetText("POPRESP"));
    // A preset colour, which GetGroupColour can replace through the pointers according to the
    // message type.
    int32_t r = 37, g = 154, b = 218;
    CGameMessageDisplay::GetGroupColour(&r, &g, &b, int32_t(proposal_type));
    Layout(RgbToPixel16(r, g, b));
    // With a bitmap of its own, the window takes the buttons as part of its picture. Draw
    // therefore places them relative to the corner of the window, not the screen.
    if (content) {
        accept_button->SetTarget(background);
        decline_button->SetTarget(background);
    }
    // Otherwise the proposal stays an icon until the player clicks it.
    if (CGameMessageDisplay::IsProposalShownInBox(int32_t(proposal_type)))
        Open();
}

void CProposalPopup::SetShields(int32_t country)
{
    CPopupWindow::SetShields(country);
    // The flag belongs to the waiting icon. With 25 frames of 10 ticks each, one wave takes 250
    // ticks, counted from zero.
    flag->SetImageByName(GetCountryFlagFile(uint32_t(country)));
    flag->SetFrameCount(25);
    flag->ticks_per_frame = 10;
    flag->tick_counter = 0;
    flag->SetPalette(GetPalette("flag palette.bmp"));
}

// Switches Draw and HandleEvent from the icon to the window. It also ends the time limit, which
// runs only while pending.
void CProposalPopup::Open() { pending = 0; }

bool CProposalPopup::IsPendingIconAt(int32_t px, int32_t py)
{
    if (!pending || !IsStillValid())
        return false;
    // Uses the place Draw stored last, so the hit area follows the icon when the stack of icons
    // shifts.
    pending_icon->SetPosition(icon_x, icon_y);
    return pending_icon->HitTestPixel(px, py);
}

// Centres the buttons on fixed columns, 254 for accept and 58 for decline, 16 pixels above the
// bottom edge. An accept button 80 wide starts at 254 - 40 = 214. The caller picks the origin: the
// window's place on the screen for events, 0, 0 for drawing into its bitmap.
void CProposalPopup::PlaceButtons(int32_t wx, int32_t wy)
{
    const int32_t row = wy + height - accept_button->GetHeight() - 16;
    accept_button->SetPosition(wx + 254 - accept_button->GetWidth() / 2, row);
    decline_button->SetPosition(wx + 58 - decline_button->GetWidth() / 2, row);
}

// Returns 1 when the proposal is finished, 3 when the event was used but the pop-up stays, and 0
// when it was not used; the buttons and the base window can pass on answers of their own. The
// order counts: validity and time limit come before input, so a proposal that has lapsed can no
// longer be accepted.
int32_t CProposalPopup::HandleEvent(CKVEvent* event)
{
    if (!event)
        return 0;
    if (!IsStillValid()) {
        // A lapsed proposal is declined, not just dropped. Where the country or alliance is gone,
        // the kind's own checks may keep the answer from being sent.
        Decline();
        return 1;
    }
    const uint16_t type = event->GetType();
    const CGameDate* now = GetCurrentGameDate();
    // Past the expiry date the icon gets a last period measured in animation ticks rather than
    // game days. The count grows until it exceeds kOverdueLimit, and the proposal is then
    // declined. An opened window is exempt.
    if (pending && now && now->IsAfter(expiry)) {
        if (type == _CKVEVT_TICK_ANIMATIONS_)
            overdue_ticks += int32_t(event->GetU32(14) & 0xFFFF);
        if (overdue_ticks > kOverdueLimit) {
            Decline();
            return 1;
        }
    }
    // Passed on ahead of the pending branch, which returns early, so that the flag keeps waving on
    // the waiting icon.
    flag->HandleEvent(event);
    const int32_t mx = event->GetI32(22), my = event->GetI32(26);
    // A right click on the open window brings up the settings for this type of message; the
    // proposal itself stays unanswered.
    if (type == _CKVEVT_MOUSERBUP_ && !pending && ContainsPoint(mx, my)) {
        new CMessageSetupBox(int32_t(proposal_type), CPoint{mx, my});
        return 3;
    }
    // While waiting, a left click on the icon is the one input that counts. Anything else goes on
    // to the windows behind, and the shortcut keys have no effect yet.
    if (pending) {
        if (type == _CKVEVT_MOUSELBUP_ && IsPendingIconAt(mx, my)) {
            Open();
            return 3;
        }
        return 0;
    }
    // Draw last left the buttons at coordinates inside the bitmap, so they are moved to screen
    // coordinates before they test the mouse.
    PlaceButtons(x, y);
    const int32_t accepted = accept_button->HandleEvent(event);
    // The click is tested before the returned value, because a clicked button may also return
    // something nonzero, and that would leave the answer unsent.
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

// A proposal that has lapsed is not shown at all, even before the next event declines it.
int32_t CProposalPopup::Draw(int32_t argument)
{
    if (!IsStillValid())
        return 0;
    if (pending) {
        if (!owner)
            return 0;
        // The owner's y is a running position shared by its waiting proposals: each one moves it
        // down 26 pixels and takes the new place. It has to be set back before every round of
        // drawing, or the icons would wander down the screen.
        owner->proposal_icon_y += 26;
        icon_x = owner->proposal_icon_x;
        icon_y = owner->proposal_icon_y;
        pending_icon->DrawAt(icon_x, icon_y);
        // After expiry the strip pulses as a warning. The ticks run through a wave of 64 that
        // rises to 32 and falls again: 10 ticks give alpha 10, 40 give 64 - 40 = 24, and 70 start
        // over at 6. Before expiry alpha stays at 31.
        int32_t a = overdue_ticks % 64;
        if (a >= 32)
            a = 64 - a;
        kind_strip->alpha = overdue_ticks == 0 ? 31 : a;
        kind_strip->DrawAt(icon_x + 32, icon_y + 3);
        flag->DrawAt(icon_x + 4, icon_y + 3);
        return 0;
    }
    // The buttons go into the bitmap first, so that the base class then shows them together with
    // the rest of the window.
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
    if (CCountry* c = ProposalCountry(demander))
        SetPane(2, ProposalExpandedText("ANSWERDEMAND1", c->GetName()).c_str());
    SetPane(3, TextDB.GetText("ANSWERDEMAND2"));
    SetPane(4, TextDB.GetText("ANSWERDEMAND3"));
    // The provinces are those the demander asks of this owner, hence the owner's index as
    // argument; without an owner the pane stays empty.
    if (CCountry* c = ProposalCountry(demander); c && owner)
        SetPane(5, c->GetDemandedProvincesText(owner->GetIndex()));
    kind_strip->SetFrame(0);
    SetHeader(int32_t(demander));
    Post();
    SetShields(int32_t(demander));
    // Provinces are not given away by a stray Enter.
    accept_button->shortcut = -1;
}

void CTerritoryDemandPopup::Accept()
{
    // Nothing is sent if the demander no longer exists; HandleEvent still reports the proposal as
    // finished.
    if (owner && ProposalCountry(demanding_country))
        owner->SendAcceptTerritoryDemand(ProposalCountry(demanding_country));
}

void CTerritoryDemandPopup::Decline()
{
    if (owner && ProposalCountry(demanding_country))
        owner->SendDeclineTerritoryDemand(ProposalCountry(demanding_country));
}

const char* CTerritoryDemandPopup::GetTooltip() { return ProposalNamedTooltip("INV_DEM", demanding_country); }

bool CTerritoryDemandPopup::IsStillValid()
{
    CCountry* c = ProposalCountry(demanding_country);
    // The demand lasts as long as the demander's claim mark against the owner is set. Once it is
    // cleared, the next event declines the proposal.
    return c && owner && c->core_claim_marks[owner->GetIndex()] != 0;
}

// --- Non-aggression pact ---

CNonAggressionPopup::CNonAggressionPopup(CHumanCountry* popupOwner, uint32_t proposer)
    : CProposalPopup(82, popupOwner), proposing_country(proposer)
{
    PlayEffect(kProposalSound);
    if (CCountry* c = ProposalCountry(proposer))
        SetPane(2, ProposalExpandedText("ANSWERNAP1", c->GetName()).c_str());
    // This line does not depend on the proposer, so it appears even if the country cannot be
    // found; the first pane and the heading then stay empty.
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

const char* CNonAggressionPopup::GetTooltip() { return ProposalNamedTooltip("NAP_ROLL", proposing_country); }

bool CNonAggressionPopup::IsStillValid()
{
    CCountry* c = ProposalCountry(proposing_country);
    // Ends as soon as the proposer's diplomacy records a pact with the owner, however it came
    // about. A proposer without diplomacy data does not end it.
    return c && owner && !(c->GetDiplomacy() && c->GetDiplomacy()->HasNonAggressionPact(owner->GetIndex()));
}

// --- Alliance invitation ---

CAllianceInvitationPopup::CAllianceInvitationPopup(CHumanCountry* popupOwner, const CObjectId& alliance)
    : CProposalPopup(22, popupOwner), alliance_id(alliance)
{
    PlayEffect(kProposalSound);
    CAlliance* a = FindAlliance(alliance);
    // Without participants there is nobody to join: it waits unseen and is declined at its first event.
    if (!a || a->GetParticipantList().IsEmpty())
        return;
    // The alliance speaks through its leader: name, heading and flag are the leader's, as are the
    // wars listed below.
    const uint32_t leader = a->GetLeader();
    CCountry* lead = ProposalCountry(leader);
    SetPane(2, ProposalExpandedText("ANSWERINVITATION", lead ? lead->GetName() : "").c_str());
    SetPane(3, TextDB.GetText("INVMIL"));
    kind_strip->SetFrame(0);
    // A single participant is the leader, already named above, so the list appears from two on.
    if (a->GetParticipantList().GetCount() > 1) {
        std::string text = TextDB.GetText("INVALONG");
        AppendCountryNameList(text, a->GetParticipantList(), 0, 0);
        SetPane(4, text.c_str());
    }
    if (lead && lead->IsAtWar()) {
        CLinkedList<uint32_t> enemies;
        // Scans the whole country table from 1, skipping the unused 0 and empty slots, and
        // collects those the leader's own relations mark as at war.
        for (uint32_t c = 1; c < uint32_t(kCountryTableSize); ++c)
            if (CountryTable[c] && ProposalAtWar(lead, c))
                enemies.AddTail(c);
        std::string text = TextDB.GetText("INWARWITH");
        AppendCountryNameList(text, enemies, 0, 0);
        // Goes into the same pane as the list of members, following it when both are present.
        SetPane(4, text.c_str());
    }
    if (owner && owner->GetAlliance())
        SetPane(5, TextDB.GetText("LEAVECURRENT"));
    SetHeader(int32_t(leader));
    Post();
    SetShields(int32_t(leader));
}

void CAllianceInvitationPopup::Accept()
{
    CAlliance* a = FindAlliance(alliance_id);
    // The leader is read again at this moment, as it may have changed since the invitation came.
    // If the alliance has dissolved or emptied, no answer goes out.
    if (owner && a && !a->GetParticipantList().IsEmpty())
        owner->SendAllianceRequest(alliance_id, a->GetLeader());
}

void CAllianceInvitationPopup::Decline()
{
    CAlliance* a = FindAlliance(alliance_id);
    if (owner && a && !a->GetParticipantList().IsEmpty())
        owner->SendDeclineAllianceOffer(alliance_id, a->GetLeader());
}

const char* CAllianceInvitationPopup::GetTooltip()
{
    CAlliance* a = FindAlliance(alliance_id);
    // Without the alliance there is no leader to name, so the shared buffer is emptied and
    // returned.
    if (!a) {
        ProposalTooltip[0] = 0;
        return ProposalTooltip;
    }
    return ProposalNamedTooltip("INV_M_ROLL", a->GetLeader());
}

// Beyond the alliance still having members, the owner must be free to join: not at war with a
// participant and not already bound to one of the great alliances.
bool CAllianceInvitationPopup::IsStillValid()
{
    CAlliance* a = FindAlliance(alliance_id);
    if (!a || !owner || a->GetParticipantList().IsEmpty())
        return false;
    // Membership in another, smaller alliance does not end the invitation; the pop-up then
    // mentions leaving it. Being in this very alliance does.
    if (CAlliance* mine = owner->GetAlliance()) {
        if (mine->IsAxis() || mine->IsAllies() || mine->IsComintern() || mine == a)
            return false;
    }
    // A war with a single participant is enough to end it, read from that participant's relation
    // toward the owner.
    for (auto* n = a->GetParticipantList().head; n; n = n->next)
        if (ProposalAtWar(ProposalCountry(n->value), owner->GetIndex()))
            return false;
    return true;
}

// --- Request to join the player's alliance ---

CAllianceJoinRequestPopup::CAllianceJoinRequestPopup(CHumanCountry* popupOwner, const CObjectId& alliance, uint32_t asker)
    : CProposalPopup(26, popupOwner), alliance_id(alliance), asking_country(asker)
{
    PlayEffect(kProposalSound);
    // Without the alliance the panes stay empty and Post is not reached. IsStillValid then fails,
    // so the first event ends the request, and Decline sends nothing.
    if (!FindAlliance(alliance))
        return;
    CCountry* c = ProposalCountry(asker);
    SetPane(2, ProposalExpandedText("ANSWERJOIN1", c ? c->GetName() : "").c_str());
    SetPane(3, TextDB.GetText("ANSWERJOIN2"));
    kind_strip->SetFrame(3);
    SetHeader(int32_t(asker));
    Post();
    SetShields(int32_t(asker));
}

void CAllianceJoinRequestPopup::Accept()
{
    if (owner && FindAlliance(alliance_id))
        owner->SendAcceptJoinAlliance(alliance_id, asking_country);
}

void CAllianceJoinRequestPopup::Decline()
{
    // The alliance must still exist for an answer to go out; the asking country is passed on as it
    // was received.
    if (owner && FindAlliance(alliance_id))
        owner->SendDeclineAllianceJoin(alliance_id, asking_country);
}

const char* CAllianceJoinRequestPopup::GetTooltip()
{
    if (!FindAlliance(alliance_id)) {
        ProposalTooltip[0] = 0;
        return ProposalTooltip;
    }
    return ProposalNamedTooltip("JOIN_ROLL", asking_country);
}

bool CAllianceJoinRequestPopup::IsStillValid()
{
    CCountry* c = ProposalCountry(asking_country);
    // Ends once the asking country is in an alliance, be it this one or another.
    return FindAlliance(alliance_id) && c && !(c->GetDiplomacy() && c->GetDiplomacy()->IsInAlliance());
}

// --- Peace ---

CPeaceProposalPopup::CPeaceProposalPopup(CHumanCountry* popupOwner, const CObjectId& offer, uint32_t proposer)
    : CProposalPopup(19, popupOwner), offer_id(offer), proposing_country(proposer)
{
    PlayEffect(kProposalSound);
    // Looked up by id and used only inside this constructor. If the offer is already gone, the
    // pop-up stays unposted and the first event declines it.
    CPeace* peace = ProposalPeaceOffer(offer);
    if (!peace)
        return;
    CCountry* c = ProposalCountry(proposer);
    SetPane(2, ProposalExpandedText("ANSWERPEACE1", c ? c->GetName() : "").c_str());
    SetPane(3, TextDB.GetText("ANSWERPEACE2"));
    // A peace worth exactly 0 gets a fixed line in place of the list of terms.
    if (peace->value == 0.0f) {
        SetPane(4, TextDB.GetText("ANSWERPEACEOFF"));
        SetPane(5, TextDB.GetText("ANSWERPEACEWHI"));
    } else {
        SetPane(4, TextDB.GetText(peace->demanding == 1 ? "ANSWERPEACEDEM" : "ANSWERPEACEOFF"));
        std::string terms;
        const size_t count = peace->provinces.size();
        for (size_t i = 0; i < count; ++i) {
            const int32_t id = int32_t(peace->provinces[i]);
            // An unknown province or receiver leaves its name blank, but the term is still listed,
            // so the number of terms shown matches the offer.
            CProvince* p = ProposalProvinceIdValid(id) ? GetProvince(uint32_t(id)) : nullptr;
            // The two lists run in parallel; should the owners' list be shorter, receiver 0 stands
            // in, which resolves to no country.
            const uint32_t receiver = i < peace->new_owners.size() ? peace->new_owners[i] : 0;
            CCountry* gets = ProposalCountry(receiver);
            char item[1024];
            FormatText(item, sizeof item, TextDB.GetText("PEACETERM_PROV2"), p ? p->GetName() : "",
                       gets ? gets->GetName() : "");
            terms += item;
            // The joining word goes between items and not after the last: three provinces read A
            // and B and C.
            if (i + 1 < count) {
                terms += " ";
                terms += TextDB.GetText("INVAND");
                terms += " ";
            }
        }
        // Ends the sentence of provinces; with none, the text starts directly with the other
        // terms.
        if (count > 0)
            terms += ". ";
        if (peace->access_term)
            terms += TextDB.GetText("PEACE_ACCESS");
        if (peace->puppet_term)
            terms += TextDB.GetText("PEACE_PUPPET");
        if (peace->disarm_term)
            terms += TextDB.GetText("PEACE_DISARM");
        char side[512];
        terms += "\n(";
        // Closes with who is bound by the peace, first the proposer and then the owner. The
        // separate flag of each side decides between the wording for the country alone and the one
        // for a leader.
        FormatText(side, sizeof side, TextDB.GetText(peace->separate_from ? "PONATION" : "POLEADER"), c ? c->GetName() : "");
        terms += side;
        terms += " / ";
        FormatText(side, sizeof side, TextDB.GetText(peace->separate_to ? "PONATION" : "POLEADER"),
                   owner ? owner->GetName() : "");
        terms += side;
        terms += ")";
        SetPane(5, terms.c_str());
    }
    kind_strip->SetFrame(7);
    SetHeader(int32_t(proposer));
    Post();
    SetShields(int32_t(proposer));
    // A war is not ended by a stray Enter.
    accept_button->shortcut = -1;
}

void CPeaceProposalPopup::Accept()
{
    if (owner && ProposalCountry(proposing_country))
        owner->SendAcceptPeace(proposing_country, offer_id);
}

void CPeaceProposalPopup::Decline()
{
    if (owner && ProposalCountry(proposing_country))
        owner->SendDeclinePeace(proposing_country, offer_id);
}

const char* CPeaceProposalPopup::GetTooltip() { return ProposalNamedTooltip("PEACE_ROLL", proposing_country); }

bool CPeaceProposalPopup::IsStillValid()
{
    // Four things must hold: the offer is still listed, the proposer exists, there is an owner,
    // and the owner's own relation still shows the war. A peace reached another way therefore ends
    // this one.
    return ProposalPeaceOffer(offer_id) && ProposalCountry(proposing_country) && owner &&
           ProposalAtWar(owner, proposing_country);
}

// --- Annexation ---

CAnnexationPopup::CAnnexationPopup(CHumanCountry* popupOwner, uint32_t proposer)
    : CProposalPopup(89, popupOwner), proposing_country(proposer)
{
    PlayEffect(kProposalSound);
    CCountry* c = ProposalCountry(proposer);
    // A missing proposer still gives a text, with an empty name in it.
    SetPane(2, ProposalExpandedText("AOW_ANNEX", c ? c->GetName() : "").c_str());
    SetPane(3, TextDB.GetText("AOW_ANNEX2"));
    SetPane(4, TextDB.GetText("AOW_ANNEX3"));
    kind_strip->SetFrame(7);
    SetHeader(int32_t(proposer));
    Post();
    SetShields(int32_t(proposer));
}

void CAnnexationPopup::Accept()
{
    if (owner)
        owner->SendAnnexationAccept(proposing_country);
}

void CAnnexationPopup::Decline()
{
    if (owner)
        owner->SendAnnexationDecline(proposing_country);
}

const char* CAnnexationPopup::GetTooltip() { return ProposalNamedTooltip("ANNEX_ROLL", proposing_country); }

// Depends on the proposer's existence alone, so otherwise an answer or, while it is an icon, the
// time limit ends it.
bool CAnnexationPopup::IsStillValid() { return ProposalCountry(proposing_country) != nullptr; }

// --- Military access ---

CMilitaryAccessPopup::CMilitaryAccessPopup(CHumanCountry* popupOwner, uint32_t proposer)
    : CProposalPopup(90, popupOwner), proposing_country(proposer)
{
    PlayEffect(kProposalSound);
    CCountry* c = ProposalCountry(proposer);
    SetPane(2, ProposalExpandedText("AOW_MILACC1", c ? c->GetName() : "").c_str());
    // Both lines in one pane, without the gap between panes.
    std::string both = TextDB.GetText("AOW_MILACC2");
    both += TextDB.GetText("AOW_MILACC3");
    SetPane(3, both.c_str());
    kind_strip->SetFrame(9);
    SetHeader(int32_t(proposer));
    Post();
    SetShields(int32_t(proposer));
}

void CMilitaryAccessPopup::Accept()
{
    if (owner)
        owner->SendMilitaryAccessAccept(proposing_country);
}

void CMilitaryAccessPopup::Decline()
{
    if (owner)
        owner->SendMilitaryAccessDecline(proposing_country);
}

const char* CMilitaryAccessPopup::GetTooltip() { return ProposalNamedTooltip("MILACC_ROLL", proposing_country); }

bool CMilitaryAccessPopup::IsStillValid()
{
    CCountry* c = ProposalCountry(proposing_country);
    // Ends as soon as the proposer's diplomacy records military access with the owner, so an
    // arrangement that already exists is not asked about again.
    return c && owner && !(c->GetDiplomacy() && c->GetDiplomacy()->HasMilitaryAccess(owner->GetIndex()));
}

// --- Trade offer ---

CTradeOfferPopup::CTradeOfferPopup(CHumanCountry* popupOwner, const uint8_t* block) : CProposalPopup(75, popupOwner)
{
    // Copies the whole block, because both the texts and the later answer are read from it. The
    // caller must supply at least sizeof offer_data bytes.
    if (block)
        std::memcpy(offer_data, block, sizeof offer_data);
    proposing_country = ProposalLoadU32(offer_data + 22);
    PlayEffect(kTradeSound);
    // Either flag byte makes this a trade agreement and changes the opening text; the efficiency
    // estimate below needs the first one.
    const bool agreement = offer_data[224] != 0 || offer_data[225] != 0;
    CCountry* proposer = ProposalCountry(proposing_country);
    SetPane(2, ProposalExpandedText(agreement ? "AOW_TA" : "AOW_DEAL", proposer ? proposer->GetName() : "").c_str());
    char pane[2048];
    SetPane(3, DescribeSide(true).c_str());
    if (offer_data[224] != 0 && proposer && owner) {
        // The mean of the two countries' efficiencies toward each other, in percent: 0.6 and 0.8
        // give 1.4 * 0.5 * 100 = 70.
        const double estimate = (double(owner->GetTradeEfficiency(proposing_country)) +
                                 double(proposer->GetTradeEfficiency(owner->GetIndex()))) *
                                0.5 * 100.0;
        FormatText(pane, sizeof pane, TextDB.GetText("TA_EFF_EST"), estimate);
        SetPane(6, pane);
    }
    SetPane(4, TextDB.GetText("AOW_DEAL2"));
    // Pane 3 shows one side of the exchange, pane 4 the text between, and this pane the opposite
    // side.
    SetPane(5, DescribeSide(false).c_str());
    SetHeader(int32_t(proposing_country));
    Post();
    SetShields(int32_t(proposing_country));
    kind_strip->SetFrame(8);
}

std::string CTradeOfferPopup::DescribeSide(bool given) const
{
    // The block holds lists of five 4-byte slots, one for each side: provinces at 40 and 60,
    // technologies at 80 and 100, divisions at 120 and 160. A division list is twice as long, 40
    // bytes, because five kinds follow its five ids.
    const int provinces = given ? 40 : 60, techs = given ? 80 : 100, divisions = given ? 120 : 160;
    std::string out;
    bool any = false;
    // Adds the comma before an item, not after it, so the first stands alone and no comma trails;
    // the flag carries on into the goods below.
    auto item = [&](const char* name) {
        if (any)
            out += ", ";
        out += name ? name : "";
        any = true;
    };
    for (int i = 0; i < 5; ++i) {
        const int32_t id = int32_t(ProposalLoadU32(offer_data + provinces + 4 * i));
        // Unused slots hold ids that fail this test, such as 0, and are passed over.
        if (ProposalProvinceIdValid(id))
            item(GetProvince(uint32_t(id))->GetName());
    }
    for (int i = 0; i < 5; ++i) {
        const int32_t id = int32_t(ProposalLoadU32(offer_data + techs + 4 * i));
        // The cast drops a number that belongs to no technology, so an unknown id adds nothing to
        // the list.
        if (id > 0)
            if (auto* tech = dynamic_cast<CTechApplication*>(FindRegisteredObject(CObjectId(kTechnologyKind, uint32_t(id)))))
                item(tech->GetName());
    }
    for (int i = 0; i < 5; ++i) {
        const int32_t id = int32_t(ProposalLoadU32(offer_data + divisions + 4 * i));
        // The kind for slot i lies 20 bytes after its id: for slot 2 of the first side, the id is
        // at 128 and the kind at 148. Both are needed to find the division.
        const uint16_t kind = uint16_t(ProposalLoadU32(offer_data + divisions + 20 + 4 * i) & 0xFFFF);
        // A division that has ceased to exist since the offer was made is left out of the text.
        if (id > 0)
            if (auto* division = dynamic_cast<CDivision*>(FindDynamicObject(CObjectId(kind, uint32_t(id)))))
                item(division->name.c_str());
    }
    struct Good {
        int offset;
        const char* key;
    };
    // Six floats lie from 200 to 223; the table sets the order in which they are named, which
    // differs from their order in the block.
    static constexpr Good kGoods[] = {{216, "RESOURCE_METAL"},          {208, "RESOURCE_ENERGY"}, {204, "RESOURCE_OIL"},
                                      {212, "RESOURCE_RARE_MATERIALS"}, {200, "RESOURCE_SUPPLY"}, {220, "RESOURCE_MONEY"}};
    for (const Good& g : kGoods) {
        const float amount = ProposalLoadF32(offer_data + g.offset);
        // Both sides share one number per good, and the sign tells them apart: 5 belongs to the
        // first side, -5 to the second, where it is shown as 5.0. Zero and values that are not
        // finite appear on neither.
        if (!std::isfinite(amount) || !(given ? amount > 0.0f : amount < 0.0f))
            continue;
        // Goods are joined with a word, where the lists above use commas; the first good is joined
        // this way too if anything precedes it.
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
    // A side with nothing to name still gets a text, so its pane is not blank.
    if (!any)
        out = TextDB.GetText("CONVOY_NADA");
    return out;
}

namespace {
/** The offer as received, for the answer: the lists and amounts carried through, both flag bytes
 *  set when either was, the tail as it came. */
CDiplomaticOffer ProposalReceivedOffer(const uint8_t* data)
{
    CDiplomaticOffer offer;
    // Forty words from offset 40 take in all six lists at once, ending just before the amounts at
    // 200.
    for (int i = 0; i < 40; ++i)
        offer.block[i] = ProposalLoadU32(data + 40 + 4 * i);
    for (int i = 0; i < 6; ++i)
        offer.amounts[i] = ProposalLoadF32(data + 200 + 4 * i);
    const uint8_t flag = (data[224] != 0 || data[225] != 0) ? 1 : 0;
    offer.byte224 = flag;
    offer.byte225 = flag;
    offer.value226 = ProposalLoadU32(data + 226);
    offer.byte230 = data[230];
    return offer;
}
}  // namespace

void CTradeOfferPopup::Accept()
{
    // The answer carries the complete deal taken from the stored copy, so it refers to the same
    // terms the player was shown.
    if (owner)
        owner->SendAcceptTrade(proposing_country, ProposalReceivedOffer(offer_data));
}

void CTradeOfferPopup::Decline()
{
    if (owner)
        owner->SendDeclineTrade(proposing_country, ProposalReceivedOffer(offer_data));
}

const char* CTradeOfferPopup::GetTooltip()
{
    // This kind has no tooltip of its own; the shared buffer is emptied so that another proposal's
    // text does not appear.
    ProposalTooltip[0] = 0;
    return ProposalTooltip;
}

bool CTradeOfferPopup::IsStillValid() { return ProposalCountry(proposing_country) != nullptr; }

// Installs one maker for each kind of proposal, to be called when one arrives. A maker drops the
// pointer it creates, so it needs a real owner: with null, no list would hold the pop-up.
void RegisterProposalPopups()
{
    // Each pop-up adds itself to its owner, which keeps it.
    ProposalPopupMakers.trade = [](CHumanCountry* owner, const uint8_t* block) { new CTradeOfferPopup(owner, block); };
    ProposalPopupMakers.demand = [](CHumanCountry* owner, uint32_t demander) { new CTerritoryDemandPopup(owner, demander); };
    ProposalPopupMakers.pact = [](CHumanCountry* owner, uint32_t proposer) { new CNonAggressionPopup(owner, proposer); };
    // The country passed as third argument is not used, because the invitation takes its sender
    // from the alliance's current leader.
    ProposalPopupMakers.invitation = [](CHumanCountry* owner, const CObjectId& alliance, uint32_t) {
        new CAllianceInvitationPopup(owner, alliance);
    };
    ProposalPopupMakers.join = [](CHumanCountry* owner, const CObjectId& alliance, uint32_t asker) {
        new CAllianceJoinRequestPopup(owner, alliance, asker);
    };
    ProposalPopupMakers.peace = [](CHumanCountry* owner, const CObjectId& offer, uint32_t proposer) {
        new CPeaceProposalPopup(owner, offer, proposer);
    };
    ProposalPopupMakers.annexation = [](CHumanCountry* owner, uint32_t proposer) { new CAnnexationPopup(owner, proposer); };
    ProposalPopupMakers.access = [](CHumanCountry* owner, uint32_t proposer) { new CMilitaryAccessPopup(owner, proposer); };
}
