// Scene loading, persistence, templates, scene-file errors and the content validator.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/core/SceneFile.h"
#include "tests/support/Recorder.h"
#include "tests/support/TestWorld.h"

namespace vz::test {
namespace {

// Checks how a World loads, replaces and validates scenes, from the text of a scene file to live
// objects. The fixture's tests share one kind of World on the fixture content, while the tests
// that need odd files write a content folder of their own and open a World on it. A load asked for
// with LoadScene takes effect in a later Step, LoadSceneNow acts within the call, and the file
// checks go through ParseText and then CheckDocument or BuildScene. Results are read back from the
// active scene, from Find, from the log and from the Journal in which Recorder components note
// their calls.
class SceneTest : public ::testing::Test {
  protected:
    // The Journal outlives a single test, so entries left by an earlier one would spoil the counts
    // below. SetUp runs after the members are built, so whatever building the world noted is
    // dropped too.
    void SetUp() override { Journal().clear(); }
    // Declared before the world, so it is built first and destroyed last, and covers both the
    // world's construction and its teardown.
    QuietLog quiet;
    World world{FixtureOptions()};
};

TEST_F(SceneTest, LoadBuildsTheSceneWithTemplatesReferencesAndBindings) {
    std::vector<std::string> loaded;
    // Added before the load, since the test expects the hook to hear of "First", exactly once.
    world.AddSceneLoadedHook([&](const SceneInfo& s) { loaded.push_back(s.name); });
    ASSERT_TRUE(world.LoadSceneNow("First"));
    EXPECT_EQ(world.activeScene().buildIndex, 0);
    EXPECT_EQ(loaded, std::vector<std::string>{"First"});
    // The inactive object was built but not woken.
    EXPECT_EQ(std::count(Journal().begin(), Journal().end(), "hidden.Awake"), 0);
    EXPECT_EQ(std::count(Journal().begin(), Journal().end(), "first.Awake"), 1);

    // The rest follows one placed template: its tag and position, then a reference between its
    // objects, then an event binding.
    GameObject* pair = world.Find("Pair A");
    ASSERT_NE(pair, nullptr);
    EXPECT_EQ(pair->tag(), "Pair");
    EXPECT_EQ(pair->transform().localPosition(), glm::vec3(1, 2, 0));
    auto* rec = pair->GetComponent<Recorder>();
    ASSERT_NE(rec->partner, nullptr);
    EXPECT_EQ(rec->partner->name(), "Right");
    // The 2 is the argument written in the binding. Finding it in the partner's count shows that
    // target, operation and argument all came through.
    rec->Poke();  // bound in the template: Right.Count(2)
    EXPECT_EQ(rec->partner->GetComponent<Recorder>()->count, 2);
}

// Two loads are made because an object could survive the first and still be lost in the second,
// for instance if the mark were dropped after one use.
TEST_F(SceneTest, PersistentObjectsSurviveTwoLoadsOthersAreReplaced) {
    ASSERT_TRUE(world.LoadSceneNow("First"));
    GameObject* keeper = world.CreateObject("Keeper");
    keeper->AddComponent<Recorder>()->label = "keeper";
    // Placed under an object of the scene on purpose: left there, it would go away together with
    // "Pair A".
    GameObject* child = world.CreateObject("Carried", &world.Find("Pair A")->transform());
    child->DontDestroyOnLoad();  // detached from its parent and kept
    keeper->DontDestroyOnLoad();
    world.Step(1 / 60.f);

    // LoadScene only accepts the request; the switch happens in the Step that follows, so the
    // checks come after it.
    ASSERT_TRUE(world.LoadScene("Second"));
    world.Step(1 / 60.f);
    EXPECT_EQ(world.activeScene().name, "Second");
    EXPECT_EQ(world.Find("Pair A"), nullptr);
    // Compares pointers, not names, so an object destroyed and built again under the same name
    // would fail here.
    EXPECT_EQ(world.Find("Keeper"), keeper);
    EXPECT_EQ(world.Find("Carried"), child);
    EXPECT_EQ(child->transform().parent(), nullptr);

    ASSERT_TRUE(world.LoadScene(0));  // reload by build index
    world.Step(1 / 60.f);
    EXPECT_EQ(world.activeScene().name, "First");
    EXPECT_EQ(world.Find("Keeper"), keeper);
    EXPECT_EQ(std::count(Journal().begin(), Journal().end(), "keeper.OnDestroy"), 0);
    // One "Pair" after the reload: the scene built its own again and no earlier copy was left
    // behind.
    EXPECT_EQ(world.FindAllWithTag("Pair").size(), 1u);
}

// The hold is a callback the world asks, so changing the captured flag is enough to lift it.
TEST_F(SceneTest, AHeldSceneLoadWaitsForTheHoldToEndWhileLoadingNowDoesNot) {
    bool held = true;
    world.HoldSceneLoads([&] { return held; });
    ASSERT_TRUE(world.LoadSceneNow("First"));
    // Returns true although the load is held: the request is accepted and kept, not refused.
    ASSERT_TRUE(world.LoadScene("Second"));
    // Steps twice, so that a hold which delays a load by just one step does not pass.
    world.Step(1 / 60.f);
    world.Step(1 / 60.f);
    EXPECT_EQ(world.activeScene().name, "First");
    EXPECT_NE(world.Find("Pair A"), nullptr);
    held = false;
    // The waiting request goes through in the first step after the hold ends, without being asked
    // for again.
    world.Step(1 / 60.f);
    EXPECT_EQ(world.activeScene().name, "Second");
}

// Covers both ways to ask, by name and by build index. A refusal shows at once in the returned
// false, and the step afterwards proves that nothing was queued.
TEST_F(SceneTest, UnknownSceneIsLoggedAndTheCurrentSceneGoesOn) {
    ASSERT_TRUE(world.LoadSceneNow("First"));
    EXPECT_FALSE(world.LoadScene("Nowhere"));
    EXPECT_FALSE(world.LoadScene(7));
    world.Step(1 / 60.f);
    EXPECT_EQ(world.activeScene().name, "First");
    // The name alone could stay while the objects went, so an object of the scene is looked up as
    // well.
    EXPECT_NE(world.Find("Recorder"), nullptr);
    EXPECT_TRUE(Log::Contains("scene \"Nowhere\" is not in the build; staying in \"First\""));
}

TEST(SceneLoadTest, ASceneFileBrokenOnDiskIsLoggedAndTheCurrentSceneGoesOn) {
    QuietLog quiet;
    namespace fs = std::filesystem;
    // The process id in the folder name keeps test runs going on at the same time out of each
    // other's files.
    const fs::path dir = fs::temp_directory_path() / ("vz-broken-" + std::to_string(::getpid()));
    fs::create_directories(dir / "Scenes");
    // "Gone" is listed but gets no file, and "Broken" gets a text that ends in the middle of a
    // value, so one load fails at reading and the other at parsing.
    std::ofstream(dir / "Scenes/build.json") << R"({"scenes": ["Good", "Broken", "Gone"]})";
    std::ofstream(dir / "Scenes/Good.json") << R"({"objects": [{"name": "Still Here"}]})";
    std::ofstream(dir / "Scenes/Broken.json") << R"({"objects": [{"name": )";
    WorldOptions options;
    options.contentDir = dir.string();
    World world(options);
    ASSERT_TRUE(world.LoadSceneNow("Good"));
    for (const char* next : {"Broken", "Gone"}) {
        // Both names are in the build list, so the failure lies in the file. The test judges by
        // the world after the step and leaves the returned value alone.
        world.LoadScene(next);
        world.Step(1 / 60.f);
        EXPECT_EQ(world.activeScene().name, "Good");
        EXPECT_NE(world.Find("Still Here"), nullptr);
    }
    // The expected text stops at "column", so the check does not hang on the exact place the
    // parser reports.
    EXPECT_TRUE(Log::Contains("Scenes/Broken.json: line 1, column"));
    EXPECT_TRUE(Log::Contains("scene \"Gone\" cannot be loaded: Scenes/Gone.json: cannot be read"));
    fs::remove_all(dir);
}

TEST(SceneLoadTest, ABuildEntryCanPlayAnotherScenesFileUnderItsOwnName) {
    QuietLog quiet;
    namespace fs = std::filesystem;
    const fs::path dir = fs::temp_directory_path() / ("vz-alias-" + std::to_string(::getpid()));
    fs::create_directories(dir / "Scenes");
    // Eight entries, of which three are well formed: "Start", "Again" and "Lost". The others lack
    // a file, are a number, or have an empty name or file, and each is left out of the list
    // without stopping the rest.
    std::ofstream(dir / "Scenes/build.json") << R"({"scenes": ["Start",
        {"name": "Again", "file": "Start"}, {"name": "Odd"}, 7, {"name": "Lost", "file": "Gone"},
        "", {"name": "", "file": "Start"}, {"name": "Blank", "file": ""}]})";
    std::ofstream(dir / "Scenes/Start.json") << R"({"objects": [{"name": "Shelf"}]})";
    WorldOptions options;
    options.contentDir = dir.string();
    World world(options);
    // "Lost" stays in the list although its file is missing: the list is judged by the form of its
    // entries, and the missing file is found by ValidateContent below.
    EXPECT_EQ(world.buildList(), (std::vector<std::string>{"Start", "Again", "Lost"}));
    EXPECT_TRUE(
        Log::Contains("Scenes/build.json: a scene is a name or {\"name\": ..., \"file\": ...}, not "
                      "{\"name\":\"Odd\"}"));
    EXPECT_TRUE(Log::Contains("a scene is a name or {\"name\": ..., \"file\": ...}, not \"\""));
    // The keys come out as "file" then "name", the other way round from the file above, because
    // nlohmann::json keeps an object's keys sorted.
    EXPECT_TRUE(Log::Contains(", not {\"file\":\"\",\"name\":\"Blank\"}"));
    ASSERT_TRUE(world.LoadSceneNow("Again"));
    EXPECT_EQ(world.activeScene().name, "Again");
    // The index is that of the entry "Again", not 0, which belongs to "Start", whose file it
    // plays.
    EXPECT_EQ(world.activeScene().buildIndex, 1);
    EXPECT_NE(world.Find("Shelf"), nullptr);
    const auto errors = SceneFile::ValidateContent(world);
    // Compares the whole list, so the entries already refused at load must not be reported a
    // second time here.
    EXPECT_EQ(errors, (std::vector<std::string>{
                          "Scenes/build.json: the scene \"Lost\" has no file Scenes/Gone.json"}));
    fs::remove_all(dir);
}

