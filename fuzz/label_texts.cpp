// A plan label's text from any bytes, drawn as the editor draws it: its
// %DATE%, %TIME% and %USER% replaced through the window's services (the
// date and time in the pattern language, for a locale the input picks;
// a user name from the input, as an account may be named anything), on
// both back ends, straight and turned; and a pattern of the input written
// out in that language. The input: a selector byte, then the caption, the
// user name and the pattern, split at NUL bytes.
#include "app/date_time_pattern.h"
#include "drawing/device_context.h"
#include "drawing/drawing_context.h"
#include "drawing/qt_text.h"
#include "foundation/app_helper.h"
#include "foundation/code_page.h"
#include "objects/part.h"

#include <QDateTime>
#include <QGuiApplication>
#include <QImage>
#include <QLocale>

#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>

namespace {

const QLocale::Language Languages[] = {QLocale::English, QLocale::German, QLocale::Arabic, QLocale::Japanese};

struct SLabelServices final : IPlAppHelperCallback {
    CPlStringW FormatCurrentDateTime(const CPlStringW& pattern) override
    {
        return PlText(FormatDateTimePattern(QtText(pattern), When, Locale));
    }
    CPlStringW GetUserName() override { return User; }

    QDateTime When;
    QLocale Locale;
    CPlStringW User;
};

std::string Field(const std::string& bytes, std::size_t& at)
{
    if (at >= bytes.size())
        return std::string();
    const std::size_t end = std::min(bytes.find('\0', at), bytes.size());
    std::string field = bytes.substr(at, end - at);
    at = end + 1;
    return field;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    new QGuiApplication(*argc, *argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size == 0)
        return 0;
    const std::uint8_t selector = data[0];
    const std::string bytes(reinterpret_cast<const char*>(data) + 1, size - 1);
    std::size_t at = 0;
    const std::string caption = Field(bytes, at);
    const std::string user = Field(bytes, at);
    const std::string pattern = at < bytes.size() ? bytes.substr(at) : std::string();

    SLabelServices services;
    services.Locale = QLocale(Languages[selector & 3]);
    // Midnight exactly, or an afternoon time (the 12-hour clock's "pm").
    services.When = QDateTime(QDate(2026, 12, 29), selector & 4 ? QTime(0, 0) : QTime(15, 4, 5, 6));
    services.User = Utf8ToWide(CPlStringA(user));
    IPlAppHelperCallback* previous = CurrentAppHelper();
    SetAppHelperCallback(&services);

    CPlPart label;
    label.Type = EPlPartType::Label;
    label.PosX = 10;
    label.PosY = 10;
    label.Width = 120;
    label.Height = 40;
    label.LineColor = selector >> 6;  // left, centred or right
    label.Rotation = selector & 8 ? 30 : 0;
    label.Caption = Utf8ToWide(CPlStringA(caption));
    QImage image(160, 80, QImage::Format_ARGB32_Premultiplied);
    image.fill(0xFFFFFFFFu);
    {
        CPlDeviceContext device(&image);
        std::unique_ptr<CPlDC> dc(CPlDC::Create(&device, (selector & 16) != 0, false));
        label.Draw(*dc, 0, 0, 1.0, 0, 0, 1.0);
    }
    FormatDateTimePattern(QString::fromUtf8(pattern.data(), static_cast<qsizetype>(pattern.size())), services.When,
                          services.Locale);
    SetAppHelperCallback(previous);
    return 0;
}
