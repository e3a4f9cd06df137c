// Every text of the menus, the results and the match's HUD and panels fits its box
// and the screen, in every language and at every text size: no letter drawn outside
// the rectangle it was laid out in, nor off the screen. The buttons, which grow with
// the text size, stay on the screen and clear of one another, so each can still be
// pointed at. Measured in the reference screen's pixels, which a 540 x 960 window
// halves.

#include <fmt/format.h>

#include <string>
#include <vector>

#include "engine/core/Language.h"
#include "engine/core/ReferenceScreen.h"
#include "engine/input/Input.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiSystem.h"
#include "game/SceneNames.h"
#include "game/match/Wreck.h"
#include "game/menus/Cardview.h"
#include "game/menus/KeyBindingPage.h"
#include "game/menus/boxview.h"
#include "game/menus/changescene.h"
#include "game/menus/gameover.h"
#include "tests/game/menus/MenuFixture.h"

namespace {

using engine::GameObject;
using engine::Vec2;

struct Setting {
    const char* language;
    int uiScale;
    const char* palette = "standard";  // the how-to-play lines name its colours
};
void PrintTo(const Setting& s, std::ostream* os) {
    *os << s.language << " at " << s.uiScale << " %, " << s.palette;
}

class TextFitTest : public MenuFixture, public ::testing::WithParamInterface<Setting> {
protected:
    void SetUp() override {
        MenuFixture::SetUp();
        eng->settings().language = GetParam().language;
        eng->settings().uiScale = GetParam().uiScale;
        eng->settings().palette = GetParam().palette;
        // Cards stand at their full size at once, as they are measured.
        eng->settings().reducedMotion = true;
        eng->settingsChanged();
    }

    // Every shown text in the scene, as it is now, and the shown buttons under `layer`
    // (the whole scene when none): a panel covers the buttons of the screen below it.
    void checkShown(const std::string& where, const GameObject* layer = nullptr) {
        engine::ui::UiSystem::get()->rebuildDrawList();
        checkButtons(where, layer);
        m_inked.clear();
        for (engine::ui::Text* t : engine::world().findObjectsOfType<engine::ui::Text>(false))
            if (t->gameObject().activeInHierarchy() && !t->text.empty()) check(*t, where);
        // Pictures placed beside the texts (icons: not stretched over their parent).
        const std::size_t texts = m_inked.size();
        for (engine::ui::Image* img : engine::world().findObjectsOfType<engine::ui::Image>(false)) {
            GameObject& o = img->gameObject();
            auto* r = o.getComponent<engine::ui::RectTransform>();
            if (!o.activeInHierarchy() || !o.parent() || !r || r->anchorMin != r->anchorMax)
                continue;
            const engine::ui::UiRect s = r->screenRect();
            m_inked.push_back({o.parent()->path(), "picture " + img->sprite, s.min, s.max});
        }
        // Texts side by side (children of one parent) keep apart, and off the pictures.
        for (std::size_t i = 0; i < texts; ++i)
            for (std::size_t j = i + 1; j < m_inked.size(); ++j) {
                const Inked &a = m_inked[i], &b = m_inked[j];
                if (a.parent != b.parent) continue;
                // A picture round the whole text is its backdrop or frame.
                const bool framed = b.min.x <= a.min.x && b.min.y <= a.min.y &&
                                    a.max.x <= b.max.x && a.max.y <= b.max.y;
                if (j >= texts && framed) continue;
                const bool apart = a.max.x <= b.min.x || b.max.x <= a.min.x || a.max.y <= b.min.y ||
                                   b.max.y <= a.min.y;
                EXPECT_TRUE(apart) << where << ": \"" << a.text << "\" and \"" << b.text
                                   << "\" overlap under " << a.parent;
            }
    }
    // Buttons a pointer can press: on the screen, and none over another one unless it
    // is inside it (a stepper's value, a row's own button).
    void checkButtons(const std::string& where, const GameObject* layer) {
        struct Shown {
            const GameObject* object;
            engine::ui::UiRect rect;
        };
        std::vector<Shown> shown;
        for (engine::ui::Button* button :
             engine::world().findObjectsOfType<engine::ui::Button>(false)) {
            GameObject& o = button->gameObject();
            if (!o.activeInHierarchy() || (layer && !isUnder(o, *layer))) continue;
            auto* img = dynamic_cast<engine::ui::Image*>(button->targetGraphic.get());
            auto* r = o.getComponent<engine::ui::RectTransform>();
            if (!img || !img->raycastTarget || !r) continue;
            const engine::ui::UiRect s = r->screenRect();
            shown.push_back({&o, s});
            EXPECT_TRUE(s.min.x >= -1.0f && s.min.y >= -1.0f &&
                        s.max.x <= engine::kReferenceWidth + 1.0f &&
                        s.max.y <= engine::kReferenceHeight + 1.0f)
                << where << ": button " << o.path() << " leaves the screen (" << s.min.x << ","
                << s.min.y << " to " << s.max.x << "," << s.max.y << ")";
        }
        for (std::size_t i = 0; i < shown.size(); ++i)
            for (std::size_t j = i + 1; j < shown.size(); ++j) {
                const Shown &a = shown[i], &b = shown[j];
                if (isUnder(*a.object, *b.object) || isUnder(*b.object, *a.object)) continue;
                const bool apart =
                    a.rect.max.x <= b.rect.min.x + 1.0f || b.rect.max.x <= a.rect.min.x + 1.0f ||
                    a.rect.max.y <= b.rect.min.y + 1.0f || b.rect.max.y <= a.rect.min.y + 1.0f;
                EXPECT_TRUE(apart) << where << ": buttons " << a.object->path() << " and "
                                   << b.object->path() << " overlap";
            }
    }
    static bool isUnder(const GameObject& o, const GameObject& root) {
        for (const GameObject* at = &o; at; at = at->parent())
            if (at == &root) return true;
        return false;
    }

