#pragma once
// JSON records: a struct declares its fields once, in file order, and gets a pretty
// printed writer (4 spaces, keys in that order) and a lenient reader:
//
//   struct Settings {
//       bool fullscreen = false;
//       float volume = 1;
//       std::vector<bool> flags;
//       static constexpr auto Fields() {
//           return std::tuple{JsonField("fullscreen", &Settings::fullscreen),
//                             JsonField("volume", &Settings::volume),
//                             JsonField("flags", &Settings::flags)};
//       }
//   };
//   std::string text = WriteJsonRecord(settings);
//   std::optional<Settings> back = ReadJsonRecord<Settings>(text);
//
// Reading: a missing key keeps the field's default, an unknown key is ignored, a value of
// the wrong type (or an array with one wrong element) counts as missing. Text that does
// not parse, or is not an object, is no record. Nothing throws.
// Field types: bool, int, float, double, std::string, vectors of those, nested records.
#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>
#include <string>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <vector>

#include <nlohmann/json.hpp>

namespace platform {

using OrderedJson = nlohmann::ordered_json;

template <class Record, class T>
struct JsonFieldDef {
    const char* key;
    T Record::*member;
};

template <class Record, class T>
constexpr JsonFieldDef<Record, T> JsonField(const char* key, T Record::*member) {
    return {key, member};
}

// Parses without throwing; nothing for malformed text or text above the size limit.
std::optional<OrderedJson> ParseJson(std::string_view text, std::size_t limit = 16u << 20);
// Pretty printed with 4 spaces; invalid UTF-8 in strings is replaced, not thrown.
std::string DumpJson(const OrderedJson& value);
// The shortest decimal that reads back as the same float (0.6f is written 0.6).
OrderedJson JsonFloat(float value);

namespace json_detail {

template <class T, class = void>
struct IsRecord : std::false_type {};
template <class T>
struct IsRecord<T, std::void_t<decltype(T::Fields())>> : std::true_type {};

template <class T> struct IsVector : std::false_type {};
template <class T> struct IsVector<std::vector<T>> : std::true_type {};

template <class T> OrderedJson ToJson(const T& value);
template <class T> bool FromJson(const OrderedJson& json, T& out);

template <class Record>
OrderedJson RecordToJson(const Record& record) {
    OrderedJson object = OrderedJson::object();
    std::apply([&](const auto&... field) { ((object[field.key] = ToJson(record.*(field.member))), ...); },
               Record::Fields());
    return object;
}

template <class Record>
bool RecordFromJson(const OrderedJson& json, Record& record) {
    if (!json.is_object()) return false;
    std::apply(
        [&](const auto&... field) {
            auto readOne = [&](const auto& f) {
                auto it = json.find(f.key);
                if (it == json.end()) return;
                auto value = record.*(f.member);
                if (FromJson(*it, value)) record.*(f.member) = std::move(value);
            };
            (readOne(field), ...);
        },
        Record::Fields());
    return true;
}

template <class T>
OrderedJson ToJson(const T& value) {
    if constexpr (std::is_same_v<T, bool>) {
        return OrderedJson(value);
    } else if constexpr (std::is_same_v<T, int>) {
        return OrderedJson(value);
    } else if constexpr (std::is_same_v<T, float>) {
        return JsonFloat(value);
    } else if constexpr (std::is_same_v<T, double>) {
        return std::isfinite(value) ? OrderedJson(value) : OrderedJson(nullptr);
    } else if constexpr (std::is_same_v<T, std::string>) {
        return OrderedJson(value);
    } else if constexpr (IsVector<T>::value) {
        OrderedJson array = OrderedJson::array();
        for (const auto& element : value) array.push_back(ToJson<typename T::value_type>(element));
        return array;
    } else {
        static_assert(IsRecord<T>::value, "unsupported JSON record field type");
        return RecordToJson(value);
    }
}

template <class T>
bool FromJson(const OrderedJson& json, T& out) {
    if constexpr (std::is_same_v<T, bool>) {
        if (!json.is_boolean()) return false;
        out = json.get<bool>();
        return true;
    } else if constexpr (std::is_same_v<T, int>) {
        if (json.is_number_unsigned()) {
            auto v = json.get<std::uint64_t>();
            if (v > static_cast<std::uint64_t>(std::numeric_limits<int>::max())) return false;
            out = static_cast<int>(v);
            return true;
        }
        if (!json.is_number_integer()) return false;
        auto v = json.get<std::int64_t>();
        if (v < std::numeric_limits<int>::min() || v > std::numeric_limits<int>::max()) return false;
        out = static_cast<int>(v);
        return true;
    } else if constexpr (std::is_same_v<T, float> || std::is_same_v<T, double>) {
        if (!json.is_number()) return false;
        double v = json.get<double>();
        if (!std::isfinite(v)) return false;
        if constexpr (std::is_same_v<T, float>) {
            // Above FLT_MAX plus half a step nothing rounds to a float any more.
            constexpr double Limit = 3.4028235677973366e38;
            if (std::fabs(v) >= Limit) return false;
            constexpr double Max = std::numeric_limits<float>::max();
            out = static_cast<float>(std::clamp(v, -Max, Max));
        } else {
            out = v;
        }
        return true;
    } else if constexpr (std::is_same_v<T, std::string>) {
        if (!json.is_string()) return false;
        out = json.get<std::string>();
        return true;
    } else if constexpr (IsVector<T>::value) {
        if (!json.is_array()) return false;
        T values;
        values.reserve(json.size());
        for (const auto& element : json) {
            typename T::value_type v{};
            if (!FromJson(element, v)) return false;
            values.push_back(std::move(v));
        }
        out = std::move(values);
        return true;
    } else {
        static_assert(IsRecord<T>::value, "unsupported JSON record field type");
        T record{};
        if (!RecordFromJson(json, record)) return false;
        out = std::move(record);
        return true;
    }
}

}  // namespace json_detail

template <class Record>
OrderedJson JsonRecordToJson(const Record& record) {
    return json_detail::RecordToJson(record);
}

template <class Record>
std::string WriteJsonRecord(const Record& record) {
    return DumpJson(json_detail::RecordToJson(record));
}

template <class Record>
std::optional<Record> ReadJsonRecord(std::string_view text) {
    auto json = ParseJson(text);
    if (!json) return std::nullopt;
    Record record{};
    if (!json_detail::RecordFromJson(*json, record)) return std::nullopt;
    return record;
}

}  // namespace platform
