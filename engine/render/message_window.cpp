/*
 * Draws both texts into pictures, opens a window sized round the body text, and runs its own event
 * loop until the player dismisses it. The font and the body picture are checked before SDL is
 * touched, so those failures need no clean-up. From there on, each way out releases what has been
 * created so far and gives back the video subsystem.
 */
#include "engine/render/message_window.h"

#include <SDL.h>

#include <algorithm>

#include "engine/render/text_rasterizer.h"

namespace engine::render {
namespace {

constexpr int margin = 28;
constexpr int text_width = 560;
constexpr int button_width = 160;
constexpr int button_height = 52;
constexpr SDL_Color paper{250, 246, 240, 255};
constexpr SDL_Color button_face{255, 176, 59, 255};
constexpr glm::vec4 ink{0.22f, 0.18f, 0.25f, 1.0f};

// Null for an empty picture or when SDL cannot create the texture. RGBA32 means bytes in the order
// red, green, blue, alpha on any machine, as rgba_image stores them. The caller destroys the
// result.
SDL_Texture* texture_of(SDL_Renderer* r, const rgba_image& image) {
  if (image.empty()) return nullptr;
  SDL_Texture* t =
      SDL_CreateTexture(r, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC, image.width, image.height);
  if (!t) return nullptr;
  SDL_UpdateTexture(t, nullptr, image.pixels.data(), image.width * 4);
  SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
  return t;
}

}  // namespace

bool show_message_window(const std::string& title, const std::string& text, const std::string& ok) {
  text_rasterizer fonts;
  if (!fonts.can_render(24)) return false;
  const rgba_image body = fonts.render(text, {.size = 24, .wrap_width = text_width, .align = h_align::centre, .colour = ink});
  const rgba_image label = fonts.render(ok, {.size = 26, .align = h_align::centre, .colour = ink});
  // Without body text there is nothing to tell, but an empty label is tolerated: the button is
  // then drawn blank.
  if (body.empty()) return false;
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return false;
  // A window nobody can see could never be closed.
  const char* driver = SDL_GetCurrentVideoDriver();
  if (!driver || SDL_strcmp(driver, "offscreen") == 0 || SDL_strcmp(driver, "dummy") == 0) {
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    return false;
  }

  const int width = text_width + 2 * margin;
  // For a body 100 pixels tall this is 28 + 100 + 28 + 52 + 28 = 236, which puts the button's top
  // at 236 - 28 - 52 = 156.
  const int height = margin + body.height + margin + button_height + margin;
  SDL_Window* window = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                        width, height, 0);
  SDL_Renderer* renderer = window ? SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE) : nullptr;
  if (!renderer) {
    if (window) SDL_DestroyWindow(window);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    return false;
  }
  SDL_Texture* body_texture = texture_of(renderer, body);
  SDL_Texture* label_texture = texture_of(renderer, label);
  const SDL_Rect body_at{margin, margin, body.width, body.height};
  const SDL_Rect button{(width - button_width) / 2, height - margin - button_height, button_width, button_height};
  const SDL_Rect label_at{button.x + (button.w - label.width) / 2, button.y + (button.h - label.height) / 2,
                          label.width, label.height};

  // The whole window is redrawn after each event, which also repaints it once it has been
  // uncovered; between events the loop sleeps in SDL_WaitEvent.
  for (bool open = true; open;) {
    SDL_SetRenderDrawColor(renderer, paper.r, paper.g, paper.b, paper.a);
    SDL_RenderClear(renderer);
    SDL_RenderCopy(renderer, body_texture, nullptr, &body_at);
    SDL_SetRenderDrawColor(renderer, button_face.r, button_face.g, button_face.b, button_face.a);
    SDL_RenderFillRect(renderer, &button);
    if (label_texture) SDL_RenderCopy(renderer, label_texture, nullptr, &label_at);
    SDL_RenderPresent(renderer);

    SDL_Event e;
    // A failed wait ends the loop too, and the result is still true.
    if (!SDL_WaitEvent(&e)) break;
    // Meaningful for mouse button events only, so the test below checks the type before using it.
    const SDL_Point at{e.button.x, e.button.y};
    if (e.type == SDL_QUIT || (e.type == SDL_WINDOWEVENT && e.window.event == SDL_WINDOWEVENT_CLOSE))
      open = false;
    else if (e.type == SDL_KEYDOWN && (e.key.keysym.sym == SDLK_RETURN || e.key.keysym.sym == SDLK_ESCAPE ||
                                       e.key.keysym.sym == SDLK_KP_ENTER))
      open = false;
    else if (e.type == SDL_MOUSEBUTTONUP && SDL_PointInRect(&at, &button))
      open = false;
  }
  // Textures go before their renderer, because destroying a renderer frees its textures as well.
  SDL_DestroyTexture(label_texture);
  SDL_DestroyTexture(body_texture);
  SDL_DestroyRenderer(renderer);
  SDL_DestroyWindow(window);
  // SDL counts these calls, so video that was already running before this function stays up.
  SDL_QuitSubSystem(SDL_INIT_VIDEO);
  return true;
}

}  // namespace engine::render
