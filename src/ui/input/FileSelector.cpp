/*
 * Lets the player browse folders and pick or type a file name. The current folder path is the
 * central state: entering a folder or going up edits it and then rebuilds the whole list from
 * disk. Row ids carry the kind of entry in their upper 16 bits, which decides whether a row is
 * followed as a folder or copied into the name field. Cancel, OK, Return and a double click on a
 * file end the dialog through the finished and confirmed flags, and GetChosenPath then joins the
 * folder and the typed name.
 */
#include "ui/input/FileSelector.h"

#include <cstdio>
#include <cstring>

#include "core/ModFolder.h"
#include "core/TextDB.h"
#include "engine/EventTypes.h"
#include "graphics/BitmapFont.h"
#include "graphics/Image.h"
#include "graphics/Screen.h"
#include "graphics/Visual.h"
#include "platform/Files.h"
#include "ui/Button.h"
#include "ui/InputState.h"
#include "ui/ListBox.h"
#include "ui/input/EditBox.h"

namespace {
constexpr const char* kFont = "eurostilecond20bold.bmp";
constexpr const char* kButtonPicture = "gfx\\interface\\btn_saveload.bmp";

// Cuts a text that is too long and terminates the result; null gives an empty string.
void CopyInto(char* out, size_t size, const char* text)
{
    std::snprintf(out, size, "%s", text ? text : "");
}

/** The shown text of an entry: prefix, name (up to its first '.' for files), suffix, cut at 255. */
std::string Shown(const char* prefix, const std::string& name, bool baseOnly, const char* suffix)
{
    std::string text = prefix;
    for (char c : name) {
        if (baseOnly && c == '.')
            break;
        text.push_back(c);
    }
    text += suffix;
    if (text.size() > CFileSelector::kShownSize - 1)
        text.resize(CFileSelector::kShownSize - 1);
    return text;
}

CPoint ScreenPosition(CVisual* v)
{
    CPoint at;
    if (v)
        v->GetScreenPosition(&at);
    return at;
}

// Null when nothing is selected or the row is not a coloured one.
CColoredListItem* Selected(CListBox* list) { return dynamic_cast<CColoredListItem*>(list->selected); }
}  // namespace

CFileSelector::CFileSelector(const char* newTitle, CVisual* newOwner, const char* defaultName, const char* newFolder,
                             const char* newExtension)
    : CDrawable("d"), owner(newOwner), title(newTitle ? newTitle : ""), extension(newExtension ? newExtension : "")
{
    font = CFontRegistry::GetFont(kFont);
    // Game paths are relative to the current folder, so "." names it in their own terms.
    CopyInto(folder, sizeof folder, newFolder ? newFolder : ".");
    cancel_button = new CButton(kButtonPicture, TextDB.GetText("CANCEL"), font, 0, -1, 0xFFFF);
    ok_button = new CButton(kButtonPicture, TextDB.GetText("OK"), font, 0, -1, 0xFFFF);
    CImage* target = owner ? owner->GetTarget() : CScreen::backBuffer;
    name_field = new CEditBox(0, 260, 260, 128, font, target, defaultName);
    name_field->SetColorCode("%777");
    // Refuses path separators and dots while typing, so the name stays a single part without an
    // extension.
    name_field->file_name = 1;
    const CPoint at = ScreenPosition(owner);
    // The button's centre goes 240 pixels right of the owner's edge: a button 100 wide starts at
    // 190.
    ok_button->SetPosition(at.x + 240 - ok_button->GetWidth() / 2, at.y + 380);
    cancel_button->SetPosition(at.x + 114 - cancel_button->GetWidth() / 2, at.y + 380);
    name_field->SetPosition(at.x + 42, at.y + 335);
    Refill();
}

CFileSelector::~CFileSelector()
{
    delete cancel_button;
    delete ok_button;
    delete name_field;
    delete list;
}

// Replaces the list object, so pointers to the old list or its rows must not be used afterwards.
// It shows 13 lines, 260 pixels high with lines of 20.
void CFileSelector::NewList()
{
    delete list;
    const int32_t lineHeight = font ? font->line_height : 20;
    list = new CListBox(260, 13 * lineHeight, 0, 0);
    list->centred = 0;
    const CPoint at = ScreenPosition(owner);
    list->SetPosition(at.x + 42, at.y + 64);
}

void CFileSelector::Refill()
{
    NewList();
    // The way up is offered only below the starting level: "save\old" gets the row, while "save"
    // and "." do not.
    const char* slash = std::strchr(folder, '\\');
    if (slash && slash > folder)
        list->AddColoredEntry("%070[ . . ]", kParentKind, true, CObjectId{});
    // Two calls put all folders above the files.
    FillList(folder, true);
    FillList(folder, false);
    list->ScrollToTop();
}

// The mod folder is put in front for the search only; the folder member keeps the path without it.
// Files are taken from the second pattern alone, so only those with the wanted extension appear.
void CFileSelector::FillList(const char* path, bool folders)
{
    std::string searched = path;
    if (ModFolder[0] != '\0')
        searched = std::string(ModFolder) + "\\" + path;
    const std::string patterns[2] = {searched + "\\*.*", searched + "\\*." + extension};
    uint32_t index = 0;
    for (int pass = 0; pass < 2; ++pass) {
        for (const plat::FoundEntry& entry : plat::FindEntries(patterns[pass].c_str())) {
            if (entry.name.empty() || entry.name[0] == '.')
                continue;  // hidden names are never listed
            if (entry.isFolder) {
                if (!folders)
                    continue;
                // Whole folder names: a cut one would lead into a folder of another name.
                list->AddColoredEntry(Shown("%373[", entry.name, false, "]").c_str(), index, true, CObjectId{});
            } else {
                if (folders || pass != 1)
                    continue;
                // The shown name ends at its first dot, so "autumn.one" is listed as "autumn". The
                // index fills the low part of the id, below the kind.
                list->AddColoredEntry(Shown("%766", entry.name, true, "").c_str(), kFileKind + index, true,
                                      CObjectId{});
            }
            ++index;
        }
    }
}

