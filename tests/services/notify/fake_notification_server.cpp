/*
 * Runs a dbus-daemon of its own and answers the desktop notification interface on it, keeping what
 * it receives for tests to read. The constructor starts the daemon, points the session bus
 * variable at it and starts a thread in serve(), then waits until that thread has claimed the
 * service name or failed. From then on on_call() decodes each call on that thread and hands it to
 * notified() or closed(), which store it under the mutex and wake the waiting test. At the end the
 * loop is stopped and the thread joined before the daemon is killed.
 */
#include "fake_notification_server.h"

#include <signal.h>
#include <stdio.h>
#include <stdlib.h>
#include <sys/wait.h>

#include <gio/gio.h>

namespace notify_test {

namespace {

// GLib checks incoming calls against these signatures before on_call() sees them, so the format
// strings there must match the types here. A method not listed here never reaches on_call().
constexpr const char* introspection = R"(
<node>
  <interface name="org.freedesktop.Notifications">
    <method name="Notify">
      <arg type="s" direction="in"/><arg type="u" direction="in"/><arg type="s" direction="in"/>
      <arg type="s" direction="in"/><arg type="s" direction="in"/><arg type="as" direction="in"/>
      <arg type="a{sv}" direction="in"/><arg type="i" direction="in"/><arg type="u" direction="out"/>
    </method>
    <method name="CloseNotification"><arg type="u" direction="in"/></method>
    <method name="GetCapabilities"><arg type="as" direction="out"/></method>
    <method name="GetServerInformation">
      <arg type="s" direction="out"/><arg type="s" direction="out"/>
      <arg type="s" direction="out"/><arg type="s" direction="out"/>
    </method>
  </interface>
</node>)";

// Runs on the bus thread, and each branch must send exactly one reply, or the caller is left
// waiting for its answer.
void on_call(GDBusConnection*, const gchar*, const gchar*, const gchar*, const gchar* method,
             GVariant* params, GDBusMethodInvocation* call, gpointer self) {
  auto* server = static_cast<fake_notification_server*>(self);
  const std::string m = method;
  if (m == "Notify") {
    const gchar *app, *icon, *summary, *body;
    guint32 replaces;
    GVariant *actions, *hints;
    gint32 timeout;
    // The strings are borrowed from params and are not freed. The actions and hints come with
    // references of their own, which are released below.
    g_variant_get(params, "(&su&s&s&s@as@a{sv}i)", &app, &replaces, &icon, &summary, &body, &actions, &hints,
                  &timeout);
    guchar urgency = 0;
    // The lookup fails when the hint is missing or is not a byte, and the urgency is then recorded
    // as -1, which keeps "not sent" apart from 0, low.
    const bool has_urgency = g_variant_lookup(hints, "urgency", "y", &urgency);
    // The strings are copied into the record here, while params still holds them. The leading 0
    // only fills the id, which notified() sets.
    const std::uint32_t id = server->notified({0, app, icon, summary, body, has_urgency ? int(urgency) : -1});
    g_variant_unref(actions);
    g_variant_unref(hints);
    g_dbus_method_invocation_return_value(call, g_variant_new("(u)", id));
  } else if (m == "CloseNotification") {
    guint32 id;
    g_variant_get(params, "(u)", &id);
    server->closed(id);
    g_dbus_method_invocation_return_value(call, nullptr);
  } else if (m == "GetCapabilities") {
    // The list must end with a null pointer, because the format used to pack it counts up to that.
    const gchar* caps[] = {"body", nullptr};
    g_dbus_method_invocation_return_value(call, g_variant_new("(^as)", caps));
  } else {
    g_dbus_method_invocation_return_value(call, g_variant_new("(ssss)", "fake", "pelmo-tests", "1", "1.2"));
  }
}

}  // namespace

fake_notification_server::fake_notification_server() {
  // dbus-daemon prints its address and pid, then runs on in the background.
  FILE* out = popen("dbus-daemon --session --fork --print-address=1 --print-pid=1 2>/dev/null", "r");
  if (!out) return;
  char address[512] = {0}, pid[32] = {0};
  // The address comes on the first line and the pid on the second, so the order of the two reads
  // matters.
  const bool read = fgets(address, sizeof address, out) && fgets(pid, sizeof pid, out);
  pclose(out);
  if (!read) return;
  daemon_ = static_cast<pid_t>(atol(pid));
  // The line read still ends in its newline, which is not part of the address and has to go before
  // it is used.
  std::string bus = address;
  while (!bus.empty() && (bus.back() == '\n' || bus.back() == '\r')) bus.pop_back();
  // The old value is copied before setenv below, which may invalidate the pointer from getenv.
  if (const char* old = getenv("DBUS_SESSION_BUS_ADDRESS")) {
    had_address_ = true;
    old_address_ = old;
  }
  setenv("DBUS_SESSION_BUS_ADDRESS", bus.c_str(), 1);
  thread_ = std::thread([this, bus] { serve(bus); });
  std::unique_lock lock(mutex_);
  // The thread sets ready_ on failure too, so a bus that cannot be used does not cost the whole
  // five seconds. The condition also covers a thread that was done before this wait began.
  changed_.wait_for(lock, std::chrono::seconds(5), [this] { return ready_; });
}

