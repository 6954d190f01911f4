// Resources: reading resource.xml, counted preparation and release, the
// animations by time sensor and by precalculated animation, the errors of
// animations without a definition, and the undoing of a failed preparation.
#include "game_test_support.h"
#include "viewer/engine/base/progress.h"
#include "viewer/engine/base/xml_config.h"
#include "viewer/engine/extras/game/precalculated_animation.h"
#include "viewer/engine/extras/game/resources_3d.h"
#include "viewer/engine/x3d/nodes/x3d_time_nodes.h"

#include <gtest/gtest.h>

using namespace game_test;

namespace {

void ReadResource(T3DResource& resource, const std::string& file)
{
    TZidariConfig config;
    config.SetRootName("resource");
    config.SetURL(DataFile(file));
    resource.LoadFromFile(config);
}

const TVector3Single GravityUp{0, 1, 0};

}  // namespace

TEST(T3DResource, ReadsTheResourceFileWithDeprecatedFileNameFirst)
{
    TLogCapture log;
    TTestResource resource("Knight");
    ReadResource(resource, "resource.xml");
    EXPECT_EQ(resource.ModelURL(), "file://" + DataFile("sensors.wrl"));
    EXPECT_EQ(log.Occurrences("Reading from deprecated \"file_name\" attribute inside resource.xml. Use \"url\" "
                              "instead."),
              1u)
        << log.Text();
    EXPECT_FLOAT_EQ(resource.FallSpeed, 3.5f);
    EXPECT_FLOAT_EQ(resource.GrowSpeed, 5.0f);
    EXPECT_FALSE(resource.CastShadowVolumes);
    EXPECT_TRUE(resource.ReceiveShadowVolumes);
    EXPECT_FALSE(resource.AlwaysPrepared());
    EXPECT_EQ(resource.Idle->TimeSensor, "Idle");
    EXPECT_TRUE(resource.Idle->URL.empty());
    EXPECT_EQ(resource.Wave->URL, "file://" + DataFile("wave.tanim"));
    EXPECT_EQ(resource.Animations().size(), 3u);
    EXPECT_EQ(resource.PrepareCoreSteps(), 6);
}

TEST(T3DResource, TwoUsersLoadOnceAndTheSecondReleaseFrees)
{
    TTestResource resource("Knight");
    ReadResource(resource, "resource.xml");
    TLogCapture log;
    resource.Prepare(nullptr, GravityUp);
    ASSERT_TRUE(resource.Prepared());
    TZidariScene* model = resource.Model();
    ASSERT_NE(model, nullptr);
    resource.Prepare(nullptr, GravityUp);
    EXPECT_EQ(resource.Model(), model);
    EXPECT_EQ(resource.UsageCount(), 2u);
    EXPECT_EQ(log.Occurrences("Resource \"Knight\" becomes used, preparing"), 1u) << log.Text();

    // Both time-sensor animations play in the resource's one model.
    EXPECT_EQ(resource.Idle->Scene(0.5f, true), model);
    EXPECT_EQ(resource.Walk->Scene(0.5f, true), model);
    EXPECT_FLOAT_EQ(resource.Idle->Duration(), 2);
    EXPECT_FLOAT_EQ(resource.Walk->Duration(), 3);
    EXPECT_EQ(resource.Idle->TimeSensorNode()->NodeName, "Idle");
    // Played backwards after forwards from 0 to 2: 4 seconds.
    ASSERT_NE(resource.Wave->Animation(), nullptr);
    EXPECT_FLOAT_EQ(resource.Wave->Duration(), 4);
    EXPECT_EQ(resource.Wave->Scene(0, true), resource.Wave->Animation()->FirstScene());
    EXPECT_FALSE(resource.Wave->BoundingBox().IsEmpty());

    resource.Release();
    EXPECT_TRUE(resource.Prepared());
    EXPECT_EQ(resource.Model(), model);
    resource.Release();
    EXPECT_FALSE(resource.Prepared());
    EXPECT_EQ(resource.Model(), nullptr);
    EXPECT_EQ(resource.Wave->Animation(), nullptr);
    EXPECT_EQ(log.Occurrences("Resource \"Knight\" is no longer used, releasing"), 1u) << log.Text();
    // A release without a user changes nothing.
    resource.Release();
    EXPECT_EQ(resource.UsageCount(), 0u);
}

