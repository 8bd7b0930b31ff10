// The game's persistent key-value store: 32-bit integers, 32-bit floats and
// texts by key, kept in one SQLite database file, prefs.sqlite3, in the data
// folder.
//
// Promises:
// - Each set is its own transaction, committed and synced to disk before the
//   set returns, so a value set and flushed survives the process being killed
//   right after. flush() reports whether every set since the previous flush
//   was kept. Sets made inside a `transaction` are kept together: all of
//   them or none, whatever happens between them.
// - A set of the value a key already holds (same type, same bits) writes
//   nothing and succeeds, also on a store that cannot write.
// - A store that cannot be opened for writing (read-only folder or file, a
//   disk too full to open the log) still reads what is stored: read_only()
//   is then true and every set that would change something fails.
// - Values come back exactly as set: floats bit for bit (NaN, -0 and
//   subnormals included), texts byte for byte (any UTF-8, empty text, commas,
//   line breaks).
// - Reading a key stored with another type, or a key that is absent, gives
//   the caller's default.
// - The store never throws and never stops the caller. Its own failures
//   (cannot create the folder or open the file, read-only folder, disk full,
//   database locked by another process) are logged with engine::log_error,
//   naming what failed and why. A failed set leaves the key's previous value.
//   A store that is not open answers every get with the default and logs
//   every set as failed.
//
// Threads: main thread only, like everything a behaviour sees; there is no
// locking. A set may wait up to busy_wait for another process that holds the
// database's write lock.
#pragma once

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

#include "engine/prefs/data_folder.h"

struct sqlite3;
struct sqlite3_stmt;

namespace engine {

enum class stored_type { int32, float32, text };

// "int", "float" or "text": the name the database and the automation use.
std::string_view type_name(stored_type type);

// A key's stored type and value, for tools that show what is stored.
struct stored_value {
  std::variant<std::int32_t, float, std::string> value;

  stored_type type() const { return static_cast<stored_type>(value.index()); }
};

class preference_store {
 public:
  // How long a set waits for another process's write lock before it fails.
  static constexpr std::chrono::milliseconds busy_wait{250};

  preference_store();
  ~preference_store();
  preference_store(preference_store&&) noexcept;
  preference_store& operator=(preference_store&&) noexcept;

  // Opens (creating if needed) `dir`/prefs.sqlite3. Missing folders are made
  // private to the user (0700) and a new database file is 0600. Closes any
  // database open before. False, with the reason logged, when it cannot.
  bool open(const std::filesystem::path& dir);
  void close();
  bool is_open() const { return db_ != nullptr; }
  // Open, but only for reading: every set that would change a value fails.
  bool read_only() const { return read_only_; }
  // Why the store cannot write (for messages); empty when it can.
  const std::string& read_only_reason() const { return read_only_reason_; }
  // The database file last opened (or tried); empty before any open.
  const std::filesystem::path& file() const { return file_; }

  std::int32_t get_int(std::string_view key, std::int32_t default_value) const;
  float get_float(std::string_view key, float default_value) const;
  std::string get_text(std::string_view key, std::string_view default_value) const;
  bool has_key(std::string_view key) const;
  // The stored type and value; nothing when the key is absent or unreadable.
  std::optional<stored_value> lookup(std::string_view key) const;
  // Whether the key has a row at all, readable or not.
  bool has_row(std::string_view key) const;
  // Copies the row under `from`, exactly as stored (even a value that does
  // not fit its type), to `to`: a backup before a damaged value is replaced.
  // True when committed.
  bool copy_row(std::string_view from, std::string_view to);

  // True when the value was committed to disk.
  bool set_int(std::string_view key, std::int32_t value);
  bool set_float(std::string_view key, float value);
  bool set_text(std::string_view key, std::string_view value);

  // True when the store is open and every set since the previous flush (or
  // since open) was committed. Sets are already durable when they return.
  bool flush();

  // Several sets kept as one: between construction and commit() the sets of
  // this store are one transaction, so a kill, a full disk or another
  // process's lock between them leaves every key as it was before.
  //   engine::preference_store::transaction t(store);
  //   store.set_text("MONEY", balance);
  //   store.set_text("A", counts);
  //   const bool kept = t.commit();
  // Once a set in it fails, the transaction is rolled back and the rest of
  // its sets fail without writing. Going out of scope uncommitted rolls it
  // back. The write lock is taken by the first set that changes a value, so
  // sets that change nothing need none. One transaction at a time per store.
  class transaction {
   public:
    explicit transaction(preference_store& store);
    ~transaction();
    transaction(const transaction&) = delete;
    transaction& operator=(const transaction&) = delete;
    // True when every set in it was committed to disk.
    bool commit();

   private:
    preference_store& store_;
    bool open_ = false;
  };

 private:
  struct statement_closer {
    void operator()(sqlite3_stmt* s) const;
  };
  struct database_closer {
    void operator()(sqlite3* db) const;
  };
  using statement = std::unique_ptr<sqlite3_stmt, statement_closer>;

  bool write(std::string_view key, const stored_value& value);
  bool write_now(std::string_view key, const stored_value& value);
  bool fail_open(std::string reason);
  // Empty on success, else why not; leaves db_ closed on failure.
  std::string open_database(const std::string& name, int flags);
  std::string open_for_writing();
  std::string open_for_reading();
  std::string prepare_statements();
  bool begin_transaction();
  bool lock_for_transaction();
  bool end_transaction(bool keep);
  void fail_transaction();

  std::filesystem::path file_;
  std::string open_failure_;
  // Statements are declared after the database so that they are finalized
  // before it closes.
  std::unique_ptr<sqlite3, database_closer> db_;
  statement upsert_;
  statement select_;
  statement copy_;
  bool writes_failed_ = false;
  bool read_only_ = false;
  std::string read_only_reason_;
  bool in_transaction_ = false;
  bool transaction_failed_ = false;
};

}  // namespace engine
