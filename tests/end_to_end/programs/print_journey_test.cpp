// Printing as a user meets it on a machine without a printer: the plan editor started on a
// copy of the sample under an X server of the test's own, Ctrl+P, and Return on the print
// dialog. The PDF file is the printer then; the printed scale bar measures on paper what
// its text says, and Save (Ctrl+S) then writes the print choices the dialog stored.

#include "app_test_support.h"
#include "tests/test_time.h"

#include <QImage>
#include <QRegularExpression>

#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <optional>
#include <sys/stat.h>

#include "program_session.h"

namespace {

namespace fs = std::filesystem;

constexpr unsigned long kKeyP = 'p';
constexpr unsigned long kKeyS = 's';
// The resolution the printed page is looked at.
constexpr int kRenderDpi = 300;
// How far the printed bar may be off its stated length on paper, in millimetres.
constexpr double kBarToleranceMm = 0.5;

// The printed scale bar: its stated length on paper (from the text under it) and its
// measured length, both in millimetres.
struct SScaleBar {
    double statedMm = 0.0;
    double measuredMm = 0.0;
    QString text;
};

// Centimetres per unit of the units the scale text names.
std::optional<double> UnitCentimetres(const QString& unit)
{
    const std::pair<const char*, double> units[] = {{"mm", 0.1},      {"cm", 1.0},  {"dm", 10.0}, {"m", 100.0},
                                                    {"km", 100000.0}, {"in", 2.54}, {"ft", 30.48}};
    for (const auto& [name, centimetres] : units)
        if (unit == QLatin1String(name))
            return centimetres;
    return std::nullopt;
}

// Reads the bar's text ("250 cm; 1 : 31.65") and its place from pdftotext, renders the
// page with pdftoppm and measures the longest dark row just above the text that crosses
// its middle: the bar's horizontal line.
std::optional<SScaleBar> MeasureScaleBar(const QString& pdf, const QString& prefix, std::string& why)
{
    const QString words =
        apptest::ToolOutput(apptest::FindTool("pdftotext"), {QStringLiteral("-bbox"), pdf, QStringLiteral("-")});
    const QRegularExpression word(QStringLiteral(
        "<word xMin=\"([\\d.]+)\" yMin=\"([\\d.]+)\" xMax=\"([\\d.]+)\" yMax=\"([\\d.]+)\">([^<]*)</word>"));
    struct SWord {
        double x0, y0, x1, y1;
        QString text;
    };
    std::vector<SWord> all;
    for (auto it = word.globalMatch(words); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        all.push_back({m.captured(1).toDouble(), m.captured(2).toDouble(), m.captured(3).toDouble(),
                       m.captured(4).toDouble(), m.captured(5)});
    }
    // "N", "unit;", "1", ":", "S" in a row.
    for (size_t i = 0; i + 4 < all.size(); ++i) {
        if (!all[i + 1].text.endsWith(QLatin1Char(';')) || all[i + 2].text != QLatin1String("1")
            || all[i + 3].text != QLatin1String(":"))
            continue;
        bool numbers = false, scaleNumber = false;
        const double length = all[i].text.toDouble(&numbers);
        const double scale = all[i + 4].text.toDouble(&scaleNumber);
        const std::optional<double> unit = UnitCentimetres(all[i + 1].text.chopped(1));
        if (!numbers || !scaleNumber || !unit || scale <= 0.0)
            continue;
        SScaleBar bar;
        bar.text = all[i].text + QLatin1Char(' ') + all[i + 1].text + QStringLiteral(" 1 : ") + all[i + 4].text;
        bar.statedMm = length * *unit * 10.0 / scale;

        apptest::ToolOutput(apptest::FindTool("pdftoppm"),
                            {QStringLiteral("-r"), QString::number(kRenderDpi), QStringLiteral("-png"),
                             QStringLiteral("-singlefile"), pdf, prefix});
        const QImage page(prefix + QStringLiteral(".png"));
        if (page.isNull()) {
            why = "pdftoppm rendered nothing";
            return std::nullopt;
        }
        const double pixelsPerPoint = kRenderDpi / 72.0;
        const int middle = static_cast<int>((all[i].x0 + all[i + 4].x1) / 2 * pixelsPerPoint);
        const int textTop = static_cast<int>(all[i].y0 * pixelsPerPoint);
        const int lineHeight = static_cast<int>((all[i].y1 - all[i].y0) * pixelsPerPoint) + 1;
        int longest = 0;
        for (int y = std::max(0, textTop - 2 * lineHeight); y < textTop; ++y) {
            auto dark = [&](int x) { return x >= 0 && x < page.width() && qGray(page.pixel(x, y)) < 128; };
            if (!dark(middle))
                continue;
            int left = middle, right = middle;
            while (dark(left - 1))
                --left;
            while (dark(right + 1))
                ++right;
            longest = std::max(longest, right - left + 1);
        }
        bar.measuredMm = longest * 25.4 / kRenderDpi;
        return bar;
    }
    why = "no scale text in: " + words.left(2000).toStdString();
    return std::nullopt;
}

class PrintJourney : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (apptest::FindTool("pdftotext").isEmpty() || apptest::FindTool("pdftoppm").isEmpty())
            FAIL() << "poppler-utils are part of the set-up";
        std::string reason;
        if (!x.Start(1280, 1024, reason))
            GTEST_SKIP() << reason;
        ::setenv("DISPLAY", x.DisplayName().c_str(), 1);
        ::setenv("QT_QPA_PLATFORM", "xcb", 1);
        ::setenv("DBUS_SESSION_BUS_ADDRESS", "disabled:", 1);
        // No print server: no printer is configured, whatever this machine has.
        ::setenv("CUPS_SERVER", "/nonexistent/cups.sock", 1);
        const std::string runtime = apptest::NewFolder("print_runtime");
        ::chmod(runtime.c_str(), 0700);
        ::setenv("XDG_RUNTIME_DIR", runtime.c_str(), 1);
        apptest::UsualSettings().Save();
        work = apptest::NewFolder("print_journey");
        project = work + "/sample.mvp";
        apptest::CopyFile(apptest::SampleProject(), project);
    }
    void TearDown() override
    {
        if (HasFailure())
            std::cerr << "--- plan editor's output:\n" << editor.Log() << "\n--- files in " << work << "\n";
        editor.Stop();
        ::unsetenv("CUPS_SERVER");
    }
    // A window of the process that was not there before.
    std::optional<e2e::SWindowInfo> NewWindowOf(pid_t pid, const std::vector<e2e::SWindowInfo>& before)
    {
        for (const e2e::SWindowInfo& window : x.WindowsOf(pid))
            if (std::none_of(before.begin(), before.end(),
                             [&](const e2e::SWindowInfo& old) { return old.Id == window.Id; }))
                return window;
        return std::nullopt;
    }

    e2e::TXSession x;
    e2e::TProgram editor;
    std::string work, project;
};

