#include "game/assets/MenuArt.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <functional>
#include <future>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/Log.h"
#include "engine/ui/SpriteLibrary.h"
#include "engine/ui/UiSystem.h"
#include "game/assets/CarModels.h"

using engine::Vec2;
using engine::Vec4;

namespace {

// A square picture painted by signed distances: each layer is a shape (negative
// inside) in a colour, drawn over the layers before it with a one-pixel soft edge.
class Canvas {
public:
    explicit Canvas(int size)
        : m_size(size), m_rgba(static_cast<std::size_t>(size * size * 4), 0) {}

    // `shape` takes a point in 0..1 picture units (y down) and returns a distance in
    // the same units.
    void layer(const std::function<float(Vec2)>& shape, Vec4 color) {
        const float px = 1.0f / static_cast<float>(m_size);
        for (int y = 0; y < m_size; ++y)
            for (int x = 0; x < m_size; ++x) {
                const Vec2 p((static_cast<float>(x) + 0.5f) * px,
                             (static_cast<float>(y) + 0.5f) * px);
                const float cover = std::clamp(0.5f - shape(p) / px, 0.0f, 1.0f) * color.a;
                if (cover <= 0.0f) continue;
                std::uint8_t* d = &m_rgba[static_cast<std::size_t>((y * m_size + x) * 4)];
                const float da = d[3] / 255.0f;
                const float oa = cover + da * (1.0f - cover);
                for (int c = 0; c < 3; ++c) {
                    const float src = color[c], dst = d[c] / 255.0f;
                    const float out =
                        oa > 0.0f ? (src * cover + dst * da * (1.0f - cover)) / oa : 0.0f;
                    d[c] = static_cast<std::uint8_t>(
                        std::lround(std::clamp(out, 0.0f, 1.0f) * 255.0f));
                }
                d[3] = static_cast<std::uint8_t>(std::lround(oa * 255.0f));
            }
    }
    int size() const { return m_size; }
    std::vector<std::uint8_t>& rgba() { return m_rgba; }

private:
    int m_size;
    std::vector<std::uint8_t> m_rgba;
};

float roundedBox(Vec2 p, Vec2 centre, Vec2 half, float radius) {
    const Vec2 q = glm::abs(p - centre) - half + Vec2(radius);
    return glm::length(glm::max(q, Vec2(0.0f))) + std::min(std::max(q.x, q.y), 0.0f) - radius;
}
float disk(Vec2 p, Vec2 centre, float radius) {
    return glm::length(p - centre) - radius;
}
float ringShape(Vec2 p, Vec2 centre, float radius, float width) {
    return std::abs(glm::length(p - centre) - radius) - width / 2.0f;
}
// A five-pointed star by its polar outline.
float star(Vec2 p, Vec2 centre, float radius) {
    const Vec2 d = p - centre;
    const float a = std::atan2(d.x, -d.y);
    const float sector = 6.2831853f / 5.0f;
    const float t = std::abs(std::fmod(std::fmod(a, sector) + sector, sector) - sector / 2.0f) /
                    (sector / 2.0f);
    const float edge = radius * (0.45f + 0.55f * t * t);
    return (glm::length(d) - edge) * 0.7f;
}
Vec4 shade(Vec4 c, float f) {
    return {c.r * f, c.g * f, c.b * f, c.a};
}

constexpr int kSkinPixels = 192;   // each car skin's picture, square
constexpr int kBadgePixels = 128;  // each quality and rank badge, square

Canvas skinPicture(int skin) {
    const CarSkinPaint paint = carSkinPaint(skin);
    Canvas c(kSkinPixels);
    const Vec2 mid(0.5f, 0.5f);
    if (paint.neon)
        c.layer(
            [&](Vec2 p) {
                return roundedBox(p, mid, {0.3f, 0.46f}, 0.14f);
            },
            {paint.accent.r, paint.accent.g, paint.accent.b, 0.45f});
    c.layer(
        [&](Vec2 p) {
            return roundedBox(p, mid + Vec2(0.02f, 0.03f), {0.25f, 0.42f}, 0.12f);
        },
        {0, 0, 0, 0.35f});
    // Wheels, then the body over them.
    for (float sx : {-1.0f, 1.0f})
        for (float sy : {-1.0f, 1.0f})
            c.layer(
                [&](Vec2 p) {
                    return roundedBox(p, mid + Vec2(sx * 0.24f, sy * 0.25f), {0.05f, 0.09f}, 0.03f);
                },
                {0.08f, 0.08f, 0.1f, 1});
    c.layer([&](Vec2 p) { return roundedBox(p, mid, {0.23f, 0.41f}, 0.11f); }, paint.body);
    if (paint.stripes)
        for (float sx : {-0.06f, 0.06f})
            c.layer(
                [&](Vec2 p) {
                    return roundedBox(p, mid + Vec2(sx, 0.0f), {0.025f, 0.4f}, 0.01f);
                },
                paint.trim);
    // Windscreen (the car faces up), roof, rear window.
    c.layer(
        [&](Vec2 p) {
            return roundedBox(p, mid + Vec2(0, -0.12f), {0.18f, 0.07f}, 0.04f);
        },
        {0.12f, 0.18f, 0.28f, 1});
    c.layer(
        [&](Vec2 p) {
            return roundedBox(p, mid + Vec2(0, 0.04f), {0.17f, 0.1f}, 0.04f);
        },
        shade(paint.trim, 0.9f));
    c.layer(
        [&](Vec2 p) {
            return roundedBox(p, mid + Vec2(0, 0.19f), {0.16f, 0.045f}, 0.03f);
        },
        {0.12f, 0.18f, 0.28f, 1});
    for (float sx : {-0.15f, 0.15f})
        c.layer([&](Vec2 p) { return disk(p, mid + Vec2(sx, -0.37f), 0.035f); },
                {1.0f, 0.95f, 0.7f, 1});
    return c;
}

// Grey, green, blue, purple, orange, red: each badge a disk with its count of stars.
Canvas qualityBadge(int badge) {
    static const Vec4 colours[6] = {{0.6f, 0.62f, 0.68f, 1}, {0.25f, 0.75f, 0.35f, 1},
                                    {0.2f, 0.5f, 0.95f, 1},  {0.6f, 0.3f, 0.9f, 1},
                                    {1.0f, 0.55f, 0.1f, 1},  {0.92f, 0.15f, 0.2f, 1}};
    Canvas c(kBadgePixels);
    const Vec2 mid(0.5f);
    c.layer([&](Vec2 p) { return disk(p, mid, 0.47f); }, shade(colours[badge], 0.6f));
    c.layer([&](Vec2 p) { return disk(p, mid, 0.41f); }, colours[badge]);
    c.layer([&](Vec2 p) { return ringShape(p, mid, 0.44f, 0.03f); }, {1, 1, 1, 0.9f});
    const int stars = badge + 1;
    for (int i = 0; i < stars; ++i) {
        const float a = 6.2831853f * static_cast<float>(i) / static_cast<float>(stars);
        const Vec2 at = stars == 1 ? mid : mid + Vec2(std::sin(a), -std::cos(a)) * 0.2f;
        c.layer([&](Vec2 p) { return star(p, at, stars == 1 ? 0.24f : 0.12f); }, {1, 1, 1, 1});
    }
    return c;
}

// Bronze to diamond: a shield with a crown of points.
Canvas rankBadge(int rank) {
    static const Vec4 colours[5] = {{0.8f, 0.5f, 0.25f, 1},
                                    {0.78f, 0.8f, 0.86f, 1},
                                    {1.0f, 0.8f, 0.2f, 1},
                                    {0.45f, 0.9f, 0.85f, 1},
                                    {0.55f, 0.75f, 1.0f, 1}};
    Canvas c(kBadgePixels);
    const Vec2 mid(0.5f, 0.52f);
    c.layer(
        [&](Vec2 p) {
            return roundedBox(p, mid, {0.36f, 0.4f}, 0.16f);
        },
        shade(colours[rank], 0.55f));
    c.layer([&](Vec2 p) { return roundedBox(p, mid, {0.3f, 0.34f}, 0.12f); }, colours[rank]);
    c.layer([&](Vec2 p) { return star(p, mid, 0.2f); }, {1, 1, 1, 0.95f});
    for (int i = 0; i <= rank; ++i) {
        const float x = 0.5f + (static_cast<float>(i) - static_cast<float>(rank) / 2.0f) * 0.11f;
        c.layer([&](Vec2 p) { return disk(p, {x, 0.82f}, 0.035f); }, {1, 1, 1, 1});
    }
    return c;
}

// An icon of the library with a red stroke across it, painted when it is first drawn
// (the icon itself is drawn then too, if nothing drew it yet).
bool struckThrough(engine::ui::SpriteAtlas& atlas, const std::string& from,
                   const std::string& name) {
    const engine::ui::Sprite* found = atlas.find(from);
    if (!found || found->width != found->height) return false;
    const int size = found->width;
    return atlas.add(name, size, size, [from, size](const engine::ui::UiTexture&) {
        Canvas c(size);
        const auto image = engine::ui::SpriteLibrary::image(from);
        if (image && image->width == size && image->height == size)
            std::copy(image->rgba.begin(), image->rgba.end(), c.rgba().begin());
        const auto line = [](Vec2 p) {
            const Vec2 a(0.15f, 0.15f), b(0.85f, 0.85f);
            const Vec2 ab = b - a;
            const float k = std::clamp(glm::dot(p - a, ab) / glm::dot(ab, ab), 0.0f, 1.0f);
            return glm::length(p - (a + ab * k)) - 0.05f;
        };
        c.layer(line, {0.95f, 0.2f, 0.25f, 1});
        return std::move(c.rgba());
    });
}

}  // namespace

