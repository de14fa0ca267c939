// The hue matrix against its closed form, the uniform the shader receives, and
// the manager's lifetime through the program states that read it.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <string>

#include "Classes/HueManger.h"
#include "engine/core/director.h"
#include "engine/render/program_cache.h"
#include "engine/render/program_state.h"

namespace {

using Mat = float[3][3];

// M[i][i] = cos + k, M[0][1] = M[1][2] = M[2][0] = k + q, the others k - q.
void ClosedForm(double degrees, double out[3][3]) {
  // The angle arrives in degrees and is turned into radians first. For 90 degrees cos is 0, k is
  // 1/3 and q is 1/1.7321 = 0.5774, so row 0 becomes 0.3333, 0.9107, -0.2440.
  const double t = degrees * std::numbers::pi / 180;
  const double k = (1 - std::cos(t)) / 3, q = std::sin(t) / std::sqrt(3.0);
  for (int i = 0; i < 3; ++i) {
    out[i][i] = std::cos(t) + k;
    // The column index wraps, so row 2 puts k + q in column 0 and k - q in column 1.
    out[i][(i + 1) % 3] = k + q;
    out[i][(i + 2) % 3] = k - q;
  }
}

class HueMangerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    zk::Director::Reset();
    zk::ProgramCache::Get().RemoveAll();
  }
  // The drain comes first: the factories leave their objects in the release pool, and these have
  // to go before the program cache is emptied and the director is reset.
  void TearDown() override {
    zk::ReleasePool::Drain();
    zk::ProgramCache::Get().RemoveAll();
    zk::Director::Reset();
  }
};

// One share of a full turn, in percent, with the largest absolute error allowed in each matrix
// entry.
struct PercentCase {
  float percent;
  double tolerance;
};

class HuePercent : public HueMangerTest, public ::testing::WithParamInterface<PercentCase> {};

TEST_P(HuePercent, MatrixFollowsTheClosedForm) {
  const PercentCase c = GetParam();
  HueManger* manager = HueManger::create();
  ASSERT_NE(manager, nullptr);
  // A percent is a share of 360 degrees: 25 gives 90 and 37 gives 133.2. The matrix compared below
  // is the one left by the getHueGLProgramState call for this angle.
  const float degrees = c.percent / 100 * 360;
  ASSERT_NE(manager->getHueGLProgramState(degrees), nullptr);
  double want[3][3];
  ClosedForm(degrees, want);
  for (int i = 0; i < 3; ++i) {
    for (int j = 0; j < 3; ++j) {
      EXPECT_NEAR(manager->GetHueMatrix()[i][j], want[i][j], c.tolerance)
          << "percent " << c.percent << " at [" << i << "][" << j << "]";
    }
  }
}

// 0 and 100 are the identity to within 2e-7; 25 and 50 are the documented
// matrices (90 degrees: 0.3333, 0.9107, -0.2440; 180 degrees: -1/3 and 2/3).
INSTANTIATE_TEST_SUITE_P(Percents, HuePercent,
                         ::testing::Values(PercentCase{0, 2e-7}, PercentCase{25, 1e-6},
                                           PercentCase{50, 1e-6}, PercentCase{100, 2e-7},
                                           PercentCase{37, 1e-6}),
                         [](const ::testing::TestParamInfo<PercentCase>& p) {
                           // The cast drops any fraction, and test names must be unique within a
                           // suite, so two percents with the same whole part, such as 37 and 37.5,
                           // would clash.
                           return "Percent" + std::to_string(static_cast<int>(p.param.percent));
                         });

TEST_F(HueMangerTest, QuarterTurnMatchesTheWrittenValues) {
  Mat m;
  // hueMatrix takes radians, whereas getHueGLProgramState takes degrees. The expected values are
  // rounded to four decimals, which is why the tolerance is 1e-4 here and tighter elsewhere.
  HueManger::hueMatrix(m, static_cast<float>(std::numbers::pi / 2));
  const float want[3][3] = {
      {0.3333f, 0.9107f, -0.2440f}, {-0.2440f, 0.3333f, 0.9107f}, {0.9107f, -0.2440f, 0.3333f}};
  for (int i = 0; i < 3; ++i) {
    for (int j = 0; j < 3; ++j) EXPECT_NEAR(m[i][j], want[i][j], 1e-4);
  }
}

