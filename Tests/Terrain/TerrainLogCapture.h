#pragma once
// The log reports made while it lives, with their modes and context objects.
#include "Runtime/Foundation/Log/LogSink.h"

#include <string>
#include <vector>

struct TerrainLogReport
{
    std::string message;
    int mode = 0;
    int instanceID = 0;
};

class TerrainLogCapture
{
public:
    TerrainLogCapture()
    {
        Reports().clear();
        SetLogPreprocessor(&Capture);
    }
    ~TerrainLogCapture() { SetLogPreprocessor(nullptr); }
    TerrainLogCapture(const TerrainLogCapture&) = delete;
    TerrainLogCapture& operator=(const TerrainLogCapture&) = delete;

    static std::vector<TerrainLogReport>& Reports()
    {
        static std::vector<TerrainLogReport> reports;
        return reports;
    }
    // The reports whose message is exactly the text.
    static std::vector<TerrainLogReport> Exactly(const std::string& text)
    {
        std::vector<TerrainLogReport> found;
        for (const TerrainLogReport& report : Reports())
            if (report.message == text)
                found.push_back(report);
        return found;
    }

private:
    static void Capture(std::string& message, std::string&, std::string&, int, std::string&, int&, int mode,
                        int instanceID)
    {
        Reports().push_back({message, mode, instanceID});
    }
};
