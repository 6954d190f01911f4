#pragma once
// Helpers of the core tests: platform services that record what the core asks of the user
// interface and answer message boxes and dialogs from a script, a core of the test's
// own with a new project, and a few object builders.

#include <gtest/gtest.h>

#include <array>
#include <deque>
#include <functional>
#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

#include "core/application_core.h"
#include "core/editing_modes.h"
#include "project/floor.h"
#include "project/group_colors.h"
#include "drawing/pic_buf.h"
#include "foundation/app_helper_desktop.h"
#include "foundation/code_page.h"
#include "foundation/options.h"
#include "foundation/program_folders.h"
#include "objects/part_types.h"
#include "tests/foundation/string_printers.h"
#include "tests/platform/scratch_folder.h"

namespace mirvale_test {

inline CPlStringW Wide(const std::string& utf8)
{
    return Utf8ToWide(CPlStringA(utf8));
}

inline std::string Narrow(const CPlStringW& text)
{
    return WideToUtf8(text);
}

struct SShownBox {
    std::string text;
    std::string caption;
    int flags;
};

// The desktop services with the data folders in a scratch folder; every user-interface
// call is logged by name, boxes and dialogs answer from the scripts (OK / Yes when empty).
class RecordingHelper : public CPlAppHelperDesktop {
public:
    explicit RecordingHelper(const ScratchFolder& root) : m_local(root.Path() + "/local/Mirvale/") { }

    CPlStringW GetLocalAppDataFolder() override { return Wide(m_local); }
    CPlStringW GetCommonAppDataFolder() override { return Wide(m_local); }
    // The user's documents folder when a test names one, else the desktop's.
    CPlStringW GetDocumentsFolder() override
    {
        return documents.empty() ? CPlAppHelperDesktop::GetDocumentsFolder() : Wide(documents);
    }

    int ShowMessageBox(const CPlStringW& text, const CPlStringW& caption, int flags, void*) override
    {
        boxes.push_back({Narrow(text), Narrow(caption), flags});
        return Next(boxAnswers, kPlMsgResultYes);
    }
    void ShellOpen(const char16_t* target) override { opened.push_back(Narrow(CPlStringW(target))); }
    void GetCursorPlanPos(double& x, double& y) override
    {
        x = cursor.x;
        y = cursor.y;
    }
    void FillPropertiesDialog(bool label, CPlPart*) override { Log(label ? "FillLabelDialog" : "FillDialog"); }
    int ShowPropertiesDialog(bool, uint8_t*) override { return Next(dialogAnswers, kPlDialogOk); }
    void ReadPropertiesIntoObject(bool label, CPlPart* object, int) override
    {
        Log("ReadIntoObject");
        if (label && object != nullptr) {
            object->Type = EPlPartType::Label;
            object->Caption = u"Label";
            object->Width = 40;
            object->Height = 20;
        }
    }
    void RedrawPlan() override { Log("RedrawPlan"); }
    void UpdatePlanView(bool bestFit, bool windowFit) override
    {
        // Appended a character at a time: GCC 12 takes the chained string sums for overflows.
        std::string line = "UpdatePlanView ";
        line += bestFit ? '1' : '0';
        line += windowFit ? '1' : '0';
        Log(line);
    }
    void RefreshPartsList() override { Log("RefreshPartsList"); }
    void RefreshPartsListAndCommands() override { Log("RefreshPartsListAndCommands"); }
    void UpdateUndoCommands() override { Log("UpdateUndoCommands"); }
    void RefreshFloorControls() override { Log("RefreshFloorControls"); }
    void RefreshLayersMenu(bool) override { Log("RefreshLayersMenu"); }
    void RefreshRecentFilesMenu() override { Log("RefreshRecentFilesMenu"); }
    void RefreshLayersWindow() override { Log("RefreshLayersWindow"); }
    void RefreshLibraryView(bool) override { Log("RefreshLibraryView"); }
    void UpdateWindowTitle() override { Log("UpdateWindowTitle"); }
    void UpdateSelectionCommands() override { Log("UpdateSelectionCommands"); }
    int RefreshCursor() override
    {
        Log("RefreshCursor");
        return 0;
    }
    void SetPlanCursor(int kind) override { Log("SetPlanCursor " + std::to_string(kind)); }
    void SetStatusText(const CPlStringW& text) override { Log("SetStatusText " + Narrow(text)); }
    void EditGroupColors(CPlGroupColorMerger&) override { Log("EditGroupColors"); }
    int ShowRoomManager(int room) override
    {
        Log("ShowRoomManager " + std::to_string(room));
        return kPlDialogNoDialog;
    }
    // The colour chooser: the test's choice, when set, and OK unless scripted otherwise.
    int ChooseColor(CPlColorDialogParams& params) override
    {
        Log("ChooseColor");
        if (colorChoice)
            colorChoice(params);
        return Next(colorAnswers, 0);
    }
    void SwitchEditorMode(EPlEditorKind kind, bool entering, bool discarded) override
    {
        Log("SwitchEditorMode " + std::to_string(EnumNumber(kind)) + (entering ? " enter" : " leave")
            + (discarded ? " discard" : ""));
    }

