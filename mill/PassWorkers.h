#pragma once
// A process-wide set of worker threads for the kernel passes. The calling
// thread takes part in the work, so a call never waits for a worker that has
// not started: it only waits for pieces already being worked on.

#include <functional>

namespace ballpass {

// Runs body(piece) for every piece in [0, pieces), spread over the workers
// and the calling thread; returns when all are done. The workers serve one
// call at a time: a call made while they serve another runs all its pieces
// on its own thread (callers that already keep every core busy, such as
// items computed at once, never wait for each other here).
void ParallelFor(int pieces, const std::function<void(int)>& body);

}  // namespace ballpass
