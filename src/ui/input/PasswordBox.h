// The modal password entry box of the lobby: a panel, a title and one field centred on the
// screen. It answers 1 once the text is ready (Return) or cleared (Escape); the field shows a
// mask for each character typed.
#pragma once
#include <cstdint>

class CEditBox;
class CKVEvent;
class CVisual;

class CPasswordBox {
public:
    CPasswordBox();
    virtual ~CPasswordBox();
    CPasswordBox(const CPasswordBox&) = delete;
    CPasswordBox& operator=(const CPasswordBox&) = delete;

    /** 1 finished, 3 consumed, 0 not handled. */
    virtual int32_t HandleEvent(CKVEvent* event);
    virtual int32_t Draw(int32_t argument);
    /** The field's own buffer, valid while the box lives. */
    const char* GetText() const;

    static constexpr int32_t kMaxLength = 100;
    static constexpr char kMask = '*';

    CVisual* panel = nullptr;
    CEditBox* field = nullptr;
    const char* title = nullptr;
};
