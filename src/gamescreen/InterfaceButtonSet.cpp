/*
 * Reads the button file into slots indexed by button id and lets callers place, grey, release and
 * look up the buttons. Loading empties the slots, then makes one object per section, which reads
 * its own body and is filed under the id it ends up with. Later calls by id go through one
 * range-checked lookup, so an id without a button does nothing. Before a button is deleted here,
 * its slot no longer holds it and the window manager, if there is one, has been told to drop it.
 */
#include "gamescreen/InterfaceButtonSet.h"

#include <cstring>

#include "core/ScriptKeywords.h"
#include "core/StatementReader.h"
#include "ui/WindowManager.h"

// The rows skip ids 9 and 10, so from the tenth row on index and id differ: index 9 holds id 11.
// Search the rows, never index them by id. A row fewer than kButtonNameCount would leave a zeroed
// last row, which an empty name would match as id 0.
const ButtonNameRow ButtonNameTable[kButtonNameCount] = {
    {0, "BUTTON_LOCATE_ARMIES"},       {1, "BUTTON_LOCATE_NAVIES"},       {2, "BUTTON_VIEW_TECH"},
    {3, "BUTTON_VIEW_PROD"},           {4, "BUTTON_VIEW_DIP"},            {5, "BUTTON_ZOOM_IN"},
    {6, "BUTTON_ZOOM_OUT"},            {7, "BUTTON_SHOW_ALL"},            {8, "BUTTON_SHOW_OWN"},
    {11, "BUTTON_SPLIT_ARMY"},         {12, "BUTTON_CREATE_DETACHMENT"},  {13, "BUTTON_CREATE_UNIT"},
    {14, "BUTTON_REORGANISE_ARMY"},    {15, "BUTTON_DISBAND_ARMY"},       {16, "BUTTON_UNLOAD_ARMY"},
    {17, "BUTTON_BUILD_ARMY"},         {18, "BUTTON_BUILD_NAVY"},         {19, "BUTTON_DECLARE_WAR"},
    {20, "BUTTON_OFFER_PEACE"},        {21, "BUTTON_SAVE_GAME"},          {22, "BUTTON_LOAD_GAME"},
    {23, "BUTTON_GAME_SETTING"},       {24, "BUTTON_EXIT_KELVORAN"},      {25, "BUTTON_VIEW_STATISTICS"},
    {26, "BUTTON_VIEW_PROVINCES"},     {27, "BUTTON_VIEW_DECISIONS"},     {28, "BUTTON_VIEW_ARMY"},
    {29, "BUTTON_VIEW_NAVY"},          {30, "BUTTON_VIEW_AIR"},           {31, "BUTTON_VIEW_COMBAT"},
    {32, "BUTTON_VIEW_FORCEPOOL"},     {33, "BUTTON_MAPMODE_WEATHER"},    {34, "BUTTON_MAPMODE_POLITICAL"},
    {35, "BUTTON_MAPMODE_NORMAL"},     {36, "BUTTON_MAPMODE_D"},          {37, "BUTTON_MAPMODE_E"},
    {38, "BUTTON_MAPMODE_F"},          {39, "BUTTON_MAPMODE_G"},          {40, "BUTTON_MAPMODE_H"},
    {41, "BUTTON_MAPMODE_I"},          {42, "BUTTON_MAPMODE_J"},          {43, "BUTTON_MAPMODE_K"},
    {44, "BUTTON_MAPMODE_L"},          {45, "BUTTON_VP"},                 {46, "BUTTON_CANCEL_CONSTRUCTION"},
    {47, "BUTTON_QUICK_SAVE"},         {48, "BUTTON_QUICK_LOAD"},         {49, "BUTTON_SELECT_ALL"},
    {50, "BUTTON_REORGANISE"},         {51, "BUTTON_VIEW_PROVINCE"},      {52, "BUTTON_ENTER_PROVINCE"},
    {53, "BUTTON_VIEW_COUNTRY"},       {54, "BUTTON_SEND_DIPLOMAT"},      {55, "BUTTON_VIEW_PORT"},
    {56, "BUTTON_VIEW_EYR_PAGE"},      {57, "BUTTON_PAUSE"},              {58, "BUTTON_EDITOR_CITY"},
    {59, "BUTTON_EDITOR_PORT"},        {60, "BUTTON_EDITOR_UNIT"},        {61, "BUTTON_EDITOR_MANUFACTORY"},
    {62, "BUTTON_EDITOR_FORT"},        {63, "BUTTON_EDITOR_AA"},          {64, "BUTTON_VIEW_INT"},
    {65, "BUTTON_SHOW_ARROWS"},
};

namespace {

// Only A to Z fold: names are ASCII, whatever the code page.
bool SameButtonName(const char* a, const char* b)
{
    auto fold = [](unsigned char c) { return c >= 'a' && c <= 'z' ? c - 32 : c; };
    for (; *a && *b; ++a, ++b)
        if (fold(static_cast<unsigned char>(*a)) != fold(static_cast<unsigned char>(*b)))
            return false;
    // Equal only if both strings ended together: BUTTON_REORGANISE fails against
    // BUTTON_REORGANISE_ARMY at the underscore, so the search goes on to id 50.
    return *a == *b;
}

// The caller owns the result; null means none of the four button kinds. A new kind must also be
// added to the test in ParseSections.
InterfaceButton* MakeButtonOfKind(int32_t kind, CInterfaceButtonSet* set)
{
    switch (kind) {
    case 453:  // lighted
        return new LightedInterfaceButton(set);
    case 454:  // press
        return new PressInterfaceButton(set);
    case 455:  // hold
        return new HoldInterfaceButton(set);
    case 515:  // generic
        return new GenericInterfaceButton(set);
    default:
        return nullptr;
    }
}

bool ValidButtonId(int32_t id) { return id >= 0 && id < CInterfaceButtonSet::kButtonCount; }

}  // namespace

