#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "allocation_count.h"
#include "engine/core/log.h"
#include "engine/core/scene_loader.h"
#include "engine/testing/test_runtime.h"
#include "recorder.h"

using core_test::journal;
using core_test::recorder;

namespace {

struct scene_fixture : ::testing::Test {
  engine::testing::test_runtime rt;
  engine::world* w = nullptr;
  void SetUp() override {
    engine::set_log_echo(false);
    engine::take_log_lines();
    journal().clear();
    core_test::register_test_types(rt.registry);
    w = &rt.start();
  }
  std::string last_error() {
    std::string e;
    for (auto& l : engine::take_log_lines())
      if (l.level == engine::log_level::error) e = l.text;
    return e;
  }
};

TEST_F(scene_fixture, loads_objects_fields_and_references) {
  ASSERT_TRUE(w->load_scene_now("core_basic"));
  EXPECT_EQ(w->active_scene(), "core_basic");
  engine::object* a = w->find("a");
  ASSERT_NE(a, nullptr);
  EXPECT_EQ(a->tag(), "hero");
  auto* ra = a->get<recorder>();
  EXPECT_EQ(ra->count, 4);
  EXPECT_EQ(ra->label, "hello");
  EXPECT_EQ(ra->table, (std::vector<int>{5, 6, 7}));
  EXPECT_EQ(ra->grid[1][2], 6);
  EXPECT_EQ(ra->where, glm::vec3(0.5f, -1.0f, 2.0f));
  EXPECT_EQ(ra->_area.y, 100.0f);
  EXPECT_EQ(ra->_area.height, 2000.0f);
  engine::object* b = w->find_path("a/b");
  ASSERT_NE(b, nullptr);
  EXPECT_EQ(b->world_position(), glm::vec3(2, 2, 3));
  auto* rb = b->get<recorder>();
  EXPECT_EQ(rb->target.get(), a);
  EXPECT_EQ(rb->peer.get(), ra);
  ASSERT_EQ(rb->peers.size(), 2u);
  EXPECT_EQ(rb->peers[1].get(), rb);
  // An inactive object is found by find_any only, and is not awake.
  EXPECT_EQ(w->find("c"), nullptr);
  ASSERT_NE(w->find_any("c"), nullptr);
  EXPECT_FALSE(w->find_any("c")->get<recorder>()->awoken());
}

TEST_F(scene_fixture, every_awake_comes_before_any_start) {
  ASSERT_TRUE(w->load_scene_now("core_basic"));
  rt.frames(1);
  const std::vector<std::string> expected = {"awake a", "awake b", "awake keeper",
                                             "start a", "start b", "start keeper"};
  EXPECT_EQ(journal(), expected);
  // Activating an inactive object wakes it, and it starts next frame.
  journal().clear();
  w->find_any("c")->set_active(true);
  rt.frames(1);
  EXPECT_EQ(journal(), (std::vector<std::string>{"awake c", "start c"}));
}

TEST_F(scene_fixture, a_load_replaces_everything_but_survivors_at_the_next_frame) {
  ASSERT_TRUE(w->load_scene_now("core_basic"));
  rt.frames(1);
  engine::object_ref a = w->find("a")->handle();
  w->load_scene("core_other");
  EXPECT_EQ(w->active_scene(), "core_basic");  // not before the next frame
  EXPECT_TRUE(a);
  journal().clear();
  rt.frames(1);
  EXPECT_EQ(w->active_scene(), "core_other");
  EXPECT_FALSE(a);
  EXPECT_EQ(w->find("a"), nullptr);
  ASSERT_NE(w->find("keeper"), nullptr);
  // The new scene can refer to a survivor.
  EXPECT_EQ(w->find("d")->get<recorder>()->target.get(), w->find("keeper"));
  EXPECT_NE(std::find(journal().begin(), journal().end(), "destroy a"), journal().end());
  EXPECT_NE(std::find(journal().begin(), journal().end(), "start d"), journal().end());
  EXPECT_EQ(std::find(journal().begin(), journal().end(), "destroy keeper"), journal().end());
}

TEST_F(scene_fixture, a_broken_scene_is_reported_and_the_previous_one_stays) {
  ASSERT_TRUE(w->load_scene_now("core_basic"));
  rt.frames(1);
  struct bad_case {
    const char* scene;
    const char* message;
  };
  const bad_case cases[] = {
      {"core_bad_field", "scene core_bad_field.json: object \"p/q\": recorder.cuont: unknown field"},
      {"core_bad_type", "scene core_bad_type.json: object \"p\": unknown component \"no_such_behaviour\""},
      {"core_bad_ref", "scene core_bad_ref.json: object \"p\": recorder.target: no object \"nowhere/x\""},
      {"core_bad_value", "scene core_bad_value.json: object \"p\": recorder.count: expected a whole number"},
      {"core_bad_note", "scene core_bad_note.json: object \"p\": unknown key \"_note\""},
      {"core_bad_field_note", "scene core_bad_field_note.json: object \"p\": recorder._note: unknown field"},
      {"no_such_scene", "scene no_such_scene.json: cannot read"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.scene);
    w->load_scene(c.scene);
    rt.frames(1);
    EXPECT_EQ(last_error().rfind(c.message, 0), 0u) << "expected prefix: " << c.message;
    EXPECT_EQ(w->active_scene(), "core_basic");
    EXPECT_NE(w->find("a"), nullptr);
    EXPECT_EQ(w->find("p"), nullptr);
  }
}

TEST_F(scene_fixture, templates_resolve_references_within_each_copy) {
  ASSERT_TRUE(w->load_scene_now("core_templates"));
  engine::object* left = w->find("left");
  engine::object* right = w->find("right");
  ASSERT_NE(left, nullptr);
  ASSERT_NE(right, nullptr);
  EXPECT_EQ(left->tag(), "pair");
  EXPECT_EQ(left->get<recorder>()->target.get(), left->find_child("inner"));
  EXPECT_EQ(right->get<recorder>()->target.get(), right->find_child("inner"));
  EXPECT_EQ(right->find_child("inner")->get<recorder>()->peer.get(), right->get<recorder>());
  EXPECT_EQ(right->find_child("extra")->get<recorder>()->target.get(), left->find_child("inner"));
  EXPECT_EQ(right->find_child("inner")->world_position(), glm::vec3(2, 1, 0));
}

TEST_F(scene_fixture, instantiate_makes_a_live_copy_and_rejects_loops) {
  ASSERT_TRUE(w->load_scene_now("core_empty"));
  engine::object* copy = w->instantiate("core_pair", {0, 5, 0}, glm::quat(1, 0, 0, 0));
  ASSERT_NE(copy, nullptr);
  EXPECT_TRUE(copy->get<recorder>()->awoken());
  EXPECT_EQ(copy->find_child("inner")->world_position(), glm::vec3(0, 6, 0));
  EXPECT_EQ(w->instantiate("core_loop", {}, glm::quat(1, 0, 0, 0)), nullptr);
  EXPECT_NE(last_error().find("includes itself"), std::string::npos);
  EXPECT_EQ(w->instantiate("../scenes/core_other", {}, glm::quat(1, 0, 0, 0)), nullptr);
}

TEST_F(scene_fixture, destroy_takes_effect_at_the_end_of_the_frame) {
  ASSERT_TRUE(w->load_scene_now("core_basic"));
  rt.frames(1);
  engine::object* a = w->find("a");
  engine::object_ref ha = a->handle();
  engine::object_ref hb = w->find_path("a/b")->handle();
  auto* rb = hb->get<recorder>();
  w->destroy(*a);
  EXPECT_TRUE(ha);  // still readable until the frame ends
  EXPECT_EQ(a->name(), "a");
  rt.frames(1);
  EXPECT_FALSE(ha);
  EXPECT_FALSE(hb);  // children go with their parent
  (void)rb;
  EXPECT_EQ(w->find("a"), nullptr);
}

}  // namespace

