#include "Runtime/Textures/PackTextures.h"

#include "Runtime/Foundation/Log/LogSink.h"
#include "Runtime/Gfx/GraphicsCaps.h"
#include "Runtime/Textures/AtlasNode.h"
#include "Runtime/Textures/Image/ImageBuffer.h"
#include "Runtime/Textures/Image/ImageOperations.h"
#include "Runtime/Textures/Image/ImageSize.h"
#include "Runtime/Textures/Image/TextureFormat.h"
#include "Runtime/Textures/Texture2D.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <numeric>
#include <string>
#include <vector>

namespace
{
constexpr int kMinimumAtlasSize = 8;
constexpr int kMaxShrinkAttempts = 100;
constexpr int kShrinkableSize = 5;
constexpr int kBlockSide = 4;

enum class CopyMode
{
    Pixels = 0,
    BlocksDXT1 = 1,
    BlocksDXT5 = 2,
};

struct PackingSize
{
    int width = 0;
    int height = 0;
};

int PowerOfTwoAtLeast(int64_t value)
{
    int64_t power = 1;
    while (power < value)
        power <<= 1;
    return static_cast<int>(std::min<int64_t>(power, INT32_MAX / 2 + 1));
}

// Halves a side beyond the atlas's maximum until it fits.
int ReducedSide(int side, int maxSize)
{
    if (side <= maxSize || side < kShrinkableSize)
        return side;
    int reduced = side;
    do
        reduced /= 2;
    while (reduced > maxSize && reduced > 9);
    return reduced;
}

bool IsSixteenBit(int format)
{
    return format == kTexFormatARGB4444 || format == kTexFormatRGBA4444;
}

int AtlasFormat(CopyMode mode, bool allSixteenBit)
{
    if (mode == CopyMode::BlocksDXT1)
        return kTexFormatDXT1;
    if (mode == CopyMode::BlocksDXT5)
        return kTexFormatDXT5;
    const GraphicsCaps& caps = GetGraphicsCaps();
    if (allSixteenBit && caps.supportsTextureFormat[kTexFormatARGB4444])
        return kTexFormatARGB4444;
    if (allSixteenBit && caps.supportsTextureFormat[kTexFormatRGBA4444])
        return kTexFormatRGBA4444;
    return kTexFormatARGB32;
}

void ReportUnreadable(const Texture2D& texture)
{
    const std::string message = "Could not read texture data for texture '" + texture.GetName() +
                                "'. Make sure that Read/Write access is enabled in the texture importer advanced settings\n";
    ReportLogMessage(message.c_str(), 0, __FILE__, __LINE__, kLogModeError, texture.GetInstanceID());
}

// The blocks of a level of a block-compressed texture, or null when the level lies beyond its data.
uint8_t* CompressedLevel(const Texture2D& texture, int level, int width, int height)
{
    const int format = texture.GetTextureFormat();
    const size_t offset = GetMipChainSize(texture.GetDataWidth(), texture.GetDataHeight(), format, level);
    const size_t bytes = GetTextureImageSize(width, height, format);
    if (texture.GetRawImageData() == nullptr || offset + bytes > static_cast<size_t>(texture.GetCompleteImageSize()))
        return nullptr;
    return texture.GetRawImageData() + offset;
}

// Copies the texture's levels block by block into the atlas at the node's corner; the blocks of
// a level can only be moved whole while its corner stays on the block grid.
void CopyBlocks(Texture2D& atlas, const Texture2D& texture, const AtlasNode& node)
{
    if (!texture.HasPixelData())
    {
        ReportUnreadable(texture);
        return;
    }
    const int atlasFormat = atlas.GetTextureFormat();
    const size_t blockBytes = atlasFormat == kTexFormatDXT1 ? 8 : 16;
    int x = static_cast<int>(node.x);
    int y = static_cast<int>(node.y);
    int w = static_cast<int>(node.width);
    int h = static_cast<int>(node.height);
    int textureWidth = texture.GetDataWidth();
    int textureHeight = texture.GetDataHeight();
    int atlasWidth = atlas.GetDataWidth();
    int atlasHeight = atlas.GetDataHeight();
    const int levels = std::min(texture.GetImageMipCount(), atlas.GetImageMipCount());
    for (int level = 0; level < levels; ++level)
    {
        const uint8_t* source = CompressedLevel(texture, level, textureWidth, textureHeight);
        uint8_t* destination = CompressedLevel(atlas, level, atlasWidth, atlasHeight);
        if (source == nullptr || destination == nullptr)
            return;
        const int blockColumns = (textureWidth + kBlockSide - 1) / kBlockSide;
        const int blockRows = (textureHeight + kBlockSide - 1) / kBlockSide;
        const int atlasColumns = (atlasWidth + kBlockSide - 1) / kBlockSide;
        const int atlasRows = (atlasHeight + kBlockSide - 1) / kBlockSide;
        // The packer keeps every texture inside the atlas; a level that would not fit is left out
        // rather than written past the atlas's pixels.
        if (x / kBlockSide + blockColumns > atlasColumns || y / kBlockSide + blockRows > atlasRows)
            return;
        uint8_t* target = destination +
                          (static_cast<size_t>(y / kBlockSide) * atlasWidth / kBlockSide + x / kBlockSide) * blockBytes;
        if (texture.GetTextureFormat() == atlasFormat)
            CopyCompressedBlocks(atlasFormat, source, textureWidth, textureHeight, target, atlasWidth,
                                 atlasHeight, false);
        else if (texture.GetTextureFormat() == kTexFormatDXT1 && atlasFormat == kTexFormatDXT5)
            ExpandDXT1BlocksToDXT5(source, textureWidth, textureHeight, target, atlasWidth);
        x /= 2;
        y /= 2;
        w /= 2;
        h /= 2;
        textureWidth = std::max(textureWidth / 2, kBlockSide);
        textureHeight = std::max(textureHeight / 2, kBlockSide);
        atlasWidth = std::max(atlasWidth / 2, kBlockSide);
        atlasHeight = std::max(atlasHeight / 2, kBlockSide);
        if (x % kBlockSide != 0 || y % kBlockSide != 0 || w < 2 * kBlockSide || h < 2 * kBlockSide)
            return;
    }
}

void BlitScaledOrCopied(const ImageView& destination, const ImageView& source)
{
    const bool sameSize = destination.GetWidth() == source.GetWidth() && destination.GetHeight() == source.GetHeight();
    BlitImage(destination, source, sameSize ? 0 : 2);
}

// Blits the texture's levels into the atlas, scaled to the packing size; compressed or
// unreadable levels go through an RGBA32 copy the texture extracts itself.
void CopyPixels(Texture2D& atlas, const Texture2D& texture, const AtlasNode& node, PackingSize size, int padding,
                ImageBuffer& scratch)
{
    int x = static_cast<int>(node.x);
    int y = static_cast<int>(node.y);
    int dw = std::min(std::max(static_cast<int>(node.width) - padding, 1), size.width);
    int dh = std::min(std::max(static_cast<int>(node.height) - padding, 1), size.height);
    const int levels = std::min(atlas.GetImageMipCount(), texture.GetImageMipCount());
    for (int level = 0; level < levels; ++level)
    {
        ImageView atlasLevel;
        if (!atlas.GetImageView(0, level, atlasLevel))
            return;
        const ImageView destination = atlasLevel.GetSubImage(x, y, dw, dh);
        ImageView source;
        if (texture.GetImageView(0, level, source) && !IsCompressedTextureFormat(source.GetFormat()))
        {
            BlitScaledOrCopied(destination, source);
        }
        else
        {
            scratch.Reallocate(size.width, size.height, kTexFormatRGBA32, true);
            ImageView extracted = scratch.GetView();
            if (texture.ExtractImage(extracted))
                BlitScaledOrCopied(destination, extracted);
        }
        x /= 2;
        y /= 2;
        dw /= 2;
        dh /= 2;
        size.width = std::max(size.width / 2, 1);
        size.height = std::max(size.height / 2, 1);
    }
}
} // namespace

