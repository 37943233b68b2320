#pragma once

#include "Kits/Host/HostPicture.h"
#include "Kits/Host/HostView.h"

#include <memory>

// A view that shows one picture stretched over its bounds; without a picture it shows only its
// background colour.
class HostImageView : public HostView
{
public:
    explicit HostImageView(std::shared_ptr<const HostPicture> image = nullptr);
    HostImageView(double width, double height) : HostView(width, height, false) {}

    const std::shared_ptr<const HostPicture>& GetImage() const { return m_Image; }
    void SetImage(std::shared_ptr<const HostPicture> image) { m_Image = std::move(image); }

private:
    std::shared_ptr<const HostPicture> m_Image;
};

// The system's spinning activity indicator: a ring of spokes, white and large, white, or grey.
class HostActivityIndicatorView : public HostView
{
public:
    enum Style : int
    {
        kWhiteLarge = 0,
        kWhite = 1,
        kGray = 2,
    };
    // Large is 37 points across, the others 20.
    explicit HostActivityIndicatorView(int style);

    int GetStyle() const { return m_Style; }
    void StartAnimating() { m_Animating = true; }
    void StopAnimating() { m_Animating = false; }
    bool IsAnimating() const { return m_Animating; }
    // The spoke colour: white for the white styles, grey otherwise.
    void SpokeColor(uint8_t rgb[3]) const;

private:
    int m_Style;
    bool m_Animating = false;
};
