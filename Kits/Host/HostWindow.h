#pragma once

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

    HostView* GetRootView() const { return m_RootView; }
    // Adds the view (not owned) as the window's content.
    void AddSubview(HostView* view);
    HostViewController* GetRootViewController() const { return m_RootViewController; }
    // Not owned; its view becomes the window's content.
    void SetRootViewController(HostViewController* controller);

    void MakeKeyAndVisible();
    static HostWindow* GetKeyWindow();

private:
    HostScreen* m_Screen = nullptr;
    HostView* m_RootView = nullptr;
    HostViewController* m_RootViewController = nullptr;
    bool m_Hidden = true;
};
