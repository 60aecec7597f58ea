#include "ui/tank_chart.h"

#include <gtest/gtest.h>

namespace orv {
namespace {

TEST(TankChart, SegmentJoinsRowsAndAlternatesColour) {
  const auto second = tankSegment({0, 1000}, {50, 2000}, 4.095, 2);
  ASSERT_TRUE(second);
  EXPECT_NEAR(second->from.x(), 43.61, 0.01);
  EXPECT_DOUBLE_EQ(second->from.y(), 180.0);
  EXPECT_NEAR(second->to.x(), 87.21, 0.01);
  EXPECT_DOUBLE_EQ(second->to.y(), 170.0);
  EXPECT_EQ(second->colour, QColor(0x00, 0x80, 0x00));  // "GREEN"

  const auto third = tankSegment({50, 2000}, {1000, 4095}, 4.095, 3);
  ASSERT_TRUE(third);
  EXPECT_EQ(third->colour, QColor(0xff, 0x6f, 0x18));
  EXPECT_NEAR(third->to.x(), 178.57, 0.01);  // the full range reaches the right edge
  EXPECT_DOUBLE_EQ(third->to.y(), -20.0);    // above 900 litres: off the canvas

  EXPECT_FALSE(tankSegment({0, 1000}, {50, 2000}, 0.0, 2));
}

}  // namespace
}  // namespace orv
