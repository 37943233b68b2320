#include "Runtime/Player/AssetBundleCreateRequest.h"

#include "Runtime/Objects/ObjectRegistry.h"
#include "Runtime/Player/AssetBundle.h"

AssetBundle* AssetBundleCreateRequest::GetAssetBundle() const
{
    Object* object = m_AssetBundle != 0 ? FindObjectByInstanceID(m_AssetBundle) : nullptr;
    return object != nullptr && object->GetClassID() == AssetBundle::kClassID ? static_cast<AssetBundle*>(object)
                                                                                : nullptr;
}
