#include "Tools/ServiceStandIn/StandInSlides.h"

#include "Runtime/Foundation/Utilities/DynamicArray.h"
#include "Runtime/Textures/Image/ImageView.h"
#include "Runtime/Textures/Image/TextureFormat.h"
#include "Runtime/Textures/JPEGCoding.h"
#include "Runtime/Textures/PNGCoding.h"
#include "Tools/ServiceStandIn/StandInRandom.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace StandIn
{
namespace
{
using Density = std::array<float, 3>;

// Optical density per unit of each dye in red, green and blue: what each absorbs.
constexpr Density kCounterstain = {0.65f, 0.70f, 0.29f};
constexpr Density kStroma = {0.05f, 0.35f, 0.15f};

Density StainAbsorbance(StainColour stain)
{
    switch (stain)
    {
    case StainColour::Brown: return {0.27f, 0.57f, 0.78f};
    case StainColour::Red: return {0.08f, 0.90f, 0.55f};
    case StainColour::Blue: return {0.85f, 0.45f, 0.12f};
    case StainColour::Purple: return {0.45f, 0.90f, 0.25f};
    case StainColour::Amber: return {0.08f, 0.35f, 0.95f};
    }
    return {0.0f, 0.0f, 0.0f};
}

// Dye on a stained cell's target by strength: none, weak, moderate, strong.
constexpr float kStainDensity[4] = {0.0f, 0.18f, 0.4f, 0.95f};
constexpr float kNucleusCounterstain = 0.5f;
constexpr float kCytoplasmCounterstain = 0.05f;
constexpr float kMembraneCounterstain = 0.12f;
// Where the membrane band starts, as a share of the cell's radius.
constexpr float kMembraneInner = 0.8f;
constexpr float kLn10 = 2.302585f;

float SmoothStep(float edge0, float edge1, float x)
{
    const float t = std::clamp((x - edge0) / (edge1 - edge0), 0.0f, 1.0f);
    return t * t * (3.0f - 2.0f * t);
}

// Smooth noise in [0, 1) over a lattice of the given cell size, from a seed, for points of
// the box given (outside it the lattice repeats). The lattice is made once: reading it is a
// blend of four table entries.
class ValueNoise
{
public:
    ValueNoise(uint64_t seed, float cellSize, float left, float top, float right, float bottom)
        : m_Scale(1.0f / cellSize)
    {
        m_Left = static_cast<int>(std::floor(std::min(left, right) * m_Scale)) - 1;
        m_Top = static_cast<int>(std::floor(std::min(top, bottom) * m_Scale)) - 1;
        m_Columns = static_cast<int>(std::ceil(std::max(left, right) * m_Scale)) - m_Left + 3;
        m_Rows = static_cast<int>(std::ceil(std::max(top, bottom) * m_Scale)) - m_Top + 3;
        StandInRandom random(seed);
        m_Lattice.resize(static_cast<size_t>(m_Columns) * static_cast<size_t>(m_Rows));
        for (float& value : m_Lattice)
            value = static_cast<float>(random.Unit());
    }

    float At(float x, float y) const
    {
        x *= m_Scale;
        y *= m_Scale;
        const float fx = std::floor(x);
        const float fy = std::floor(y);
        const int ix = Wrap(static_cast<int>(fx) - m_Left, m_Columns - 1);
        const int iy = Wrap(static_cast<int>(fy) - m_Top, m_Rows - 1);
        const float tx = SmoothStep(0.0f, 1.0f, x - fx);
        const float ty = SmoothStep(0.0f, 1.0f, y - fy);
        const float* row = m_Lattice.data() + static_cast<size_t>(iy) * static_cast<size_t>(m_Columns) + ix;
        const float* next = row + m_Columns;
        const float top = row[0] + (row[1] - row[0]) * tx;
        const float bottom = next[0] + (next[1] - next[0]) * tx;
        return top + (bottom - top) * ty;
    }

private:
    static int Wrap(int value, int count)
    {
        value %= count;
        return value < 0 ? value + count : value;
    }

    float m_Scale;
    int m_Left = 0;
    int m_Top = 0;
    int m_Columns = 0;
    int m_Rows = 0;
    std::vector<float> m_Lattice;
};

// An outline around a centre: an ellipse with a few gentle bulges.
struct Outline
{
    float x = 0.0f;
    float y = 0.0f;
    float radius = 1.0f;
    float aspect = 1.0f;
    float cosAngle = 1.0f;
    float sinAngle = 0.0f;
    float bulge[3] = {};

    // Distance from the centre as a share of the outline's radius in that direction; anything
    // above `beyond` is answered as it is, without the bulges.
    float Reach(float px, float py, float beyond = 1.0e9f) const
    {
        const float dx = px - x;
        const float dy = py - y;
        const float u = (dx * cosAngle + dy * sinAngle) * inverseLength;
        const float v = (-dx * sinAngle + dy * cosAngle) * inverseWidth;
        const float rho = std::sqrt(u * u + v * v);
        if (rho * (1.0f - bulgeSum) > beyond || rho < 1.0e-6f)
            return rho;
        // cos(k theta + phase) for k = 2, 3 and 5 from the powers of (u + iv) / rho.
        const float c1 = u / rho;
        const float s1 = v / rho;
        const float c2 = c1 * c1 - s1 * s1;
        const float s2 = 2.0f * c1 * s1;
        const float c3 = c2 * c1 - s2 * s1;
        const float s3 = c2 * s1 + s2 * c1;
        const float c5 = c3 * c2 - s3 * s2;
        const float s5 = c3 * s2 + s3 * c2;
        const float edge = 1.0f + bulge[0] * (c2 * cosPhase[0] - s2 * sinPhase[0]) +
                           bulge[1] * (c3 * cosPhase[1] - s3 * sinPhase[1]) +
                           bulge[2] * (c5 * cosPhase[2] - s5 * sinPhase[2]);
        return rho / edge;
    }

    float Extent() const { return radius * std::max(aspect, 1.0f) * (1.0f + bulgeSum) + 2.0f; }

    float inverseLength = 1.0f;
    float inverseWidth = 1.0f;
    float bulgeSum = 0.0f;
    float cosPhase[3] = {};
    float sinPhase[3] = {};
};

Outline MakeOutline(StandInRandom& random, float x, float y, float radius, float aspect, float angle, float roughness)
{
    Outline outline;
    outline.x = x;
    outline.y = y;
    outline.radius = radius;
    outline.aspect = aspect;
    outline.cosAngle = std::cos(angle);
    outline.sinAngle = std::sin(angle);
    outline.inverseLength = 1.0f / (radius * aspect);
    outline.inverseWidth = std::sqrt(aspect) / radius;
    for (int k = 0; k < 3; ++k)
    {
        outline.bulge[k] = static_cast<float>(random.Between(-roughness, roughness));
        const float phase = static_cast<float>(random.Between(0.0, 6.2831853));
        outline.cosPhase[k] = std::cos(phase);
        outline.sinPhase[k] = std::sin(phase);
        outline.bulgeSum += std::fabs(outline.bulge[k]);
    }
    return outline;
}

float ShapeAspect(CellShape shape, StandInRandom& random)
{
    switch (shape)
    {
    case CellShape::Round: return static_cast<float>(random.Between(1.0, 1.12));
    case CellShape::Oval: return static_cast<float>(random.Between(1.35, 1.6));
    case CellShape::Long: return static_cast<float>(random.Between(2.2, 2.8));
    }
    return 1.0f;
}

void AddDensity(std::vector<float>& field, size_t pixel, const Density& dye, float amount)
{
    field[pixel * 3 + 0] += dye[0] * amount;
    field[pixel * 3 + 1] += dye[1] * amount;
    field[pixel * 3 + 2] += dye[2] * amount;
}

void DrawCell(std::vector<float>& field, int width, int height, const Outline& cell, const Outline& nucleus,
              const ValueNoise& grain, const Density& stain, float stainDensity, StainTarget target)
{
    const float extent = cell.Extent();
    const int x0 = std::max(0, static_cast<int>(cell.x - extent));
    const int x1 = std::min(width - 1, static_cast<int>(cell.x + extent));
    const int y0 = std::max(0, static_cast<int>(cell.y - extent));
    const int y1 = std::min(height - 1, static_cast<int>(cell.y + extent));
    // One pixel of soft edge, whatever the cell's size.
    const float edge = 1.0f / std::max(cell.radius, 1.0f);
    const float nucleusEdge = 1.0f / std::max(nucleus.radius, 1.0f);
    for (int y = y0; y <= y1; ++y)
        for (int x = x0; x <= x1; ++x)
        {
            const float px = static_cast<float>(x) + 0.5f;
            const float py = static_cast<float>(y) + 0.5f;
            const float reach = cell.Reach(px, py, 1.0f + edge);
            if (reach > 1.0f + edge)
                continue;
            const size_t pixel = static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x);
            const float inside = 1.0f - SmoothStep(1.0f - edge, 1.0f + edge, reach);
            const float membrane = inside * SmoothStep(kMembraneInner - edge, kMembraneInner + edge, reach);
            const float nucleusReach = nucleus.Reach(px, py, 1.0f + nucleusEdge);
            const float inNucleus = 1.0f - SmoothStep(1.0f - nucleusEdge, 1.0f + nucleusEdge, nucleusReach);
            // Chromatin and granules: the dyes do not lie evenly.
            const float texture = 0.75f + 0.5f * grain.At(px, py);
            const float cytoplasm = inside * (1.0f - inNucleus);
            float nucleusCounterstain = kNucleusCounterstain;
            float nucleusStain = 0.0f;
            float membraneStain = 0.0f;
            float cytoplasmStain = 0.0f;
            switch (target)
            {
            case StainTarget::Nucleus:
                nucleusStain = stainDensity;
                cytoplasmStain = stainDensity * 0.08f;
                // The stain's dye takes the place of most of the blue.
                if (stainDensity > 0.0f)
                    nucleusCounterstain *= 0.15f;
                break;
            case StainTarget::Membrane:
                membraneStain = stainDensity;
                cytoplasmStain = stainDensity * 0.12f;
                break;
            case StainTarget::Cytoplasm:
                cytoplasmStain = stainDensity * 0.75f;
                membraneStain = stainDensity * 0.85f;
                break;
            }
            AddDensity(field, pixel, kCounterstain,
                       cytoplasm * kCytoplasmCounterstain + membrane * kMembraneCounterstain +
                           inNucleus * nucleusCounterstain * texture);
            const float stained =
                (cytoplasm * cytoplasmStain + membrane * membraneStain + inNucleus * nucleusStain) * texture;
            if (stained > 0.0f)
                AddDensity(field, pixel, stain, stained);
        }
}
} // namespace

