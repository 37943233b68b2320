#pragma once

#include <cstdint>

// Value types and constants of the interface, with the numbers Metal gives them.

using MTLPixelFormat = uint32_t;
constexpr MTLPixelFormat MTLPixelFormatInvalid = 0;
constexpr MTLPixelFormat MTLPixelFormatA8Unorm = 1;
constexpr MTLPixelFormat MTLPixelFormatR8Unorm = 10;
constexpr MTLPixelFormat MTLPixelFormatR8Unorm_sRGB = 11;
constexpr MTLPixelFormat MTLPixelFormatR16Unorm = 20;
constexpr MTLPixelFormat MTLPixelFormatR16Float = 25;
constexpr MTLPixelFormat MTLPixelFormatB5G6R5Unorm = 40;
constexpr MTLPixelFormat MTLPixelFormatA1BGR5Unorm = 41;
constexpr MTLPixelFormat MTLPixelFormatABGR4Unorm = 42;
constexpr MTLPixelFormat MTLPixelFormatBGR5A1Unorm = 43;
constexpr MTLPixelFormat MTLPixelFormatR32Uint = 53;
constexpr MTLPixelFormat MTLPixelFormatR32Float = 55;
constexpr MTLPixelFormat MTLPixelFormatRG16Float = 65;
constexpr MTLPixelFormat MTLPixelFormatRGBA8Unorm = 70;
constexpr MTLPixelFormat MTLPixelFormatRGBA8Unorm_sRGB = 71;
constexpr MTLPixelFormat MTLPixelFormatBGRA8Unorm = 80;
constexpr MTLPixelFormat MTLPixelFormatBGRA8Unorm_sRGB = 81;
constexpr MTLPixelFormat MTLPixelFormatRGB10A2Unorm = 90;
constexpr MTLPixelFormat MTLPixelFormatRG11B10Float = 92;
constexpr MTLPixelFormat MTLPixelFormatRG32Uint = 103;
constexpr MTLPixelFormat MTLPixelFormatRG32Float = 105;
constexpr MTLPixelFormat MTLPixelFormatRGBA16Float = 115;
constexpr MTLPixelFormat MTLPixelFormatRGBA32Uint = 123;
constexpr MTLPixelFormat MTLPixelFormatRGBA32Float = 125;
constexpr MTLPixelFormat MTLPixelFormatPVRTC_RGB_2BPP = 160;
constexpr MTLPixelFormat MTLPixelFormatPVRTC_RGBA_4BPP_sRGB = 167;
constexpr MTLPixelFormat MTLPixelFormatEAC_R11Unorm = 170;
constexpr MTLPixelFormat MTLPixelFormatEAC_RG11Unorm = 174;
constexpr MTLPixelFormat MTLPixelFormatEAC_RG11Snorm = 176;
constexpr MTLPixelFormat MTLPixelFormatEAC_RGBA8 = 178;
constexpr MTLPixelFormat MTLPixelFormatEAC_RGBA8_sRGB = 179;
constexpr MTLPixelFormat MTLPixelFormatETC2_RGB8 = 180;
constexpr MTLPixelFormat MTLPixelFormatETC2_RGB8A1_sRGB = 183;
constexpr MTLPixelFormat MTLPixelFormatDepth32Float = 252;
constexpr MTLPixelFormat MTLPixelFormatStencil8 = 253;
constexpr MTLPixelFormat MTLPixelFormatDepth24Unorm_Stencil8 = 255;

enum class MTLTextureType : uint32_t
{
    Type1D = 0,
    Type1DArray = 1,
    Type2D = 2,
    Type2DArray = 3,
    Type2DMultisample = 4,
    TypeCube = 5,
    Type3D = 7,
};

enum class MTLLoadAction : uint32_t
{
    DontCare = 0,
    Load = 1,
    Clear = 2,
};

enum class MTLStoreAction : uint32_t
{
    DontCare = 0,
    Store = 1,
    MultisampleResolve = 2,
};

