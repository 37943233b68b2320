#pragma once

#include "Kits/ClassLibrary/System/String.h"

#include <gtest/gtest.h>

#include <string>

// A managed string of UTF-8 text; short, as the tests build many.
inline System::String* S(const char* text)
{
    return System::StringMembers::FromUTF8(text);
}

// A new managed object of a registered class, constructed raw (no managed constructor run).
template <class T>
T* NewManaged()
{
    return lintra::New<T>(&lintra::ClassStorage<T>());
}

inline std::string MessageOf(const lintra::ManagedException& thrown)
{
    return System::StringMembers::ToUTF8(System::ExceptionMembers::get_Message(static_cast<System::Exception*>(thrown.Get())));
}

// The message of the managed exception `body` raises, after checking that it is an E (a test
// failure when nothing was raised).
template <class E, class Body>
std::string RaisedMessage(Body&& body)
{
    try
    {
        body();
    }
    catch (lintra::ManagedException& thrown)
    {
        EXPECT_TRUE(lintra::ExceptionIsInstance(thrown, &lintra::ClassStorage<E>()))
            << lintra::ClassFullName(lintra::ClassOfException(thrown));
        return MessageOf(thrown);
    }
    ADD_FAILURE() << "nothing was raised";
    return {};
}
