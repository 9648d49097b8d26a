#pragma once
// The scheduling priority of the calling thread. Raising it needs the right
// to do so; without it the thread keeps the priority it has.

namespace kabrin {

enum class ThreadPriority { kNormal, kHighest };

// Best effort: answers whether the thread now runs at the asked priority.
bool SetCurrentThreadPriority(ThreadPriority priority);

}  // namespace kabrin
