// Frames kept as data must come back as they went in, a damaged recording
// must say so rather than replay garbage, and the recording renderer must
// write each texture once, with the first recorded frame that shows it.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "engine/core/log.h"
#include "engine/render/frame_recording.h"
#include "engine/render/mesh_shapes.h"
#include "engine/render/recording_renderer.h"

namespace {

using namespace engine::render;

// The process id keeps test processes running at the same time apart, and leftovers under the same
// name are removed. The folder itself is not created: the path returned does not exist yet, so a
// writer's open has to make it.
std::filesystem::path fresh_folder(const char* tag) {
  auto p = std::filesystem::temp_directory_path() / (std::string("pelmo-recording-") + tag + "-" +
                                                      std::to_string(::getpid()));
  std::filesystem::remove_all(p);
  return p;
}

// Builds a frame with a distinct value in nearly every field, so that one dropped, swapped or read
// out of order by the recording shows up in expect_same. Frames made with different times differ
// in nothing else.
recorded_frame busy_frame(double t) {
  recorded_frame f;
  f.game_time = t;
  // The bars share the spare width evenly: (600 - 540) / 2 = 30 pixels on the left.
  f.area = frame_area({600, 960}, {30, 0}, {540, 960});  // letterboxed
  f.clear_colour = {0.1f, 0.2f, 0.3f, 1.0f};
  f.has_scene = true;
  f.scene.camera = {{0.0f, 6.0f, 9.0f}, glm::quat(0.9f, -0.3f, 0.1f, 0.0f), 64.0f, 0.2f, 80.0f};
  f.scene.light = {{-0.2f, -1.0f, -0.4f}, {1.0f, 0.9f, 0.8f}, 0.7f, {0.3f, 0.3f, 0.4f}, {0.5f, -0.2f, -0.8f},
                   {0.2f, 0.25f, 0.3f}};
  f.scene.background = backdrop_gradient{{0.4f, 0.3f, 0.6f}, {0.1f, 0.1f, 0.2f}};
  mesh_instance coin{mesh_kind::cylinder, glm::mat4(1.0f), {1.0f, 0.8f, 0.2f, 1.0f}, {96.0f, 0.0f}};
  coin.model[3] = glm::vec4(1.5f, 0.04f, -2.0f, 1.0f);
  // glm matrices are indexed by column first. One element off the diagonal, with the translation
  // in column 3, makes the matrix unsymmetrical, so reading it back transposed would not compare
  // equal.
  coin.model[0][2] = 0.25f;
  mesh_instance candy{mesh_kind::wrapped_candy, glm::mat4(2.0f), {0.2f, 0.9f, 0.4f, 0.5f}, {8.0f, 0.75f}, 3,
                      shadow_kind::contact};
  // The two instances differ in shadow and in still, so a value that slips from one instance to
  // the other is caught.
  coin.shadow = shadow_kind::none;
  candy.still = true;
  f.scene.meshes = {coin, candy};
  f.scene.lines = {{{0.0f, 1.0f, 2.0f}, {3.0f, 1.0f, 2.0f}, 0.08f, {0.5f, 0.5f, 0.6f, 1.0f}}};
  ui_quad label;
  label.min = {10.5f, 900.0f};
  label.max = {210.5f, 940.0f};
  label.rotation_degrees = 12.0f;
  label.pivot = {0.0f, 1.0f};
  label.colour = {1.0f, 1.0f, 1.0f, 0.75f};
  // This number and the 3 in the candy match the entries in new_textures and new_models below.
  // They are only references: a frame reads back even when the texture or model they name was
  // never written to the folder.
  label.texture = {1};
  label.uv = {{0.0f, 0.25f}, {0.5f, 0.75f}};
  ui_quad plain;
  plain.max = {540.0f, 80.0f};
  f.quads = {label, plain};
  f.new_textures = {{1, texture_use::pixel_exact}};
  f.new_models = {{3}};
  return f;
}

// Compares exactly, floats included, since a recording must not round. The list sizes are asserted
// before their loops because the index runs over a's list and would pass the end of a shorter b. A
// failed assertion leaves this helper only, so the calling test continues with its next step.
void expect_same(const recorded_frame& a, const recorded_frame& b) {
  EXPECT_EQ(a.game_time, b.game_time);
  EXPECT_EQ(a.area, b.area);
  EXPECT_EQ(a.clear_colour, b.clear_colour);
  EXPECT_EQ(a.has_scene, b.has_scene);
  EXPECT_EQ(a.scene.camera.position, b.scene.camera.position);
  EXPECT_EQ(a.scene.camera.rotation, b.scene.camera.rotation);
  EXPECT_EQ(a.scene.camera.vertical_fov_degrees, b.scene.camera.vertical_fov_degrees);
  EXPECT_EQ(a.scene.camera.near_plane, b.scene.camera.near_plane);
  EXPECT_EQ(a.scene.camera.far_plane, b.scene.camera.far_plane);
  EXPECT_EQ(a.scene.light.direction, b.scene.light.direction);
  EXPECT_EQ(a.scene.light.colour, b.scene.light.colour);
  EXPECT_EQ(a.scene.light.intensity, b.scene.light.intensity);
  EXPECT_EQ(a.scene.light.ambient, b.scene.light.ambient);
  EXPECT_EQ(a.scene.light.fill_direction, b.scene.light.fill_direction);
  EXPECT_EQ(a.scene.light.fill_colour, b.scene.light.fill_colour);
  // Both must agree on having a background before either is dereferenced; after this, testing a
  // alone is enough.
  ASSERT_EQ(a.scene.background.has_value(), b.scene.background.has_value());
  if (a.scene.background) {
    EXPECT_EQ(a.scene.background->top, b.scene.background->top);
    EXPECT_EQ(a.scene.background->bottom, b.scene.background->bottom);
  }
  ASSERT_EQ(a.scene.meshes.size(), b.scene.meshes.size());
  for (std::size_t i = 0; i < a.scene.meshes.size(); ++i) {
    EXPECT_EQ(a.scene.meshes[i].mesh, b.scene.meshes[i].mesh);
    EXPECT_EQ(a.scene.meshes[i].model, b.scene.meshes[i].model);
    EXPECT_EQ(a.scene.meshes[i].colour, b.scene.meshes[i].colour);
    EXPECT_EQ(a.scene.meshes[i].material.shininess, b.scene.meshes[i].material.shininess);
    EXPECT_EQ(a.scene.meshes[i].material.emissive, b.scene.meshes[i].material.emissive);
    EXPECT_EQ(a.scene.meshes[i].model_mesh, b.scene.meshes[i].model_mesh);
    EXPECT_EQ(a.scene.meshes[i].shadow, b.scene.meshes[i].shadow);
    EXPECT_EQ(a.scene.meshes[i].still, b.scene.meshes[i].still);
  }
  ASSERT_EQ(a.scene.lines.size(), b.scene.lines.size());
  for (std::size_t i = 0; i < a.scene.lines.size(); ++i) {
    EXPECT_EQ(a.scene.lines[i].from, b.scene.lines[i].from);
    EXPECT_EQ(a.scene.lines[i].to, b.scene.lines[i].to);
    EXPECT_EQ(a.scene.lines[i].width, b.scene.lines[i].width);
    EXPECT_EQ(a.scene.lines[i].colour, b.scene.lines[i].colour);
  }
  ASSERT_EQ(a.quads.size(), b.quads.size());
  for (std::size_t i = 0; i < a.quads.size(); ++i) {
    EXPECT_EQ(a.quads[i].min, b.quads[i].min);
    EXPECT_EQ(a.quads[i].max, b.quads[i].max);
    EXPECT_EQ(a.quads[i].rotation_degrees, b.quads[i].rotation_degrees);
    EXPECT_EQ(a.quads[i].pivot, b.quads[i].pivot);
    EXPECT_EQ(a.quads[i].colour, b.quads[i].colour);
    EXPECT_EQ(a.quads[i].texture, b.quads[i].texture);
    EXPECT_EQ(a.quads[i].uv.min, b.quads[i].uv.min);
    EXPECT_EQ(a.quads[i].uv.max, b.quads[i].uv.max);
  }
  ASSERT_EQ(a.new_textures.size(), b.new_textures.size());
  for (std::size_t i = 0; i < a.new_textures.size(); ++i) {
    EXPECT_EQ(a.new_textures[i].number, b.new_textures[i].number);
    EXPECT_EQ(a.new_textures[i].use, b.new_textures[i].use);
  }
  ASSERT_EQ(a.new_models.size(), b.new_models.size());
  for (std::size_t i = 0; i < a.new_models.size(); ++i) EXPECT_EQ(a.new_models[i].number, b.new_models[i].number);
}

TEST(frame_recording, frames_and_textures_read_back_as_written) {
  const auto folder = fresh_folder("round-trip");
  recorded_frame first = busy_frame(12.5);
  recorded_frame second = busy_frame(13.5);
  // Only the meshes and the background are emptied below. The camera, light and lines stay set and
  // expect_same compares them, so they must survive in a frame marked as having no scene.
  second.has_scene = false;
  second.scene.meshes.clear();
  second.scene.background.reset();
  second.new_textures.clear();
  second.new_models.clear();
  rgba_image label(3, 2);
  // The marked pixel is in the last column and last row of an image that is not square, so a
  // flipped row order or exchanged width and height would move it.
  label.at(2, 1)[0] = 200;
  label.at(2, 1)[3] = 128;
  {
    // The writer lives in its own block, so it is destroyed before the reader opens the same
    // folder.
    frame_recording_writer w;
    ASSERT_TRUE(w.open(folder));
    ASSERT_TRUE(w.write_texture(1, label));
    ASSERT_TRUE(w.write_frame(first));
    ASSERT_TRUE(w.write_frame(second));
    EXPECT_EQ(w.frames_written(), 2);
  }
  frame_recording_reader r;
  std::string error;
  ASSERT_TRUE(r.open(folder, error)) << error;
  auto a = r.next();
  auto b = r.next();
  ASSERT_TRUE(a && b) << r.error();
  expect_same(first, *a);
  expect_same(second, *b);
  // A whole recording ends with no frame and an empty error. The error text is what tells this end
  // from a damaged file, where next also gives nothing.
  EXPECT_FALSE(r.next());
  EXPECT_EQ(r.error(), "");
  auto image = r.texture(1);
  ASSERT_TRUE(image);
  EXPECT_EQ(image->width, 3);
  EXPECT_EQ(image->pixel(2, 1), glm::u8vec4(200, 0, 0, 128));
  std::filesystem::remove_all(folder);
}

// Recordings made before instances carried flags are still replayed, every
// instance then drawn afresh each frame. Made here from a recording of one
// still instance by taking out its flags byte (the last of the instance,
// before the four empty counts) and writing the old format number.
TEST(frame_recording, a_recording_from_before_instance_flags_reads_with_nothing_still) {
  const auto folder = fresh_folder("format-1");
  recorded_frame f = busy_frame(3.0);
  f.scene.meshes.resize(2);
  f.scene.meshes.erase(f.scene.meshes.begin());  // the candy, which is still
  // Emptying these four lists leaves just their counts after the last instance, which puts the
  // flags byte at a known distance from the end of the file.
  f.scene.lines.clear();
  f.quads.clear();
  f.new_textures.clear();
  f.new_models.clear();
  {
    frame_recording_writer w;
    ASSERT_TRUE(w.open(folder));
    ASSERT_TRUE(w.write_frame(f));
  }
  const auto file = folder / "frames.bin";
  std::string bytes;
  {
    std::ifstream in(file, std::ios::binary);
    bytes.assign(std::istreambuf_iterator<char>(in), {});
  }
  // Four counts of 4 bytes follow the flags byte, so it is the 17th byte from the end: in a file
  // of 200 bytes it would be at index 183.
  const std::size_t flags_at = bytes.size() - 4 * 4 - 1;
  // Guards the edit: the only instance is still, so its flags must read 1. If the layout changed,
  // this stops the test before a wrong byte is cut out.
  ASSERT_EQ(bytes[flags_at], '\x01');
  bytes.erase(flags_at, 1);
  // The format number follows the eight letters of PELMOREC, lowest byte first, so index 8 holds
  // its low byte and the other three stay zero.
  bytes[8] = '\x01';
  // The temporary stream is destroyed at the end of this statement, so the bytes are written out
  // and the file closed before the reader opens it.
  std::ofstream(file, std::ios::binary | std::ios::trunc) << bytes;

  frame_recording_reader r;
  std::string error;
  ASSERT_TRUE(r.open(folder, error)) << error;
  auto read = r.next();
  ASSERT_TRUE(read) << r.error();
  // The expected frame is changed to match: without a flags byte the instance must read as not
  // still, and everything else as before.
  f.scene.meshes[0].still = false;
  expect_same(f, *read);
  EXPECT_FALSE(r.next());
  EXPECT_EQ(r.error(), "");
  std::filesystem::remove_all(folder);
}

TEST(frame_recording, a_damaged_or_foreign_recording_is_refused_with_the_reason) {
  engine::set_log_echo(false);
  const auto folder = fresh_folder("damaged");
  {
    frame_recording_writer w;
    ASSERT_TRUE(w.open(folder));
    ASSERT_TRUE(w.write_frame(busy_frame(1.0)));
    ASSERT_TRUE(w.write_frame(busy_frame(2.0)));
  }
  const auto file = folder / "frames.bin";
  const auto whole = std::filesystem::file_size(file);
  // The cut of 30 bytes is shorter than a frame, so the first frame stays whole. It must still be
  // returned, with the damage reported only when the second is reached.
  std::filesystem::resize_file(file, whole - 30);  // the second frame cut short
  {
    frame_recording_reader r;
    std::string error;
    ASSERT_TRUE(r.open(folder, error)) << error;
    EXPECT_TRUE(r.next());
    EXPECT_FALSE(r.next());
    EXPECT_NE(r.error().find("cut short"), std::string::npos) << r.error();
  }
  struct bad_start {
    const char* name;
    std::string bytes;
    const char* reason;
  };
  // Strings holding zero bytes are given their lengths, 4 and 9, or they would end at the first
  // zero. The number after PELMOREC is the format: \x63 is 99. In the last case format 1 is
  // followed by one mesh name, with \x06 as the length of "teapot".
  const bad_start starts[] = {
      {"not a recording", "GIF89a..........", "is not a frame recording"},
      {"another format", std::string("PELMOREC") + std::string("\x63\0\0\0", 4), "has format 99"},
      {"a mesh this build lacks",
       std::string("PELMOREC") + std::string("\x01\0\0\0\x01\0\0\0\x06", 9) + "teapot", "lacks: \"teapot\""},
  };
  for (const auto& s : starts) {
    std::ofstream(file, std::ios::binary | std::ios::trunc) << s.bytes;
    frame_recording_reader r;
    std::string error;
    // These faults are in the start of the file, so open itself must refuse them, unlike the cut
    // frame above, which open accepts.
    EXPECT_FALSE(r.open(folder, error)) << s.name;
    EXPECT_NE(error.find(s.reason), std::string::npos) << s.name << ": " << error;
  }
  std::filesystem::remove_all(folder);
  frame_recording_reader none;
  std::string error;
  EXPECT_FALSE(none.open(folder, error));
  EXPECT_NE(error.find("no recording"), std::string::npos) << error;
}

TEST(recording_renderer, writes_the_frames_asked_for_and_each_texture_once) {
  const auto folder = fresh_folder("renderer");
  recording_renderer r;
  ASSERT_TRUE(r.open(folder));
  EXPECT_TRUE(r.draws());
  // The images differ in size, so the width alone tells later which one was stored under a number.
  const texture_id atlas = r.create_texture(rgba_image(8, 4), texture_use::scaled);
  const texture_id label = r.create_texture(rgba_image(5, 2), texture_use::pixel_exact);
  const texture_id gone = r.create_texture(rgba_image(1, 1), texture_use::pixel_exact);
  r.destroy_texture(gone);
  model_data candy;
  candy.levels.push_back(build_mesh(mesh_kind::wrapped_candy));
  const model_id model = r.add_model(candy);
  // Draws one frame the way a game would, with a quad for each texture given. Its three meshes are
  // a plain shape, one that uses the added model, and one whose model id was never handed out.
  auto frame = [&](std::vector<texture_id> shown) {
    scene_draw_list scene;
    scene.meshes.push_back({});
    mesh_instance drawn_as_model;
    drawn_as_model.model_mesh = model;
    scene.meshes.push_back(drawn_as_model);
    mesh_instance unknown_model;
    unknown_model.model_mesh = model + 5;
    scene.meshes.push_back(unknown_model);
    std::vector<ui_quad> quads;
    for (texture_id t : shown) {
      ui_quad q;
      q.texture = t;
      quads.push_back(q);
    }
    r.begin_frame(glm::ivec2(540, 960), {0, 0, 0, 1});
    r.draw_scene(scene);
    r.draw_ui(quads);
    // The recorder claims to draw but has no picture to give back.
    EXPECT_FALSE(r.capture());
    r.end_frame();
  };
  // The request covers one frame only. The frame after it is therefore skipped and must not use up
  // anything: the label it shows still counts as new in the next recorded frame.
  r.record_next_frame(1.0);
  frame({atlas, gone});
  frame({atlas, label});  // not asked for: not written
  r.record_next_frame(2.0);
  frame({label, atlas, texture_id{}});
  EXPECT_EQ(r.frames_recorded(), 2);

  // The renderer is still alive and open here, so finished frames must be readable without closing
  // the recording first.
  frame_recording_reader in;
  std::string error;
  ASSERT_TRUE(in.open(folder, error)) << error;
  auto one = in.next();
  auto two = in.next();
  ASSERT_TRUE(one && two);
  EXPECT_FALSE(in.next());
  EXPECT_EQ(one->game_time, 1.0);
  EXPECT_EQ(two->game_time, 2.0);
  // The model is written with the first frame that shows it; one the
  // renderer never got is drawn as the plain shape, as in GL.
  ASSERT_EQ(one->scene.meshes.size(), 3u);
  // Recorded models have numbers of their own, starting at 1, and 0 stands for the plain shape.
  // The unknown id becomes 0 and brings no entry in new_models.
  EXPECT_EQ(one->scene.meshes[0].model_mesh, 0u);
  EXPECT_EQ(one->scene.meshes[1].model_mesh, 1u);
  EXPECT_EQ(one->scene.meshes[2].model_mesh, 0u);
  ASSERT_EQ(one->new_models.size(), 1u);
  EXPECT_TRUE(two->new_models.empty());
  std::string why;
  auto kept = in.model(1, why);
  ASSERT_TRUE(kept) << why;
  EXPECT_EQ(kept->levels.at(0).indices.size(), candy.levels[0].indices.size());
  // A freed texture draws as plain colour, as in GL; numbers follow first use.
  ASSERT_EQ(one->quads.size(), 2u);
  // The atlas is the first live texture shown in a recorded frame, so it becomes 1. The freed one
  // becomes 0 and takes no number.
  EXPECT_EQ(one->quads[0].texture.value, 1u);
  EXPECT_EQ(one->quads[1].texture.value, 0u);
  ASSERT_EQ(one->new_textures.size(), 1u);
  EXPECT_EQ(one->new_textures[0].use, texture_use::scaled);
  ASSERT_EQ(two->quads.size(), 3u);
  // The label comes first among these quads but gets 2, because the atlas keeps its 1 from the
  // earlier frame. Only the label is then listed as new.
  EXPECT_EQ(two->quads[0].texture.value, 2u);
  EXPECT_EQ(two->quads[1].texture.value, 1u);
  EXPECT_EQ(two->quads[2].texture.value, 0u);
  ASSERT_EQ(two->new_textures.size(), 1u);
  EXPECT_EQ(two->new_textures[0].number, 2u);
  EXPECT_EQ(two->new_textures[0].use, texture_use::pixel_exact);
  auto image = in.texture(2);
  ASSERT_TRUE(image);
  EXPECT_EQ(image->width, 5);
  // Three textures were created but two were stored: the one destroyed before it was shown was
  // never written.
  EXPECT_FALSE(in.texture(3));
  std::filesystem::remove_all(folder);
}

}  // namespace
