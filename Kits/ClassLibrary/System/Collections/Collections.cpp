#include "Kits/ClassLibrary/System/Collections/Dictionary.h"

namespace System::Collections::Generic
{
int32_t HashTableSize(int32_t minimum)
{
    static constexpr int32_t kPrimes[] = {3,       7,       11,      17,      23,      29,      37,      47,      59,
                                          71,      89,      107,     131,     163,     197,     239,     293,     353,
                                          431,     521,     631,     761,     919,     1103,    1327,    1597,    1931,
                                          2333,    2801,    3371,    4049,    4861,    5839,    7013,    8419,    10103,
                                          12143,   14591,   17519,   21023,   25229,   30293,   36353,   43627,   52361,
                                          62851,   75431,   90523,   108631,  130363,  156437,  187751,  225307,  270371,
                                          324449,  389357,  467237,  560689,  672827,  807403,  968897,  1162687, 1395263,
                                          1674319, 2009191, 2411033, 2893249, 3471899, 4166287, 4999559, 5999471, 7199369};
    for (int32_t prime : kPrimes)
        if (prime >= minimum)
            return prime;
    for (int32_t candidate = minimum | 1; candidate < INT32_MAX; candidate += 2)
    {
        bool prime = true;
        for (int32_t divisor = 3; prime && static_cast<int64_t>(divisor) * divisor <= candidate; divisor += 2)
            prime = candidate % divisor != 0;
        if (prime)
            return candidate;
    }
    return minimum;
}

void RaiseCollectionModified()
{
    lintra::RaiseNew<InvalidOperationException>("Collection was modified; enumeration operation may not execute.");
}

void RaiseKeyNotFound()
{
    lintra::RaiseNew<KeyNotFoundException>("The given key was not present in the dictionary.");
}

void RaiseDuplicateKey()
{
    lintra::RaiseNew<ArgumentException>("An item with the same key has already been added.");
}

void CheckCopyDestination(const lintra::Array* array, int32_t index, int32_t count)
{
    if (array == nullptr)
        RaiseArgumentNull("array");
    if (index < 0 || index > array->Length())
        RaiseArgumentOutOfRange("index", "Non-negative number required.");
    if (array->Length() - index < count)
        lintra::RaiseNew<ArgumentException>(
            "Destination array is not long enough to copy all the items in the collection. Check array index and length.");
}
} // namespace System::Collections::Generic
