/*
 * Checks the text form of component fields both ways: reading a value as text, and writing it from
 * text with bad input refused. Fields are found by name, by passing a lookup to the recorder's
 * describe, and then read or set through the access object it leaves behind.
 */
#include <gtest/gtest.h>

#include "engine/core/fields.h"
#include "engine/testing/test_runtime.h"
#include "recorder.h"

using core_test::recorder;

namespace {

// Resolves each reference to nothing; set_text asks for a resolver even for fields that hold no
// reference.
struct no_refs final : engine::ref_resolver {
  engine::object* resolve(std::string_view) const override { return nullptr; }
};

// describe offers its fields to the lookup, which keeps the one whose name matches. The access
// works on c's own member, so c has to outlive it.
std::unique_ptr<engine::field_access> field(engine::component& c, const char* name) {
  engine::field_lookup l(name);
  c.describe(l);
  return std::move(l.found);
}

TEST(fields, text_forms_of_every_kind) {
  engine::component_registry reg;
  engine::world w(reg, {});
  engine::object& o = w.create_object("holder");
  recorder& r = o.add<recorder>();
  r.speed = 0.5f;
  r.table = {180, -90, 0};
  r.words = {"a", "b"};
  r.where = {1.5f, -2, 0};
  struct get_case {
    const char* field;
    const char* text;
  };
  const get_case cases[] = {{"count", "0"},   {"speed", "0.5"},        {"flag", "false"},
                            {"label", "x"},   {"table", "180,-90,0"},  {"words", "a,b"},
                            {"where", "1.5,-2,0"}, {"target", "<none>"}, {"grid", "0,0,0,0,0,0"},
                            {"_area", "0,0,0,0"}};
  for (const auto& c : cases) EXPECT_EQ(field(r, c.field)->get_text(), c.text) << c.field;
  EXPECT_EQ(field(r, "table")->element(1)->get_text(), "-90");
  EXPECT_EQ(field(r, "grid")->element(1)->element(2)->get_text(), "0");
  // The table has three elements, so index 3 is just past the end and has to throw rather than
  // read outside.
  EXPECT_THROW(field(r, "table")->element(3), engine::field_error);
}

TEST(fields, set_from_text_checks_the_value) {
  engine::component_registry reg;
  engine::world w(reg, {});
  engine::object& o = w.create_object("holder");
  recorder& r = o.add<recorder>();
  no_refs none;
  field(r, "count")->set_text("-12", none);
  EXPECT_EQ(r.count, -12);
  field(r, "speed")->set_text("2", none);
  EXPECT_EQ(r.speed, 2.0f);
  field(r, "label")->set_text("  spaced  ", none);
  EXPECT_EQ(r.label, "  spaced  ");
  field(r, "_area")->set_text("0,100,1080,2000", none);
  EXPECT_EQ(field(r, "_area")->get_text(), "0,100,1080,2000");
  field(r, "table")->element(0)->set_text("7", none);
  EXPECT_EQ(r.table[0], 7);
  // Covers a fraction, a word and an overflow for an int, not-a-number for a float, and lists with
  // too few or too many parts.
  const std::pair<const char*, const char*> bad[] = {
      {"count", "1.5"}, {"count", "abc"}, {"count", "99999999999"}, {"speed", "fast"},
      {"speed", "nan"}, {"flag", "yes"}, {"where", "1,2"}, {"_area", "1,2,3"}, {"_area", "1,2,3,4,5"}};
  for (auto [name, text] : bad)
    EXPECT_THROW(field(r, name)->set_text(text, none), engine::field_error) << name << "=" << text;
}

TEST(fields, numbers_print_in_their_shortest_round_trip_form) {
  EXPECT_EQ(engine::format_number(180.0f), "180");
  EXPECT_EQ(engine::format_number(0.1f), "0.1");
  EXPECT_EQ(engine::format_number(-90.0), "-90");
  EXPECT_EQ(engine::format_number(-0.0f), "0");
  EXPECT_EQ(engine::format_number(16777216.0f), "16777216");
  EXPECT_EQ(engine::escape_line("a\nb\\c"), "a\\nb\\\\c");
}

TEST(fields, static_fields_are_reached_through_the_registry) {
  engine::component_registry reg;
  core_test::register_test_types(reg);
  // Set directly, then read through the type's static description, with no recorder object in
  // play.
  recorder::shared_total = 41;
  const engine::component_type* t = reg.find("recorder");
  ASSERT_TRUE(t && t->describe_statics);
  engine::field_lookup l("shared_total");
  t->describe_statics(l);
  ASSERT_TRUE(l.found);
  EXPECT_EQ(l.found->get_text(), "41");
}

}  // namespace
