/*
 * Shows ten government portraits and lets the player replace a minister through a dialog of
 * candidates. CGovernmentPlates owns the portraits and at most one dialog: HandlePortraits opens
 * it, HandleDialog feeds it events and deletes it on the answer 1. A clicked candidate row sends
 * the change for its post and answers 1, which the dialog hands on from its list. Plates and
 * dialog keep ministers by id and look them up again at each use, so a minister that is gone gives
 * null instead of a stale pointer. The tooltip texts share one static buffer.
 */
#include "windows/diplomacy/MinisterDialog.h"

#include <cstring>
#include <string>

#include "core/DynamicReceiver.h"
#include "core/Format.h"
#include "core/ObjectRegistry.h"
#include "core/TextDB.h"
#include "country/Country.h"
#include "database/Minister.h"
#include "engine/EventTypes.h"
#include "engine/InputEvent.h"
#include "engine/KVEvent.h"
#include "gamescreen/HumanCountry.h"
#include "graphics/BitmapFont.h"
#include "graphics/Palette.h"
#include "graphics/Screen.h"
#include "ui/Button.h"
#include "ui/InputState.h"
#include "ui/SidebarWindow.h"
#include "ui/TextButton.h"

namespace {

constexpr const char* kGovFont = "eurostilecond14.bmp";
constexpr const char* kGovBoldFont = "eurostilecond14bold.bmp";

uint16_t GovOrange() { return RgbToPixel16(255, 189, 0); }
uint16_t GovWhite() { return RgbToPixel16(255, 255, 255); }

// Gives null for a null id, for an id the registry no longer knows and for an object that is not a
// minister, so callers need one null test.
CMinister* MinisterOf(const CObjectId& id)
{
    return id.IsNull() ? nullptr : dynamic_cast<CMinister*>(FindDynamicObject(id));
}

CCountry* GovPlayer() { return HumanCountry ? static_cast<CCountry*>(HumanCountry.get()) : nullptr; }

/** The texts live here until the next query. */
char GovTip[1024];

// The result points into GovTip, which RetirementText also fills. A caller that needs both
// tooltips at once has to copy the first before asking for the second.
const char* MinisterText(const CMinister& m)
{
    FormatText(GovTip, sizeof GovTip, "%s (%s)\n%s", m.GetName(), GetMinisterCategoryName(int32_t(m.primary_category)),
               m.GetPersonalityDescription());
    return GovTip;
}

// Null while the retirement switch is off, which callers pass on as "no second tooltip".
const char* RetirementText(const CMinister& m)
{
    if (!MinisterRetirementSwitch())
        return nullptr;
    FormatText(GovTip, sizeof GovTip, TextDB.GetText("MINISTER_RETIREMENT"), m.last_year);
    return GovTip;
}

// The caller owns the list. Without a minister it stays empty but still exists, so the plates and
// the dialog can position and draw it without a null test.
CListBox* EffectList(int32_t width, const CMinister* m)
{
    auto* list = new CListBox(width, 42, 0, 0);
    list->text_colour = GovWhite();
    list->SetTarget(CScreen::backBuffer);
    if (m)
        list->AddWrappedText(m->GetPersonalityEffects());
    return list;
}

}  // namespace

// --- A candidate ---

CMinisterPlate::CMinisterPlate(const CMinister* minister, uint32_t post) : position(post)
{
    if (minister)
        minister_id = minister->GetId();
    // The portrait is set through the reference argument and is used on the next line, so a null
    // minister must yield a button too.
    CSidebarWindow::CreatePersonPortrait(portrait, minister);
    portrait->SetTarget(CScreen::backBuffer);
    effect_list = EffectList(208, minister);
}

CMinisterPlate::~CMinisterPlate()
{
    delete portrait;
    delete effect_list;
}

CMinister* CMinisterPlate::Minister() const { return MinisterOf(minister_id); }

