#include "Kits/Host/HostImageView.h"

HostImageView::HostImageView(std::shared_ptr<const HostPicture> image)
    : HostView(image != nullptr ? image->width / image->scale : 0.0, image != nullptr ? image->height / image->scale : 0.0,
               false),
      m_Image(std::move(image))
{
}

HostActivityIndicatorView::HostActivityIndicatorView(int style)
    : HostView(style == kWhiteLarge ? 37.0 : 20.0, style == kWhiteLarge ? 37.0 : 20.0, false), m_Style(style)
{
}

void HostActivityIndicatorView::SpokeColor(uint8_t rgb[3]) const
{
    const uint8_t value = m_Style == kGray ? 128 : 255;
    rgb[0] = rgb[1] = rgb[2] = value;
}
