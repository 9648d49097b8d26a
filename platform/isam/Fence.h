#pragma once
// Brackets over several files. Each file is its own SQLite database in WAL
// mode, and SQLite commits WAL databases one by one, so a bracket that wrote
// to several files commits them in three steps:
//
//  1. Each file but the first written (the coordinator) commits its part
//     together with a fence (meta "fence": the bracket's id and the
//     coordinator's path) and the old rows of everything the bracket changed
//     there (undo_rec, undo_meta), synced. The bracket's owner holds the
//     file's fence lock from before this commit until the fence is gone.
//  2. The coordinator commits its part with the decision (meta "bracket
//     <id>"), synced: the commit point.
//  3. Each fenced file drops its fence and undo rows, synced; then, once
//     every fence is gone, the coordinator drops the decision (not synced: a
//     leftover decision names no fence and is harmless).
//
// A reader or writer that meets a fence waits for the fence lock: a live
// owner releases it once the file is settled. A fence whose lock is free
// belongs to an owner that died (or failed midway): whoever meets it settles
// it in a write transaction of its own, keeping the bracket's part when the
// coordinator holds the decision, else putting the old rows back. So no
// connection reads a fenced file, and every file holds the bracket or none.
//
// "Not decided" must stay so. SQLite shows a commit to other connections
// only once its writer published it in the log's shared memory, after the
// log's sync; a writer that died between the two leaves a whole commit in the
// log that nobody sees, until the last process has closed the file and the
// next one to open it recovers the log from the file and finds it. So before
// a bracket counts as not decided, a mark (meta "undecided": the bracket's id)
// is committed to the coordinator: its frames overwrite the unseen commit in
// the log, which no recovery then finds.

#include <sqlite3.h>

#include <array>
#include <chrono>
#include <cstdint>
#include <string>

#include "isam/Layout.h"

namespace isam::detail {

using BracketId = std::array<uint8_t, 16>;
BracketId NewBracketId();

// The fence lock of a data file: an open-file-description lock on one byte
// far above SQLite's own lock bytes, taken on a descriptor opened for
// reading and writing. TryFenceLock does not wait; FenceLock waits up to the
// lock wait (kFileLocked after it).
bool TryFenceLock(int fd);
Code FenceLock(int fd);
Code FenceLockUntil(int fd, std::chrono::steady_clock::time_point until);
void FenceUnlock(int fd);

// In the connection's open write transaction.
Code WriteFence(sqlite3* db, const BracketId& id, const std::string& coordinator);
Code WriteDecision(sqlite3* db, const BracketId& id);
Code DropDecision(sqlite3* db, const BracketId& id);
// Makes the undo tables when the file has none.
Code MakeUndoTables(sqlite3* db);
// The fence of the file, if any.
Code ReadFence(sqlite3* db, bool& present, BracketId& id, std::string& coordinator);
// Settles the file's fence in the connection's open write transaction: the
// bracket's part stays when decided, else the undo tables put the old rows
// back. The fence and the undo tables are emptied. When the old rows held a
// layout, it is handed back in restored and restoredLayout is set.
Code SettleFence(sqlite3* db, bool decided, Layout& restored, bool& restoredLayout);
// In the coordinator's open write transaction: decided when the decision is
// there, else the mark is written (the caller commits it, synced, before it
// acts on the answer).
Code SealOutcomeIn(sqlite3* coordinatorDb, const BracketId& id, bool& decided);
// The same in a connection of its own, committed: whether the coordinator
// committed the bracket, for good. A coordinator that is gone committed
// nothing. kFileLocked at once when another connection writes the
// coordinator (try again), or when this process holds it for writing
// (heldHere: not until that ends).
Code SealOutcome(const std::string& coordinator, const BracketId& id, bool& decided, bool& heldHere);
// For a connection without a transaction: waits for the fence lock, then
// settles the fence (if it is still there) in a write transaction of its own.
// heldHere: kFileLocked because this process holds the coordinator for
// writing.
Code ResolveFence(sqlite3* db, int lockFd, Layout& restored, bool& restoredLayout, bool* heldHere = nullptr);

}  // namespace isam::detail
