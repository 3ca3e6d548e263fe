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

CGameMessageType CGameMessages::types[kGameMessageTypeCount];
CGameMessages::Watcher CGameMessages::watcher = nullptr;

namespace {
// The table's rows at their defaults, before the settings file is read.
const bool kTypesBuilt = [] {
    CGameMessages::ResetToDefaults();
    return true;
}();

constexpr int32_t kTypeTheySankNaval = 167;
constexpr int32_t kTypeTheySankLand = 169;
constexpr int32_t kTypeTheySankAir = 171;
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
        list[i].s = args[i] ? args[i] : "";
    }
    FormatTextArgs(out, size, format, list, count);
}

// A province target gives the province to go to; any other object stays the object.
void SplitTarget(const CObjectId& target, int32_t* province, CObjectId* object)
{
    *province = -1;
    *object = kNullId;
    if (target.kind == kKindProvince)
        *province = static_cast<int32_t>(target.id);
    else
        *object = target;
}

// One post: the history line first (box flag cleared), then the pop-up with the flag set again.
void Post(int32_t type, uint32_t country, std::initializer_list<const char*> box, std::initializer_list<const char*> log,
          int32_t province, const CObjectId& object, int32_t sidebarPage)
{
    const std::vector<const char*> boxArgs(box), logArgs(log);
    if (CGameMessages::watcher)
        CGameMessages::watcher({type, country, boxArgs.data(), static_cast<int32_t>(boxArgs.size()),
                                province, object});
    CGameMessageType* row = CGameMessages::GetType(type);
    if (!row)
        return;
    std::vector<char> format(kFormatSize), message(kMessageSize);
    if (!CGameMessages::FormatText(type, format.data(), format.size()))
        return;
    const auto show = [&](const std::vector<const char*>& args) {
        PrintWith(message.data(), message.size(), format.data(), args.data(), static_cast<int32_t>(args.size()));
        CGameMessages::Show(type, country, message.data(), province, object, sidebarPage);
    };
    if (!row->Box()) {
        show(logArgs);
        return;
    }
    row->Box() = 0;
    CGameMessages::FormatText(type, format.data(), format.size());
    show(logArgs);
    row->Box() = 1;
    CGameMessages::FormatText(type, format.data(), format.size());
    show(boxArgs);
}

uint32_t IndexOf(const CCountry* country) { return country ? country->GetIndex() : 0; }

bool ReversedLine(int32_t type)
{
    return type == kTypeTheySankNaval || type == kTypeTheySankLand || type == kTypeTheySankAir;
}
}  // namespace

void CGameMessageType::Init(uint32_t type, const CGameMessageTypeRow& row)
{
    index = type;
    window_kind = row.window_kind;
    key = row.key;
    category = row.category;
    const uint8_t display = row.mode != 'O';
    const uint8_t box = row.mode == 'B' || row.mode == 'P';
    const uint8_t paused = row.mode == 'P';
    for (int32_t copy = 0; copy < 3; ++copy) {
        flags[copy].box = box;
        flags[copy].display = display;
        pause[copy] = paused;
    }
}

