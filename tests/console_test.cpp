/*
 * Checks that, after crt::reset_rand, the first ten values of crt::rand match a fixed sequence.
 */
#include <gtest/gtest.h>

#include <vector>

#include "machine/crt_rand.h"

namespace {

TEST(Console, RandIsTheStandardSampleGenerator) {
  crt::reset_rand();
  std::vector<int32_t> first;
  for (int i = 0; i < 10; ++i) first.push_back(crt::rand());
  EXPECT_EQ(first, (std::vector<int32_t>{16838, 5758, 10113, 17515, 31051, 5627, 23010, 7419, 16212, 4086}));
}

}  // namespace
