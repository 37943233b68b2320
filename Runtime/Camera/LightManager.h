#pragma once

#include "Runtime/Foundation/Utilities/DynamicArray.h"

#include <cstdint>

class Light;

// Every light that is enabled on an active game object, in the order the lights joined (oldest
// first), as an intrusive list through the lights' own links: joining and leaving allocate
// nothing. Every walk over the lights follows this order.
class LightManager
{
public:
    LightManager();
    ~LightManager();
    LightManager(const LightManager&) = delete;
    LightManager& operator=(const LightManager&) = delete;

    // Links the light at the end (unlinking it first when it is linked already).
    void AddLight(Light& light);
    void RemoveLight(Light& light);

    Light* GetFirst() const { return m_First; }
    static Light* GetNext(const Light& light);
    size_t GetCount() const { return m_Count; }
    // The lights of the type whose culling mask holds the layer's bit, in list order.
    void GetLightsOfType(int32_t type, int32_t layer, DynamicArray<Light*>& output) const;

private:
    Light* m_First = nullptr;
    Light* m_Last = nullptr;
    size_t m_Count = 0;
};

// The render settings' class creates and destroys the manager.
void CreateLightManager();
void DestroyLightManager();
bool HasLightManager();
LightManager& GetLightManager();
