// Kills the process at a chosen file write of SQLite: a layer over the
// default file system of SQLite that counts every write and sync of every
// database file (the database, its log) and, once armed, sends SIGKILL to
// its own process just before the chosen one. Only for a forked child
// (tests/engine/prefs/child_process.h): install() makes the layer the
// default for every database opened afterwards in this process.
#pragma once

#include <sqlite3.h>
#include <unistd.h>

#include <csignal>
#include <cstdlib>

namespace kill_at_write {

namespace detail {

struct state {
  sqlite3_vfs* real = nullptr;
  sqlite3_vfs layer{};
  int countdown = 0;  // 0: not armed
};
inline state& the_state() {
  static state s;
  return s;
}

// Counts one write or sync; the armed one never happens.
inline void reached() {
  state& s = the_state();
  if (s.countdown == 0) return;
  if (--s.countdown == 0) ::kill(::getpid(), SIGKILL);
}

struct file {
  sqlite3_file base;
  sqlite3_file* real;
};
inline sqlite3_file* real(sqlite3_file* f) { return reinterpret_cast<file*>(f)->real; }

inline int close(sqlite3_file* f) { return real(f)->pMethods->xClose(real(f)); }
inline int read(sqlite3_file* f, void* b, int n, sqlite3_int64 at) { return real(f)->pMethods->xRead(real(f), b, n, at); }
inline int write(sqlite3_file* f, const void* b, int n, sqlite3_int64 at) {
  reached();
  return real(f)->pMethods->xWrite(real(f), b, n, at);
}
inline int truncate(sqlite3_file* f, sqlite3_int64 size) { return real(f)->pMethods->xTruncate(real(f), size); }
inline int sync(sqlite3_file* f, int flags) {
  reached();
  return real(f)->pMethods->xSync(real(f), flags);
}
inline int file_size(sqlite3_file* f, sqlite3_int64* size) { return real(f)->pMethods->xFileSize(real(f), size); }
inline int lock(sqlite3_file* f, int level) { return real(f)->pMethods->xLock(real(f), level); }
inline int unlock(sqlite3_file* f, int level) { return real(f)->pMethods->xUnlock(real(f), level); }
inline int check_reserved(sqlite3_file* f, int* out) { return real(f)->pMethods->xCheckReservedLock(real(f), out); }
inline int control(sqlite3_file* f, int op, void* arg) { return real(f)->pMethods->xFileControl(real(f), op, arg); }
inline int sector_size(sqlite3_file* f) { return real(f)->pMethods->xSectorSize(real(f)); }
inline int characteristics(sqlite3_file* f) { return real(f)->pMethods->xDeviceCharacteristics(real(f)); }
inline int shm_map(sqlite3_file* f, int region, int size, int extend, void volatile** out) {
  return real(f)->pMethods->xShmMap(real(f), region, size, extend, out);
}
inline int shm_lock(sqlite3_file* f, int offset, int n, int flags) {
  return real(f)->pMethods->xShmLock(real(f), offset, n, flags);
}
inline void shm_barrier(sqlite3_file* f) { real(f)->pMethods->xShmBarrier(real(f)); }
inline int shm_unmap(sqlite3_file* f, int remove) { return real(f)->pMethods->xShmUnmap(real(f), remove); }
inline int fetch(sqlite3_file* f, sqlite3_int64 at, int n, void** out) {
  return real(f)->pMethods->xFetch(real(f), at, n, out);
}
inline int unfetch(sqlite3_file* f, sqlite3_int64 at, void* p) { return real(f)->pMethods->xUnfetch(real(f), at, p); }

inline const sqlite3_io_methods methods = {
    3,        close,    read,     write,     truncate,   sync,   file_size, lock,  unlock, check_reserved, control,
    sector_size, characteristics, shm_map, shm_lock, shm_barrier, shm_unmap, fetch, unfetch};

inline int open(sqlite3_vfs*, const char* name, sqlite3_file* f, int flags, int* out_flags) {
  auto* layered = reinterpret_cast<file*>(f);
  layered->real = reinterpret_cast<sqlite3_file*>(layered + 1);
  sqlite3_vfs* below = the_state().real;
  const int rc = below->xOpen(below, name, layered->real, flags, out_flags);
  // A file the layer below set up is closed through the layer, even when
  // its open failed.
  layered->base.pMethods = layered->real->pMethods ? &methods : nullptr;
  return rc;
}

}  // namespace detail

// Makes the layer the default file system of SQLite in this process.
inline void install() {
  detail::state& s = detail::the_state();
  if (s.real) return;
  s.real = sqlite3_vfs_find(nullptr);
  if (!s.real || s.real->iVersion < 1) std::abort();
  s.layer = *s.real;
  s.layer.zName = "kill_at_write";
  s.layer.szOsFile = static_cast<int>(sizeof(detail::file)) + s.real->szOsFile;
  s.layer.xOpen = detail::open;
  s.layer.pNext = nullptr;
  if (sqlite3_vfs_register(&s.layer, 1) != SQLITE_OK) std::abort();
}

// The `n`th write or sync from now (1: the next) is never made: the
// process is killed just before it.
inline void arm(int n) {
  detail::the_state().countdown = n;
}

inline void disarm() { detail::the_state().countdown = 0; }

}  // namespace kill_at_write
