#pragma once
// Local avoidance for one crowd member: candidate velocities on rings around a centre near the
// desired velocity are scored against neighbouring circles (members, obstacles) and wall
// segments, and the pattern is refined around the best one, level by level. Everything is fixed
// in size; a sampler allocates nothing while it samples, so each worker job keeps one on its stack.

#include <cstdint>

// One parameter set per avoidance quality.
struct dtVelocitySamplerParams
{
    float velocityBias; // the pattern's first centre, as a fraction of the desired velocity
    float desiredVelocityWeight;
    float currentVelocityWeight;
    float sideWeight;
    float impactTimeWeight;
    float unusedWeight; // kept with the record; the adaptive sampler does not read it
    float horizonTime; // seconds
    uint8_t gridSize; // for a grid sampler, which this one is not
    uint8_t divisions;
    uint8_t rings;
    uint8_t depth;
};

// The crowd's defaults for every quality.
dtVelocitySamplerParams DefaultVelocitySamplerParams();

class dtVelocitySampler
{
public:
    static constexpr int kMaxCircles = 8;
    static constexpr int kMaxSegments = 8;
    static constexpr int kMaxDivisions = 32;
    static constexpr int kMaxRings = 4;
    static constexpr int kMaxPatternPoints = 1 + kMaxRings * kMaxDivisions;

    static dtVelocitySampler* create();
    static void destroy(dtVelocitySampler* sampler);

    void reset();
    // Ignored once 8 are held.
    void addCircle(const float* position, const float* velocity, const float* desiredVelocity, float radius,
                   float weight);
    void addSegment(const float* start, const float* end);
    // The number of candidates scored; without circles and segments the desired velocity is the answer.
    int sampleAdaptive(const float* position, const float* velocity, const float* desiredVelocity,
                       float* newVelocity, const dtVelocitySamplerParams& params, float radius, float maxSpeed);

    int circleCount() const { return m_circleCount; }
    int segmentCount() const { return m_segmentCount; }

private:
    struct Circle
    {
        float position[3];
        float velocity[3];
        float radius;
        float weight;
        float desiredVelocity[3];
        float direction[3]; // unit, from the member to the circle
        float sideNormal[2]; // x, z
        // Of every candidate's sweep: the offset from the member (xz) and its squared length less
        // the squared reach.
        float offset[3];
        float clearance;
    };
    struct Segment
    {
        float start[3];
        float end[3];
        uint8_t touch; // the member stands within 0.01 of it
    };

    void prepare(const float* position, const float* desiredVelocity, float radius);
    float penalty(const float* candidate, const float* position, const float* velocity,
                  const float* desiredVelocity) const;

    dtVelocitySamplerParams m_params{};
    float m_invHorizonTime = 0.0f;
    float m_invMaxSpeed = 0.0f;
    Circle m_circles[kMaxCircles];
    int m_circleCount = 0;
    Segment m_segments[kMaxSegments];
    int m_segmentCount = 0;
};
