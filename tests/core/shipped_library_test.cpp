#include <gtest/gtest.h>

#include "core/application_core.h"
#include "drawing/plan_symbols.h"
#include "tests/core/core_test_support.h"
#include "tests/drawing/recording_dc.h"

using namespace mirvale_test;

namespace {

using ShippedLibraryTest = CoreTest;

TEST_F(ShippedLibraryTest, EveryObjectOfTheProgramsLibraryDrawsAndEveryBuiltInPageHasObjects)
{
    CPlUserLibrary library;
    library.Load(GetProgramFolder() + u"Library.mvl", kPlLibLoadBuiltIn);
    ASSERT_GT(library.GetPartCount(), 0);
    uint32_t pages = 0;
    for (CPlPart& part : library.Parts) {
        EXPECT_FALSE(part.Caption.IsEmpty());
        pages |= part.LibraryPageTypes;
        if (part.LibObjID <= 0)
            continue;
        CPlRecordingDC dc;
        EXPECT_TRUE(DrawLibraryPartPlan(part, dc, part.LibObjID, 0, 0, 1.0, 0))
            << Narrow(part.Caption) << " " << part.LibObjID;
    }
    for (int type = kPlLibraryPageBasic; type <= kPlLibraryPageShapes3D; ++type)
        EXPECT_NE(pages & (1u << type), 0u) << "page " << type;
}

}  // namespace
