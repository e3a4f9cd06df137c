// The rewarded video broker over the knobs: its three sources in order, the two
// placements taking turns, every callback's report, and the raises of RewardedVideo.

#include "engine/sdk/AdMediation.h"
#include "engine/sdk/AdNetwork.h"
#include "engine/sdk/AdScreen.h"
#include "engine/sdk/SdkSystem.h"
#include "game/ads/AdBuildSettings.h"
#include "tests/game/ads/AdsFixture.h"

namespace {

using Texts = std::vector<std::string>;
using RewardedTest = AdsFixture;

// The two placements alternate: a request shows one and reloads the other. The first shows
// placement 1 and reloads 2, the second shows 2 and reloads 1. The object pointers are kept to
// tell a replaced ad object from one that stayed.
TEST_F(RewardedTest, StartsWithMainLoadsAllThreeAndTakesTurns) {
    boot();
    // A single load report covers the start of both placements, while each source reports its own
    // success later.
    EXPECT_EQ(designs(), (Texts{"Main_VideoLoad:1"}));
    EXPECT_FALSE(rewarded().loadsucc);
    seconds(0.6f);
    // Placement 1, placement 2, and the mediation SDK's video becoming available.
    EXPECT_EQ(count(designs(), "Main_VideoLoadSucc:1"), 3);
    EXPECT_TRUE(rewarded().loadsucc);
    EventCounter events;

    mark();
    auto* shownFirst = rewarded().rewardedVideoAd.get();
    auto* loaded2 = rewarded().s2sRewardedVideoAd.get();
    rewarded().ShowRewardedVideo("power", "UpgradeVideo");
    // The click is the request itself; the load report belongs to the reload of placement 2, now
    // under the requester's view name instead of Main.
    EXPECT_EQ(designsSinceMark(), (Texts{"UpgradeVideo_Click:1", "UpgradeVideo_VideoLoad:1"}));
    EXPECT_FALSE(rewarded().isLoaded1);
    EXPECT_TRUE(rewarded().isLoaded2);                        // the reload keeps the flag ...
    EXPECT_NE(rewarded().s2sRewardedVideoAd.get(), loaded2);  // ... but replaces the object
    EXPECT_EQ(rewarded().rewardedVideoAd.get(), shownFirst);
    seconds(5.5f);
    EXPECT_EQ(events.rewards, (Texts{"power"}));
    EXPECT_TRUE(rewarded().didClose1);

    // The second request shows the new placement-2 video and reloads placement 1.
    auto* shownSecond = rewarded().s2sRewardedVideoAd.get();
    rewarded().ShowRewardedVideo("skin", "SkinULVideo");
    EXPECT_NE(rewarded().rewardedVideoAd.get(), shownFirst);
    seconds(5.5f);
    // Validated by the server, then closed: one video, one raise.
    EXPECT_EQ(events.rewards, (Texts{"power", "skin"}));
    EXPECT_TRUE(shownSecond->isDisposed());
    EXPECT_EQ(logged("Rewarded video ad validated by server"), 1);
}

TEST_F(RewardedTest, ARequestWhilePlacementTwoReloadsTellsTheUnloadedObjectToShow) {
    // Long enough that the reload of placement 2, started by the first request, cannot finish
    // before the second request arrives.
    knob("latency", "3");
    boot();
    seconds(3.1f);
    EventCounter events;
    rewarded().ShowRewardedVideo("power", "UpgradeVideo");
    mark();
    // Placement 2's flag is still set from its previous video, so the broker picks it although its
    // new object is empty. The reports look like those of a normal show; the log line and the
    // cleared flag are what give it away.
    rewarded().ShowRewardedVideo("speed", "UpgradeVideo");
    EXPECT_EQ(designsSinceMark(), (Texts{"UpgradeVideo_Click:1", "UpgradeVideo_VideoLoad:1"}));
    EXPECT_EQ(logged("has no loaded video"), 1);
    EXPECT_FALSE(rewarded().isLoaded2);
    seconds(5.5f);
    // Only placement 1's video was on screen; it pays with the latest type.
    EXPECT_EQ(events.rewards, (Texts{"speed"}));
}

// The message goes into the knob after "fail:", and the code is the number the broker is expected
// to derive from it for its reports.
struct FailCase {
    const char* message;
    const char* code;
};

class BothFailTest : public AdsFixture, public ::testing::WithParamInterface<FailCase> {};

// Two numbers must not be confused here. The load report's code depends on the message, while a
// failed request reports 2 once loads have failed, even for "no fill", whose load code is 1.
TEST_P(BothFailTest, EveryRequestFailsWithErrorValueTwoAndNothingReloads) {
    const FailCase& c = GetParam();
    const std::string fail = std::string("fail:") + c.message;
    knob("rewarded1", fail.c_str());
    knob("rewarded2", fail.c_str());
    // Takes away the third source too; otherwise the mediation video would answer the requests.
    knob("mediation-video", "no");
    boot();
    seconds(0.6f);
    const std::string design = std::string("Main_VideoLoadFail:") + c.code + ":1";
    // The interstitial broker reports to the same services, so its events are filtered out. For
    // "no fill" the expected text is "Main_VideoLoadFail:1:1", once per placement.
    EXPECT_EQ(without(designs(), "FourGameInt"), (Texts{"Main_VideoLoad:1", design, design}));
    // Placement 1's app event carries the message, placement 2's the code without a colon.
    EXPECT_EQ(without(apps(), "FourGameInt"),
              (Texts{"Main_VideoLoad:1", std::string("Main_VideoLoadFail:") + c.message + ":1",
                     std::string("Main_VideoLoadFail") + c.code + ":1"}));
    EXPECT_FALSE(rewarded().loadsucc);
    EventCounter events;
    mark();
    rewarded().ShowRewardedVideo("over", "GetX3Video");
    // The second request would reveal a reload started by the first: it would add a load report or
    // raise the load counts below.
    rewarded().ShowRewardedVideo("over", "GetX3Video");
    seconds(6.0f);
    EXPECT_EQ(designsSinceMark(), (Texts{"GetX3Video_Click:1", "GetX3Video_ShowFail:2:1",
                                         "GetX3Video_Click:1", "GetX3Video_ShowFail:2:1"}));
    EXPECT_TRUE(events.rewards.empty());
    // Still the one load from start-up. Unlike the interstitial broker, this one does not retry a
    // failed load on a timer within the 6 s waited.
    EXPECT_EQ(engine::AdNetwork::loadCount(AdBuildSettings::Rewarded1Id), 1);
    EXPECT_EQ(engine::AdNetwork::loadCount(AdBuildSettings::Rewarded2Id), 1);
}

// The message is matched with its case: "no fill" gives code 1, but "No fill" falls in with the
// other messages as 2.
INSTANTIATE_TEST_SUITE_P(Message, BothFailTest,
                         ::testing::Values(FailCase{"no fill", "1"},
                                           FailCase{"network timeout", "2"},
                                           FailCase{"No fill", "2"}));

// The request comes while both placements are still loading, so it fails with the initial error
// value. The loads began under Main, yet their successes carry GetX3Video, because the view name
// is taken when the load finishes and not when it starts.
TEST_F(RewardedTest, BeforeAnyFailureTheErrorValueIsOneAndLaterLoadsCarryTheRequestersView) {
    knob("latency", "1");
    knob("mediation-video", "no");
    boot();
    rewarded().ShowRewardedVideo("over", "GetX3Video");
    seconds(1.2f);
    EXPECT_EQ(without(designs(), "FourGameInt"),
              (Texts{"Main_VideoLoad:1", "GetX3Video_Click:1", "GetX3Video_ShowFail:1:1",
                     "GetX3Video_VideoLoadSucc:1", "GetX3Video_VideoLoadSucc:1"}));
}

// One answer of the validation server, with the number of rewards and the log line it should lead
// to.
struct Placement2Case {
    const char* validation;
    int raises;
    const char* logLine;  // nullptr: none
};

class ValidationTest : public AdsFixture, public ::testing::WithParamInterface<Placement2Case> {};

TEST_P(ValidationTest, PlacementTwoPaysOnceAtTheValidationOrElseAtTheClose) {
    // With placement 1 out of the way, the first request goes straight to placement 2, the one the
    // server validates.
    knob("rewarded1", "fail:no fill");
    knob("validation", GetParam().validation);
    boot();
    seconds(0.6f);
    EventCounter events;
    rewarded().ShowRewardedVideo("skin", "SkinULVideo");
    seconds(5.5f);
    // Builds a list of that many "skin" entries. A count of 1 in each case means the close pays
    // when validation fails or never comes, and does not pay again after a validation that
    // succeeded.
    EXPECT_EQ(events.rewards, Texts(static_cast<std::size_t>(GetParam().raises), "skin"));
    // The captured log is taken once and kept, so that several checks can search the same lines.
    const auto log = engine::Log::takeCaptured();
    auto has = [&](std::string_view s) {
        return std::any_of(log.begin(), log.end(),
                           [&](const std::string& l) { return l.find(s) != std::string::npos; });
    };
    EXPECT_TRUE(has("Rewarded video ad did close."));
    // Both validation messages contain "validated", so its absence rules out the success line and
    // the failure line alike.
    if (GetParam().logLine)
        EXPECT_TRUE(has(GetParam().logLine));
    else
        EXPECT_FALSE(has("validated"));
}

INSTANTIATE_TEST_SUITE_P(
    Server, ValidationTest,
    ::testing::Values(Placement2Case{"ok", 1, "Rewarded video ad validated by server"},
                      Placement2Case{"fail", 1, "not validated, or no response from server"},
                      Placement2Case{"none", 1, nullptr}));

// What the viewer does with the video, how many rewards follow, and how often each of the two
// destroyed-without-close lines is logged.
struct ViewerCase {
    const char* viewer;
    int raises;
    int destroyedLines;
};

class Placement1ViewerTest : public AdsFixture, public ::testing::WithParamInterface<ViewerCase> {};

// Payment needs both the reward point and the close. Closing early misses the first and destroying
// the screen skips the second; a click in between changes nothing.
TEST_P(Placement1ViewerTest, PlacementOnePaysOnCloseAfterItsRewardPointOnly) {
    knob("viewer", GetParam().viewer);
    boot();
    seconds(0.6f);
    EventCounter events;
    rewarded().ShowRewardedVideo("earning", "UpgradeVideo");
    seconds(5.5f);
    EXPECT_EQ(events.rewards.size(), static_cast<std::size_t>(GetParam().raises));
    const int lines = GetParam().destroyedLines;
    EXPECT_EQ(loggedEach({"Rewarded video activity destroyed without being closed first.",
                          "Game should resume. User should not get a reward."}),
              (std::vector<int>{lines, lines}));
}

// Closed before its reward point, a video pays nothing, whichever source showed it.
INSTANTIATE_TEST_SUITE_P(Viewer, Placement1ViewerTest,
                         ::testing::Values(ViewerCase{"watch", 1, 0}, ViewerCase{"click", 1, 0},
                                           ViewerCase{"close-early", 0, 0},
                                           ViewerCase{"destroy", 0, 1}));

// Both placements fail, so the broker falls through to the mediation video. Its reward arrives
// through an SDK-wide event that the broker listens to, whoever showed the video, and is paid with
// the type of the latest request.
TEST_F(RewardedTest, TheMediationVideoIsTheThirdSourceAndItsRewardIsGlobal) {
    knob("rewarded1", "fail:no fill");
    knob("rewarded2", "fail:no fill");
    boot();
    EventCounter events;
    // A reward reported before any request (a video other code showed): no type yet.
    engine::AdMediation::rewardedVideoAdRewardedEvent().raise(engine::MediationPlacement{});
    EXPECT_EQ(events.rewards, (Texts{""}));
    seconds(0.6f);
    // Neither placement can have set this flag, so it was the mediation video becoming available.
    ASSERT_TRUE(rewarded().loadsucc);
    mark();
    rewarded().ShowRewardedVideo("speed", "UpgradeVideo");
    EXPECT_EQ(designsSinceMark(), (Texts{"UpgradeVideo_Click:1"}));  // no report of its own
    seconds(5.5f);
    EXPECT_EQ(events.rewards, (Texts{"", "speed"}));
    // The SDK loads its next video by itself and the broker reports it under the latest view.
    seconds(1.0f);
    EXPECT_EQ(count(designsSinceMark(), "UpgradeVideo_VideoLoadSucc:1"), 1);

    // Changes the viewer for the next video. The count staying at 2 shows that the request alone,
    // or the close alone, pays nothing for this source either.
    knob("viewer", "close-early");
    rewarded().ShowRewardedVideo("speed", "UpgradeVideo");
    seconds(5.5f);
    EXPECT_EQ(events.rewards.size(), 2u);
}

// A mediation failure to provoke and the exact text expected. Here the two services get the same
// text, whereas for a placement's failed load their texts differ.
struct MediationFailCase {
    const char* knobName;
    const char* knobValue;
    const char* text;  // sent to both services
};

class MediationFailTest : public AdsFixture,
                          public ::testing::WithParamInterface<MediationFailCase> {};

// The leading part of the text is the current view name. A load failure comes before the request
// and so starts with Main; the "UpgradeVideo" after it is there even though no request has named
// that view yet. A show failure comes after the request, hence the doubled name.
TEST_P(MediationFailTest, MediationFailuresAreReportedAsTheyCome) {
    knob("rewarded1", "fail:no fill");
    knob("rewarded2", "fail:no fill");
    knob(GetParam().knobName, GetParam().knobValue);
    boot();
    seconds(0.6f);
    rewarded().ShowRewardedVideo("power", "UpgradeVideo");
    seconds(0.2f);
    EXPECT_EQ(count(designs(), GetParam().text), 1);
    EXPECT_EQ(count(apps(), GetParam().text), 1);
}

// The show-fail knob holds a code and a description, split at the colon. With "5:" the description
// is empty and the report simply ends after its label.
INSTANTIATE_TEST_SUITE_P(
    Mediation, MediationFailTest,
    ::testing::Values(
        MediationFailCase{"mediation-load-fail", "7", "Main_UpgradeVideo_VideoLoadFail:7:1"},
        MediationFailCase{"mediation-show-fail", "5:broken",
                          "UpgradeVideo_UpgradeVideo_ShowFail:5, description : broken"},
        MediationFailCase{"mediation-show-fail",
                          "5:", "UpgradeVideo_UpgradeVideo_ShowFail:5, description : "}));

// The video outlives the broker that started it. Its reward and close must then find nobody to
// pay, and the broker has to take its listeners off the SDK's global events when it goes.
TEST_F(RewardedTest, ABrokerDestroyedDuringAShowPaysNothingAndLetsGo) {
    boot();
    seconds(0.6f);
    EventCounter events;
    // The card holds the game from the frame after the show, so nothing of the game
    // can go while it is up: the broker goes in the frame that shows the video.
    engine::SdkSystem::post(0.0f, [this] {
        rewarded().ShowRewardedVideo("power", "UpgradeVideo");
        engine::destroy(engine::find(AdServices::kObjectName));
    });
    // One frame is enough to run the posted action, so the show and the destruction have both
    // happened when the checks start.
    frames(1);
    EXPECT_TRUE(engine::AdScreen::showing());
    EXPECT_EQ(logged("RewardedVideoAdTest was destroyed!"), 1);
    EXPECT_EQ(RewardedVideoAdScene::current(), nullptr);
    // Lets the video run to its end, the moment at which a living broker would have paid.
    seconds(6.0f);
    EXPECT_TRUE(events.rewards.empty());
    // A listener left behind would still be called by the SDK after its broker is gone.
    EXPECT_EQ(engine::AdMediation::rewardedVideoAvailabilityChangedEvent().listenerCount(), 0u);
}

}  // namespace
