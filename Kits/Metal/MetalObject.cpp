#include "Kits/Metal/MetalObject.h"

#include "Kits/Metal/MetalDebugLayer.h"

#include <mutex>
#include <unordered_set>

namespace
{
std::mutex& LiveMutex()
{
    static std::mutex mutex;
    return mutex;
}
std::unordered_set<const MTLObject*>& LiveObjects()
{
    static std::unordered_set<const MTLObject*> objects;
    return objects;
}
bool IsAlive(const MTLObject* object)
{
    std::lock_guard<std::mutex> lock(LiveMutex());
    return LiveObjects().count(object) != 0;
}
} // namespace

MTLObject::MTLObject()
{
    std::lock_guard<std::mutex> lock(LiveMutex());
    LiveObjects().insert(this);
}

MTLObject::~MTLObject()
{
    std::lock_guard<std::mutex> lock(LiveMutex());
    LiveObjects().erase(this);
}

void MetalRetain(MTLObject* object)
{
    if (object == nullptr)
        return;
    if (!IsAlive(object))
    {
        MetalReportValidationError("retain of an object that was already freed");
        return;
    }
    object->m_RetainCount.fetch_add(1);
}

void MetalRelease(MTLObject* object)
{
    if (object == nullptr)
        return;
    if (!IsAlive(object))
    {
        MetalReportValidationError("release of an object that was already freed (double release)");
        return;
    }
    if (object->m_RetainCount.fetch_sub(1) == 1)
        delete object;
}

size_t MetalLiveObjectCount()
{
    std::lock_guard<std::mutex> lock(LiveMutex());
    return LiveObjects().size();
}

std::string MetalDescribeLiveObjects()
{
    std::lock_guard<std::mutex> lock(LiveMutex());
    std::string text;
    for (const MTLObject* object : LiveObjects())
        text += std::string(object->className()) + " '" + object->label() + "' retain " +
                std::to_string(object->retainCount()) + "\n";
    return text;
}
