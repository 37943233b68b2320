#pragma once

#include <cstdint>
#include <vector>

// Generated microscope views of stained tissue for the stand-in's subjects and question images:
// a bright field with a faint fibrous stroma, cells with membranes and nuclei in a blue-purple
// counterstain, and a share of them carrying the dataset's stain on its target (nucleus,
// membrane or cytoplasm) at the subject's strength. Colours come from optical densities, as
// light through stained tissue does, so a stronger stain is darker and more saturated.
namespace StandIn
{
enum class StainColour
{
    Brown,
    Red,
    Blue,
    Purple,
    Amber,
};

enum class StainTarget
{
    Nucleus,
    Membrane,
    Cytoplasm,
};

enum class CellShape
{
    Round,
    Oval,
    Long,
};

struct SlideLook
{
    uint64_t seed = 0;
    StainColour stain = StainColour::Brown;
    StainTarget target = StainTarget::Nucleus;
    // 0: no cell is stained; 1 weak, 2 moderate, 3 strong.
    int strength = 0;
    double stainedFraction = 0.5;
    int cellCount = 40;
    CellShape shape = CellShape::Round;
};

// RGB8 pixels, rows from the top.
struct SlideImage
{
    int width = 0;
    int height = 0;
    std::vector<uint8_t> rgb;
};

SlideImage RenderSlide(const SlideLook& look, int width, int height);

// Through the engine's own encoders.
std::vector<uint8_t> EncodeSlideJPEG(const SlideImage& image, int quality);
std::vector<uint8_t> EncodeSlidePNG(const SlideImage& image);
} // namespace StandIn