    // `t` showing `text` (a text the game puts there at some moment).
    void checkAs(const char* path, const std::string& text) {
        GameObject* o = find(path);
        ASSERT_NE(o, nullptr) << path;
        auto* t = o->getComponent<engine::ui::Text>();
        ASSERT_NE(t, nullptr) << path;
        const std::string before = t->text;
        t->text = text;
        engine::ui::UiSystem::get()->rebuildDrawList();
        check(*t, path);
        t->text = before;
    }

    void check(engine::ui::Text& t, const std::string& where) {
        auto* rect = t.gameObject().getComponent<engine::ui::RectTransform>();
        ASSERT_NE(rect, nullptr);
        const Vec2 size = rect->rect().size();
        const engine::ui::TextLayout& layout =
            t.layoutFor(engine::ui::UiSystem::get()->fonts(), size);
        if (layout.glyphs.empty()) return;
        Vec2 lo(1e9f), hi(-1e9f);
        for (const auto& g : layout.glyphs) {
            lo = glm::min(lo, g.min);
            hi = glm::max(hi, g.max);
        }
        const std::string what =
            fmt::format("{} [{}] \"{}\" at {} px in {} x {}", where, t.gameObject().path(), t.text,
                        t.resolvedFontSize(), size.x, size.y);
        // Glyph quads carry a margin round the ink for the outline (8 % of the size),
        // and capitals such as J, T and Y hang a little past the pen's start.
        const float kSlack = std::max(1.0f, 0.2f * static_cast<float>(t.resolvedFontSize()));
        EXPECT_TRUE(lo.x >= -kSlack && lo.y >= -kSlack && hi.x <= size.x + kSlack &&
                    hi.y <= size.y + kSlack)
            << what << " is drawn from " << lo.x << "," << lo.y << " to " << hi.x << "," << hi.y;
        // On the screen too, unless it is something that follows a car.
        const std::string path = t.gameObject().path();
        if (path.find("labellist") != std::string::npos ||
            path.find("signlist") != std::string::npos)
            return;
        const engine::ui::UiRect screen = rect->screenRect();
        const Vec2 k = screen.size() / size;
        const Vec2 a = screen.min + lo * k, b = screen.min + hi * k;
        // The ink without the glyphs' outline margins, for the overlap check.
        const Vec2 margin = Vec2(0.08f * static_cast<float>(t.resolvedFontSize())) * k;
        if (GameObject* parent = t.gameObject().parent())
            m_inked.push_back({parent->path(), t.text, a + margin, b - margin});
        EXPECT_TRUE(a.x >= -kSlack && a.y >= -kSlack && b.x <= engine::kReferenceWidth + kSlack &&
                    b.y <= engine::kReferenceHeight + kSlack)
            << what << " leaves the screen (" << a.x << "," << a.y << " to " << b.x << "," << b.y
            << ")";
    }

    struct Inked {
        std::string parent, text;
        Vec2 min, max;  // screen px
    };
    std::vector<Inked> m_inked;

