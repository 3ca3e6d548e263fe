// Sidebar page 20: the player's statistics ledger takes the whole page; the page only hands on.
#pragma once
#include <cstdint>

#include "ui/SidebarWindow.h"

class CLedgerWindow;

class CLedgerSidebarWindow : public CSidebarWindow {
public:
    explicit CLedgerSidebarWindow(CHumanCountry* owner) : CSidebarWindow(owner) {}

    int32_t HandleEvent(CKVEvent* event) override;
    /** The base panel is not drawn: the book paints the page. */
    int32_t Draw(int32_t argument) override;
    void Activate() override;
    void Refill() override;
    const char* GetTooltipText1(int32_t px, int32_t py) override;
    const char* GetTooltipText2(int32_t px, int32_t py) override;

    /** The player's one book; null in a program without the ledger. */
    CLedgerWindow* Book() const;
};

/** Page 20 for the game screen. */
void RegisterLedgerPage();
