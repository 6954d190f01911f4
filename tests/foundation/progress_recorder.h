// The progress calls a piece of work makes, recorded by a stand-in of the platform services.
#pragma once

#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "foundation/app_helper_desktop.h"
#include "foundation/code_page.h"

namespace mirvale_test {

class ProgressRecorder : public CPlAppHelperDesktop {
public:
    void BeginProgress(const CPlStringW& text) override
    {
        ++begun;
        this->text = std::string(WideToUtf8(text));
        shown.clear();
    }
    void ShowProgress(double done) override
    {
        EXPECT_EQ(begun, ended + 1) << "progress shown outside its work";
        shown.push_back(done);
    }
    void EndProgress() override { ++ended; }

    // The values rise from 0 to 1 and end at 1.
    void ExpectRisingToTheEnd(size_t atLeast) const
    {
        ASSERT_GE(shown.size(), atLeast);
        for (size_t i = 0; i < shown.size(); ++i) {
            EXPECT_GE(shown[i], 0.0);
            EXPECT_LE(shown[i], 1.0);
            if (i > 0) {
                EXPECT_GT(shown[i], shown[i - 1]) << i;
            }
        }
        EXPECT_EQ(shown.back(), 1.0);
    }

    int begun = 0;
    int ended = 0;
    std::string text;
    std::vector<double> shown;
};

}  // namespace mirvale_test
