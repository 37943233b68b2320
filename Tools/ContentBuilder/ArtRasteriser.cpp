#include "Tools/ContentBuilder/ArtRasteriser.h"

#include "Tools/ContentBuilder/ContentSources.h"
#include "Tools/ContentBuilder/SourceLines.h"

#include <cairo.h>
#include <librsvg/rsvg.h>

#include <cmath>
#include <cstring>
#include <regex>

namespace Content
{
struct ArtRasteriser::Parsed
{
    RsvgHandle* handle = nullptr;
    RsvgRectangle viewport{0, 0, 0, 0}; // the document's own size, in its user units

    ~Parsed()
    {
        if (handle != nullptr)
            g_object_unref(handle);
    }
};

namespace
{
// The line a parser message names ("... on line 12 ..."), or 0.
int32_t MessageLine(const std::string& message)
{
    static const std::regex kLine("line ([0-9]+)");
    std::smatch match;
    return std::regex_search(message, match, kLine) ? std::stoi(match[1]) : 0;
}

// Cairo's premultiplied native-endian ARGB words into straight RGBA bytes.
void ToStraightRGBA(cairo_surface_t* surface, ArtImage& image)
{
    cairo_surface_flush(surface);
    const uint8_t* data = cairo_image_surface_get_data(surface);
    const int stride = cairo_image_surface_get_stride(surface);
    image.rgba.resize(static_cast<size_t>(image.width) * image.height * 4);
    for (int32_t y = 0; y < image.height; ++y)
        for (int32_t x = 0; x < image.width; ++x)
        {
            uint32_t word;
            std::memcpy(&word, data + y * stride + x * 4, 4);
            const uint32_t alpha = word >> 24;
            uint8_t* out = image.rgba.data() + (static_cast<size_t>(y) * image.width + x) * 4;
            for (int channel = 0; channel < 3; ++channel)
            {
                const uint32_t value = (word >> (16 - channel * 8)) & 0xFF;
                out[channel] = alpha == 0 ? 0 : static_cast<uint8_t>(std::min<uint32_t>(255, (value * 255 + alpha / 2) / alpha));
            }
            out[3] = static_cast<uint8_t>(alpha);
        }
}
} // namespace

bool SaveArtImage(const ArtImage& image, const std::string& path)
{
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, image.width, image.height);
    uint8_t* data = cairo_image_surface_get_data(surface);
    const int stride = cairo_image_surface_get_stride(surface);
    for (int32_t y = 0; y < image.height; ++y)
        for (int32_t x = 0; x < image.width; ++x)
        {
            const uint8_t* in = image.rgba.data() + (static_cast<size_t>(y) * image.width + x) * 4;
            const uint32_t alpha = in[3];
            uint32_t word = alpha << 24;
            for (int channel = 0; channel < 3; ++channel)
                word |= ((in[channel] * alpha + 127) / 255) << (16 - channel * 8);
            std::memcpy(data + y * stride + x * 4, &word, 4);
        }
    cairo_surface_mark_dirty(surface);
    const bool written = cairo_surface_write_to_png(surface, path.c_str()) == CAIRO_STATUS_SUCCESS;
    cairo_surface_destroy(surface);
    return written;
}

ArtRasteriser::ArtRasteriser(const ArtLists& lists) : m_Lists(lists) {}

bool ArtRasteriser::AddSharedDrawings(const std::string& name, const std::string& what, std::string& svg, std::string& error)
{
    if (!m_SharedRead)
    {
        // Read and parsed once on its own, so that a fault in it is reported against its own lines.
        m_SharedRead = true;
        const std::filesystem::path path = std::filesystem::path(m_Lists.folder) / kSharedArtFile;
        std::string text;
        if (std::filesystem::exists(path))
        {
            Parsed* shared = nullptr;
            if (!ReadSourceFile(path, text, error) || !ApplyPalette(text, path.generic_string(), m_Lists.palette, m_Shared, error) ||
                !Parse(kSharedArtFile, what, shared, error))
            {
                m_SharedError = error;
                return false;
            }
            const size_t begin = m_Shared.find("<defs>"), end = m_Shared.rfind("</defs>");
            m_Shared = begin != std::string::npos && end != std::string::npos && end > begin
                           ? m_Shared.substr(begin, end + 7 - begin)
                           : std::string();
            // One line, so that the lines of the file it goes into keep their numbers.
            for (char& c : m_Shared)
                if (c == '\n' || c == '\r')
                    c = ' ';
        }
    }
    if (!m_SharedError.empty())
    {
        error = m_SharedError;
        return false;
    }
    if (name == (std::filesystem::path(m_Lists.folder) / kSharedArtFile).generic_string())
        return true;
    // Right after the root element's start tag.
    const size_t root = svg.find("<svg");
    const size_t open = root == std::string::npos ? std::string::npos : svg.find('>', root);
    if (open == std::string::npos)
    {
        error = name + ":1: the file has no <svg> element (" + what + ")";
        return false;
    }
    svg.insert(open + 1, m_Shared);
    return true;
}

