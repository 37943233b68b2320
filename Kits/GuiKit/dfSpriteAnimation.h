#pragma once

#include "Kits/GuiKit/dfSprite.h"
#include "Kits/Lintra/LintraList.h"

// Plays a list of atlas sprites on a dfSprite over its length, forward or in reverse; it stops on
// the last frame it plays unless it loops. Time is unscaled, like the kit's tweens.
struct dfSpriteAnimation : KestoEngine::MonoBehaviour
{
    LINTRA_OBJECT(dfSpriteAnimation, KestoEngine::MonoBehaviour)

    LINTRA_DECLARE_FIELD(lintra::kFieldPublic, dfSprite*, target)
    LINTRA_DECLARE_FIELD(lintra::kFieldPublic, lintra::List<lintra::String*>*, frames)
    // Seconds for all frames.
    LINTRA_DECLARE_FIELD(lintra::kFieldPublic, float, length)
    LINTRA_DECLARE_FIELD(lintra::kFieldPublic, bool, loop)
    // Run state (not serialized).
    LINTRA_DECLARE_FIELD(lintra::kFieldPrivate, bool, isPlaying)
    LINTRA_DECLARE_FIELD(lintra::kFieldPrivate, bool, reverse)
    LINTRA_DECLARE_FIELD(lintra::kFieldPrivate, float, elapsed)

    void ctor();

    LINTRA_DECLARE_METHOD(lintra::kMethodPublic, void, AddFrame, lintra::String* spriteName)
    LINTRA_DECLARE_METHOD(lintra::kMethodPublic, void, PlayForward)
    LINTRA_DECLARE_METHOD(lintra::kMethodPublic, void, PlayReverse)
    LINTRA_DECLARE_METHOD(lintra::kMethodPublic, void, Stop)
    LINTRA_DECLARE_METHOD(lintra::kMethodPublic, bool, get_IsPlaying)
    // One step of `delta` seconds.
    LINTRA_DECLARE_METHOD(lintra::kMethodPublic, void, Advance, float delta)

    LINTRA_DECLARE_METHOD(lintra::kMethodPrivate, void, Update)

private:
    void ShowFrameAt(float progress);
};

void LinkSpriteAnimationClasses();
