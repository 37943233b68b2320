#pragma once
// The loading spinner over the splash screen, centred in the view it is shown in.

#include "Kits/Host/HostImageView.h"

class ActivityIndicator : public HostActivityIndicatorView
{
public:
    explicit ActivityIndicator(int style);
    ~ActivityIndicator() override;

    static ActivityIndicator* Instance();

    // Added to the parent and spinning.
    void Show(HostView* parent);
    // Centred in the parent's bounds.
    void LayoutSubviews() override;

private:
    HostView* m_Parent = nullptr;
};

// Nothing when a spinner is shown already or the style is negative; otherwise a spinner of the
// style (0 white large, 1 white, 2 grey) at the main screen's scale, shown in parent.
void StartLoadingSpinner(HostView* parent, int style);
void StopLoadingSpinner();
// The style "Kesto_LoadingActivityIndicatorStyle" of the application's information names; -1
// (no spinner) without the key.
int KestoLoadingIndicatorStyle();
