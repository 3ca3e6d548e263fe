// A picture on the map chosen by an action key and a level key, animated by the frame ticks.
#pragma once
#include <cstdint>

#include "core/Point.h"

class CImage;
class CKVEvent;

class CMapSprite {
public:
    virtual ~CMapSprite() = default;

    void SetAction(int32_t key) { action = key; }
    void SetLevel(int32_t key) { level = key; }
    void SetPosition(int32_t x, int32_t y) { position = {x, y}; }
    void GetScreenPosition(CPoint& out) const { out = position; }
    /** Inside the current picture. */
    bool HitTest(int32_t x, int32_t y) const
    {
        return x >= position.x && x < position.x + width && y >= position.y && y < position.y + height;
    }
    virtual void Draw(CImage* target) { (void)target; }
    /** Animates the picture; 0. */
    virtual int32_t HandleEvent(CKVEvent* event)
    {
        (void)event;
        return 0;
    }
    /** Of the current picture. */
    int32_t GetHeight() const { return height; }
    int32_t GetAction() const { return action; }
    int32_t GetLevel() const { return level; }

    int32_t action = 0;
    int32_t level = 0;
    CPoint position;
    int32_t width = 0;
    int32_t height = 0;
};
