/*
 * Feeds hand-made SDL events to translate_sdl_event and checks the engine event that comes out, or
 * that none does. The builders fill in the part of the SDL_Event union that belongs to the event's
 * type. Mouse positions are already in pixels while finger positions are fractions of the window,
 * which is why the window's size goes into each call.
 */
#include <gtest/gtest.h>

#include <SDL.h>

#include "engine/render/sdl_input.h"

namespace engine::render {
namespace {

constexpr glm::vec2 window_size{540.0f, 960.0f};

// The default which of 0 stands for a real mouse; SDL_TOUCH_MOUSEID marks an event SDL made from a
// touch.
SDL_Event mouse_button(Uint32 type, int x, int y, Uint8 button, Uint32 which = 0) {
  SDL_Event e{};
  e.type = type;
  e.button.x = x;
  e.button.y = y;
  e.button.button = button;
  e.button.which = which;
  return e;
}

SDL_Event finger(Uint32 type, float x, float y, SDL_FingerID id) {
  SDL_Event e{};
  e.type = type;
  e.tfinger.x = x;
  e.tfinger.y = y;
  e.tfinger.fingerId = id;
  return e;
}

// For a size change SDL puts the new width in data1 and the height in data2; the other window
// events here leave both at 0.
SDL_Event window_event(Uint8 what, int a = 0, int b = 0) {
  SDL_Event e{};
  e.type = SDL_WINDOWEVENT;
  e.window.event = what;
  e.window.data1 = a;
  e.window.data2 = b;
  return e;
}

TEST(input, pointers_report_window_pixels_from_the_top) {
  struct {
    SDL_Event event;
    input_kind kind;
    glm::vec2 position;
    // The mouse is pointer 0 and a finger is its SDL id plus one, so finger 0 becomes pointer 1
    // and can't be mistaken for the mouse.
    std::int64_t pointer;
    int button;
  } cases[] = {
      {mouse_button(SDL_MOUSEBUTTONDOWN, 10, 20, SDL_BUTTON_LEFT), input_kind::pointer_down, {10, 20}, 0, 1},
      {mouse_button(SDL_MOUSEBUTTONUP, 30, 40, SDL_BUTTON_RIGHT), input_kind::pointer_up, {30, 40}, 0, 3},
      {finger(SDL_FINGERDOWN, 0.5f, 0.25f, 7), input_kind::pointer_down, {270, 240}, 8, 1},
      {finger(SDL_FINGERMOTION, 1.0f, 1.0f, 7), input_kind::pointer_move, {540, 960}, 8, 1},
      {finger(SDL_FINGERUP, 0.0f, 0.5f, 0), input_kind::pointer_up, {0, 480}, 1, 1},
  };
  // A finger at (0.5, 0.25) in a 540 by 960 window lands on (270, 240), and it reports button 1 as
  // the left mouse button does.
  for (const auto& c : cases) {
    const auto e = translate_sdl_event(c.event, window_size);
    ASSERT_TRUE(e);
    EXPECT_EQ(e->kind, c.kind);
    EXPECT_EQ(e->position, c.position);
    EXPECT_EQ(e->pointer, c.pointer);
    EXPECT_EQ(e->button, c.button);
  }
  SDL_Event motion{};
  motion.type = SDL_MOUSEMOTION;
  motion.motion.x = 5;
  motion.motion.y = 6;
  const auto moved = translate_sdl_event(motion, window_size);
  ASSERT_TRUE(moved);
  EXPECT_EQ(moved->kind, input_kind::pointer_move);
  EXPECT_EQ(moved->position, glm::vec2(5, 6));
}

TEST(input, mouse_events_made_up_from_touches_are_not_reported_twice) {
  // SDL can report one touch both as a finger and as a mouse event; letting both through would
  // turn a tap into two presses.
  EXPECT_FALSE(translate_sdl_event(mouse_button(SDL_MOUSEBUTTONDOWN, 1, 1, 1, SDL_TOUCH_MOUSEID), window_size));
}

TEST(input, window_changes_become_events) {
  struct {
    SDL_Event event;
    input_kind kind;
  } cases[] = {
      {window_event(SDL_WINDOWEVENT_FOCUS_LOST), input_kind::focus_lost},
      {window_event(SDL_WINDOWEVENT_FOCUS_GAINED), input_kind::focus_gained},
      {window_event(SDL_WINDOWEVENT_MINIMIZED), input_kind::minimised},
      {window_event(SDL_WINDOWEVENT_RESTORED), input_kind::restored},
  };
  for (const auto& c : cases) {
    const auto e = translate_sdl_event(c.event, window_size);
    ASSERT_TRUE(e);
    EXPECT_EQ(e->kind, c.kind);
  }
  SDL_Event quit{};
  quit.type = SDL_QUIT;
  EXPECT_EQ(translate_sdl_event(quit, window_size)->kind, input_kind::quit);

  // The new size must come from the event, 600 by 1000, and not from the window_size passed in,
  // which is still the old one.
  const auto resized = translate_sdl_event(window_event(SDL_WINDOWEVENT_SIZE_CHANGED, 600, 1000), window_size);
  ASSERT_TRUE(resized);
  EXPECT_EQ(resized->kind, input_kind::resized);
  EXPECT_EQ(resized->size, glm::ivec2(600, 1000));
  // SDL follows a player's resize with a second event; one is enough.
  EXPECT_FALSE(translate_sdl_event(window_event(SDL_WINDOWEVENT_RESIZED, 600, 1000), window_size));
}

TEST(input, key_presses_carry_their_code_and_name) {
  SDL_Event key{};
  key.type = SDL_KEYDOWN;
  key.key.keysym.sym = SDLK_ESCAPE;
  // A held key's repeats are still reported, but flagged, so the receiver can tell them from the
  // first press.
  key.key.repeat = 1;
  const auto e = translate_sdl_event(key, window_size);
  ASSERT_TRUE(e);
  EXPECT_EQ(e->kind, input_kind::key_down);
  EXPECT_EQ(e->key, SDLK_ESCAPE);
  EXPECT_EQ(e->key_name, "Escape");
  EXPECT_TRUE(e->repeat);
  key.type = SDL_KEYUP;
  key.key.keysym.sym = SDLK_LEFT;
  key.key.repeat = 0;
  const auto up = translate_sdl_event(key, window_size);
  ASSERT_TRUE(up);
  EXPECT_EQ(up->kind, input_kind::key_up);
  EXPECT_EQ(up->key_name, "Left");
}

TEST(input, wheel_steps_count_away_from_the_player_whichever_way_the_system_turns_them) {
  struct wheel_case {
    int y;
    Uint32 direction;
    std::optional<int> steps;  // nothing: no event
  };
  const wheel_case cases[] = {{1, SDL_MOUSEWHEEL_NORMAL, 1},
                              {-2, SDL_MOUSEWHEEL_NORMAL, -2},
                              {1, SDL_MOUSEWHEEL_FLIPPED, -1},
                              {0, SDL_MOUSEWHEEL_NORMAL, std::nullopt}};  // sideways only
  for (const auto& c : cases) {
    SCOPED_TRACE(c.y);
    SDL_Event wheel{};
    wheel.type = SDL_MOUSEWHEEL;
    wheel.wheel.y = c.y;
    // With y at 0 the wheel turns sideways by 3, so the case tests a real movement that yields no
    // event, not an empty one.
    wheel.wheel.x = c.y == 0 ? 3 : 0;
    wheel.wheel.direction = c.direction;
    const auto e = translate_sdl_event(wheel, window_size);
    // From here on the event and the expected steps are both present or both absent, so skipping
    // an absent event also guards the dereference of c.steps.
    ASSERT_EQ(e.has_value(), c.steps.has_value());
    if (!e) continue;
    EXPECT_EQ(e->kind, input_kind::wheel);
    EXPECT_EQ(e->wheel, *c.steps);
  }
}

}  // namespace
}  // namespace engine::render
