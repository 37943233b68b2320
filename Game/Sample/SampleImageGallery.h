#pragma once

#include "UI/Core/Image.h"

// The sample's images: a dark panel at the bottom of the overlay canvas holding the frame
// sprite sliced, tiled and radially filled, and a mask window whose child slides across it, so
// that the mask clips it at the window's edges. It builds them when it wakes from the sprite
// the data keeps among its resources, and logs the window's stencil material once.
namespace Sample
{
struct ImageGallery : KestoEngine::UI::Image
{
    LINTRA_OBJECT(ImageGallery, KestoEngine::UI::Image)

    int32_t m_Updates;
    KestoEngine::UI::Image* m_Mover;

    void Awake() override;
    LINTRA_DECLARE_METHOD(lintra::kMethodPrivate, void, Update)

    KestoEngine::UI::Image* AddImage(const char* name, KestoEngine::Transform* parent, KestoEngine::Vector2 position,
                                     KestoEngine::Vector2 size);
};

// The resource path of the frame sprite, its size in pixels and its border on every side.
inline constexpr const char* kSampleFrameSpritePath = "sample ui frame";
inline constexpr int kSampleFrameSpritePixels = 24;
inline constexpr float kSampleFrameSpriteBorder = 6.0f;
// The panel, in canvas units, centred at the bottom of the canvas.
inline constexpr float kSampleGalleryWidth = 440.0f;
inline constexpr float kSampleGalleryHeight = 100.0f;
inline constexpr float kSampleGalleryInset = 16.0f;
// How far the masked child moves each frame.
inline constexpr float kSampleGalleryMoverStep = 12.0f;

// Named by RegisterSample so that this file's registrations are linked in.
void LinkSampleImageGallery();
} // namespace Sample
