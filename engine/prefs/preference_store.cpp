#include "engine/prefs/preference_store.h"

#include <fcntl.h>
#include <sqlite3.h>
#include <unistd.h>

#include <bit>
#include <cerrno>
#include <cstring>
#include <limits>
#include <utility>

#include "engine/core/log.h"

namespace engine {
namespace {

constexpr const char* database_name = "prefs.sqlite3";

constexpr std::string_view type_names[] = {"int", "float", "text"};

std::optional<stored_type> type_from_name(std::string_view name) {
  for (std::size_t i = 0; i < std::size(type_names); ++i) {
    if (type_names[i] == name) return static_cast<stored_type>(i);
  }
  return std::nullopt;
}

// Keys come from scripts too (pref-set).
std::string quoted(std::string_view key) { return "\"" + outside_text(key) + "\""; }

// SQLite reads a null text pointer as SQL NULL; an empty view may carry one.
const char* text_data(std::string_view text) { return text.data() ? text.data() : ""; }

std::string why(sqlite3* db) {
  std::string text = sqlite3_errmsg(db);
  const std::string general = sqlite3_errstr(sqlite3_extended_errcode(db));
  if (general != text) text += " (" + general + ")";
  return text;
}

// Runs a bound write once and readies the statement for its next use:
// nothing when it is done, SQLite's reason when it failed.
std::optional<std::string> run_write(sqlite3* db, sqlite3_stmt* s) {
  std::optional<std::string> error;
  if (sqlite3_step(s) != SQLITE_DONE) error = why(db);
  sqlite3_reset(s);
  sqlite3_clear_bindings(s);
  return error;
}

// Creates the database file private to the user before SQLite does: SQLite
// would make it readable by everyone the umask allows.
std::string create_private_file(const std::filesystem::path& file) {
  const int fd = ::open(file.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0600);
  if (fd >= 0) {
    ::close(fd);
    return {};
  }
  if (errno == EEXIST) return {};
  return std::strerror(errno);
}

// SQLite takes text lengths as int.
bool fits_sqlite(std::string_view text) {
  return text.size() <= static_cast<std::size_t>(std::numeric_limits<int>::max());
}

// A float is kept as its 32-bit pattern: an SQLite REAL would turn NaN into
// NULL.
std::int64_t float_bits(float value) { return std::bit_cast<std::uint32_t>(value); }

std::optional<stored_value> read_row(sqlite3_stmt* row) {
  const auto* name = reinterpret_cast<const char*>(sqlite3_column_text(row, 0));
  const auto type = type_from_name(name ? name : "");
  if (!type) return std::nullopt;
  const int column = sqlite3_column_type(row, 1);
  switch (*type) {
    case stored_type::int32: {
      if (column != SQLITE_INTEGER) return std::nullopt;
      const std::int64_t v = sqlite3_column_int64(row, 1);
      if (v < std::numeric_limits<std::int32_t>::min() ||
          v > std::numeric_limits<std::int32_t>::max()) {
        return std::nullopt;
      }
      return stored_value{static_cast<std::int32_t>(v)};
    }
    case stored_type::float32: {
      if (column != SQLITE_INTEGER) return std::nullopt;
      const std::int64_t v = sqlite3_column_int64(row, 1);
      if (v < 0 || v > std::numeric_limits<std::uint32_t>::max()) return std::nullopt;
      return stored_value{std::bit_cast<float>(static_cast<std::uint32_t>(v))};
    }
    case stored_type::text: {
      if (column != SQLITE_TEXT) return std::nullopt;
      const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(row, 1));
      return stored_value{
          std::string(text, static_cast<std::size_t>(sqlite3_column_bytes(row, 1)))};
    }
  }
  return std::nullopt;
}

// WAL with a full sync commits one small write in well under a millisecond
// and keeps it through a power loss; see docs/preferences.md. Empty on
// success, else why not.
std::string use_durable_journal(sqlite3* db, const std::filesystem::path& file) {
  sqlite3_stmt* mode = nullptr;
  if (sqlite3_prepare_v2(db, "PRAGMA journal_mode=WAL", -1, &mode, nullptr) != SQLITE_OK ||
      sqlite3_step(mode) != SQLITE_ROW) {
    std::string error = why(db);
    sqlite3_finalize(mode);
    return error;
  }
  const auto* journal = reinterpret_cast<const char*>(sqlite3_column_text(mode, 0));
  if (!journal || std::strcmp(journal, "wal") != 0) {
    // Still durable, only slower: the rollback journal syncs more often.
    log_error("preference store: " + file.string() + " cannot use a write-ahead log; using the " +
              (journal ? journal : "default") + " journal");
  }
  sqlite3_finalize(mode);
  if (sqlite3_exec(db, "PRAGMA synchronous=FULL", nullptr, nullptr, nullptr) != SQLITE_OK) {
    return why(db);
  }
  return {};
}

constexpr const char* schema =
    "CREATE TABLE IF NOT EXISTS prefs(key TEXT PRIMARY KEY, type TEXT NOT NULL, value)"
    " WITHOUT ROWID";
constexpr const char* upsert_sql =
    "INSERT INTO prefs(key, type, value) VALUES(?1, ?2, ?3)"
    " ON CONFLICT(key) DO UPDATE SET type = excluded.type, value = excluded.value";
constexpr const char* select_sql = "SELECT type, value FROM prefs WHERE key = ?1";
constexpr const char* copy_sql =
    "INSERT INTO prefs(key, type, value) SELECT ?2, type, value FROM prefs WHERE key = ?1"
    " ON CONFLICT(key) DO UPDATE SET type = excluded.type, value = excluded.value";

// A path as the path of an SQLite file: URI: '%', '?' and '#' (and anything
// outside printable ASCII) percent-encoded.
std::string uri_path(const std::filesystem::path& p) {
  static constexpr char hex[] = "0123456789ABCDEF";
  std::string out;
  for (const unsigned char c : p.string()) {
    if (c <= ' ' || c >= 0x7f || c == '%' || c == '?' || c == '#') {
      out += '%';
      out += hex[c >> 4];
      out += hex[c & 15];
    } else {
      out += static_cast<char>(c);
    }
  }
  return out;
}

// The same type and the same bits: a float's -0 is not its 0.
bool same_value(const stored_value& a, const stored_value& b) {
  if (a.type() != b.type()) return false;
  if (const auto* f = std::get_if<float>(&a.value)) {
    return std::bit_cast<std::uint32_t>(*f) == std::bit_cast<std::uint32_t>(std::get<float>(b.value));
  }
  return a.value == b.value;
}

bool prepare(sqlite3* db, const char* sql, sqlite3_stmt** out) {
  return sqlite3_prepare_v3(db, sql, -1, SQLITE_PREPARE_PERSISTENT, out, nullptr) == SQLITE_OK;
}

}  // namespace

