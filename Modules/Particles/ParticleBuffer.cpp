#include "Modules/Particles/ParticleBuffer.h"

#include <algorithm>
#include <utility>

template <class F>
void ParticleBuffer::ForEachPresentArray(F&& f)
{
    f(position);
    f(velocity);
    f(animatedVelocity);
    f(rotation);
    if (usesRotationalSpeed)
        f(rotationalSpeed);
    f(size);
    f(color);
    f(randomSeed);
    f(lifetime);
    f(startLifetime);
    if (usesAxisOfRotation)
        f(axisOfRotation);
    for (int i = 0; i < numEmitAccumulators; ++i)
        f(emitAccumulator[i]);
}

void ParticleBuffer::SetParticleCount(size_t count)
{
    ForEachPresentArray([count](auto& array) { array.ResizeUninitialized(count); });
}

void ParticleBuffer::CopyParticle(size_t destination, size_t source)
{
    ForEachPresentArray([=](auto& array) { array[destination] = array[source]; });
}

void ParticleBuffer::SwapParticles(size_t a, size_t b)
{
    ForEachPresentArray([=](auto& array) { std::swap(array[a], array[b]); });
}

void ParticleBuffer::KillParticle(size_t index)
{
    const size_t last = GetParticleCount() - 1;
    if (index != last)
        CopyParticle(index, last);
    SetParticleCount(last);
}

void ParticleBuffer::SetUsesAxisOfRotation()
{
    usesAxisOfRotation = true;
    axisOfRotation.Clear();
    axisOfRotation.ResizeWithValue(GetParticleCount(), Vector3f(0.0f, 1.0f, 0.0f), false);
}

void ParticleBuffer::SetUsesRotationalSpeed()
{
    usesRotationalSpeed = true;
    rotationalSpeed.Clear();
    rotationalSpeed.ResizeWithValue(GetParticleCount(), 0.0f, false);
}

void ParticleBuffer::SetUsesCollisionEvents(bool on)
{
    usesCollisionEvents = on;
    if (!on)
        ClearCollisionEvents();
}

void ParticleBuffer::SetNumEmitAccumulators(int count)
{
    count = std::clamp(count, 0, kMaxEmitAccumulators);
    for (int i = numEmitAccumulators; i < count; ++i)
    {
        emitAccumulator[i].ResizeUninitialized(GetParticleCount(), false);
        std::fill(emitAccumulator[i].begin(), emitAccumulator[i].end(), 0.0f);
    }
    numEmitAccumulators = count;
}

namespace
{
template <class T>
void CopyInto(DynamicArray<T>& destination, const DynamicArray<T>& source, size_t offset)
{
    std::copy(source.begin(), source.end(), destination.begin() + offset);
}
} // namespace

void ParticleBuffer::CopyFromBuffer(const ParticleBuffer& source, size_t offset, bool copyAxisOfRotation,
                                    bool copyAccumulators)
{
    CopyInto(position, source.position, offset);
    CopyInto(velocity, source.velocity, offset);
    CopyInto(animatedVelocity, source.animatedVelocity, offset);
    CopyInto(rotation, source.rotation, offset);
    if (usesRotationalSpeed)
    {
        // A source without speeds contributes particles that do not turn.
        if (source.usesRotationalSpeed)
            CopyInto(rotationalSpeed, source.rotationalSpeed, offset);
        else
            std::fill_n(rotationalSpeed.begin() + offset, source.GetParticleCount(), 0.0f);
    }
    CopyInto(size, source.size, offset);
    CopyInto(color, source.color, offset);
    CopyInto(randomSeed, source.randomSeed, offset);
    CopyInto(lifetime, source.lifetime, offset);
    CopyInto(startLifetime, source.startLifetime, offset);
    if (copyAxisOfRotation && usesAxisOfRotation)
    {
        if (source.usesAxisOfRotation)
            CopyInto(axisOfRotation, source.axisOfRotation, offset);
        else
            std::fill_n(axisOfRotation.begin() + offset, source.GetParticleCount(), Vector3f(0.0f, 1.0f, 0.0f));
    }
    if (copyAccumulators)
    {
        for (int i = 0; i < numEmitAccumulators; ++i)
        {
            if (i < source.numEmitAccumulators)
                CopyInto(emitAccumulator[i], source.emitAccumulator[i], offset);
            else
                std::fill_n(emitAccumulator[i].begin() + offset, source.GetParticleCount(), 0.0f);
        }
    }
}

void ParticleBuffer::AttachExternalStorage(uint8_t* block, size_t count)
{
    ForEachPresentArray([&](auto& array) {
        using Element = std::remove_reference_t<decltype(*array.data())>;
        auto* first = reinterpret_cast<Element*>(block);
        array.AttachExternal(first, first + count);
        block += sizeof(Element) * count;
    });
}

void ParticleBuffer::AddCollisionEvent(const ParticleCollisionEvent& event)
{
    GetWriteCollisionEvents().push_back(event);
}

void ParticleBuffer::SortCollisionEvents()
{
    DynamicArray<ParticleCollisionEvent>& events = GetWriteCollisionEvents();
    std::sort(events.begin(), events.end(), [](const ParticleCollisionEvent& a, const ParticleCollisionEvent& b) {
        return a.otherInstanceID < b.otherInstanceID;
    });
}

void ParticleBuffer::FlipCollisionEventBuffers()
{
    collisionWriteIndex = (collisionWriteIndex + 1) % 2;
    collisionEvents[collisionWriteIndex].Clear();
}

void ParticleBuffer::ClearCollisionEvents()
{
    collisionEvents[0].Clear();
    collisionEvents[1].Clear();
}
