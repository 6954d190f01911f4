#include "drawing/text_measure_cache.h"

#include <QFontMetricsF>
#include <QHash>
#include <QPaintDevice>
#include <QRectF>

namespace {

enum class EMeasure { kWrapped, kElided, kSize };

struct SMeasureKey {
    EMeasure kind;
    QString font;
    int dpiX;
    int dpiY;
    double width;
    double height;
    QString text;
    bool operator==(const SMeasureKey& other) const
    {
        return kind == other.kind && dpiX == other.dpiX && dpiY == other.dpiY && width == other.width
            && height == other.height && font == other.font && text == other.text;
    }
};

size_t qHash(const SMeasureKey& key, size_t seed = 0)
{
    return qHashMulti(seed, static_cast<int>(key.kind), key.font, key.dpiX, key.dpiY, key.width, key.height, key.text);
}

struct SMeasured {
    QSizeF size;
    QString elided;
};

// A plan of a few thousand captions fits; beyond that the cache starts again rather than
// growing with every text ever measured.
constexpr qsizetype kMaxEntries = 8192;

QHash<SMeasureKey, SMeasured>& Cache()
{
    // Painting happens on one thread per device; printing may use another.
    thread_local QHash<SMeasureKey, SMeasured> cache;
    return cache;
}

SMeasureKey MakeKey(EMeasure kind, const QFont& font, const QPaintDevice* device, double width, double height,
                    const QString& text)
{
    // The key names every font attribute, the style strategy and hinting included.
    QString fontKey = font.toString();
    fontKey += QChar(u'|');
    fontKey += QString::number(static_cast<int>(font.styleStrategy()));
    fontKey += QChar(u'|');
    fontKey += QString::number(static_cast<int>(font.hintingPreference()));
    return {kind,
            fontKey,
            device != nullptr ? device->logicalDpiX() : 0,
            device != nullptr ? device->logicalDpiY() : 0,
            width,
            height,
            text};
}

template <typename Measure> const SMeasured& Lookup(const SMeasureKey& key, Measure measure)
{
    auto& cache = Cache();
    auto found = cache.constFind(key);
    if (found != cache.constEnd())
        return *found;
    if (cache.size() >= kMaxEntries)
        cache.clear();
    return *cache.insert(key, measure());
}

}  // namespace

QSizeF CPlTextMeasureCache::WrappedSize(const QFont& font, const QPaintDevice* device, double width, double height,
                                        const QString& text)
{
    const SMeasureKey key = MakeKey(EMeasure::kWrapped, font, device, width, height, text);
    return Lookup(key,
                  [&] {
                      QFontMetricsF metrics(font, device);
                      return SMeasured{metrics.boundingRect(QRectF(0, 0, width, height), Qt::TextWordWrap, text).size(),
                                       {}};
                  })
        .size;
}

QString CPlTextMeasureCache::Elided(const QFont& font, const QPaintDevice* device, const QString& text, double width)
{
    const SMeasureKey key = MakeKey(EMeasure::kElided, font, device, width, 0, text);
    return Lookup(key,
                  [&] {
                      QFontMetricsF metrics(font, device);
                      return SMeasured{{}, metrics.elidedText(text, Qt::ElideRight, width)};
                  })
        .elided;
}

QSizeF CPlTextMeasureCache::Size(const QFont& font, const QPaintDevice* device, const QString& text)
{
    const SMeasureKey key = MakeKey(EMeasure::kSize, font, device, 0, 0, text);
    return Lookup(key,
                  [&] {
                      QFontMetricsF metrics(font, device);
                      return SMeasured{metrics.size(0, text), {}};
                  })
        .size;
}

void CPlTextMeasureCache::Clear()
{
    Cache().clear();
}