TEST_F(SceneTest, BrokenSceneFilesGiveOneClearMessageNamingFileAndPlace) {
    struct Case {
        std::string text;
        // A part of the first message, not the whole of it, so a case may leave out the file name
        // or the end.
        const char* expected;
    };
    // In the first case the parser stops at the brace after the stray comma, the 27th character of
    // the line. Among the numbers, 1e400 does not fit a double and fails in parsing, with a line
    // and column, while 1e39 does fit and is refused later by the document check, which names the
    // object and field.
    const Case cases[] = {
        {R"({"objects": [{"name": "A",}]})", "t.json: line 1, column 27"},
        {R"({"objects": [{"name": "A", "components": [{"type": "Nope"}]}]})",
         "t.json: objects[0] \"A\".components[0]: unknown component type \"Nope\""},
        {R"({"objects": [{"name": "A", "components": [{"type": "Recorder", "lable": "x"}]}]})",
         "t.json: objects[0] \"A\".components[0] (Recorder): unknown field \"lable\""},
        {R"({"objects": [{"name": "A", "components": [{"type": "Recorder", "count": "two"}]}]})",
         "t.json: objects[0] \"A\".components[0] (Recorder).count: expected a whole number, found "
         "\"two\""},
        {R"({"objects": [{"name": "A", "components": [{"type": "Recorder", "partner": "#ghost"}]}]})",
         "(Recorder).partner: unknown id \"ghost\""},
        {R"({"objects": [{"name": "A", "components": [{"type": "Recorder", "peer": "#b"}]}, {"name": "B", "id": "b"}]})",
         "(Recorder).peer: \"#b\" (\"B\") has no Recorder"},
        {R"({"objects": [{"name": "A", "id": "a", "components": [{"type": "Recorder", "onPoke": [{"target": "#a", "op": "Jump"}]}]}]})",
         "(Recorder).onPoke[0]: no component of \"A\" has the operation \"Jump\""},
        {R"({"objects": [{"name": "A", "id": "a", "components": [{"type": "Recorder", "onPoke": [{"target": "#a", "op": "Count", "arg": "x"}]}]}]})",
         "(Recorder).onPoke[0]: \"Count\" takes a int, not \"x\""},
        {R"({"objects": [{"name": "A", "positon": [0, 0, 0]}]})",
         "objects[0] \"A\": unknown key \"positon\""},
        {R"({"objects": [{"template": "Prefabs/Missing"}]})",
         "objects[0]: missing template \"Prefabs/Missing\""},
        {R"({"objects": [{"name": "A", "size": [1, 2]}]})", "\"size\" needs \"rect\": true"},
        {R"({"objects": [{"template": "Prefabs/Pair", "overrides": [{"object": "Left"}]}]})",
         "t.json: objects[0].overrides[0] \"Left\": the template \"Prefabs/Pair\" has no object "
         "\"Left\""},
        {R"({"objects": [{"template": "Prefabs/Pair", "overrides": [{"object": "Right", "components": [{"type": "Image"}]}]}]})",
         "t.json: objects[0].overrides[0] \"Right\".components[0]: \"Right\" has no Image to "
         "override"},
        {R"({"objects": [{"template": "Prefabs/Pair", "overrides": [{"object": "Right", "components": [{"type": "Recorder", "lable": "x"}]}]}]})",
         "t.json: objects[0].overrides[0] \"Right\".components[0] (Recorder): unknown field "
         "\"lable\""},
        {R"({"objects": [{"template": "Prefabs/Rack", "overrides": [{"object": "Row/Right", "components": [{"type": "Recorder", "count": "two"}]}]}]})",
         "t.json: objects[0].overrides[0] \"Row/Right\".components[0] (Recorder).count: expected "
         "a whole number, found \"two\""},
        // Values in an override speak the placing file's ids; the template's own stay inside it.
        {R"({"objects": [{"template": "Prefabs/Pair", "overrides": [{"object": "Right", "components": [{"type": "Recorder", "partner": "#right"}]}]}]})",
         "t.json: objects[0].overrides[0] \"Right\".components[0] (Recorder).partner: unknown id "
         "\"right\""},
        {R"({"objects": [{"template": "Prefabs/Rack", "overrides": [{"components": [{"type": "Image", "sprite": "Pictures/Nope"}]}]}]})",
         "t.json: objects[0].overrides[0].components[0] (Image).sprite: missing sprite "
         "\"Pictures/Nope\""},
        {R"({"objects": [{"name": "A", "overrides": []}]})",
         "objects[0] \"A\": \"overrides\" belongs to a placed template"},
        // Values no check foresaw: out of every range, or of the wrong kind where a text goes.
        {R"({"objects": [{"name": "A", "position": [1e400, 0, 0]}]})",
         "t.json: line 1, column 45: number overflow parsing '1e400'"},
        {R"({"objects": [{"name": "A", "position": [1e39, 0, 0]}]})",
         "objects[0] \"A\".position: the number 1e+39 is out of range"},
        {R"({"objects": [{"name": "A", "components": [{"type": "Recorder", "count": 3000000000}]}]})",
         "(Recorder).count: the number 3000000000 is out of range"},
        {R"({"objects": [{"name": true}]})", "t.json: objects[0]: \"name\" must be a text"},
        // Values at the far ends of what content may ask for.
        {R"({"objects": [{"name": "A", "position": [100001, 0, 0]}]})",
         "objects[0] \"A\".position: the number 100001 is out of range"},
        {R"({"objects": [{"name": "A", "components": [{"type": "Recorder", "count": -100001}]}]})",
         "(Recorder).count: the number -100001 is out of range"},
        {R"({"objects": [{"name": "A", "components": [{"type": "ParticleSystem", "maxParticles": 100000}]}]})",
         "(ParticleSystem).maxParticles: 100000 is outside 0 to 2000"},
        {R"({"objects": [{"name": "A", "components": [{"type": "ParticleSystem", "rateOverTime": -1}]}]})",
         "(ParticleSystem).rateOverTime: -1 is outside 0 to 2000"},
        {R"({"objects": [{"name": "A", "rect": true, "components": [{"type": "Text", "fontSize": 0}]}]})",
         "(Text).fontSize: 0 is outside 1 to 1024"},
        {R"({"objects": [{"name": "A", "rect": true, "components": [{"type": "Text", "text": ")" +
             std::string(5000, 'x') + R"("}]}]})",
         "(Text).text: a text of 5000 bytes is longer than the 4096 content may give"},
        {R"({"objects": [{"name": "A", "components": [{"type": "EdgeCollider2D", "points": [)" +
             [] {
                 // One point to start with and 10000 more make 10001, one past the limit. The
                 // lambda is called where it stands, so the long text can be built inside the
                 // table.
                 std::string points = "[0, 0]";
                 for (int i = 0; i < 10000; ++i) points += ", [1, 1]";
                 return points;
             }() +
             "]}]}]}",
         "(EdgeCollider2D).points: a list of 10001 entries is longer than the 10000"},
        {R"({"objects": [{"name": "A", "name": "B"}]})",
         "t.json: the key \"name\" is given twice in objects"},
        {std::string(600, '[') + std::string(600, ']'),
         "t.json: values nest deeper than 512 levels"},
        {R"({"objects": [{"name": [], "children": [{"name": {}}]}, {"name": "B"}]})",
         "t.json: objects[0]: \"name\" must be a text"},
        {R"({"objects": [{"name": "A", "components": [{"type": "Recorder", "onPoke": [{"target": "", "op": "Count"}]}]}]})",
         "(Recorder).onPoke[0]: a reference is written \"#id\""},
    };
    // All cases use the same world, so anything a single check left behind would show in the
    // object count after the loop.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        nlohmann::json doc;
        std::string error;
        std::vector<std::string> errors;
        // A text that fails to parse gives one error and no document to check, so the two sources
        // of messages never mix within a case.
        if (!SceneFile::ParseText(c.text, "t.json", doc, error))
            errors = {error};
        else
            errors = SceneFile::CheckDocument(world, doc, "t.json");
        // Leaves the test when there is no message, because errors[0] is read below. The errors[1]
        // in the next check is evaluated only when that check fails, and then there are at least
        // three.
        ASSERT_GE(errors.size(), 1u);
        // One message, or one for each object that repeats the mistake.
        EXPECT_LE(errors.size(), 2u) << errors[1];
        EXPECT_NE(errors[0].find(c.expected), std::string::npos) << errors[0];
    }
    EXPECT_EQ(world.objectCount(), 0u);  // checking leaves nothing behind
    EXPECT_TRUE(Journal().empty());      // and wakes nothing
}

