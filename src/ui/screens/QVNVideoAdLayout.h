#pragma once
// The layout component "QVNVideoAdController": a house-advert element built
// from a layout. The element's object gets a video player and the controller;
// its descendants named "content" (shown once an advert is assigned),
// "title" and "cta" (texts) and "OnCtaClick" (the button) are wired to it.
//
//   "components": [{"type": "QVNVideoAdController", "placement": "win"}]

class QVNVideoAdLayout {
public:
    static constexpr const char* kLayoutType = "QVNVideoAdController";

    static void RegisterLayoutComponent();
};
