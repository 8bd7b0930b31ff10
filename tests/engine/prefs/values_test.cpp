/*
 * Writes int, float and text values into a preference store and checks that they come back
 * exactly, with their type, from the open store and after a close and reopen. Each test starts
 * from the fixture's own folder and freshly opened store, so keys never carry over between tests.
 * Values are read in two ways: the typed gets fall back to a default given by the caller, while
 * lookup also tells which type is stored. The defaults passed in mostly differ from the stored
 * values, so that a silent fallback cannot pass for a successful read.
 */
#include <gtest/gtest.h>

#include <cmath>

#include <bit>
#include <cstdint>
#include <functional>
#include <limits>
#include <string>

#include "engine/core/log.h"
#include "engine/prefs/preference_store.h"
#include "temp_folder.h"

namespace {

using engine::preference_store;
using engine::stored_type;
using prefs_test::temp_folder;

// A count of zero or less gives an empty string. repeat("-1,", 200) makes 600 bytes.
std::string repeat(std::string_view piece, int times) {
  std::string out;
  for (int i = 0; i < times; ++i) out += piece;
  return out;
}

class values : public ::testing::Test {
 protected:
  // Lines already in the log are taken here, so that the round-trip test's check for an empty log
  // concerns only its own work. A failed open is fatal in SetUp, and the test body is then not
  // run.
  void SetUp() override {
    engine::set_log_echo(false);
    engine::take_log_lines();
    ASSERT_TRUE(store.open(folder.path()));
  }
  // The close comes first, so that later reads depend on what reached the folder. A failed open
  // ends this helper only; the calling test goes on.
  void reopen() {
    store.close();
    ASSERT_TRUE(store.open(folder.path()));
  }

