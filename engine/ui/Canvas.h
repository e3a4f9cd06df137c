#pragma once
// A screen-space overlay: the root of a UI tree, always covering the whole 1080 x
// 1920 reference screen whatever its own Transform says.
//
// Root canvases draw in increasing sortOrder, equal orders in hierarchy order; within
// a canvas, parents draw before children and siblings in order. A canvas inside
// another canvas draws in place, as part of its parent's tree.

#include "engine/ui/UiBehaviour.h"

namespace engine::ui {

class Canvas final : public UiBehaviour {
public:
    UiKind uiKind() const override { return UiKind::Canvas; }

    int sortOrder = 0;

    // No shown canvas above this one.
    bool isRootCanvas() const;

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    void reflect(Fields& f) override;
};

}  // namespace engine::ui