int32_t CGameMessageType::GetMode(ECopy copy) const
{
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

CGameMessageType* CGameMessages::GetType(int32_t type)
{
    return type >= 0 && type < kGameMessageTypeCount ? &types[type] : nullptr;
}

void CGameMessages::ResetToDefaults()
{
    for (int32_t t = 0; t < kGameMessageTypeCount; ++t)
        types[t].Init(uint32_t(t), kGameMessageTypeRows[t]);
}

void CGameMessages::LoadDisplaySettings(const CUserConfig& config)
{
    const uint8_t* block = const_cast<CUserConfig&>(config).GetBlock();
    // A settings file holds any byte: a flag is set or clear.
    for (int32_t t = 0; t < kGameMessageTypeCount; ++t) {
        types[t].Display() = block[kDisplayOffset + t] ? 1 : 0;
        types[t].Box() = block[kBoxOffset + t] ? 1 : 0;
        types[t].Pause() = block[kPauseOffset + t] ? 1 : 0;
    }
}

void CGameMessages::StoreDisplaySettings(CUserConfig& config)
{
    uint8_t* block = config.GetBlock();
    for (int32_t t = 0; t < kGameMessageTypeCount; ++t) {
        block[kDisplayOffset + t] = types[t].Display();
        block[kBoxOffset + t] = types[t].Box();
        block[kPauseOffset + t] = types[t].Pause();
    }
}

bool CGameMessages::IsProposalShownInBox(int32_t type)
{
    const CGameMessageType* row = GetType(type);
    return row && row->window_kind == CGameMessageType::kProposalKind && row->flags[CGameMessageType::kCurrent].box;
}

void CGameMessages::GetGroupColour(int32_t* red, int32_t* green, int32_t* blue, int32_t type)
{
    const CGameMessageType* row = GetType(type);
    const CategoryColour& c = kCategoryColours[row && row->category < 9 ? row->category : 8];
    *red = c.r;
    *green = c.g;
    *blue = c.b;
}

bool CGameMessages::PausesGame(int32_t type)
{
    const CGameMessageType* row = GetType(type);
    return row && row->pause[CGameMessageType::kCurrent];
}

void ExpandMasterCall(char* text, size_t size)
{
    if (!text || size == 0)
        return;
    std::string result;
    std::string inserted;
    bool looked = false;
    for (const char* p = text; *p; ++p) {
        if (p[0] == '%' && p[1] == 't') {
            if (!looked) {
                const float points = HumanCountry ? HumanCountry->victory_points : 0.0f;
                const int32_t n = static_cast<int32_t>(points * 0.01f);
                char key[32];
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

bool CGameMessages::FormatText(int32_t type, char* out, size_t size)
{
    const CGameMessageType* row = GetType(type);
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
    ExpandMasterCall(out, size);
    return true;
}

void CGameMessages::Show(int32_t type, uint32_t country, const char* text, int32_t province, const CObjectId& object,
                         int32_t sidebarPage)
{
    const CGameMessageType* row = GetType(type);
    if (!row || !text)
        return;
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

void CGameMessages::PostSplit1(int32_t type, uint32_t country, const char* a1)
{
    Post(type, country, {a1}, {}, -1, kNullId, -1);
}

void CGameMessages::PostSplit2(int32_t type, CCountry* country, const char* a1, const char* a2)
{
    Post(type, IndexOf(country), {a1, a2}, {a2}, -1, kNullId, -1);
}

void CGameMessages::PostSplit2WithIdTarget(int32_t type, CCountry* country, const char* a1, const char* a2,
                                           const CObjectId& object, int32_t sidebarPage)
{
    int32_t province;
    CObjectId id;
    SplitTarget(object, &province, &id);
    Post(type, IndexOf(country), {a1, a2}, {a2}, province, id, sidebarPage);
}

void CGameMessages::PostSplit3(int32_t type, CCountry* country, const char* a1, const char* a2, const char* a3)
{
    Post(type, IndexOf(country), {a1, a2, a3}, {a2, a3}, -1, kNullId, -1);
}

void CGameMessages::PostSplit3WithIdTarget(int32_t type, CCountry* country, const char* a1, const char* a2,
                                           const char* a3, const CObjectId& object, int32_t sidebarPage)
{
    int32_t province;
    CObjectId id;
    SplitTarget(object, &province, &id);
    if (ReversedLine(type))
        Post(type, IndexOf(country), {a1, a2, a3}, {a3, a2}, province, id, sidebarPage);
    else
        Post(type, IndexOf(country), {a1, a2, a3}, {a2, a3}, province, id, sidebarPage);
}

void CGameMessages::PostSplit3WithTarget(int32_t type, uint32_t country, const char* a1, const char* a2,
                                         const char* a3, const CObjectId& target)
{
    int32_t province;
    CObjectId id;
    SplitTarget(target, &province, &id);
    if (ReversedLine(type))
        Post(type, country, {a1, a2, a3}, {a3, a2}, province, id, -1);
    else
        Post(type, country, {a1, a2, a3}, {a2, a3}, province, id, -1);
}

void CGameMessages::PostSplit4WithTarget(int32_t type, uint32_t country, const char* a1, const char* a2,
                                         const char* a3, const char* a4, const CObjectId& target)
{
    int32_t province;
    CObjectId id;
    SplitTarget(target, &province, &id);
    Post(type, country, {a1, a2, a3, a4}, {a2, a3, a4}, province, id, -1);
}

void CGameMessages::PostSplit5WithTarget(int32_t type, uint32_t country, const char* a1, const char* a2,
                                         const char* a3, const char* a4, const char* a5, const CObjectId& target)
{
    int32_t province;
    CObjectId id;
    SplitTarget(target, &province, &id);
    Post(type, country, {a1, a2, a3, a4, a5}, {a2, a3, a4, a5}, province, id, -1);
}

void CGameMessages::Post1(int32_t type, uint32_t country, const char* a1)
{
    Post(type, country, {a1}, {a1}, -1, kNullId, -1);
}

void CGameMessages::Post2(int32_t type, uint32_t country, const char* a1, const char* a2)
{
    Post(type, country, {a1, a2}, {a1, a2}, -1, kNullId, -1);
}

void CGameMessages::Post3(int32_t type, uint32_t country, const char* a1, const char* a2, const char* a3)
{
    Post(type, country, {a1, a2, a3}, {a1, a2, a3}, -1, kNullId, -1);
}

void CGameMessages::Post4(int32_t type, uint32_t country, const char* a1, const char* a2, const char* a3,
                          const char* a4)
{
    Post(type, country, {a1, a2, a3, a4}, {a1, a2, a3, a4}, -1, kNullId, -1);
}