std::string_view type_name(stored_type type) { return type_names[static_cast<std::size_t>(type)]; }

void preference_store::statement_closer::operator()(sqlite3_stmt* s) const { sqlite3_finalize(s); }

// close_v2 defers the close until every statement is finalized, so the order
// in which members go does not matter.
void preference_store::database_closer::operator()(sqlite3* db) const { sqlite3_close_v2(db); }

preference_store::preference_store() = default;
preference_store::~preference_store() = default;
preference_store::preference_store(preference_store&&) noexcept = default;
preference_store& preference_store::operator=(preference_store&&) noexcept = default;

bool preference_store::fail_open(std::string reason) {
  // SQLite's own words for a read-only folder are about the database.
  const auto dir = file_.parent_path();
  if (!dir.empty() && ::access(dir.c_str(), W_OK) != 0 && errno == EACCES) {
    reason += "; the folder " + dir.string() + " is not writable";
  }
  open_failure_ = std::move(reason);
  log_error("preference store: " + open_failure_);
  close();
  return false;
}

bool preference_store::open(const std::filesystem::path& dir) {
  close();
  file_ = dir.empty() ? std::filesystem::path() : dir / database_name;
  writes_failed_ = false;
  open_failure_.clear();
  read_only_ = false;
  read_only_reason_.clear();

  if (std::string error = make_private_folder(dir); !error.empty()) {
    return fail_open(std::move(error));
  }
  const std::string where = "cannot open " + file_.string() + ": ";
  if (std::string error = create_private_file(file_); !error.empty()) {
    return fail_open(where + error);
  }
  std::string cannot_write = open_for_writing();
  if (cannot_write.empty()) {
    if (sqlite3_db_readonly(db_.get(), "main") == 1) {
      read_only_ = true;
      read_only_reason_ = "the file is read-only";
      log_error("preference store: " + file_.string() +
                " is read-only: stored values can be read, changes will not be kept");
    }
    return true;
  }
  // A read-only folder or a full disk keeps SQLite from making the log's
  // index beside the database; what is stored can still be read.
  if (std::string cannot_read = open_for_reading(); !cannot_read.empty()) {
    return fail_open(where + cannot_write);
  }
  read_only_ = true;
  read_only_reason_ = cannot_write;
  if (!dir.empty() && ::access(dir.c_str(), W_OK) != 0 && errno == EACCES) {
    read_only_reason_ += "; the folder " + dir.string() + " is not writable";
  }
  log_error("preference store: " + file_.string() + " cannot be opened for writing (" +
            read_only_reason_ + "): stored values can be read, changes will not be kept");
  return true;
}

