#include "Kits/Host/HostInterfaceFile.h"

#include "Kits/Host/HostBundle.h"
#include "Kits/Host/HostBundlePropertyList.h"
#include "Kits/Host/HostImageView.h"

#include <sys/stat.h>

#include <cmath>
#include <fstream>
#include <iterator>

namespace
{
using Value = HostPropertyListValue;

bool Number(const Value& value, double& out)
{
    if (value.kind == Value::Kind::Integer)
        out = static_cast<double>(value.integer);
    else if (value.kind == Value::Kind::Real)
        out = value.real;
    else
        return false;
    return std::isfinite(out);
}

// An array of exactly four numbers.
bool Four(const Value* value, double out[4])
{
    if (value == nullptr || value->kind != Value::Kind::Array || value->elements.size() != 4)
        return false;
    for (int i = 0; i < 4; ++i)
        if (!Number(value->elements[i], out[i]))
            return false;
    return true;
}

class Builder
{
public:
    Builder(const std::string& folder, HostInterfaceObjects& objects) : m_Folder(folder), m_Objects(objects) {}

    HostView* Build(const Value& description, int depth, std::string& error)
    {
        if (depth > kHostInterfaceMaxDepth)
        {
            error = "views nested deeper than " + std::to_string(kHostInterfaceMaxDepth);
            return nullptr;
        }
        if (static_cast<int>(m_Objects.views.size()) >= kHostInterfaceMaxViews)
        {
            error = "more than " + std::to_string(kHostInterfaceMaxViews) + " views";
            return nullptr;
        }
        if (description.kind != Value::Kind::Dictionary)
        {
            error = "a view is not an object";
            return nullptr;
        }
        const Value* kind = description.Find("class");
        double frame[4];
        if (kind == nullptr || kind->kind != Value::Kind::String || (kind->text != "view" && kind->text != "image"))
        {
            error = "a view's \"class\" is not \"view\" or \"image\"";
            return nullptr;
        }
        if (!Four(description.Find("frame"), frame) || frame[2] < 0.0 || frame[3] < 0.0)
        {
            error = "a view's \"frame\" is not [x, y, width, height] with a size of 0 or more";
            return nullptr;
        }
        std::unique_ptr<HostView> view;
        if (kind->text == "image")
        {
            auto image = std::make_unique<HostImageView>(frame[2], frame[3]);
            if (const Value* name = description.Find("image"))
            {
                if (name->kind != Value::Kind::String || name->text.find('/') != std::string::npos)
                {
                    error = "an image's \"image\" is not a file name of the bundle";
                    return nullptr;
                }
                std::string ignored;
                image->SetImage(HostLoadPNGPicture(m_Folder + "/" + name->text, ignored));
            }
            view = std::move(image);
        }
        else
            view = std::make_unique<HostView>(frame[2], frame[3], false);
        view->SetFrame(frame[0], frame[1], frame[2], frame[3]);
        if (const Value* color = description.Find("backgroundColor"))
        {
            double rgba[4];
            if (!Four(color, rgba))
            {
                error = "a view's \"backgroundColor\" is not [r, g, b, a]";
                return nullptr;
            }
            std::array<float, 4> clamped{};
            for (int i = 0; i < 4; ++i)
                clamped[i] = static_cast<float>(std::fmin(1.0, std::fmax(0.0, rgba[i])));
            view->SetBackgroundColor(clamped);
        }
        HostView* made = view.get();
        m_Objects.views.push_back(std::move(view));
        if (const Value* subviews = description.Find("subviews"))
        {
            if (subviews->kind != Value::Kind::Array)
            {
                error = "a view's \"subviews\" is not an array";
                return nullptr;
            }
            for (const Value& element : subviews->elements)
            {
                HostView* subview = Build(element, depth + 1, error);
                if (subview == nullptr)
                    return nullptr;
                made->AddSubview(subview);
            }
        }
        return made;
    }

private:
    const std::string& m_Folder;
    HostInterfaceObjects& m_Objects;
};

std::string InterfaceFilePath(const std::string& name)
{
    return HostMainBundle().GetPathForResource(name + ".json");
}
} // namespace

bool HostReadInterfaceFile(const std::string& text, const std::string& folder, HostInterfaceObjects& objects,
                           std::string& error)
{
    HostInterfaceObjects made;
    Value root;
    if (!HostParsePropertyListJSON(text.data(), text.size(), root, error))
        return false;
    const Value* views = root.Find("views");
    if (views == nullptr || views->kind != Value::Kind::Array || views->elements.empty())
    {
        error = "no \"views\" array with a view in it";
        return false;
    }
    Builder builder(folder, made);
    for (const Value& element : views->elements)
    {
        HostView* view = builder.Build(element, 1, error);
        if (view == nullptr)
            return false;
        made.topLevel.push_back(view);
    }
    objects = std::move(made);
    return true;
}

bool HostInterfaceFileExists(const std::string& name)
{
    struct stat info{};
    return stat(InterfaceFilePath(name).c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

bool HostLoadInterfaceFile(const std::string& name, HostInterfaceObjects& objects, std::string& error)
{
    const std::string path = InterfaceFilePath(name);
    std::ifstream file(path, std::ios::binary);
    if (!file)
    {
        error = "cannot open " + path;
        return false;
    }
    const std::string text{std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
    if (!HostReadInterfaceFile(text, HostMainBundle().GetBundlePath(), objects, error))
    {
        error = path + ": " + error;
        return false;
    }
    return true;
}
