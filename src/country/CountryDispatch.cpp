// CCountry::HandleEvent: one handler per event type, six types handled here, the rest handed on.
#include "country/CountryDispatch.h"

#include <array>

#include "database/FlagSet.h"
#include "country/Country.h"
#include "database/GlobalData.h"
#include "engine/EventTypes.h"
#include "engine/KVEvent.h"
#include "graphics/MusicPlayer.h"

const CCountryDispatchEntry kCountryDispatchTable[] = {
#include "country/CountryDispatchTable.inc"
};
const int32_t kCountryDispatchTableSize =
    static_cast<int32_t>(sizeof kCountryDispatchTable / sizeof kCountryDispatchTable[0]);

namespace {

constexpr int32_t kSlotCount = kCountryDispatchLastType - kCountryDispatchFirstType + 1;
// Country ids end at 343, so this value in a flag event's country field cannot collide with a real
// country; it selects the global flags.
constexpr uint32_t kGlobalFlagsCountry = 344;
constexpr int32_t kPlaylistOfEvents = 4;
// An espionage result without a name that the units and the diplomacy object see as well.
constexpr uint16_t kHandedOnSpyEvent = 457;

// Payload fields, at offsets in the data block (the 14-byte header included).
constexpr int kFlagNameAt = 14, kFlagNameSize = 64, kFlagValueAt = 78, kFlagCountryAt = 80;
constexpr int kAIFileAt = 14, kAIFileSize = 64, kAIFileCountryAt = 78;
constexpr int kSongsAt = 20, kSongsSize = 256;

// Turns the table into an array indexed by type, built once on the first call. With 496 slots,
// type 23 lands in slot 0 and type 518 in slot 495; a type without an entry stays null. Entry
// types must lie in that range, since the fill does not check them, and of two entries with the
// same type the later wins.
const std::array<const CCountryDispatchEntry*, kSlotCount>& Slots()
{
    static const std::array<const CCountryDispatchEntry*, kSlotCount> slots = [] {
        std::array<const CCountryDispatchEntry*, kSlotCount> s{};
        for (const CCountryDispatchEntry& e : kCountryDispatchTable)
            s[e.type - kCountryDispatchFirstType] = &e;
        return s;
    }();
    return slots;
}

// A text field of the payload, cut at the end of the block or of the buffer; always terminated.
void CopyEventText(const CKVEvent* event, int offset, char* out, int size)
{
    // Needs a size of at least 1, because the terminator is written even when nothing is copied. A
    // 64-byte field yields at most 63 characters, and an offset at or past blockSize gives an
    // empty string.
    int n = 0;
    for (; n < size - 1 && offset + n < event->blockSize && event->data[offset + n]; ++n)
        out[n] = static_cast<char>(event->data[offset + n]);
    out[n] = 0;
}

// Adds the amount to one running figure of the country; a negative amount lowers it, as nothing is
// clamped here. A kind outside 1 to 10 changes nothing.
void ChangeOffMapProduction(CCountry* country, uint32_t kind, float amount)
{
    CTradeOffer& stock = country->free_resources;
    switch (kind) {
    case 1: country->daily_transports_increment += amount; break;
    case 2: country->daily_escorts_increment += amount; break;
    case 3: stock.supplies += amount; break;
    case 4: stock.oil += amount; break;
    case 5: country->offmap_ic += amount; break;
    case 6: country->daily_manpower_increment += amount; break;
    case 7: stock.energy += amount; break;
    case 8: stock.money += amount; break;
    case 9: stock.metal += amount; break;
    case 10: stock.rare_materials += amount; break;
    default: break;
    }
}

// Works on the country the payload names, which need not be the one handling the event. When
// GetCountry finds none for the id, no flag changes.
void ChangeFlag(CKVEvent* event, bool add)
{
    char name[kFlagNameSize];
    CopyEventText(event, kFlagNameAt, name, kFlagNameSize);
    const int16_t value = static_cast<int16_t>(event->GetU16(kFlagValueAt));
    const uint32_t countryId = event->GetU32(kFlagCountryAt);
    CFlagSet* flags = nullptr;
    if (countryId == kGlobalFlagsCountry)
        flags = GlobalData.globalFlags;
    else if (CCountry* named = GetCountry(countryId))
        flags = &named->ai_prefs.flags;
    if (!flags)
        return;
    if (add)
        flags->AddValue(name, value);
    else
        flags->Set(name, value);
}

}  // namespace

