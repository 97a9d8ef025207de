#include <string>

#include "remoteconfig/NBSDKManager.h"
#include "tests/game/GameFixture.h"

namespace {

class NBSDKAttributionTest : public GameTest {
 protected:
  // Connections made with the launch's cohort number, the configuration service's own.
  int CohortConnects() const {
    const std::string subversion = "\"app_subversion\":" + std::to_string(NBSDK::Config::COHORT_ID());
    int n = 0;
    for (const std::string& line : Services::sdk().attribution.Events())
      n += line.find("\"connect\"") != std::string::npos && line.find(subversion) != std::string::npos;
    return n;
  }
};

TEST_F(NBSDKAttributionTest, AttributionWaitsForConsentAndStaysOffWithoutAnalytics) {
  Start();
  ASSERT_NE(core_->nbsdkManager, nullptr);
  Run(1);
  EXPECT_EQ(CohortConnects(), 0);  // the consent popup is still open
  core_->gdprManager->PlayBtn();
  Run(1);
  EXPECT_EQ(CohortConnects(), 1);

  // A later launch with the consent stored connects at once.
  Start();
  Run(0.5);
  EXPECT_EQ(CohortConnects(), 1);

  // Analytics switched off: neither a start nor a resume connects.
  pd::saveData->analyticsOn = 0;
  pd::save();
  Start();
  Run(0.5);
  scene_->SendPause(true);
  scene_->SendPause(false);
  EXPECT_EQ(CohortConnects(), 0);
}

}  // namespace
