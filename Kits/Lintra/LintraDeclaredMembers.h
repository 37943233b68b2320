#pragma once

#include "Kits/Lintra/LintraMetadata.h"

#include <cstddef>
#include <cstdint>
#include <vector>

// Members declared and registered by one line in the class body, so that a method or field
// cannot be declared and then left out of the class's registration block:
//
//     struct Mover : KestoEngine::MonoBehaviour {
//         LINTRA_OBJECT(Mover, KestoEngine::MonoBehaviour)
//         LINTRA_DECLARE_FIELD(lintra::kFieldPrivate, int32_t, updates)
//         LINTRA_DECLARE_METHOD(lintra::kMethodPrivate, void, Update)
//         LINTRA_DECLARE_METHOD(lintra::kMethodPublic, bool, LoadLevel, int32_t level)
//         LINTRA_DECLARE_STATIC(lintra::kMethodPublic, Mover*, New)
//         LINTRA_DECLARE_VIRTUAL(lintra::kMethodPublic, float, Speed)
//     };
//
// The class's LINTRA_CLASS block still names the class (image, namespace, name, base) and may
// hold what has no declaring form (constructors, literals, attributes of members, overrides
// spelled with `override`); the declared members come first in the metadata, in declaration
// order. Parameters are written as in a declaration, without default arguments.
namespace lintra
{
class ClassBuilder;

// Adds one member to the class being described, under its name and flags.
using DescribeDeclaredMember = void (*)(ClassBuilder& builder, const char* name, uint16_t flags);

struct DeclaredMemberRecord
{
    const char* name;
    uint16_t flags;
    DescribeDeclaredMember describe;
};

template <class T>
std::vector<DeclaredMemberRecord>& DeclaredMembersOf()
{
    // Filled during static initialisation, read when the runtime links the class.
    static std::vector<DeclaredMemberRecord>* members = new std::vector<DeclaredMemberRecord>();
    return *members;
}

// One per declared member: a static data member of the class, constructed before the runtime
// starts (it is inline, so every translation unit that sees the class shares it).
struct DeclaredMember
{
    DeclaredMember(std::vector<DeclaredMemberRecord>& members, const char* name, uint16_t flags,
                   DescribeDeclaredMember describe)
    {
        members.push_back(DeclaredMemberRecord{name, flags, describe});
    }
};

template <class T>
void DescribeDeclaredMembers(ClassBuilder& builder)
{
    for (const DeclaredMemberRecord& member : DeclaredMembersOf<T>())
        member.describe(builder, member.name, member.flags);
}

template <class Class, class Function>
struct MemberFunctionOfType;
template <class Class, class R, class... A>
struct MemberFunctionOfType<Class, R(A...)>
{
    using Type = R (Class::*)(A...);
};
// The pointer type of a member function of Class with the signature Function (picks an overload).
template <class Class, class Function>
using MemberFunctionOf = typename MemberFunctionOfType<Class, Function>::Type;

// The layer that owns a list of convention names specialises this for a tag of its own and
// probes with it; LINTRA_OBJECT makes every specialisation a friend of each translated class,
// so private members are seen too.
template <class Tag>
struct MemberProbe;

// Found by argument-dependent lookup for classes whose layer offers convention methods; this
// fallback probes nothing.
inline ProbedMethods ProbeConventionMethods(const volatile void*)
{
    return {};
}

// Called for every class the runtime links, after its members are known; one check at a time.
// The script bridge installs the check that reports unregistered engine messages.
using ClassRegistrationCheck = void (*)(const ClassInfo& klass, const ProbedMethods& declared);
void SetClassRegistrationCheck(ClassRegistrationCheck check);
} // namespace lintra

#define LINTRA_DECLARED_NAME(line) LINTRA_REGISTRATION_CONCAT(s_LintraDeclaredMember, line)

#define LINTRA_RECORD_DECLARED(memberName, memberFlags, describeFunction)                                       \
    static inline const ::lintra::DeclaredMember LINTRA_DECLARED_NAME(__LINE__){                               \
        ::lintra::DeclaredMembersOf<LintraSelf>(), #memberName, static_cast<uint16_t>(memberFlags), describeFunction};

// An instance method: its declaration and its registration.
#define LINTRA_DECLARE_METHOD(methodFlags, Return, function, ...)                                                  \
    Return function(__VA_ARGS__);                                                                                \
    LINTRA_RECORD_DECLARED(                                                                                       \
        function, methodFlags,                                                                                    \
        (&::lintra::DescribeMethodMember<static_cast<::lintra::MemberFunctionOf<LintraSelf, Return(__VA_ARGS__)>>( \
             &LintraSelf::function)>))

// A virtual method (a new slot, or the base's slot when it overrides).
#define LINTRA_DECLARE_VIRTUAL(methodFlags, Return, function, ...)                                                 \
    virtual Return function(__VA_ARGS__);                                                                        \
    LINTRA_RECORD_DECLARED(                                                                                       \
        function, (methodFlags) | ::lintra::kMethodVirtual,                                                       \
        (&::lintra::DescribeMethodMember<static_cast<::lintra::MemberFunctionOf<LintraSelf, Return(__VA_ARGS__)>>( \
             &LintraSelf::function)>))

// A static method.
#define LINTRA_DECLARE_STATIC(methodFlags, Return, function, ...)                                                  \
    static Return function(__VA_ARGS__);                                                                         \
    LINTRA_RECORD_DECLARED(function, methodFlags,                                                                 \
                           (&::lintra::DescribeMethodMember<static_cast<Return (*)(__VA_ARGS__)>(&LintraSelf::function)>))

// An instance field.
#define LINTRA_DECLARE_FIELD(fieldFlags, Type, member)                                                             \
    Type member;                                                                                                 \
    LINTRA_RECORD_DECLARED(member, fieldFlags, (&::lintra::DescribeFieldMember<LintraSelf, &LintraSelf::member>))
