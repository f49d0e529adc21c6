// Feeds arbitrary text to the lenient JSON record reader: it must never crash, throw or
// leak, and whatever it reads must write and read back to the same record.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "platform/services/json_record.h"

namespace {

struct Inner {
    int a = 0;
    std::vector<std::string> names;
    static constexpr auto Fields() {
        return std::tuple{platform::JsonField("a", &Inner::a), platform::JsonField("names", &Inner::names)};
    }
};

struct Record {
    int level = 0;
    float time = 0;
    bool melee = false;
    double precise = 0;
    std::string text;
    std::vector<bool> switches;
    std::vector<float> values;
    Inner inner;
    static constexpr auto Fields() {
        using platform::JsonField;
        return std::tuple{JsonField("level", &Record::level),       JsonField("time", &Record::time),
                          JsonField("melee", &Record::melee),       JsonField("precise", &Record::precise),
                          JsonField("text", &Record::text),         JsonField("switches", &Record::switches),
                          JsonField("values", &Record::values),     JsonField("inner", &Record::inner)};
    }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string_view text(reinterpret_cast<const char*>(data), size);
    auto record = platform::ReadJsonRecord<Record>(text);
    if (!record) return 0;
    std::string written = platform::WriteJsonRecord(*record);
    auto again = platform::ReadJsonRecord<Record>(written);
    if (!again || platform::WriteJsonRecord(*again) != written) std::abort();
    return 0;
}
