// The world's name for the local player's country and its screen.
#include "country/LocalPlayer.h"

namespace {
CCountry* LocalCountry = nullptr;
CPlayerView* LocalView = nullptr;
PlayerLedgerMaker LedgerMaker = nullptr;
}  // namespace

CCountry* LocalPlayerCountry() { return LocalCountry; }
CPlayerView* LocalPlayerView() { return LocalView; }

void SetLocalPlayer(CCountry* country, CPlayerView* view)
{
    LocalCountry = country;
    LocalView = view;
}

void RegisterPlayerLedgerMaker(PlayerLedgerMaker maker) { LedgerMaker = maker; }

std::unique_ptr<CPlayerLedger> MakePlayerLedger() { return LedgerMaker ? LedgerMaker() : nullptr; }
