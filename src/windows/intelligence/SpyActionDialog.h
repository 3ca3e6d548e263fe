// The confirmation dialogs of the espionage missions: the picture, the title with the target's
// name, the numbered explanation lines, the chance and the closing question. The intelligence
// page owns the dialog, draws it with its own OK and CANCEL and sends the mission.
#pragma once
#include <cstdint>

#include "graphics/Visual.h"

class CButton;
class CCountry;
class CListBox;

class CSpyActionDialog : public CVisual {
public:
    CSpyActionDialog(uint32_t action, uint32_t target, const char* picture);

    /** The picture and the closing lines, lower for the assassination and the partisans. */
    int32_t Draw(int32_t argument) override;

    virtual const char* GetTooltip(int32_t px, int32_t py) { return (void)px, (void)py, nullptr; }
    virtual const char* GetSecondTooltip(int32_t px, int32_t py) { return (void)px, (void)py, nullptr; }
    virtual uint32_t GetSelectedArea() { return 0; }
    virtual uint32_t GetSelectedPosition() { return 0; }
    virtual bool CanConfirm() { return true; }
    virtual bool UsesWindowButtons() { return true; }
    virtual bool UsesWideButtonLayout() { return false; }

    /** Null when the target's slot is empty. */
    CCountry* GetTargetCountry() const;
    /** How far below the usual place the closing lines stand. */
    int32_t ClosingOffset() const;

    uint32_t target_country = 0;
    uint32_t action = 0;

protected:
    /** The title and the explanation lines of the keys; the text box is laid out anew each time. */
    void DrawTitleAndLines(const char* titleKey, const char* lineKey);
    /** "T_CHANCE: c" from red to green at the height below the picture's top. */
    void DrawChance(uint32_t chanceAction, int32_t atY);
};

/** Any index above 10 (compared unsigned) builds the steal-tech dialog. */
CSpyActionDialog* CreateSpyActionDialog(uint32_t action, uint32_t target);
/** The picture file the factory gives the index. */
const char* SpyDialogPicture(uint32_t action);

/** The explanation lines of a key: key0, key1, ... to the first the text database lacks. */
int32_t CountSpyDialogLines(const char* lineKey);

/** The dialogs that show their title, lines and, but for the two aimed at home, a chance. */
class CPlainSpyDialog : public CSpyActionDialog {
public:
    using CSpyActionDialog::CSpyActionDialog;
    int32_t Draw(int32_t argument) override;
};

class CStealTechDialog : public CPlainSpyDialog {
    using CPlainSpyDialog::CPlainSpyDialog;
};
class CSmearCampaignDialog : public CPlainSpyDialog {
    using CPlainSpyDialog::CPlainSpyDialog;
};
class CCoupDialog : public CPlainSpyDialog {
    using CPlainSpyDialog::CPlainSpyDialog;
};
class CSabotageIndustryDialog : public CPlainSpyDialog {
    using CPlainSpyDialog::CPlainSpyDialog;
};
class CNuclearSabotageDialog : public CPlainSpyDialog {
    using CPlainSpyDialog::CPlainSpyDialog;
};
class CMassMediaDialog : public CPlainSpyDialog {
    using CPlainSpyDialog::CPlainSpyDialog;
};
class CDisruptTechTeamDialog : public CPlainSpyDialog {
    using CPlainSpyDialog::CPlainSpyDialog;
};
class CIncreaseIntelligenceDialog : public CPlainSpyDialog {
    using CPlainSpyDialog::CPlainSpyDialog;
};
class CCounterEspionageDialog : public CPlainSpyDialog {
    using CPlainSpyDialog::CPlainSpyDialog;
};

class CAssassinateMinisterDialog : public CSpyActionDialog {
public:
    CAssassinateMinisterDialog(uint32_t action, uint32_t target, const char* picture);
    ~CAssassinateMinisterDialog() override;
    CAssassinateMinisterDialog(const CAssassinateMinisterDialog&) = delete;
    CAssassinateMinisterDialog& operator=(const CAssassinateMinisterDialog&) = delete;
    int32_t Draw(int32_t argument) override;
    int32_t HandleEvent(CKVEvent* event) override;
    const char* GetTooltip(int32_t px, int32_t py) override;
    uint32_t GetSelectedPosition() override { return chosen; }
    void DrawPosition(uint32_t position, int32_t px, int32_t py);
    /** The screen point of a shown position 2..9; false for the others. */
    static bool PositionPoint(uint32_t position, int32_t& px, int32_t& py);

    CButton* portraits[10] = {};
    CCountry* country = nullptr;
    uint32_t chosen = 10;
    /** The player's target marker (not owned), beside the chosen portrait. */
    CVisual* marker = nullptr;
};

class CFoundPartisansDialog : public CSpyActionDialog {
public:
    CFoundPartisansDialog(uint32_t action, uint32_t target, const char* picture);
    ~CFoundPartisansDialog() override;
    CFoundPartisansDialog(const CFoundPartisansDialog&) = delete;
    CFoundPartisansDialog& operator=(const CFoundPartisansDialog&) = delete;
    int32_t Draw(int32_t argument) override;
    int32_t HandleEvent(CKVEvent* event) override;
    uint32_t GetSelectedArea() override;

    CListBox* areas = nullptr;
};
