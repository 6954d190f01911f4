#include "document/undo_manager.h"

#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

namespace {

// A document of named states whose data lives on the heap, so that a shallow copy
// would show as shared state.
class FakeDocument : public IPlUndoDocument {
public:
    FakeDocument() : m_lines(std::make_unique<std::vector<std::string>>()) { }
    explicit FakeDocument(const std::string& state) : FakeDocument() { m_lines->push_back(state); }

    IPlUndoDocument* NewDocument() const override
    {
        ++created;
        return new FakeDocument();
    }
    void CopyTo(IPlUndoDocument& target) const override
    {
        auto& other = static_cast<FakeDocument&>(target);
        *other.m_lines = *m_lines;
        other.modified = modified;
    }
    void Reset() override
    {
        m_lines->clear();
        modified = false;
    }
    void SetModified(bool value) override { modified = value; }

    void Set(const std::string& state)
    {
        m_lines->clear();
        m_lines->push_back(state);
    }
    std::vector<std::string>& Lines() { return *m_lines; }
    // The one state, or "" for a default document.
    std::string State() const { return m_lines->empty() ? std::string() : m_lines->back(); }

    bool modified = false;
    static inline int created = 0;

private:
    std::unique_ptr<std::vector<std::string>> m_lines;
};

std::string StateOf(const IPlUndoDocument* document)
{
    return document == nullptr ? "<null>" : static_cast<const FakeDocument*>(document)->State();
}

// The states of all snapshots, a default one shown as "_".
std::string Snapshots(const CPlUndoManager& undo)
{
    std::string text;
    for (int i = 0; i < undo.GetSnapshotCount(); ++i) {
        std::string state = StateOf(undo.GetSnapshot(i));
        if (i > 0)
            text += ',';
        text += state.empty() ? std::string("_") : state;
    }
    return text;
}

void Restore(FakeDocument& live, const IPlUndoDocument* snapshot)
{
    ASSERT_NE(snapshot, nullptr);
    snapshot->CopyTo(live);
}

TEST(UndoManagerTest, FollowsTheRecordUndoRedoExample)
{
    FakeDocument live("A");
    CPlUndoManager undo(live);
    undo.SetLimit(40);
    EXPECT_EQ(Snapshots(undo), "A");
    EXPECT_EQ(undo.GetIndex(), 0);
    EXPECT_FALSE(undo.CanUndo());
    EXPECT_FALSE(undo.CanRedo());

    struct Step {
        const char* action;
        const char* snapshots;
        int index;
        const char* live;
    } steps[] = {
        {"record B", "A,_", 1, "B"}, {"record C", "A,B,_", 2, "C"}, {"undo", "A,B,C", 1, "B"},
        {"undo", "A,B,C", 0, "A"},   {"redo", "A,B,C", 1, "B"},     {"record D", "A,B,_", 2, "D"},
    };
    for (const Step& step : steps) {
        std::string action = step.action;
        if (action.rfind("record", 0) == 0) {
            undo.RecordState(live);
            live.Set(action.substr(7));
        } else if (action == "undo") {
            Restore(live, undo.Undo(&live));
        } else {
            Restore(live, undo.Redo());
        }
        EXPECT_EQ(Snapshots(undo), step.snapshots) << action;
        EXPECT_EQ(undo.GetIndex(), step.index) << action;
        EXPECT_EQ(live.State(), step.live) << action;
    }
    EXPECT_TRUE(undo.CanUndo());
    EXPECT_FALSE(undo.CanRedo());
}

TEST(UndoManagerTest, KeepsAtMostTheLimitOfSnapshots)
{
    FakeDocument live("0");
    CPlUndoManager undo(live);
    undo.SetLimit(40);
    for (int i = 1; i <= 41; ++i) {
        undo.RecordState(live);
        live.Set(std::to_string(i));
    }
    EXPECT_EQ(undo.GetSnapshotCount(), 40);
    EXPECT_EQ(undo.GetIndex(), 39);
    EXPECT_EQ(StateOf(undo.GetSnapshot(0)), "2");  // the two oldest states were dropped
    EXPECT_EQ(StateOf(undo.GetSnapshot(38)), "40");
    int steps = 0;
    while (undo.CanUndo()) {
        Restore(live, undo.Undo(&live));
        ++steps;
    }
    EXPECT_EQ(steps, 39);
    EXPECT_EQ(live.State(), "2");
}

TEST(UndoManagerTest, LimitsOfOneAndTwoKeepThreeAndZeroKeepsAll)
{
    FakeDocument live("a");
    CPlUndoManager undo(live);
    EXPECT_EQ(undo.GetLimit(), 0xFFFFFFFFu);
    struct Row {
        uint32_t limit;
        uint32_t kept;
    } rows[] = {{1, 3}, {2, 3}, {3, 3}, {0, 0}, {40, 40}};
    for (const Row& row : rows) {
        undo.SetLimit(row.limit);
        EXPECT_EQ(undo.GetLimit(), row.kept) << row.limit;
    }
    undo.SetLimit(0);
    for (int i = 0; i < 50; ++i)
        undo.RecordState(live);
    undo.Trim();
    EXPECT_EQ(undo.GetSnapshotCount(), 51);
}

TEST(UndoManagerTest, ALimitBelowTheCountKeepsTheIndexInTheList)
{
    FakeDocument live("0");
    CPlUndoManager undo(live);
    for (int i = 1; i <= 6; ++i) {
        undo.RecordState(live);
        live.Set(std::to_string(i));
    }
    for (int i = 0; i < 5; ++i)
        Restore(live, undo.Undo(&live));
    ASSERT_EQ(undo.GetIndex(), 1);
    undo.SetLimit(3);
    EXPECT_EQ(undo.GetSnapshotCount(), 3);
    EXPECT_EQ(undo.GetIndex(), 0);
    EXPECT_EQ(StateOf(undo.Undo(&live)), "4");
    EXPECT_EQ(StateOf(undo.Redo()), "5");
}

TEST(UndoManagerTest, SnapshotsAreUntouchedByLaterEditsOfTheLiveDocument)
{
    FakeDocument live("A");
    CPlUndoManager undo(live);
    undo.RecordState(live);
    live.Lines().push_back("more");
    live.Lines()[0] = "edited";
    EXPECT_EQ(Snapshots(undo), "A,_");
    const IPlUndoDocument* snapshot = undo.Undo(&live);
    live.Set("edited again");
    EXPECT_EQ(StateOf(snapshot), "A");
    EXPECT_EQ(StateOf(undo.GetSnapshot(1)), "more");
    Restore(live, undo.Redo());
    EXPECT_EQ(live.Lines(), (std::vector<std::string>{"edited", "more"}));
}

TEST(UndoManagerTest, RedoNeverStepsOntoAnUncapturedPlaceholder)
{
    FakeDocument live("A");
    CPlUndoManager undo(live);
    undo.RecordState(live);
    live.Set("B");
    // Undo without the live document leaves the placeholder empty.
    Restore(live, undo.Undo(nullptr));
    EXPECT_EQ(live.State(), "A");
    EXPECT_EQ(Snapshots(undo), "A,_");
    EXPECT_FALSE(undo.CanRedo());
    const IPlUndoDocument* again = undo.Redo();
    EXPECT_EQ(StateOf(again), "A");
    EXPECT_EQ(undo.GetIndex(), 0);

    // With the live document the newest state is kept for redo.
    undo.RecordState(live);
    live.Set("C");
    Restore(live, undo.Undo(&live));
    EXPECT_TRUE(undo.CanRedo());
    Restore(live, undo.Redo());
    EXPECT_EQ(live.State(), "C");
}

TEST(UndoManagerTest, UndoAtTheStartAndRedoAtTheEndReturnTheSameSnapshot)
{
    FakeDocument live("A");
    CPlUndoManager undo(live);
    EXPECT_EQ(StateOf(undo.Undo(&live)), "A");
    EXPECT_FALSE(undo.CanUndo());
    EXPECT_EQ(undo.GetIndex(), 0);
    undo.RecordState(live);
    live.Set("B");
    Restore(live, undo.Undo(&live));
    Restore(live, undo.Redo());
    EXPECT_EQ(StateOf(undo.Redo()), "B");
    EXPECT_EQ(undo.GetIndex(), 1);
    EXPECT_EQ(StateOf(undo.GetSnapshot(5)), "<null>");
}

TEST(UndoManagerTest, RecordingAfterUndosForgetsTheUndoneStates)
{
    FakeDocument live("A");
    CPlUndoManager undo(live);
    for (const char* next : {"B", "C", "D"}) {
        undo.RecordState(live);
        live.Set(next);
    }
    Restore(live, undo.Undo(&live));
    Restore(live, undo.Undo(&live));
    EXPECT_EQ(Snapshots(undo), "A,B,C,D");
    undo.RecordState(live);
    live.Set("E");
    EXPECT_EQ(Snapshots(undo), "A,B,_");
    EXPECT_EQ(undo.GetIndex(), 2);

    Restore(live, undo.Undo(&live));
    undo.DropRedo();
    EXPECT_EQ(Snapshots(undo), "A,B");
    EXPECT_FALSE(undo.CanRedo());
}

TEST(UndoManagerTest, ResetKeepsOneSnapshotOfTheDocumentOrTheDefaults)
{
    FakeDocument live("A");
    CPlUndoManager undo(live);
    for (const char* next : {"B", "C"}) {
        undo.RecordState(live);
        live.Set(next);
    }
    undo.Reset(&live);
    EXPECT_EQ(Snapshots(undo), "C");
    EXPECT_EQ(undo.GetIndex(), 0);
    undo.RecordState(live);
    undo.Reset(nullptr);
    EXPECT_EQ(Snapshots(undo), "_");
    EXPECT_FALSE(undo.CanUndo());
    EXPECT_FALSE(undo.CanRedo());
    // The next record overwrites the default snapshot with the live state.
    undo.RecordState(live);
    EXPECT_EQ(Snapshots(undo), "C,_");
}

TEST(UndoManagerTest, AllSnapshotsCanBeMarkedModified)
{
    FakeDocument live("A");
    CPlUndoManager undo(live);
    undo.RecordState(live);
    undo.RecordState(live);
    undo.SetAllModified();
    for (int i = 0; i < undo.GetSnapshotCount(); ++i)
        EXPECT_TRUE(static_cast<const FakeDocument*>(undo.GetSnapshot(i))->modified) << i;
    Restore(live, undo.Undo(&live));
    EXPECT_TRUE(live.modified);
}

}  // namespace
