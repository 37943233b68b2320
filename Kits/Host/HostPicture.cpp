#include "Kits/Host/HostPicture.h"

#include <png.h>

#include <fstream>
#include <iterator>

std::shared_ptr<HostPicture> HostDecodePNGPicture(const uint8_t* bytes, size_t size, std::string& error)
{
    png_image reader{};
    reader.version = PNG_IMAGE_VERSION;
    if (bytes == nullptr || size == 0 || !png_image_begin_read_from_memory(&reader, bytes, size))
    {
        error = bytes == nullptr || size == 0 ? "no bytes" : reader.message;
        return nullptr;
    }
    if (reader.width == 0 || reader.height == 0 || reader.width > kHostPictureMaxSide ||
        reader.height > kHostPictureMaxSide)
    {
        png_image_free(&reader);
        error = "the picture is " + std::to_string(reader.width) + "x" + std::to_string(reader.height) +
                ", more than " + std::to_string(kHostPictureMaxSide) + " on a side or empty";
        return nullptr;
    }
    reader.format = PNG_FORMAT_RGBA;
    auto image = std::make_shared<HostPicture>();
    image->width = static_cast<int>(reader.width);
    image->height = static_cast<int>(reader.height);
    image->rgba.assign(PNG_IMAGE_SIZE(reader), 0);
    if (!png_image_finish_read(&reader, nullptr, image->rgba.data(), 0, nullptr))
    {
        error = reader.message;
        png_image_free(&reader);
        return nullptr;
    }
    return image;
}

std::shared_ptr<HostPicture> HostLoadPNGPicture(const std::string& path, std::string& error)
{
    std::ifstream file(path, std::ios::binary);
    if (!file)
    {
        error = "cannot open " + path;
        return nullptr;
    }
    const std::vector<uint8_t> bytes{std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
    std::shared_ptr<HostPicture> image = HostDecodePNGPicture(bytes.data(), bytes.size(), error);
    // "name@2x.png" is drawn at two pixels per point.
    const size_t at = path.rfind('@');
    if (image != nullptr && at != std::string::npos && at + 2 < path.size() && path[at + 2] == 'x' &&
        path[at + 1] >= '1' && path[at + 1] <= '9')
        image->scale = path[at + 1] - '0';
    return image;
}
