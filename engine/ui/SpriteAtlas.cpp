#include "engine/ui/SpriteAtlas.h"

#include <algorithm>
#include <cmath>
#include <set>
#include <utility>

#include "engine/core/Log.h"
#include "engine/ui/SpriteLibrary.h"

namespace engine::ui {

namespace {
// How far the picture's ink lies from its centre: the centre of its nearest and of its
// farthest texel with any alpha (texels); both 0 when it has none at all.
struct InkReach {
    float nearest = 0.0f, farthest = 0.0f;
};
InkReach inkReach(int width, int height, const std::vector<std::uint8_t>& rgba) {
    const Vec2 centre(0.5f * static_cast<float>(width), 0.5f * static_cast<float>(height));
    float nearestSq = -1.0f, farthestSq = -1.0f;
    for (int row = 0; row < height; ++row)
        for (int col = 0; col < width; ++col) {
            if (rgba[(static_cast<std::size_t>(row) * width + col) * 4 + 3] == 0) continue;
            const Vec2 d = Vec2(col + 0.5f, row + 0.5f) - centre;
            const float dSq = glm::dot(d, d);
            if (nearestSq < 0.0f || dSq < nearestSq) nearestSq = dSq;
            farthestSq = std::max(farthestSq, dSq);
        }
    if (farthestSq < 0.0f) return {};
    return {std::sqrt(nearestSq), std::sqrt(farthestSq)};
}
}  // namespace

void SpriteAtlas::streamToRenderer(bool on) {
    setAtlasesStream(on);
    // The renderer holds the pictures: the library need not keep a copy either.
    SpriteLibrary::keepPictures(!on);
}

SpriteAtlas::SpriteAtlas() : m_packer(m_texture, kWidth, kWidth, kMaxHeight) {
    m_texture.resend = [this] { resend(); };
    takeFromLibrary();
}

void SpriteAtlas::takeFromLibrary() {
    if (m_librarySerial == SpriteLibrary::serial()) return;
    // The library draws each picture once per process, when an atlas first paints it;
    // every atlas copies it. (A streamed atlas that paints one again may find it gone
    // from the library, which then draws it again.)
    for (SpriteLibrary::Picture& picture : SpriteLibrary::takeSince(m_librarySerial)) {
        const SpriteSize size = picture.size;
        Painter paint = [image = std::move(picture.image)](const UiTexture&) {
            return image()->rgba;
        };
        if (!add(picture.name, size.width, size.height, std::move(paint), size.border))
            logError("ui", "sprite atlas full while adding sprite '{}'", picture.name);
    }
}

bool SpriteAtlas::add(std::string name, int width, int height, const std::uint8_t* rgba,
                      Vec4 border) {
    std::vector<std::uint8_t> texels(rgba, rgba + static_cast<std::size_t>(width) * height * 4);
    if (!add(
            name, width, height, [texels](const UiTexture&) { return texels; }, border))
        return false;
    paintOne(name);
    return true;
}

bool SpriteAtlas::add(std::string name, int width, int height, Painter paint, Vec4 border) {
    // Placed when first painted; only one that could never fit is refused here.
    if (width <= 0 || height <= 0 || width + kGap > kWidth || height + kGap > kMaxHeight)
        return false;
    m_painted.erase(name);
    m_pending.insert_or_assign(
        name, Pending{++m_pendingOrder, name, -1, -1, width, height, std::move(paint)});
    Sprite sprite{name, 0, 0, width, height, border};
    m_warned.erase(name);
    m_byName[std::move(name)] = std::move(sprite);
    ++m_generation;
    return true;
}

void SpriteAtlas::paintPending() const {
    // Painters run in the order they were added, so one that copies an earlier sprite
    // finds it painted.
    std::vector<Pending> pending;
    pending.reserve(m_pending.size());
    for (auto& [name, p] : m_pending)
        pending.push_back(std::move(p));
    m_pending.clear();
    std::sort(pending.begin(), pending.end(),
              [](const Pending& a, const Pending& b) { return a.order < b.order; });
    for (Pending& p : pending)
        run(std::move(p));
}

void SpriteAtlas::paintOne(const std::string& name) const {
    auto it = m_pending.find(name);
    if (it == m_pending.end()) return;
    Pending p = std::move(it->second);
    m_pending.erase(it);
    run(std::move(p));
}

void SpriteAtlas::run(Pending p) const {
    auto sprite = m_byName.find(p.name);
    if (sprite == m_byName.end()) return;
    if (!m_packer.pack(p.width, p.height, p.x, p.y)) {
        logError("ui", "sprite atlas full while painting sprite '{}'", p.name);
        return;
    }
    sprite->second.x = p.x;
    sprite->second.y = p.y;
    std::vector<std::uint8_t> rgba = p.paint(m_texture);
    if (rgba.size() != static_cast<std::size_t>(p.width) * p.height * 4) {
        logError("ui", "a sprite painter made {} bytes for a {}x{} sprite", rgba.size(), p.width,
                 p.height);
        return;
    }
    const InkReach reach = inkReach(p.width, p.height, rgba);
    sprite->second.clearRadius = reach.nearest;
    sprite->second.inkRadius = reach.farthest;
    put(p, std::move(rgba));
    std::string name = p.name;
    m_painted.insert_or_assign(std::move(name), std::move(p));
}

void SpriteAtlas::put(const Pending& p, std::vector<std::uint8_t> rgba) const {
    m_packer.put(p.x, p.y, p.width, p.height, std::move(rgba));
}

void SpriteAtlas::resend() const {
    // Blocks still queued were never taken; every other painted sprite is painted again.
    std::set<std::pair<int, int>> queued;
    for (const UiTexture::Block& b : m_texture.blocks)
        queued.insert({b.x, b.y});
    std::vector<const Pending*> painted;
    painted.reserve(m_painted.size());
    for (const auto& [name, p] : m_painted)
        if (!queued.count({p.x, p.y})) painted.push_back(&p);
    std::sort(painted.begin(), painted.end(),
              [](const Pending* a, const Pending* b) { return a->order < b->order; });
    for (const Pending* p : painted)
        put(*p, p->paint(m_texture));
}

const Sprite* SpriteAtlas::find(std::string_view name) const {
    auto it = m_byName.find(std::string(name));
    if (it != m_byName.end()) return &it->second;
    if (m_warned.insert(std::string(name)).second)
        logWarning("ui", "unknown sprite '{}', drawing it as plain colour", name);
    return nullptr;
}

std::vector<std::string> SpriteAtlas::names() const {
    std::vector<std::string> out;
    for (const auto& [name, sprite] : m_byName)
        out.push_back(name);
    return out;
}

}  // namespace engine::ui
