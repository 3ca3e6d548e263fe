// Rows of small buttons of which one is down: radio buttons show their states by frames, shaded
// buttons by shade; the group keeps the selected id, which its owner reads.
#pragma once
#include <cstdint>

#include "graphics/Visual.h"
#include "ui/Button.h"

class CImage;

class CRadioButton : public CButton {
public:
    using CButton::CButton;
    int32_t base_x = 0;
    int32_t base_y = 0;
};

class CShadedButton : public CButton {
public:
    CShadedButton(const char* imageName, int32_t newId, int32_t newShortcut) : CButton(imageName, newId, newShortcut)
    {
        SetFrameCount(1);
    }
    void ShowNormal() override { shade = 0; }
    void ShowPressed() override { shade = 2; }
    void ShowHighlighted() override { shade = 2; }
    void ShowDisabled() override { shade = 1; }
    int32_t base_x = 0;
    int32_t base_y = 0;
};

class CButtonGroup {
public:
    CButtonGroup() = default;
    virtual ~CButtonGroup() = default;
    CButtonGroup(const CButtonGroup&) = delete;
    CButtonGroup& operator=(const CButtonGroup&) = delete;

    virtual int32_t HandleEvent(CKVEvent* event);
    virtual int32_t Draw(CImage* image);

    CButton* AddButton(const char* imageName, int32_t id, bool shaded);
    void Select(int32_t id);
    void SelectFirst();
    void ReleaseOthers();
    void DisableOthers();
    void EnableAll();
    void SetOffset(int32_t ox, int32_t oy);
    void SetTarget(CImage* image);
    int32_t GetButtonCount() const { return buttons.children.GetCount(); }
    /** The members' base place inside the owner's image. */
    static void SetBase(CButton* button, int32_t bx, int32_t by);

    CVisualContainer buttons;
    int32_t offset_x = 0;
    int32_t offset_y = 0;
    int32_t selected_id = 0;
    CImage* target = CScreen::backBuffer;

private:
    template <class F>
    void ForEach(F f)
    {
        for (auto* n = buttons.children.head; n; n = n->next)
            f(static_cast<CButton*>(n->value));
    }
    static void Base(CButton* b, int32_t* bx, int32_t* by);
};
