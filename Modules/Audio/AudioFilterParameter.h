#pragma once

#include <algorithm>
#include <cstddef>
#include <limits>

// One number of a built-in filter: where the filter keeps it, the name it is stored under, its
// default, the range a read or a check brings it into, and the unit parameter it drives (-1:
// none). A filter lists its numbers in stored order.
template <class Filter, class Value = float>
struct AudioFilterParameter
{
    Value Filter::*member;
    const char* name;
    Value defaultValue;
    Value minimum;
    Value maximum;
    int unitIndex;
};

// The range of a number kept as it is read.
constexpr float kAudioFilterUnbounded = std::numeric_limits<float>::infinity();

template <class TransferFunction, class Filter, class Value, size_t N>
void TransferAudioFilterParameters(TransferFunction& transfer, Filter& filter,
                                   const AudioFilterParameter<Filter, Value> (&parameters)[N])
{
    for (const AudioFilterParameter<Filter, Value>& parameter : parameters)
        transfer.Transfer(filter.*parameter.member, parameter.name);
}

template <class Filter, class Value, size_t N>
void ResetAudioFilterParameters(Filter& filter, const AudioFilterParameter<Filter, Value> (&parameters)[N])
{
    for (const AudioFilterParameter<Filter, Value>& parameter : parameters)
        filter.*parameter.member = parameter.defaultValue;
}

template <class Filter, class Value, size_t N>
void ClampAudioFilterParameters(Filter& filter, const AudioFilterParameter<Filter, Value> (&parameters)[N])
{
    for (const AudioFilterParameter<Filter, Value>& parameter : parameters)
        filter.*parameter.member = std::clamp(filter.*parameter.member, parameter.minimum, parameter.maximum);
}
