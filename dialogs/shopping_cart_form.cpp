#include "dialogs/shopping_cart_form.h"

#include <QHeaderView>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

#include "core/application_core.h"
#include "document/length_units.h"
#include "drawing/qt_text.h"
#include "project/floor.h"
#include "project/project.h"
#include "project/wall_side_appearances.h"
#include "drawing/device_context.h"
#include "drawing/drawing_context.h"
#include "drawing/pic_buf.h"
#include "foundation/feet_inches.h"
#include "foundation/localize.h"
#include "foundation/log_file.h"
#include "foundation/number_text.h"
#include "libraries/texture_library.h"
#include "objects/part.h"
#include "objects/part_types.h"
#include "walls/floor_plan.h"

namespace {

constexpr int kRowHeight = 70;
constexpr int kColumnWidths[4] = {0, 30, 60, 30};  // the first one takes what is left
constexpr int kThumbWidth = 70;
constexpr uint32_t kOddRowColor = 0xF2F2F2;
constexpr int kTiledTextureMode = 1;
// Library numbers of the picture objects, which count uses only.
constexpr int kPictureObjects[] = {93, 171, 172, 267};

QColor FromColorRef(uint32_t color)
{
    return QColor(color & 0xFF, (color >> 8) & 0xFF, (color >> 16) & 0xFF);
}

QImage FallbackLinkIcon()
{
    QImage icon(10, 10, QImage::Format_ARGB32);
    icon.fill(Qt::transparent);
    QPainter painter(&icon);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(QColor(0, 70, 200), 1.5));
    painter.drawEllipse(QRectF(0.5, 3, 5, 4));
    painter.drawEllipse(QRectF(4.5, 3, 5, 4));
    return icon;
}

// The area an object's fill covers (project unit squared), for polygon-like objects.
double PartFillArea(const CPlPart& part)
{
    if (part.Type == EPlPartType::Polygon)
        return part.Polygon.Area() * 0.000001 * part.Width * part.Height;
    if (part.LibObjID == 128)
        return std::sqrt(part.Width * part.Width + part.ZHeight * part.ZHeight) * part.Height;
    const double top = part.Width * part.Height;
    const double front = part.Width * part.ZHeight;
    const double side = part.Height * part.ZHeight;
    if (top >= front && top >= side)
        return top;
    return front >= side ? front : side;
}

}  // namespace

// The list: each row drawn whole by the form, mouse moves and presses passed on.
class TCartList final : public QTreeWidget {
public:
    explicit TCartList(TFormShoppingCart& form, QWidget* parent) : QTreeWidget(parent), m_form(form)
    {
        setMouseTracking(true);
    }

protected:
    void drawRow(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        painter->fillRect(option.rect, palette().color(QPalette::Base));
        m_form.ListCartDrawItem(*painter, index.row(), option.rect);
    }
    void mouseMoveEvent(QMouseEvent* event) override
    {
        QTreeWidget::mouseMoveEvent(event);
        m_form.ListCartMouseMove(event->position().toPoint().x(), event->position().toPoint().y());
    }
    void mousePressEvent(QMouseEvent* event) override
    {
        QTreeWidget::mousePressEvent(event);
        m_form.ListCartMouseDown(event->position().toPoint().x(), event->position().toPoint().y());
    }

private:
    TFormShoppingCart& m_form;
};

std::vector<double> WallSideAreas(const CPlRoomWalls& walls, const CPlFloorRegion& region)
{
    const size_t count = region.vertices.size();
    std::vector<double> areas(count, 0.0);
    for (size_t i = 0; i < count && i < region.wallIndices.size(); ++i) {
        const int wallIndex = region.wallIndices[i];
        if (wallIndex < 0 || wallIndex >= walls.wallCount)
            continue;
        const CPlPlanVertex* a = region.vertices[i];
        const CPlPlanVertex* b = region.vertices[(i + 1) % count];
        const CPlWall& wall = walls.walls[wallIndex];
        const double length = std::hypot(b->x - a->x, b->y - a->y);
        areas[i] = length * (wall.HeightAt(a->x, a->y) + wall.HeightAt(b->x, b->y)) / 2;
    }
    return areas;
}

