/*
 * Logs saving problems and shows them to the player in a single notice, made from a template and
 * worded in Japanese or English. Both report functions go through show_notice, which updates the
 * notice already up or creates one. The texts are chosen from `kind` in start, so `kind` has to be
 * set before start runs, or start called again.
 */
#include "game/data/save_notice.h"

#include <string>

#include "engine/core/log.h"
#include "engine/core/world.h"

namespace pelmo {
namespace {

constexpr const char* template_name = "save_notice";

struct notice_texts {
  const char* title;
  const char* write_failed;
  const char* cannot_save;
  const char* ok;
};

constexpr notice_texts japanese = {
    "保存エラー",
    "データを保存できなかったので、\n今の操作を取り消しました。\n\nディスクの空き容量と\nフォルダーの書き込みの許可を\n確認してください。",
    "データを保存できません。\n\n保存されているデータで遊べますが、\nこれから遊んだ分は残りません。\n\nディスクの空き容量と\nフォルダーの書き込みの許可を\n確認してください。",
    "OK",
};

constexpr notice_texts english = {
    "Save Error",
    "Your data could not be saved,\nso what you just did has been undone.\n\nPlease check the free disk space\nand that the game's folder\ncan be written to.",
    "Your data cannot be saved.\n\nYou can play with your saved data,\nbut nothing from now on will be kept.\n\nPlease check the free disk space\nand that the game's folder\ncan be written to.",
    "OK",
};

// A reference that gives no label is passed over, and the other texts are still set.
void set_text(const engine::ref<engine::ui::text_label>& label, const char* text) {
  if (auto* l = label.get()) l->set_text(text);
}

// The notice up now, or a new one; its kind becomes the graver of the two.
void show_notice(engine::world& w, int kind) {
  if (auto* shown = w.first<save_notice>()) {
    // A notice of kind 1 replaces the text of a kind 0, but a later failed write leaves a kind 1
    // notice as it is. Calling start again is what changes the visible text.
    if (kind > shown->kind) {
      shown->kind = kind;
      shown->start();
    }
    return;
  }
  // The quaternion takes w first, so this is no rotation.
  engine::object* o = w.instantiate(template_name, {}, glm::quat(1, 0, 0, 0));
  if (!o) return;  // logged by the loader
  if (auto* n = o->get<save_notice>()) n->kind = kind;  // before its start fills the texts
}

}  // namespace

int save_notice::failures = 0;
bool save_notice::can_save = true;

void save_notice::describe(engine::fields& f) {
  f("kind", kind);
  f("title", title);
  f("message", message);
  f("ok_label", ok_label);
  f.op("tojiru", [this] { tojiru(); });
}

void save_notice::start() {
  const notice_texts& t = the_world().platform().is_japanese() ? japanese : english;
  set_text(title, t.title);
  set_text(message, kind == 1 ? t.cannot_save : t.write_failed);
  set_text(ok_label, t.ok);
}

void save_notice::tojiru() { the_world().destroy(owner()); }

// The count rises on every failure, even when a notice is already up and no new one appears.
void report_save_failure(engine::world& w, std::string_view what) {
  ++save_notice::failures;
  engine::log_error("could not save " + std::string(what) + "; the player was told");
  show_notice(w, 0);
}

void report_saving_impossible(engine::world& w, std::string_view why) {
  // can_save doubles as the once-only latch: it starts true, and after the first report later
  // calls return here without a log line or notice.
  if (!save_notice::can_save) return;
  save_notice::can_save = false;
  engine::log_error("saving is not possible (" + std::string(why) +
                    "): the stored data was read and is kept as it is; the player told");
  show_notice(w, 1);
}

}  // namespace pelmo