ArtRasteriser::~ArtRasteriser() = default;

bool ArtRasteriser::Parse(const std::string& file, const std::string& what, Parsed*& parsed, std::string& error)
{
    if (const auto found = m_Files.find(file); found != m_Files.end())
    {
        parsed = found->second.get();
        return true;
    }
    const std::filesystem::path path = std::filesystem::path(m_Lists.folder) / file;
    const std::string name = path.generic_string();
    std::string text, coloured;
    if (!ReadSourceFile(path, text, error))
    {
        error += " (" + what + ")";
        return false;
    }
    if (!ApplyPalette(text, name, m_Lists.palette, coloured, error))
    {
        error += " (" + what + ")";
        return false;
    }
    if (!AddSharedDrawings(name, what, coloured, error))
        return false;
    // Read from memory with no base file, so that no other file is ever loaded: a drawing's
    // pixels depend on its own text, the palette and Shared.svg alone.
    GInputStream* stream = g_memory_input_stream_new_from_data(coloured.data(), static_cast<gssize>(coloured.size()), nullptr);
    GError* failure = nullptr;
    RsvgHandle* handle = rsvg_handle_new_from_stream_sync(stream, nullptr, RSVG_HANDLE_FLAGS_NONE, nullptr, &failure);
    g_object_unref(stream);
    if (handle == nullptr)
    {
        const std::string message = failure != nullptr ? failure->message : "it does not parse";
        if (failure != nullptr)
            g_error_free(failure);
        error = name + ":" + std::to_string(MessageLine(message)) + ": " + message + " (" + what + ")";
        return false;
    }
    auto entry = std::make_unique<Parsed>();
    entry->handle = handle;
    gboolean hasWidth = false, hasHeight = false, hasViewBox = false;
    RsvgLength width{}, height{};
    RsvgRectangle viewBox{};
    rsvg_handle_get_intrinsic_dimensions(handle, &hasWidth, &width, &hasHeight, &height, &hasViewBox, &viewBox);
    if (!hasViewBox || viewBox.width <= 0 || viewBox.height <= 0)
    {
        error = name + ":1: the drawing needs a viewBox (" + what + ")";
        return false;
    }
    entry->viewport = RsvgRectangle{0, 0, viewBox.width, viewBox.height};
    parsed = entry.get();
    m_Files.emplace(file, std::move(entry));
    return true;
}

bool ArtRasteriser::Draw(const ArtSource& source, int32_t width, int32_t height, const std::string& what, ArtImage& image,
                         std::string& error)
{
    Parsed* parsed = nullptr;
    if (!Parse(source.file, what, parsed, error))
        return false;
    image.width = width;
    image.height = height;
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height);
    cairo_t* cairo = cairo_create(surface);
    GError* failure = nullptr;
    bool drawn = false;
    if (source.element.empty())
    {
        const RsvgRectangle target{0, 0, static_cast<double>(width), static_cast<double>(height)};
        drawn = rsvg_handle_render_document(parsed->handle, cairo, &target, &failure);
    }
    else
    {
        const std::string id = "#" + source.element;
        RsvgRectangle ink{}, logical{};
        if (!rsvg_handle_has_sub(parsed->handle, id.c_str()) ||
            !rsvg_handle_get_geometry_for_layer(parsed->handle, id.c_str(), &parsed->viewport, &ink, &logical, &failure) ||
            logical.width <= 0 || logical.height <= 0)
        {
            if (failure != nullptr)
                g_error_free(failure);
            cairo_destroy(cairo);
            cairo_surface_destroy(surface);
            error = what + ": no element \"" + source.element + "\" with a size in " +
                    (std::filesystem::path(m_Lists.folder) / source.file).generic_string();
            return false;
        }
        cairo_scale(cairo, width / logical.width, height / logical.height);
        cairo_translate(cairo, -logical.x, -logical.y);
        drawn = rsvg_handle_render_layer(parsed->handle, cairo, id.c_str(), &parsed->viewport, &failure);
    }
    if (!drawn)
    {
        error = (std::filesystem::path(m_Lists.folder) / source.file).generic_string() + ":0: " +
                (failure != nullptr ? failure->message : "it cannot be drawn") + " (" + what + ")";
        if (failure != nullptr)
            g_error_free(failure);
        cairo_destroy(cairo);
        cairo_surface_destroy(surface);
        return false;
    }
    cairo_destroy(cairo);
    ToStraightRGBA(surface, image);
    cairo_surface_destroy(surface);
    return true;
}
} // namespace Content
