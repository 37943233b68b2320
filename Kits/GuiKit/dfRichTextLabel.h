#pragma once

#include "Kits/GuiKit/dfControl.h"
#include "Kits/GuiKit/dfPadding.h"
#include "Kits/Lintra/LintraList.h"

// A link of a rich-text label as its click handlers receive it.
struct dfMarkupTagAnchor : lintra::Object
{
    LINTRA_OBJECT(dfMarkupTagAnchor, lintra::Object)

    LINTRA_DECLARE_FIELD(lintra::kFieldPrivate, lintra::String*, href)

    LINTRA_DECLARE_STATIC(lintra::kMethodPublic, dfMarkupTagAnchor*, New, lintra::String* href)
    LINTRA_DECLARE_METHOD(lintra::kMethodPublic, lintra::String*, get_HRef)
};

// Where one line's part of a link lies, from the label's corner (y down).
struct dfLinkArea
{
    int32_t link = -1;
    float left = 0.0f, top = 0.0f, right = 0.0f, bottom = 0.0f;
};

// Text with tags (p, b, br, a with href and color), laid out in paragraphs wrapped at the
// label's width inside its padding. Its height follows the text after each layout. A click
// inside a link raises "LinkClicked" with the link's anchor: OnLinkClicked(dfRichTextLabel,
// dfMarkupTagAnchor) on the object's scripts, then the event's bindings.
struct dfRichTextLabel : dfControl
{
    LINTRA_OBJECT(dfRichTextLabel, dfControl)

    LINTRA_DECLARE_FIELD(lintra::kFieldPublic, lintra::String*, text)
    LINTRA_DECLARE_FIELD(lintra::kFieldPublic, dfDynamicFont*, font)
    LINTRA_DECLARE_FIELD(lintra::kFieldPublic, int32_t, fontSize)
    LINTRA_DECLARE_FIELD(lintra::kFieldPublic, dfPadding, padding)
    // Between paragraphs, in GUI pixels.
    LINTRA_DECLARE_FIELD(lintra::kFieldPublic, int32_t, paragraphSpacing)
    // Links without a colour of their own.
    LINTRA_DECLARE_FIELD(lintra::kFieldPublic, KestoEngine::Color32, linkColor)
    // From the last layout (not serialized).
    LINTRA_DECLARE_FIELD(lintra::kFieldPrivate, lintra::List<lintra::String*>*, linkTargets)
    LINTRA_DECLARE_FIELD(lintra::kFieldPrivate, lintra::List<dfLinkArea>*, linkAreas)

    void ctor();

    LINTRA_DECLARE_METHOD(lintra::kMethodPublic, lintra::String*, get_Text)
    LINTRA_DECLARE_METHOD(lintra::kMethodPublic, void, set_Text, lintra::String* value)
    LINTRA_DECLARE_METHOD(lintra::kMethodPublic, dfDynamicFont*, get_Font)
    LINTRA_DECLARE_METHOD(lintra::kMethodPublic, void, set_Font, dfDynamicFont* value)
    // Lays the text out now when it changed, so Height and the link areas are current.
    LINTRA_DECLARE_METHOD(lintra::kMethodPublic, void, PerformLayout)
    LINTRA_DECLARE_METHOD(lintra::kMethodPublic, int32_t, get_LinkAreaCount)
    LINTRA_DECLARE_METHOD(lintra::kMethodPublic, dfLinkArea, GetLinkArea, int32_t index)
    // The anchor of the link under a point in the label's own pixels (y down), or null.
    LINTRA_DECLARE_METHOD(lintra::kMethodPublic, dfMarkupTagAnchor*, HitTestLink, KestoEngine::Vector2 local)

    void RaiseClick(dfMouseEventArgs* args) override;
    void OnRebuildRenderData() override;
    int32_t GetResourceVersion() override;
};

void LinkRichTextLabelClasses();
