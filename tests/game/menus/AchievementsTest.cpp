// The milestone rows and the rank badge.

#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/SceneNames.h"
#include "game/menus/Achievementview.h"
#include "game/menus/achievement.h"
#include "tests/game/menus/MenuFixture.h"

namespace {

// Checks how counts in Playerinfo become texts, bar scales and sprites. Both tests set the counts
// first, then activate the view or load the scene, and read the result back. Marker values planted
// beforehand show which parts were left alone.
class AchievementsTest : public MenuFixture {};

TEST_F(AchievementsTest, EachRowShowsTheNextMilestoneItsRewardAndTheWayThere) {
    struct Case {
        int zombies, builds;
        const char* zombieText;
        const char* zombieGold;
        float bar;
        const char* buildText;
        const char* buildGold;
    };
    // A count equal to a milestone has reached it: 500 zombies show 500/1000 with the bar at 0.5.
    // 20000 zombies and 10000 buildings leave no next milestone, while 9999 is one short of the
    // last.
    const Case cases[] = {
        {0, 200, "0/500", "200", 0.0f, "200/500", "300"},
        {612, 0, "612/1000", "300", 0.612f, "0/200", "200"},
        {500, 10000, "500/1000", "300", 0.5f, "<kept>", "<kept>"},
        {20000, 9999, "<kept>", "<kept>", -1.0f, "9999/10000", "1000"},
    };
    load(names::kMenuScene);
    auto* view = component<Achievementview>();
    for (const Case& c : cases) {
        Playerinfo& r = Playerinfo::Instance();
        r.killzombies = c.zombies;
        r.killbuilds = c.builds;
        // A kind whose milestones are all reached keeps what the row showed before.
        view->zombiestext->text = view->zombiesgoldtext->text = "<kept>";
        view->buildtext->text = view->buildgoldtext->text = "<kept>";
        // No count gives a scale of -1, so finding it afterwards means the bar was not written.
        view->zombiespr->transform().setLocalScale({-1, 1, 1});
        // Activation fills the rows, so the counts and markers must be in place by now.
        view->gameObject().setActive(true);
        EXPECT_EQ(view->zombiestext->text, c.zombieText);
        EXPECT_EQ(view->zombiesgoldtext->text, c.zombieGold);
        EXPECT_NEAR(view->zombiespr->transform().localScale().x, c.bar, 1e-5f);
        EXPECT_EQ(view->buildtext->text, c.buildText);
        EXPECT_EQ(view->buildgoldtext->text, c.buildGold);
        view->gameObject().setActive(false);
    }
}

TEST_F(AchievementsTest, TheRankBadgeShowsThePointsAgainstTheNextThreshold) {
    // Here a total equal to a threshold still belongs to it: 20 shows 20/20, not 20/50. The text
    // gives whole points but the bar covers only the current band, so 35 gives (35 - 20) / (50 -
    // 20) = 0.5.
    struct Case {
        // Holds points; the band they fall in shows in the badge.
        int rank;
        const char* text;
        float bar;
        const char* badge;
    };
    // 0 and above 200 keep the scene's own text, bar and badge where the table says so.
    const Case cases[] = {{0, "0/20", 0.0f, "<scene>"},    {20, "20/20", 1.0f, "rank0"},
                          {35, "35/50", 0.5f, "rank1"},    {100, "100/100", 1.0f, "rank2"},
                          {150, "150/200", 0.5f, "rank3"}, {250, "<scene>", -1.0f, "rank4"}};
    for (const Case& c : cases) {
        Playerinfo::Instance().rank = c.rank;
        engine::SceneRegistry::registerScene("test_badge", [](engine::SceneBuilder& b) {
            auto* o = b.create("badge");
            auto* a = o->addComponent<achievement>();
            a->valuetxt = o->addComponent<engine::ui::Text>();
            a->valuetxt->text = "<scene>";
            a->image = o->addComponent<engine::ui::Image>();
            a->image->sprite = "<scene>";
            a->valueimage = b.create("bar", o);
            a->valueimage->transform().setLocalScale({-1, 1, 1});
            for (int i = 0; i < 5; ++i)
                a->imagelist.push_back("rank" + std::to_string(i));
        });
        // Loading anew for each case puts the markers back, and the points must be set before it.
        load("test_badge");
        auto* a = component<achievement>();
        EXPECT_EQ(a->valuetxt->text, c.text) << c.rank;
        EXPECT_NEAR(a->valueimage->transform().localScale().x, c.bar, 1e-5f) << c.rank;
        EXPECT_EQ(a->image->sprite, c.badge) << c.rank;
    }
}

}  // namespace
