// The language tables: texts by key with their values filled, scene texts given by key, and a
// change of language that reaches every text at once.
#include <gtest/gtest.h>

#include "platform/Engine.h"
#include "platform/PrefsStore.h"
#include "platform/TextCatalogue.h"
#include "support/SceneFolder.h"

using namespace platform;

namespace {

// Both tables hold the same three keys. A `{}` takes the values in order and `{0}` or `{1}` takes
// one by its number, so a language can turn the order round. The dollar sign is plain text.
constexpr const char* kZh = R"({"money": "金钱: ${}", "pair": "{} 和 {}", "title": "商店"})";
constexpr const char* kEn = R"({"money": "Money: ${}", "pair": "{1} after {0}", "title": "Shop"})";

// The order matters: zh goes in first and so becomes the default. EXPECT is used because ASSERT
// returns without a value and cannot stand in a function that returns one.
TextCatalogue twoLanguages() {
    TextCatalogue texts;
    std::string error;
    EXPECT_TRUE(texts.addLanguage("zh", "texts/zh.json", kZh, error)) << error;
    EXPECT_TRUE(texts.addLanguage("en", "texts/en.json", kEn, error)) << error;
    return texts;
}

TEST(TextCatalogueTest, TextsOfTheChosenLanguageWithTheirValues) {
    TextCatalogue texts = twoLanguages();
    EXPECT_EQ(texts.language(), "zh") << "the first table is the default";
    EXPECT_EQ(texts.text("money", {"40"}), "金钱: $40");
    EXPECT_EQ(texts.text("pair", {"1"}), "1 和 {}") << "a mark without a value stays";
    EXPECT_EQ(texts.text("nothing"), "nothing") << "a missing key shows itself";

    // A refused language leaves the current one in place.
    EXPECT_FALSE(texts.setLanguage("fr"));
    EXPECT_EQ(texts.language(), "zh");
    ASSERT_TRUE(texts.setLanguage("en"));
    // `{1}` takes the second value, "2", and `{0}` the first, "1".
    EXPECT_EQ(texts.text("pair", {"1", "2"}), "2 after 1") << "numbered marks, in any order";
    // With one value given, `{0}` is filled and `{1}` stays as written.
    EXPECT_EQ(texts.text("pair", {"1"}), "{1} after 1");
    // Both tables have a title, so there is no file to name.
    EXPECT_EQ(texts.fileWithout("title"), "");
}

TEST(TextCatalogueTest, BadTablesAreRefusedInOneLine) {
    struct Case {
        const char* table;
        const char* error;
    };
    // The first two tables are wrong by themselves. The last two are lists of texts whose fault
    // shows only beside the zh table: one lacks a key, the other has one too many.
    const Case cases[] = {
        {R"(["Shop"])", "expected a JSON object of texts by key"},
        {R"({"title": 3})", "key \"title\": expected a text"},
        {R"({"money": "a", "pair": "b"})",
         "texts/en.json: key \"title\": missing (texts/zh.json has it)"},
        {R"({"money": "a", "pair": "b", "title": "c", "extra": "d"})",
         "texts/en.json: key \"extra\": not in texts/zh.json"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.table);
        TextCatalogue texts;
        std::string error;
        ASSERT_TRUE(texts.addLanguage("zh", "texts/zh.json", kZh, error));
        // The keys are compared only if the table was accepted; otherwise the error from adding it
        // is the one to check.
        if (texts.addLanguage("en", "texts/en.json", c.table, error)) texts.checkSameKeys(error);
        EXPECT_EQ(error, c.error);
    }
    TextCatalogue texts = twoLanguages();
    std::string error;
    // The language code is what may not repeat: another file name does not make it a new language.
    EXPECT_FALSE(texts.addLanguage("en", "texts/again.json", kEn, error));
    EXPECT_EQ(error, "language \"en\" is listed twice");
}

struct KeyedScene : ::testing::Test {
    // Writes a whole small game, then loads its scene. Returns the error, empty when all went
    // well. zh is listed first, so it is the language at the start and the table the other is
    // measured against.
    std::string load(const std::string& zh, const std::string& en, const nlohmann::json& scene) {
        folder.write("build.json", R"({"scenes": [{"name": "Game", "file": "scenes/game.json"}],
            "languages": [{"code": "zh", "file": "texts/zh.json"},
                          {"code": "en", "file": "texts/en.json"}]})");
        folder.write("texts/zh.json", zh);
        folder.write("texts/en.json", en);
        folder.write("scenes/game.json", scene.dump());
        return folder.load(engine, "Game");
    }
    Engine engine;
    testsupport::SceneFolder folder{"texts"};
};

