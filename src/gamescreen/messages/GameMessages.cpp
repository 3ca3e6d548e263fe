/*
 * Turns posted game messages into history lines and pop-ups, as the display flags of each message
 * type demand. The type table is filled during static initialisation, which also installs Take as
 * the receiver of posts. For each post Take has FormatText build a format from the text database,
 * prints the post's arguments into it and passes the result to Show. FormatText and Show both
 * choose between history line and box by the type's current box flag, and Take switches that flag
 * to get both from one post.
 */
#include "gamescreen/GameMessages.h"

#include <cstring>
#include <string>
#include <vector>

#include "core/Format.h"
#include "core/GameDate.h"
#include "core/TextDB.h"
#include "country/Country.h"
#include "engine/GameTimer.h"
#include "frontend/UserConfig.h"
#include "gamescreen/HumanCountry.h"
#include "gamescreen/messages/HistoryLog.h"
#include "gamescreen/messages/MessagePopups.h"
#include "graphics/DirectSound.h"
#include "platform/RandomSource.h"
#include "ui/WindowManager.h"

CGameMessageType CGameMessageDisplay::types[kGameMessageTypeCount];

namespace {
// The table's rows at their defaults, before the settings file is read; from then on the posts
// of every part of the game come here.
const bool kTypesBuilt = [] {
    // The table is filled before the sink is set, so the first post already finds valid rows. The
    // array is defined above this constant in the same source, so it is constructed first.
    CGameMessageDisplay::ResetToDefaults();
    CGameMessages::sink = CGameMessageDisplay::Take;
    return true;
}();

constexpr int32_t kTypeConvoyLossReport = 109;
constexpr int32_t kTypeConvoyLossTheyReport = 111;
constexpr int32_t kConvoyLossEffects[2] = {12, 13};
constexpr int32_t kMessageEffect = 23;

constexpr size_t kFormatSize = 2048;
constexpr size_t kMessageSize = 16384;

struct CategoryColour {
    int32_t r, g, b;
};
constexpr CategoryColour kCategoryColours[9] = {{190, 223, 32}, {84, 106, 170},  {96, 159, 159},
                                                {159, 96, 96},  {37, 154, 218},  {204, 51, 51},
                                                {138, 159, 96}, {159, 96, 155},  {127, 127, 127}};

// A format text from the database printed with texts: checked, bounded, a mismatch as it stands.
void PrintWith(char* out, size_t size, const char* format, const char* const* args, int32_t count)
{
    FormatArg list[5];
    for (int32_t i = 0; i < count && i < 5; ++i) {
        list[i].kind = FormatArg::Text;
        // A null argument prints as an empty text.
        list[i].s = args[i] ? args[i] : "";
    }
    FormatTextArgs(out, size, format, list, count);
}

}  // namespace

void CGameMessageType::Init(uint32_t type, const CGameMessageTypeRow& row)
{
    index = type;
    window_kind = row.window_kind;
    key = row.key;
    category = row.category;
    // Each mode includes the one before it: L sets display only, B display and box, P all three
    // flags. Any letter other than O counts as displayed.
    const uint8_t display = row.mode != 'O';
    const uint8_t box = row.mode == 'B' || row.mode == 'P';
    const uint8_t paused = row.mode == 'P';
    // All three copies start equal, so restoring the saved copy gives sensible flags even before
    // anything was saved.
    for (int32_t copy = 0; copy < 3; ++copy) {
        flags[copy].box = box;
        flags[copy].display = display;
        pause[copy] = paused;
    }
}

int32_t CGameMessageType::GetMode(ECopy copy) const
{
    // The order matters, since the flags can overlap: a hidden type may still have its box flag
    // set, and a pausing type normally has it too.
    if (!flags[copy].display)
        return kModeOff;
    if (pause[copy])
        return kModePause;
    return flags[copy].box ? kModeBox : kModeLog;
}

void CGameMessageType::SetMode(int32_t mode, ECopy copy)
{
    switch (mode) {
    case kModeOff:
        // Because the box flag is left alone, a type switched off from box mode still has it set;
        // only the display flag tells that it is off.
        flags[copy].display = 0;
        pause[copy] = 0;
        break;
    case kModeLog:
        flags[copy] = {0, 1};
        pause[copy] = 0;
        break;
    case kModeBox:
        flags[copy] = {1, 1};
        pause[copy] = 0;
        break;
    case kModePause:
        flags[copy] = {1, 1};
        pause[copy] = 1;
        break;
    default:
        break;
    }
}

void CGameMessageType::CopyFlags(ECopy from, ECopy to)
{
    flags[to] = flags[from];
    pause[to] = pause[from];
}

