/*
 * Builds picture paths from a country's tag and flag suffix, and picks its colour and counter
 * palette. The shield, flag and icon paths are put together without looking at the disk, while
 * counter palettes and model illustrations are searched for, in the mod folder first where one is
 * set. Text that enters a path is first checked to be a plain name part, and a failing part leads
 * to a default or to no path. Shield, flag and icon paths live in static buffers, so a caller that
 * needs two paths of one kind must copy the first.
 */
#include "country/CountryPictures.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "core/BinaryFile.h"
#include "core/Format.h"
#include "core/Log.h"
#include "country/Country.h"
#include "country/CountryTags.h"
#include "database/MiscConstants.h"
#include "core/StartupSettings.h"
#include "graphics/Palette.h"
#include "platform/Files.h"

namespace {

// The size of these three buffers is repeated as 256 in BuildPath, so both must change together.
char ShieldPath[256];
char FlagPath[256];
char IconPath[256];

/** The country's suffix when it is a plain name part; an unsafe one is left out (and logged). */
const char* SafeSuffix(uint32_t countryId)
{
    const CCountry* c = GetCountry(countryId);
    if (!c || !c->flag_ext[0])
        return "";
    if (!IsPlainNamePart(c->flag_ext)) {
        LogDebug("\tWARNING : Flag suffix of country %s is not a plain file name; it is left out.\n",
                 GetCountryTag(countryId));
        return "";
    }
    return c->flag_ext;
}

// The suffix is formatted in first, then the tag is written over the "xxx" that starts at tagAt.
// In the shield pattern the folders take 16 characters and "shield_" takes 7, so tagAt is 23.
// Changing a pattern's text before "xxx" means changing its offset too.
const char* BuildPath(char* buffer, const char* format, size_t tagAt, uint32_t countryId)
{
    FormatText(buffer, 256, format, SafeSuffix(countryId));
    const char* tag = GetCountryTag(countryId);
    for (size_t i = 0; i < 3 && tag[i]; ++i)
        buffer[tagAt + i] = tag[i];
    return buffer;
}

// Tests a path by opening it for reading, and closes the file again at once.
bool CanOpen(const char* path)
{
    if (FILE* f = plat::OpenFile(path, "rb")) {
        std::fclose(f);
        return true;
    }
    return false;
}

const uint8_t kColors[23][3] = {
    {0, 0, 0},       {64, 255, 64},   {192, 160, 0},   {96, 192, 255},  {212, 212, 212}, {255, 192, 128},
    {96, 96, 0},     {255, 255, 0},   {160, 160, 160}, {255, 255, 0},   {192, 192, 192}, {0, 140, 0},
    {0, 0, 255},     {255, 128, 128}, {255, 255, 255}, {128, 64, 32},   {255, 0, 0},     {128, 255, 96},
    {255, 192, 0},   {160, 128, 64},  {0, 0, 128},     {128, 0, 0},     {255, 160, 0},
};

}  // namespace

bool IsPlainNamePart(const char* text, size_t maxLength)
{
    if (!text)
        return false;
    // Empty text passes, and so does text of exactly maxLength characters.
    const size_t n = std::strlen(text);
    if (n > maxLength || std::strstr(text, ".."))
        return false;
    for (size_t i = 0; i < n; ++i) {
        // The cast keeps bytes above 127 from turning negative where char is signed, which would
        // reject accented letters as control characters.
        const unsigned char c = static_cast<unsigned char>(text[i]);
        if (c < 32 || c == '\\' || c == '/' || c == ':')
            return false;
    }
    return true;
}

const char* GetCountryShieldFile(uint32_t countryId)
{
    return BuildPath(ShieldPath, "gfx\\map\\shields\\shield_xxx%s.bmp", 23, countryId);
}

const char* GetCountryFlagFile(uint32_t countryId)
{
    return BuildPath(FlagPath, "gfx\\map\\flags\\flag_xxx%s.bmp", 19, countryId);
}

const char* GetCountryIconFile(uint32_t countryId)
{
    return BuildPath(IconPath, "gfx\\map\\flags\\icon_xxx%s.bmp", 19, countryId);
}

uint32_t GetCountryColor(uint32_t countryId)
{
    const uint32_t index = GetCountryColorIndex(countryId);
    // An index past the table takes the fallback 255, 192, 96. Index 3 holds 96, 192, 255 and
    // packs to 0xFFC060, with blue in the highest of the three bytes.
    const uint8_t* rgb = index < 23 ? kColors[index] : nullptr;
    const uint32_t r = rgb ? rgb[0] : 255, g = rgb ? rgb[1] : 192, b = rgb ? rgb[2] : 96;
    return r | g << 8 | b << 16;
}