// The portrait gets the event before the minister is looked up, so its button state stays current
// even on a row whose minister is gone.
int32_t CMinisterPlate::HandleEvent(CKVEvent* event)
{
    // The list may have moved the row since the last event. Without this the portrait would be
    // hit-tested at its old place.
    portrait->SetPosition(x, y);
    const int32_t answer = portrait->HandleEvent(event);
    CMinister* m = Minister();
    if (!m)
        return 0;  // gone: the row ignores clicks
    // Tested before the portrait's own answer is returned, because a click must end as 1 to close
    // the dialog. Without a human country nothing is sent and that answer goes out.
    if (portrait->clicked) {
        if (CCountry* player = GovPlayer()) {
            player->SendChangeMinister(position, m->GetId(), 1);
            return 1;
        }
    }
    if (answer)
        return answer;
    effect_list->SetPosition(x + 44, y + 15);
    return effect_list->HandleEvent(event);
}

int32_t CMinisterPlate::Draw(int32_t argument)
{
    const CMinister* m = Minister();
    if (!m)
        return 0;
    portrait->DrawAt(x, y);
    (void)argument;
    if (CBitmapFont* bold = CFontRegistry::GetFont(kGovBoldFont))
        bold->DrawTextAlt(m->GetName(), x + 44, y, CScreen::backBuffer, GovOrange());
    effect_list->SetPosition(x + 44, y + 15);
    effect_list->Draw(0);
    return 0;
}

// The pointer position is ignored: the whole row shows the same text, not just the portrait.
const char* CMinisterPlate::GetTooltipText1(int32_t px, int32_t py)
{
    (void)px, (void)py;
    const CMinister* m = Minister();
    return m ? MinisterText(*m) : nullptr;
}

const char* CMinisterPlate::GetTooltipText2(int32_t px, int32_t py)
{
    (void)px, (void)py;
    const CMinister* m = Minister();
    return m ? RetirementText(*m) : nullptr;
}

// --- The choice dialog ---

CMinisterChoiceDialog::CMinisterChoiceDialog(const CMinister* holder, uint32_t post)
    : CVisual("gfx\\interface\\bg_leader.bmp"), position(post)
{
    SetTarget(CScreen::backBuffer);
    candidate_list = new CListBox(292, 160, 0, 0);
    candidate_list->SetTarget(CScreen::backBuffer);
    cancel_button = new CTextButton(TextDB.GetText("CANCEL"), CFontRegistry::GetFont(kGovBoldFont), 64);
    cancel_button->id = 14;
    cancel_button->SetTarget(CScreen::backBuffer);
    // The effects shown beside the portrait are the present holder's. On a vacant post the holder
    // is null, the list is empty and current_minister stays a null id.
    effect_list = EffectList(180, holder);
    if (holder)
        current_minister = holder->GetId();
    if (const CCountry* player = GovPlayer())
        for (CMinister* m : player->ReplacementCandidates(post))
            candidate_list->AddTail(new CMinisterPlate(m, post));
    CSidebarWindow::CreatePersonPortrait(holder_portrait, holder);
    holder_portrait->SetTarget(CScreen::backBuffer);
}

CMinisterChoiceDialog::~CMinisterChoiceDialog()
{
    delete holder_portrait;
    delete cancel_button;
    delete candidate_list;
    delete effect_list;
}