TEST(SceneLoadTest, TemplateCyclesAndEndlessNestingAreRefusedNamingTheChain) {
    QuietLog quiet;
    namespace fs = std::filesystem;
    const fs::path dir = fs::temp_directory_path() / ("vz-cycles-" + std::to_string(::getpid()));
    fs::create_directories(dir / "Scenes");
    fs::create_directories(dir / "Prefabs");
    // "Self" places itself as a child, while "A" and "B" place each other as their root object, so
    // both a direct and an indirect loop are covered.
    std::ofstream(dir / "Prefabs/Self.json") << R"({"object": {"name": "S", "children": [
        {"template": "Prefabs/Self"}]}})";
    std::ofstream(dir / "Prefabs/A.json") << R"({"object": {"template": "Prefabs/B"}})";
    std::ofstream(dir / "Prefabs/B.json") << R"({"object": {"template": "Prefabs/A"}})";
    // Each level adds an object and an array, so 200 levels nest 400 deep. With the innermost
    // object and the scene's own two levels that makes 403, under the 512 a file may have, so the
    // file parses and the limit of 64 objects is the one that is met.
    std::string deep;
    // As deep as a file's values may nest, which is far deeper than objects may.
    for (int i = 0; i < 200; ++i) deep += R"({"name": "D", "children": [)";
    deep += "{}";
    for (int i = 0; i < 200; ++i) deep += "]}";
    std::ofstream(dir / "Scenes/build.json") << R"({"scenes": ["Loops", "Deep"]})";
    std::ofstream(dir / "Scenes/Loops.json")
        << R"({"objects": [{"template": "Prefabs/Self"}, {"template": "Prefabs/A"}]})";
    std::ofstream(dir / "Scenes/Deep.json") << R"({"objects": [)" << deep << "]}";
    WorldOptions options;
    options.contentDir = dir.string();
    World world(options);

    const std::vector<std::string> errors = SceneFile::ValidateContent(world);
    // Looks for a part of any message, so the test depends neither on the order of the errors nor
    // on how many there are.
    auto has = [&](const std::string& text) {
        return std::any_of(errors.begin(), errors.end(),
                           [&](const std::string& e) { return e.find(text) != std::string::npos; });
    };
    EXPECT_TRUE(
        has("Prefabs/Self.json: object \"S\".children[0]: the template \"Prefabs/Self\" "
            "places itself: Scenes/Loops.json -> Prefabs/Self.json -> Prefabs/Self.json"));
    EXPECT_TRUE(
        has("Prefabs/B.json: object: the template \"Prefabs/A\" places itself: "
            "Scenes/Loops.json -> Prefabs/A.json -> Prefabs/B.json -> Prefabs/A.json"));
    EXPECT_TRUE(has("Scenes/Deep.json: objects[0] \"D\"") &&
                has("objects nest deeper than 64 levels"));
    EXPECT_EQ(world.objectCount(), 0u);

    // Loading is more lenient than validating: the same faults that are errors above still give a
    // playable scene here.
    ASSERT_TRUE(world.LoadSceneNow("Loops"));
    world.Step(1 / 60.f);
    EXPECT_NE(world.Find("S"), nullptr);  // the copy is built up to the place that loops
    ASSERT_TRUE(world.LoadSceneNow("Deep"));
    world.Step(1 / 60.f);
    // Of the chain of 201 nested objects the first 64 are built and the rest are cut off. The
    // exact count also shows that the objects of "Loops" are gone.
    EXPECT_EQ(world.objectCount(), 64u);
    fs::remove_all(dir);
}

