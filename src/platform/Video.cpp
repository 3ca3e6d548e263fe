/*
 * Loads an AVI file whole, checks its structure once and then decodes frames on demand. Open walks
 * the top-level RIFF chunks; ReadHeaders picks the streams and their formats, and ReadMovie notes
 * where each frame lies and gathers the sound. NextFrame turns the noted bytes into RGB, so file_
 * has to stay loaded until Close.
 */
#include "platform/Video.h"

#include <cstdio>
#include <cstring>

#include "platform/Files.h"

namespace plat::video {
namespace {
// The top byte is made unsigned before the shift, as a value of 128 or more would otherwise run
// into the sign bit of an int.
uint32_t LE32(const uint8_t* p) { return p[0] | (p[1] << 8) | (p[2] << 16) | (uint32_t(p[3]) << 24); }
uint16_t LE16(const uint8_t* p) { return static_cast<uint16_t>(p[0] | (p[1] << 8)); }
bool Is(const uint8_t* p, const char* tag) { return std::memcmp(p, tag, 4) == 0; }
}  // namespace

// Drops all that was read so far, and returns false so that a parser can pass the refusal up in
// one statement.
bool VideoStream::Fail(const char* why)
{
    Close();
    error_ = why;
    return false;
}

void VideoStream::Close()
{
    file_.clear();
    frames_.clear();
    audio_.clear();
    width_ = height_ = 0;
    bits_ = 0;
    videoStream_ = audioStream_ = -1;
    streams_ = 0;
    next_ = 0;
    open_ = false;
}

bool VideoStream::Open(const char* gamePath)
{
    Close();
    // Close leaves the error text alone, which lets Fail's reason outlast it; a new attempt
    // therefore clears it here.
    error_.clear();
    const FileInfo info = GetFileInfo(gamePath);
    if (!info.exists || !info.regular)
        return Fail("no such file");
    // Twelve bytes hold the RIFF tag, its length and the form type, which are read below without
    // further checks.
    if (info.size < 12 || info.size > kMaxFileBytes)
        return Fail("not a video of a size the game plays");
    FILE* f = OpenFile(gamePath, "rb");
    if (!f)
        return Fail("cannot be read");
    file_.resize(static_cast<size_t>(info.size));
    const bool read = std::fread(file_.data(), 1, file_.size(), f) == file_.size();
    std::fclose(f);
    if (!read)
        return Fail("cannot be read");
    const uint8_t* d = file_.data();
    if (!Is(d, "RIFF") || !Is(d + 8, "AVI "))
        return Fail("not an AVI file");
    // The RIFF length leaves out its own 8-byte head. Taking the smaller value ignores bytes after
    // the declared end and keeps a cut-off file within what was loaded.
    const size_t end = std::min<size_t>(size_t(LE32(d + 4)) + 8, file_.size());
    bool movie = false;
    for (size_t at = 12; at + 8 <= end;) {
        const size_t length = LE32(d + at + 4);
        // The loop condition guarantees at + 8 <= end, so this subtraction cannot wrap, whereas
        // adding a huge length to at could.
        if (length > end - at - 8)
            return Fail("a chunk runs past the file");
        if (Is(d + at, "LIST") && length >= 4) {
            if (Is(d + at + 8, "hdrl") && !ReadHeaders(at + 12, at + 8 + length))
                return false;
            if (Is(d + at + 8, "movi")) {
                // ReadMovie needs the stream number, width and depth, so the header list must come
                // first.
                if (videoStream_ < 0)
                    return Fail("no video stream before the frames");
                if (!ReadMovie(at + 12, at + 8 + length, 0))
                    return false;
                movie = true;
            }
        }
        // Chunks are padded to an even length: one of 5 bytes takes 8 + 5 + 1 = 14.
        at += 8 + length + (length & 1);
    }
    if (!movie || frames_.empty())
        return Fail("no frames");
    open_ = true;
    return true;
}

bool VideoStream::ReadHeaders(size_t at, size_t end)
{
    const uint8_t* d = file_.data();
    while (at + 8 <= end) {
        const size_t length = LE32(d + at + 4);
        if (length > end - at - 8)
            return Fail("a header runs past its list");
        const uint8_t* body = d + at + 8;
        if (Is(d + at, "avih") && length >= 4) {
            frameMicroseconds_ = LE32(body);
        } else if (Is(d + at, "LIST") && length >= 4 && Is(body, "strl")) {
            // Every stream list gets a number, even of a kind not played, because the ids of the
            // movie chunks count them all.
            const int stream = streams_++;
            const uint8_t* header = nullptr;
            const uint8_t* format = nullptr;
            size_t headerLength = 0, formatLength = 0;
            for (size_t s = at + 12; s + 8 <= at + 8 + length;) {
                const size_t n = LE32(d + s + 4);
                if (n > at + 8 + length - s - 8)
                    return Fail("a stream header runs past its list");
                if (Is(d + s, "strh")) {
                    header = d + s + 8;
                    headerLength = n;
                } else if (Is(d + s, "strf")) {
                    format = d + s + 8;
                    formatLength = n;
                }
                s += 8 + n + (n & 1);
            }
            if (!header || headerLength < 8 || !format)
                return Fail("a stream without its header or format");
            // Only the first video stream and the first sound stream are taken; later ones are
            // passed over.
            if (Is(header, "vids") && videoStream_ < 0) {
                // The format is a BITMAPINFOHEADER of 40 bytes: width at 4, height at 8, depth at
                // 14, compression at 16, where 0 means plain RGB.
                if (formatLength < 40)
                    return Fail("a short frame format");
                const int32_t w = static_cast<int32_t>(LE32(format + 4));
                const int32_t h = static_cast<int32_t>(LE32(format + 8));
                const uint16_t bits = LE16(format + 14);
                if (LE32(format + 16) != 0)
                    return Fail("a compressed video stream");
                if (bits != 16 && bits != 24)
                    return Fail("frames of a depth the game does not play");
                // The range is checked before the sign is dropped, so -h cannot overflow and the
                // row and frame sizes stay small.
                if (w <= 0 || w > kMaxSide || h == 0 || h < -kMaxSide || h > kMaxSide)
                    return Fail("frames of a size the game does not play");
                width_ = w;
                height_ = h < 0 ? -h : h;
                // A positive height means the bottom row is stored first, a negative one the top
                // row.
                bottomUp_ = h > 0;
                bits_ = bits;
                videoStream_ = stream;
            } else if (Is(header, "auds") && audioStream_ < 0) {
                if (formatLength < 14)
                    return Fail("a short sound format");
                audioFormat_.channels = LE16(format + 2);
                audioFormat_.rate = LE32(format + 4);
                // The oldest form of the sound format ends before the sample size; 8 bits are
                // assumed then.
                audioFormat_.bitsPerSample = formatLength >= 16 ? LE16(format + 14) : 8;
                if (LE16(format) != 1)
                    return Fail("a compressed sound stream");
                if (!audio::IsPlayable(audioFormat_))
                    return Fail("a sound format the mixer does not play");
                audioStream_ = stream;
            }
        }
        at += 8 + length + (length & 1);
    }
    return true;
}

bool VideoStream::ReadMovie(size_t at, size_t end, int depth)
{
    const uint8_t* d = file_.data();
    // Rows are padded to 4 bytes: 5 pixels at 24 bits are 15 bytes, stored as 16. NextFrame must
    // use the same formula.
    const size_t stride = ((size_t(width_) * bits_ / 8) + 3) & ~size_t(3);
    while (at + 8 <= end) {
        const uint8_t* id = d + at;
        const size_t length = LE32(id + 4);
        if (length > end - at - 8)
            return Fail("a frame runs past the file");
        // Frames may be grouped in "rec " lists. Only one level is entered, which also bounds the
        // recursion.
        if (Is(id, "LIST") && length >= 4 && Is(id + 8, "rec ") && depth == 0) {
            if (!ReadMovie(at + 12, at + 8 + length, 1))
                return false;
        } else if (id[0] >= '0' && id[0] <= '9' && id[1] >= '0' && id[1] <= '9') {
            // The first two characters are the stream number in decimal, so "01wb" is sound of
            // stream 1.
            const int stream = (id[0] - '0') * 10 + (id[1] - '0');
            if (stream == videoStream_ && (id[2] == 'd' && (id[3] == 'b' || id[3] == 'c'))) {
                // An empty chunk repeats the last frame.
                if (length != 0 && length < stride * size_t(height_))
                    return Fail("a frame shorter than its size");
                frames_.push_back({at + 8, length});
            } else if (stream == audioStream_ && id[2] == 'w' && id[3] == 'b') {
                audio_.insert(audio_.end(), id + 8, id + 8 + length);
            }
        }
        at += 8 + length + (length & 1);
    }
    return true;
}

bool VideoStream::NextFrame(std::vector<uint8_t>& rgb)
{
    if (!open_ || next_ >= frames_.size())
        return false;
    const auto [offset, length] = frames_[next_++];
    rgb.resize(size_t(width_) * height_ * 3);
    // The buffer keeps what the caller passed in, so a repeat works only if the same vector comes
    // back each time. A new vector comes out black.
    if (length == 0)
        return true;
    const size_t stride = ((size_t(width_) * bits_ / 8) + 3) & ~size_t(3);
    for (int32_t y = 0; y < height_; ++y) {
        // With three rows stored bottom up, output row 0 reads stored row 2.
        const uint8_t* row = file_.data() + offset + stride * size_t(bottomUp_ ? height_ - 1 - y : y);
        uint8_t* out = rgb.data() + size_t(y) * width_ * 3;
        for (int32_t x = 0; x < width_; ++x, out += 3) {
            if (bits_ == 24) {
                // The file stores blue first.
                out[0] = row[3 * x + 2];
                out[1] = row[3 * x + 1];
                out[2] = row[3 * x];
            } else {
                const uint16_t p = LE16(row + 2 * x);
                const uint8_t r = (p >> 10) & 31, g = (p >> 5) & 31, b = p & 31;
                // The top bits are repeated at the bottom so that the full range is reached: 31
                // gives 248 | 7 = 255, and 16 gives 128 | 4 = 132.
                out[0] = static_cast<uint8_t>((r << 3) | (r >> 2));
                out[1] = static_cast<uint8_t>((g << 3) | (g >> 2));
                out[2] = static_cast<uint8_t>((b << 3) | (b >> 2));
            }
        }
    }
    return true;
}

}  // namespace plat::video