  // Declared before the store because members are destroyed in reverse order: the store goes
  // first, and its files are removed after that.
  temp_folder folder;
  preference_store store;
};

// The ends of the range show up any narrowing: 2147483647 passed through a float would come back
// as 2147483648.
const std::int32_t int_cases[] = {0,
                                  1,
                                  -1,
                                  1500,
                                  20250502,
                                  std::numeric_limits<std::int32_t>::min(),
                                  std::numeric_limits<std::int32_t>::max()};

// These are values that a detour through decimal text or arithmetic tends to lose: the sign of
// zero, denormals that may be flushed to zero, infinities, and the bits of a NaN.
const float float_cases[] = {0.0f,
                             -0.0f,
                             1.0f,
                             -2.5f,
                             0.1f,
                             12345678.0f,
                             std::numeric_limits<float>::max(),
                             -std::numeric_limits<float>::max(),
                             std::numeric_limits<float>::min(),
                             std::numeric_limits<float>::denorm_min(),
                             -std::numeric_limits<float>::denorm_min(),
                             std::numeric_limits<float>::infinity(),
                             -std::numeric_limits<float>::infinity(),
                             std::numeric_limits<float>::quiet_NaN(),
                             std::bit_cast<float>(0xffc12345u)};  // NaN with a payload

// The string with a NUL is given its length, 10, since construction from a plain pointer would
// stop after "nul". The quoted one must be stored as data and not run as SQL, and "1.234568E+07"
// must keep its characters though it looks like a number.
const std::string text_cases[] = {
    "",
    "sainara",
    repeat("-1,", 200),
    "1,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,",
    "コイン:",
    "景品相場 ",
    "1.234568E+07",
    "two\nlines\r\nand a tab\t",
    std::string("nul\0inside", 10),
    "🍬 candy",
    "it's \"quoted\"; DROP TABLE prefs; --",
    repeat("あ", 5000),
};

TEST_F(values, every_type_reads_back_exactly_before_and_after_reopening) {
  for (std::size_t i = 0; i < std::size(int_cases); ++i) {
    ASSERT_TRUE(store.set_int("int" + std::to_string(i), int_cases[i]));
  }
  for (std::size_t i = 0; i < std::size(float_cases); ++i) {
    ASSERT_TRUE(store.set_float("float" + std::to_string(i), float_cases[i]));
  }
  for (std::size_t i = 0; i < std::size(text_cases); ++i) {
    ASSERT_TRUE(store.set_text("text" + std::to_string(i), text_cases[i]));
  }
  EXPECT_TRUE(store.flush());

  // The defaults 7, 7.0f and "default" occur in none of the tables, so a missing key cannot look
  // like a match.
  auto check = [&](const char* when) {
    for (std::size_t i = 0; i < std::size(int_cases); ++i) {
      EXPECT_EQ(store.get_int("int" + std::to_string(i), 7), int_cases[i]) << when << " int " << i;
    }
    for (std::size_t i = 0; i < std::size(float_cases); ++i) {
      const float got = store.get_float("float" + std::to_string(i), 7.0f);
      // Bits are compared because == would fail for a NaN equal to itself and would accept 0.0f
      // for -0.0f.
      EXPECT_EQ(std::bit_cast<std::uint32_t>(got), std::bit_cast<std::uint32_t>(float_cases[i]))
          << when << " float " << i;
    }
    for (std::size_t i = 0; i < std::size(text_cases); ++i) {
      EXPECT_EQ(store.get_text("text" + std::to_string(i), "default"), text_cases[i])
          << when << " text " << i;
    }
  };
  check("open");
  reopen();
  check("reopened");
  EXPECT_TRUE(engine::take_log_lines().empty());
}

// No conversion is made between types, even where it would be exact. The stored value is 3 or "3"
// and the defaults are -7, 2.5f and "HA", so a converted value would be noticed.
TEST_F(values, a_key_of_another_type_reads_as_the_default) {
  struct wrong_type_case {
    const char* name;
    std::function<void(preference_store&)> set;
    std::function<bool(const preference_store&)> reads_default;
  };
  const auto int_default = [](const preference_store& s) { return s.get_int("k", -7) == -7; };
  const auto float_default = [](const preference_store& s) {
    return s.get_float("k", 2.5f) == 2.5f;
  };
  const auto text_default = [](const preference_store& s) { return s.get_text("k", "HA") == "HA"; };
  const wrong_type_case cases[] = {
      {"int as float", [](auto& s) { s.set_int("k", 3); }, float_default},
      {"int as text", [](auto& s) { s.set_int("k", 3); }, text_default},
      {"float as int", [](auto& s) { s.set_float("k", 3.0f); }, int_default},
      {"float as text", [](auto& s) { s.set_float("k", 3.0f); }, text_default},
      {"numeric text as int", [](auto& s) { s.set_text("k", "3"); }, int_default},
      {"numeric text as float", [](auto& s) { s.set_text("k", "3"); }, float_default},
  };
  for (const auto& c : cases) {
    c.set(store);
    // The key is present whatever its type, which shows that the default below comes from the type
    // and not from a missing key.
    EXPECT_TRUE(store.has_key("k")) << c.name;
    EXPECT_TRUE(c.reads_default(store)) << c.name;
  }
}

TEST_F(values, a_set_replaces_the_value_and_the_type) {
  store.set_int("LastGetDate", 20240101);
  store.set_int("LastGetDate", 20250502);
  EXPECT_EQ(store.get_int("LastGetDate", 0), 20250502);

  store.set_text("MONEY", "1500");
  store.set_float("MONEY", 900.0f);
  auto found = store.lookup("MONEY");
  ASSERT_TRUE(found);
  EXPECT_EQ(found->type(), stored_type::float32);
  EXPECT_EQ(std::get<float>(found->value), 900.0f);
  EXPECT_EQ(store.get_text("MONEY", ""), "");
  // Equal as numbers is not the same value: -0 replaces 0, "7" replaces 7.
  store.set_float("TEST", 0.0f);
  EXPECT_TRUE(store.set_float("TEST", -0.0f));
  // signbit is needed because -0.0f == 0.0f. The default 1.0f has a clear sign, so falling back
  // would fail too.
  EXPECT_TRUE(std::signbit(store.get_float("TEST", 1.0f)));
  store.set_int("n", 7);
  store.set_text("n", "7");
  EXPECT_EQ(store.lookup("n")->type(), stored_type::text);

  store.set_text("MONEY", "");
  reopen();
  // lookup shows that the change from float to text survived the reopen; a typed get could hide a
  // lost key behind its default.
  found = store.lookup("MONEY");
  ASSERT_TRUE(found);
  EXPECT_EQ(found->type(), stored_type::text);
  EXPECT_EQ(std::get<std::string>(found->value), "");
}

TEST_F(values, keys_are_exact_and_an_absent_key_reads_as_the_default) {
  store.set_text("A", "x");
  EXPECT_FALSE(store.has_key("L"));
  EXPECT_FALSE(store.lookup("L"));
  EXPECT_EQ(store.get_text("L", "HA"), "HA");
  EXPECT_EQ(store.get_int("L", 0), 0);
  EXPECT_EQ(store.get_float("L", 2.0f), 2.0f);
  // Keys are exact: no case folding, no trimming.
  EXPECT_FALSE(store.has_key("a"));
  EXPECT_FALSE(store.has_key("A "));
  EXPECT_FALSE(store.has_key(""));
  // This view has a null data pointer and the read below passes a non-null one; both have length
  // zero and must name the same key.
  EXPECT_TRUE(store.set_int(std::string_view{}, 1));  // an empty key is a key like any other
  EXPECT_EQ(store.get_int("", 0), 1);
}

TEST_F(values, lookup_names_each_type) {
  store.set_int("i", 5);
  store.set_float("f", 0.5f);
  store.set_text("t", "five");
  struct lookup_case {
    const char* key;
    const char* type;
  };
  // The first element spells out its type so that the list's element type can be deduced; the
  // others convert to it.
  for (const lookup_case c : {lookup_case{"i", "int"}, {"f", "float"}, {"t", "text"}}) {
    const auto found = store.lookup(c.key);
    ASSERT_TRUE(found) << c.key;
    EXPECT_EQ(engine::type_name(found->type()), c.type);
  }
}

}  // namespace