// Templates placing templates multiply: two files of 150 lines each would make 22650 objects.
TEST(SceneLoadTest, AScenesObjectsAreCountedThroughItsTemplates) {
    QuietLog quiet;
    namespace fs = std::filesystem;
    const fs::path dir = fs::temp_directory_path() / ("vz-many-" + std::to_string(::getpid()));
    fs::create_directories(dir / "Scenes");
    fs::create_directories(dir / "Prefabs");
    // Writes the child once and then 149 times after a comma, which gives 150 entries with no
    // comma at the end.
    const auto children = [](const std::string& child) {
        std::string list = child;
        for (int i = 1; i < 150; ++i) list += ", " + child;
        return list;
    };
    std::ofstream(dir / "Prefabs/Row.json") << R"({"object": {"name": "Row", "children": [)"
                                            << children(R"({"name": "Cell"})") << "]}}";
    std::ofstream(dir / "Prefabs/Grid.json") << R"({"object": {"name": "Grid", "children": [)"
                                             << children(R"({"template": "Prefabs/Row"})") << "]}}";
    std::ofstream(dir / "Scenes/build.json") << R"({"scenes": ["Many"]})";
    std::ofstream(dir / "Scenes/Many.json") << R"({"objects": [{"template": "Prefabs/Grid"}]})";
    WorldOptions options;
    options.contentDir = dir.string();
    World world(options);
    ASSERT_TRUE(world.LoadSceneNow("Many"));
    // The grid is one object and a full row is 151, so 132 rows bring the count to 19933. The 67
    // left go to row 133 and its cells 0 to 65, which is why the message names children[66].
    EXPECT_EQ(world.objectCount(), 20000u);
    // Named once, where the count ran out (the 20001st object is a cell of the 133rd row).
    EXPECT_TRUE(
        Log::Contains("Prefabs/Row.json: object \"Row\".children[66] \"Cell\": more than 20000 "
                      "objects in one scene"));
    fs::remove_all(dir);
}

