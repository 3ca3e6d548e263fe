// The two panels about one technology: the picked technology under the tree, and the running
// project of the selected team with its progress bars in the tree's place.
#pragma once
#include <cstdint>

#include "core/ObjectId.h"
#include "graphics/Visual.h"

class CListBox;
class CPercentageBar;
class CResearchTypeIcon;
class CTechApplication;
class CTechProject;

/** The technology's own picture, mod folder first, else "noimage.bmp". */
class CTechPicture : public CVisual {
public:
    explicit CTechPicture(const CTechApplication* technology);
};

class CTechInfoPanel : public CVisual {
public:
    explicit CTechInfoPanel(CTechApplication* technology);
    ~CTechInfoPanel() override;
    CTechInfoPanel(const CTechInfoPanel&) = delete;
    CTechInfoPanel& operator=(const CTechInfoPanel&) = delete;
    int32_t HandleEvent(CKVEvent* event) override;
    int32_t Draw(int32_t argument) override;
    const char* GetTooltipText(int32_t px, int32_t py);
    CTechApplication* GetTechnology() const;

    CObjectId technology;
    CListBox* effects = nullptr;
    CResearchTypeIcon* icons[7] = {};
    CVisual* blueprint_sign = nullptr;
    /** What the last draw showed (tests). */
    int32_t shown_components = 0;
    bool shown_blueprint = false;
};

class CProjectDetailPanel : public CVisual {
public:
    explicit CProjectDetailPanel(CTechProject* project);
    ~CProjectDetailPanel() override;
    CProjectDetailPanel(const CProjectDetailPanel&) = delete;
    CProjectDetailPanel& operator=(const CProjectDetailPanel&) = delete;
    /** 1 once the project is gone. */
    int32_t HandleEvent(CKVEvent* event) override;
    int32_t Draw(int32_t argument) override;
    const char* GetTooltipText(int32_t px, int32_t py);
    CTechProject* GetProject() const;

    CObjectId project;
    CVisual* background = nullptr;
    CTechPicture* picture = nullptr;
    CListBox* effects = nullptr;
    CPercentageBar* overall_bar = nullptr;
    CPercentageBar* component_bars[7] = {};
    CResearchTypeIcon* icons[7] = {};
    CVisual* blueprint_sign = nullptr;
    /** What the last draw showed (tests). */
    int32_t shown_components = 0;
    bool shown_blueprint = false;
};

/** The category's background picture; "gfx\interface\.bmp" outside 0..8. */
const char* TechDetailBackground(int32_t category);
/** The percent a component's bar shows: progress over 200 with double time, else over 100. */
int32_t ComponentBarPercent(int32_t progress, bool doubleTime);
