#pragma once
// A software renderer draws a frame on a team of threads, one a processor, woken together
// when the frame is flushed. The scheduler tends to wake them all on the processor of
// the thread that woke them, and on a machine with two processors one of them then
// queues for milliseconds behind the other while the second processor idles: the frame
// takes twice as long. Giving each thread a processor of its own removes those frames.

#include <string_view>

namespace engine {

// Pins each thread of this process named `prefix` followed by a number N to the N-th
// processor the process may run on (counting round when there are more threads than
// processors). Returns how many threads were pinned; 0 where the system cannot tell
// (threads and affinities are read from Linux's /proc).
int spreadRasterThreads(std::string_view prefix = "llvmpipe-");

}  // namespace engine