TEST_F(SceneTest, OverridesChangeOnlyTheCopyTheyArePlacedWith) {
    // The scene's "right" is not the nested Pair's own "right": each file keeps its ids.
    const char* text = R"({"objects": [
        {"name": "Target", "id": "right"},
        {"template": "Prefabs/Rack", "name": "Changed", "overrides": [
            {"object": "Row/Right", "name": "Renamed", "position": [0, 3, 0],
             "components": [{"type": "Recorder", "label": "changed", "count": 5,
                             "partner": "#right"}]}]},
        {"template": "Prefabs/Rack", "name": "Plain"}]})";
    nlohmann::json doc;
    std::string error;
    ASSERT_TRUE(SceneFile::ParseText(text, "t.json", doc, error)) << error;
    // Collects the errors of the build under the name "t.json", so they can be checked as a list
    // afterwards.
    LoadContext ctx(world, "t.json");
    // Waking is held back while the objects are built, and each root is then woken by hand. A
    // component's Awake therefore finds the overrides and references already in place.
    world.SuspendWake();
    const std::vector<GameObject*> made = SceneFile::BuildScene(doc, ctx);
    world.ResumeWake();
    EXPECT_EQ(ctx.errors, std::vector<std::string>{});
    // Stops here on a wrong count, since made[0] to made[2] are used below.
    ASSERT_EQ(made.size(), 3u);
    for (GameObject* g : made) world.Awaken(*g);

    // The override addresses the object by its name in the template, "Row/Right", but afterwards
    // it is found under its new name.
    Transform* changed = made[1]->transform().Find("Row/Renamed");
    ASSERT_NE(changed, nullptr);
    EXPECT_EQ(changed->localPosition(), glm::vec3(0, 3, 0));
    const auto* rec = changed->gameObject().GetComponent<Recorder>();
    EXPECT_EQ(rec->label, "changed");
    EXPECT_EQ(rec->count, 5);
    // "#right" in the override means the scene's "Target", made[0], and not the object with the
    // same id inside the template.
    EXPECT_EQ(rec->partner, made[0]);
    // The template's own reference still finds its own child.
    EXPECT_EQ(made[1]->transform().Find("Row")->gameObject().GetComponent<Recorder>()->partner,
              &changed->gameObject());
    // The entry carries the overridden label, so the label was set before Awake ran, and Awake ran
    // once.
    EXPECT_EQ(std::count(Journal().begin(), Journal().end(), "changed.Awake"), 1);

    // The second copy is built after the changed one and still has the template's values, which
    // shows that overrides are not written back into the shared template.
    Transform* plain = made[2]->transform().Find("Row/Right");
    ASSERT_NE(plain, nullptr);
    rec = plain->gameObject().GetComponent<Recorder>();
    EXPECT_EQ(rec->label, "right");
    EXPECT_EQ(rec->count, 0);
    EXPECT_EQ(rec->partner, nullptr);
    EXPECT_EQ(plain->localPosition(), glm::vec3(0));
}