std::string preference_store::open_database(const std::string& name, int flags) {
  sqlite3* raw = nullptr;
  const int opened = sqlite3_open_v2(name.c_str(), &raw, flags, nullptr);
  db_.reset(raw);
  if (opened != SQLITE_OK) return raw ? why(raw) : sqlite3_errstr(opened);
  sqlite3_extended_result_codes(raw, 1);
  return {};
}

std::string preference_store::open_for_writing() {
  std::string error = open_database(file_.string(), SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE);
  if (error.empty()) {
    sqlite3_busy_timeout(db_.get(), static_cast<int>(busy_wait.count()));
    error = use_durable_journal(db_.get(), file_);
  }
  if (error.empty() && sqlite3_exec(db_.get(), schema, nullptr, nullptr, nullptr) != SQLITE_OK)
    error = why(db_.get());
  if (error.empty()) error = prepare_statements();
  if (!error.empty()) close();
  return error;
}

std::string preference_store::open_for_reading() {
  // Without a log to replay (none, or an empty one), the file alone holds
  // everything: SQLite may read it as immutable, which needs no index file.
  // A log left by a crash needs its index, which SQLite reads in place.
  std::error_code ec;
  const auto log = std::filesystem::path(file_.string() + "-wal");
  const bool no_log = !std::filesystem::exists(log, ec) || std::filesystem::file_size(log, ec) == 0;
  const std::string uri = "file:" + uri_path(file_) + (no_log ? "?mode=ro&immutable=1" : "?mode=ro");
  std::string error = open_database(uri, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI);
  if (error.empty()) error = prepare_statements();
  if (!error.empty()) close();
  return error;
}

std::string preference_store::prepare_statements() {
  sqlite3* raw = db_.get();
  sqlite3_stmt* upsert = nullptr;
  sqlite3_stmt* select = nullptr;
  sqlite3_stmt* copy = nullptr;
  const bool prepared = prepare(raw, upsert_sql, &upsert) && prepare(raw, select_sql, &select) &&
                        prepare(raw, copy_sql, &copy);
  upsert_.reset(upsert);
  select_.reset(select);
  copy_.reset(copy);
  return prepared ? std::string() : why(raw);
}

void preference_store::close() {
  copy_.reset();
  select_.reset();
  upsert_.reset();
  db_.reset();
  in_transaction_ = false;
  transaction_failed_ = false;
}

std::optional<stored_value> preference_store::lookup(std::string_view key) const {
  if (!db_ || !fits_sqlite(key)) return std::nullopt;
  sqlite3_stmt* s = select_.get();
  sqlite3_bind_text(s, 1, text_data(key), static_cast<int>(key.size()), SQLITE_STATIC);
  std::optional<stored_value> found;
  const int step = sqlite3_step(s);
  if (step == SQLITE_ROW) {
    found = read_row(s);
    if (!found) {
      const auto* type = reinterpret_cast<const char*>(sqlite3_column_text(s, 0));
      log_error("preference store: the stored value of " + quoted(key) + " in " + file_.string() +
                " does not fit its type \"" + (type ? type : "") + "\"; reading it as absent");
    }
  } else if (step != SQLITE_DONE) {
    log_error("preference store: cannot read " + quoted(key) + " from " + file_.string() + ": " +
              why(db_.get()));
  }
  sqlite3_reset(s);
  sqlite3_clear_bindings(s);
  return found;
}