// Cuts the last part: "save\old\first" becomes "save\old". A path without a separator stays as it
// is, and the list is still read again.
void CFileSelector::GoUp()
{
    char* slash = std::strrchr(folder, '\\');
    if (slash && slash > folder)
        *slash = '\0';
    Refill();
}

// Returns false and leaves the folder unchanged when there is no name or the longer path would not
// fit.
bool CFileSelector::Enter(const char* shownText)
{
    // "%373[" + name + "]": the name lies between the brackets.
    const char* open = std::strchr(shownText, '[');
    if (!open)
        return false;
    // Copied before Refill, since shownText belongs to a row of the list that Refill deletes. Only
    // the first '[' and the last ']' are removed, so "%373[a[b]]" gives the folder "a[b]".
    std::string name(open + 1);
    if (!name.empty() && name.back() == ']')
        name.pop_back();
    const size_t length = std::strlen(folder);
    // One byte is for the separator and one stays free for the terminator: "save" and "maps" make
    // 9 characters and need 10 bytes.
    if (name.empty() || length + 1 + name.size() >= sizeof folder)
        return false;
    std::snprintf(folder + length, sizeof folder - length, "\\%s", name.c_str());
    Refill();
    return true;
}

// True means the selected row was a folder or the way up, even if Enter refused it. False, for a
// file or no selection, lets the OK button confirm the name field instead.
bool CFileSelector::FollowSelected()
{
    CColoredListItem* row = Selected(list);
    if (!row)
        return false;
    const uint32_t kind = row->id & 0xFFFF0000u;
    if (kind == kParentKind) {
        GoUp();
        return true;
    }
    // Folder rows have a bare index as their id, so their kind is 0.
    if (kind == 0) {
        Enter(row->full_text);
        return true;
    }
    return false;
}

int32_t CFileSelector::HandleEvent(CKVEvent* event)
{
    const uint16_t type = ui::EventType(event);
    int32_t answer = cancel_button->HandleEvent(event);
    if (answer) {
        // The button claims other events too, but only the release of the left button ends the
        // dialog.
        if (type == _CKVEVT_MOUSELBUP_) {
            confirmed = 0;
            finished = 1;
        }
        return answer;
    }
    answer = ok_button->HandleEvent(event);
    if (ok_button->clicked) {
        // With a folder selected, OK opens it and the dialog stays up.
        if (FollowSelected())
            return answer;
        confirmed = 1;
        finished = 1;
        return answer;
    }
    answer = list->HandleEvent(event);
    // The list's rows take no double click; one over the selected row is the list's all the same.
    if (!answer && type == _CKVEVT_MOUSELBDOUBLECLICK_ && list->selected &&
        list->selected->ContainsPoint(ui::EventX(event), ui::EventY(event)))
        answer = 3;
    // The name field sees only what the list left over. A release claimed by the list therefore
    // does not take the field's focus, and the player can go on typing after picking a file.
    if (!answer) {
        answer = name_field->HandleEvent(event);
        if (answer && name_field->entered) {
            confirmed = 1;
            finished = 1;
        }
        return answer;
    }
    CColoredListItem* row = Selected(list);
    if (!row)
        return answer;
    const bool isFile = (row->id & 0xFFFF0000u) == kFileKind;
    if (isFile && (type == _CKVEVT_MOUSELBUP_ || type == _CKVEVT_MOUSELBDOUBLECLICK_)) {
        // Skips the colour code in front of the name: "%766autumn" puts "autumn" into the field.
        const size_t codeLength = std::strlen(row->full_text) >= 4 ? 4 : 0;
        name_field->SetText(row->full_text + codeLength);
        if (type == _CKVEVT_MOUSELBDOUBLECLICK_) {
            confirmed = 1;
            finished = 1;
        }
    } else if (!isFile && type == _CKVEVT_MOUSELBDOUBLECLICK_) {
        // The list may be a new one after this, so row is not used again.
        FollowSelected();
    }
    return answer;
}

int32_t CFileSelector::Draw(int32_t)
{
    const CPoint at = ScreenPosition(owner);
    // The panel is painted first so that the widgets drawn below lie on top of it. The strip
    // between 334 and 354 frames the name field, which starts at 335.
    if (CImage* back = CScreen::backBuffer) {
        back->DarkenRect(plat::Rect{at.x + 32, at.y + 58, at.x + 292, at.y + 334});
        back->pen_color = 0xFFFF;
        back->DrawLine(at.x + 32, at.y + 58, at.x + 292, at.y + 58);
        back->DrawLine(at.x + 32, at.y + 334, at.x + 292, at.y + 334);
        back->DrawLine(at.x + 32, at.y + 354, at.x + 292, at.y + 354);
        back->DrawLine(at.x + 32, at.y + 58, at.x + 32, at.y + 354);
        back->DrawLine(at.x + 292, at.y + 58, at.x + 292, at.y + 354);
        if (font)
            font->DrawTextCenteredAlt(title.c_str(), at.x + (owner ? owner->GetWidth() : 0) / 2, at.y + 28, back,
                                      0xFFFF);
    }
    cancel_button->Draw(0);
    ok_button->Draw(0);
    list->Draw(0);
    name_field->Draw(0);
    return 0;
}

// Carries neither the extension nor the mod folder used for the search: folder "save\old" and the
// name "autumn" give "save\old\autumn".
std::string CFileSelector::GetChosenPath() const { return std::string(folder) + "\\" + name_field->GetText(); }