CGameMessageType* CGameMessageDisplay::GetType(int32_t type)
{
    // The one range check for type numbers: the other methods go through here and treat null as an
    // unknown type.
    return type >= 0 && type < kGameMessageTypeCount ? &types[type] : nullptr;
}

void CGameMessageDisplay::ResetToDefaults()
{
    for (int32_t t = 0; t < kGameMessageTypeCount; ++t)
        types[t].Init(uint32_t(t), kGameMessageTypeRows[t]);
}

void CGameMessageDisplay::LoadDisplaySettings(const CUserConfig& config)
{
    // GetBlock is not a const method, hence the cast; the block is only read here.
    const uint8_t* block = const_cast<CUserConfig&>(config).GetBlock();
    // A settings file holds any byte: a flag is set or clear.
    for (int32_t t = 0; t < kGameMessageTypeCount; ++t) {
        // The block holds one run of bytes for each flag, and type t has its byte at the run's
        // offset plus t. StoreDisplaySettings uses the same layout.
        types[t].Display() = block[kDisplayOffset + t] ? 1 : 0;
        types[t].Box() = block[kBoxOffset + t] ? 1 : 0;
        types[t].Pause() = block[kPauseOffset + t] ? 1 : 0;
    }
}

void CGameMessageDisplay::StoreDisplaySettings(CUserConfig& config)
{
    uint8_t* block = config.GetBlock();
    for (int32_t t = 0; t < kGameMessageTypeCount; ++t) {
        // Only the current copies are written; the defaults come from the generated table at each
        // start.
        block[kDisplayOffset + t] = types[t].Display();
        block[kBoxOffset + t] = types[t].Box();
        block[kPauseOffset + t] = types[t].Pause();
    }
}

bool CGameMessageDisplay::IsProposalShownInBox(int32_t type)
{
    const CGameMessageType* row = GetType(type);
    // Looks at the box flag but not at the display flag.
    return row && row->window_kind == CGameMessageType::kProposalKind && row->flags[CGameMessageType::kCurrent].box;
}

void CGameMessageDisplay::GetGroupColour(int32_t* red, int32_t* green, int32_t* blue, int32_t type)
{
    const CGameMessageType* row = GetType(type);
    // An unknown type or a category past the table gets the last colour, the grey.
    const CategoryColour& c = kCategoryColours[row && row->category < 9 ? row->category : 8];
    *red = c.r;
    *green = c.g;
    *blue = c.b;
}

bool CGameMessageDisplay::PausesGame(int32_t type)
{
    const CGameMessageType* row = GetType(type);
    return row && row->pause[CGameMessageType::kCurrent];
}

void ExpandMasterCall(char* text, size_t size)
{
    if (!text || size == 0)
        return;
    // The result is built apart from the text, because an insertion may be longer than the two
    // characters it replaces. It is cut to the buffer when copied back.
    std::string result;
    std::string inserted;
    bool looked = false;
    for (const char* p = text; *p; ++p) {
        if (p[0] == '%' && p[1] == 't') {
            // The text is looked up at the first %t and reused for any further one. It is not
            // scanned itself, so a %t inside it would stay.
            if (!looked) {
                const float points = HumanCountry ? HumanCountry->victory_points : 0.0f;
                const int32_t n = static_cast<int32_t>(points * 0.01f);
                char key[32];
                // One step for every 100 victory points: under 100 gives key 1, 250 gives n = 2
                // and so key 3, and from 500 on it is key 6.
                FormatText(key, sizeof key, "MESS_MASTERCALL%d", n < 1 ? 1 : n < 5 ? n + 1 : 6);
                inserted = TextDB.GetText(key);
                looked = true;
            }
            result += inserted;
            ++p;
            continue;
        }
        result += *p;
    }
    const size_t kept = std::min(result.size(), size - 1);
    std::memcpy(text, result.data(), kept);
    text[kept] = '\0';
}

bool CGameMessageDisplay::FormatText(int32_t type, char* out, size_t size)
{
    const CGameMessageType* row = GetType(type);
    // A type that is not displayed fails here, and Take then stops, so it gets neither a history
    // line nor a box.
    if (!row || !out || size == 0 || !row->flags[CGameMessageType::kCurrent].display)
        return false;
    char key[128];
    std::string text;
    if (!row->flags[CGameMessageType::kCurrent].box) {
        ::FormatText(key, sizeof key, "%s_LOG", row->key);
        text = TextDB.GetText(key);
    } else {
        ::FormatText(key, sizeof key, "%s_HEADER", row->key);
        text = TextDB.GetText(key);
        ::FormatText(key, sizeof key, "%s_1", row->key);
        text += ';';
        text += TextDB.GetText(key);
        // Parts are joined by semicolons: header A, first part B and second part C give A;B;C. The
        // first empty part ends the search, so a fourth part after a missing third is never used.
        // Header and first part are added even when empty.
        for (int32_t part = 2; part <= 6; ++part) {
            ::FormatText(key, sizeof key, "%s_%d", row->key, part);
            const char* piece = TextDB.GetText(key);
            if (!*piece)
                break;
            text += ';';
            text += piece;
        }
    }
    const size_t kept = std::min(text.size(), size - 1);
    std::memcpy(out, text.data(), kept);
    out[kept] = '\0';
    // Has to happen before the arguments are printed, since %t is a mark of these texts and not a
    // format for an argument.
    ExpandMasterCall(out, size);
    return true;
}