TEST_F(PrintJourney, WithoutAPrinterPrintWritesAPdfAtTrueScaleAndSaveFollows)
{
    ASSERT_TRUE(editor.Start({MIRVALE_PLAN_EDITOR, project}, work + "/editor.log"));
    std::optional<e2e::SWindowInfo> main;
    ASSERT_TRUE(e2e::WaitUntil(
        [&] {
            main = x.MainWindowOf(editor.Pid());
            return main && main->Width > 400 && x.Picture(*main).LargestColourShare() < e2e::BlankShare;
        },
        testtime::ProcessStartMs))
        << "the plan editor's window stayed blank";
    // The start-up picture has gone by now.
    e2e::Pause(1000);
    main = x.MainWindowOf(editor.Pid());
    ASSERT_TRUE(main.has_value());
    const std::string saved = apptest::ReadAll(project);

    // Ctrl+P, and Return on the print dialog: its OK. The PDF file is the printer, named
    // after the project beside it.
    const std::vector<e2e::SWindowInfo> before = x.WindowsOf(editor.Pid());
    x.Focus(*main);
    x.Chord(e2e::KeyControl, kKeyP);
    std::optional<e2e::SWindowInfo> dialog;
    ASSERT_TRUE(
        e2e::WaitUntil([&] { return (dialog = NewWindowOf(editor.Pid(), before)).has_value(); }, testtime::ReactionMs))
        << "the print dialog did not open";
    e2e::Pause(500);
    x.Focus(*dialog);
    x.Key(e2e::KeyReturn);
    const std::string pdf = work + "/sample.pdf";
    std::error_code error;
    ASSERT_TRUE(e2e::WaitUntil([&] { return fs::exists(pdf, error) && !fs::exists(pdf + ".part", error); },
                               testtime::FileWriteMs))
        << "no PDF was written";
    ASSERT_TRUE(e2e::WaitUntil([&] { return x.WindowsOf(editor.Pid()).size() == before.size(); }, testtime::ReactionMs))
        << "a dialog stayed open (a failure reported?)";
    EXPECT_EQ(apptest::ReadAll(pdf).rfind("%PDF", 0), 0u);

    std::string why;
    const std::optional<SScaleBar> bar =
        MeasureScaleBar(QString::fromStdString(pdf), QString::fromStdString(work + "/page"), why);
    ASSERT_TRUE(bar.has_value()) << why;
    std::cout << "Scale bar \"" << bar->text.toStdString() << "\": " << bar->statedMm << " mm stated, "
              << bar->measuredMm << " mm printed\n";
    EXPECT_GT(bar->statedMm, 25.0) << "a bar of at least an inch";
    EXPECT_NEAR(bar->measuredMm, bar->statedMm, kBarToleranceMm);

    // The dialog stored its choices into the project, which is changed now: Save saves
    // (the print command's window test reads them back from the saved file).
    x.Focus(*main);
    x.Chord(e2e::KeyControl, kKeyS);
    ASSERT_TRUE(e2e::WaitUntil([&] { return apptest::ReadAll(project) != saved; }, testtime::FileWriteMs))
        << "Save did nothing after printing";
}

}  // namespace
