// The imposter texture on the Metal device (the kit's recording layer), the one device that
// filters render texture mip maps here: the atlas is made with them, read a level sharper.
#include "Modules/Terrain/TerrainData.h"
#include "Modules/Terrain/TreeBillboardImposter.h"
#include "Tests/Gfx/Metal/MetalDeviceFixture.h"

#include "Runtime/Camera/CameraRegistry.h"
#include "Runtime/Objects/ClassRegistry.h"
#include "Runtime/Objects/DestroyObject.h"
#include "Runtime/Textures/RenderTexture.h"

#include <gtest/gtest.h>

TEST_F(MetalDeviceTest, TheTreeImposterTextureHasMipMapsOnMetal)
{
    const bool madeRegistry = !HasCameraRegistry();
    if (madeRegistry)
        CreateCameraRegistry();
    ASSERT_TRUE(RenderTexture::IsUsable());
    auto* data = static_cast<TerrainData*>(
        ClassRegistry::CreateObject(TerrainData::kClassID, 0, kMemBaseObject, ObjectCreationMode::Default));
    data->GetTreeDatabase().GetTreePrototypes().resize(1);
    data->GetTreeDatabase().RefreshPrototypes();
    {
        TreeBillboardImposter imposter(data->GetTreeDatabase());
        ASSERT_TRUE(imposter.IsSupported());
        ASSERT_NE(imposter.GetTexture(), nullptr);
        EXPECT_TRUE(imposter.GetTexture()->HasMipMap());
        EXPECT_EQ(imposter.GetTexture()->GetSettings().m_MipBias, -1.0f);
        EXPECT_EQ(imposter.GetTexture()->GetWidth(), 256);
    }
    DestroyObjectChecked(data, true);
    if (madeRegistry)
        DestroyCameraRegistry();
}
