#pragma once
// A core with the attachments and viewpoints modes of the editors layer, recording
// services that hold the left button as the test says, and plan-image pixels of plan
// points at a zoom and origin that are not the identity.

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "editors/attachment_editor.h"
#include "editors/viewpoints_editor.h"
#include "tests/core/core_test_support.h"

namespace mirvale_test {

class TourHelper : public RecordingHelper {
public:
    using RecordingHelper::RecordingHelper;
    bool IsMouseButtonDown(int button) override { return button == kPlMouseButtonLeft && leftDown; }
    void RefreshViewpointList(int selected) override { listed.push_back(selected); }
    void EditViewpoint(CPlViewpoint& viewpoint) override { edited.push_back(viewpoint); }
    int PopupWallEditorMenu() override
    {
        ++popups;
        return 0;
    }
    bool leftDown = false;
    std::vector<int> listed;
    std::vector<CPlViewpoint> edited;
    int popups = 0;
};

class TourEditorTest : public CoreTest {
protected:
    void SetUp() override
    {
        InstallAttachmentEditor();
        InstallViewpointsEditor();
        CoreTest::SetUp();
        SetAppHelperCallback(&tools);
        core->m_project.Width = 800;
        core->m_project.Height = 600;
        core->m_project.SubUnitMoves = true;
        core->m_zoom = 2.0;
        core->m_originPx[0] = 30;
        core->m_originPx[1] = 40;
        core->m_programFolder = Wide(std::string(MIRVALE_TEST_DATA_DIR) + "/../../data/");
        core->m_started = true;
    }
    void TearDown() override
    {
        CoreTest::TearDown();
        RegisterAttachmentEditorMaker(nullptr);
        RegisterViewpointsEditorMaker(nullptr);
    }

    // Plan point to plan-image pixels.
    double X(double x) const { return x * core->m_zoom + core->m_originPx[0]; }
    double Y(double y) const { return y * core->m_zoom + core->m_originPx[1]; }
    // The pixel at a distance and direction (degrees clockwise from up) from a plan point.
    double XAt(const CPlDPoint& from, double degrees, double pixels) const
    {
        return X(from.x) + pixels * std::sin(degrees * M_PI / 180.0);
    }
    double YAt(const CPlDPoint& from, double degrees, double pixels) const
    {
        return Y(from.y) - pixels * std::cos(degrees * M_PI / 180.0);
    }

    TourHelper tools{root};
};

}  // namespace mirvale_test