bool preference_store::has_key(std::string_view key) const { return lookup(key).has_value(); }

std::int32_t preference_store::get_int(std::string_view key, std::int32_t default_value) const {
  const auto found = lookup(key);
  const auto* v = found ? std::get_if<std::int32_t>(&found->value) : nullptr;
  return v ? *v : default_value;
}

float preference_store::get_float(std::string_view key, float default_value) const {
  const auto found = lookup(key);
  const auto* v = found ? std::get_if<float>(&found->value) : nullptr;
  return v ? *v : default_value;
}

std::string preference_store::get_text(std::string_view key, std::string_view default_value) const {
  auto found = lookup(key);
  auto* v = found ? std::get_if<std::string>(&found->value) : nullptr;
  return v ? std::move(*v) : std::string(default_value);
}

bool preference_store::set_int(std::string_view key, std::int32_t value) {
  return write(key, stored_value{value});
}

bool preference_store::set_float(std::string_view key, float value) {
  return write(key, stored_value{value});
}

bool preference_store::set_text(std::string_view key, std::string_view value) {
  return write(key, stored_value{std::string(value)});
}

bool preference_store::write(std::string_view key, const stored_value& value) {
  if (in_transaction_ && transaction_failed_) {
    log_error("preference store: " + quoted(key.substr(0, 64)) + " not stored: its transaction has failed");
    return false;
  }
  const bool kept = write_now(key, value);
  if (!kept && in_transaction_) fail_transaction();
  return kept;
}

bool preference_store::write_now(std::string_view key, const stored_value& value) {
  if (!db_) {
    writes_failed_ = true;
    log_error("preference store: cannot store " + quoted(key) + ": the store is not open (" +
              (open_failure_.empty() ? std::string("never opened") : open_failure_) + ")");
    return false;
  }
  const auto* text = std::get_if<std::string>(&value.value);
  if (!fits_sqlite(key) || (text && !fits_sqlite(*text))) {
    writes_failed_ = true;
    log_error("preference store: cannot store " + quoted(key.substr(0, 64)) +
              ": the key or the text is too long");
    return false;
  }
  // Nothing to write: also what lets a store that cannot write go on
  // through the game's rewrites of what it just read.
  if (const auto old = lookup(key); old && same_value(*old, value)) return true;
  if (read_only_) {
    writes_failed_ = true;
    log_error("preference store: cannot store " + quoted(key) + " in " + file_.string() +
              ": the store is read-only (" + read_only_reason_ + ")");
    return false;
  }
  if (in_transaction_ && !lock_for_transaction()) return false;
  sqlite3_stmt* s = upsert_.get();
  const std::string_view type = type_name(value.type());
  sqlite3_bind_text(s, 1, text_data(key), static_cast<int>(key.size()), SQLITE_STATIC);
  sqlite3_bind_text(s, 2, type.data(), static_cast<int>(type.size()), SQLITE_STATIC);
  if (const auto* i = std::get_if<std::int32_t>(&value.value)) {
    sqlite3_bind_int64(s, 3, *i);
  } else if (const auto* f = std::get_if<float>(&value.value)) {
    sqlite3_bind_int64(s, 3, float_bits(*f));
  } else {
    sqlite3_bind_text(s, 3, text_data(*text), static_cast<int>(text->size()), SQLITE_STATIC);
  }
  // Outside an explicit transaction the statement is one transaction of its
  // own: it commits whole or, on any failure, rolls back to the old value.
  const std::optional<std::string> error = run_write(db_.get(), s);
  if (!error) return true;

  writes_failed_ = true;
  log_error("preference store: cannot store " + quoted(key) + " in " + file_.string() + ": " +
            *error);
  // A failed statement may leave SQLite's transaction open (or, inside ours,
  // roll it back itself): either way nothing of it is kept.
  if (!in_transaction_ && !sqlite3_get_autocommit(db_.get())) {
    sqlite3_exec(db_.get(), "ROLLBACK", nullptr, nullptr, nullptr);
  }
  return false;
}

