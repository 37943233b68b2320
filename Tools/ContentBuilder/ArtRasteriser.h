#pragma once
// The art's SVG sources drawn into pixels with librsvg and cairo (the tools only: the engine and
// the player link neither). A source is a whole drawing, fitted into the asked size, or one
// element of a sheet, whose geometry without strokes (its "logical" box, which a transparent
// cell rectangle in the element fixes) is mapped onto the asked size. Each file is read, given
// the palette's colours and the drawings of Shared.svg (its defs), and parsed once per
// rasteriser; the same sources draw the same bytes. librsvg loads no other file: a reference to
// another file would miss the palette, so drawings used by several sheets live in Shared.svg.
#include "Tools/ContentBuilder/ArtList.h"

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace Content
{
// Straight (not premultiplied) RGBA, rows from the top.
// The drawings every SVG of the art folder may use, below the art folder.
constexpr const char* kSharedArtFile = "Shared.svg";

struct ArtImage
{
    int32_t width = 0, height = 0;
    std::vector<uint8_t> rgba;
};

// Writes the image as a PNG file (cairo's writer), for looking at the art outside the game.
bool SaveArtImage(const ArtImage& image, const std::string& path);

class ArtRasteriser
{
public:
    explicit ArtRasteriser(const ArtLists& lists);
    ~ArtRasteriser();
    ArtRasteriser(const ArtRasteriser&) = delete;
    ArtRasteriser& operator=(const ArtRasteriser&) = delete;

    // Draws `source` at width x height. `what` names the entry for messages ("<list>:<line>:
    // sprite "x""). False with "<svg file>:<line>: <problem> (<what>)" for a file that does not
    // parse or names a colour the palette lacks, "<what>: ..." for an element the file lacks.
    bool Draw(const ArtSource& source, int32_t width, int32_t height, const std::string& what, ArtImage& image,
              std::string& error);

private:
    struct Parsed;
    bool Parse(const std::string& file, const std::string& what, Parsed*& parsed, std::string& error);
    bool AddSharedDrawings(const std::string& name, const std::string& what, std::string& svg, std::string& error);

    const ArtLists& m_Lists;
    std::map<std::string, std::unique_ptr<Parsed>> m_Files;
    bool m_SharedRead = false;
    std::string m_Shared, m_SharedError; // Shared.svg's defs, on one line
};
} // namespace Content