namespace {

TEST_F(scene_fixture, a_template_is_read_once_and_copies_come_from_memory) {
  ASSERT_TRUE(w->load_scene_now("core_empty"));
  engine::template_ref t;
  ASSERT_TRUE(w->load_template("core_pair", t));
  EXPECT_EQ(t.to_field_text(), "core_pair");
  const engine::template_doc first = t.doc;
  engine::template_ref again;
  ASSERT_TRUE(w->load_template("core_pair", again));
  EXPECT_EQ(again.doc, first);  // the same parsed copy
  engine::object* a = w->instantiate(t, {0, 0, 0}, glm::quat(1, 0, 0, 0));
  engine::object* b = w->instantiate(t, {1, 0, 0}, glm::quat(1, 0, 0, 0));
  ASSERT_TRUE(a && b);
  EXPECT_NE(a, b);
  EXPECT_EQ(b->get<recorder>()->target.get(), b->find_child("inner"));
  engine::template_ref missing;
  EXPECT_FALSE(w->load_template("no_such_template", missing));
  EXPECT_FALSE(missing);
  EXPECT_EQ(missing.to_field_text(), "<none>");
  last_error();
  // A copy by a reference that has no file yet reads it by the reference's
  // own name: the name must still be whole when it is used.
  EXPECT_EQ(w->instantiate(missing, {}, glm::quat(1, 0, 0, 0)), nullptr);
  EXPECT_NE(last_error().find("no_such_template.json"), std::string::npos);
  EXPECT_EQ(missing.name, "no_such_template");
}

}  // namespace

