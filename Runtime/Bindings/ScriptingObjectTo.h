#pragma once

#include "Modules/Animator/Animator.h"
#include "Modules/Audio/AudioClip.h"
#include "Modules/Audio/AudioSource.h"
#include "Modules/Particles/ParticleSystem.h"
#include "Modules/Physics/PhysicsClasses.h"
#include "Modules/Physics2D/Collider2D.h"
#include "Modules/Terrain/TerrainCollider.h"
#include "Modules/Terrain/TerrainData.h"
#include "Runtime/Camera/Camera.h"
#include "Runtime/Camera/Light.h"
#include "Runtime/IMGUI/IMGUIClasses.h"
#include "Runtime/Renderers/Mesh.h"
#include "Runtime/Text/Fonts/FontClasses.h"
#include "Runtime/Textures/TextureClasses.h"
#include "Runtime/Mono/ScriptingBackend.h"
#include "Runtime/Mono/ScriptRuntimeClasses.h"
#include "Runtime/Objects/BareClasses.h"
#include "Runtime/Player/AssetBundle.h"
#include "Runtime/Renderers/BareRendererClasses.h"
#include "Runtime/Objects/Object.h"
#include "Runtime/Objects/ScriptingObjectConversion.h"
#include "Runtime/Shaders/Assets/Material.h"
#include "Runtime/Shaders/Assets/Shader.h"
#include "Runtime/UI/UIClasses.h"

#include <cstdint>

// The native object behind a managed wrapper, one member per engine class the bindings take:
// ScriptingObjectTo<Class> answers the object when the wrapper stands for a live object of
// that class or a derived one, else null; ScriptingObjectTo<Class>OrThrow raises
// System.NullReferenceException with an empty message instead. Missing means: a null
// reference, instance ID 0, an ID that resolves to nothing, or an object of another class (a
// cached pointer is class-tested too). The object model declares the members of Transform,
// the camera library Camera's and Light's, the renderers library Mesh's, Renderer's, MeshFilter's and
// LineRenderer's; the rest of the family is here, on the same steps
// (ScriptingObjectToObjectOfClass).