    void BeginProgress(const CPlStringW& text) override
    {
        Log("BeginProgress " + Narrow(text));
        progress.clear();
    }
    void ShowProgress(double done) override { progress.push_back(done); }
    void EndProgress() override
    {
        Log("EndProgress");
        boxesWhenProgressEnded = boxes.size();
    }

    bool Called(const std::string& name) const
    {
        for (const std::string& entry : calls) {
            if (entry == name)
                return true;
        }
        return false;
    }
    void Log(const std::string& entry) { calls.push_back(entry); }

    std::vector<std::string> calls;
    std::vector<SShownBox> boxes;
    std::vector<double> progress;  // of the last piece of long work
    size_t boxesWhenProgressEnded = 0;
    std::deque<int> boxAnswers;
    std::deque<int> dialogAnswers;
    std::deque<int> colorAnswers;
    std::function<void(CPlColorDialogParams&)> colorChoice;
    std::vector<std::string> opened;
    CPlDPoint cursor;
    std::string documents;

private:
    static int Next(std::deque<int>& script, int fallback)
    {
        if (script.empty())
            return fallback;
        const int answer = script.front();
        script.pop_front();
        return answer;
    }
    std::string m_local;
};

// Takes the file-change notices the core's monitor hands over.
class CountingTarget : public IPlFileChangeTarget {
public:
    void PostFileChange(unsigned) override { ++posts; }
    int posts = 0;
};

// A core of the test's own on a new project, with the recording services installed and
// the settings restored afterwards.
class CoreTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(root.Ok());
        m_savedOptions = *CPlOptions::GetInstance();
        SetAppHelperCallback(&helper);
        ResetDataFolderCache();
        core = std::make_unique<CPlAppCore>();
        core->InstallServices();
        core->m_fileMonitor.SetTarget(&target, kPlFileChangedMessage);
        core->ResetProject();
        helper.calls.clear();
    }
    void TearDown() override
    {
        core.reset();
        ResetDataFolderCache();
        SetAppHelperCallback(nullptr);
        *CPlOptions::GetInstance() = m_savedOptions;
    }

    CPlFloor& Floor() { return core->CurrentFloor(); }
    int Snapshots() const { return core->m_undoManager->GetSnapshotCount(); }

    // A present object on the current floor; the index of its slot.
    int AddObject(EPlPartType type, double x, double y, double width, double depth, int layer = 0)
    {
        int index = 0;
        Floor().AddPart(&index, true);
        CPlPart& part = Floor().Parts[index];
        part.Type = type;
        part.PosX = x;
        part.PosY = y;
        part.Width = width;
        part.Height = depth;
        part.Layer = layer;
        part.Present = true;
        return index;
    }
    // The current floor's walls become these centred walls (x1, y1, x2, y2), 10 thick and
    // 265 high; no default room.
    void SetWalls(std::initializer_list<std::array<double, 4>> walls)
    {
        CPlRoomWalls& target = Floor().RoomWalls;
        target.walls.clear();
        target.wallCount = 0;
        target.isDefaultRoom = false;
        for (const auto& w : walls)
            target.AppendWall().Set(w[0], w[1], w[2], w[3], kPlWallBodyCentred, 10, 265, 265);
        target.UpdateJoins();
    }
    // A small PNG picture in the scratch folder; its path.
    std::string WritePicture(const std::string& name)
    {
        CPlPicBuf* picture = CreatePicBuf();
        picture->Allocate(20, 10);
        picture->FillRect(0, 0, 20, 10, 0x808080, 255);
        const std::string path = root / name;
        EXPECT_TRUE(picture->SavePng(Wide(path).CStr()));
        picture->Release();
        return path;
    }
    // Selects the objects, the last one current.
    void Select(const std::vector<int>& indices)
    {
        for (int index : indices)
            Floor().Parts[index].Selected = true;
        core->m_currentPart = indices.empty() ? -1 : indices.back();
    }

    ScratchFolder root;
    RecordingHelper helper{root};
    CountingTarget target;
    std::unique_ptr<CPlAppCore> core;

private:
    CPlOptions m_savedOptions;
};

}  // namespace mirvale_test