namespace {

// A chain of `depth` objects, each the only child of the one before, with a
// recorder on the deepest, written to its own scene folder.
engine::asset_paths write_chain_scene(const std::string& tag, int depth) {
  const auto root = std::filesystem::temp_directory_path() / ("pelmo_chain_" + tag + "_" + std::to_string(::getpid()));
  std::filesystem::create_directories(root / "scenes");
  std::string doc = R"({"objects": [)";
  for (int i = 0; i < depth; ++i) doc += R"({"name": "n", "children": [)";
  doc += R"({"name": "leaf", "components": [{"type": "recorder"}]})";
  for (int i = 0; i < depth; ++i) doc += "]}";
  doc += "]}";
  std::ofstream(root / "scenes" / "chain.json") << doc;
  return {root / "scenes", root / "templates", root / "generated"};
}

// Each object's place in the tree is kept as it changes, so a deep chain
// loads, runs, hides and shows in time linear in its size. The load's work
// is bounded by what it allocates per object: building each object's path
// as it was made cost allocations in proportion to its depth (tens of
// millions for this chain, and seconds to minutes of time).
TEST(deep_nesting, a_chain_of_ten_thousand_loads_runs_and_hides_as_a_whole) {
  engine::set_log_echo(false);
  constexpr int depth = 10'000;
  const engine::asset_paths paths = write_chain_scene("deep", depth);
  {
    engine::testing::test_runtime rt(paths);
    core_test::register_test_types(rt.registry);
    engine::world& w = rt.start();
    const long long before = core_test::allocations();
    ASSERT_TRUE(w.load_scene_now("chain"));
    EXPECT_LT(core_test::allocations() - before, 100LL * depth);
    rt.frames(3);
    engine::object* leaf = w.find("leaf");
    ASSERT_NE(leaf, nullptr);
    EXPECT_EQ(leaf->get<recorder>()->updates, 3);
    engine::object* top = leaf;
    while (top->parent()) top = top->parent();
    EXPECT_EQ(leaf->path().size(), 2u * depth + 4);  // "n/" per level, then "leaf"
    top->set_active(false);
    EXPECT_FALSE(leaf->active_in_hierarchy());
    rt.frames(1);
    EXPECT_EQ(leaf->get<recorder>()->updates, 3);
    top->set_active(true);
    top->set_survives_scene_load(true);
    EXPECT_TRUE(leaf->active_in_hierarchy());
    EXPECT_TRUE(leaf->survives_scene_load());
    // Moving the leaf to the top keeps its flags its own.
    leaf->set_parent(nullptr);
    EXPECT_FALSE(leaf->survives_scene_load());
    leaf->set_parent(top);
    EXPECT_TRUE(leaf->survives_scene_load());
  }
  std::filesystem::remove_all(paths.scenes.parent_path());
}

}  // namespace

namespace {

// A folder where a scene or template file should be is an error like a
// missing file: logged with the file's name and the reason, the previous
// scene goes on, nothing is thrown.
TEST(scene_files, a_folder_in_place_of_a_scene_or_template_is_refused_with_a_reason) {
  engine::set_log_echo(false);
  engine::take_log_lines();
  const auto root = std::filesystem::temp_directory_path() / ("pelmo_folders_" + std::to_string(::getpid()));
  std::filesystem::create_directories(root / "scenes" / "folder_scene.json");
  std::filesystem::create_directories(root / "templates" / "folder_template.json");
  std::ofstream(root / "scenes" / "uses_folder.json") << R"({"objects": [{"template": "folder_template"}]})";
  std::ofstream(root / "scenes" / "fine.json") << R"({"objects": [{"name": "kept"}]})";
  {
    engine::testing::test_runtime rt({root / "scenes", root / "templates", root / "generated"});
    engine::world& w = rt.start();
    ASSERT_TRUE(w.load_scene_now("fine"));
    struct folder_case {
      const char* scene;
      const char* message;
    };
    const folder_case cases[] = {
        {"folder_scene", "scene folder_scene.json: cannot read "},
        {"uses_folder", "template folder_template.json: cannot read "},
    };
    for (const auto& c : cases) {
      SCOPED_TRACE(c.scene);
      EXPECT_FALSE(w.load_scene_now(c.scene));
      std::string error;
      for (const auto& l : engine::take_log_lines())
        if (l.level == engine::log_level::error) error = l.text;
      EXPECT_EQ(error.rfind(c.message, 0), 0u) << error;
      EXPECT_NE(error.find("it is a folder"), std::string::npos) << error;
      EXPECT_NE(w.find("kept"), nullptr);
    }
    EXPECT_EQ(w.instantiate("folder_template", {}, glm::quat(1, 0, 0, 0)), nullptr);
  }
  std::filesystem::remove_all(root);
}

}  // namespace
