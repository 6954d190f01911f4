// Paints the program's shipped textures and writes the shipped texture library that
// lists them: floors, walls and a "Decorations" page of pictures, every picture drawn
// here from simple shapes and seeded noise, so the results are the same on every run.
//
//   make_shipped_textures <data folder>

#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <cmath>
#include <cstdio>
#include <functional>

#include "foundation/app_helper.h"
#include "foundation/app_helper_desktop.h"
#include "foundation/code_page.h"
#include "libraries/texture_library.h"

namespace {

constexpr int kSize = 256;

// A small fixed generator, so the pictures never change between runs.
class CNoise {
public:
    explicit CNoise(uint32_t seed) : m_state(seed) { }
    double Next()
    {
        m_state = m_state * 1664525u + 1013904223u;
        return (m_state >> 8) / 16777216.0;
    }

private:
    uint32_t m_state;
};

QColor Vary(const QColor& base, CNoise& noise, int spread)
{
    const int d = static_cast<int>((noise.Next() - 0.5) * 2 * spread);
    return QColor(std::clamp(base.red() + d, 0, 255), std::clamp(base.green() + d, 0, 255),
                  std::clamp(base.blue() + d, 0, 255));
}

void Grain(QImage& image, uint32_t seed, int spread)
{
    CNoise noise(seed);
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x)
            image.setPixelColor(x, y, Vary(image.pixelColor(x, y), noise, spread));
    }
}

QImage Planks(const QColor& wood, uint32_t seed)
{
    QImage image(kSize, kSize, QImage::Format_RGB32);
    QPainter painter(&image);
    CNoise noise(seed);
    const int plank = kSize / 4;
    for (int row = 0; row < 4; ++row) {
        const int offset = static_cast<int>(noise.Next() * kSize);
        for (int part = -1; part < 2; ++part) {
            const QColor tone = Vary(wood, noise, 18);
            const QRect r(offset + part * kSize, row * plank, kSize, plank);
            painter.fillRect(r, tone);
            for (int line = 0; line < 9; ++line) {
                painter.setPen(QPen(tone.darker(110 + static_cast<int>(noise.Next() * 15)), 1));
                const int y = r.top() + 3 + static_cast<int>(noise.Next() * (plank - 6));
                painter.drawLine(r.left(), y, r.right(), y + static_cast<int>((noise.Next() - 0.5) * 4));
            }
            painter.setPen(QPen(wood.darker(160), 1));
            painter.drawLine(r.left(), r.top(), r.left(), r.bottom());
        }
        painter.setPen(QPen(wood.darker(170), 1));
        painter.drawLine(0, row * plank, kSize, row * plank);
    }
    painter.end();
    Grain(image, seed + 1, 6);
    return image;
}

QImage Tiles(const QColor& first, const QColor& second, int count, uint32_t seed)
{
    QImage image(kSize, kSize, QImage::Format_RGB32);
    QPainter painter(&image);
    const int tile = kSize / count;
    for (int y = 0; y < count; ++y) {
        for (int x = 0; x < count; ++x)
            painter.fillRect(x * tile, y * tile, tile, tile, (x + y) % 2 == 0 ? first : second);
    }
    painter.setPen(QPen(QColor(150, 150, 150), 2));
    for (int i = 0; i <= count; ++i) {
        painter.drawLine(i * tile, 0, i * tile, kSize);
        painter.drawLine(0, i * tile, kSize, i * tile);
    }
    painter.end();
    Grain(image, seed, 5);
    return image;
}

QImage Bricks(uint32_t seed)
{
    QImage image(kSize, kSize, QImage::Format_RGB32);
    image.fill(QColor(205, 200, 190));
    QPainter painter(&image);
    CNoise noise(seed);
    const int h = kSize / 8;
    const int w = kSize / 4;
    for (int row = 0; row < 8; ++row) {
        const int shift = row % 2 == 0 ? 0 : w / 2;
        for (int col = -1; col < 5; ++col)
            painter.fillRect(col * w + shift + 2, row * h + 2, w - 4, h - 4, Vary(QColor(160, 72, 50), noise, 22));
    }
    painter.end();
    Grain(image, seed + 7, 8);
    return image;
}

QImage Plain(const QColor& colour, uint32_t seed, int spread)
{
    QImage image(kSize, kSize, QImage::Format_RGB32);
    image.fill(colour);
    Grain(image, seed, spread);
    return image;
}

QImage Sunset()
{
    QImage image(320, 240, QImage::Format_RGB32);
    QPainter painter(&image);
    QLinearGradient sky(0, 0, 0, 160);
    sky.setColorAt(0, QColor(40, 60, 140));
    sky.setColorAt(1, QColor(250, 150, 80));
    painter.fillRect(0, 0, 320, 160, sky);
    painter.setBrush(QColor(255, 220, 120));
    painter.setPen(Qt::NoPen);
    painter.drawEllipse(QPointF(200, 150), 36, 36);
    painter.fillRect(0, 160, 320, 80, QColor(30, 60, 110));
    QPainterPath hills;
    hills.moveTo(0, 170);
    hills.cubicTo(80, 120, 140, 190, 320, 150);
    hills.lineTo(320, 240);
    hills.lineTo(0, 240);
    painter.fillPath(hills, QColor(30, 50, 40));
    return image;
}

