// Visual objects: an image at a position cut into animation frames, with alpha, zoom, shade,
// clipping and hit tests; images come by file name from one reference-counted cache, so visuals
// of the same bitmap share one surface. A container holds child drawables, first at the bottom.
#pragma once
#include <cstdint>

#include "core/LinkedList.h"
#include "core/Point.h"
#include "graphics/Drawable.h"
#include "graphics/Image.h"

class CPalette;

/** An image loaded from a file into system memory, held by the visuals that show it. */
class CSharedImage : public CImage {
public:
    /** Loads the file (an unreadable one falls back to the dummy picture); key = name, count 1. */
    explicit CSharedImage(const char* file);
    /** A private image of that size: empty key, count 1. */
    CSharedImage(int32_t newWidth, int32_t newHeight, int32_t bits);
    ~CSharedImage() override;

    char key[256] = {};
    int32_t reference_count = 1;
};

/** The shared-image cache: 511 buckets on the byte sum of the name, case ignored inside a bucket. */
namespace imagecache {
inline constexpr uint32_t kBuckets = 511;
/** The cached image of that name (count not changed), or null. */
CSharedImage* Find(const char* name);
uint32_t EntryCount();
}  // namespace imagecache

class CVisual : public CDrawable {
public:
    /** The dummy picture. */
    CVisual();
    explicit CVisual(const char* imageName);
    /** A private image of that size cleared to the colour key. */
    CVisual(int32_t newWidth, int32_t newHeight, int32_t bits);
    ~CVisual() override;

    /** The animation tick (28) advances by its ticks; 1 once a delete-when-done visual wrapped. */
    int32_t HandleEvent(CKVEvent* event) override;
    int32_t Draw(int32_t argument) override;
    virtual int32_t DrawAt(int32_t newX, int32_t newY);
    virtual void SetPosition(int32_t newX, int32_t newY);
    /** Answers the new y. */
    virtual int32_t MoveBy(int32_t dx, int32_t dy);
    virtual bool HitTestPixel(int32_t px, int32_t py);
    virtual bool HitTestRect(int32_t px, int32_t py);
    /** The parent offset plus the position, origin not subtracted. */
    virtual CPoint* GetScreenPosition(CPoint* out);
    virtual bool SetImageByName(const char* imageName);
    /** A new private image of that size, all bytes zero; the frames are kept. */
    virtual void SetImage(int32_t newWidth, int32_t newHeight, int32_t bits);
    virtual void SetFrameCount(int32_t n);
    virtual void SetFrame(int32_t n);
    virtual void AnimationTick();
    virtual void AdvanceAnimation(int32_t ticks);
    virtual bool IsAnimated() { return ticks_per_frame != 0; }

    /** Drops the current image and takes the cached one of that name, loading it on first use. */
    bool AcquireImage(const char* imageName);
    /** False without an image. */
    bool ReleaseImage();
    /** A copy of the image from its file that no other visual sees; false for an image without a name. */
    bool MakeImagePrivate();
    bool CompressImage();
    bool SetOrigin(int32_t ox, int32_t oy)
    {
        origin_x = ox;
        origin_y = oy;
        return true;
    }
    bool SetTarget(CImage* newTarget)
    {
        target = newTarget;
        return true;
    }
    CImage* GetTarget() const { return target; }
    int32_t SetClipRect(int32_t left, int32_t top, int32_t right, int32_t bottom);
    int32_t SetClipRect(const plat::Rect& rect) { return SetClipRect(rect.left, rect.top, rect.right, rect.bottom); }
    int32_t GetWidth() const { return frame_width >> zoom_shift; }
    int32_t GetHeight() const { return image ? image->height >> zoom_shift : 0; }
    const char* GetImageName() const { return image ? image->name : ""; }
    /** On the shared image: every visual of the same file sees it. */
    CSharedImage* SetPalette(CPalette* newPalette);
    CPalette* GetPalette() const { return image ? image->palette : nullptr; }
    int32_t GetShade() const { return shade; }

    uint8_t hidden = 0;
    uint8_t play_once = 0;
    int32_t zoom_shift = 0;
    int32_t x = 0;
    int32_t y = 0;
    int32_t origin_x = 0;
    int32_t origin_y = 0;
    int32_t tick_counter = 0;
    /** 0: not animated. */
    int32_t ticks_per_frame = 0;
    CImage* target = nullptr;
    plat::Rect source_rect{};
    plat::Rect clip_rect{};
    int32_t frame_count = 1;
    int32_t current_frame = 0;
    int32_t frame_width = 0;
    CSharedImage* image = nullptr;
    uint8_t delete_when_done = 0;
    uint8_t wrapped = 0;
    /** The pixel hit test takes transparent pixels too. */
    uint8_t solid = 0;
    /** 0 normal, 1 dark, 2 bright. */
    int32_t shade = 0;
    int32_t parent_x = 0;
    int32_t parent_y = 0;
    /** 32 opaque; 0..31 a run-length image translucent. */
    int32_t alpha = 32;

protected:
    /** The defaults every constructor ends with. */
    void InitDefaults();
};

/** Visuals alive now. */
extern int32_t LiveVisualCount;

/** Child drawables, the first at the bottom; owns them. */
class CVisualContainer : public CDrawable {
public:
    CVisualContainer() = default;
    ~CVisualContainer() override;
    /** Offers the event from the top child down; the first non-zero answer ends the walk: 1 deletes
     *  that child, 2 moves it to the top; then 3. 0 when no child took it. */
    int32_t HandleEvent(CKVEvent* event) override;
    /** Every child, bottom to top. */
    int32_t Draw(int32_t argument) override;
    /** Every child, top to bottom. */
    void DrawReversed(int32_t argument);

    void AddTail(CDrawable* child) { children.AddTail(child); }
    /** Unlinks without deleting. */
    bool Remove(CDrawable* child) { return children.Remove(child); }
    void AppendAll(const CLinkedList<CDrawable*>& other) { children.AppendAll(other); }

    CLinkedList<CDrawable*> children;
};
