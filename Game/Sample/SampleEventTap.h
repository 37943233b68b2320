#pragma once

// The sample UI's event system: an "Event System" object with a touch input module, a graphic
// raycaster on the canvas and a clear "Tap Image" over the gallery's sliced image whose event
// trigger logs each pointer event it hears.
namespace KestoEngine
{
struct Transform;
}

namespace KestoEngine::UI
{
struct Image;
}

namespace Sample
{
// `gallery` is the gallery panel directly under the canvas; `over` the image the tap target covers.
void AddSampleEventTap(KestoEngine::UI::Image* gallery, KestoEngine::UI::Image* over);
} // namespace Sample