bool preference_store::has_row(std::string_view key) const {
  if (!db_ || !fits_sqlite(key)) return false;
  sqlite3_stmt* s = select_.get();
  sqlite3_bind_text(s, 1, text_data(key), static_cast<int>(key.size()), SQLITE_STATIC);
  const bool found = sqlite3_step(s) == SQLITE_ROW;
  sqlite3_reset(s);
  sqlite3_clear_bindings(s);
  return found;
}

bool preference_store::copy_row(std::string_view from, std::string_view to) {
  if (!db_ || !fits_sqlite(from) || !fits_sqlite(to) || !has_row(from)) return false;
  if (read_only_) {
    writes_failed_ = true;
    log_error("preference store: cannot copy " + quoted(from) + " to " + quoted(to) +
              ": the store is read-only (" + read_only_reason_ + ")");
    return false;
  }
  if (in_transaction_ && !lock_for_transaction()) {
    fail_transaction();
    return false;
  }
  sqlite3_stmt* s = copy_.get();
  sqlite3_bind_text(s, 1, text_data(from), static_cast<int>(from.size()), SQLITE_STATIC);
  sqlite3_bind_text(s, 2, text_data(to), static_cast<int>(to.size()), SQLITE_STATIC);
  const std::optional<std::string> error = run_write(db_.get(), s);
  if (!error) return true;
  writes_failed_ = true;
  log_error("preference store: cannot copy " + quoted(from) + " to " + quoted(to) + " in " +
            file_.string() + ": " + *error);
  if (in_transaction_) {
    fail_transaction();
  } else if (!sqlite3_get_autocommit(db_.get())) {
    sqlite3_exec(db_.get(), "ROLLBACK", nullptr, nullptr, nullptr);
  }
  return false;
}

// ---- transactions ----------------------------------------------------------

preference_store::transaction::transaction(preference_store& store) : store_(store) {
  open_ = store_.begin_transaction();
}

preference_store::transaction::~transaction() {
  if (open_) store_.end_transaction(false);
}

bool preference_store::transaction::commit() {
  if (!open_) return false;
  open_ = false;
  return store_.end_transaction(true);
}

bool preference_store::begin_transaction() {
  if (in_transaction_) {
    log_error("preference store: a transaction is already open; the new one is refused");
    return false;
  }
  in_transaction_ = true;
  transaction_failed_ = false;
  return true;
}

// The write lock is taken with the first set that changes something, so a
// transaction of sets that change nothing needs no lock (and works on a
// store that cannot write). IMMEDIATE takes it at once, waiting up to
// busy_wait, so no other process can slip in between the sets.
bool preference_store::lock_for_transaction() {
  if (!sqlite3_get_autocommit(db_.get())) return true;
  if (sqlite3_exec(db_.get(), "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) == SQLITE_OK) return true;
  writes_failed_ = true;
  log_error("preference store: cannot begin a transaction in " + file_.string() + ": " + why(db_.get()));
  return false;
}

void preference_store::fail_transaction() {
  transaction_failed_ = true;
  if (db_ && !sqlite3_get_autocommit(db_.get())) {
    sqlite3_exec(db_.get(), "ROLLBACK", nullptr, nullptr, nullptr);
  }
}

bool preference_store::end_transaction(bool keep) {
  in_transaction_ = false;
  const bool failed = std::exchange(transaction_failed_, false);
  const bool pending = db_ && !sqlite3_get_autocommit(db_.get());
  if (!keep || failed || !db_) {
    if (pending) sqlite3_exec(db_.get(), "ROLLBACK", nullptr, nullptr, nullptr);
    return false;
  }
  if (!pending) return true;  // its sets changed nothing
  if (sqlite3_exec(db_.get(), "COMMIT", nullptr, nullptr, nullptr) == SQLITE_OK) return true;
  writes_failed_ = true;
  log_error("preference store: cannot commit to " + file_.string() + ": " + why(db_.get()));
  if (!sqlite3_get_autocommit(db_.get())) sqlite3_exec(db_.get(), "ROLLBACK", nullptr, nullptr, nullptr);
  return false;
}

bool preference_store::flush() {
  const bool kept = db_ && !writes_failed_;
  writes_failed_ = false;
  return kept;
}

}  // namespace engine
