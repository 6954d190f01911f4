#include "viewer/engine/ui/progress_console.h"
#include "viewer/engine/ui/window_glue.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

namespace {

TEST(WindowGlue, ConvertKeyGivesEngineKeyAndTypedCharacter)
{
    struct Row {
        std::uint32_t Code;
        TModifierKeys Shift;
        TKey Key;
        char Character;
    };
    const Row rows[] = {
        {65, mksCtrl, K_A, 1},
        {65, mksShift, K_A, 'A'},
        {65, 0, K_A, 'a'},
        {65, mksCtrl | mksShift, K_A, 1},
        {90, 0, K_Z, 'z'},
        {108, 0, K_None, 0},
        {110, 0, K_None, 0},
        {13, 0, K_Enter, 13},
        {46, 0, K_Delete, 127},
        {12, 0, K_Numpad_Begin, 0},
        {33, 0, K_PageUp, 0},
        {40, 0, K_Down, 0},
        {48, mksShift, K_0, '0'},
        {96, 0, K_Numpad_0, '0'},
        {105, 0, K_Numpad_9, '9'},
        {106, 0, K_Numpad_Multiply, '*'},
        {111, 0, K_Numpad_Divide, '/'},
        {112, 0, K_F1, 0},
        {123, 0, K_F12, 0},
        {187, 0, K_Equal, '='},
        {189, 0, K_Minus, '-'},
        {190, 0, K_Period, '.'},
        {191, 0, K_None, 0},
        {7, 0, K_None, 0},
        {47, 0, K_None, 0},
        {91, 0, K_None, 0},
        {1000, 0, K_None, 0},
    };
    for (const Row& row : rows) {
        TKey key = K_Escape;
        char character = 'x';
        ConvertKey(row.Code, row.Shift, key, character);
        EXPECT_EQ(key, row.Key) << row.Code;
        EXPECT_EQ(character, row.Character) << row.Code;
    }
}

TEST(WindowGlue, MouseButtonsWithoutCounterpartAreNotFound)
{
    TMouseButton button = mbLeft;
    EXPECT_TRUE(ConvertMouseButton(wmbRight, button));
    EXPECT_EQ(button, mbRight);
    EXPECT_TRUE(ConvertMouseButton(wmbMiddle, button));
    EXPECT_EQ(button, mbMiddle);
    EXPECT_FALSE(ConvertMouseButton(wmbExtra1, button));
}

TEST(WindowGlue, FiltersLeaveOutAllFilesAndKeepTheDefault)
{
    TFileFilterList filters;
    filters.AddFilter("All files", {"*"});
    filters.AddFilter("Models", {"*.wrl", "*.x3d"});
    filters.DefaultFilter = 1;
    std::string text;
    std::int32_t index = -1;
    FileFiltersToDialogText(filters, text, index, false);
    EXPECT_EQ(text, "Models|*.wrl;*.x3d|");
    EXPECT_EQ(index, 1);
    FileFiltersToDialogText(filters, text, index, true);
    EXPECT_EQ(text, "All files|*|Models|*.wrl;*.x3d|");
    EXPECT_EQ(index, 2);
    // The left-out filter was the default: the first remaining one is chosen.
    filters.DefaultFilter = 0;
    FileFiltersToDialogText(filters, text, index, false);
    EXPECT_EQ(index, 1);
    FileFiltersToDialogText("ALL images|*.png;*.jpg|*Scenes|*.x3d", text, index, false);
    EXPECT_EQ(text, "Scenes|*.x3d|");
    EXPECT_EQ(index, 1);
}

TEST(WindowGlue, DoubleAmpersands)
{
    EXPECT_EQ(DoubleAmpersands("Salt & Pepper && more"), "Salt && Pepper &&&& more");
    EXPECT_EQ(DoubleAmpersands(""), "");
}

// What the console interface prints, read back from a temporary file.
class ConsoleProgress {
public:
    ConsoleProgress() : m_file(std::tmpfile()), m_interface(m_file) { m_progress.UserInterface = &m_interface; }
    ~ConsoleProgress() { std::fclose(m_file); }
    TProgress& Progress() { return m_progress; }
    TProgressConsoleInterface& Interface() { return m_interface; }
    std::string Text()
    {
        std::fflush(m_file);
        std::rewind(m_file);
        std::string text;
        for (int c; (c = std::fgetc(m_file)) != EOF;)
            text += static_cast<char>(c);
        return text;
    }

private:
    std::FILE* m_file;
    TProgressConsoleInterface m_interface;
    TProgress m_progress;
};

TEST(ProgressConsole, TitleIsCentredInSixtyColumns)
{
    struct Row {
        std::string Title;
        std::string Expected;
    };
    const std::string title58(58, 't');
    const std::string title59(59, 't');
    const Row rows[] = {
        {title58, "[" + title58 + "]\n"},
        {"ab", "[" + std::string(28, ' ') + "ab" + std::string(28, ' ') + "]\n"},
        {"abc", "[" + std::string(27, ' ') + "abc" + std::string(28, ' ') + "]\n"},
        {title59, title59 + "\n[" + std::string(58, ' ') + "]\n"},
    };
    for (const Row& row : rows) {
        ConsoleProgress console;
        console.Progress().Init(10, row.Title);
        EXPECT_EQ(console.Text(), row.Expected) << row.Title;
        console.Progress().Fini();
    }
}

TEST(ProgressConsole, DotsGrowToSixty)
{
    ConsoleProgress console;
    TProgress& progress = console.Progress();
    progress.Init(4, "x");
    const std::size_t header = console.Text().size();
    progress.UpdateDelay = 0;
    progress.UpdatePart = 1;
    for (int i = 0; i < 4; ++i)
        progress.Step();
    console.Interface().Update(progress);
    progress.Fini();
    EXPECT_EQ(console.Text().substr(header), std::string(60, '.') + "\n");

    // An empty range counts as done at once.
    ConsoleProgress empty;
    empty.Progress().Init(0, "y");
    empty.Progress().Fini();
    EXPECT_EQ(empty.Text().substr(empty.Text().find(']') + 2), std::string(60, '.') + "\n");
}

}  // namespace
