// A country's names and small pictures of unit models: its own, or those of the TAGs it borrows.
#include <cstdio>
#include <cstring>
#include <new>
#include <string>

#include "core/Log.h"
#include "core/ModFolder.h"
#include "core/TextDB.h"
#include "country/Country.h"
#include "country/CountryPictures.h"
#include "database/MiscConstants.h"
#include "database/UnitDatabase.h"
#include "core/StartupSettings.h"
#include "graphics/Sprite.h"
#include "platform/Files.h"

namespace {

/** The national text under the borrowed TAG when it is real and two characters or more, else the plain one. */
const char* ModelNameText(const char* prefix, const char* nationTag, uint32_t type, int16_t model)
{
    // A std::string key: the TAG field alone may hold 255 characters.
    std::string key = prefix;
    // Prefix MODEL, TAG ABC, type 3 and model 2 look up MODEL_ABC_3_2 first and MODEL_3_2 second.
    key += '_';
    key += nationTag;
    key += '_' + std::to_string(type) + '_' + std::to_string(model);
    const char* text = TextDB.TextOr(key.c_str(), nullptr);
    if (text && std::strlen(text) >= 2)
        return text;
    key = prefix;
    key += '_' + std::to_string(type) + '_' + std::to_string(model);
    return TextDB.GetText(key.c_str());
}

// Opening the file for reading is the test; the handle is closed at once.
bool ModelPictureOpens(const std::string& path)
{
    if (FILE* f = plat::OpenFile(path.c_str(), "rb")) {
        std::fclose(f);
        return true;
    }
    return false;
}

// Shared by all countries, so the warning is logged once for the whole run and names only the
// first country that meets it.
bool gUnsafePictureTagReported = false;

}  // namespace

const char* CCountry::GetDivisionModelName(uint32_t type, int16_t model) const
{
    return ModelNameText("MODEL", model_names_tag, type, model);
}

const char* CCountry::GetBrigadeModelName(uint32_t type, int16_t model) const
{
    return ModelNameText("BRIG_MODEL", model_names_tag, type, model);
}

// Tries candidates from most to least specific: the mod's national picture, the game's national
// one, the mod's plain one, then a fallback. The fallback is returned without being opened, so the
// path may name a file that does not exist.
std::string CCountry::ChooseModelPicturePath(int32_t type, int32_t model) const
{
    const std::string folder = "gfx\\interface\\models\\";
    const std::string numbers = std::to_string(type) + "_" + std::to_string(model) + ".bmp";
    const bool hasMod = ModFolder[0] != 0;
    const bool national = ModelPicturesEnabled != 0;
    const bool gameAllowed = GameConstants.mod.on[37] != 0;
    // A TAG that is not a plain name never enters a path: its national candidates count as absent.
    const bool tagUsable = IsPlainNamePart(icon_nationality_tag);
    if (national && !tagUsable && !gUnsafePictureTagReported) {
        LogDebug("\tWARNING : Picture TAG of %s is not a plain file name; plain model pictures are used.\n", tag);
        gUnsafePictureTagReported = true;
    }
    const std::string mod = hasMod ? std::string(ModFolder) + "\\" : std::string();
    const std::string gamePlain = folder + "MODEL_" + numbers;
    const std::string modPlain = mod + gamePlain;
    std::string gameNational, modNational;
    if (tagUsable) {
        gameNational = folder + icon_nationality_tag + "_MODEL_" + numbers;
        modNational = mod + gameNational;
    }
    if (hasMod && national) {
        if (tagUsable && ModelPictureOpens(modNational))
            return modNational;
        // With a mod active, the game's own pictures are considered only if this constant allows
        // it.
        if (gameAllowed && tagUsable && ModelPictureOpens(gameNational))
            return gameNational;
        if (ModelPictureOpens(modPlain))
            return modPlain;
        return gameAllowed ? gamePlain : modPlain;
    }
    if (hasMod) {
        if (ModelPictureOpens(modPlain))
            return modPlain;
        return gameAllowed ? gamePlain : modPlain;
    }
    if (national && tagUsable && ModelPictureOpens(gameNational))
        return gameNational;
    return gamePlain;
}

// Frees the old sprites and leaves one empty entry per model; ModelPicture fills them on demand.
// Cached pictures do not follow a changed picture TAG until this runs again.
void CCountry::LoadModelPictures()
{
    for (CSprite*& s : model_pictures) {
        delete s;
        s = nullptr;
    }
    model_pictures.assign(size_t(DivisionModelTotal > 0 ? DivisionModelTotal : 0), nullptr);
}

// The sprite stays owned by the country and is deleted by LoadModelPictures, so callers must
// neither delete it nor keep it across a reload.
CSprite* CCountry::ModelPicture(int32_t type, int32_t model) const
{
    if (type < 0 || type >= DivisionTypeCount || type >= kUnitTypeSlots || model < 0 || model >= DivisionModelCounts[type])
        return nullptr;
    // All types share one flat array: a type whose first model is at 12 finds its model 3 at entry
    // 15. The wider integer keeps the sum from overflowing before the range check.
    const int64_t entry = int64_t(DivisionFirstModels[type]) + model;
    if (entry < 0 || entry >= int64_t(model_pictures.size()))
        return nullptr;
    CSprite*& picture = model_pictures[size_t(entry)];
    // If the allocation fails the entry stays null, and the next request tries again.
    if (!picture)
        picture = new (std::nothrow) CSprite(ChooseModelPicturePath(type, model).c_str(), nullptr, 1);
    return picture;
}
