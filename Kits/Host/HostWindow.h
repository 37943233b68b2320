#pragma once

#include <vector>

class HostScreen;
class HostView;
class HostViewController;

// A window on a screen, in place of the platform's window: it shows one root view (given
// directly or through a root view controller) and can be the key window, whose root controller
// follows the device's orientation.
class HostWindow
{
public:
    explicit HostWindow(HostScreen* screen) : m_Screen(screen) {}
    ~HostWindow();
    HostWindow(const HostWindow&) = delete;
    HostWindow& operator=(const HostWindow&) = delete;

    // Null: on no screen (hidden from every display).
    HostScreen* GetScreen() const { return m_Screen; }
    void SetScreen(HostScreen* screen) { m_Screen = screen; }
    bool IsHidden() const { return m_Hidden; }
    void SetHidden(bool hidden) { m_Hidden = hidden; }

    // The frontmost of the window's views; null when it has none.
    HostView* GetRootView() const { return m_Views.empty() ? nullptr : m_Views.back(); }
    // Adds the view (not owned) in front of the window's others; null takes every view away.
    void AddSubview(HostView* view);
    void RemoveView(HostView* view);
    void BringSubviewToFront(HostView* view);
    const std::vector<HostView*>& GetViews() const { return m_Views; }
    HostViewController* GetRootViewController() const { return m_RootViewController; }
    // Not owned; its view becomes the window's content.
    void SetRootViewController(HostViewController* controller);

    void MakeKeyAndVisible();
    static HostWindow* GetKeyWindow();

private:
    HostScreen* m_Screen = nullptr;
    std::vector<HostView*> m_Views;
    HostViewController* m_RootViewController = nullptr;
    bool m_Hidden = true;
};
