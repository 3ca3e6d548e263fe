// The confirmation dialogs of the diplomatic actions: the picture, the title with the target's
// name, the chance that a computer-led target accepts, and the closing question. The diplomacy
// page owns the dialog, draws it and its own OK and CANCEL buttons, and sends the action.
#pragma once
#include <cstdint>

#include "graphics/Visual.h"

class CCountry;
class CPeace;
class CTradeOffer;
class CTreaty;
class CUnit;

class CDiplomaticActionDialog : public CVisual {
public:
    CDiplomaticActionDialog(uint32_t code, uint32_t target, const char* picture);

    /** The picture and the closing lines, centred on the picture. */
    int32_t Draw(int32_t argument) override;

    virtual const char* GetTooltip(int32_t px, int32_t py) { return (void)px, (void)py, nullptr; }
    virtual const char* GetSecondTooltip(int32_t px, int32_t py) { return (void)px, (void)py, nullptr; }
    /** False keeps the page's OK button disabled. */
    virtual bool CanConfirm() { return true; }
    virtual bool UsesWindowButtons() { return true; }
    virtual bool UsesWideButtonLayout() { return false; }
    virtual CUnit* GetExpeditionaryUnit() { return nullptr; }
    /** The trade agreement picked to be cancelled. */
    virtual CTreaty* GetSelectedTreaty() { return nullptr; }
    /** The peace terms composed; the dialog keeps them. */
    virtual CPeace* GetPeaceOffer() { return nullptr; }
    /** The deal built in the dialog, refilled from it; null where the action carries none. */
    virtual CTradeOffer* GetTradeOffer() { return nullptr; }

    /** Null when the target's slot is empty. */
    CCountry* GetTargetCountry() const;

    uint32_t target_country = 0;
    uint32_t action_code = 0;
};

/** The dialog of a code; null for 23, above 27 and for the actions whose dialog is not built. */
CDiplomaticActionDialog* CreateDiplomaticActionDialog(uint32_t code, uint32_t target);
/** The picture file of a code as the factory uses it; null where the factory gives none. */
const char* DiplomaticDialogPicture(uint32_t code);

/** The chance line's colour: red 250 - 2.5 c, green 2.5 c, each truncated, blue 0. */
void DiplomaticChanceColour(int32_t chance, int32_t& red, int32_t& green);
/** A temporary wrapped box of 320 by 140 at (x, y), drawn once: titles and questions. */
void DrawDiplomaticTextBox(const char* text, const char* font, uint16_t colour, bool centred, int32_t x, int32_t y);

/** The chance a dialog shows for its target; false when it shows no chance line. */
bool DiplomaticDialogChance(uint32_t code, uint32_t target, int32_t& chance);
