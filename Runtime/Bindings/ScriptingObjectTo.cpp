#include "Runtime/Bindings/ScriptingObjectTo.h"

#include "Runtime/Objects/PPtr.h"


Object* ScriptingObjectToObject(ScriptingObject wrapper)
{
    return ScriptingObjectTo<Object>(wrapper);
}

Object* ScriptingObjectToObjectOrThrow(ScriptingObject wrapper)
{
    return ScriptingObjectToOrThrow<Object>(wrapper);
}

GameObject* ScriptingObjectToGameObject(ScriptingObject wrapper)
{
    return ScriptingObjectTo<GameObject>(wrapper);
}

GameObject* ScriptingObjectToGameObjectOrThrow(ScriptingObject wrapper)
{
    return ScriptingObjectToOrThrow<GameObject>(wrapper);
}

Component* ScriptingObjectToComponent(ScriptingObject wrapper)
{
    return ScriptingObjectTo<Component>(wrapper);
}

Component* ScriptingObjectToComponentOrThrow(ScriptingObject wrapper)
{
    return ScriptingObjectToOrThrow<Component>(wrapper);
}

Behaviour* ScriptingObjectToBehaviour(ScriptingObject wrapper)
{
    return ScriptingObjectTo<Behaviour>(wrapper);
}

Behaviour* ScriptingObjectToBehaviourOrThrow(ScriptingObject wrapper)
{
    return ScriptingObjectToOrThrow<Behaviour>(wrapper);
}

Texture* ScriptingObjectToTexture(ScriptingObject wrapper)
{
    return ScriptingObjectTo<Texture>(wrapper);
}

Texture* ScriptingObjectToTextureOrThrow(ScriptingObject wrapper)
{
    return ScriptingObjectToOrThrow<Texture>(wrapper);
}

Texture2D* ScriptingObjectToTexture2D(ScriptingObject wrapper)
{
    return ScriptingObjectTo<Texture2D>(wrapper);
}

Texture2D* ScriptingObjectToTexture2DOrThrow(ScriptingObject wrapper)
{
    return ScriptingObjectToOrThrow<Texture2D>(wrapper);
}

Material* ScriptingObjectToMaterial(ScriptingObject wrapper)
{
    return ScriptingObjectTo<Material>(wrapper);
}

Material* ScriptingObjectToMaterialOrThrow(ScriptingObject wrapper)
{
    return ScriptingObjectToOrThrow<Material>(wrapper);
}

Shader* ScriptingObjectToShader(ScriptingObject wrapper)
{
    return ScriptingObjectTo<Shader>(wrapper);
}

Shader* ScriptingObjectToShaderOrThrow(ScriptingObject wrapper)
{
    return ScriptingObjectToOrThrow<Shader>(wrapper);
}

TextAsset* ScriptingObjectToTextAsset(ScriptingObject wrapper)
{
    return ScriptingObjectTo<TextAsset>(wrapper);
}

TextAsset* ScriptingObjectToTextAssetOrThrow(ScriptingObject wrapper)
{
    return ScriptingObjectToOrThrow<TextAsset>(wrapper);
}

Collider2D* ScriptingObjectToCollider2D(ScriptingObject wrapper)
{
    return ScriptingObjectTo<Collider2D>(wrapper);
}

Collider2D* ScriptingObjectToCollider2DOrThrow(ScriptingObject wrapper)
{
    return ScriptingObjectToOrThrow<Collider2D>(wrapper);
}

Rigidbody* ScriptingObjectToRigidbody(ScriptingObject wrapper)
{
    return ScriptingObjectTo<Rigidbody>(wrapper);
}

Rigidbody* ScriptingObjectToRigidbodyOrThrow(ScriptingObject wrapper)
{
    return ScriptingObjectToOrThrow<Rigidbody>(wrapper);
}

Collider* ScriptingObjectToCollider(ScriptingObject wrapper)
{
    return ScriptingObjectTo<Collider>(wrapper);
}

