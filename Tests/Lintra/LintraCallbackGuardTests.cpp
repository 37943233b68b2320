#include "Kits/Lintra/LintraCallbackGuard.h"
#include "Kits/Lintra/LintraCorlib.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <stdexcept>
#include <vector>

using namespace lintra;

namespace
{
std::vector<ClassInfo*> s_Reported;

void RecordUnhandled(Object* exception)
{
    s_Reported.push_back(exception != nullptr ? exception->klass : nullptr);
}

// Points the reporter at a recorder for one test and puts the default back.
class LintraCallbackGuard : public ::testing::Test
{
protected:
    void SetUp() override
    {
        s_Reported.clear();
        SetUnhandledExceptionHandler(&RecordUnhandled);
    }
    void TearDown() override { SetUnhandledExceptionHandler(nullptr); }
};

int s_Comparisons = 0;

// A comparator the C library calls back; the managed code behind it raises on its third call.
int CompareRaisingOnThirdCall(const void* a, const void* b)
{
    return GuardCallback(0, [&] {
        if (++s_Comparisons == 3)
            Raise(ExceptionKind::Argument, "comparison failed");
        return *static_cast<const int*>(a) - *static_cast<const int*>(b);
    });
}
} // namespace

TEST_F(LintraCallbackGuard, RaiseInsideACLibraryCallbackIsReportedAndNeverUnwindsThroughIt)
{
    s_Comparisons = 0;
    std::vector<int> values = {5, 3, 9, 1, 7, 2};
    std::qsort(values.data(), values.size(), sizeof(int), &CompareRaisingOnThirdCall);
    ASSERT_EQ(s_Reported.size(), 1u);
    EXPECT_EQ(s_Reported[0], ExceptionClass(ExceptionKind::Argument));
    EXPECT_GT(s_Comparisons, 3) << "the sort went on after the failed comparison";
}

TEST_F(LintraCallbackGuard, AnswersTheBodyOrTheFailureValueAndReportsForeignThrowsAsEngineFaults)
{
    EXPECT_EQ(GuardCallback(-1, [] { return 4; }), 4);
    EXPECT_TRUE(s_Reported.empty());
    EXPECT_EQ(GuardCallback(-1, []() -> int { RaiseNullReference(); }), -1);
    GuardCallback([] { throw std::runtime_error("library fault"); });
    ASSERT_EQ(s_Reported.size(), 2u);
    EXPECT_EQ(s_Reported[0], ExceptionClass(ExceptionKind::NullReference));
    EXPECT_EQ(s_Reported[1], ExceptionClass(ExceptionKind::ExecutionEngine));
}