void CGameMessageDisplay::Show(int32_t type, uint32_t country, const char* text, int32_t province,
                               const CObjectId& object, int32_t sidebarPage)
{
    const CGameMessageType* row = GetType(type);
    if (!row || !text)
        return;
    // With the box flag clear the message goes to the history alone, without a sound; an empty
    // text leaves no line.
    if (!row->flags[CGameMessageType::kCurrent].box) {
        if (!*text || !HistoryLog)
            return;
        char date[128];
        FormatGameDateAlt(date, sizeof date, Today());
        std::vector<char> line(kMessageSize);
        ::FormatText(line.data(), line.size(), "%s : %s", date, text);
        auto* entry = new CHistoryLogEntry(line.data());
        entry->province = province;
        entry->sidebarPage = sidebarPage;
        entry->SetObject(object);
        HistoryLog->AddEntry(entry, type);
        return;
    }
    // A box still open with the same words is not opened again: a reminder posted every hour
    // would otherwise stack a box an hour. Its history line was written all the same.
    if (row->window_kind <= 2 && CMessagePopup::IsOpen(type, text))
        return;
    // Which of the two convoy sounds plays is this screen's own: it decides nothing shared.
    if (type == kTypeConvoyLossReport || type == kTypeConvoyLossTheyReport)
        PlayEffect(kConvoyLossEffects[plat::PresentationRandom().Next() % 2]);
    else
        PlayEffect(kMessageEffect);
    // Without a window manager nothing would hold the pop-up.
    if (!WindowManager)
        return;
    char key1[128], key2[128];
    ::FormatText(key1, sizeof key1, "%s_BTN1", row->key);
    ::FormatText(key2, sizeof key2, "%s_BTN2", row->key);
    // The kind decides which of the post's details the second button gets: the province for kind
    // 1, the object and sidebar page for kind 2. Kind 0 has a single button and uses neither.
    switch (row->window_kind) {
    case 0: {
        auto* popup = new CMessageOkPopup(int32_t(country), type);
        popup->posted_text = text;
        popup->SetTexts(text);
        popup->SetUp(TextDB.GetText(key1));
        break;
    }
    case 1: {
        auto* popup = new CMessageGotoPopup(int32_t(country), type);
        popup->posted_text = text;
        popup->SetTexts(text);
        popup->SetUp(TextDB.GetText(key1), TextDB.GetText(key2), province);
        break;
    }
    case 2: {
        auto* popup = new CMessageObjectPopup(int32_t(country), object, type);
        popup->posted_text = text;
        popup->SetTexts(text);
        popup->SetUp(TextDB.GetText(key1), TextDB.GetText(key2), sidebarPage);
        break;
    }
    default:
        break;  // a proposal's own window asks IsProposalShownInBox
    }
}

// One post: the history line first (box flag cleared), then the pop-up with the flag set again.
void CGameMessageDisplay::Take(const CGameMessages::Record& record)
{
    const int32_t type = record.type;
    CGameMessageType* row = GetType(type);
    if (!row)
        return;
    std::vector<char> format(kFormatSize), message(kMessageSize);
    if (!FormatText(type, format.data(), format.size()))
        return;
    // Captures by reference, so each call prints whatever format the last FormatText left in the
    // buffer.
    const auto show = [&](const char* const* args, int32_t count) {
        PrintWith(message.data(), message.size(), format.data(), args, count);
        Show(type, record.country, message.data(), record.province, record.object, record.sidebarPage);
    };
    if (!row->Box()) {
        show(record.logArgs, record.logCount);
        return;
    }
    // FormatText and Show read this same row, so clearing the flag makes the first build the log
    // text and the second write the history line.
    row->Box() = 0;
    FormatText(type, format.data(), format.size());
    show(record.logArgs, record.logCount);
    // The flag has to be set again before the box text is built; left at 0, the type would stay in
    // log mode for all later posts.
    row->Box() = 1;
    // The log format has overwritten the buffer, so the box format is built afresh. The box has
    // its own argument list, which may differ from the log's.
    FormatText(type, format.data(), format.size());
    show(record.boxArgs, record.boxCount);
}