TFormShoppingCart::TFormShoppingCart(CPlAppCore& core, QWidget* parent) : QDialog(parent), m_core(core)
{
    setWindowTitle(QStringLiteral("Shopping Cart"));
    setWindowFlags(Qt::Dialog | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    resize(406, 341);
    setMinimumSize(406, 341);
    auto* layout = new QVBoxLayout(this);
    ListCart = new TCartList(*this, this);
    ListCart->setColumnCount(4);
    ListCart->setHeaderLabels(
        {QStringLiteral("Name"), QStringLiteral("Manfucaturer"), QStringLiteral("Dimensions"), QStringLiteral("Link")});
    ListCart->setHeaderHidden(true);
    ListCart->setRootIsDecorated(false);
    ListCart->setSelectionBehavior(QAbstractItemView::SelectRows);
    ListCart->setEditTriggers(QAbstractItemView::NoEditTriggers);
    ListCart->setUniformRowHeights(true);
    ListCart->header()->setStretchLastSection(false);
    ListCart->header()->setSectionResizeMode(0, QHeaderView::Stretch);
    for (int column = 1; column < 4; ++column) {
        ListCart->header()->setSectionResizeMode(column, QHeaderView::Fixed);
        ListCart->setColumnWidth(column, kColumnWidths[column]);
    }
    layout->addWidget(ListCart);
    BtnClose = new QPushButton(QStringLiteral("Close"), this);
    BtnClose->setDefault(true);
    layout->addWidget(BtnClose, 0, Qt::AlignRight);
    connect(BtnClose, &QPushButton::clicked, this, [this] { done(1); });
    LogPrintf("TFormShoppingCart\n");
}

TFormShoppingCart::~TFormShoppingCart() = default;

void TFormShoppingCart::Localize()
{
    const CPlLocalize& texts = *CPlLocalize::GetInstance();
    CPlStringW text;
    if (texts.LookupText(texts.FindSection("Toolbar"), 34, text))
        setWindowTitle(QtText(text));
    if (texts.LookupText(texts.FindSection("Messages"), 3, text))
        BtnClose->setText(QtText(text));
}

void TFormShoppingCart::Fill()
{
    m_rows.clear();
    m_rowOfItem.clear();
    CPlProject& project = m_core.m_project;
    m_unit = project.GetAreaUnit();
    const double factor = UnitCentimetres(project.UnitIndex) / UnitCentimetres(m_unit);
    const double areaFactor = factor * factor;
    // The uses first, in order; then one pass over the catalogue finds the items of all
    // their files at once, and the uses are added in their order.
    std::vector<std::pair<CPlStringW, double>> uses;
    auto use = [&uses](const CPlAppearance& appearance, double quantity) {
        if (!appearance.texture.IsEmpty())
            uses.emplace_back(appearance.texture, quantity);
    };
    for (int f = 0; f < project.GetFloorCount(); ++f) {
        CPlFloor& floor = *project.GetFloor(f);
        CPlFloorPlan plan;
        floor.RebuildPlan(plan);
        const std::vector<CPlAppearance>& wallAppearances = floor.RoomWalls.appearances;
        auto addWallSides = [&](const CPlFloorRegion& region) {
            const std::vector<double> areas = WallSideAreas(floor.RoomWalls, region);
            for (size_t edge = 0; edge < areas.size(); ++edge) {
                const int index = GetRegionWallSideAppearance(floor.RoomWalls, region, static_cast<int>(edge));
                if (index >= 0 && index < static_cast<int>(wallAppearances.size()))
                    use(wallAppearances[index], areas[edge] * areaFactor);
            }
        };
        for (const CPlFloorRegion& room : plan.rooms) {
            use(room.floorAppearance, room.floorPolygon.Area() * areaFactor);
            addWallSides(room);
        }
        for (const CPlFloorRegion& outline : plan.outlines)
            addWallSides(outline);
        for (const CPlPart& part : floor.Parts) {
            if (!part.Present || part.AppearFill.texture.IsEmpty())
                continue;
            if (std::find(std::begin(kPictureObjects), std::end(kPictureObjects), part.LibObjID)
                != std::end(kPictureObjects)) {
                use(part.AppearFill, -1);
            } else if (part.HasCapability(EPlCapability::PolygonLike) && part.AppearFill.tiles == kTiledTextureMode) {
                use(part.AppearFill, PartFillArea(part) * areaFactor);
            }
        }
    }
    m_catalogue.clear();
    for (const auto& [file, quantity] : uses)
        m_catalogue.emplace(file, SCatalogueItem{nullptr, nullptr});
    size_t unresolved = m_catalogue.size();
    if (unresolved > 0) {
        GetTextureLibrary()->ForEachItem(true, [&](CPlTextureLibItem& item, CPlTextureLibPage& page) {
            const auto found = m_catalogue.find(item.Appearance.texture);
            if (found != m_catalogue.end() && found->second.item == nullptr) {
                found->second = {&item, &page};
                --unresolved;
            }
            return unresolved == 0;
        });
    }
    m_catalogueIndexed = true;
    for (const auto& [file, quantity] : uses)
        AddUse(file, quantity);
    m_catalogueIndexed = false;
    m_catalogue.clear();
    std::stable_sort(m_rows.begin(), m_rows.end(), [](const SRow& a, const SRow& b) {
        return ListCartCompare(a.pageText, a.caption, b.pageText, b.caption);
    });
    RefreshList();
}

void TFormShoppingCart::AddAppearance(const CPlAppearance& appearance, double quantity)
{
    AddUse(appearance.texture, quantity);
}

void TFormShoppingCart::AddUse(const CPlStringW& texture, double quantity)
{
    if (texture.IsEmpty())
        return;
    CPlTextureLibItem* item = nullptr;
    CPlTextureLibPage* page = nullptr;
    if (m_catalogueIndexed) {
        const auto found = m_catalogue.find(texture);
        if (found != m_catalogue.end()) {
            item = found->second.item;
            page = found->second.page;
        }
    } else {
        item = GetTextureLibrary()->FindItemByFile(texture, true, &page);
    }
    if (item == nullptr)
        return;
    const auto existing = m_rowOfItem.find(item);
    if (existing != m_rowOfItem.end()) {
        SPlCartEntry& entry = *m_rows[existing->second].entry;
        ++entry.count;
        if (quantity >= 0)
            entry.area += quantity;
        return;
    }
    SRow row;
    row.entry = std::make_unique<SPlCartEntry>();
    row.entry->item = item;
    row.entry->hasArea = quantity >= 0;
    row.entry->count = 1;
    row.entry->area = quantity >= 0 ? quantity : 0;
    row.caption = item->Name;
    row.pageText = page->GetDisplayName();
    if (const CPlTextureLibPage* parent = GetTextureLibrary()->FindParentPage(page))
        row.pageText += u" (" + parent->GetDisplayName() + u")";
    row.link = item->Link.IsEmpty() ? CPlStringW() : CPlStringW(u"url");
    m_rowOfItem.emplace(item, m_rows.size());
    m_rows.push_back(std::move(row));
    if (!m_catalogueIndexed)
        RefreshList();
}

bool TFormShoppingCart::ListCartCompare(const CPlStringW& pageA, const CPlStringW& nameA, const CPlStringW& pageB,
                                        const CPlStringW& nameB)
{
    const int pages = QtText(pageA).compare(QtText(pageB), Qt::CaseInsensitive);
    if (pages != 0)
        return pages < 0;
    return QtText(nameA).compare(QtText(nameB), Qt::CaseInsensitive) < 0;
}

void TFormShoppingCart::RefreshList()
{
    ListCart->clear();
    // The row map follows the order of the rows.
    m_rowOfItem.clear();
    QList<QTreeWidgetItem*> items;
    for (size_t i = 0; i < m_rows.size(); ++i) {
        const SRow& row = m_rows[i];
        auto* item = new QTreeWidgetItem(
            QStringList{QtText(row.caption), QtText(row.pageText), QStringLiteral("dims"), QtText(row.link)});
        item->setSizeHint(0, QSize(-1, kRowHeight));
        items.push_back(item);
        m_rowOfItem.emplace(row.entry->item, i);
    }
    ListCart->addTopLevelItems(items);
}

int TFormShoppingCart::RowCount() const
{
    return static_cast<int>(m_rows.size());
}

const SPlCartEntry& TFormShoppingCart::Entry(int row) const
{
    return *m_rows.at(row).entry;
}

CPlStringW TFormShoppingCart::RowCaption(int row) const
{
    return m_rows.at(row).caption;
}

CPlStringW TFormShoppingCart::RowPageText(int row) const
{
    return m_rows.at(row).pageText;
}

bool TFormShoppingCart::RowHasLink(int row) const
{
    return !m_rows.at(row).link.IsEmpty();
}

CPlStringW TFormShoppingCart::QuantityText(int row) const
{
    const SPlCartEntry& entry = Entry(row);
    if (entry.hasArea)
        return FormatLength(RoundToCent(entry.area), 4, false) + u" " + CPlStringW(CPlStringA(UnitLongNames[m_unit]))
            + u"²";
    return CPlStringW(entry.count) + u"×";
}

bool TFormShoppingCart::IsInLinkColumn(int x) const
{
    const int offset = x - ListCart->columnWidth(0) - ListCart->columnWidth(1) - ListCart->columnWidth(2);
    return offset > 0 && offset < ListCart->columnWidth(3);
}

int TFormShoppingCart::RowAt(int y) const
{
    const QTreeWidgetItem* item = ListCart->itemAt(QPoint(1, y));
    return item == nullptr ? -1 : ListCart->indexOfTopLevelItem(const_cast<QTreeWidgetItem*>(item));
}

void TFormShoppingCart::ListCartDrawItem(QPainter& painter, int row, const QRect& rect)
{
    if (row < 0 || row >= RowCount())
        return;
    const SRow& data = m_rows[row];
    if (row % 2 == 1)
        painter.fillRect(rect, FromColorRef(kOddRowColor));
    int x = rect.left() + 3;
    CPlTextureLibItem* item = data.entry->item;
    bool owned = false;
    if (CPlPicBuf* picture = item->Appearance.GetPicture(owned, true, false)) {
        const CPlIntRect destination{x, rect.top() + 2, x + kThumbWidth, rect.bottom() - 2};
        {
            CPlDeviceContext device(&painter);
            std::unique_ptr<CPlDC> dc(CPlDC::Create(&device, true, false));
            dc->SetAntialias(true);
            const double tileWidth = item->GetTileWidthCm();
            if ((item->Appearance.textureOptions & 1) != 0 && tileWidth > 0) {
                // At most 100 cm of a real-size sample is shown.
                const int wanted = tileWidth > 100 ? static_cast<int>(picture->Width() * 100 / tileWidth + 0.5) : 0;
                CPlIntRect source;
                picture->CropRectToAspect(source, destination, wanted, kPlAlignHCenter | kPlAlignVCenter);
                dc->DrawPicturePart(destination.left, destination.top, destination.right - destination.left,
                                    destination.bottom - destination.top, picture, source.left, source.top,
                                    source.right - source.left, source.bottom - source.top, 1.0);
            } else {
                CPlIntRect target;
                picture->FitRect(target, destination, kPlAlignHCenter | kPlAlignVCenter);
                dc->DrawPicture(target.left, target.top, target.right - target.left, target.bottom - target.top, 0,
                                picture, true);
            }
        }
        if (owned)
            picture->Release();
        x = destination.right + 8;
    }
    const QFontMetrics metrics(painter.font());
    const int h = metrics.height();
    const QColor text = ListCart->palette().color(QPalette::Text);
    int y = rect.top() + (rect.height() - h) / 2;
    painter.setPen(text);
    if (!data.pageText.IsEmpty()) {
        y = rect.top() + static_cast<int>(rect.height() - h * 2.5) / 2;
        painter.drawText(x, y + metrics.ascent(), QtText(data.caption));
        painter.setPen(FromColorRef(0x606060));
        painter.drawText(x, y + static_cast<int>(h * 1.5) + metrics.ascent(), QtText(data.pageText));
        painter.setPen(text);
    } else {
        painter.drawText(x, y + metrics.ascent(), QtText(data.caption));
    }
    const QString quantity = QtText(QuantityText(row));
    const int columns01 = ListCart->columnWidth(0) + ListCart->columnWidth(1);
    painter.drawText(rect.left() + columns01 + ListCart->columnWidth(2) - metrics.horizontalAdvance(quantity) - 4,
                     y + metrics.ascent(), quantity);
    if (!data.link.IsEmpty()) {
        const QImage icon = layerIcon ? layerIcon(14) : FallbackLinkIcon();
        const int column3 = columns01 + ListCart->columnWidth(2);
        painter.drawImage(rect.left() + column3 + (ListCart->columnWidth(3) - 10) / 2, y, icon);
    }
}

void TFormShoppingCart::ListCartMouseMove(int x, int y)
{
    const int row = RowAt(y);
    const bool hand = row >= 0 && IsInLinkColumn(x) && RowHasLink(row);
    ListCart->viewport()->setCursor(hand ? Qt::PointingHandCursor : Qt::ArrowCursor);
}

void TFormShoppingCart::ListCartMouseDown(int x, int y)
{
    const int row = RowAt(y);
    if (row < 0 || !IsInLinkColumn(x) || !RowHasLink(row) || Entry(row).item == nullptr)
        return;
    Entry(row).item->OpenWebLink();
}