    // Shows a panel, checks everything shown, hides it again.
    void checkPanel(const char* path) {
        GameObject* panel = find(path);
        ASSERT_NE(panel, nullptr) << path;
        panel->setActive(true);
        frames(1);
        checkShown(path, panel);
        panel->setActive(false);
        frames(1);
    }
};

// The longest of the rivals' names, as the results and the revive panel may show it.
std::string longestRivalName() {
    std::string longest;
    for (const auto& n : changescene::kRivalNames)
        if (std::string(n).size() > longest.size()) longest = n;
    return longest;
}

TEST_P(TextFitTest, TheMenuAndItsPanels) {
    load(names::kMenuScene);
    checkShown("menu");
    for (const char* panel : {"Canvas/skinview", "Canvas/casesview", "Canvas/caseview",
                              "Canvas/Achievemenview", "Canvas/setupview", "Canvas/howtoplayview"})
        checkPanel(panel);
    find("Canvas/casesview")->setActive(true);
    find("Canvas/caseview")->setActive(true);
    frames(1);
    checkAs("Canvas/casesview/card/odds", engine::tr(Cardview::kShortText));
    for (const char* title : {boxview::kNewTitle, boxview::kOwnedTitle})
        checkAs("Canvas/caseview/card/ribbon/title", engine::tr(title));
    // The DESKTOP page (on two cards above 100 %), its TEXT page, and the KEYS page.
    checkPanel("Canvas/desktopview");
    ASSERT_EQ(find("Canvas/desktopmore") != nullptr, GetParam().uiScale > 100);
    if (GetParam().uiScale > 100) checkPanel("Canvas/desktopmore");
    checkPanel("Canvas/textview");
    GameObject* keys = openKeyBindingPage(*find("Canvas"), nullptr);
    ASSERT_NE(keys, nullptr);
    frames(1);
    checkShown("keys", keys);
    keys->setActive(false);
    frames(1);
    find("Canvas/loading")->setActive(true);
    frames(1);
    checkShown("loading", find("Canvas/loading"));
    checkAs("Canvas/loading/progresstxt", changescene::progressText(1.0f));
}

TEST_P(TextFitTest, TheMatchHudPanelsAndResults) {
    load(names::kMatchScene);
    seconds(1.0f);
    checkShown("match");
    for (const char* panel : {"Canvas/setup", "Canvas/pauseview", "Canvas/quitconfirm"})
        checkPanel(panel);
    checkAs("Canvas/setup/card/music/label", engine::tr("MUSIC OFF"));
    checkAs("Canvas/setup/card/shock/label", engine::tr("VIBRATION OFF"));

    const std::string rival = longestRivalName();
    const std::vector<std::string> causes = {Wreck::rammedBy(rival, 8).text(),
                                             Wreck::explosion().text(), Wreck::timeUp().text()};
    checkPanel("Canvas/rebornview");
    find("Canvas/rebornview")->setActive(true);
    for (const std::string& cause : causes)
        checkAs("Canvas/rebornview/card/cause", cause);
    find("Canvas/rebornview")->setActive(false);
    checkPanel("Canvas/desktopview");
    if (GetParam().uiScale > 100) checkPanel("Canvas/desktopmore");
    checkPanel("Canvas/gameover");
    find("Canvas/gameover")->setActive(true);
    frames(1);
    for (const std::string& cause : causes)
        checkAs("Canvas/gameover/card/reason", cause);
    for (const char* title : {gameover::kOverTitle, gameover::kWreckedTitle})
        checkAs("Canvas/gameover/card/title", engine::tr(title));
}

// The text size grows the buttons themselves: their pictures and the area a press
// reaches, on the menu and in a panel's card, and in the match's HUD.
class ControlGrowthTest : public MenuFixture {
protected:
    Vec2 sizeOf(const char* path) {
        engine::ui::UiSystem::get()->rebuildDrawList();
        GameObject* o = find(path);
        EXPECT_NE(o, nullptr) << path;
        return o ? o->getComponent<engine::ui::RectTransform>()->screenRect().size() : Vec2(0);
    }
    void setScale(int percent) {
        eng->settings().uiScale = percent;
        eng->settingsChanged();
    }
};

TEST_F(ControlGrowthTest, ButtonsAndTheirHitAreasGrowWithTheTextSize) {
    const char* menuButtons[] = {"Canvas/start", "Canvas/setupbutton", "Canvas/helpbutton",
                                 "Canvas/powercard/power", "Canvas/setupview/card/back"};
    std::vector<std::vector<float>> widths(std::size(menuButtons));
    std::vector<float> gear;
    for (int percent : {100, 125, 150}) {
        setScale(percent);
        load(names::kMenuScene);
        find("Canvas/setupview")->setActive(true);
        seconds(0.5f);  // the card's pop
        for (std::size_t i = 0; i < std::size(menuButtons); ++i)
            widths[i].push_back(sizeOf(menuButtons[i]).x);
        find("Canvas/setupview")->setActive(false);
        frames(1);

        // A press inside the grown settings button, off its size as built.
        GameObject* button = find("Canvas/setupbutton");
        engine::ui::UiSystem::get()->rebuildDrawList();
        const Vec2 at =
            button->getComponent<engine::ui::RectTransform>()->screenCenter() + Vec2(-86.0f, 86.0f);
        engine::Input::get()->pointerDown(at);
        frames(1);
        engine::Input::get()->pointerUp(at);
        frames(1);
        EXPECT_EQ(find("Canvas/setupview")->activeSelf(), percent > 100)
            << "a press 86 px off the settings button's centre at " << percent << " %";

        load(names::kMatchScene);
        frames(2);
        gear.push_back(sizeOf("Canvas/setupbutton").x);
    }
    for (std::size_t i = 0; i < std::size(menuButtons); ++i) {
        // Some stop growing where their row runs out of room.
        EXPECT_LT(widths[i][0], widths[i][1]) << menuButtons[i];
        EXPECT_LE(widths[i][1], widths[i][2]) << menuButtons[i];
    }
    EXPECT_FLOAT_EQ(widths[0][0], 700.0f) << "as built at 100 %";
    EXPECT_FLOAT_EQ(widths[0][2], 1040.0f) << "the start button as wide as the screen allows";
    EXPECT_FLOAT_EQ(gear[0], 110.0f);
    EXPECT_FLOAT_EQ(gear[2], 165.0f);
}

// The DESKTOP page cannot grow as one card, which fills the screen at 100 %: above
// that it is laid out on two narrower cards, and every control on them and on its
// TEXT page grows by the whole text size, as tall as built at 100 % times the size.
TEST_F(ControlGrowthTest, TheDesktopPagesControlsGrowByTheWholeTextSize) {
    const struct {
        const char* name;
        const char* largerOn;  // the card it is on above 100 %
        float height;          // as built at 100 %
    } controls[] = {
        {"master", "desktopview", 64}, {"pauseaway", "desktopview", 96},
        {"back", "desktopview", 130},  {"fullscreen", "desktopmore", 96},
        {"fpscap", "desktopmore", 96}, {"keys", "desktopmore", 110},
        {"text", "desktopmore", 110},  {"language", "textview", 96},
        {"textsize", "textview", 96},
    };
    eng->settings().reducedMotion = true;  // the cards stand at their full size at once
    for (int percent : {100, 125, 150}) {
        setScale(percent);
        load(names::kMenuScene);
        for (const char* page : {"Canvas/desktopview", "Canvas/desktopmore", "Canvas/textview"})
            if (GameObject* o = find(page)) o->setActive(true);
        frames(1);
        const float k = static_cast<float>(percent) / 100.0f;
        for (const auto& c : controls) {
            const bool textPage = std::string(c.largerOn) == "textview";
            const std::string path =
                fmt::format("Canvas/{}/card/{}",
                            percent > 100 || textPage ? c.largerOn : "desktopview", c.name);
            EXPECT_NEAR(sizeOf(path.c_str()).y, c.height * k, 0.01f)
                << path << " at " << percent << " %";
        }
    }
}

INSTANTIATE_TEST_SUITE_P(
    EveryLanguageAndSize, TextFitTest,
    ::testing::Values(Setting{"en", 100}, Setting{"en", 125}, Setting{"en", 150},
                      Setting{"es", 100}, Setting{"es", 125}, Setting{"es", 150},
                      Setting{"de", 100}, Setting{"de", 125}, Setting{"de", 150},
                      Setting{"es", 100, "blue-orange"}, Setting{"de", 100, "blue-orange"}),
    [](const auto& info) {
        return fmt::format("{}_{}{}", info.param.language, info.param.uiScale,
                           std::string(info.param.palette) == "standard" ? "" : "_blueorange");
    });

}  // namespace
