// The analytics report: one text, a design event and an app event of a fixed form.

#include "game/ads/Analyticsreport.h"
#include "tests/game/ads/AdsFixture.h"

namespace {

using AnalyticsreportTest = AdsFixture;
using Texts = std::vector<std::string>;

TEST_F(AnalyticsreportTest, EachSendGoesWhereItShouldInOrder) {
    Playerinfo::Instance().playidx = 5;
    Analyticsreport::report(Analyticsreport::withidx("Main_Show:"));
    // The results screen's triple-payout press: a different text to each service.
    Analyticsreport::design(Analyticsreport::withidx("Over_Click:GetX3Video:"));
    // withidx puts playidx straight after the text with no separator of its own, so leaving off
    // the last colon gives "GetX3Video5" here against "GetX3Video:5" above.
    Analyticsreport::Socialevent(Analyticsreport::withidx("Over_Click:GetX3Video"));
    Analyticsreport::reportAppFirst(Analyticsreport::withidx("Main_Click:Start:"));
    EXPECT_EQ(designs(), (Texts{"Main_Show:5", "Over_Click:GetX3Video:5", "Main_Click:Start:5"}));
    EXPECT_EQ(apps(), (Texts{"Main_Show:5", "Over_Click:GetX3Video5", "Main_Click:Start:5"}));
    // Six lines in sending order: report writes 0 and 1, design 2, Socialevent 3 and
    // reportAppFirst 4 and 5. The ASSERT keeps the indexing below in range.
    const auto all = lines();
    ASSERT_EQ(all.size(), 6u);
    EXPECT_EQ(all[0]["sdk"], "analytics");
    EXPECT_EQ(all[4]["sdk"], "social");  // the start button sends the app event first
    // A negative index is written as it is, sign included, not clamped to zero.
    Playerinfo::Instance().playidx = -3;
    EXPECT_EQ(Analyticsreport::withidx("X:"), "X:-3");
}

TEST_F(AnalyticsreportTest, EveryAppEventHasTheFixedNameNoValueAndThreeParameters) {
    Analyticsreport::report("Main_Show:1");
    Analyticsreport::Socialevent("msg");
    // An empty text is still sent; the last check expects it as the third app event.
    Analyticsreport::Socialevent("");
    for (const auto& l : lines()) {
        if (l["sdk"] == "analytics") {
            EXPECT_TRUE(l["value"].is_null());
            EXPECT_TRUE(l["params"].empty());
            continue;
        }
        EXPECT_EQ(l["name"], "fb_mobile_tutorial_completion");
        EXPECT_TRUE(l["value"].is_null()) << "no value to sum, not 0";
        ASSERT_EQ(l["params"].size(), 3u) << l.dump();
        // The id is the constant "msg" for all three texts, not an echo of the one sent above; the
        // text itself travels in fb_description.
        EXPECT_EQ(l["params"]["fb_content_id"], "msg");
        EXPECT_EQ(l["params"]["fb_success"], "1");
        EXPECT_TRUE(l["params"]["fb_description"].is_string());
    }
    EXPECT_EQ(apps(), (Texts{"Main_Show:1", "msg", ""}));
}

}  // namespace
