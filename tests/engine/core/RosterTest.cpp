// A class's roster of its own instances answers what a walk of the world would (in
// the world's order for objects woken together, else in waking order), and never
// hands out a member that is gone.

#include <gtest/gtest.h>

#include <algorithm>

#include "Recorder.h"
#include "engine/core/Roster.h"

using engine::Engine;
using engine::GameObject;
using engine::SceneBuilder;
using engine::SceneRegistry;

namespace {

class Member : public engine::Component {
public:
    static inline engine::Roster<Member> roster;
    void Awake() override { roster.join(this); }
    void OnDestroy() override { roster.leave(this); }
};

// Joins and never leaves: what the roster sees of a member that goes without a word.
class Forgetful : public engine::Component {
public:
    static inline engine::Roster<Forgetful> roster;
    void Awake() override { roster.join(this); }
};

std::vector<std::string> names(const std::vector<Member*>& members) {
    std::vector<std::string> out;
    for (const Member* m : members)
        out.push_back(m->gameObject().name());
    return out;
}

std::vector<Member*> shown() {
    std::vector<Member*> out;
    Member::roster.forEachShown([&](Member& m) { out.push_back(&m); });
    return out;
}

TEST(RosterTest, AnswersAsTheWorldsLookupsDoAsObjectsAreShownHiddenAndDestroyed) {
    Engine engine;
    SceneRegistry::registerScene("roster_scene", [](SceneBuilder& b) {
        b.create("a")->addComponent<Member>();
        GameObject* box = b.create("box");
        box->addComponent<Member>();
        b.create("inBox", box)->addComponent<Member>();
        GameObject* never = b.create("never");
        never->setActive(false);  // not woken until shown
        never->addComponent<Member>();
        b.create("b")->addComponent<Member>();
    });
    engine.loadSceneNow("roster_scene");
    engine.runFrame(kFrame);
    // The same members; with `inOrder` also the same first one and the same order.
    auto agree = [&](const char* when, bool inOrder = true) {
        if (inOrder) {
            EXPECT_EQ(Member::roster.firstShown(), engine::world().findObjectOfType<Member>())
                << when;
            EXPECT_EQ(names(shown()), names(engine::world().findObjectsOfType<Member>())) << when;
        }
        std::vector<std::string> mine = names(shown());
        std::vector<std::string> world = names(engine::world().findObjectsOfType<Member>());
        std::sort(mine.begin(), mine.end());
        std::sort(world.begin(), world.end());
        EXPECT_EQ(mine, world) << when;
    };
    agree("after the load: woken together, in the world's order");
    EXPECT_EQ(Member::roster.size(), 4u) << "the hidden object's member is not woken yet";

    engine::find("a")->setActive(false);
    engine::find("box")->setActive(false);  // hides its child's member too
    agree("with the first two hidden");
    EXPECT_EQ(Member::roster.firstShown()->gameObject().name(), "b");
    EXPECT_EQ(Member::roster.first()->gameObject().name(), "a") << "first() counts hidden ones";
    EXPECT_EQ(Member::roster.size(), 4u);

    engine::find("never", true)->setActive(true);
    engine::find("box", true)->setActive(true);
    agree("with two shown again", false);
    EXPECT_EQ(Member::roster.size(), 5u);

    engine::destroy(engine::find("box"));
    EXPECT_EQ(Member::roster.size(), 5u) << "destruction waits for the end of the frame";
    engine.runFrame(kFrame);
    agree("after the box went", false);
    EXPECT_EQ(names(shown()), (std::vector<std::string>{"b", "never"}))
        << "woken last, so last, where the world walk meets it before b";
    EXPECT_EQ(Member::roster.size(), 3u);
}

TEST(RosterTest, AMemberGoneWithoutLeavingIsNeverHandedOut) {
    {
        Engine engine;
        engine::createObject("loud")->addComponent<Forgetful>();
        engine::createObject("quiet")->addComponent<Forgetful>();
        EXPECT_EQ(Forgetful::roster.size(), 2u);
        engine::destroy(engine::find("loud"));
        engine.runFrame(kFrame);
        EXPECT_EQ(Forgetful::roster.size(), 1u);
        EXPECT_EQ(Forgetful::roster.firstShown()->gameObject().name(), "quiet");
    }
    // The engine went with its objects; the roster (a static) outlives it.
    EXPECT_EQ(Forgetful::roster.first(), nullptr);
    EXPECT_EQ(Forgetful::roster.firstShown(), nullptr);
    int visited = 0;
    Forgetful::roster.forEach([&](Forgetful&) { ++visited; });
    EXPECT_EQ(visited, 0);
}

}  // namespace
