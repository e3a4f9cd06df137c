#pragma once
// The simulated analytics service: initialise, and design events made of one text.
// Every design event becomes a line of the event file (EventFile), initialised or not:
// a real service queues what comes before its start-up.

#include <string_view>

namespace engine {

class AnalyticsSdk {
public:
    static void initialize();
    static bool initialized();
    static int initializeCalls();
    static void newDesignEvent(std::string_view eventId);
};

}  // namespace engine