TEST(T3DResource, AnimationsWithoutDefinitionFailOnlyWhenRequired)
{
    TTestResource ghost("Ghost");
    ReadResource(ghost, "no_model.xml");
    try {
        ghost.Prepare(nullptr, GravityUp);
        ADD_FAILURE() << "prepared a time sensor without a model";
    } catch (const Exception& e) {
        EXPECT_EQ(e.Message(),
                  "Animation \"idle\" of resource \"Ghost\": time_sensor is defined, but 3D model url is "
                  "not defined (neither specific to this animation nor containing multiple animations)");
    }

    TTestResource required("R");
    try {
        required.Prepare(nullptr, GravityUp);
        ADD_FAILURE() << "prepared without definitions";
    } catch (const Exception& e) {
        EXPECT_EQ(e.Message(),
                  "No definition for required animation \"idle\" of resource \"R\". You have to define "
                  "url or time_sensor for this animation in appropriate resource.xml file");
    }

    // Undefined animations that are not required are skipped.
    TTestResource optional("O");
    optional.Idle->TimeSensor = "Idle";
    optional.SetModelURL(DataFile("sensors.wrl"));
    EXPECT_NO_THROW(optional.Prepare(nullptr, GravityUp));
    EXPECT_TRUE(optional.Prepared());
    EXPECT_EQ(optional.Walk->Scene(0, true), optional.Model());
    EXPECT_FLOAT_EQ(optional.Walk->Duration(), 0);
}

TEST(T3DResourceList, FailedPreparationIsUndoneAndTriedAgain)
{
    TTestResource good("Good");
    good.Idle->TimeSensor = "Idle";
    good.SetModelURL(DataFile("sensors.wrl"));
    TTestResource bad("Bad");
    bad.Idle->TimeSensor = "Missing";
    bad.SetModelURL(DataFile("sensors.wrl"));

    T3DResourceList list(false);
    list.Add(&good);
    list.Add(&bad);
    EXPECT_THROW(list.Prepare(nullptr, GravityUp, "level"), EX3DNotFound);
    for (T3DResource* resource : {static_cast<T3DResource*>(&good), static_cast<T3DResource*>(&bad)}) {
        EXPECT_EQ(resource->UsageCount(), 0u) << resource->Name();
        EXPECT_FALSE(resource->Prepared()) << resource->Name();
        EXPECT_EQ(resource->Model(), nullptr) << resource->Name();
    }
    EXPECT_FALSE(Progress().Active());

    bad.Idle->TimeSensor = "Walk";
    list.Prepare(nullptr, GravityUp, "level");
    EXPECT_TRUE(good.Prepared());
    EXPECT_TRUE(bad.Prepared());
    EXPECT_FLOAT_EQ(bad.Idle->Duration(), 3);
    list.Release();
    EXPECT_FALSE(good.Prepared());
    EXPECT_FALSE(bad.Prepared());
}

TEST(T3DResourceList, FindNameIsExactAndCaseSensitive)
{
    T3DResourceList list(true);
    list.Add(new TTestResource("Knight"));
    list.Add(new TTestResource("knight"));
    list.Add(new TTestResource("Knight"));
    EXPECT_EQ(list.FindName("Knight"), list.Items(0));
    EXPECT_EQ(list.FindName("knight"), list.Items(1));
    EXPECT_EQ(list.FindName("KNIGHT", true), nullptr);
    try {
        list.FindName("KNIGHT");
        ADD_FAILURE() << "found";
    } catch (const Exception& e) {
        EXPECT_EQ(e.Message(), "Not existing resource name \"KNIGHT\"");
    }
}

TEST(T3DResourceList, ResourceClassesCreateByTypeName)
{
    RegisterResourceClass(
        [](const std::string& name) -> std::unique_ptr<T3DResource> { return std::make_unique<TTestResource>(name); },
        "TestKind");
    ASSERT_EQ(ResourceClasses().count("TestKind"), 1u);
    std::unique_ptr<T3DResource> made = ResourceClasses()["TestKind"]("Made");
    EXPECT_EQ(made->Name(), "Made");
    ResourceClasses().erase("TestKind");
}
