// Handing one of the player's land or air units to another country's control, and the question
// whether to refuse (or again accept) such forces from a country.
#pragma once
#include <cstdint>

#include "windows/diplomacy/DiplomaticActionDialog.h"

class CListBox;

class CExpeditionaryForceDialog : public CDiplomaticActionDialog {
public:
    CExpeditionaryForceDialog(uint32_t code, uint32_t target, const char* picture);
    ~CExpeditionaryForceDialog() override;
    CExpeditionaryForceDialog(const CExpeditionaryForceDialog&) = delete;
    CExpeditionaryForceDialog& operator=(const CExpeditionaryForceDialog&) = delete;

    int32_t HandleEvent(CKVEvent* event) override;
    int32_t Draw(int32_t argument) override;
    const char* GetTooltip(int32_t px, int32_t py) override;
    const char* GetSecondTooltip(int32_t px, int32_t py) override;
    bool CanConfirm() override { return GetExpeditionaryUnit() != nullptr; }
    /** Null while no row is picked or once the picked unit is gone. */
    CUnit* GetExpeditionaryUnit() override;

    /** The player's land and air units it controls itself, in the country's order; no pick. */
    void FillUnitList();

    CListBox* unit_list = nullptr;
};

/** Whether the player's country refuses forces from the target; confirming flips it. */
class CRefuseForcesDialog : public CDiplomaticActionDialog {
public:
    using CDiplomaticActionDialog::CDiplomaticActionDialog;
    int32_t HandleEvent(CKVEvent* event) override { return (void)event, 0; }
    int32_t Draw(int32_t argument) override;
};