SlideImage RenderSlide(const SlideLook& look, int width, int height)
{
    SlideImage image;
    image.width = std::max(width, 1);
    image.height = std::max(height, 1);
    width = image.width;
    height = image.height;
    const size_t pixels = static_cast<size_t>(width) * static_cast<size_t>(height);
    std::vector<float> density(pixels * 3, 0.0f);
    StandInRandom random(look.seed);

    // The stroma between the cells: faint pink fibres, long along the tissue's grain and thin
    // across it.
    const float fibreAngle = static_cast<float>(random.Between(0.0, 3.14159265));
    const float fibreCos = std::cos(fibreAngle);
    const float fibreSin = std::sin(fibreAngle);
    const float w = static_cast<float>(width);
    const float h = static_cast<float>(height);
    // The grain's coordinates: along it stretched twelve times, across it bent by a slow wave.
    constexpr float kStretch = 0.08f;
    constexpr float kBend = 30.0f;
    const float reach = w + h;
    const ValueNoise fibres(random.Next(), 4.0f, -reach * kStretch, -reach - kBend, reach * kStretch, reach + kBend);
    const ValueNoise bends(random.Next(), w / 3.0f, 0.0f, 0.0f, w, h);
    const ValueNoise patches(random.Next(), w / 5.0f, 0.0f, 0.0f, w, h);
    // The same slow patches make the lamp's light a little uneven.
    std::vector<float> unevenness(pixels);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
        {
            const float px = static_cast<float>(x);
            const float py = static_cast<float>(y);
            const float along = (px * fibreCos + py * fibreSin) * kStretch;
            const float across = -px * fibreSin + py * fibreCos + kBend * bends.At(px, py);
            const float strand = SmoothStep(0.55f, 0.9f, fibres.At(along, across));
            const size_t pixel = static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x);
            unevenness[pixel] = patches.At(px, py);
            AddDensity(density, pixel, kStroma, 0.03f + 0.05f * unevenness[pixel] + 0.08f * strand);
        }

    // Cells on a jittered grid with as many places as the look asks for.
    const int count = std::max(1, look.cellCount);
    const float aspectRatio = static_cast<float>(width) / static_cast<float>(height);
    const int columns = std::max(1, static_cast<int>(std::lround(std::sqrt(count * aspectRatio))));
    const int rows = std::max(1, (count + columns - 1) / columns);
    const float spacingX = static_cast<float>(width) / static_cast<float>(columns);
    const float spacingY = static_cast<float>(height) / static_cast<float>(rows);
    const float baseRadius = std::clamp(0.36f * std::min(spacingX, spacingY), 5.0f, 80.0f);
    const Density stain = StainAbsorbance(look.stain);
    const int strength = std::clamp(look.strength, 0, 3);
    std::vector<int> places(static_cast<size_t>(columns * rows));
    for (size_t i = 0; i < places.size(); ++i)
        places[i] = static_cast<int>(i);
    // Which places hold cells when the grid has more than asked for: a shuffle's first ones.
    for (size_t i = places.size(); i > 1; --i)
        std::swap(places[i - 1], places[static_cast<size_t>(random.Below(static_cast<int>(i)))]);
    places.resize(static_cast<size_t>(count));
    // The stained cells: a share of the places, at least one when the slide is stained at all.
    std::vector<bool> stained(places.size(), false);
    if (strength > 0)
    {
        const size_t share = std::clamp<size_t>(
            static_cast<size_t>(std::lround(look.stainedFraction * static_cast<double>(places.size()))), 1,
            places.size());
        std::fill_n(stained.begin(), share, true);
    }
    std::vector<std::pair<int, bool>> cells;
    for (size_t i = 0; i < places.size(); ++i)
        cells.emplace_back(places[i], stained[i]);
    std::sort(cells.begin(), cells.end());
    const ValueNoise grain(random.Next(), std::max(1.5f, baseRadius * 0.12f), 0.0f, 0.0f, w, h);
    for (const auto& [place, isStained] : cells)
    {
        const float cx = (static_cast<float>(place % columns) + 0.5f +
                          static_cast<float>(random.Between(-0.3, 0.3))) * spacingX;
        const float cy = (static_cast<float>(place / columns) + 0.5f +
                          static_cast<float>(random.Between(-0.3, 0.3))) * spacingY;
        const float aspect = ShapeAspect(look.shape, random);
        // Long cells lie roughly along the tissue's grain; others any way.
        const float angle = look.shape == CellShape::Long ? fibreAngle + static_cast<float>(random.Between(-0.4, 0.4))
                                                          : static_cast<float>(random.Between(0.0, 3.14159265));
        const float radius = baseRadius * static_cast<float>(random.Between(0.82, 1.12)) /
                             (look.shape == CellShape::Long ? 1.35f : 1.0f);
        const Outline cell = MakeOutline(random, cx, cy, radius, aspect, angle, 0.06f);
        const float offset = radius * 0.18f;
        const Outline nucleus =
            MakeOutline(random, cx + static_cast<float>(random.Between(-offset, offset)),
                        cy + static_cast<float>(random.Between(-offset, offset)),
                        radius * static_cast<float>(random.Between(0.36, 0.46)), std::sqrt(aspect), angle, 0.05f);
        const float stainDensity =
            isStained ? kStainDensity[strength] * static_cast<float>(random.Between(0.9, 1.1)) : 0.0f;
        DrawCell(density, width, height, cell, nucleus, grain, stain, stainDensity, look.target);
    }

    // Light through the densities, a slightly uneven lamp, and sensor grain.
    image.rgb.resize(pixels * 3);
    StandInRandom sensor(random.Next());
    const float halfWidth = 0.5f * static_cast<float>(width);
    const float halfHeight = 0.5f * static_cast<float>(height);
    static constexpr float kLight[3] = {0.965f, 0.945f, 0.955f};
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
        {
            const size_t pixel = static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x);
            const float dx = (static_cast<float>(x) - halfWidth) / halfWidth;
            const float dy = (static_cast<float>(y) - halfHeight) / halfHeight;
            const float light = (1.0f - 0.07f * (dx * dx + dy * dy)) *
                                (0.97f + 0.04f * unevenness[pixel]);
            const float noise = static_cast<float>(sensor.Between(-2.0, 2.0));
            for (int channel = 0; channel < 3; ++channel)
            {
                const float transmitted = kLight[channel] * light * std::exp(-kLn10 * density[pixel * 3 + channel]);
                image.rgb[pixel * 3 + static_cast<size_t>(channel)] =
                    static_cast<uint8_t>(std::clamp(transmitted * 255.0f + noise, 0.0f, 255.0f));
            }
        }
    return image;
}

