// A country's shield pictures, and the events that give it another flag suffix or name and that
// store the dates of its next offers.
#include <cstring>
#include <string>

#include "core/Log.h"
#include "core/TextDB.h"
#include "country/Country.h"
#include "country/CountryPictures.h"
#include "country/CountryTags.h"
#include "engine/KVEvent.h"
#include "graphics/Palette.h"
#include "graphics/Sprite.h"
#include "graphics/Visual.h"
#include "platform/Files.h"

namespace {

constexpr int kNameTextAt = 14;
constexpr int kNameTextSize = 64;  // 63 characters and the terminator, forced at 77
constexpr int kDateCountryAt = 14, kDateAt = 18;
constexpr int32_t kShieldFrames = 4;
constexpr int32_t kFlagFrames = 25;

std::string PayloadText(const CKVEvent* event)
{
    std::string text;
    for (int i = 0; i < kNameTextSize - 1 && kNameTextAt + i < event->blockSize; ++i) {
        const char c = char(event->data[kNameTextAt + i]);
        if (!c)
            break;
        text += c;
    }
    return text;
}

bool gBadSuffixReported = false;

}  // namespace

bool IsFlagSuffixText(const char* text)
{
    if (!text)
        return false;
    size_t n = 0;
    for (; text[n]; ++n) {
        const char c = text[n];
        const bool plain = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_' ||
                           c == '-';
        if (!plain || n >= kMaxFlagSuffix)
            return false;
    }
    return true;
}

void CCountry::InitShieldImages() { shield_pictures = new CSpritePair; }

void CCountry::FreeShieldImages()
{
    delete shield_pictures;
    shield_pictures = nullptr;
}

void CCountry::LoadShieldImage(uint32_t countryId)
{
    if (!shield_pictures)
        return;
    CSprite& shield = shield_pictures->first;
    // A start names each country's shield twice (its making, then its block's end): within it the
    // picture held is not read again. Every other call reads the file as it is now.
    const char* file = GetCountryShieldFile(countryId);
    if (!shield.image || shield.image != imagecache::Find(file) || plat::LookupBatchNumber() == 0)
        shield.SetImageByName(file);
    shield.SetPalette(GetPalette("shield palette.bmp"));
    shield.SetFrameCount(kShieldFrames);
    shield.SetFrame(0);
}

int32_t CCountry::OnFlagNameExt(CKVEvent* event)
{
    if (!event)
        return 0;
    const std::string suffix = PayloadText(event);
    // The suffix becomes part of picture paths: only a plain name part is taken.
    if (!SetFlagSuffix(suffix.c_str())) {
        if (!gBadSuffixReported)
            LogDebug("\tWARNING : Flag suffix \"%s\" for %s is not a plain name; nothing changes.\n", suffix.c_str(),
                     tag);
        gBadSuffixReported = true;
        return 0;
    }
    const uint32_t self = GetIndex();
    LoadShieldImage(self);
    if (IsHumanControlled())
        RefreshInterfaceHook();
    LoadCounterImages(GetCountryTag(self));
    if (flag_visual) {
        flag_visual->SetImageByName(GetCountryFlagFile(self));
        flag_visual->SetFrameCount(kFlagFrames);
    }
    return 0;
}

int32_t CCountry::OnChangeCountryName(CKVEvent* event)
{
    if (!event)
        return 0;
    const std::string key = PayloadText(event);
    if (key.empty()) {
        name_key[0] = 0;
        SetName(GetCountryName(int32_t(GetIndex())));
        return 0;
    }
    SetNameKey(key.c_str());
    // The looked-up text is kept whole, however long.
    const std::string name = TextDB.TextOr(key.c_str(), key.c_str());
    SetName(name.c_str());
    return 0;
}

int32_t CCountry::OnSetSendDate(CKVEvent* event)
{
    const uint32_t country = event ? event->GetU32(kDateCountryAt) : uint32_t(kCountryTableSize);
    if (country < uint32_t(kCountryTableSize))
        diplomatic_dates[country] = event->GetDate(kDateAt);
    return 3;
}

int32_t CCountry::OnSetSendTradeDate(CKVEvent* event)
{
    const uint32_t country = event ? event->GetU32(kDateCountryAt) : uint32_t(kCountryTableSize);
    if (country < uint32_t(kCountryTableSize))
        trade_dates[country] = event->GetDate(kDateAt);
    return 3;
}