bool CCountry::SetFlagSuffix(const char* suffix)
{
    // A refused suffix leaves the present one in place.
    if (!IsFlagSuffixText(suffix))
        return false;
    std::memset(flag_ext, 0, sizeof flag_ext);
    std::strncpy(flag_ext, suffix, sizeof flag_ext - 1);
    return true;
}

void CCountry::LoadCounterImages(const char* tagText)
{
    std::memset(tag, 0, sizeof tag);
    if (tagText)
        std::strncpy(tag, tagText, sizeof tag - 1);
    const uint32_t countryId = GetCountryIdByTag(tag);
    std::strncpy(model_nationality_tag, GetModelNationalityTag(countryId), sizeof model_nationality_tag - 1);
    std::strncpy(icon_nationality_tag, GetIconNationalityTag(countryId), sizeof icon_nationality_tag - 1);
    std::strncpy(model_names_tag, GetModelNamesTag(countryId), sizeof model_names_tag - 1);
    // The default palette is set before the name checks and the search, so an early return or a
    // missing file leaves the country with it.
    counter_palette = GetPalette("counter.bmp");

    // Only plain names reach the file system.
    if (!IsPlainNamePart(tag) || !IsPlainNamePart(flag_ext))
        return;
    char name[256];
    FormatText(name, sizeof name, "counter_%s%s.bmp", tag, flag_ext);
    char path[512];
    bool found = false;
    if (ModFolder[0]) {
        FormatText(path, sizeof path, "%s\\gfx\\palette\\%s", ModFolder, name);
        found = CanOpen(path);
    }
    if (!found) {
        FormatText(path, sizeof path, "gfx\\palette\\%s", name);
        found = CanOpen(path);
    }
    // The search only proves that a file exists. GetPalette receives the bare name, not the path
    // that was found.
    if (found)
        counter_palette = GetPalette(name);
}

// False comes back only for unusable arguments, with out emptied if it has room. True means that a
// path was written, not that its file exists, because the fallback is not checked.
bool CCountry::GetModelIllustrationFile(char* out, size_t size, const char* prefix, int32_t type,
                                        int32_t model) const
{
    if (!out || size == 0)
        return false;
    out[0] = 0;
    if (!prefix || !IsPlainNamePart(prefix) || !IsPlainNamePart(model_nationality_tag))
        return false;
    const char* folder = "gfx\\interface\\models\\";
    const char* nation = model_nationality_tag;
    char name[512], path[768];
    auto fallback = [&] { FormatText(out, size, "%sill_%s_%d_0.bmp", folder, prefix, type); };
    // Writes to out only once the file has opened, so failed tries leave nothing behind.
    auto tryFile = [&](bool mod, const char* file) {
        if (mod)
            FormatText(path, sizeof path, "%s\\%s%s", ModFolder, folder, file);
        else
            FormatText(path, sizeof path, "%s%s", folder, file);
        if (!CanOpen(path))
            return false;
        FormatText(out, size, "%s", path);
        return true;
    };
    const bool pictures = ModelPicturesEnabled != 0;
    // Mod value 37 opens the game folder to a mod's pictures.
    const bool fromModOnly = !GameConstants.mod.on[37];
    // With a mod but without model pictures, the mod's general picture of the type is tried, then
    // the game's is named.
    if (ModFolder[0] && !pictures) {
        FormatText(name, sizeof name, "ill_%s_%d_0.bmp", prefix, type);
        if (!tryFile(true, name))
            fallback();
        return true;
    }
    if (ModFolder[0] && pictures) {
        // Steps down from the wanted model, so one without its own picture shows the nearest
        // earlier one: for model 3 with only model 1 drawn, the tries are 3, 2, 1. At each step
        // the mod goes before the game folder.
        for (int32_t m = model; m >= 0; --m) {
            FormatText(name, sizeof name, "ill_%s_%s_%d_%d.bmp", prefix, nation, type, m);
            if (tryFile(true, name) || (!fromModOnly && tryFile(false, name)))
                return true;
        }
        // The picture without a nation is tried for the wanted model alone, after all the national
        // ones.
        FormatText(name, sizeof name, "ill_%s_%d_%d.bmp", prefix, type, model);
        if (tryFile(true, name) || (!fromModOnly && tryFile(false, name)))
            return true;
        if (fromModOnly) {
            fallback();
            return true;
        }
    }
    if (pictures) {
        // Mod folder first, then the game folder.
        for (int32_t m = model; m >= 0; --m) {
            FormatText(name, sizeof name, "%sill_%s_%s_%d_%d.bmp", folder, prefix, nation, type, m);
            if (FileExists(name)) {
                FormatText(out, size, "%s", name);
                return true;
            }
        }
        FormatText(name, sizeof name, "%sill_%s_%d_%d.bmp", folder, prefix, type, model);
        if (FileExists(name)) {
            FormatText(out, size, "%s", name);
            return true;
        }
    }
    fallback();
    return true;
}