// Pictures painted on a few worker threads from the moment the menu asks for them,
// each handed over once when the atlas first draws it. A picture drawn before a worker
// got to it is painted there and then by the draw (waiting only for one a worker has
// already begun), so the draw never waits for pictures it does not show. The 32 menu
// pictures cost over 100 ms on one core.
class PaintAhead {
public:
    using Picture = std::pair<Canvas (*)(int), int>;

    // `painted`: the pictures the draw has painted already, left alone.
    PaintAhead(std::vector<Picture> pictures, const std::vector<bool>& painted)
        : m_pictures(std::move(pictures)), m_claimed(m_pictures.size()), m_done(m_pictures.size()) {
        for (std::size_t i = 0; i < painted.size() && i < m_claimed.size(); ++i)
            m_claimed[i] = painted[i];
        for (auto& done : m_done)
            m_results.push_back(done.get_future());
        const unsigned workers = std::clamp(std::thread::hardware_concurrency(), 1u, 2u);
        for (unsigned w = 0; w < workers; ++w)
            m_workers.push_back(std::async(std::launch::async, [this] { work(); }));
    }
    // Workers finish the picture they are on and start no other; they are waited for
    // (m_workers goes first) before what they use goes.
    ~PaintAhead() { m_stop = true; }

    std::vector<std::uint8_t> take(std::size_t i) {
        if (claim(i)) paint(i);
        return m_results[i].get();
    }

private:
    bool claim(std::size_t i) { return !m_claimed[i].exchange(true); }
    void paint(std::size_t i) {
        try {
            m_done[i].set_value(std::move(m_pictures[i].first(m_pictures[i].second).rgba()));
        } catch (...) {
            m_done[i].set_exception(std::current_exception());
        }
    }
    void work() {
        for (std::size_t i = 0; i < m_pictures.size() && !m_stop; ++i)
            if (claim(i)) paint(i);
    }

