// List boxes, the text view, text buttons and button groups: scroll arithmetic, word wrap and its
// bounds, plate widths, and the group's one selected button.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>

#include "ui/ButtonGroup.h"
#include "ui/ListBox.h"
#include "ui/TextButton.h"
#include "ui/TextView.h"
#include "ui/UiFixture.h"

namespace {

class CFixedRow : public CListItem {
public:
    explicit CFixedRow(int32_t h) : h_(h) {}
    int32_t GetHeight() const override { return h_; }
    int32_t GetWidth() const override { return 200; }
    int32_t h_;
};

class WidgetsTest : public qvtest::UiTest {
protected:
    void SetUp() override
    {
        UiTest::SetUp();
        for (const char* name : {"btn_pil_up", "btn_pil_down", "btn_slider"})
            qvtest::WriteFile(std::string("gfx/interface/") + name + ".bmp", qvtest::MakeBmp24(64, 16, 0xC0A060));
    }
    std::unique_ptr<CListBox> Rows(int count, int32_t rowHeight, int32_t height)
    {
        auto list = std::make_unique<CListBox>(200, height, 0, 0);
        for (int i = 0; i < count; ++i)
            list->AddTail(new CFixedRow(rowHeight));
        list->SetPosition(10, 10);
        list->ScrollToTop();
        return list;
    }
    int Index(const CListBox& list)
    {
        int i = 0;
        for (auto* n = list.head; n && n != list.first_visible; n = n->next)
            ++i;
        return i;
    }
    std::vector<std::string> Texts(const CListBox& list)
    {
        std::vector<std::string> out;
        for (auto* n = list.head; n; n = n->next)
            out.push_back(static_cast<CTextListItem*>(n->value)->full_text);
        return out;
    }
};

TEST_F(WidgetsTest, ListBoxScrollArithmetic)
{
    auto list = Rows(10, 14, 100);
    EXPECT_TRUE(list->HasRowsBelow());  // the ninth row starts at 112
    list->ScrollDown();
    list->ScrollDown();
    EXPECT_EQ(Index(*list), 2);
    list->ScrollDown();  // no row below: snaps to the same place
    EXPECT_EQ(Index(*list), 2);
    EXPECT_FLOAT_EQ(list->GetScrollRatio(), 28.0f / 40.0f);
    list->ScrollToTop();
    list->ScrollToRatio(1.0f);
    EXPECT_EQ(Index(*list), 2);

    // The knob dragged to the bottom (ratio 1, t = 40) gives the same view.
    list->ScrollToTop();
    list->ScrollUp();  // places the knob at the top
    CPoint top;
    list->knob->GetScreenPosition(&top);
    Mouse(top.x + 2, top.y + 2, true);
    EXPECT_EQ(list->HandleEvent(Input(_CKVEVT_MOUSELBDOWN_, top.x + 2, top.y + 2).get()), 3);
    EXPECT_EQ(list->HandleEvent(Input(_CKVEVT_MOUSELBHELD_, top.x + 2, 700).get()), 3);
    EXPECT_EQ(Index(*list), 2);
    Mouse(top.x + 2, 700, false);
    EXPECT_EQ(list->HandleEvent(Input(_CKVEVT_MOUSELBUP_, top.x + 2, 700).get()), 3);
    EXPECT_FALSE(list->dragging);

    // A page click above the knob scrolls up at most the rows that fit: 100 less 14 eight times.
    auto longList = Rows(30, 14, 100);
    longList->ScrollToRatio(1.0f);
    ASSERT_EQ(Index(*longList), 22);
    longList->ScrollDown();  // places the knob at the end
    CPoint knob;
    longList->knob->GetScreenPosition(&knob);
    ASSERT_GT(knob.y, longList->track->top + 4);
    EXPECT_EQ(longList->HandleEvent(Input(_CKVEVT_MOUSELBUP_, longList->track->x, longList->track->top + 2).get()), 0);
    EXPECT_EQ(Index(*longList), 14);

    // A knob dragged on a track no longer than itself gives ratio 0: nothing moves.
    auto cramped = Rows(30, 14, 30);
    cramped->knob->SetDown();
    EXPECT_EQ(cramped->HandleEvent(Input(_CKVEVT_MOUSELBHELD_, 0, 500).get()), 3);
    EXPECT_EQ(Index(*cramped), 0);
}

TEST_F(WidgetsTest, WheelOnlyWhileTheBarShows)
{
    auto exact = Rows(5, 20, 100);
    EXPECT_FALSE(exact->ScrollBarShown());
    EXPECT_EQ(exact->HandleEvent(Input(_CKVEVT_MOUSEWHEEL_, 50, 50, 0, -1).get()), 0);
    auto longer = Rows(6, 20, 100);
    EXPECT_EQ(longer->HandleEvent(Input(_CKVEVT_MOUSEWHEEL_, 50, 50, 0, -1).get()), 3);
    EXPECT_EQ(Index(*longer), 1);
    EXPECT_EQ(longer->HandleEvent(Input(_CKVEVT_MOUSEWHEEL_, 50, 50, 0, 1).get()), 3);
    EXPECT_EQ(Index(*longer), 0);
    EXPECT_EQ(longer->HandleEvent(Input(_CKVEVT_MOUSEWHEEL_, 500, 50, 0, -1).get()), 0);  // outside the rows
}

TEST_F(WidgetsTest, WordWrapRowsAndBounds)
{
    CBitmapFont* font = Font();
    ASSERT_NE(font, nullptr);
    const int32_t narrow = font->GetTextWidth("one ") + font->GetTextWidth("two");
    CListBox box(narrow, 300, 4, 0);
    box.AddWrappedTextColored("one two", 0xFFFF);
    EXPECT_EQ(Texts(box), (std::vector<std::string>{"one ", "two"}));

    CListBox feeds(400, 300, 4, 0);
    feeds.AddWrappedText("a\n\nb");
    EXPECT_EQ(Texts(feeds), (std::vector<std::string>{"a", "b"}));

    // A word wider than the box gets a row of its own, unbroken; the row shows what fits and "...".
    CListBox wide(40, 300, 4, 0);
    wide.AddWrappedText("x verylongwordthatdoesnotfit y");
    ASSERT_EQ(Texts(wide).size(), 3u);
    EXPECT_EQ(Texts(wide)[1], "verylongwordthatdoesnotfit ");
    const char* shown = static_cast<CTextListItem*>(wide.head->next->value)->shown_text;
    EXPECT_EQ(std::string(shown).substr(std::strlen(shown) - 3), "...");
    EXPECT_LT(std::strlen(shown), std::strlen("verylongwordthatdoesnotfit "));

    // Overlong input: a 600-byte word and a 5000-byte chat line from a peer fill rows within the
    // 255-character rows; every byte arrives in some row.
    for (size_t length : {size_t(600), size_t(5000)}) {
        std::string text(length, 'w');
        if (length == 5000)
            for (size_t i = 37; i < text.size(); i += 41)
                text[i] = ' ';
        CListBox log(300, 100, 4, 2);
        log.AddLogText(text.c_str());
        size_t bytes = 0;
        for (const std::string& row : Texts(log)) {
            EXPECT_LE(row.size(), 255u);
            bytes += row.size();
        }
        EXPECT_EQ(bytes, length);
        EXPECT_GT(log.GetCount(), 2);
        EXPECT_NE(log.first_visible, log.head);  // past the threshold the log stays at its end
        EXPECT_FALSE(log.HasRowsBelow());
    }
}

TEST_F(WidgetsTest, TextViewWrapsWithThePrefix)
{
    CBitmapFont* font = Font();
    CTextView view(0, 0, 300, 3, "", font, font, nullptr, nullptr, false);
    view.SetText("a b c", "%777", false);
    ASSERT_EQ(view.RowCount(), 1);
    EXPECT_STREQ(view.RowText(0), "%777a b c ");

    CTextView lines(0, 0, 300, 3, "", font, font, nullptr, nullptr, false);
    lines.SetText("one\\ntwo", "%777", false);
    ASSERT_EQ(lines.RowCount(), 2);
    EXPECT_STREQ(lines.RowText(0), "%777one");
    EXPECT_STREQ(lines.RowText(1), "%777two ");

    CTextView narrow(0, 0, 20, 3, "", font, font, nullptr, nullptr, false);
    narrow.SetText("abcdefghijklmnop", "", false);
    EXPECT_GT(narrow.RowCount(), 1);
    for (int32_t i = 0; i < narrow.RowCount(); ++i)
        EXPECT_LE(font->GetTextWidth(narrow.RowText(i)), 20 + font->default_width);

    CTextView scroll(0, 0, 300, 2, "", font, font, nullptr, nullptr, false);
    for (const char* row : {"1", "2", "3"})
        scroll.AddLine(row);
    EXPECT_TRUE(scroll.has_scroll_bar);
    EXPECT_EQ(scroll.first_visible, 1);

    // A code character at the very end reads nothing past the text.
    CTextView end(0, 0, 300, 2, "", font, font, nullptr, nullptr, false);
    end.SetText("ab%7", "", false);
    EXPECT_STREQ(end.RowText(0), "ab%7 ");
}

TEST_F(WidgetsTest, TextButtonPlates)
{
    struct Case {
        int32_t asked, plate;
    } cases[] = {{28, 28}, {29, 40}, {121, 144}, {504, 504}, {505, 600}, {2000, 600}};
    for (const Case& c : cases)
        EXPECT_EQ(CTextButton::PlateWidth(c.asked), c.plate) << c.asked;

    LoadButtonSkins();
    CBitmapFont* bold = Font("eurostilecond14bold.bmp");
    const CButtonSkin* skin = ButtonSkinFor(bold);
    ASSERT_NE(skin, nullptr);
    const int32_t cw = skin->Piece(0, 0)->GetWidth(), lw = skin->Piece(0, 1)->GetWidth();
    ASSERT_GT(cw, 0);
    EXPECT_EQ(CTextButton::NeededWidth(bold, "Continue", nullptr),
              (bold->GetTextWidth("Continue") / cw + 1) * cw + 2 * lw);
    CTextButton button("OK", bold, 28);
    EXPECT_EQ(button.frame_width, 28);
    EXPECT_EQ(button.frame_count, 4);
    EXPECT_STREQ(button.GetLabel(), "OK");
    CTextButton placed("Go", 3, -512, 10, 144, CScreen::backBuffer);
    EXPECT_EQ(placed.x, 512 - 72);
    std::string longLabel(400, 'L');
    CTextButton cut(longLabel.c_str(), bold, 0);
    EXPECT_EQ(std::strlen(cut.GetLabel()), 255u);
    EXPECT_EQ(cut.frame_width, 600);
    FreeButtonSkins();
}

TEST_F(WidgetsTest, ButtonGroupKeepsOneDown)
{
    CButtonGroup group;
    for (int32_t id = 1; id <= 3; ++id) {
        CButton* b = group.AddButton("gfx\\interface\\settings\\btn_radio.bmp", id, false);
        b->solid = 1;
        CButtonGroup::SetBase(b, 20 * id, 0);
    }
    group.SetOffset(100, 100);
    group.Select(2);
    auto down = [&] {
        std::vector<int32_t> ids;
        for (auto* n = group.buttons.children.head; n; n = n->next)
            if (static_cast<CButton*>(n->value)->IsDown())
                ids.push_back(static_cast<CButton*>(n->value)->id);
        return ids;
    };
    EXPECT_EQ(down(), std::vector<int32_t>{2});
    Mouse(165, 105, true);
    EXPECT_EQ(group.HandleEvent(Input(_CKVEVT_MOUSELBDOWN_, 165, 105).get()), 3);
    EXPECT_EQ(group.selected_id, 3);
    EXPECT_EQ(down(), std::vector<int32_t>{3});
    // The spring-back on the next tick and a click on the selected button leave it down.
    Mouse(165, 105, false);
    group.HandleEvent(Input(_CKVEVT_MOUSELBUP_, 165, 105).get());
    group.HandleEvent(Tick().get());
    EXPECT_EQ(down(), std::vector<int32_t>{3});
    group.Select(99);
    EXPECT_TRUE(down().empty());
    EXPECT_EQ(group.selected_id, 99);
    group.SelectFirst();
    EXPECT_EQ(down(), std::vector<int32_t>{1});
    CButtonGroup empty;
    empty.SelectFirst();
    EXPECT_EQ(empty.selected_id, 0);
}

}  // namespace
