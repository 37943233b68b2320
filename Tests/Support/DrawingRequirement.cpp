#include "Tests/Support/DrawingRequirement.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>

bool DrawingRequired()
{
    const char* value = std::getenv("KESTO_REQUIRE_DRAWING");
    return value != nullptr && std::strcmp(value, "1") == 0;
}

void ReportNoDrawing(const std::string& reason)
{
    if (DrawingRequired())
        ADD_FAILURE() << "drawing is required here (KESTO_REQUIRE_DRAWING=1) but: " << reason;
}
