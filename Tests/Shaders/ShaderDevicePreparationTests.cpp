#include "Runtime/Shaders/Assets/Shader.h"
#include "Tools/Fixtures/RecordingGfxDevice.h"
#include "Tools/Fixtures/MadeObjects.h"

#include <gtest/gtest.h>

#include <new>

namespace
{
// Counts the pass states asked of it, which a shader asks for once per device it prepares for.
class CountingDevice : public RecordingGfxDevice
{
public:
    const DeviceBlendState* CreateBlendState(const GfxBlendState& state) override
    {
        ++blendStatesMade;
        return RecordingGfxDevice::CreateBlendState(state);
    }
    int blendStatesMade = 0;
};
} // namespace

// A device made in the memory of a destroyed one is another device: a shader prepared for the
// first prepares again for it instead of using what the first device made.
TEST(ShaderDevicePreparation, ADeviceMadeWhereADestroyedOneStoodIsPreparedAnew)
{
    MadeObjects made;
    Shader* shader = made.Make<Shader>();
    ASSERT_TRUE(shader->ParseText("Shader \"Test/One Pass\" { SubShader { Pass { Color (1,1,1,1) } } }"));
    alignas(CountingDevice) unsigned char storage[sizeof(CountingDevice)];
    auto* first = new (storage) CountingDevice();
    const uint64_t firstSerial = first->GetSerial();
    ASSERT_TRUE(shader->PrepareForDevice(*first));
    EXPECT_EQ(first->blendStatesMade, 1);
    ASSERT_TRUE(shader->PrepareForDevice(*first));
    EXPECT_EQ(first->blendStatesMade, 1) << "prepared once per device";
    first->~CountingDevice();

    auto* second = new (storage) CountingDevice();
    ASSERT_EQ(static_cast<void*>(second), static_cast<void*>(storage));
    EXPECT_NE(second->GetSerial(), firstSerial);
    ASSERT_TRUE(shader->PrepareForDevice(*second));
    EXPECT_EQ(second->blendStatesMade, 1);
    second->~CountingDevice();
}