Collider* ScriptingObjectToColliderOrThrow(ScriptingObject wrapper)
{
    return ScriptingObjectToOrThrow<Collider>(wrapper);
}

BoxCollider* ScriptingObjectToBoxCollider(ScriptingObject wrapper)
{
    return ScriptingObjectTo<BoxCollider>(wrapper);
}

BoxCollider* ScriptingObjectToBoxColliderOrThrow(ScriptingObject wrapper)
{
    return ScriptingObjectToOrThrow<BoxCollider>(wrapper);
}

AudioSource* ScriptingObjectToAudioSource(ScriptingObject wrapper)
{
    return ScriptingObjectTo<AudioSource>(wrapper);
}

AudioSource* ScriptingObjectToAudioSourceOrThrow(ScriptingObject wrapper)
{
    return ScriptingObjectToOrThrow<AudioSource>(wrapper);
}

AudioClip* ScriptingObjectToAudioClip(ScriptingObject wrapper)
{
    return ScriptingObjectTo<AudioClip>(wrapper);
}

AudioClip* ScriptingObjectToAudioClipOrThrow(ScriptingObject wrapper)
{
    return ScriptingObjectToOrThrow<AudioClip>(wrapper);
}

RenderTexture* ScriptingObjectToRenderTexture(ScriptingObject wrapper)
{
    return ScriptingObjectTo<RenderTexture>(wrapper);
}

RenderTexture* ScriptingObjectToRenderTextureOrThrow(ScriptingObject wrapper)
{
    return ScriptingObjectToOrThrow<RenderTexture>(wrapper);
}

GUILayer* ScriptingObjectToGUILayer(ScriptingObject wrapper)
{
    return ScriptingObjectTo<GUILayer>(wrapper);
}

GUILayer* ScriptingObjectToGUILayerOrThrow(ScriptingObject wrapper)
{
    return ScriptingObjectToOrThrow<GUILayer>(wrapper);
}

Animator* ScriptingObjectToAnimator(ScriptingObject wrapper)
{
    return ScriptingObjectTo<Animator>(wrapper);
}

Animator* ScriptingObjectToAnimatorOrThrow(ScriptingObject wrapper)
{
    return ScriptingObjectToOrThrow<Animator>(wrapper);
}

MonoBehaviour* ScriptingObjectToMonoBehaviour(ScriptingObject wrapper)
{
    return ScriptingObjectTo<MonoBehaviour>(wrapper);
}

MonoBehaviour* ScriptingObjectToMonoBehaviourOrThrow(ScriptingObject wrapper)
{
    return ScriptingObjectToOrThrow<MonoBehaviour>(wrapper);
}

Font* ScriptingObjectToFont(ScriptingObject wrapper)
{
    return ScriptingObjectTo<Font>(wrapper);
}

Font* ScriptingObjectToFontOrThrow(ScriptingObject wrapper)
{
    return ScriptingObjectToOrThrow<Font>(wrapper);
}

GUITexture* ScriptingObjectToGUITexture(ScriptingObject wrapper)
{
    return ScriptingObjectTo<GUITexture>(wrapper);
}

GUITexture* ScriptingObjectToGUITextureOrThrow(ScriptingObject wrapper)
{
    return ScriptingObjectToOrThrow<GUITexture>(wrapper);
}

GUIText* ScriptingObjectToGUIText(ScriptingObject wrapper)
{
    return ScriptingObjectTo<GUIText>(wrapper);
}

GUIText* ScriptingObjectToGUITextOrThrow(ScriptingObject wrapper)
{
    return ScriptingObjectToOrThrow<GUIText>(wrapper);
}

GUIElement* ScriptingObjectToGUIElement(ScriptingObject wrapper)
{
    return ScriptingObjectTo<GUIElement>(wrapper);
}

GUIElement* ScriptingObjectToGUIElementOrThrow(ScriptingObject wrapper)
{
    return ScriptingObjectToOrThrow<GUIElement>(wrapper);
}

AssetBundle* ScriptingObjectToAssetBundle(ScriptingObject wrapper)
{
    return ScriptingObjectTo<AssetBundle>(wrapper);
}