// A field set to an object, a component or a transform reads as empty once its target is gone,
// where a pointer would dangle; destroying a component leaves references to its object alone.
TEST_F(SceneTest, ReferenceFieldsReadEmptyOnceTheirTargetIsDestroyed) {
    // The three fields cover three kinds of target: "#b" is an object, "#rb" a component with an
    // id of its own, and "#c" an object taken by its transform.
    Template tmpl;
    std::string error;
    ASSERT_TRUE(SceneFile::ParseText(R"({"object": {"name": "A", "components": [
        {"type": "Recorder", "partner": "#b", "peer": "#rb", "anchor": "#c"}], "children": [
        {"name": "B", "id": "b", "components": [{"type": "Recorder", "id": "rb"}]},
        {"name": "C", "id": "c"}]}})",
                                     "t.json", tmpl.root, error))
        << error;
    auto* a = world.Instantiate(tmpl)->GetComponent<Recorder>();
    GameObject* b = world.Find("B");
    ASSERT_EQ(a->partner.Get(), b);
    ASSERT_EQ(a->peer.Get(), b->GetComponent<Recorder>());
    ASSERT_EQ(a->anchor.Get(), &world.Find("C")->transform());

    // Destroys just the component on "B". The step lets the destruction finish before the
    // references are read.
    Object::Destroy(a->peer.Get());
    world.Step(1.0f / 60.0f);
    EXPECT_FALSE(a->peer);
    // "partner" refers to the object and not to its Recorder, so it still holds.
    EXPECT_EQ(a->partner.Get(), b);

    // "A" itself is kept alive, so its fields can still be read after both targets are gone.
    Object::Destroy(b);
    Object::Destroy(world.Find("C"));
    world.Step(1.0f / 60.0f);
    EXPECT_FALSE(a->partner);
    EXPECT_FALSE(a->anchor);
}

