/*
 * Draws the interface sprites and returns them as named canvases. Sprites with words come from one
 * table, localised_sprites, whose rows hold a size, both texts and a drawing function;
 * draw_localised_sprites runs each row once per language. pill and round_icon_button build such
 * functions from a colour and an icon, while the larger pieces have functions of their own.
 * Sprites without words are drawn one by one in draw_plain_ui_sprites, and draw_hatena makes a
 * question mark card the size of a prize picture.
 */
#include "tools/ui_sprites.h"

#include <functional>
#include <string>

#include "tools/drawing_kit.h"
#include "tools/prize_catalogue.h"
#include "tools/prize_pictures.h"
#include "tools/ui_kit.h"

namespace assets {

namespace {

constexpr color green = hex(0x43b54a);
constexpr color blue = hex(0x2f8ee0);
constexpr color pink = hex(0xf0609e);
constexpr color orange = hex(0xff8a1f);
constexpr color gold = hex(0xf2b705);
constexpr color navy = hex(0x1f2f55);

using sprite_drawer = std::function<void(canvas&, text_painter&, std::string_view words)>;

// One row yields two pictures of the same size, so w and h have to suit both languages.
struct localised_sprite {
  // The output name is this plus "_jp" or "_en".
  const char* base;
  int w, h;
  const char* jp;
  const char* en;
  // Runs once per language on a fresh canvas, with the words for that language.
  sprite_drawer draw;
};

// An icon drawn in the square at the left end of a pill button.
using icon_drawer = std::function<void(canvas&, float cx, float cy, float size)>;

sprite_drawer pill(color base, int text_size, icon_drawer icon = nullptr) {
  // Captures by value because the returned function outlives this call and its parameters.
  return [=](canvas& c, text_painter& text, std::string_view words) {
    // Leaves 6 pixels free at the left, top and right and 12 at the bottom, where the button's
    // shadow falls.
    float x = 6, y = 6, w = c.width() - 12.0f, h = c.height() - 18.0f;
    pill_button(c, x, y, w, h, base);
    float left = x + h * 0.35f;
    if (icon) {
      icon(c, x + h * 0.55f, y + h / 2, h * 0.55f);
      // The label starts after the icon. On a 320 by 130 sprite h is 112, so the icon is centred
      // at x = 67.6 and the label runs from 101.2 to 274.8.
      left = x + h * 0.85f;
    }
    button_label(text, c, words, left, y + 4, x + w - h * 0.35f - left, h - 8, base, text_size);
  };
}

// A round button with an icon above its word.
sprite_drawer round_icon_button(color base, icon_drawer icon) {
  return [=](canvas& c, text_painter& text, std::string_view words) {
    // On a 200 by 200 sprite r is 90 and the centre is (100, 96), 4 pixels above the middle to
    // leave room for the shadow.
    float r = c.width() / 2.0f - 10, cx = c.width() / 2.0f, cy = c.height() / 2.0f - 4;
    round_button(c, cx, cy, r, base);
    // The icon is called without a check, so unlike in pill it must not be empty.
    icon(c, cx, cy - r * 0.22f, r * 0.85f);
    button_label(text, c, words, cx - r * 0.85f, cy + r * 0.18f, r * 1.7f, r * 0.62f, base,
                 static_cast<int>(r * 0.5f));
  };
}

// Like the other icons, this scales all its measures by s around (cx, cy), so it fits a button of
// any size.
void front_view_icon(canvas& c, float cx, float cy, float s) {
  shape cabinet = rounded_rect(cx - s * 0.3f, cy - s * 0.32f, s * 0.6f, s * 0.56f, s * 0.06f);
  fill(c, cabinet, white);
  fill(c, rounded_rect(cx - s * 0.2f, cy - s * 0.2f, s * 0.4f, s * 0.26f, s * 0.04f), navy);
}

void side_view_icon(canvas& c, float cx, float cy, float s) {
  fill(c,
       polygon({{cx - s * 0.3f, cy + s * 0.24f},
                {cx - s * 0.3f, cy - s * 0.32f},
                {cx + s * 0.05f, cy - s * 0.32f},
                {cx + s * 0.3f, cy + s * 0.0f},
                {cx + s * 0.3f, cy + s * 0.24f}}),
       white);
  fill(c, rounded_rect(cx - s * 0.2f, cy - s * 0.2f, s * 0.16f, s * 0.3f, s * 0.03f), navy);
}

void turn_right_icon(canvas& c, float cx, float cy, float s) {
  fill(c, turn_arrow(cx, cy, s * 0.24f, s * 0.1f, false), white);
}

void drop_icon(canvas& c, float cx, float cy, float s) {
  // The arrow is turned about its own tip, so the tip stays at cy + 0.32 * s whatever the angle.
  fill(c, rotated(arrow(cx, cy + s * 0.32f, s * 0.6f, s * 0.16f, false), cx, cy + s * 0.32f, 90),
       white);
}

void coin_icon(canvas& c, float cx, float cy, float s) { gold_coin(c, cx, cy, s * 0.42f); }

void candy_icon(canvas& c, float cx, float cy, float s) {
  // Index 6 is prize number 7, as the numbers used elsewhere count from 1.
  canvas candy = draw_prize(prize_looks()[6]);
  c.draw_scaled(candy, cx - s * 0.55f, cy - s * 0.55f, s * 1.1f, s * 1.1f);
}

void unlock_icon(canvas& c, float cx, float cy, float s) {
  // The padlock's box is 0.8 * s by 0.9 * s, centred on the icon's position.
  padlock(c, cx - s * 0.4f, cy - s * 0.45f, s * 0.8f, s * 0.9f, true);
}

void draw_camera_help(canvas& c, text_painter& text, std::string_view words) {
  float w = c.width(), h = c.height();
  shape panel = rounded_rect(6, 6, w - 12, h - 12, 26);
  fill(c, panel, with_alpha(navy, 0.82f));
  fill(c, outline(grown(panel, -6), 3), with_alpha(white, 0.6f));
  // Two turn arrows flank the words; the first line is the heading.
  fill(c, turn_arrow(62, h / 2, 28, 12, true), hex(0xffd54a));
  fill(c, turn_arrow(w - 62, h / 2, 28, 12, false), hex(0xffd54a));
  std::string all(words);
  // Splits at the first line break; later breaks stay in the body text. The words need at least
  // one break, since without it the whole string would be drawn both as heading and as body.
  auto split = all.find('\n');
  text_style heading;
  heading.fill = solid(hex(0xffd54a));
  heading.bold = true;
  text.draw_centred(c, all.substr(0, split), 110, 18, w - 220, h * 0.36f, 40, heading);
  text_style body;
  body.fill = solid(white);
  text.draw_centred(c, all.substr(split + 1), 110, 18 + h * 0.36f, w - 220, h * 0.5f, 28, body);
}

// Takes a colour as an extra parameter, so the table wraps it in a lambda for each variant.
void draw_unlock_badge(canvas& c, text_painter& text, std::string_view words, color base) {
  float w = c.width(), h = c.height();
  // A ribbon: notched tails behind a rounded band.
  color tail = shade(base, -0.25f);
  // The fifth point cuts the notch, halfway down the tail: with h = 130 the tail spans 28 to 114
  // and the notch lies at y = 71.
  fill(c, polygon({{4, 28}, {60, 28}, {60, h - 16}, {4, h - 16}, {26, (h - 16 + 28) / 2}}), tail);
  fill(c,
       polygon({{w - 4, 28},
                {w - 60, 28},
                {w - 60, h - 16},
                {w - 4, h - 16},
                {w - 26, (h - 16 + 28) / 2}}),
       tail);
  // The band starts at x = 30 and the tails reach in to 60, so painting the band second hides
  // their inner ends.
  pill_button(c, 30, 8, w - 60, h - 28, base, 22);
  unlock_icon(c, 76, h / 2 - 6, 64);
  fill(c, star(w - 70, h / 2 - 6, 22, 10, 5), white);
  // The label box lies between the padlock, which ends near x = 102, and the star, whose left
  // point is at w - 92.
  button_label(text, c, words, 112, 14, w - 212, h - 40, base, 44);
}

void draw_title_logo(canvas& c, text_painter& text, std::string_view words) {
  float w = c.width(), h = c.height();
  // Candies tumble round the name.
  const int around[] = {7, 1, 55, 43};
  const point spots[] = {{70, 70}, {w - 80, 64}, {86, h - 70}, {w - 90, h - 76}};
  for (int i = 0; i < 4; ++i) {
    canvas candy = draw_prize(prize_looks()[around[i] - 1]);
    // The spots are centres, hence the 60 taken off for a picture 120 wide.
    c.draw_scaled(candy, spots[i].x - 60, spots[i].y - 60, 120, 120);
  }
  // Painted last, because the box begins at x = 110 and the left-hand candies reach to 130 or
  // beyond.
  title_lettering(text, c, words, 110, 24, w - 220, h - 60, 170);
}

std::vector<localised_sprite> localised_sprites() {
  return {
      {"cam_ops", 520, 220, "カメラ操作\n矢印を長押しで回転\n正面・横で向きを変える",
       "Camera\nHold an arrow to turn\nFront / Side: change view", draw_camera_help},
      {"ui_syoumen", 200, 200, "正面", "Front", round_icon_button(blue, front_view_icon)},
      {"ui_yoko", 200, 200, "横", "Side", round_icon_button(blue, side_view_icon)},
      {"ui_migi", 200, 200, "右", "Right", round_icon_button(blue, turn_right_icon)},
      {"ui_otosu", 340, 140, "落とす", "Drop", pill(orange, 56, drop_icon)},
      {"main_start", 440, 160, "スタート", "Start", pill(green, 72)},
      {"main_kei", 320, 130, "景品", "Prizes", pill(pink, 52, candy_icon)},
      {"main_kane", 320, 130, "コイン", "Coins", pill(gold, 52, coin_icon)},
      {"ui_kaihou_ki", 580, 130, "次のステージを解放!", "Unlock the next stage!",
       [](canvas& c, text_painter& t, std::string_view w) {
         draw_unlock_badge(c, t, w, hex(0xffc61a));
       }},
      {"ui_kaihou_ao", 580, 130, "次のステージを解放!", "Unlock the next stage!",
       [](canvas& c, text_painter& t, std::string_view w) {
         draw_unlock_badge(c, t, w, hex(0x2f8ee0));
       }},
      {"op_title", 720, 300, "ペルモ", "Pelmo", draw_title_logo},
      {"op_start", 440, 150, "スタート", "Start", pill(green, 64)},
      {"op_opt", 440, 150, "設定", "Options", pill(blue, 64)},
      {"op_cole", 440, 150, "コレクション", "Collection", pill(pink, 64)},
  };
}

// Gives each plain sprite its own canvas, so every drawing below works in coordinates that start
// at 0.
canvas single(int w, int h, const std::function<void(canvas&)>& draw) {
  canvas c(w, h);
  draw(c);
  return c;
}

}  // namespace

std::vector<named_picture> draw_localised_sprites(text_painter& text) {
  std::vector<named_picture> out;
  // The table is a temporary that lives until the loop ends, so the reference s stays valid
  // throughout.
  for (const auto& s : localised_sprites()) {
    for (auto [suffix, words] : {std::pair{"_jp", s.jp}, std::pair{"_en", s.en}}) {
      canvas c(s.w, s.h);
      s.draw(c, text, words);
      // The canvas is moved, not copied; c is made anew for the next language.
      out.push_back({std::string(s.base) + suffix, std::move(c)});
    }
  }
  return out;
}

std::vector<named_picture> draw_plain_ui_sprites() {
  std::vector<named_picture> out;
  out.push_back({"button", single(256, 104, [](canvas& c) {
                   // The radius of 30 replaces the fully rounded ends, which would be 44 for this
                   // height.
                   pill_button(c, 6, 6, 244, 88, hex(0xf4f6f8), 30);
                 })});
  out.push_back({"panel", single(256, 256, [](canvas& c) {
                   shape body = rounded_rect(6, 6, 244, 244, 36);
                   fill(c, body, linear(0, 6, hex(0xfffaf2), 0, 250, hex(0xf4e6d6)));
                   fill(c, outline(grown(body, -8), 3), with_alpha(hex(0xf0a0c0), 0.8f));
                   fill(c, outline(body, 5), hex(0xc9739a));
                 })});
  for (bool left : {true, false}) {
    out.push_back({left ? "arrow_left" : "arrow_right", single(128, 128, [left](canvas& c) {
                     round_button(c, 64, 62, 54, orange);
                     // The tips lie 30 to either side of the button's centre at 64. With length 58
                     // the arrow spans 34 to 92 or 36 to 94, close to centred in both cases.
                     float tip = left ? 34.0f : 94.0f;
                     fill(c, arrow(tip, 62, 58, 18, left), white);
                   })});
  }
  out.push_back({"coin", single(128, 128, [](canvas& c) { gold_coin(c, 64, 62, 58); })});
  out.push_back({"close", single(96, 96, [](canvas& c) {
                   round_button(c, 48, 46, 40, hex(0xe5484d));
                   // The bar is 44 by 12 with its middle at (48, 46), the button's centre, so the
                   // two turns of 45 degrees cross there.
                   fill(c, rotated(rounded_rect(26, 40, 44, 12, 6), 48, 46, 45), white);
                   fill(c, rotated(rounded_rect(26, 40, 44, 12, 6), 48, 46, -45), white);
                 })});
  out.push_back({"lock", single(128, 128, [](canvas& c) { padlock(c, 14, 6, 100, 116, false); })});
  // A flat white square: tinted, it fills plain coloured areas.
  out.push_back(
      {"white", single(8, 8, [](canvas& c) { fill(c, rounded_rect(0, 0, 8, 8, 0), white); })});
  return out;
}

canvas draw_hatena(text_painter& text) {
  // The coordinates below are fixed numbers centred on x = 128, so they have to be reworked if
  // prize_picture_size changes.
  canvas c(prize_picture_size, prize_picture_size);
  ground_shadow(c, 128, 232, 96);
  shape card = rounded_rect(30, 14, 196, 216, 28);
  fill(c, card, linear(30, 14, hex(0x9b6cf0), 226, 230, hex(0x5a3fb8)));
  // Shrinking the card by 14 keeps the stripes inside the pale inner line drawn next.
  fill(c, intersect(card, grown(card, -14)),
       stripes(45, 34, 0.5f, with_alpha(white, 0.08f), clear));
  fill(c, outline(grown(card, -10), 4), with_alpha(white, 0.7f));
  fill(c, outline(card, 4), hex(0x3a2680));
  text_style mark;
  // The gradient spans y = 40 to 200 in canvas coordinates, about the height of the text box
  // below.
  mark.fill = linear(0, 40, white, 0, 200, hex(0xffe38a));
  mark.outline = 8;
  mark.outline_color = hex(0x3a2680);
  mark.bold = true;
  text.draw_centred(c, "?", 40, 24, 176, 196, 170, mark);
  return c;
}

}  // namespace assets
