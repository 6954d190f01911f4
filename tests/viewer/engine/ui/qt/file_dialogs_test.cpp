#include "viewer/engine/ui/qt/file_dialogs.h"

#include <gtest/gtest.h>

namespace {

TEST(FileDialogs, DialogTextBecomesQtNameFilters)
{
    struct TCase {
        const char* Text;
        QStringList Expected;
    };
    const TCase cases[] = {
        {"", {}},
        {"All Files|*|", {"All Files (*)"}},
        {"Images|*.png;*.jpg|Text|*.txt|", {"Images (*.png *.jpg)", "Text (*.txt)"}},
        // A name that shows its patterns already keeps them.
        {"VRML (*.wrl, *.wrz)|*.wrl;*.wrz|", {"VRML (*.wrl, *.wrz) (*.wrl *.wrz)"}},
        // A name without patterns at the end is dropped.
        {"Images|*.png|Dangling", {"Images (*.png)"}},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Text);
        EXPECT_EQ(DialogTextToNameFilters(c.Text), c.Expected);
    }
}

TEST(FileDialogs, A3DDialogStartsOnAll3DModelsAndStoresNothing)
{
    TZidariOpen3DDialog dialog;
    EXPECT_EQ(dialog.FilterIndex(), 2);
    EXPECT_TRUE(dialog.selectedNameFilter().startsWith("All 3D models ("));
    EXPECT_EQ(dialog.nameFilters().size(), 11);
    EXPECT_EQ(dialog.nameFilters()[0], "All Files (*)");
    EXPECT_EQ(dialog.nameFilters()[10], "Videoscape (*.geo) (*.geo)");
    EXPECT_EQ(dialog.Filter().rfind("All Files|*|All 3D models|*.wrl;", 0), 0u) << dialog.Filter();
    EXPECT_FALSE(dialog.FiltersStored());
    EXPECT_EQ(dialog.acceptMode(), QFileDialog::AcceptOpen);

    // Changing only the index stores both; going back stores nothing again.
    dialog.SetFilterIndex(3);
    EXPECT_TRUE(dialog.FiltersStored());
    EXPECT_TRUE(dialog.selectedNameFilter().startsWith("VRML"));
    dialog.SetFilterIndex(2);
    EXPECT_FALSE(dialog.FiltersStored());
    dialog.SetFilter("Only|*.wrl|");
    EXPECT_TRUE(dialog.FiltersStored());
    EXPECT_EQ(dialog.nameFilters(), QStringList{"Only (*.wrl)"});
}

TEST(FileDialogs, ImageDialogsCarryTheEngineImageFilters)
{
    TZidariOpenImageDialog open;
    TZidariSaveImageDialog save;
    EXPECT_FALSE(open.FiltersStored());
    EXPECT_FALSE(save.FiltersStored());
    EXPECT_EQ(save.acceptMode(), QFileDialog::AcceptSave);
    for (const TZidariFilteredDialogState* state : {static_cast<const TZidariFilteredDialogState*>(&open),
                                                    static_cast<const TZidariFilteredDialogState*>(&save)}) {
        EXPECT_NE(state->Filter().find("*.png"), std::string::npos) << state->Filter();
        EXPECT_GE(state->FilterIndex(), 1);
    }
    EXPECT_TRUE(open.nameFilters().join(" ").contains("*.png"));
    EXPECT_EQ(open.selectedNameFilter(), open.nameFilters()[open.FilterIndex() - 1]);
    EXPECT_EQ(save.selectedNameFilter(), save.nameFilters()[save.FilterIndex() - 1]);
}

}  // namespace
