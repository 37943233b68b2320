#pragma once

#include <atomic>
#include <cstddef>
#include <string>

// The base of every object of the layer: a retain count and a label. Objects made by a
// "new..." call, or by a call that says it returns a retained object, start with one
// reference that belongs to the caller. MetalRelease of an object that is no longer alive is
// reported instead of touching freed memory, so leaks and double releases fail tests.
class MTLObject
{
public:
    MTLObject(const MTLObject&) = delete;
    MTLObject& operator=(const MTLObject&) = delete;

    const std::string& label() const { return m_Label; }
    void setLabel(const std::string& label) { m_Label = label; }
    int retainCount() const { return m_RetainCount.load(); }
    // The kind of object, for reports ("MTLTexture").
    virtual const char* className() const = 0;

protected:
    MTLObject();
    virtual ~MTLObject();

private:
    friend void MetalRetain(MTLObject* object);
    friend void MetalRelease(MTLObject* object);
    std::atomic<int> m_RetainCount{1};
    std::string m_Label;
};

// Null is allowed and does nothing.
void MetalRetain(MTLObject* object);
void MetalRelease(MTLObject* object);
// Replaces a held reference: retains the new object, then releases the old one.
template <typename T>
void MetalAssign(T*& held, T* object)
{
    MetalRetain(object);
    MetalRelease(held);
    held = object;
}

// Objects alive now, of every kind; tests expect it back where it started.
size_t MetalLiveObjectCount();
// One line per live object ("MTLTexture 'label' retain 2"), for a leak report.
std::string MetalDescribeLiveObjects();
