/*
 * Picks one quote and its author from a CSV file and draws them with a progress bar and a status
 * line over the lower part of the back buffer. The constructor reads the two texts in the language
 * in use. CaptureBackground then saves the pixels under the box and makes the bar, and Draw puts
 * those pixels back before it writes anything, so that the texts of an earlier drawing do not pile
 * up. Without a saved band, a bar or a quote, that part is skipped and the rest is still drawn.
 */
#include "frontend/FamousQuote.h"

#include <algorithm>
#include <cstring>
#include <ctime>
#include <random>

#include "core/BinaryFile.h"
#include "core/ExcelFile.h"
#include "core/StartupSettings.h"
#include "frontend/ProgressBar.h"
#include "graphics/BitmapFont.h"
#include "graphics/Image.h"
#include "graphics/Screen.h"

namespace {
const char kQuotesFile[] = "config\\famous_quotes.csv";

char* Copy(const char* text)
{
    const size_t n = std::strlen(text);
    char* copy = new char[n + 1];
    std::memcpy(copy, text, n + 1);
    return copy;
}

// Lines that end with a line feed; a last line without one is not a whole line.
uint32_t CompleteLines(const char* path)
{
    CBinaryFile file(path);
    if (file.size <= 0)
        return 0;
    uint32_t lines = 0;
    char piece[4096];
    for (int32_t left = file.size; left > 0;) {
        const int32_t n = std::min<int32_t>(left, int32_t(sizeof piece));
        if (!file.Read(piece, size_t(n)))
            break;
        lines += uint32_t(std::count(piece, piece + n, '\n'));
        left -= n;
    }
    return lines;
}

int32_t OriginX() { return (GetScreenWidth() - 1024) >> 1; }
int32_t OriginY() { return (GetScreenHeight() - 768) >> 1; }
}  // namespace

std::function<uint32_t(uint32_t)> CFamousQuote::pick = [](uint32_t n) {
    // Its own generator from the clock's seconds: the game's draws are never touched.
    std::minstd_rand generator(static_cast<uint32_t>(std::time(nullptr)));
    return n ? static_cast<uint32_t>(generator() % n) : 0u;
};

// The band reaches from row 518 of the centred 1024 x 768 page to the bottom of the screen: at
// 1080 rows OriginY is 156, so the band starts at 674 and has 406 rows, and 674 + 406 = 1080.
CFamousQuote::CFamousQuote(uint32_t newArgument)
    : CDrawable("famousquote"), argument(newArgument), bandTop(OriginY() + 518), bandRows(OriginY() + 250)
{
    const uint32_t n = CompleteLines(kQuotesFile);
    if (n == 0)
        return;  // no whole line: no quote
    CExcelFile file(kQuotesFile);
    if (!file.IsOpen())
        return;
    // The header is never picked; a pick past the last line reads empty texts.
    const uint32_t skip = pick(n) % n + 1;
    char text[1024] = {}, by[1024] = {};
    // Two columns belong to a language, quote then author: language 3 skips 6 fields. A failed
    // skip leaves both texts empty, not null.
    if (file.SkipLines(int(skip)) && file.SkipFields(2 * std::clamp<int32_t>(LanguageIndex, 0, 9))) {
        file.ReadString(text);
        file.ReadString(by);
    }
    quote = Copy(text);
    author = Copy(by);
}

CFamousQuote::~CFamousQuote()
{
    delete[] band;
    // Nothing here sets extra, but the box owns whatever is stored in it.
    delete extra;
    delete bar;
    delete[] statusText;
    delete[] quote;
    delete[] author;
}

void CFamousQuote::CaptureBackground()
{
    delete[] band;
    band = nullptr;
    bandPixels = 0;
    CFontRegistry::GetFont("eurostilecond24bold.bmp");
    CImage* back = CScreen::backBuffer;
    // A band is kept for 16-bit back buffers; at another depth band stays null and
    // RestoreBackground returns at once.
    if (back && back->bytes_per_pixel == 2) {
        bandWidth = back->width;
        const int32_t top = std::clamp(bandTop, 0, back->height);
        const int32_t rows = std::clamp(bandRows, 0, back->height - top);
        bandPixels = size_t(rows) * size_t(bandWidth);
        band = new uint16_t[bandPixels ? bandPixels : 1];
        if (uint8_t* pixels = back->Lock()) {
            for (int32_t r = 0; r < rows; ++r)
                std::memcpy(band + size_t(r) * size_t(bandWidth), pixels + size_t(top + r) * size_t(back->pitch),
                            size_t(bandWidth) * 2);
            back->Unlock();
        }
    }
    delete bar;
    bar = new CProgressBar(100, 200, 231, 32, 33);
    bar->height = 14;
    bar->frame = 0;
    bar->number = 0;
    bar->solid = 1;
}

void CFamousQuote::RestoreBackground()
{
    CImage* back = CScreen::backBuffer;
    if (!band || !back || back->width != bandWidth || bandWidth == 0)
        return;
    const int32_t top = std::clamp(bandTop, 0, back->height);
    // Gives back the number of rows saved, such as 256000 / 1024 = 250. The check above has ruled
    // out a width of 0.
    const int32_t rows = int32_t(bandPixels / size_t(bandWidth));
    if (uint8_t* pixels = back->Lock()) {
        for (int32_t r = 0; r < rows && top + r < back->height; ++r)
            std::memcpy(pixels + size_t(top + r) * size_t(back->pitch), band + size_t(r) * size_t(bandWidth),
                        size_t(bandWidth) * 2);
        back->Unlock();
    }
}

void CFamousQuote::SetStatusText(const char* text)
{
    delete[] statusText;
    // The box keeps its own copy, so the caller's buffer may go; null removes the line.
    statusText = text ? Copy(text) : nullptr;
}

int32_t CFamousQuote::Draw(int32_t)
{
    RestoreBackground();
    CImage* back = CScreen::backBuffer;
    const int32_t x0 = OriginX(), y0 = OriginY(), middle = GetScreenWidth() / 2;
    CBitmapFont* font = CFontRegistry::GetFont("eurostilecond20bold.bmp");
    if (bar)
        bar->SetPosition(x0 + 412, y0 + 681);
    if (font && back && quote) {
        font->DrawTextCenteredAlt(quote, middle, y0 + 618, back, RgbToPixel16(255, 255, 255));
        if (author)
            font->DrawTextCenteredAlt(author, middle, y0 + 643, back, RgbToPixel16(255, 255, 255));
    }
    // The field itself is changed: a progress of 100 is drawn, and kept, as 95.
    progress = std::clamp(progress, 0, 95);
    if (bar) {
        bar->value = progress;
        bar->percent = static_cast<uint32_t>(std::clamp(progress, 0, 100));
        bar->target = back;
        bar->Draw(0);
    }
    if (font && back && showStatus && statusText)
        font->DrawTextCenteredAlt(statusText, middle, y0 + 698, back, RgbToPixel16(208, 232, 248));
    const plat::Rect shown{0, y0 + 518, GetScreenWidth(), GetScreenHeight() - 1};
    PresentRect(shown);
    PresentRect(shown);
    return 0;
}
