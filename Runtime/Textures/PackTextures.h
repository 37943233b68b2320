#pragma once

#include "Runtime/Foundation/Math/Rect.h"

class Texture2D;

// Packs textures into one atlas texture and answers, per input, the normalised rectangle it
// occupies. The atlas is a power of two from the total area, grown up to maxSize and then the
// inputs are shrunk until they fit. Inputs all of one block-compressed family keep that format
// and are copied block by block; otherwise pixels are blitted, scaled where needed, into an
// uncompressed atlas.
//
// Null inputs answer (0, 0, 0, 0) and take no space; a texture given twice is packed once. When
// apply is set the atlas gets its mip maps and is uploaded. Answers false, with the atlas and
// the rectangles of non-null inputs unchanged, when the inputs never fit.
bool PackTextures(Texture2D& atlas, int maxSize, int count, Texture2D* const* textures, Rectf* rects, int padding,
                  bool apply);

// The packing proper over distinct, non-null textures; creationFlags go to the atlas's
// InitTexture (keep-old-data when the atlas is not applied).
bool PackTexturesIntoAtlas(Texture2D& atlas, int maxSize, int count, Texture2D* const* textures, Rectf* rects,
                           int padding, int creationFlags);