    std::vector<Picture> m_pictures;
    std::vector<std::atomic<bool>> m_claimed;  // whoever sets it paints the picture
    std::vector<std::promise<std::vector<std::uint8_t>>> m_done;
    std::vector<std::future<std::vector<std::uint8_t>>> m_results;
    std::atomic<bool> m_stop{false};
    std::vector<std::future<void>> m_workers;
};

// The menus' pictures of one atlas, each painted once by whoever comes first: the draw
// that first shows it, or a worker once painting ahead has begun.
class MenuPictures {
public:
    explicit MenuPictures(std::vector<PaintAhead::Picture> pictures)
        : m_pictures(std::move(pictures)), m_painted(m_pictures.size(), false) {}

    void paintAhead() {
        if (!m_ahead) m_ahead = std::make_unique<PaintAhead>(m_pictures, m_painted);
    }
    // Called by the atlas on the thread that draws: once per picture, and again for an
    // atlas whose renderer asks for every texel (then painted there and then).
    std::vector<std::uint8_t> take(std::size_t i) {
        const bool again = m_painted[i];
        m_painted[i] = true;
        if (m_ahead && !again) return m_ahead->take(i);
        return std::move(m_pictures[i].first(m_pictures[i].second).rgba());
    }

private:
    std::vector<PaintAhead::Picture> m_pictures;
    std::vector<bool> m_painted;
    std::unique_ptr<PaintAhead> m_ahead;
};