TEST_F(KeyedScene, SceneTextsByKeyFollowTheLanguageAtOnce) {
    // Covers each way to hold a text: a key alone, a key with values, a plain text without a key,
    // and a template.
    const auto scene = nlohmann::json::parse(R"({"objects": [
        {"name": "Title", "text": {"key": "title"}},
        {"name": "Money", "text": {"key": "money", "values": ["0"]}},
        {"name": "Plain", "text": {"text": "$5"}}],
      "templates": [{"name": "Label", "text": {"key": "title"}}]})");
    // Stops the test on an error, since the objects looked up below are used without a null check.
    ASSERT_EQ(load(kZh, kEn, scene), "");
    GameObject& money = *engine.findByName("Money");
    EXPECT_EQ(engine.findByName("Title")->text->text, "商店");
    EXPECT_EQ(money.text->text, "金钱: $0");

    // show() ties the text to its key and the new value, so the change of language can fill the
    // English text with 12. A finished string would have nothing to translate from.
    engine.texts().show(*money.text, "money", {"12"});  // as the code writes an amount
    ASSERT_TRUE(engine.setLanguage("en"));
    EXPECT_EQ(engine.findByName("Title")->text->text, "Shop");
    EXPECT_EQ(money.text->text, "Money: $12") << "a text the code wrote follows too";
    EXPECT_EQ(engine.findByName("Plain")->text->text, "$5");
    // The template changes too, not just the objects standing in the scene.
    EXPECT_EQ(engine.findTemplate("Label")->text->text, "Shop");
    EXPECT_FALSE(engine.setLanguage("fr"));
    EXPECT_EQ(engine.findByName("Title")->text->text, "Shop");
}

TEST_F(KeyedScene, BadKeysAreRefusedNamingFileObjectAndField) {
    struct Case {
        const char* text;
        const char* error;
    };
    const Case cases[] = {
        {R"({"key": "lost"})",
         "scenes/game.json: object \"T\", field \"text.key\": no text \"lost\" in texts/zh.json"},
        {R"({"key": "title", "text": "Shop"})",
         "scenes/game.json: object \"T\", field \"text.key\": give a key or a text, not both"},
        {R"({"text": "Shop", "values": ["1"]})",
         "scenes/game.json: object \"T\", field \"text.values\": only a text with a key has "
         "values"},
        {R"({"key": "money", "values": [1]})",
         "scenes/game.json: object \"T\", field \"text.values\": expected a list of texts"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // A new engine and folder for each case, so a refused load leaves nothing behind for the
        // next. Only zh is listed, so no mismatch between tables can hide the scene's error.
        Engine fresh;
        testsupport::SceneFolder own{"texts"};
        own.write("build.json", R"({"scenes": [{"name": "Game", "file": "scenes/game.json"}],
            "languages": [{"code": "zh", "file": "texts/zh.json"}]})");
        own.write("texts/zh.json", kZh);
        // The case becomes the text of one object, as in {"name": "T", "text": {"key": "lost"}}.
        own.write("scenes/game.json",
                  R"({"objects": [{"name": "T", "text": )" + std::string(c.text) + "}]}");
        EXPECT_EQ(own.load(fresh, "Game"), c.error);
    }
    // The scene is empty, so the load is refused for the tables alone: a key missing from one
    // language is an error even where no object uses it.
    const std::string onlyZh = R"({"money": "a", "pair": "b", "title": "c", "lost": "d"})";
    EXPECT_EQ(load(onlyZh, kEn, nlohmann::json::parse(R"({"objects": []})")),
              "texts/en.json: key \"lost\": missing (texts/zh.json has it)");
}

}  // namespace
