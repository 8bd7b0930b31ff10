#include "server/connection_limits.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using server::connection_limits;

TEST(connection_limits, caps_each_address_and_the_total_and_frees_places_on_close) {
  connection_limits caps(5, 2);
  std::vector<connection_limits::ticket> held;
  held.push_back(caps.enter("10.0.0.1"));
  held.push_back(caps.enter("10.0.0.1"));
  EXPECT_FALSE(caps.enter("10.0.0.1"));  // third from one address
  held.push_back(caps.enter("10.0.0.2"));
  held.push_back(caps.enter("10.0.0.3"));
  held.push_back(caps.enter("10.0.0.3"));
  for (const auto& t : held) EXPECT_TRUE(t);
  EXPECT_EQ(caps.open(), 5u);
  EXPECT_FALSE(caps.enter("10.0.0.4"));  // past the total, from a new address

  held.erase(held.begin());  // one of 10.0.0.1's connections ends
  EXPECT_EQ(caps.open(), 4u);
  auto again = caps.enter("10.0.0.1");
  EXPECT_TRUE(again);
  EXPECT_FALSE(caps.enter("10.0.0.4"));

  // A moved ticket leaves once, by its new holder.
  connection_limits::ticket moved = std::move(again);
  again = {};
  EXPECT_EQ(caps.open(), 5u);
  moved = {};
  held.clear();
  EXPECT_EQ(caps.open(), 0u);
  EXPECT_TRUE(caps.enter("10.0.0.1"));
}

}  // namespace
