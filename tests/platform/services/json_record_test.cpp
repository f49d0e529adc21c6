/*
 * Checks that records survive the trip to JSON text and back. A record is a plain struct whose
 * static Fields() pairs keys with member pointers; WriteJsonRecord turns it into text by that
 * list, and ReadJsonRecord fills a struct by the same list, leaving defaults where the text has
 * nothing usable. The first tests pin the exact text and the round trip, the later ones what
 * becomes of odd, broken or deeply nested input. The tests share the sample types but no state.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "platform/services/json_record.h"

using namespace platform;

namespace {

// Stays an aggregate so that Sample() can fill it as {7, "x"}, in member order. The default of 0
// for a is what the nesting test expects when the inner value is unusable.
struct Inner {
    int a = 0;
    std::string b;
    static constexpr auto Fields() { return std::tuple{JsonField("a", &Inner::a), JsonField("b", &Inner::b)}; }
};

// Keys deliberately not in alphabetical order: the declared order must survive.
struct SaveLike {
    int SavedLevelIndex = 0;
    float SavedGameTime = 0;
    bool SavedMelee = false;
    std::vector<bool> switchState;
    std::string name;
    double precise = 0;
    std::vector<int> counts;
    Inner inner;
    // The order of this tuple is the order of the keys in the golden text, so moving an entry
    // means changing that text too.
    static constexpr auto Fields() {
        return std::tuple{JsonField("SavedLevelIndex", &SaveLike::SavedLevelIndex),
                          JsonField("SavedGameTime", &SaveLike::SavedGameTime),
                          JsonField("SavedMelee", &SaveLike::SavedMelee),
                          JsonField("switchState", &SaveLike::switchState),
                          JsonField("name", &SaveLike::name),
                          JsonField("precise", &SaveLike::precise),
                          JsonField("counts", &SaveLike::counts),
                          JsonField("inner", &SaveLike::inner)};
    }
};

SaveLike Sample() {
    SaveLike s;
    s.SavedLevelIndex = -1;
    // 123.4 has no exact float; widened to double it is about 123.4000015. The golden text's 123.4
    // therefore shows that floats are formatted as floats, not as doubles.
    s.SavedGameTime = 123.4f;
    s.SavedMelee = true;
    s.switchState = {true, false};
    s.name = "Dez \"one\"";
    s.precise = 0.1;
    s.counts = {};
    s.inner = {7, "x"};
    return s;
}

TEST(JsonRecord, WritesPrettyTextInDeclaredOrderAndReadsItBack) {
    // Compared character by character: four spaces per level, an empty array on one line and no
    // newline after the last brace.
    const char* golden = R"({
    "SavedLevelIndex": -1,
    "SavedGameTime": 123.4,
    "SavedMelee": true,
    "switchState": [
        true,
        false
    ],
    "name": "Dez \"one\"",
    "precise": 0.1,
    "counts": [],
    "inner": {
        "a": 7,
        "b": "x"
    }
})";
    std::string text = WriteJsonRecord(Sample());
    EXPECT_EQ(text, golden);
    auto back = ReadJsonRecord<SaveLike>(text);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->SavedLevelIndex, -1);
    EXPECT_EQ(back->SavedGameTime, 123.4f);
    EXPECT_TRUE(back->SavedMelee);
    EXPECT_EQ(back->switchState, (std::vector<bool>{true, false}));
    EXPECT_EQ(back->name, "Dez \"one\"");
    EXPECT_EQ(back->precise, 0.1);
    EXPECT_EQ(back->inner.a, 7);
    // Writing the result again compares the whole record at once, including counts and inner.b,
    // which have no check of their own above.
    EXPECT_EQ(WriteJsonRecord(*back), text);
}

TEST(JsonRecord, FloatsUseTheShortestTextThatReadsBackTheSameFloat) {
    struct F {
        float v = 0;
        static constexpr auto Fields() { return std::tuple{JsonField("v", &F::v)}; }
    };
    struct Case {
        float value;
        const char* text;
    };
    // Whole numbers keep a ".0", and small ones go to exponent form with two digits. 16777216 is 2
    // to the 24th, where floats stop holding every integer.
    for (Case c : {Case{0.6f, "0.6"}, Case{3.0f, "3.0"}, Case{0.1f, "0.1"}, Case{-2.5f, "-2.5"},
                   Case{1e-7f, "1e-07"}, Case{16777216.0f, "16777216.0"}}) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(DumpJson(JsonFloat(c.value)), c.text);
        auto back = ReadJsonRecord<F>(WriteJsonRecord(F{c.value}));
        ASSERT_TRUE(back);
        // Compares the bits, which is stricter than ==: that would take 0.0 and -0.0 for equal.
        EXPECT_EQ(std::memcmp(&back->v, &c.value, sizeof(float)), 0);
    }
    // Here the text is left open and just the value must return. The last two are the largest
    // finite float and the smallest normal one.
    for (float odd : {0.3f, 123.456f, 1.0f / 3.0f, 3.4028235e38f, 1.17549435e-38f}) {
        auto back = ReadJsonRecord<F>(WriteJsonRecord(F{odd}));
        ASSERT_TRUE(back);
        EXPECT_EQ(back->v, odd);
    }
}

TEST(JsonRecord, ReadsLeniently) {
    struct Case {
        const char* what;
        const char* text;
        bool record;
        int level;
        float time;
        std::vector<bool> switches;
    };
    const std::vector<bool> none;
    // Two outcomes are told apart. Text that is not one complete JSON object gives no record,
    // while a value that does not fit its field leaves that field at its default and the rest is
    // still read. An array counts as a whole: [true, 1] yields an empty list, not {true}. 1e39 is
    // valid JSON but lies above the float maximum of about 3.4e38.
    for (const Case& c : std::vector<Case>{
             {"empty object keeps defaults", "{}", true, 0, 0, none},
             {"any whitespace", " {\n\t\"SavedLevelIndex\" :3 }\r\n", true, 3, 0, none},
             {"unknown keys ignored", R"({"Extra": [1, {"x": 2}], "SavedLevelIndex": 4})", true, 4, 0, none},
             {"wrong type is missing", R"({"SavedLevelIndex": "4", "SavedGameTime": true})", true, 0, 0, none},
             {"float for an int is missing", R"({"SavedLevelIndex": 2.5})", true, 0, 0, none},
             {"int out of range is missing", R"({"SavedLevelIndex": 4294967296})", true, 0, 0, none},
             {"an int is a valid float", R"({"SavedGameTime": 12})", true, 0, 12, none},
             {"too big for a float is missing", R"({"SavedGameTime": 1e39})", true, 0, 0, none},
             {"array with a wrong element is missing", R"({"switchState": [true, 1]})", true, 0, 0, none},
             {"array kept", R"({"switchState": [false, true, true]})", true, 0, 0, {false, true, true}},
             {"null is missing", R"({"SavedLevelIndex": null, "switchState": null})", true, 0, 0, none},
             {"last duplicate wins", R"({"SavedLevelIndex": 1, "SavedLevelIndex": 2})", true, 2, 0, none},
             {"truncated text", R"({"SavedLevelIndex": 1, "SavedGa)", false, 0, 0, none},
             {"empty text", "", false, 0, 0, none},
             {"not an object", "[1, 2]", false, 0, 0, none},
             {"a bare number", "5", false, 0, 0, none},
             {"trailing garbage", "{} x", false, 0, 0, none},
             {"invalid utf-8", "{\"name\": \"\xff\"}", false, 0, 0, none},
         }) {
        SCOPED_TRACE(c.what);
        auto r = ReadJsonRecord<SaveLike>(c.text);
        ASSERT_EQ(static_cast<bool>(r), c.record);
        // The assertion above has already matched the outcome, so an empty result here was
        // expected and has no fields to compare.
        if (!r) continue;
        EXPECT_EQ(r->SavedLevelIndex, c.level);
        EXPECT_EQ(r->SavedGameTime, c.time);
        EXPECT_EQ(r->switchState, c.switches);
    }
}

TEST(JsonRecord, ANestedRecordOfTheWrongShapeIsMissingAndDeepNestingIsSafe) {
    // The bad value comes first, so reading SavedMelee shows that the reader goes on after it.
    auto r = ReadJsonRecord<SaveLike>(R"({"inner": [1], "SavedMelee": true})");
    ASSERT_TRUE(r);
    EXPECT_EQ(r->inner.a, 0);
    EXPECT_TRUE(r->SavedMelee);

    // The brackets balance, so this is valid JSON and a record must come back. A reader that
    // recursed once per level would need 100000 nested calls and could run out of stack.
    std::string deep = "{\"inner\": " + std::string(100000, '[') + std::string(100000, ']') + "}";
    r = ReadJsonRecord<SaveLike>(deep);
    ASSERT_TRUE(r);
    EXPECT_EQ(r->inner.a, 0);
}

TEST(JsonRecord, InvalidUtf8IsReplacedWhenWriting) {
    struct S {
        std::string s;
        static constexpr auto Fields() { return std::tuple{JsonField("s", &S::s)}; }
    };
    // The byte FF cannot occur in UTF-8 and is written as U+FFFD, the bytes EF BF BD. Without the
    // replacement the text could not be read back, since the reader refuses invalid UTF-8.
    std::string text = WriteJsonRecord(S{"a\xff"});
    auto back = ReadJsonRecord<S>(text);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->s, "a\xEF\xBF\xBD");
}

}  // namespace