// The order decides who wins: candidates, then a release outside, then CANCEL, then the effect
// list. The children are placed from the current screen position first, since their hit tests
// depend on it.
int32_t CMinisterChoiceDialog::HandleEvent(CKVEvent* event)
{
    if (!event)
        return 0;
    CPoint at;
    GetScreenPosition(&at);
    candidate_list->SetPosition(at.x + 8, at.y + 88);
    if (const int32_t answer = candidate_list->HandleEvent(event))
        return answer;
    const uint16_t type = event->GetType();
    // Uses the event's own coordinates. Only the release closes the dialog; a press outside goes
    // on to the children.
    if (type == _CKVEVT_MOUSELBUP_ && !HitTestPixel(ui::EventX(event), ui::EventY(event)))
        return 1;
    cancel_button->SetPosition(at.x + 248, at.y + 56);
    int32_t r = cancel_button->HandleEvent(event);
    if (cancel_button->clicked)
        return 1;
    // The effect list's answer is dropped. A left press or release over the dialog then becomes 3,
    // because the dialog lies over the portraits and a 0 would let HandlePortraits act on the same
    // click.
    if (r == 0) {
        effect_list->SetPosition(at.x + 52, at.y + 23);
        effect_list->HandleEvent(event);
        if (HitTestPixel(MousePosition.x, MousePosition.y) &&
            (type == _CKVEVT_MOUSELBUP_ || type == _CKVEVT_MOUSELBDOWN_))
            r = 3;
    }
    return r;
}

int32_t CMinisterChoiceDialog::Draw(int32_t argument)
{
    CPoint at;
    GetScreenPosition(&at);
    CVisual::Draw(argument);
    candidate_list->SetPosition(at.x + 8, at.y + 88);
    candidate_list->Draw(argument);
    // An empty pool leaves the list area blank, so a centred notice is drawn there instead.
    if (candidate_list->GetCount() == 0)
        if (CBitmapFont* big = CFontRegistry::GetFont("eurostilecond24bold.bmp"))
            big->DrawTextCenteredAlt(TextDB.GetText("NO_REPLACEMENTS"), at.x + GetWidth() / 2, at.y + 110,
                                     CScreen::backBuffer, GovWhite());
    if (CBitmapFont* font = CFontRegistry::GetFont(kGovFont))
        font->DrawTextAlt(TextDB.GetText("AVAIL_REPL"), at.x + 8, at.y + 64, CScreen::backBuffer,
                          RgbToPixel16(208, 232, 248));
    cancel_button->DrawAt(at.x + 248, at.y + 56);
    holder_portrait->DrawAt(at.x + 8, at.y + 8);
    // The name is looked up at each draw and disappears with the minister, while the portrait and
    // the effect text were made at opening and remain.
    if (const CMinister* holder = MinisterOf(current_minister))
        if (CBitmapFont* bold = CFontRegistry::GetFont(kGovBoldFont))
            bold->DrawTextAlt(holder->GetName(), at.x + 52, at.y + 8, CScreen::backBuffer, GovOrange());
    effect_list->SetPosition(at.x + 52, at.y + 23);
    effect_list->Draw(0);
    return 0;
}

// The holder's portrait is tested first, then the list, which picks the row under the pointer.
const char* CMinisterChoiceDialog::GetTooltip(int32_t px, int32_t py)
{
    const CMinister* holder = MinisterOf(current_minister);
    if (holder && holder_portrait->HitTestPixel(px, py))
        return MinisterText(*holder);
    if (candidate_list->ContainsPoint(px, py))
        return candidate_list->GetTooltipText1(px, py);
    return nullptr;
}

const char* CMinisterChoiceDialog::GetSecondTooltip(int32_t px, int32_t py)
{
    // Asked here as well as in RetirementText, so the list is not searched while the switch is
    // off.
    if (!MinisterRetirementSwitch())
        return nullptr;
    const CMinister* holder = MinisterOf(current_minister);
    if (holder && holder_portrait->HitTestPixel(px, py))
        return RetirementText(*holder);
    if (candidate_list->ContainsPoint(px, py))
        return candidate_list->GetTooltipText2(px, py);
    return nullptr;
}

// --- The ten posts ---

CGovernmentPlates::~CGovernmentPlates()
{
    CloseDialog();
    for (CButton*& p : portraits)
        delete p;
}

void CGovernmentPlates::CloseDialog()
{
    delete dialog;
    // Null is how the draw, event and tooltip methods know that no dialog is open, so the pointer
    // must be cleared with the delete.
    dialog = nullptr;
}

