// A picture on the map chosen by five keys (country, unit type, action, direction, level), whose
// definition comes from the sprite cache that the first map sprite of the run fills.
#pragma once
#include <cstdint>

#include "core/Point.h"
#include "graphics/Drawable.h"
#include "graphics/Sprite.h"

class CImage;
class CKVEvent;
class CSprite;

class CMapSprite : public CDrawable {
public:
    /** The first map sprite of the run creates the sprite cache and reads every unit sprite file. */
    CMapSprite();
    explicit CMapSprite(const char* imageName);
    ~CMapSprite() override;

    /** The owned sprite's. */
    int32_t HandleEvent(CKVEvent* event) override;
    int32_t Draw(int32_t argument) override;
    /** Pictures wider than 50 pixels are tested with a box 50 wide. */
    virtual bool IntersectsRect(int32_t x1, int32_t y1, int32_t x2, int32_t y2);

    void SetKey(int32_t newCountry, int32_t newType, int32_t newAction, int32_t newDirection, int32_t newLevel);
    void SetCountry(int32_t key);
    void SetType(int32_t key);
    void SetAction(int32_t key);
    void SetDirection(int32_t key);
    void SetLevel(int32_t key);
    /** The cache entry for the current keys, or null. */
    const CMapSprite* FindSprite() const;
    /** The picture's pixels, or for a picture wider than 50 a box 50 wide holding the origin. */
    bool HitTest(int32_t px, int32_t py) const;

    /** Map position. */
    void SetPosition(int32_t mapX, int32_t mapY);
    CPoint* GetScreenPosition(CPoint* out) const;
    void SetFrame(int32_t n);
    void SetTarget(CImage* image);
    void PlaceAtProvince(int32_t provinceId);
    int32_t GetHeight() const;
    int32_t GetAction() const { return action; }
    int32_t GetLevel() const { return level; }

    /** Owned. */
    CSprite* sprite = nullptr;
    /** Division type; 140 none. */
    int32_t type = 140;
    int32_t country = 0;
    /** 0 stand, 1 walk, 2 fire, 3 die; 4 none. */
    int32_t action = 4;
    /** 0 n .. 7 nw, 8 l, 9 r; 10 none. */
    int32_t direction = 10;
    int32_t level = 1;

private:
    /** Copies the cached definition for the keys into the own sprite; none found changes nothing. */
    void ApplyDefinition();
    /** The 50-pixel box of a wide picture on the screen. */
    void WideBox(CPoint& corner, int32_t& w, int32_t& h) const;
};

/** Live map sprites, cache entries included. */
extern int32_t MapSpriteCount;

/** The keys a sprite file's name carries ("c-", "t-", "a-", "d-", "l-" fields, letter case aside). */
struct SpriteKeys {
    int32_t country = 0;
    int32_t type = 140;
    int32_t action = 4;
    int32_t direction = 10;
    int32_t level = 1;
};
SpriteKeys SpriteKeysFromFileName(const char* fileName, uint32_t (*countryOfTag)(const char* tag));
/** (type + 8 (country + 4 (action + 4 (direction + 4 level)))) mod 1023, in unsigned 32 bits. */
uint32_t SpriteCacheHash(const SpriteKeys& keys);

/** The unit sprite definitions by their keys: a hash table of 1023 buckets, newest first. */
class CSpriteCache {
public:
    static constexpr uint32_t kBuckets = 1023;
    CSpriteCache() = default;
    ~CSpriteCache();
    CSpriteCache(const CSpriteCache&) = delete;
    CSpriteCache& operator=(const CSpriteCache&) = delete;

    const CMapSprite* Find(const SpriteKeys& keys) const;
    /** Takes ownership; the entry goes to the head of its bucket. */
    void Add(CMapSprite* entry);

    uint32_t count = 0;

private:
    struct Node {
        CMapSprite* entry;
        Node* next;
    };
    Node* buckets_[kBuckets] = {};
};

/** Null before the first map sprite and after FreeSpriteCache. */
extern CSpriteCache* SpriteCache;
/** Settings hand these down at start-up: unit sprites at all, and only from the mod folder. */
extern bool UnitSpriteFilesEnabled;
extern bool UnitSpritesFromModOnly;
/** The facing (0 n, 1 ne .. 7 nw) of a move from the first screen point to the second; screen y grows
 *  downward. */
int32_t DirectionFromVector(int32_t x1, int32_t y1, int32_t x2, int32_t y2);
/** Reads every gfx\map\units\*.spr (the mod folder's first, which win on equal keys); true. */
bool LoadUnitSprites();
/** Deletes every cache entry and the cache. */
void FreeSpriteCache();

/** A deleted unit's picture fading out over 180 ticks at depth 401. */
class CFadingUnitPicture : public CMapSprite {
public:
    CFadingUnitPicture(const CMapSprite& from, int32_t provinceId);
    int32_t HandleEvent(CKVEvent* event) override;
    int32_t Draw(int32_t argument) override;

    int32_t province_id = 0;
    int32_t duration = 180;
    int32_t elapsed = 0;
};
/** Enters the fading picture of a unit's map sprite into the draw list when its keys have a
 *  definition; answers it or null. */
CFadingUnitPicture* ShowFadingUnitPicture(const CMapSprite& from, int32_t provinceId);

/** A one-shot picture on the map (blast, flak) that leaves the draw list on its last frame. */
class CMapEffect : public CSprite {
public:
    CMapEffect(const char* imageName, const char* paletteName, int32_t frames, int32_t provinceId);
    int32_t HandleEvent(CKVEvent* event) override;
    int32_t Draw(int32_t argument) override;

    int32_t province_id = 0;
};
/** Enters a one-shot effect at depth 501, animated from frame 0 at 5 ticks a frame; null without a
 *  draw list. */
CMapEffect* PlayMapEffect(const char* imageName, const char* paletteName, int32_t frames, int32_t provinceId,
                          int32_t mapX, int32_t mapY);
/** Takes the fading unit pictures, the map effects and the other one-shot animations (the move
 *  orders') out of the draw list and deletes them: they belong to one game's map and would otherwise
 *  outlive it (and keep the map sprites' count up). */
void ClearMapPictures();
