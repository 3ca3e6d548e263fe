// The save and load panel: a titled list of a folder's saved games with folder navigation, a
// file-name field and OK and CANCEL buttons, lying over its owner, which polls finished and confirmed.
#pragma once
#include <cstdint>
#include <string>

#include "graphics/Drawable.h"

class CBitmapFont;
class CButton;
class CEditBox;
class CListBox;
class CVisual;

class CFileSelector : public CDrawable {
public:
    /** Without a folder, the current one ("."). */
    CFileSelector(const char* title, CVisual* owner, const char* defaultName, const char* folder,
                  const char* extension);
    ~CFileSelector() override;
    CFileSelector(const CFileSelector&) = delete;
    CFileSelector& operator=(const CFileSelector&) = delete;

    int32_t HandleEvent(CKVEvent* event) override;
    int32_t Draw(int32_t argument) override;
    /** The folder, '\' and the name field's text, without extension. */
    std::string GetChosenPath() const;
    const char* GetFolder() const { return folder; }

    /** What an entry's id says. */
    static constexpr uint32_t kFileKind = 0x10000;
    static constexpr uint32_t kParentKind = 0x20000;
    static constexpr size_t kFolderSize = 1024;
    /** The shown text's bytes, terminator included. */
    static constexpr size_t kShownSize = 256;

    CVisual* owner = nullptr;
    CButton* cancel_button = nullptr;
    CButton* ok_button = nullptr;
    CEditBox* name_field = nullptr;
    CListBox* list = nullptr;
    uint8_t finished = 0;
    uint8_t confirmed = 0;
    char folder[kFolderSize] = {};
    std::string title;
    std::string extension;

private:
    void NewList();
    void Refill();
    void FillList(const char* path, bool folders);
    void GoUp();
    /** False, the folder kept, when the longer path would not fit. */
    bool Enter(const char* shownText);
    /** Changes folder by the selected row's kind; false for a file or no row. */
    bool FollowSelected();
    CBitmapFont* font = nullptr;
};