AssetBundle* ScriptingObjectToAssetBundleOrThrow(ScriptingObject wrapper)
{
    return ScriptingObjectToOrThrow<AssetBundle>(wrapper);
}

CharacterController* ScriptingObjectToCharacterController(ScriptingObject wrapper)
{
    return ScriptingObjectTo<CharacterController>(wrapper);
}

CharacterController* ScriptingObjectToCharacterControllerOrThrow(ScriptingObject wrapper)
{
    return ScriptingObjectToOrThrow<CharacterController>(wrapper);
}

TerrainCollider* ScriptingObjectToTerrainCollider(ScriptingObject wrapper)
{
    return ScriptingObjectTo<TerrainCollider>(wrapper);
}

TerrainCollider* ScriptingObjectToTerrainColliderOrThrow(ScriptingObject wrapper)
{
    return ScriptingObjectToOrThrow<TerrainCollider>(wrapper);
}

TerrainData* ScriptingObjectToTerrainData(ScriptingObject wrapper)
{
    return ScriptingObjectTo<TerrainData>(wrapper);
}

TerrainData* ScriptingObjectToTerrainDataOrThrow(ScriptingObject wrapper)
{
    return ScriptingObjectToOrThrow<TerrainData>(wrapper);
}

ParticleSystem* ScriptingObjectToParticleSystem(ScriptingObject wrapper)
{
    return ScriptingObjectTo<ParticleSystem>(wrapper);
}

ParticleSystem* ScriptingObjectToParticleSystemOrThrow(ScriptingObject wrapper)
{
    return ScriptingObjectToOrThrow<ParticleSystem>(wrapper);
}

SpriteRenderer* ScriptingObjectToSpriteRenderer(ScriptingObject wrapper)
{
    return ScriptingObjectTo<SpriteRenderer>(wrapper);
}

SpriteRenderer* ScriptingObjectToSpriteRendererOrThrow(ScriptingObject wrapper)
{
    return ScriptingObjectToOrThrow<SpriteRenderer>(wrapper);
}

Sprite* ScriptingObjectToSprite(ScriptingObject wrapper)
{
    return ScriptingObjectTo<Sprite>(wrapper);
}

Sprite* ScriptingObjectToSpriteOrThrow(ScriptingObject wrapper)
{
    return ScriptingObjectToOrThrow<Sprite>(wrapper);
}

CanvasRenderer* ScriptingObjectToCanvasRenderer(ScriptingObject wrapper)
{
    return ScriptingObjectTo<CanvasRenderer>(wrapper);
}

CanvasRenderer* ScriptingObjectToCanvasRendererOrThrow(ScriptingObject wrapper)
{
    return ScriptingObjectToOrThrow<CanvasRenderer>(wrapper);
}

Canvas* ScriptingObjectToCanvas(ScriptingObject wrapper)
{
    return ScriptingObjectTo<Canvas>(wrapper);
}

Canvas* ScriptingObjectToCanvasOrThrow(ScriptingObject wrapper)
{
    return ScriptingObjectToOrThrow<Canvas>(wrapper);
}

RectTransform* ScriptingObjectToRectTransform(ScriptingObject wrapper)
{
    return ScriptingObjectTo<RectTransform>(wrapper);
}

RectTransform* ScriptingObjectToRectTransformOrThrow(ScriptingObject wrapper)
{
    return ScriptingObjectToOrThrow<RectTransform>(wrapper);
}

CanvasGroup* ScriptingObjectToCanvasGroup(ScriptingObject wrapper)
{
    return ScriptingObjectTo<CanvasGroup>(wrapper);
}

CanvasGroup* ScriptingObjectToCanvasGroupOrThrow(ScriptingObject wrapper)
{
    return ScriptingObjectToOrThrow<CanvasGroup>(wrapper);
}

int32_t ScriptingObjectToInstanceID(ScriptingObject wrapper)
{
    return wrapper != nullptr ? ScriptingObjectGetInstanceID(wrapper) : 0;
}
