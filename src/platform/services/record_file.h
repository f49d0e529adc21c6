#pragma once
// JSON records kept as files in the data folder: the save and settings files.
//
//   WriteRecordFile(Files::Of(engine), "/gamesettings.json", settings);   // atomic
//   if (auto saved = ReadRecordFile<Settings>(Files::Of(engine), "/gamesettings.json")) ...
#include <optional>
#include <string>
#include <string_view>

#include "platform/services/files.h"
#include "platform/services/json_record.h"

namespace platform {

template <class Record>
FileResult WriteRecordFile(Files& files, std::string_view name, const Record& record) {
    return files.WriteAllText(name, WriteJsonRecord(record));
}

// Nothing when the file is missing, unreadable or not a record; read leniently otherwise.
template <class Record>
std::optional<Record> ReadRecordFile(const Files& files, std::string_view name, std::string* error = nullptr) {
    auto text = files.ReadAllText(name, error);
    if (!text) return std::nullopt;
    auto record = ReadJsonRecord<Record>(*text);
    if (!record && error) *error = "not a valid record";
    return record;
}

}  // namespace platform