bool PackTexturesIntoAtlas(Texture2D& atlas, int maxSize, int count, Texture2D* const* textures, Rectf* rects,
                           int padding, int creationFlags)
{
    if (count <= 0 || textures == nullptr || rects == nullptr)
        return false;
    maxSize = std::max(maxSize, kMinimumAtlasSize);

    std::vector<PackingSize> sizes(static_cast<size_t>(count));
    bool reduced = false;
    bool allDXT1 = true;
    bool allDXT = true;
    bool anyDXT5 = false;
    bool allSixteenBit = true;
    bool anyMipMaps = false;
    bool allMipMaps = true;
    for (int i = 0; i < count; ++i)
    {
        const Texture2D& texture = *textures[i];
        const int width = texture.GetDataWidth();
        const int height = texture.GetDataHeight();
        sizes[i] = {ReducedSide(width, maxSize), ReducedSide(height, maxSize)};
        reduced = reduced || sizes[i].width != width || sizes[i].height != height;
        const int format = texture.GetTextureFormat();
        allDXT1 = allDXT1 && format == kTexFormatDXT1;
        allDXT = allDXT && (format == kTexFormatDXT1 || format == kTexFormatDXT5);
        anyDXT5 = anyDXT5 || format == kTexFormatDXT5;
        allSixteenBit = allSixteenBit && IsSixteenBit(format);
        anyMipMaps = anyMipMaps || texture.HasMipMap();
        allMipMaps = allMipMaps && texture.HasMipMap();
    }
    CopyMode mode = allDXT1 ? CopyMode::BlocksDXT1 : (allDXT && anyDXT5 ? CopyMode::BlocksDXT5 : CopyMode::Pixels);
    if (reduced || anyMipMaps != allMipMaps)
        mode = CopyMode::Pixels;

    std::vector<int> order(static_cast<size_t>(count));
    std::iota(order.begin(), order.end(), 0);
    const auto area = [&sizes](int i) { return static_cast<int64_t>(sizes[i].width) * sizes[i].height; };
    std::stable_sort(order.begin(), order.end(), [&area](int a, int b) { return area(a) > area(b); });
    int64_t totalArea = 0;
    for (int i = 0; i < count; ++i)
        totalArea += area(i);

    int atlasWidth = std::min(maxSize, PowerOfTwoAtLeast(static_cast<int64_t>(std::sqrt(static_cast<double>(totalArea)))));
    int atlasHeight = std::min(maxSize, PowerOfTwoAtLeast(totalArea / atlasWidth));
    AtlasNode root;
    std::vector<AtlasNode*> nodes(static_cast<size_t>(count));
    int shrinkAttempts = 0;
    for (;;)
    {
        root.Reset();
        root.x = root.y = 0.0f;
        root.width = static_cast<float>(atlasWidth);
        root.height = static_cast<float>(atlasHeight);
        bool placedAll = true;
        for (const int i : order)
        {
            nodes[i] = root.Insert(mode != CopyMode::Pixels, sizes[i].width, sizes[i].height, padding);
            if (nodes[i] == nullptr)
            {
                placedAll = false;
                break;
            }
        }
        if (placedAll)
            break;
        if (atlasWidth == maxSize && atlasHeight == maxSize)
        {
            for (PackingSize& size : sizes)
            {
                if (size.width >= kShrinkableSize && size.height >= kShrinkableSize)
                {
                    size.width = size.width * 3 / 4;
                    size.height = size.height * 3 / 4;
                }
            }
            mode = CopyMode::Pixels;
            if (++shrinkAttempts == kMaxShrinkAttempts)
                return false;
        }
        // Growth stops at maxSize even when a script passes one that is not a power of two.
        else if (atlasWidth == maxSize)
            atlasHeight = std::min(atlasHeight * 2, maxSize);
        else if (atlasHeight == maxSize)
            atlasWidth = std::min(atlasWidth * 2, maxSize);
        else if (atlasWidth < atlasHeight)
            atlasWidth = std::min(atlasWidth * 2, maxSize);
        else
            atlasHeight = std::min(atlasHeight * 2, maxSize);
    }

    const int format = AtlasFormat(mode, allSixteenBit);
    const int flags = creationFlags | (anyMipMaps ? Texture2D::kMipMapFlag : 0);
    if (!atlas.InitTexture(atlasWidth, atlasHeight, format, flags, 1, 0))
        return false;
    if (uint8_t* pixels = atlas.GetRawImageData())
        std::memset(pixels, 0, static_cast<size_t>(atlas.GetCompleteImageSize()));

    const auto widthUnits = static_cast<float>(atlasWidth);
    const auto heightUnits = static_cast<float>(atlasHeight);
    for (int i = 0; i < count; ++i)
    {
        const float x = nodes[i]->x;
        const float y = nodes[i]->y;
        const float left = x / widthUnits;
        const float bottom = y / heightUnits;
        rects[i] = Rectf(left, bottom, (static_cast<float>(sizes[i].width) + x) / widthUnits - left,
                         (static_cast<float>(sizes[i].height) + y) / heightUnits - bottom);
    }

    ImageBuffer scratch;
    for (int i = 0; i < count; ++i)
    {
        if (mode != CopyMode::Pixels)
            CopyBlocks(atlas, *textures[i], *nodes[i]);
        else
            CopyPixels(atlas, *textures[i], *nodes[i], sizes[i], padding, scratch);
    }
    return true;
}

