#include "ScriptingAPI/ScriptingAPIRegistration.h"

#include "Kits/Lintra/LintraKeepLinked.h"
#include "ScriptingAPI/Animation/Animation.h"
#include "ScriptingAPI/Animation/AnimationEvent.h"
#include "ScriptingAPI/Animation/AnimationState.h"
#include "ScriptingAPI/Animator/Animator.h"
#include "ScriptingAPI/Math/AnimationCurve.h"
#include "ScriptingAPI/Math/Bounds.h"
#include "ScriptingAPI/Math/Gradient.h"
#include "ScriptingAPI/Math/Color.h"
#include "ScriptingAPI/Math/Color32.h"
#include "ScriptingAPI/Math/LayerMask.h"
#include "ScriptingAPI/Math/Mathf.h"
#include "ScriptingAPI/Math/Matrix4x4.h"
#include "ScriptingAPI/Math/Plane.h"
#include "ScriptingAPI/Math/Quaternion.h"
#include "ScriptingAPI/Math/Ray.h"
#include "ScriptingAPI/Math/Rect.h"
#include "ScriptingAPI/Math/Vector2.h"
#include "ScriptingAPI/Math/Vector3.h"
#include "ScriptingAPI/Math/Vector4.h"
#include "ScriptingAPI/Application/Application.h"
#include "ScriptingAPI/Application/Input.h"
#include "ScriptingAPI/Application/Screen.h"
#include "ScriptingAPI/Application/Display.h"
#include "ScriptingAPI/Application/Time.h"
#include "ScriptingAPI/Application/Random.h"
#include "ScriptingAPI/Application/PlayerPrefs.h"
#include "ScriptingAPI/Application/SystemInfo.h"
#include "ScriptingAPI/Application/Touch.h"
#include "ScriptingAPI/Application/PlatformServices.h"
#include "ScriptingAPI/Input/SendMouseEvents.h"
#include "ScriptingAPI/Physics/Collider.h"
#include "ScriptingAPI/Physics/Physics.h"
#include "ScriptingAPI/Physics/RaycastHit.h"
#include "ScriptingAPI/Physics/CharacterController.h"
#include "ScriptingAPI/Physics/WheelCollider.h"
#include "ScriptingAPI/Physics/Rigidbody.h"
#include "ScriptingAPI/Physics2D/Collision2D.h"
#include "ScriptingAPI/Terrain/Terrain.h"
#include "ScriptingAPI/Terrain/TerrainCollider.h"
#include "ScriptingAPI/Terrain/TerrainData.h"
#include "ScriptingAPI/Terrain/TerrainEnums.h"
#include "ScriptingAPI/Physics2D/Physics2D.h"
#include "ScriptingAPI/Web/CacheIndex.h"
#include "ScriptingAPI/Web/WWW.h"
#include "ScriptingAPI/Web/WWWForm.h"
#include "ScriptingAPI/Web/WWWTranscoder.h"
#include "ScriptingAPI/Canvas/Canvas.h"
#include "ScriptingAPI/Canvas/CanvasRenderer.h"
#include "ScriptingAPI/Canvas/DrivenTransformProperties.h"
#include "ScriptingAPI/Canvas/RectTransform.h"
#include "ScriptingAPI/Canvas/RectTransformUtility.h"
#include "ScriptingAPI/Core/AssetBundle.h"
#include "ScriptingAPI/Audio/AudioSource.h"
#include "ScriptingAPI/Core/AttributeHelperEngine.h"
#include "ScriptingAPI/Core/Debug.h"
#include "ScriptingAPI/Core/EngineObjects.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Core/Transform.h"
#include "ScriptingAPI/SocialPlatforms/Achievement.h"
#include "ScriptingAPI/SocialPlatforms/AchievementDescription.h"
#include "ScriptingAPI/SocialPlatforms/GameCenter/GameCenterData.h"
#include "ScriptingAPI/SocialPlatforms/GameCenter/GameCenterPlatform.h"
#include "ScriptingAPI/SocialPlatforms/GameCenter/GcLeaderboard.h"
#include "ScriptingAPI/SocialPlatforms/Leaderboard.h"
#include "ScriptingAPI/SocialPlatforms/Score.h"
#include "ScriptingAPI/SocialPlatforms/SocialPlatformTypes.h"
#include "ScriptingAPI/SocialPlatforms/UserProfile.h"
#include "ScriptingAPI/Core/KestoException.h"
#include "ScriptingAPI/Core/ScriptAttributes.h"
#include "ScriptingAPI/Core/StackTraceUtility.h"
#include "ScriptingAPI/Core/TrackedReference.h"
#include "ScriptingAPI/Core/Object.h"
#include "ScriptingAPI/Core/ScriptHelpers.h"
#include "ScriptingAPI/Core/YieldInstructions.h"
#include "ScriptingAPI/Core/Resources.h"
#include "ScriptingAPI/Core/TextAsset.h"
#include "ScriptingAPI/Events/KestoEvent.h"
#include "ScriptingAPI/Graphics/Camera.h"
#include "ScriptingAPI/Graphics/Light.h"
#include "ScriptingAPI/Graphics/Material.h"
#include "ScriptingAPI/Graphics/Mesh.h"
#include "ScriptingAPI/Graphics/Shader.h"
#include "ScriptingAPI/Graphics/Sprite.h"
#include "ScriptingAPI/Graphics/Graphics.h"
#include "ScriptingAPI/Graphics/GeometryUtility.h"
#include "ScriptingAPI/Graphics/BoneWeight.h"
#include "ScriptingAPI/Network/BitStream.h"
#include "ScriptingAPI/Network/MasterServerEvent.h"
#include "ScriptingAPI/Network/NetworkMessageInfo.h"
#include "ScriptingAPI/Network/NetworkPlayer.h"
#include "ScriptingAPI/Graphics/Renderer.h"
#include "ScriptingAPI/IMGUI/GUI.h"
#include "ScriptingAPI/IMGUI/GUIClip.h"
#include "ScriptingAPI/IMGUI/GUIContent.h"
#include "ScriptingAPI/IMGUI/GUIElement.h"
#include "ScriptingAPI/IMGUI/GUIEnums.h"
#include "ScriptingAPI/IMGUI/GUILayout.h"
#include "ScriptingAPI/IMGUI/GUILayoutUtility.h"
#include "ScriptingAPI/IMGUI/GUISkin.h"
#include "ScriptingAPI/IMGUI/GUIStyle.h"
#include "ScriptingAPI/IMGUI/GUIStyleState.h"
#include "ScriptingAPI/IMGUI/GUIUtility.h"
#include "ScriptingAPI/IMGUI/RectOffset.h"
#include "ScriptingAPI/IMGUI/TextEditor.h"
#include "ScriptingAPI/IMGUI/UserAuthorizationDialog.h"
#include "ScriptingAPI/Graphics/Texture2D.h"
#include "ScriptingAPI/Particles/ParticleSystem.h"
#include "ScriptingAPI/Text/Font.h"
#include "ScriptingAPI/Text/TextEnums.h"
#include "ScriptingAPI/Text/TextGenerationSettings.h"
#include "ScriptingAPI/Text/TextGenerator.h"
#include "ScriptingAPI/Text/TextMesh.h"
#include "ScriptingAPI/Text/TextRecords.h"

