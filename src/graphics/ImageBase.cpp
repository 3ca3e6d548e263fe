#include "graphics/ImageBase.h"

#include <cstdio>
#include <cstring>
#include <map>
#include <memory>

#include "engine/StartupSettings.h"
#include "platform/Files.h"

namespace {

constexpr int32_t kMaxSide = 16384;

std::map<std::string, std::unique_ptr<CImageBase>>& Cache()
{
    static std::map<std::string, std::unique_ptr<CImageBase>> cache;
    return cache;
}

uint32_t Le32(const uint8_t* p)
{
    return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}

FILE* OpenModFirst(const char* path)
{
    if (ModFolder[0]) {
        std::string modPath = std::string(ModFilePrefix) + path;
        if (FILE* f = plat::OpenFile(modPath.c_str(), "rb"))
            return f;
    }
    return plat::OpenFile(path, "rb");
}

}  // namespace

bool CImageBase::Load(const char* path)
{
    FILE* f = path ? OpenModFirst(path) : nullptr;
    if (!f)
        return false;
    uint8_t header[54];
    bool ok = std::fread(header, 1, sizeof header, f) == sizeof header && header[0] == 'B' && header[1] == 'M';
    int32_t w = 0, h = 0, bpp = 0;
    uint32_t offset = 0;
    if (ok) {
        offset = Le32(header + 10);
        w = static_cast<int32_t>(Le32(header + 18));
        h = static_cast<int32_t>(Le32(header + 22));
        bpp = header[28] | header[29] << 8;
        const uint32_t compression = Le32(header + 30);
        ok = compression == 0 && (bpp == 8 || bpp == 16 || bpp == 24) && w > 0 && w <= kMaxSide && h != 0 &&
             h >= -kMaxSide && h <= kMaxSide;
    }
    std::vector<uint8_t> table;
    if (ok && bpp == 8) {
        table.resize(1024);
        const uint32_t headerSize = Le32(header + 14);
        ok = headerSize >= 40 && headerSize < 1024 && std::fseek(f, long(14 + headerSize), SEEK_SET) == 0;
        if (ok) {
            size_t n = std::fread(table.data(), 1, table.size(), f);
            table.resize(n - n % 4);
        }
    }
    const bool bottomUp = h > 0;
    const int32_t rows = bottomUp ? h : -h;
    const size_t rowBytes = size_t(w) * size_t(bpp / 8);
    const size_t stride = (rowBytes + 3) & ~size_t(3);
    std::vector<uint8_t> data;
    if (ok) {
        data.resize(rowBytes * size_t(rows));
        ok = std::fseek(f, long(offset), SEEK_SET) == 0;
        std::vector<uint8_t> row(stride);
        for (int32_t y = 0; ok && y < rows; ++y) {
            ok = std::fread(row.data(), 1, stride, f) == stride;
            const int32_t target = bottomUp ? rows - 1 - y : y;
            if (ok)
                std::memcpy(data.data() + size_t(target) * rowBytes, row.data(), rowBytes);
        }
    }
    std::fclose(f);
    if (!ok)
        return false;
    name = path;
    width = w;
    height = rows;
    bits = bpp;
    pixels = std::move(data);
    colours = std::move(table);
    dummy = false;
    return true;
}

CImageBase* CImageBase::GetDummy()
{
    auto& cache = Cache();
    auto it = cache.find("\x01dummy");
    if (it != cache.end())
        return it->second.get();
    auto image = std::make_unique<CImageBase>();
    if (!image->Load("gfx\\dummy.bmp"))
        image->name = "gfx\\dummy.bmp";
    image->dummy = true;
    return cache.emplace("\x01dummy", std::move(image)).first->second.get();
}

CImageBase* CImageBase::Get(const char* path)
{
    if (!path || !*path)
        return GetDummy();
    auto& cache = Cache();
    auto it = cache.find(path);
    if (it != cache.end())
        return it->second ? it->second.get() : GetDummy();
    auto image = std::make_unique<CImageBase>();
    if (!image->Load(path)) {
        cache.emplace(path, nullptr);  // remembered, so a missing file is looked for once
        return GetDummy();
    }
    return cache.emplace(path, std::move(image)).first->second.get();
}

void CImageBase::FreeAll() { Cache().clear(); }
