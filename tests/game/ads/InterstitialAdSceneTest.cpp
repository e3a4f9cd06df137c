// The interstitial broker: load and reload, a request with nothing loaded, the
// click and the close event, and the paced retry of a failing load.

#include "engine/sdk/AdNetwork.h"
#include "game/ads/AdBuildSettings.h"
#include "tests/game/ads/AdsFixture.h"

namespace {

using Texts = std::vector<std::string>;
using InterstitialTest = AdsFixture;

// Counts load attempts for the interstitial placement, failed ones included: the retry test below
// sees nine here for nine logged failures.
int loads() {
    return engine::AdNetwork::loadCount(AdBuildSettings::InterstitialId);
}

TEST_F(InterstitialTest, ARequestWithNothingLoadedOnlyReports) {
    // The slow load is still pending when the request comes. It finishes well inside the 7 s wait,
    // so the zero event count proves that a failed request is not remembered and shown later.
    knob("latency", "2");
    boot();
    EventCounter events;
    interstitial().ShowInterstitial();
    seconds(7.0f);
    EXPECT_EQ(without(designs(), "Main_"),
              (Texts{"FourGameInt_ShowFail:1:1", "FourGameInt_ShowSuccess:1"}));
    EXPECT_EQ(events.interstitials, 0);
    EXPECT_FALSE(engine::AdScreen::showing());
}

TEST_F(InterstitialTest, TheCloseRaisesTheEventAndAFreshOneLoads) {
    boot();
    seconds(0.6f);
    EXPECT_EQ(count(designs(), "FourGameInt_ShowSuccess:1"), 1);
    EventCounter events;
    mark();
    interstitial().ShowInterstitial();
    // The first request has used up the loaded ad, so this one fails at once. The 1 in its report
    // is the error value before any load has failed; after a timeout it is 2, as the retry test
    // shows.
    interstitial().ShowInterstitial();  // nothing loaded in between
    EXPECT_EQ(designsSinceMark(), (Texts{"FourGameInt_ShowFail:1:1"}));
    seconds(5.1f);
    EXPECT_EQ(events.interstitials, 1);
    EXPECT_TRUE(interstitial().didClose);
    EXPECT_EQ(logged("Interstitial ad did close."), 1);
    // The initial load plus the one started by the close. That second load has begun but not
    // finished here, which is why its success report is still missing.
    EXPECT_EQ(loads(), 2);
    // "ShowSuccess" is the reload finishing, not the show.
    EXPECT_EQ(count(designsSinceMark(), "FourGameInt_ShowSuccess:1"), 0);
    seconds(0.6f);
    EXPECT_EQ(count(designsSinceMark(), "FourGameInt_ShowSuccess:1"), 1);
    EXPECT_TRUE(interstitial().isLoaded);
}

TEST_F(InterstitialTest, AClickIsReported) {
    knob("viewer", "click");
    boot();
    seconds(0.6f);
    interstitial().ShowInterstitial();
    seconds(5.5f);
    EXPECT_EQ(count(designs(), "FourGameInt_Click:1"), 1);
    EXPECT_EQ(count(apps(), "FourGameInt_Click:1"), 1);
    EXPECT_EQ(logged("Interstitial ad clicked."), 1);
}

// Both the event and the reload hang on the close callback. When the screen goes without one, the
// load count stays at 1 and nothing is left to show, so the later request fails, still with error
// value 1 because no load ever failed.
TEST_F(InterstitialTest, AScreenDestroyedWithoutACloseEndsTheInterstitialsForThisBroker) {
    knob("viewer", "destroy");
    boot();
    seconds(0.6f);
    EventCounter events;
    interstitial().ShowInterstitial();
    seconds(6.0f);
    EXPECT_EQ(events.interstitials, 0);
    EXPECT_EQ(loggedEach({"Interstitial activity destroyed without being closed first.",
                          "Game should resume."}),
              (std::vector<int>{1, 1}));
    EXPECT_EQ(loads(), 1);
    mark();
    interstitial().ShowInterstitial();
    EXPECT_EQ(designsSinceMark(), (Texts{"FourGameInt_ShowFail:1:1"}));
}

TEST_F(InterstitialTest, AFailingLoadIsRetriedAfterADoublingPauseThatResetsOnSuccess) {
    knob("interstitial", "fail:timeout");
    // With no latency each failure follows its load at once, so the load times are simply the sums
    // of the pauses.
    knob("latency", "0");
    boot();
    // Loads at 0, then retries 1, 2, 4, 8, 16, 32, 60, 60 s after each failure:
    // at 0, 1, 3, 7, 15, 31, 63, 123, 183 s.
    seconds(0.5f);
    EXPECT_EQ(loads(), 1);
    EXPECT_EQ(interstitial().errorcode, 2);
    seconds(2.0f);  // 2.5 s
    EXPECT_EQ(loads(), 2);
    // Just past the fourth load: 0, 1, 3 and 7 s. Had the pause stayed at 1 s, there would be
    // eight by now.
    seconds(4.6f);  // 7.1 s
    EXPECT_EQ(loads(), 4);
    seconds(180.0f);  // 187.1 s
    EXPECT_EQ(loads(), 9);
    // Doubling 32 would give 64, so the cap takes over and the pause stays at 60 s from then on.
    EXPECT_FLOAT_EQ(interstitial().retryDelay(), InterstitialAdScene::kMaxRetrySeconds);
    EXPECT_EQ(logged("Interstitial ad failed to load with error: timeout"), 9);
    // Failures are only logged, never reported.
    EXPECT_EQ(without(designs(), "Main_"), Texts{});
    mark();
    interstitial().ShowInterstitial();
    EXPECT_EQ(designsSinceMark(), (Texts{"FourGameInt_ShowFail:2:1"}));

    knob("interstitial", "fill");
    // The clock reaches 247.1 s, past the retry due at 243 s, and that success puts the pause back
    // to its first value.
    seconds(60.0f);  // the retry at 243 s succeeds
    EXPECT_EQ(loads(), 10);
    EXPECT_TRUE(interstitial().isLoaded);
    EXPECT_FLOAT_EQ(interstitial().retryDelay(), InterstitialAdScene::kFirstRetrySeconds);
    EXPECT_EQ(count(designs(), "FourGameInt_ShowSuccess:1"), 1);
}

}  // namespace
