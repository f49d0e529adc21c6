#pragma once
// Analytics: custom events with named int, float and string parameters. Each event is
// appended as one JSON line to "analytics.jsonl" in the data folder, written to the log
// as an event line (so traces show it), and handed to any added sinks (tests record them).
#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

#include "platform/core/engine.h"

namespace platform {

using AnalyticsValue = std::variant<int, float, std::string>;

struct AnalyticsParam {
    std::string name;
    AnalyticsValue value;
};

struct AnalyticsEvent {
    std::string name;
    std::vector<AnalyticsParam> params;
    // The value of a parameter, or nothing.
    const AnalyticsValue* Find(std::string_view param) const;
};

class Analytics : public EngineService {
public:
    static constexpr const char* FileName = "/analytics.jsonl";
    using Sink = std::function<void(const AnalyticsEvent&)>;

    explicit Analytics(Engine& engine) : _engine(engine) {}
    static Analytics& Of(Engine& engine) { return engine.Service<Analytics>(); }

    void CustomEvent(std::string name, std::vector<AnalyticsParam> params = {});
    int AddSink(Sink sink);
    void RemoveSink(int id);
    // The JSON line written for an event: {"event": name, "params": {...}} in order.
    static std::string ToJsonLine(const AnalyticsEvent& event);

private:
    Engine& _engine;
    std::vector<std::pair<int, Sink>> _sinks;
    int _nextSink = 1;
};

// Records every event sent while it lives.
class RecordingAnalyticsSink {
public:
    explicit RecordingAnalyticsSink(Engine& engine);
    ~RecordingAnalyticsSink();
    RecordingAnalyticsSink(const RecordingAnalyticsSink&) = delete;
    RecordingAnalyticsSink& operator=(const RecordingAnalyticsSink&) = delete;
    const std::vector<AnalyticsEvent>& Events() const { return _events; }
    std::vector<std::string> Names() const;

private:
    Engine& _engine;
    int _id;
    std::vector<AnalyticsEvent> _events;
};

}  // namespace platform
