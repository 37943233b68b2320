#pragma once

#include "Runtime/Objects/ObjectRegistry.h"

#include <algorithm>
#include <vector>

// Engine objects a test makes from code, deleted in reverse order when the test is done.
class MadeObjects
{
public:
    MadeObjects() = default;
    MadeObjects(const MadeObjects&) = delete;
    MadeObjects& operator=(const MadeObjects&) = delete;
    ~MadeObjects() { DeleteAll(); }

    // Constructed, given an instance ID and reset, as objects made from code are.
    template <class T>
    T* Make()
    {
        T* object = NewUnawakenedEngineObject<T>();
        m_Objects.push_back(object);
        return object;
    }

    // Takes over an object made elsewhere.
    void Adopt(Object* object) { m_Objects.push_back(object); }
    // For an object the test deletes itself.
    void Forget(Object* object) { std::erase(m_Objects, object); }

    void DeleteAll()
    {
        for (auto it = m_Objects.rbegin(); it != m_Objects.rend(); ++it)
            DeleteObject(*it);
        m_Objects.clear();
    }

private:
    std::vector<Object*> m_Objects;
};
