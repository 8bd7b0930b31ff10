/*
 * Checks how component fields are written and read as text. A field is looked up by name, set from
 * a string and read back, and the effect is then confirmed through the component's accessors or a
 * click. Textual bindings are also tested as scenes load, where some mistakes stop the load and
 * others are only logged. The last test drives the same widgets through automation command lines.
 */
#include <sstream>

#include <gtest/gtest.h>

#include "engine/testing/automation.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_commands.h"
#include "ui_fixture.h"

using ui_test::journal;
using strings = std::vector<std::string>;

namespace {

struct ui_fields : ui_test::ui_fixture {};

// Finds the objects that a field's text names by path. It keeps a reference, so the world must
// outlive it.
struct world_paths final : engine::ref_resolver {
  explicit world_paths(engine::world& w) : w(w) {}
  engine::object* resolve(std::string_view path) const override { return w.find_path(path); }
  engine::world& w;
};

// describe() offers the component's fields to the lookup, and the match is moved out so that it
// outlives the local lookup. EXPECT_TRUE is used because ASSERT_TRUE does not compile in a
// function that returns a value.
std::unique_ptr<engine::field_access> field(engine::component& c, const char* name) {
  engine::field_lookup l(name);
  c.describe(l);
  EXPECT_TRUE(l.found) << name;
  return std::move(l.found);
}

TEST_F(ui_fields, a_bad_binding_keeps_the_scene_from_loading) {
  struct bad_case {
    const char* scene;
    const char* message;
  };
  const bad_case cases[] = {
      {"ui_bad_operation",
       "scene ui_bad_operation.json: object \"Canvas/ok\": button.on_click: [0]: probe has no "
       "operation nope"},
      {"ui_bad_class",
       "scene ui_bad_class.json: object \"Canvas/ok\": button.on_press: [0]: object \"Canvas\" "
       "has no probe"},
      {"ui_bad_call",
       "scene ui_bad_call.json: object \"Canvas/volume\": slider.on_value_changed: [0]: expected "
       "\"class.operation\", got \"probe\""},
  };
  for (const auto& c : cases) {
    EXPECT_FALSE(w->load_scene_now(c.scene));
    EXPECT_EQ(errors(), std::string(c.message) + "\n");
  }
  // This scene loads although two of its bindings lead nowhere. load() calls errors(), which
  // empties the log, only when loading fails, so both lines are still there for the next check.
  load("ui_unbound");
  EXPECT_EQ(errors(),
            "button.on_click on \"Canvas/ok\": no class ghost\n"
            "button.on_click on \"Canvas/ok\": probe has no operation nope\n");
}

TEST_F(ui_fields, text_forms_for_get_and_set) {
  load("ui_events");
  world_paths paths(*w);
  struct text_case {
    const char* path;
    const char* component;
    const char* field;
    const char* text;  // set, then read back
  };
  // Each text is both input and expected output, so it must be in the form get_text() writes. In
  // the last, a comma separates two bindings and @ names the second one's object.
  const text_case cases[] = {
      {"Canvas/ok", "rect_transform", "pivot", "0,1"},
      {"Canvas/ok", "rect_transform", "anchored_position", "-2.5,40"},
      {"Canvas/ok", "button", "pressed_colour", "1,0.5,0,1"},
      {"Canvas/ok", "button", "on_click", "probe.b,probe.a@other"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.field);
    engine::component* comp = at(c.path).find_component(c.component);
    ASSERT_NE(comp, nullptr);
    field(*comp, c.field)->set_text(c.text, paths);
    EXPECT_EQ(field(*comp, c.field)->get_text(), c.text);
  }
  auto& r = get<engine::ui::rect_transform>("Canvas/ok");
  EXPECT_EQ(r.pivot(), glm::vec2(0, 1));
  // A colour without alpha is opaque.
  field(get<engine::ui::button>("Canvas/ok"), "pressed_colour")->set_text("0.5,0.5,0.5", paths);
  EXPECT_EQ(field(get<engine::ui::button>("Canvas/ok"), "pressed_colour")->get_text(),
            "0.5,0.5,0.5,1");
  const char* refused[] = {"1", "1,2,3", "a,b"};
  for (const char* t : refused)
    EXPECT_THROW(field(r, "pivot")->set_text(t, paths), engine::field_error) << t;
  // The new bindings are the ones a click runs.
  journal().clear();
  ui->click("Canvas/ok");
  // Two entries only: the new list replaced the scene's bindings and was not added to them.
  EXPECT_EQ(journal(), (strings{"b probe", "a other 10"}));
}

TEST_F(ui_fields, labels_sprites_and_alignments_read_as_text) {
  auto& o = w->create_object("holder");
  auto& p = o.add<ui_test::probe>();
  auto& label_object = w->create_object("label");
  auto& label = label_object.add<engine::ui::text_label>();
  label.set_text("Stage3");
  p.label = label_object.get_ref<engine::ui::text_label>();
  // What the automation's `get` prints for a field that refers to a label.
  EXPECT_EQ(field(p, "label")->get_text(), "Stage3");

  world_paths paths(*w);
  auto& pic = label_object.add<engine::ui::image>();
  // The colon separates atlas and sprite. Empty text clears the sprite, but any other text needs
  // both names, as the refused ones below show.
  field(pic, "sprite")->set_text("atlas:stage3", paths);
  EXPECT_EQ(pic.sprite(), engine::ui::sprite("atlas", "stage3"));
  field(pic, "sprite")->set_text("", paths);
  EXPECT_TRUE(pic.sprite().empty());
  field(label, "alignment")->set_text("top center", paths);
  EXPECT_EQ(field(label, "alignment")->get_text(), "top centre");
  for (const char* t : {"atlas", ":1", "atlas:"})
    EXPECT_THROW(field(pic, "sprite")->set_text(t, paths), engine::field_error) << t;
  // The vertical word comes first, then the horizontal one: a single word, the reverse order and a
  // third word are all refused.
  for (const char* t : {"centre", "top", "left top", "middle centre x"})
    EXPECT_THROW(field(label, "alignment")->set_text(t, paths), engine::field_error) << t;
}

TEST_F(ui_fields, the_automation_commands_drive_widgets) {
  load("ui_events");
  engine::automation a(*w);
  engine::ui::add_ui_commands(a, *ui);
  std::istringstream script(
      "click Canvas/ok\n"
      "press turn\n"
      "release turn\n"
      "slide Canvas/volume 7.4\n");
  std::ostringstream out, err;
  EXPECT_TRUE(a.run(script, out, err)) << err.str();
  // The click gives the first three entries, press the next a, and release b and then the click's
  // c. The slider rounds 7.4 to 7 before its operation reads it.
  EXPECT_EQ(journal(), (strings{"a probe", "b probe", "c other 10", "a probe", "b probe", "c probe",
                                "a other 7"}));
  struct failing {
    const char* line;
    const char* error;
  };
  const failing cases[] = {
      {"click nope", "error: line 1: click nope: no object \"nope\"\n"},
      {"release turn", "error: line 1: release turn: button \"turn\" is not pressed\n"},
      {"slide Canvas/volume", "error: line 1: slide Canvas/volume: usage: slide PATH VALUE\n"},
      {"slide Canvas/volume lots",
       "error: line 1: slide Canvas/volume lots: slide's value must be a number, got \"lots\"\n"},
  };
  for (const auto& c : cases) {
    std::istringstream in(c.line);
    std::ostringstream o, e;
    EXPECT_FALSE(a.run(in, o, e));
    EXPECT_EQ(e.str(), c.error);
  }
}

}  // namespace
