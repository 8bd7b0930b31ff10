/*
 * Starts two separate downloads in `awake` and settles in `start` whether the panel opens. One
 * task hands its bytes to the image behind `gazou`; the other replaces `hairetu`, whose first
 * field `OpenUrl` passes to the address opener. `start` does not wait for either, so the panel can
 * open before its picture and address have come. `koukoku_close` hides the panel and sets the
 * static `saisyo`, which `start` tests first on the next menu load.
 */
#include "game/menu/promotion_panel.h"

#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/net/address_opener.h"
#include "engine/net/web_fetch.h"
#include "game/menu/maker_server.h"
#include "game/menu/menu_screen.h"
#include "game/menu/panels.h"

namespace pelmo {

namespace {

// Keeps empty fields: "a,,b" gives "a", "" and "b", and an empty text gives one empty field, so
// the result has at least one entry. For the last field `comma` is npos, and the huge count it
// leaves makes `substr` run to the end of the text.
std::vector<std::string> split_at_commas(const std::string& text) {
  std::vector<std::string> fields;
  std::size_t start = 0;
  while (true) {
    const std::size_t comma = text.find(',', start);
    fields.push_back(text.substr(start, comma - start));
    if (comma == std::string::npos) return fields;
    start = comma + 1;
  }
}

}  // namespace

void senden::describe(engine::fields& f) {
  f("url", url);
  f("uri", uri);
  f("hairetu", hairetu);
  f("gazou", gazou);
  f("koukoku", koukoku);
  f.op("OpenUrl", [this] { OpenUrl(); });
  f.op("koukoku_close", [this] { koukoku_close(); });
}

void senden::awake() {
  engine::world& w = the_world();
  // An address already set is kept; the default is used only for an empty one.
  if (url.empty()) url = maker_server_address(w, "/app/pelmo.txt");
  if (uri.empty()) uri = maker_server_address(w, "/app/pelmo.png");
  w.start_task(owner(), picture_task());
  w.start_task(owner(), text_task());
}

void senden::start() {
  if (saisyo) {
    show(koukoku, false);
    return;
  }
  show(koukoku, false);
  if (!the_world().platform().is_japanese()) return;
  // On the menu it waits its turn with the other start-up dialogs.
  if (ikerude* menu = the_world().first<ikerude>()) menu->dialogs.offer(koukoku);
  else show(koukoku, true);
}

engine::task senden::picture_task() {
  engine::web_fetch request(the_world(), uri, engine::web_fetch::kind::bytes);
  co_await request.done();
  const engine::web_result& reply = request.result();
  if (!reply.ok) {
    engine::log_error(engine::outside_text(reply.error));
    co_return;
  }
  // A picture that does not decode is logged by the image and changes nothing.
  if (auto* picture = gazou.get(); picture && picture->set_picture_from_bytes(reply.bytes()))
    engine::log_info("1");
}

engine::task senden::text_task() {
  engine::web_fetch request(the_world(), url, engine::web_fetch::kind::text);
  co_await request.done();
  const engine::web_result& reply = request.result();
  if (!reply.ok) {
    engine::log_error(engine::outside_text(reply.error));
    co_return;
  }
  hairetu = split_at_commas(reply.body);
}

void senden::OpenUrl() {
  // The conditional makes a temporary copy in both cases, and binding it to a const reference
  // keeps it alive until the function returns.
  const std::string& address = hairetu.empty() ? std::string() : hairetu[0];
  if (address.empty()) return;  // the text has not come (or came empty)
  auto* opener = the_world().service<engine::address_opener>();
  if (!opener) {
    engine::log_error("senden: this run cannot open addresses");
    return;
  }
  opener->open(address);  // refuses, and logs, anything but a web address
}

void senden::koukoku_close() {
  show(koukoku, false);
  saisyo = true;
}

}  // namespace pelmo
