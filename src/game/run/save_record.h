#pragma once
// Reading a save file: stricter than the engine's lenient records. A save whose known keys
// hold values of the wrong type was not written by this game (or was damaged), so the whole
// file counts as no record rather than as a mix of saved values and defaults. Missing keys
// still keep their defaults and unknown keys are ignored.
#include <optional>
#include <string_view>
#include <tuple>

#include "platform/services/json_record.h"

namespace game {

template <class Record>
std::optional<Record> ReadSaveRecord(std::string_view text) {
    auto json = platform::ParseJson(text);
    if (!json || !json->is_object()) return std::nullopt;
    bool typesRight = true;
    std::apply(
        [&](const auto&... field) {
            auto check = [&](const auto& f) {
                auto it = json->find(f.key);
                if (it == json->end()) return;
                auto value = Record{}.*(f.member);
                if (!platform::json_detail::FromJson(*it, value)) typesRight = false;
            };
            (check(field), ...);
        },
        Record::Fields());
    if (!typesRight) return std::nullopt;
    Record record{};
    platform::json_detail::RecordFromJson(*json, record);
    return record;
}

}  // namespace game