void CGovernmentPlates::Build(const CCountry* shown)
{
    // The dialog's holder and candidates were taken when it was opened and may not fit the country
    // now shown.
    CloseDialog();
    for (uint32_t p = 0; p < 10; ++p) {
        CSidebarWindow::CreatePersonPortrait(portraits[p], shown ? shown->GetMinisterRecord(p) : nullptr);
        portraits[p]->SetTarget(CScreen::backBuffer);
        // Two columns, filled row by row: post 5 lies at x = 384 + 160 * 1 = 544 and y = 416 + 48
        // * 2 = 512.
        portraits[p]->SetPosition(PlateX(p), PlateY(p));
    }
}

void CGovernmentPlates::Draw(const CCountry* shown)
{
    CBitmapFont* font = CFontRegistry::GetFont(kGovFont);
    for (uint32_t p = 0; p < 10; ++p) {
        if (!portraits[p])
            continue;
        const int32_t x = PlateX(p), y = PlateY(p);
        portraits[p]->DrawAt(x, y);
        const CMinister* m = shown ? shown->GetMinisterRecord(p) : nullptr;
        if (!m)
            continue;  // a vacant post shows its portrait only
        if (font)
            font->DrawTextAlt(GetGovernmentPositionName(int32_t(p)), x + 48, y, CScreen::backBuffer, 0xFFFF);
        // A temporary list serves to wrap the name at 100 pixels; its height of 5000 leaves room
        // for the extra lines.
        CListBox name(100, 5000, 0, 0);
        name.text_colour = GovOrange();
        name.SetTarget(CScreen::backBuffer);
        name.SetPosition(x + 48, y + 15);
        name.AddWrappedText(m->GetName());
        name.Draw(0);
    }
}

void CGovernmentPlates::DrawDialog(int32_t argument)
{
    if (dialog)
        dialog->Draw(argument);
}

int32_t CGovernmentPlates::HandleDialog(CKVEvent* event)
{
    if (!dialog)
        return 0;
    const int32_t answer = dialog->HandleEvent(event);
    // The dialog is deleted here, after its HandleEvent has returned, and not from inside it or
    // one of its rows, which would still be running.
    if (answer == 1)
        CloseDialog();
    return answer;
}

// r is both input and output: a nonzero value on entry means the event is already taken and no
// portrait sees it, and the first portrait that answers ends the loop.
void CGovernmentPlates::HandlePortraits(CKVEvent* event, int32_t& r, CCountry* player)
{
    if (!player)
        return;
    for (uint32_t p = 0; p < 10 && r == 0; ++p) {
        // Posts the player may not refill get no events, so their portraits cannot open a dialog.
        if (!portraits[p] || !player->CanReplaceMinister(p))
            continue;
        portraits[p]->SetPosition(PlateX(p), PlateY(p));
        r = portraits[p]->HandleEvent(event);
        if (portraits[p]->clicked) {
            CloseDialog();
            // The holder is null for a vacant post, which the dialog accepts.
            dialog = new CMinisterChoiceDialog(player->GetMinisterRecord(p), p);
            dialog->SetPosition(376, 408);
        }
    }
}

// Null outside the dialog as well as without one, so the caller can go on to GetPortraitTooltip.
const char* CGovernmentPlates::GetDialogTooltip(int32_t px, int32_t py, bool second)
{
    if (!dialog || !dialog->HitTestPixel(px, py))
        return nullptr;
    return second ? dialog->GetSecondTooltip(px, py) : dialog->GetTooltip(px, py);
}

const char* CGovernmentPlates::GetPortraitTooltip(int32_t px, int32_t py, const CCountry* shown, bool second)
{
    if (!shown || (second && !MinisterRetirementSwitch()))
        return nullptr;
    for (uint32_t p = 0; p < 10; ++p) {
        const CMinister* m = shown->GetMinisterRecord(p);
        // Vacant posts have a portrait but no text, so they are passed over.
        if (m && portraits[p] && portraits[p]->HitTestPixel(px, py))
            return second ? RetirementText(*m) : MinisterText(*m);
    }
    return nullptr;
}