namespace KestoEngine
{
void RegisterScriptingAPI()
{
    // One entry per registering translation unit: add a line when a new file declares classes.
    lintra::KeepLinked(&LinkObjectClasses,
                       &LinkParticleSystemClasses,
                       &LinkAnimationCurveClasses,
                       &LinkAnimationEventClasses,
                       &LinkAnimationStateClasses,
                       &LinkLegacyAnimationClasses,
                       &LinkAnimatorClasses,
                       &LinkGradientClasses,
                       &LinkEngineObjectClasses,
                       &LinkBehaviourClasses,
                       &LinkMonoBehaviourClasses,
                       &LinkScriptableObjectClasses,
                       &LinkGameObjectClasses,
                       &LinkTransformClasses,
                       &LinkRectTransformClasses,
                       &LinkRectTransformUtilityClasses,
                       &LinkDrivenTransformPropertiesClasses,
                       &LinkCanvasClasses,
                       &LinkCanvasRendererClasses,
                       &LinkYieldInstructionClasses,
                       &LinkResourceClasses,
                       &LinkAssetBundleClasses,
                       &LinkTextAssetClasses,
                       &LinkMeshClasses,
                       &LinkTextureClasses,
                       &LinkMaterialClasses,
                       &LinkShaderClasses,
                       &LinkSpriteClasses,
                       &LinkGraphicsClasses,
                       &LinkGeometryUtilityClasses,
                       &LinkBoneWeightClasses,
                       &LinkNetworkPlayerClasses,
                       &LinkNetworkMessageInfoClasses,
                       &LinkMasterServerEventClasses,
                       &LinkBitStreamClasses,
                       &LinkCameraClasses,
                       &LinkLightClasses,
                       &LinkRendererClasses,
                       &LinkAudioClasses,
                       &LinkScriptHelperClasses,
                       &LinkKestoExceptionClasses,
                       &LinkStackTraceUtilityClasses,
                       &LinkScriptAttributeClasses,
                       &LinkAttributeHelperEngineClasses,
                       &LinkDebugClasses,
                       &LinkApplicationClasses,
                       &LinkInputClasses,
                       &LinkScreenClasses,
                       &LinkDisplayClasses,
                       &LinkTimeClasses,
                       &LinkRandomClasses,
                       &LinkPlayerPrefsClasses,
                       &LinkSystemInfoClasses,
                       &LinkTouchClasses,
                       &LinkPlatformServiceClasses,
                       &LinkCacheIndexClasses,
                       &LinkWWWClasses,
                       &LinkSendMouseEventsClasses,
                       &LinkPhysicsClasses,
                       &LinkRaycastHitClasses,
                       &LinkColliderClasses,
                       &LinkRigidbodyClasses,
                       &LinkCharacterControllerClasses,
                       &LinkWheelColliderClasses,
                       &LinkTerrainClasses,
                       &LinkTerrainDataClasses,
                       &LinkTreeInstanceClasses,
                       &LinkTerrainColliderClasses,
                       &LinkTerrainEnumClasses,
                       &LinkCollision2DClasses,
                       &LinkPhysics2DClasses,
                       &LinkWWWFormClasses,
                       &LinkWWWTranscoderClasses,
                       &SocialPlatforms::LinkSocialPlatformTypes,
                       &SocialPlatforms::Impl::LinkUserProfileClasses,
                       &SocialPlatforms::Impl::LinkAchievementClasses,
                       &SocialPlatforms::Impl::LinkAchievementDescriptionClasses,
                       &SocialPlatforms::Impl::LinkScoreClasses,
                       &SocialPlatforms::Impl::LinkLeaderboardClasses,
                       &SocialPlatforms::GameCenter::LinkGameCenterDataClasses,
                       &SocialPlatforms::GameCenter::LinkGcLeaderboardClasses,
                       &SocialPlatforms::GameCenter::LinkGameCenterPlatformClasses,
                       &LinkTrackedReferenceClasses,
                       &Events::LinkEventClasses,
                       &LinkGUIClasses,
                       &LinkGUIClipClasses,
                       &LinkGUIContentClasses,
                       &LinkGUIEnumClasses,
                       &LinkGUILayoutClasses,
                       &LinkGUILayoutEntryClasses,
                       &LinkGUILayoutGroupClasses,
                       &LinkGUILayoutOptionClasses,
                       &LinkGUILayoutUtilityClasses,
                       &LinkGUISkinClasses,
                       &LinkUserAuthorizationDialogClasses,
                       &LinkGUIStyleClasses,
                       &LinkGUIStyleStateClasses,
                       &LinkGUIUtilityClasses,
                       &LinkRectOffsetClasses,
                       &LinkTextEditorClasses,
                       &LinkGUIElementClasses,
                       &LinkTextEnumClasses,
                       &LinkTextRecordClasses,
                       &LinkTextGenerationSettingsClasses,
                       &LinkTextGeneratorClasses,
                       &LinkFontClasses,
                       &LinkTextMeshClasses,
                       &Vector2::Lerp,
                       &Vector3::Project,
                       &Vector4::Lerp,
                       &Quaternion::Inverse,
                       &Color::Lerp,
                       &Color32::Lerp,
                       &Mathf::InverseLerp,
                       &Rect::MinMaxRect,
                       &Matrix4x4::Inverse,
                       &Bounds::Internal_Contains,
                       +[](const Ray& ray) { return ray.ToString(); },
                       +[](const Plane& p, const Ray& r, float& enter) { return p.Raycast(r, enter); },
                       &LayerMask::GetMask);
    // The physics wrappers answer the mouse messages' 3D query from here on.
    InstallPhysicsMouseQuery();
}
} // namespace KestoEngine
