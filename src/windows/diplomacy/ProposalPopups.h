// The answer windows of other countries' proposals. Each waits as an icon in the column at the top
// right of the game screen until the player opens it (or its message type opens it at once); the
// player's country owns it in its child visuals, which draw it and offer it events, and deletes it
// when it answers 1. The window manager never holds it, so nothing else can free it.
#pragma once
#include <cstdint>

#include "core/GameDate.h"
#include "gamescreen/tooltips/PopupTooltip.h"
#include "ui/PopupWindow.h"

class CHumanCountry;
class CTextButton;
class CVisual;

class CProposalPopup : public CMessagePopup, public CPopupTooltip {
public:
    CProposalPopup(int32_t messageType, CHumanCountry* owner);
    ~CProposalPopup() override;
    CProposalPopup(const CProposalPopup&) = delete;
    CProposalPopup& operator=(const CProposalPopup&) = delete;

    /** 0 not handled, 3 consumed, 1 answered or lapsed: the owner deletes it. */
    int32_t HandleEvent(CKVEvent* event) override;
    int32_t Draw(int32_t argument) override;
    void SetShields(int32_t country) override;

    virtual void Accept() {}
    virtual void Decline() {}
    /** The icon's tooltip, in a buffer shared by every pop-up. */
    virtual const char* GetTooltip() = 0;
    virtual bool IsStillValid() { return false; }

    /** The last lines, the layout in the proposals' colour; open at once when its type says so. */
    void Post();
    void SetHeader(int32_t country);
    bool IsPendingIconAt(int32_t px, int32_t py);
    bool PopupContainsPoint(int32_t px, int32_t py) override { return IsPendingIconAt(px, py); }
    const char* GetPopupTooltip() override { return GetTooltip(); }
    /** Puts a text into pane i, its "%t" codes expanded and formatted with the name. */
    void SetPane(int32_t pane, const char* text);

    /** Ticks past the expiry date after which a waiting pop-up declines itself. */
    static constexpr int32_t kOverdueLimit = 320;

    CHumanCountry* owner = nullptr;
    CVisual* pending_icon = nullptr;
    CVisual* kind_strip = nullptr;
    CTextButton* accept_button = nullptr;
    CTextButton* decline_button = nullptr;
    uint8_t pending = 1;
    CGameDate expiry;
    int32_t overdue_ticks = 0;
    CVisual* flag = nullptr;
    uint32_t proposal_type = 0;
    /** Where the icon was drawn last, for the hit test. */
    int32_t icon_x = -1000;
    int32_t icon_y = -1000;

protected:
    void Open();
    void PlaceButtons(int32_t wx, int32_t wy);
};

/** A territorial demand (action 17): Enter does not give provinces away. */
class CTerritoryDemandPopup : public CProposalPopup {
public:
    CTerritoryDemandPopup(CHumanCountry* owner, uint32_t demander);
    void Accept() override;
    void Decline() override;
    const char* GetTooltip() override;
    bool IsStillValid() override;

    uint32_t demanding_country = 0;
};

/** A non-aggression pact (action 19). */
class CNonAggressionPopup : public CProposalPopup {
public:
    CNonAggressionPopup(CHumanCountry* owner, uint32_t proposer);
    void Accept() override;
    void Decline() override;
    const char* GetTooltip() override;
    bool IsStillValid() override;

    uint32_t proposing_country = 0;
};

/** An invitation into an alliance, shown with its leader. */
class CAllianceInvitationPopup : public CProposalPopup {
public:
    CAllianceInvitationPopup(CHumanCountry* owner, const CObjectId& alliance);
    void Accept() override;
    void Decline() override;
    const char* GetTooltip() override;
    bool IsStillValid() override;

    CObjectId alliance_id;
};

/** Another country asks to join the player's alliance. */
class CAllianceJoinRequestPopup : public CProposalPopup {
public:
    CAllianceJoinRequestPopup(CHumanCountry* owner, const CObjectId& alliance, uint32_t asker);
    void Accept() override;
    void Decline() override;
    const char* GetTooltip() override;
    bool IsStillValid() override;

    CObjectId alliance_id;
    uint32_t asking_country = 0;
};

/** A peace offer of a country at war with the player: Enter does not end a war. */
class CPeaceProposalPopup : public CProposalPopup {
public:
    CPeaceProposalPopup(CHumanCountry* owner, const CObjectId& offer, uint32_t proposer);
    void Accept() override;
    void Decline() override;
    const char* GetTooltip() override;
    bool IsStillValid() override;

    CObjectId offer_id;
    uint32_t proposing_country = 0;
};

/** A country offers to join the player's country. */
class CAnnexationPopup : public CProposalPopup {
public:
    CAnnexationPopup(CHumanCountry* owner, uint32_t proposer);
    void Accept() override;
    void Decline() override;
    const char* GetTooltip() override;
    bool IsStillValid() override;

    uint32_t proposing_country = 0;
};

/** A country offers the player military access. */
class CMilitaryAccessPopup : public CProposalPopup {
public:
    CMilitaryAccessPopup(CHumanCountry* owner, uint32_t proposer);
    void Accept() override;
    void Decline() override;
    const char* GetTooltip() override;
    bool IsStillValid() override;

    uint32_t proposing_country = 0;
};

/** A deal (action 18) or a trade agreement (21): what the proposer gives and asks for. */
class CTradeOfferPopup : public CProposalPopup {
public:
    /** The block of the incoming diplomatic event, 232 bytes. */
    CTradeOfferPopup(CHumanCountry* owner, const uint8_t* block);
    void Accept() override;
    void Decline() override;
    const char* GetTooltip() override;
    bool IsStillValid() override;

    /** What one side of the offer holds, in words: items by ", ", goods by "and". */
    std::string DescribeSide(bool given) const;

    uint32_t proposing_country = 0;
    uint8_t offer_data[232] = {};
};

/** Whether a country id of a peer's block names a country (signed: 0 and below are none). */
bool ProposalCountryIdValid(int32_t id);
/** Whether a province id of a peer's block names a province of the map. */
bool ProposalProvinceIdValid(int32_t id);

/** Lets the player's country make these pop-ups. */
void RegisterProposalPopups();