bool PackTextures(Texture2D& atlas, int maxSize, int count, Texture2D* const* textures, Rectf* rects, int padding,
                  bool apply)
{
    maxSize = std::min(maxSize, static_cast<int>(GetGraphicsCaps().maxTextureSize));
    std::vector<Texture2D*> distinct;
    std::vector<int> indices(static_cast<size_t>(std::max(count, 0)), -1);
    for (int i = 0; i < count; ++i)
    {
        Texture2D* texture = textures[i];
        if (texture == nullptr)
        {
            rects[i] = Rectf(0.0f, 0.0f, 0.0f, 0.0f);
            continue;
        }
        const auto found = std::find(distinct.begin(), distinct.end(), texture);
        indices[i] = static_cast<int>(found - distinct.begin());
        if (found == distinct.end())
            distinct.push_back(texture);
    }
    if (!distinct.empty())
    {
        std::vector<Rectf> packed(distinct.size());
        const int flags = apply ? 0 : Texture2D::kKeepOldDataFlag;
        if (!PackTexturesIntoAtlas(atlas, maxSize, static_cast<int>(distinct.size()), distinct.data(), packed.data(),
                                   padding, flags))
            return false;
        for (int i = 0; i < count; ++i)
        {
            if (indices[i] != -1)
                rects[i] = packed[static_cast<size_t>(indices[i])];
        }
    }
    if (apply)
    {
        if (!IsCompressedTextureFormat(atlas.GetTextureFormat()))
            atlas.RebuildMipMap();
        atlas.Awaken(AwakeMode::ManagerFromCode);
    }
    return true;
}
