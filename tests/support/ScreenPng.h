// Reads a written frame back: a 1024 x 768 PNG as RGB bytes, for the frame tests' golden checks.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include <png.h>

namespace qvtest {

/** False when the file is missing, unreadable or not a 1024 x 768 frame. */
inline bool ReadScreenPng(const std::string& path, std::vector<uint8_t>& rgb)
{
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&image, path.c_str()))
        return false;
    image.format = PNG_FORMAT_RGB;
    rgb.resize(PNG_IMAGE_SIZE(image));
    return png_image_finish_read(&image, nullptr, rgb.data(), 0, nullptr) && image.width == 1024 && image.height == 768;
}

}  // namespace qvtest
