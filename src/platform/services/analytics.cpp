/*
 * Turns each custom event into one JSON line, which goes to the log and the data file, and then
 * hands the event itself to the sinks. Sinks are known by the id AddSink returned. The recording
 * sink adds itself on construction and removes itself by that id on destruction.
 */
#include "platform/services/analytics.h"

#include <algorithm>

#include "platform/services/files.h"
#include "platform/services/json_record.h"

namespace platform {

const AnalyticsValue* AnalyticsEvent::Find(std::string_view param) const {
    for (const auto& p : params)
        if (p.name == param) return &p.value;
    return nullptr;
}

std::string Analytics::ToJsonLine(const AnalyticsEvent& event) {
    // Parameters become object keys, so when a name repeats the last value is the one written,
    // whereas AnalyticsEvent::Find returns the first.
    OrderedJson params = OrderedJson::object();
    for (const auto& p : event.params) {
        std::visit(
            [&](const auto& v) {
                using V = std::decay_t<decltype(v)>;
                if constexpr (std::is_same_v<V, float>) params[p.name] = JsonFloat(v);
                else params[p.name] = v;
            },
            p.value);
    }
    OrderedJson line = OrderedJson::object();
    line["event"] = event.name;
    line["params"] = std::move(params);
    // An indent of -1 keeps the output on one line, as the file format needs. The replace handler
    // substitutes invalid UTF-8, which would otherwise make dump throw.
    return line.dump(-1, ' ', false, OrderedJson::error_handler_t::replace);
}

void Analytics::CustomEvent(std::string name, std::vector<AnalyticsParam> params) {
    AnalyticsEvent event{std::move(name), std::move(params)};
    std::string line = ToJsonLine(event);
    _engine.GetLog().Event("analytics " + line);
    // A failure is the data folder's to report, once.
    Files::Of(_engine).AppendLine(FileName, line);
    // A sink may add or remove sinks; call a copy.
    auto sinks = _sinks;
    // A sink removed by an earlier sink during this loop still receives this event, and one added
    // now first hears the next.
    for (auto& [id, sink] : sinks) sink(event);
}

int Analytics::AddSink(Sink sink) {
    _sinks.emplace_back(_nextSink, std::move(sink));
    // Ids count up from 1 and are not reused after a removal, so an old id cannot remove a newer
    // sink.
    return _nextSink++;
}

void Analytics::RemoveSink(int id) {
    _sinks.erase(std::remove_if(_sinks.begin(), _sinks.end(), [id](const auto& s) { return s.first == id; }),
                 _sinks.end());
}

RecordingAnalyticsSink::RecordingAnalyticsSink(Engine& engine)
    : _engine(engine), _id(Analytics::Of(engine).AddSink([this](const AnalyticsEvent& e) { _events.push_back(e); })) {}

RecordingAnalyticsSink::~RecordingAnalyticsSink() {
    if (auto* analytics = _engine.FindService<Analytics>()) analytics->RemoveSink(_id);
}

std::vector<std::string> RecordingAnalyticsSink::Names() const {
    std::vector<std::string> out;
    for (const auto& e : _events) out.push_back(e.name);
    return out;
}

}  // namespace platform