CInterfaceButtonSet::CInterfaceButtonSet(const char* path) { Load(path); }

CInterfaceButtonSet::~CInterfaceButtonSet() { DeleteAll(); }

void CInterfaceButtonSet::Load(const char* path)
{
    DeleteAll();
    CStatementReader reader(path, "r");
    // The result is dropped: after a -2 the buttons read so far stay in use.
    if (reader.lexer && reader.lexer->file)
        ParseSections(reader);
}

int32_t CInterfaceButtonSet::ParseSections(CStatementReader& reader)
{
    for (;;) {
        if (reader.ReadStatement() != 1) {
            const ScriptToken& next = reader.Peek();
            if (next.kind == kTokenEnd)
                return 0;
            // A stray closing brace at the top level is passed over.
            if (next.kind == kTokenCloseBrace)
                reader.Next();
            continue;
        }
        const int32_t kind = LookupKeywordId(reader.lhs.text);
        InterfaceButton* button = nullptr;
        if (kind == 453 || kind == 454 || kind == 455 || kind == 515) {
            // Checked before the button is made, so this path has nothing to free.
            if (reader.rhs.kind != kTokenOpenBrace) {
                reader.ReportError("No Left Curly");
                continue;
            }
            button = MakeButtonOfKind(kind, this);
        }
        // No kind matched, so parsing stops and later sections go unread; earlier ones keep their
        // slots.
        if (!button) {
            reader.ReportError("Unexpected field");
            return -2;
        }
        button->LoadFromScript(reader);
        if (!ValidButtonId(button->id)) {
            // No name of the table: nothing can address it.
            if (WindowManager)
                WindowManager->RemoveSecondWindow(button);
            delete button;
            continue;
        }
        // For a repeated id the last section wins. The slot is cleared before the delete so that
        // it never points at a dying button.
        if (InterfaceButton* earlier = slots[button->id]) {
            slots[button->id] = nullptr;
            if (WindowManager)
                WindowManager->RemoveSecondWindow(earlier);
            delete earlier;
        }
        slots[button->id] = button;
    }
}

InterfaceButton* CInterfaceButtonSet::GetButton(int32_t id) const { return ValidButtonId(id) ? slots[id] : nullptr; }

void CInterfaceButtonSet::EnableButton(int32_t id)
{
    if (InterfaceButton* b = GetButton(id))
        b->Enable();
}

void CInterfaceButtonSet::DisableButton(int32_t id)
{
    InterfaceButton* b = GetButton(id);
    if (!b)
        return;
    if (b->springs_back)
        b->SetUp();
    b->Disable();
}

void CInterfaceButtonSet::ReleaseButton(int32_t id)
{
    if (InterfaceButton* b = GetButton(id))
        b->SetUp();
}

// Enables as well as moves, so a button that must stay grey has to be disabled again afterwards.
void CInterfaceButtonSet::ShowButton(int32_t id)
{
    if (InterfaceButton* b = GetButton(id)) {
        b->MoveHome();
        b->Enable();
    }
}

void CInterfaceButtonSet::HideButton(int32_t id)
{
    // Only the current position changes; the home position stays, which lets ShowButton bring the
    // button back.
    if (InterfaceButton* b = GetButton(id))
        b->SetPosition(kButtonParkedPosition, kButtonParkedPosition);
}

void CInterfaceButtonSet::HideAll()
{
    for (int32_t id = 0; id < kButtonCount; ++id)
        HideButton(id);
}

void CInterfaceButtonSet::SetTooltipValue(int32_t id, int32_t value)
{
    if (InterfaceButton* b = GetButton(id))
        b->tooltip_value = value;
}

int32_t CInterfaceButtonSet::LookupButtonId(const char* name)
{
    if (!name)
        return -1;
    for (const ButtonNameRow& row : ButtonNameTable)
        if (SameButtonName(row.name, name))
            return row.id;
    // GetButton turns -1 into null, so the result can be passed on unchecked.
    return -1;
}

void CInterfaceButtonSet::DeleteAll()
{
    for (InterfaceButton*& slot : slots) {
        InterfaceButton* b = slot;
        // Emptied first, so a lookup made while the button is being removed finds null.
        slot = nullptr;
        if (!b)
            continue;
        if (WindowManager)
            WindowManager->RemoveSecondWindow(b);
        delete b;
    }
}

void CInterfaceButtonSet::ForgetButton(const InterfaceButton* button)
{
    // The id is range-checked before it is used as an index, since a button rejected by
    // ParseSections can carry one outside the slots. The pointer test keeps a replaced button from
    // clearing its successor under the same id.
    if (button && ValidButtonId(button->id) && slots[button->id] == button)
        slots[button->id] = nullptr;
}