// The pictures placed in the current UI's atlas, alive while its painters are (the
// atlas keeps them, to paint a picture again for a renderer that lost it).
std::weak_ptr<MenuPictures> g_placed;
const engine::ui::SpriteAtlas* g_placedIn = nullptr;

void MenuArt::ensure(bool paintAhead) {
    engine::ui::UiSystem* ui = engine::ui::UiSystem::get();
    if (!ui) return;
    engine::ui::SpriteAtlas& atlas = ui->sprites();
    // Painting ahead is for a window, and only from the moment the menu shows.
    const bool ahead = paintAhead && ui->drawsEachFrame();
    if (atlas.contains("skin0")) {
        if (auto placed = g_placed.lock(); ahead && placed && g_placedIn == &atlas)
            placed->paintAhead();
        return;
    }
    bool ok = true;
    // The pictures take their places now and each is painted when it is first drawn, so
    // a run without a window never paints them.
    struct Entry {
        std::string sprite;
        int pixels;
        PaintAhead::Picture picture;
    };
    std::vector<Entry> entries;
    for (int skin = 0; skin < kCarSkinCount; ++skin)
        entries.push_back({skinSprite(skin), kSkinPixels, {skinPicture, skin}});
    for (int badge = 0; badge < 6; ++badge)
        entries.push_back({qualitySprite(badge), kBadgePixels, {qualityBadge, badge}});
    for (int rank = 0; rank < 5; ++rank)
        entries.push_back({rankSprite(rank), kBadgePixels, {rankBadge, rank}});
    std::vector<PaintAhead::Picture> pictures;
    for (const Entry& e : entries)
        pictures.push_back(e.picture);
    auto placed = std::make_shared<MenuPictures>(std::move(pictures));
    if (ahead) placed->paintAhead();
    g_placed = placed;
    g_placedIn = &atlas;
    for (std::size_t i = 0; i < entries.size(); ++i)
        ok = atlas.add(entries[i].sprite, entries[i].pixels, entries[i].pixels,
                       [placed, i](const engine::ui::UiTexture&) { return placed->take(i); }) &&
             ok;
    ok = struckThrough(atlas, "icon_music", "icon_music_off") && ok;
    ok = struckThrough(atlas, "icon_vibration", "icon_vibration_off") && ok;
    if (!ok)
        engine::logWarning("menu",
                           "the sprite atlas is full; some menu pictures draw as plain colour");
}