namespace
{
// The encoders take texture rows, bottom row first.
std::vector<uint8_t> BottomRowsFirst(const SlideImage& image)
{
    const size_t row = static_cast<size_t>(image.width) * 3;
    std::vector<uint8_t> flipped(image.rgb.size());
    for (int y = 0; y < image.height; ++y)
        std::copy_n(image.rgb.data() + static_cast<size_t>(y) * row, row,
                    flipped.data() + static_cast<size_t>(image.height - 1 - y) * row);
    return flipped;
}

std::vector<uint8_t> Bytes(const DynamicArray<uint8_t>& encoded)
{
    return std::vector<uint8_t>(encoded.begin(), encoded.end());
}
} // namespace

std::vector<uint8_t> EncodeSlideJPEG(const SlideImage& image, int quality)
{
    std::vector<uint8_t> rows = BottomRowsFirst(image);
    const ImageView view(image.width, image.height, image.width * 3, kTexFormatRGB24, rows.data());
    DynamicArray<uint8_t> encoded(kMemTexture);
    if (!EncodeJPEG(view, encoded, quality))
        return {};
    return Bytes(encoded);
}

std::vector<uint8_t> EncodeSlidePNG(const SlideImage& image)
{
    std::vector<uint8_t> rows = BottomRowsFirst(image);
    const ImageView view(image.width, image.height, image.width * 3, kTexFormatRGB24, rows.data());
    DynamicArray<uint8_t> encoded(kMemTexture);
    if (!EncodePNG(view, encoded))
        return {};
    return Bytes(encoded);
}
} // namespace StandIn