enum class MTLSamplerMinMagFilter : uint32_t
{
    Nearest = 0,
    Linear = 1,
};

enum class MTLSamplerMipFilter : uint32_t
{
    NotMipmapped = 0,
    Nearest = 1,
    Linear = 2,
};

enum class MTLSamplerAddressMode : uint32_t
{
    ClampToEdge = 0,
    MirrorClampToEdge = 1,
    Repeat = 2,
};

enum class MTLPrimitiveType : uint32_t
{
    Point = 0,
    Line = 1,
    LineStrip = 2,
    Triangle = 3,
    TriangleStrip = 4,
};

enum class MTLIndexType : uint32_t
{
    UInt16 = 0,
    UInt32 = 1,
};

// The fixed-function values of the render and depth-stencil states, numbered as Metal numbers
// them.
enum class MTLCompareFunction : uint32_t
{
    Never = 0,
    Less = 1,
    Equal = 2,
    LessEqual = 3,
    Greater = 4,
    NotEqual = 5,
    GreaterEqual = 6,
    Always = 7,
};

enum class MTLStencilOperation : uint32_t
{
    Keep = 0,
    Zero = 1,
    Replace = 2,
    IncrementClamp = 3,
    DecrementClamp = 4,
    Invert = 5,
    IncrementWrap = 6,
    DecrementWrap = 7,
};

enum class MTLBlendFactor : uint32_t
{
    Zero = 0,
    One = 1,
    SourceColor = 2,
    OneMinusSourceColor = 3,
    SourceAlpha = 4,
    OneMinusSourceAlpha = 5,
    DestinationColor = 6,
    OneMinusDestinationColor = 7,
    DestinationAlpha = 8,
    OneMinusDestinationAlpha = 9,
    SourceAlphaSaturated = 10,
};

enum class MTLBlendOperation : uint32_t
{
    Add = 0,
    Subtract = 1,
    ReverseSubtract = 2,
    Min = 3,
    Max = 4,
};

enum class MTLCullMode : uint32_t
{
    None = 0,
    Front = 1,
    Back = 2,
};

enum class MTLWinding : uint32_t
{
    Clockwise = 0,
    CounterClockwise = 1,
};

enum class MTLTriangleFillMode : uint32_t
{
    Fill = 0,
    Lines = 1,
};

enum class MTLCommandBufferStatus : uint32_t
{
    NotEnqueued = 0,
    Enqueued = 1,
    Committed = 2,
    Scheduled = 3,
    Completed = 4,
    Error = 5,
};

struct MTLOrigin
{
    uint32_t x = 0, y = 0, z = 0;
};

struct MTLSize
{
    uint32_t width = 0, height = 0, depth = 0;
};

struct MTLRegion
{
    MTLOrigin origin;
    MTLSize size;
};

inline MTLRegion MTLRegionMake2D(uint32_t x, uint32_t y, uint32_t width, uint32_t height)
{
    return MTLRegion{{x, y, 0}, {width, height, 1}};
}

struct MTLViewport
{
    double originX = 0, originY = 0, width = 0, height = 0, znear = 0, zfar = 1;
};

struct MTLScissorRect
{
    uint32_t x = 0, y = 0, width = 0, height = 0;
};

struct MTLClearColor
{
    double red = 0, green = 0, blue = 0, alpha = 0;
};

// Bytes of one pixel, or of one block for compressed formats; 0 for unknown formats.
uint32_t MTLPixelFormatBytesPerBlock(MTLPixelFormat format);
// Block width and height in pixels (1 for uncompressed formats).
uint32_t MTLPixelFormatBlockWidth(MTLPixelFormat format);
uint32_t MTLPixelFormatBlockHeight(MTLPixelFormat format);
bool MTLPixelFormatIsPVRTC(MTLPixelFormat format);
bool MTLPixelFormatIsDepthOrStencil(MTLPixelFormat format);
// Bytes of one image of the format at the size (PVRTC keeps its minimum sizes).
uint64_t MTLPixelFormatImageBytes(MTLPixelFormat format, uint32_t width, uint32_t height);
