// The research tree of one area: its picture, labels, a button per position of every technology
// and the scripted-event markers, the picked technology and the tree's two tooltips.
#pragma once
#include <cstdint>

#include "core/LinkedList.h"
#include "core/ObjectId.h"
#include "core/Point.h"
#include "ui/Button.h"

class CTechApplication;
class CTechTreePage;

/** One position of one technology; the picture shows the research state when it was built. */
class CTechButton : public CButton {
public:
    CTechButton(CTechApplication* technology, CTechTreePage* page);
    ~CTechButton() override;
    CTechButton(const CTechButton&) = delete;
    CTechButton& operator=(const CTechButton&) = delete;

    int32_t HandleEvent(CKVEvent* event) override { return CButton::HandleEvent(event); }
    int32_t Draw(int32_t argument) override;
    /** A click that ends with the button down picks it: every other button of the page goes up. */
    void OnPressed() override;
    /** A second click unpicks; nothing else happens. */
    void OnReleased() override {}

    CTechApplication* GetTechnology() const;
    /** The picture the research state chose, and whether the last draw outlined it (tests). */
    const char* picture_name = "";
    bool outlined = false;

    CObjectId technology;
    CTechTreePage* page = nullptr;
    CVisual* outline = nullptr;
    CVisual* blueprint_icon = nullptr;
};

/** A scripted event's marker on the tree: drawn, greyed by its technology, never clicked. */
class CTechEventButton : public CButton {
public:
    CTechEventButton(int32_t x, int32_t y, int32_t eventId, int32_t technology);
    int32_t page_x = 0;
    int32_t page_y = 0;
    int32_t event_id = 0;
    int32_t technology_id = 0;
};

class CTechTreePage : public CVisual {
public:
    /** Branch 0..8 of the area table; another number gives an empty page. */
    explicit CTechTreePage(int32_t branch);
    ~CTechTreePage() override;
    CTechTreePage(const CTechTreePage&) = delete;
    CTechTreePage& operator=(const CTechTreePage&) = delete;

    int32_t HandleEvent(CKVEvent* event) override;
    int32_t Draw(int32_t argument) override;
    /** The branch picture's own pixels. */
    bool HitTestPixel(int32_t px, int32_t py) override;
    /** The first button down, in page order; null when none or its technology is gone. */
    CTechApplication* GetSelectedTechnology() const;
    const char* GetTooltipText(int32_t px, int32_t py);
    const char* GetTooltipDescription(int32_t px, int32_t py);

    static constexpr size_t kShortTextSize = 4096;
    static constexpr size_t kLongTextSize = 8192;
    static constexpr size_t kLineSize = 1024;

    int32_t branch = 0;
    CLinkedList<CTechButton*> tech_buttons;
    CLinkedList<CTechEventButton*> event_buttons;
    CVisual* background = nullptr;

private:
    CPoint Origin();
};

/** The text of a research type's "RT_" key; empty outside 0..108. */
const char* ResearchTypeText(int32_t type);
