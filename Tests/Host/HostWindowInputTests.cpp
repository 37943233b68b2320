// The window's input as the game view receives it: the left mouse button and fingers become
// touches for the shell, other input goes to the host input, and size changes are watched.
#include "Kits/Host/HostWindowInput.h"

#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <vector>

namespace
{
class HostWindowInputTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_EVENTS), 0) << SDL_GetError();
        SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
    }
    void TearDown() override { SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT); }

    static void Push(SDL_Event event) { ASSERT_EQ(SDL_PushEvent(&event), 1) << SDL_GetError(); }

    static SDL_Event MouseButton(Uint32 type, Uint8 button, int x, int y)
    {
        SDL_Event event;
        SDL_zero(event);
        event.type = type;
        event.button.button = button;
        event.button.x = x;
        event.button.y = y;
        event.button.clicks = 2;
        return event;
    }

    std::vector<HostWindowTouch> Dispatch(HostInput& input)
    {
        std::vector<HostWindowTouch> touches;
        HostDispatchSDLInput(
            input,
            [](const HostWindowTouch& touch, void* context) {
                static_cast<std::vector<HostWindowTouch>*>(context)->push_back(touch);
            },
            &touches);
        return touches;
    }
};

TEST_F(HostWindowInputTest, LeftButtonIsATouchAndKeysGoToTheHostInput)
{
    Push(MouseButton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 10, 20));
    SDL_Event motion;
    SDL_zero(motion);
    motion.type = SDL_MOUSEMOTION;
    motion.motion.state = SDL_BUTTON_LMASK;
    motion.motion.x = 15;
    motion.motion.y = 25;
    Push(motion);
    // Another button, and a move without the left button, are no touches.
    Push(MouseButton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_RIGHT, 1, 1));
    motion.motion.state = 0;
    Push(motion);
    Push(MouseButton(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT, 15, 25));
    SDL_Event key;
    SDL_zero(key);
    key.type = SDL_KEYDOWN;
    key.key.keysym.sym = SDLK_a;
    Push(key);

    HostInput input;
    const std::vector<HostWindowTouch> touches = Dispatch(input);
    ASSERT_EQ(touches.size(), 3u);
    const HostTouchPhase phases[] = {HostTouchPhase::Began, HostTouchPhase::Moved, HostTouchPhase::Ended};
    for (size_t i = 0; i < touches.size(); ++i)
    {
        EXPECT_EQ(touches[i].touchId, 0) << i;
        EXPECT_EQ(touches[i].phase, phases[i]) << i;
    }
    // Window points, origin at the top left.
    EXPECT_FLOAT_EQ(touches[0].x, 10.0f);
    EXPECT_FLOAT_EQ(touches[0].y, 20.0f);
    EXPECT_EQ(touches[0].tapCount, 2);
    EXPECT_FLOAT_EQ(touches[1].y, 25.0f);
    EXPECT_EQ(input.GetQueuedEventCount(), 1u);
    // Nothing is left waiting.
    EXPECT_TRUE(Dispatch(input).empty());
}

TEST_F(HostWindowInputTest, SizeChangesAreWatchedAndTakenOnce)
{
    ASSERT_TRUE(HostWatchWindowResize());
    int width = 0;
    int height = 0;
    HostTakeWindowResize(width, height);
    SDL_Event resize;
    SDL_zero(resize);
    resize.type = SDL_WINDOWEVENT;
    resize.window.event = SDL_WINDOWEVENT_SIZE_CHANGED;
    resize.window.data1 = 800;
    resize.window.data2 = 600;
    Push(resize);
    resize.window.data1 = 1024;
    resize.window.data2 = 768;
    Push(resize);
    ASSERT_TRUE(HostTakeWindowResize(width, height));
    EXPECT_EQ(width, 1024);
    EXPECT_EQ(height, 768);
    EXPECT_FALSE(HostTakeWindowResize(width, height));
}
} // namespace
