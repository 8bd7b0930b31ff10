/*
 * Shows caught prizes on a small set of reused cards that climb and fade, with a running count on
 * a badge and a banner for unlocks. `caught` filters the numbers and queues one entry per call;
 * `update` moves entries from the queue to free cards, ages the cards and places them. Effects run
 * on ages that `update` advances: setting one to zero starts its effect, and a negative banner age
 * means no banner is timed. `opacities_` and `bases_` remember the original look and position,
 * which the animation overwrites.
 */
#include "game/stage/catch_cards.h"

#include <algorithm>
#include <cmath>

#include "engine/core/world.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "game/data/prize_catalogue.h"
#include "game/stage/fire_trigger.h"

namespace pelmo {

namespace {

constexpr int pictures_on_a_card = 3;
constexpr float pop_seconds = 0.15f;
constexpr float fade_from = 0.7f;  // of a card's life
constexpr float card_gap = 16.0f;  // reference pixels between two cards on show

// Searches direct children only and gives the first match; nullptr lets callers skip a part the
// scene lacks.
engine::object* child(engine::object& o, std::string_view name) {
  for (engine::object* c : o.children())
    if (c->name() == name) return c;
  return nullptr;
}

void set_text(engine::object& o, std::string_view name, std::string text) {
  if (engine::object* c = child(o, name))
    if (auto* l = c->get<engine::ui::text_label>()) l->set_text(std::move(text));
}

// Every image and label under `o` at `alpha` of its own opacity, which is
// kept the first time it is seen.
void fade(engine::object& o, float alpha, std::vector<std::pair<engine::component*, float>>& opacities) {
  const auto own = [&](engine::component* c, float now) {
    auto it = std::find_if(opacities.begin(), opacities.end(), [c](auto& p) { return p.first == c; });
    // `insert` gives an iterator to the new entry; the old `it` may be invalid once the vector has
    // grown.
    if (it == opacities.end()) it = opacities.insert(opacities.end(), {c, now});
    return it->second;
  };
  if (auto* img = o.get<engine::ui::image>()) {
    glm::vec4 c = img->colour();
    // Multiplies the remembered opacity, not the current one: 0.8 at alpha 0.5 stays 0.4 on
    // repeated calls, where using the current value would give 0.2 on the second.
    c.a = own(img, c.a) * alpha;
    img->set_colour(c);
  }
  if (auto* l = o.get<engine::ui::text_label>()) {
    glm::vec4 c = l->colour();
    c.a = own(l, c.a) * alpha;
    l->set_colour(c);
  }
  for (engine::object* c : o.children()) fade(*c, alpha, opacities);
}

// Fast at first, then slowing: 0 gives 0, 0.5 gives 0.75 and 1 gives 1.
float ease_out(float t) { return 1.0f - (1.0f - t) * (1.0f - t); }

}  // namespace

void catch_cards::describe(engine::fields& f) {
  f("cards", cards);
  f("banner", banner);
  f("badge", badge);
  f("flash", flash);
  f("screen", screen);
  f("holder", holder);
  f("rise", rise);
  f("lifetime", lifetime);
  f("banner_time", banner_time);
  f("queue_limit", queue_limit);
}

void catch_cards::start() {
  for (auto& c : cards)
    if (auto* o = c.get()) o->set_active(false);
  if (auto* b = banner.get()) b->set_active(false);
  if (auto* b = badge.get()) b->set_active(false);
}

// A card is free when no entry of `shown_` refers to it; its active flag plays no part.
engine::object* catch_cards::free_card() const {
  for (const auto& c : cards) {
    engine::object* o = c.get();
    if (o && std::none_of(shown_.begin(), shown_.end(), [o](const shown& s) { return s.card.get() == o; })) return o;
  }
  return nullptr;
}

void catch_cards::caught(const std::vector<int>& counted, bool first_time) {
  // Only prizes have a picture and a name; the unlock tokens a lock counts
  // under (194 to 199) are shown by the banner.
  std::vector<int> items;
  for (int n : counted)
    if (n >= 1 && n <= prize_count) items.push_back(n);
  if (items.empty()) return;
  // Counted before the queue limit is applied, so the badge includes prizes that get no card of
  // their own.
  caught_ += static_cast<int>(items.size());
  badge_age_ = 0.0f;
  if (auto* b = badge.get()) {
    b->set_active(true);
    set_text(*b, "count", std::to_string(caught_));
  }
  fire_trigger(flash, "flash");
  // The prize panel's count ticks when it shows one of the prizes caught.
  if (const gui* s = screen.get(); s && holder.get()) {
    // `str` picks the row and `ransuu` the slot within it; both are checked against the table
    // before the lookup.
    const int slot = holder.get()->ransuu;
    if (s->str >= 1 && s->str < static_cast<int>(s->colsuji.size()) && slot >= 0 &&
        slot < static_cast<int>(s->colsuji[s->str].size()) &&
        std::find(items.begin(), items.end(), s->colsuji[s->str][slot]) != items.end())
      owned_age_ = 0.0f;
  }
  // The limit is at least 1, so `back()` has an entry to work on. With a limit of 3 and three
  // entries waiting, a fourth catch only adds 1 to the last entry's `extra`, however many prizes
  // it held, and its pictures are not shown.
  if (static_cast<int>(queue_.size()) >= std::max(1, queue_limit)) {
    queue_.back().extra += 1;
    return;
  }
  queue_.push_back({items, first_time, 0});
}

void catch_cards::unlocked(int opened) {
  engine::object* b = banner.get();
  if (!b) return;
  const bool ja = the_world().platform().is_japanese();
  // Values below 1 read as stage 1; 10 and above give the closing text, with the picture of stage
  // 9.
  const int named = std::clamp(opened, 1, 10);
  std::string title, text;
  if (named <= 9) {
    title = ja ? "ステージ" + std::to_string(named) + "が解放されました!" : "Stage " + std::to_string(named) + " is open!";
    text = ja ? "ロックをゲット!" : "You caught the lock!";
  } else {
    title = ja ? "ステージ9 クリア!" : "Stage 9 cleared!";
    text = ja ? "すべてのロックをゲット!" : "You caught the last lock!";
  }
  set_text(*b, "title", title);
  set_text(*b, "text", text);
  if (engine::object* p = child(*b, "picture"))
    if (auto* img = p->get<engine::ui::image>(); img && screen.get())
      img->set_sprite(screen.get()->Atlas.get("stage" + std::to_string(named <= 9 ? named : 9)));
  b->set_active(true);
  banner_age_ = 0.0f;
}

std::string catch_cards::owned_text(int item) const {
  const gui* s = screen.get();
  const ransu* h = holder.get();
  // Without a screen or holder, or for an item outside `gomi`, the text is empty; a negative count
  // reads as 0.
  if (!s || !h || item < 0 || item >= static_cast<int>(h->gomi.size())) return "";
  return s->honyaku[5] + "\u00D7" + std::to_string(std::max(0, h->gomi[static_cast<std::size_t>(item)]));
}

void catch_cards::show(const content& c, engine::object& card) {
  const gui* s = screen.get();
  const bool ja = the_world().platform().is_japanese();
  // Cards are reused, so pictures this entry does not need are switched off. Five items fill the
  // three pictures, and the name still says 5.
  for (int k = 0; k < pictures_on_a_card; ++k) {
    engine::object* p = child(card, "picture" + std::to_string(k + 1));
    if (!p) continue;
    const bool used = k < static_cast<int>(c.items.size());
    p->set_active(used);
    if (used && s)
      if (auto* img = p->get<engine::ui::image>()) img->set_sprite(s->Atlas.get(std::to_string(c.items[static_cast<std::size_t>(k)])));
  }
  // Relies on `items` not being empty, which `caught` ensures by returning before it queues an
  // empty entry.
  const int first = c.items.front();
  std::string name, count;
  if (c.items.size() == 1) {
    if (s && first > 0 && first + prize_name_offset < static_cast<int>(s->honyaku.size()))
      name = s->honyaku[static_cast<std::size_t>(first + prize_name_offset)];
    count = owned_text(first);
  } else {
    const std::string n = std::to_string(c.items.size());
    name = ja ? "お菓子" + n + "個入りの袋!" : "A bag of " + n + " sweets!";
  }
  // An `extra` of 2 adds "  +2" after an owned count, or stands alone as "+2" on a bag, which has
  // no count.
  if (c.extra > 0) count += (count.empty() ? "+" : "  +") + std::to_string(c.extra);
  set_text(card, "name", name);
  set_text(card, "count", count);
  if (engine::object* fresh = child(card, "fresh")) {
    fresh->set_active(c.first_time);
    set_text(card, "fresh", ja ? "初ゲット!" : "New!");
  }
}

// Scales along half a sine wave: 1 at the start, 1.35 halfway and back to 1 at the end. The clamp
// holds it there afterwards, so `update` can call this every frame.
void catch_cards::pop(const engine::object_ref& o, float age, float lasting) {
  if (engine::object* b = o.get()) {
    const float t = std::clamp(age / lasting, 0.0f, 1.0f);
    const float s = 1.0f + 0.35f * std::sin(t * 3.14159265f);
    b->local().scale = glm::vec3(s, s, 1.0f);
  }
}

void catch_cards::update() {
  const float dt = the_world().time().frame_delta;
  // Cards on show climb and fade; a finished one is free again.
  for (auto it = shown_.begin(); it != shown_.end();) {
    engine::object* card = it->card.get();
    it->age += dt;
    if (!card || it->age >= lifetime) {
      if (card) card->set_active(false);
      // `erase` gives the next entry, which is why the loop advances `it` only for cards that
      // stay.
      it = shown_.erase(it);
      continue;
    }
    const float life = it->age / lifetime;
    // Grows from 0.7 to full size: at 0.075 s, half of `pop_seconds`, the scale is 0.85.
    const float s = it->age < pop_seconds ? 0.7f + 0.3f * it->age / pop_seconds : 1.0f;
    card->local().scale = glm::vec3(s, s, 1.0f);
    // Full opacity until 0.7 of the card's life, then a straight fall to 0: at 0.85 the alpha is 1
    // - 0.15 / 0.3 = 0.5.
    fade(*card, life < fade_from ? 1.0f : 1.0f - (life - fade_from) / (1.0f - fade_from), opacities_);
    ++it;
  }
  // The next card waits until the last one has climbed clear of the tray.
  const float spacing = lifetime / static_cast<float>(std::max<std::size_t>(cards.size(), 1));
  // Cards are appended as they open, so `back()` is the newest. With four cards and a lifetime of
  // 2 s, the next one waits until that card is 0.5 s old.
  const bool clear = shown_.empty() || shown_.back().age >= spacing;
  if (!queue_.empty() && clear) {
    // With no free card the entry stays at the front of the queue and is tried again next frame.
    if (engine::object* card = free_card()) {
      // The base position is taken the first time a card is used, before it climbs. Taking it
      // again on reuse would start from where the last climb ended, and the card would creep
      // upwards.
      if (auto* r = card->get<engine::ui::rect_transform>();
          r && std::none_of(bases_.begin(), bases_.end(), [card](auto& b) { return b.first == card; }))
        bases_.emplace_back(card, r->anchored_position());
      show(queue_.front(), *card);
      queue_.pop_front();
      card->set_active(true);
      // Undoes the fade left from the card's last use and, on its first, records the opacities set
      // in the scene.
      fade(*card, 1.0f, opacities_);
      shown_.push_back({card->handle(), 0.0f});
    }
  }
  // Each card climbs as it ages, slowing as it goes; the one shown after it
  // climbs faster at first and would catch it up, so every card is kept at
  // least a card's height (and a gap) above the next newer one: a burst of
  // catches reads as a column of cards, the newest at the bottom.
  float above = 0.0f;  // the least climb the card being placed may have
  // Goes from newest to oldest, so each card's least climb is known before it is placed. If the
  // newest has climbed 10 and is 100 high, the next must climb at least 10 + 100 + 16 = 126.
  for (auto it = shown_.rbegin(); it != shown_.rend(); ++it) {
    engine::object* card = it->card.get();
    auto* r = card ? card->get<engine::ui::rect_transform>() : nullptr;
    if (!r) continue;
    const auto base = std::find_if(bases_.begin(), bases_.end(), [card](auto& b) { return b.first == card; });
    const float climb = std::max(rise * ease_out(it->age / lifetime), above);
    r->set_anchored_position(base->second + glm::vec2(0.0f, climb));
    above = climb + r->size().y + card_gap;
  }
  badge_age_ += dt;
  pop(badge, badge_age_, 0.3f);
  owned_age_ += dt;
  if (const gui* s = screen.get())
    if (auto* l = s->namae.get()) pop(l->owner().handle(), owned_age_, 0.3f);
  if (banner_age_ >= 0.0f) {
    banner_age_ += dt;
    engine::object* b = banner.get();
    // Back to -1, so the block is skipped until `unlocked` sets the age to 0; a new unlock while
    // the banner is open restarts its time.
    if (b && banner_age_ >= banner_time) {
      b->set_active(false);
      banner_age_ = -1.0f;
    } else if (b) {
      // Grows from half to full size in a quarter of a second: at 0.125 s the scale is 0.75.
      const float s = banner_age_ < 0.25f ? 0.5f + 2.0f * banner_age_ : 1.0f;
      b->local().scale = glm::vec3(s, s, 1.0f);
    }
  }
}

}  // namespace pelmo