fake_notification_server::~fake_notification_server() {
  {
    std::lock_guard lock(mutex_);
    // loop_ is set only when the name was owned; otherwise serve() ends by itself and there is
    // nothing to stop.
    if (loop_) g_main_loop_quit(loop_);
  }
  // The join comes before the kill, so that serve() gives up its connection while the daemon is
  // still running.
  if (thread_.joinable()) thread_.join();
  if (daemon_ > 0) kill(daemon_, SIGTERM);
  if (had_address_) setenv("DBUS_SESSION_BUS_ADDRESS", old_address_.c_str(), 1);
  else unsetenv("DBUS_SESSION_BUS_ADDRESS");
}

void fake_notification_server::serve(std::string address) {
  GMainContext* context = g_main_context_new();
  // Calls to an object are delivered in the context that is the thread's default when the object
  // is registered. Without this they would go to the global context, which nothing here runs.
  g_main_context_push_thread_default(context);
  GMainLoop* loop = g_main_loop_new(context, FALSE);
  GError* error = nullptr;
  GDBusConnection* bus = g_dbus_connection_new_for_address_sync(
      address.c_str(),
      GDBusConnectionFlags(G_DBUS_CONNECTION_FLAGS_AUTHENTICATION_CLIENT |
                           G_DBUS_CONNECTION_FLAGS_MESSAGE_BUS_CONNECTION),
      nullptr, nullptr, &error);
  bool owned = false;
  GDBusNodeInfo* node = g_dbus_node_info_new_for_xml(introspection, nullptr);
  if (bus) {
    static const GDBusInterfaceVTable vtable = {on_call, nullptr, nullptr, {}};
    // The object is registered before the name is requested, so whoever finds the name on the bus
    // also finds the object behind it.
    g_dbus_connection_register_object(bus, "/org/freedesktop/Notifications", node->interfaces[0], &vtable,
                                      this, nullptr, nullptr);
    GVariant* reply = g_dbus_connection_call_sync(
        bus, "org.freedesktop.DBus", "/org/freedesktop/DBus", "org.freedesktop.DBus", "RequestName",
        g_variant_new("(su)", "org.freedesktop.Notifications", 4u /* do not queue */), G_VARIANT_TYPE("(u)"),
        G_DBUS_CALL_FLAGS_NONE, -1, nullptr, nullptr);
    if (reply) {
      guint32 result = 0;
      g_variant_get(reply, "(u)", &result);
      // With queueing refused, any other result means that someone else holds the name, and the
      // server counts as not running.
      owned = result == 1;  // the primary owner
      g_variant_unref(reply);
    }
  } else {
    g_error_free(error);
  }
  {
    std::lock_guard lock(mutex_);
    running_ = owned;
    ready_ = true;
    // Set under the same lock as ready_, so whoever sees the server ready also sees its loop.
    loop_ = owned ? loop : nullptr;
  }
  changed_.notify_all();
  // Blocks until the destructor quits the loop. Without the name it is skipped, and the thread
  // goes straight on to the clean-up.
  if (owned) g_main_loop_run(loop);
  if (bus) g_object_unref(bus);
  g_dbus_node_info_unref(node);
  g_main_loop_unref(loop);
  g_main_context_pop_thread_default(context);
  g_main_context_unref(context);
}

std::uint32_t fake_notification_server::notified(received_notification n) {
  std::lock_guard lock(mutex_);
  // Ids count up from 1 in the order of arrival, and since nothing is ever removed from the list,
  // none is given out twice.
  n.id = static_cast<std::uint32_t>(notifications_.size() + 1);
  notifications_.push_back(n);
  changed_.notify_all();
  return n.id;
}

void fake_notification_server::closed(std::uint32_t id) {
  std::lock_guard lock(mutex_);
  closes_.push_back(id);
  changed_.notify_all();
}

std::vector<received_notification> fake_notification_server::wait_for_notifications(std::size_t count) {
  std::unique_lock lock(mutex_);
  // On a timeout the list is returned as it stands, so the caller must check its size. More than
  // count is also possible.
  changed_.wait_for(lock, std::chrono::seconds(5), [&] { return notifications_.size() >= count; });
  return notifications_;
}

std::vector<std::uint32_t> fake_notification_server::wait_for_closes(std::size_t count) {
  std::unique_lock lock(mutex_);
  // The same rule as for notifications: after five seconds it returns what has come, which may be
  // too few.
  changed_.wait_for(lock, std::chrono::seconds(5), [&] { return closes_.size() >= count; });
  return closes_;
}

}  // namespace notify_test