QImage Flowers()
{
    QImage image(240, 320, QImage::Format_RGB32);
    image.fill(QColor(235, 230, 215));
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(QColor(60, 120, 50), 4));
    const QPointF heads[] = {{80, 90}, {130, 70}, {170, 110}};
    for (const QPointF& head : heads)
        painter.drawLine(QPointF(120, 250), head);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(90, 110, 170));
    painter.drawRect(85, 230, 70, 80);
    const QColor petals[] = {QColor(220, 60, 80), QColor(240, 190, 40), QColor(200, 90, 200)};
    for (int i = 0; i < 3; ++i) {
        painter.setBrush(petals[i]);
        for (int p = 0; p < 6; ++p) {
            const double a = p * M_PI / 3;
            painter.drawEllipse(heads[i] + QPointF(14 * std::cos(a), 14 * std::sin(a)), 11, 11);
        }
        painter.setBrush(QColor(120, 70, 20));
        painter.drawEllipse(heads[i], 8, 8);
    }
    return image;
}

QImage Abstract()
{
    QImage image(300, 300, QImage::Format_RGB32);
    image.fill(QColor(245, 245, 240));
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(210, 50, 40));
    painter.drawRect(30, 40, 120, 150);
    painter.setBrush(QColor(30, 70, 160));
    painter.drawEllipse(QPointF(190, 180), 80, 80);
    painter.setBrush(QColor(240, 200, 30));
    painter.drawRect(150, 30, 110, 60);
    painter.setPen(QPen(Qt::black, 8));
    painter.drawLine(0, 220, 300, 220);
    painter.drawLine(150, 0, 150, 300);
    return image;
}

struct STexture {
    const char* page;
    const char* name;
    const char* file;
    std::function<QImage()> paint;
    double tileWidthCm;
    int flags;
    uint32_t colour;
    const char* section;
};

}  // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: make_shipped_textures <data folder>\n");
        return 2;
    }
    QGuiApplication app(argc, argv);
    CPlAppHelperDesktop helper;
    SetAppHelperCallback(&helper);
    const CPlStringW data = Utf8ToWide(CPlStringA(argv[1])) + u"/";
    const std::vector<STexture> textures = {
        {"Floors", "Light oak", "tex_oak_light.jpg", [] { return Planks(QColor(205, 160, 105), 11); }, 100, 1, 0,
         "Wood"},
        {"Floors", "Walnut", "tex_walnut.jpg", [] { return Planks(QColor(110, 70, 45), 12); }, 100, 1, 0, ""},
        {"Floors", "Carpet", "tex_carpet.jpg", [] { return Plain(QColor(170, 170, 170), 13, 40); }, 50, 3, 0x4060A0,
         "Textiles"},
        {"Floors", "Concrete", "tex_concrete.jpg", [] { return Plain(QColor(160, 158, 150), 14, 25); }, 120, 1, 0,
         "Stone"},
        {"Tiles", "Chequered tiles", "tex_tiles_chequered.jpg",
         [] { return Tiles(QColor(240, 240, 235), QColor(40, 40, 45), 4, 21); }, 120, 1, 0, ""},
        {"Tiles", "Sand tiles", "tex_tiles_sand.jpg",
         [] { return Tiles(QColor(215, 195, 160), QColor(200, 180, 145), 4, 22); }, 120, 1, 0, ""},
        {"Walls", "Red bricks", "tex_bricks.jpg", [] { return Bricks(31); }, 100, 1, 0, ""},
        {"Walls", "Plaster", "tex_plaster.jpg", [] { return Plain(QColor(200, 200, 200), 32, 12); }, 100, 3, 0xC8E0F0,
         ""},
        {"Decorations", "Sunset", "pic_sunset.jpg", [] { return Sunset(); }, 0, 0, 0, ""},
        {"Decorations", "Flowers", "pic_flowers.jpg", [] { return Flowers(); }, 0, 0, 0, ""},
        {"Decorations", "Abstract", "pic_abstract.jpg", [] { return Abstract(); }, 0, 0, 0, ""},
    };
    CPlTextureLibrary library;
    auto page = [&](const char* name, const char* parent) -> CPlTextureLibPage& {
        for (CPlTextureLibPage& existing : library.Pages) {
            if (existing.Name == Utf8ToWide(CPlStringA(name)))
                return existing;
        }
        CPlTextureLibPage made(true);
        made.Name = Utf8ToWide(CPlStringA(name));
        library.Pages.push_back(made);
        return library.Pages.back();
    };
    for (const STexture& texture : textures) {
        const CPlStringW file = data + u"textures/" + Utf8ToWide(CPlStringA(texture.file));
        const QString path = QString::fromStdU16String(file);
        if (!texture.paint().save(path, nullptr, 90)) {
            std::fprintf(stderr, "cannot write %s\n", texture.file);
            return 1;
        }
        CPlTextureLibItem item;
        item.Name = Utf8ToWide(CPlStringA(texture.name));
        item.Appearance.texture = file;
        item.Appearance.textureKey = u"MV-" + Utf8ToWide(CPlStringA(texture.file)).ExtractFileTitle();
        item.Appearance.textureOptions = texture.flags;
        item.Appearance.color = texture.colour;
        item.Appearance.color2 = texture.flags & 2 ? 0xFFFFFF : 0;
        item.TileWidthCm = texture.tileWidthCm;
        item.Section = Utf8ToWide(CPlStringA(texture.section));
        page(texture.page, nullptr).Items.push_back(item);
    }
    // Tiles is listed under Floors: written as a sub-page of it.
    for (size_t i = 0; i < library.Pages.size(); ++i) {
        if (library.Pages[i].Name == u"Tiles") {
            CPlTextureLibPage tiles = library.Pages[i];
            library.Pages.erase(library.Pages.begin() + static_cast<long>(i));
            library.FindPageByName(u"Floors")->SubPages.push_back(tiles);
            break;
        }
    }
    if (!library.Save(data + u"Textures.mvtl", false)) {
        std::fprintf(stderr, "cannot write Textures.mvtl\n");
        return 1;
    }
    SetAppHelperCallback(nullptr);
    return 0;
}