TEST_F(HueMangerTest, GreyIsKeptAndRgbSumPreservedAtEveryAngle) {
  // Steps of 17 visit 22 angles, from 0 to 357.
  for (float degrees = 0; degrees < 360; degrees += 17) {
    Mat m;
    HueManger::hueMatrix(m, degrees * std::numbers::pi_v<float> / 180);
    // Each column holds cos + k, k + q and k - q once. Their sum is cos + 3k, and 3k is 1 - cos,
    // so it comes to 1 at any angle. The same holds for the rows.
    for (int column = 0; column < 3; ++column) {
      // Row vector (1, 1, 1) times M is (1, 1, 1): greys stay grey.
      EXPECT_NEAR(m[0][column] + m[1][column] + m[2][column], 1, 1e-6) << degrees;
    }
    for (int row = 0; row < 3; ++row) {
      // Each input channel's weight is spread over R, G and B without loss.
      EXPECT_NEAR(m[row][0] + m[row][1] + m[row][2], 1, 1e-6) << degrees;
    }
  }
}

TEST_F(HueMangerTest, MatrixMultIsBTimesAAndMayWriteIntoB) {
  const float a[3][3] = {{1, 2, 0}, {0, 1, 3}, {4, 0, 1}};
  float b[3][3] = {{2, 0, 1}, {1, 3, 0}, {0, 1, 5}};
  float separate[3][3];
  HueManger::matrixMult(a, b, separate);
  // Row 0 of b . a = 2*(1,2,0) + 0*(0,1,3) + 1*(4,0,1) = (6, 4, 1).
  EXPECT_FLOAT_EQ(separate[0][0], 6);
  EXPECT_FLOAT_EQ(separate[0][1], 4);
  EXPECT_FLOAT_EQ(separate[0][2], 1);
  // This call must follow the one into separate, because it overwrites b. Writing in place works
  // only if old entries are read before they are replaced: with 6 already stored in b[0][0], entry
  // [0][1] would come out as 6*2 = 12 instead of 2*2 = 4.
  HueManger::matrixMult(a, b, b);
  for (int i = 0; i < 3; ++i) {
    for (int j = 0; j < 3; ++j) EXPECT_FLOAT_EQ(b[i][j], separate[i][j]);
  }
}

TEST_F(HueMangerTest, UniformCarriesTheMatrixInStoredOrderFromOneCachedProgram) {
  HueManger* manager = HueManger::create();
  zk::ProgramState* state = manager->getHueGLProgramState(90);
  ASSERT_NE(state, nullptr);
  EXPECT_EQ(state->GetProgram(), zk::ProgramCache::Get().GetProgram("hue_program"));
  EXPECT_TRUE(state->HasCallback("u_hue"));
  const auto uploaded = state->GetUniformValue("u_hue");
  ASSERT_TRUE(uploaded.has_value());
  ASSERT_EQ(uploaded->size(), 9u);
  // The nine floats are the matrix row by row, so i = 5 is row 1, column 2. The comparison is
  // exact because the upload should hold the very same floats.
  for (int i = 0; i < 9; ++i) {
    EXPECT_EQ((*uploaded)[i], manager->GetHueMatrix()[i / 3][i % 3]) << i;
  }
  // A second manager reuses the program instead of compiling another.
  zk::ProgramState* other = HueManger::create()->getHueGLProgramState(10);
  ASSERT_NE(other, nullptr);
  EXPECT_EQ(other->GetProgram(), state->GetProgram());
  // The program is shared but the state is not, since each state has to deliver the matrix of its
  // own manager.
  EXPECT_NE(other, state);
}

TEST_F(HueMangerTest, EveryStateOfOneManagerShowsItsLatestAngle) {
  HueManger* manager = HueManger::create();
  zk::ProgramState* first = manager->getHueGLProgramState(30);
  zk::ProgramState* second = manager->getHueGLProgramState(200);
  double want[3][3];
  ClosedForm(200, want);
  // The first state was made for 30 degrees but must now report 200, because both read the one
  // matrix their manager holds.
  for (zk::ProgramState* state : {first, second}) {
    const auto uploaded = state->GetUniformValue("u_hue");
    ASSERT_TRUE(uploaded.has_value());
    // Entries 1 and 3 mirror each other across the diagonal. At 200 degrees they are k + q = 0.449
    // and k - q = 0.844, so a transposed upload would fail here.
    EXPECT_NEAR((*uploaded)[1], want[0][1], 1e-6);
    EXPECT_NEAR((*uploaded)[3], want[1][0], 1e-6);
  }
}

TEST_F(HueMangerTest, StatesKeepTheirManagerAliveAndLetItGo) {
  HueManger* manager = HueManger::create();
  // The RefPtrs carry the states over the drain below, and the states in turn keep the raw manager
  // pointer valid.
  zk::RefPtr<zk::ProgramState> a = manager->getHueGLProgramState(45);
  zk::RefPtr<zk::ProgramState> b = manager->getHueGLProgramState(90);
  zk::ReleasePool::Drain();
  // Only the two states hold it now; no reference is kept for ever.
  EXPECT_EQ(manager->RefCount(), 2u);
  a.Reset();
  EXPECT_EQ(manager->RefCount(), 1u);
  ASSERT_TRUE(b->GetUniformValue("u_hue").has_value());
}

}  // namespace