const CCountryDispatchEntry* FindCountryDispatchEntry(uint32_t type)
{
    // The range test comes first because the subtraction is unsigned: type 22 would otherwise wrap
    // to a huge index.
    if (type < kCountryDispatchFirstType || type > kCountryDispatchLastType)
        return nullptr;
    return Slots()[type - kCountryDispatchFirstType];
}

// Runs the type's entry if it has one. A case that returns keeps the event from the units and the
// diplomacy object; one that breaks lets it through to them, and the answer is then 0.
int32_t CCountry::HandleEvent(CKVEvent* event)
{
    if (!event)
        return 0;
    const uint16_t type = event->GetType();
    if (const CCountryDispatchEntry* entry = FindCountryDispatchEntry(type)) {
        switch (entry->kind) {
        case kCountryDispatchEvent: {
            const int32_t result = (this->*entry->handler)(event);
            if (type != kHandedOnSpyEvent)
                return result;
            break;  // this one is handed on as well, and answers 0
        }
        case kCountryDispatchStockpile:
            // Here and in the export and import cases the type number itself carries both
            // arguments: 484 gives good (484 - 465) % 6 = 1 and flag 0, since the CLEAR events
            // start at 483.
            return OnSetStockpile(CountryDispatchGood(type), CountryDispatchFlag(type));
        case kCountryDispatchExport:
            return OnSetExport(CountryDispatchGood(type), CountryDispatchFlag(type));
        case kCountryDispatchImport:
            return OnSetImport(CountryDispatchGood(type), CountryDispatchFlag(type));
        case kCountryDispatchAutoTradeReset:
            return OnAutoTradeReset();
        case kCountryDispatchSpecial:
            switch (type) {
            case _CKVEVT_CHANGE_SONGS_:
                if (IsHumanControlled() && MusicPlayer) {
                    char playlist[kSongsSize];
                    CopyEventText(event, kSongsAt, playlist, kSongsSize);
                    // The event names a list of the music folder, never a path elsewhere.
                    if (IsPlainFileName(playlist)) {
                        MusicPlayer->LoadPlaylist(kPlaylistOfEvents, playlist);
                        MusicPlayer->PlayNextSong();
                    }
                }
                break;
            case _CKVEVT_CHANGE_OFFMAP_PRODUCTION_:
                // The kind is at 14 and the amount at 18; the next case has its amount first.
                ChangeOffMapProduction(this, event->GetU32(14), event->GetF32(18));
                return 3;
            case _CKVEVT_ADD_VP_:
                // The category comes from a peer: AddPoints refuses one outside 0 to 5.
                base_vp.AddPoints(event->GetU32(18), event->GetF32(14));
                return 3;
            case _CKVEVT_SET_FLAG_:
            case _CKVEVT_INC_FLAG_:
                ChangeFlag(event, type == _CKVEVT_INC_FLAG_);
                break;
            case _CKVEVT_AI_FILE_SWITCH_:
                // The file goes to the country named in the payload, not to this one; if there is
                // none, the event is still handed on.
                if (CCountry* named = GetCountry(event->GetU32(kAIFileCountryAt))) {
                    char file[kAIFileSize];
                    CopyEventText(event, kAIFileAt, file, kAIFileSize);
                    named->FindAIFile(file);
                }
                break;
            default:
                break;
            }
            break;
        }
    }
    PassToUnitsAndDiplomacy(event);
    return 0;
}
