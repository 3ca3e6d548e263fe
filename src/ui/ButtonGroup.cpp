/*
 * Keeps one button of a row down and its id in selected_id. Events go to the buttons first; the
 * group then looks at their states and corrects them. Each button has a base place inside the
 * owner's image: Draw uses that place, then moves the buttons by the group's offset, where the
 * mouse is tested against them. Set the bases before SetOffset, which computes the positions from
 * them.
 */
#include "ui/ButtonGroup.h"

void CButtonGroup::Base(CButton* b, int32_t* bx, int32_t* by)
{
    // The two button classes each have their own base fields, hence the casts; a button of another
    // type counts as placed at 0, 0.
    if (auto* r = dynamic_cast<CRadioButton*>(b)) {
        *bx = r->base_x;
        *by = r->base_y;
    } else if (auto* s = dynamic_cast<CShadedButton*>(b)) {
        *bx = s->base_x;
        *by = s->base_y;
    } else {
        *bx = *by = 0;
    }
}

void CButtonGroup::SetBase(CButton* button, int32_t bx, int32_t by)
{
    if (auto* r = dynamic_cast<CRadioButton*>(button)) {
        r->base_x = bx;
        r->base_y = by;
    } else if (auto* s = dynamic_cast<CShadedButton*>(button)) {
        s->base_x = bx;
        s->base_y = by;
    }
}

CButton* CButtonGroup::AddButton(const char* imageName, int32_t id, bool shaded)
{
    CButton* b = shaded ? static_cast<CButton*>(new CShadedButton(imageName, id, -1))
                        : static_cast<CButton*>(new CRadioButton(imageName, id, -1));
    b->SetTarget(target);
    buttons.AddTail(b);
    return b;
}

void CButtonGroup::Select(int32_t id)
{
    selected_id = id;
    ForEach([&](CButton* b) {
        // Matching goes by id, so an id that no button has leaves the whole row up.
        if (b->id != id)
            b->SetUp();
        else
            b->SetDown();
    });
}

void CButtonGroup::SelectFirst()
{
    if (!buttons.children.head)
        return;
    CButton* first = static_cast<CButton*>(buttons.children.head->value);
    selected_id = first->id;
    ForEach([&](CButton* b) {
        if (b != first)
            b->SetUp();
    });
    first->SetDown();
}

void CButtonGroup::ReleaseOthers()
{
    ForEach([&](CButton* b) {
        if (b->id != selected_id)
            b->SetUp();
    });
}

void CButtonGroup::DisableOthers()
{
    ForEach([&](CButton* b) {
        if (b->id == selected_id)
            return;
        // SetUp shows the normal look, so it has to come before Disable; a toggle button keeps its
        // state while disabled.
        if (b->springs_back)
            b->SetUp();
        b->Disable();
    });
}

void CButtonGroup::EnableAll()
{
    ForEach([](CButton* b) { b->Enable(); });
}

void CButtonGroup::SetOffset(int32_t ox, int32_t oy)
{
    offset_x = ox;
    offset_y = oy;
    ForEach([&](CButton* b) {
        int32_t bx, by;
        Base(b, &bx, &by);
        b->SetPosition(bx + ox, by + oy);
    });
}

void CButtonGroup::SetTarget(CImage* image)
{
    target = image;
    ForEach([&](CButton* b) { b->SetTarget(image); });
}

int32_t CButtonGroup::HandleEvent(CKVEvent* event)
{
    const int32_t answer = buttons.HandleEvent(event);
    ForEach([&](CButton* b) {
        // With 1 selected and 2 just pressed, 2 becomes the selected id and 1 is put up at once,
        // so the rest of the walk finds one button down.
        if (b->IsDown() && b->id != selected_id) {
            selected_id = b->id;
            ForEach([&](CButton* other) {
                if (other->id != selected_id)
                    other->SetUp();
            });
        } else if (b->IsUp() && b->id == selected_id) {
            b->SetDown();  // the selected button cannot be clicked up
        }
    });
    return answer;
}

int32_t CButtonGroup::Draw(CImage* image)
{
    (void)image;
    ForEach([&](CButton* b) {
        int32_t bx, by;
        Base(b, &bx, &by);
        b->SetPosition(bx, by);
    });
    buttons.Draw(0);
    ForEach([&](CButton* b) {
        int32_t bx, by;
        Base(b, &bx, &by);
        b->SetPosition(bx + offset_x, by + offset_y);
    });
    return 0;
}
