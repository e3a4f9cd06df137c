/*
 * Puts one bounding box around each command, sorts the commands into batches in drawing order,
 * then writes the indices and commands anew from those batches. Batches keep the order in which
 * they were opened, and that becomes the new drawing order.
 */
#include "engine/ui/UiBatches.h"

#include <algorithm>
#include <limits>
#include <vector>

namespace engine::ui {

namespace {

// Starts inside out, so the first point added sets both corners. A command without indices keeps
// that state and overlaps nothing.
struct Box {
    Vec2 lo{std::numeric_limits<float>::max()};
    Vec2 hi{std::numeric_limits<float>::lowest()};

    void add(Vec2 p) {
        lo = glm::min(lo, p);
        hi = glm::max(hi, p);
    }
    void add(const Box& b) {
        lo = glm::min(lo, b.lo);
        hi = glm::max(hi, b.hi);
    }
    // Boxes that only touch count as overlapping: a shared edge is not worth the doubt.
    bool overlaps(const Box& b) const {
        return lo.x <= b.hi.x && b.lo.x <= hi.x && lo.y <= b.hi.y && b.lo.y <= hi.y;
    }
};

struct Batch {
    const UiTexture* texture = nullptr;
    std::vector<std::size_t> members;  // commands, in drawing order
    Box bounds;                        // of every member
};

}  // namespace

void batchDrawList(UiDrawList& list) {
    if (list.commands.size() < 3) return;  // two commands cannot be merged past anything
    std::vector<Box> boxes(list.commands.size());
    for (std::size_t c = 0; c < list.commands.size(); ++c) {
        const UiDrawCommand& cmd = list.commands[c];
        for (std::uint32_t i = cmd.firstIndex; i < cmd.firstIndex + cmd.indexCount; ++i)
            boxes[c].add(list.vertices[list.indices[i]].position);
    }
    std::vector<Batch> batches;
    batches.reserve(list.commands.size());
    for (std::size_t c = 0; c < list.commands.size(); ++c) {
        const UiTexture* texture = list.commands[c].texture;
        // The latest batch of this texture that the command can reach without passing a
        // batch with something under it.
        Batch* target = nullptr;
        // Newest batch first. With textures A, B, A, the third command joins the first batch if it
        // clears B's boxes, leaving two batches; otherwise it opens a third. Joining needs no
        // overlap test against the batch's own members, because the command is appended after
        // them.
        for (auto b = batches.rbegin(); b != batches.rend(); ++b) {
            if (b->texture == texture) {
                target = &*b;
                break;
            }
            // A quick rejection only: the bounds also cover gaps between members, so a hit here is
            // checked against each member before it blocks.
            if (!b->bounds.overlaps(boxes[c])) continue;
            const bool blocked =
                std::any_of(b->members.begin(), b->members.end(),
                            [&](std::size_t m) { return boxes[m].overlaps(boxes[c]); });
            if (blocked) break;
        }
        if (!target) {
            batches.push_back({texture, {}, {}});
            target = &batches.back();
        }
        target->members.push_back(c);
        target->bounds.add(boxes[c]);
    }
    // Equal counts mean that nothing merged and the order is unchanged.
    if (batches.size() == list.commands.size()) return;

    std::vector<std::uint32_t> indices;
    indices.reserve(list.indices.size());
    std::vector<UiDrawCommand> commands;
    commands.reserve(batches.size());
    for (const Batch& b : batches) {
        UiDrawCommand merged{b.texture, static_cast<std::uint32_t>(indices.size()), 0};
        for (std::size_t m : b.members) {
            const UiDrawCommand& cmd = list.commands[m];
            // Index values are copied as they are, since vertices do not move. The old lists must
            // stay intact until the last batch is copied.
            indices.insert(indices.end(), list.indices.begin() + cmd.firstIndex,
                           list.indices.begin() + cmd.firstIndex + cmd.indexCount);
            merged.indexCount += cmd.indexCount;
        }
        commands.push_back(merged);
    }
    list.indices = std::move(indices);
    list.commands = std::move(commands);
}

}  // namespace engine::ui