Object* ScriptingObjectToObject(ScriptingObject wrapper);
Object* ScriptingObjectToObjectOrThrow(ScriptingObject wrapper);
GameObject* ScriptingObjectToGameObject(ScriptingObject wrapper);
GameObject* ScriptingObjectToGameObjectOrThrow(ScriptingObject wrapper);
Component* ScriptingObjectToComponent(ScriptingObject wrapper);
Component* ScriptingObjectToComponentOrThrow(ScriptingObject wrapper);
Behaviour* ScriptingObjectToBehaviour(ScriptingObject wrapper);
Behaviour* ScriptingObjectToBehaviourOrThrow(ScriptingObject wrapper);
Texture* ScriptingObjectToTexture(ScriptingObject wrapper);
Texture* ScriptingObjectToTextureOrThrow(ScriptingObject wrapper);
Texture2D* ScriptingObjectToTexture2D(ScriptingObject wrapper);
Texture2D* ScriptingObjectToTexture2DOrThrow(ScriptingObject wrapper);
Material* ScriptingObjectToMaterial(ScriptingObject wrapper);
Material* ScriptingObjectToMaterialOrThrow(ScriptingObject wrapper);
Shader* ScriptingObjectToShader(ScriptingObject wrapper);
Shader* ScriptingObjectToShaderOrThrow(ScriptingObject wrapper);
TextAsset* ScriptingObjectToTextAsset(ScriptingObject wrapper);
TextAsset* ScriptingObjectToTextAssetOrThrow(ScriptingObject wrapper);
Collider2D* ScriptingObjectToCollider2D(ScriptingObject wrapper);
Collider2D* ScriptingObjectToCollider2DOrThrow(ScriptingObject wrapper);
Rigidbody* ScriptingObjectToRigidbody(ScriptingObject wrapper);
Rigidbody* ScriptingObjectToRigidbodyOrThrow(ScriptingObject wrapper);
Collider* ScriptingObjectToCollider(ScriptingObject wrapper);
Collider* ScriptingObjectToColliderOrThrow(ScriptingObject wrapper);
BoxCollider* ScriptingObjectToBoxCollider(ScriptingObject wrapper);
BoxCollider* ScriptingObjectToBoxColliderOrThrow(ScriptingObject wrapper);
AudioSource* ScriptingObjectToAudioSource(ScriptingObject wrapper);
AudioSource* ScriptingObjectToAudioSourceOrThrow(ScriptingObject wrapper);
AudioClip* ScriptingObjectToAudioClip(ScriptingObject wrapper);
AudioClip* ScriptingObjectToAudioClipOrThrow(ScriptingObject wrapper);
RenderTexture* ScriptingObjectToRenderTexture(ScriptingObject wrapper);
RenderTexture* ScriptingObjectToRenderTextureOrThrow(ScriptingObject wrapper);
GUILayer* ScriptingObjectToGUILayer(ScriptingObject wrapper);
GUILayer* ScriptingObjectToGUILayerOrThrow(ScriptingObject wrapper);
Animator* ScriptingObjectToAnimator(ScriptingObject wrapper);
Animator* ScriptingObjectToAnimatorOrThrow(ScriptingObject wrapper);
MonoBehaviour* ScriptingObjectToMonoBehaviour(ScriptingObject wrapper);
MonoBehaviour* ScriptingObjectToMonoBehaviourOrThrow(ScriptingObject wrapper);
Font* ScriptingObjectToFont(ScriptingObject wrapper);
Font* ScriptingObjectToFontOrThrow(ScriptingObject wrapper);
GUITexture* ScriptingObjectToGUITexture(ScriptingObject wrapper);
GUITexture* ScriptingObjectToGUITextureOrThrow(ScriptingObject wrapper);
GUIText* ScriptingObjectToGUIText(ScriptingObject wrapper);
GUIText* ScriptingObjectToGUITextOrThrow(ScriptingObject wrapper);
GUIElement* ScriptingObjectToGUIElement(ScriptingObject wrapper);
GUIElement* ScriptingObjectToGUIElementOrThrow(ScriptingObject wrapper);
AssetBundle* ScriptingObjectToAssetBundle(ScriptingObject wrapper);
AssetBundle* ScriptingObjectToAssetBundleOrThrow(ScriptingObject wrapper);
CharacterController* ScriptingObjectToCharacterController(ScriptingObject wrapper);
CharacterController* ScriptingObjectToCharacterControllerOrThrow(ScriptingObject wrapper);
TerrainCollider* ScriptingObjectToTerrainCollider(ScriptingObject wrapper);
TerrainCollider* ScriptingObjectToTerrainColliderOrThrow(ScriptingObject wrapper);
TerrainData* ScriptingObjectToTerrainData(ScriptingObject wrapper);
TerrainData* ScriptingObjectToTerrainDataOrThrow(ScriptingObject wrapper);
ParticleSystem* ScriptingObjectToParticleSystem(ScriptingObject wrapper);
ParticleSystem* ScriptingObjectToParticleSystemOrThrow(ScriptingObject wrapper);
SpriteRenderer* ScriptingObjectToSpriteRenderer(ScriptingObject wrapper);
SpriteRenderer* ScriptingObjectToSpriteRendererOrThrow(ScriptingObject wrapper);
Sprite* ScriptingObjectToSprite(ScriptingObject wrapper);
Sprite* ScriptingObjectToSpriteOrThrow(ScriptingObject wrapper);
CanvasRenderer* ScriptingObjectToCanvasRenderer(ScriptingObject wrapper);
CanvasRenderer* ScriptingObjectToCanvasRendererOrThrow(ScriptingObject wrapper);
Canvas* ScriptingObjectToCanvas(ScriptingObject wrapper);
Canvas* ScriptingObjectToCanvasOrThrow(ScriptingObject wrapper);
RectTransform* ScriptingObjectToRectTransform(ScriptingObject wrapper);
RectTransform* ScriptingObjectToRectTransformOrThrow(ScriptingObject wrapper);
CanvasGroup* ScriptingObjectToCanvasGroup(ScriptingObject wrapper);
CanvasGroup* ScriptingObjectToCanvasGroupOrThrow(ScriptingObject wrapper);

// The wrapper's instance ID without resolving it (0 for null), for bindings that store a
// persistent reference; a destroyed object's wrapper keeps answering its old ID.
int32_t ScriptingObjectToInstanceID(ScriptingObject wrapper);
// Alive: a cached native pointer, or an ID that resolves (loading if needed) to an object
// that is not a script component: a script component reached only by its ID counts as dead.
// The object model answers it (IsNativeObjectAlive), and equality of engine objects as
// scripts see it with CompareBaseObjects (Runtime/Objects/Object.h).
inline bool IsScriptingObjectAlive(ScriptingObject wrapper)
{
    return IsNativeObjectAlive(wrapper);
}
