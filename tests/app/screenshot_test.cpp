// The real main window on an X server of its own: the plan editor started as a program
// under Xvfb on the sample, and the screen taken by another process (xwd) must show it.

#include <gtest/gtest.h>
#include "tests/test_time.h"

#include <QByteArray>
#include <QElapsedTimer>
#include <QProcess>
#include <QStandardPaths>
#include <QThread>

#include "app_test_support.h"

namespace {

uint32_t BigEndian32(const QByteArray& bytes, int offset)
{
    const auto* p = reinterpret_cast<const unsigned char*>(bytes.constData()) + offset;
    return (uint32_t(p[0]) << 24) | (uint32_t(p[1]) << 16) | (uint32_t(p[2]) << 8) | uint32_t(p[3]);
}

// Whether the pixels of an X window dump differ anywhere: header, colour map, then the
// pixels. A screen that nothing has painted is one colour.
bool DumpShowsSomething(const QByteArray& dump)
{
    if (dump.size() < 100)
        return false;
    const uint32_t headerSize = BigEndian32(dump, 0);
    const uint32_t colours = BigEndian32(dump, 76);
    const qsizetype pixels = static_cast<qsizetype>(headerSize) + static_cast<qsizetype>(colours) * 12;
    if (pixels + 8 > dump.size())
        return false;
    const char* data = dump.constData() + pixels;
    const qsizetype count = dump.size() - pixels;
    // 32-bit pixels; the pad byte may be anything, so compare whole pixels' colours.
    for (qsizetype i = 4; i + 3 < count; i += 4) {
        if ((data[i] != data[0]) || (data[i + 1] != data[1]) || (data[i + 2] != data[2]))
            return true;
    }
    return false;
}

// Stops a started process, gently first.
void Stop(QProcess& process)
{
    if (process.state() == QProcess::NotRunning)
        return;
    process.terminate();
    if (!process.waitForFinished(testtime::Scaled(3000))) {
        process.kill();
        process.waitForFinished(testtime::Scaled(3000));
    }
}

TEST(RealWindow, ScreenshotOfAnotherProcessAfterTheFirstPaintIsNotBlank)
{
    const QString xvfb = QStandardPaths::findExecutable(QStringLiteral("Xvfb"));
    const QString xwd = QStandardPaths::findExecutable(QStringLiteral("xwd"));
    if (xvfb.isEmpty() || xwd.isEmpty())
        GTEST_SKIP() << "needs Xvfb and xwd";
    apptest::UsualSettings().Save();

    // The server writes its display number when it is ready to take clients.
    QProcess server;
    server.start(xvfb,
                 {QStringLiteral("-displayfd"), QStringLiteral("1"), QStringLiteral("-screen"), QStringLiteral("0"),
                  QStringLiteral("1024x768x24"), QStringLiteral("-nolisten"), QStringLiteral("tcp")});
    ASSERT_TRUE(server.waitForStarted(testtime::Scaled(5000)));
    QByteArray number;
    QElapsedTimer clock;
    clock.start();
    while (!number.contains('\n') && clock.elapsed() < 10000 && server.state() == QProcess::Running) {
        server.waitForReadyRead(testtime::Scaled(200));
        number += server.readAllStandardOutput();
    }
    const QString display = QStringLiteral(":") + QString::fromLatin1(number.trimmed());
    ASSERT_TRUE(number.contains('\n')) << "Xvfb gave no display";

    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("DISPLAY"), display);
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    QProcess editor;
    editor.setProcessEnvironment(environment);
    editor.start(QStringLiteral(MIRVALE_PLAN_EDITOR), {QString::fromStdU16String(apptest::SampleProject())});
    ASSERT_TRUE(editor.waitForStarted(testtime::Scaled(5000)));

    bool shown = false;
    clock.restart();
    while (!shown && clock.elapsed() < 30000 && editor.state() == QProcess::Running) {
        QProcess shot;
        shot.start(xwd, {QStringLiteral("-root"), QStringLiteral("-silent"), QStringLiteral("-display"), display});
        if (shot.waitForFinished(testtime::Scaled(10000)) && shot.exitCode() == 0)
            shown = DumpShowsSomething(shot.readAllStandardOutput());
        if (!shown)
            QThread::msleep(200);
    }
    const bool editorRan = editor.state() == QProcess::Running;
    Stop(editor);
    Stop(server);
    EXPECT_TRUE(editorRan) << editor.readAllStandardError().toStdString();
    EXPECT_TRUE(shown);
}

}  // namespace