TEST_F(SceneTest, TemplatesInstantiateWokenAndTraced) {
    GameObject* a = world.Instantiate("Prefabs/Pair");
    ASSERT_NE(a, nullptr);
    // No step comes between, so Awake has to run within Instantiate itself.
    EXPECT_EQ(std::count(Journal().begin(), Journal().end(), "pair.Awake"), 1);
    // Asked for twice on purpose: both calls return null, and the second must not add another line
    // to the log.
    EXPECT_EQ(world.Instantiate("Prefabs/Nothing"), nullptr);
    EXPECT_EQ(world.Instantiate("Prefabs/Nothing"), nullptr);
    // Each comparison adds 0 or 1, so this counts the lines that name the template.
    size_t missing = 0;
    for (const auto& l : Log::Lines())
        missing += l.text.find("Prefabs/Nothing") != std::string::npos;
    EXPECT_EQ(missing, 1u);  // logged once
}

TEST(ContentValidator, FixtureContentIsClean) {
    QuietLog quiet;
    World world(FixtureOptions());
    // Compared with an empty list instead of asking whether it is empty, so a failure prints the
    // messages.
    EXPECT_EQ(SceneFile::ValidateContent(world), std::vector<std::string>{});
}

// Every scene and template the game ships is checked here, so broken content cannot land.
TEST(ContentValidator, GameContentIsClean) {
    QuietLog quiet;
    World world;
    const auto errors = SceneFile::ValidateContent(world);
    // Adds one failure for each error and goes on, so a single run shows everything that is wrong
    // in the content.
    for (const auto& e : errors) ADD_FAILURE() << e;
}

}  // namespace
}  // namespace vz::test
