#include "app/tool_icons.h"

#include <QPainter>
#include <QStringList>
#include <QPainterPath>
#include <QPixmap>
#include <QPolygonF>

#include "core/command_ids.h"
#include "drawing/button_pictures.h"
#include "drawing/drawn_pictures.h"

namespace {

struct SThemed {
    int command;
    const char* name;
};

// Standard names of the freedesktop icon naming; the theme's own picture wins where the
// desktop has one.
constexpr SThemed kThemed[] = {
    {kPlCmdStartNewProject, "document-new"},
    {kPlCmdOpen, "document-open"},
    {kPlCmdSave, "document-save"},
    {kPlCmdPrint, "document-print"},
    {kPlCmdUndo, "edit-undo"},
    {kPlCmdRedo, "edit-redo"},
    {kPlCmdProjectProperties, "document-properties"},
    {kPlCmdBestFit, "zoom-fit-best"},
    {kPlCmdZoomIn, "zoom-in"},
    {kPlCmdZoomOut, "zoom-out"},
    {kPlCmdMirror, "object-flip-horizontal"},
    {kPlCmdFlip, "object-flip-vertical"},
    {kPlCmdAddAttachment, "list-add"},
    {kPlCmdRemoveAttachment, "list-remove"},
    {kPlCmdBuildOnImageWithFloorPlan, "insert-image"},
};

using drawn::Arrow;
using drawn::kBlue;
using drawn::kGreen;
using drawn::kInk;
using drawn::kPaper;
using drawn::kRed;
using drawn::kWall;
using drawn::Pen;

// A cube seen from above and the side, in the 24-unit square.
void Cube(QPainter& p)
{
    const QPolygonF front({{4, 9}, {15, 9}, {15, 20}, {4, 20}});
    const QPolygonF top({{4, 9}, {9, 4}, {20, 4}, {15, 9}});
    const QPolygonF side({{15, 9}, {20, 4}, {20, 15}, {15, 20}});
    p.setPen(Pen(kInk, 1.2));
    p.setBrush(drawn::kLightBlue);
    p.drawPolygon(front);
    p.setBrush(QColor(0xB4, 0xCF, 0xEC));
    p.drawPolygon(top);
    p.setBrush(kBlue);
    p.drawPolygon(side);
}

// The command's picture on a 24-unit square.
void Draw(QPainter& p, int command, bool ungroup)
{
    p.setBrush(Qt::NoBrush);
    switch (command) {
    case kPlCmdAcceptChangesAndClose:
        p.setPen(Pen(kGreen, 3.2));
        p.drawPolyline(QPolygonF({{4, 13}, {10, 19}, {20, 5}}));
        break;
    case kPlCmdDiscardChangesAndClose:
        p.setPen(Pen(kRed, 3.2));
        p.drawLine(QPointF(5, 5), QPointF(19, 19));
        p.drawLine(QPointF(19, 5), QPointF(5, 19));
        break;
    case kPlCmdSelectTheSide:
        Cube(p);
        p.setPen(Pen(kRed, 2.0));
        p.drawRect(QRectF(4, 9, 11, 11));
        break;
    case kPlCmdGroupCreateComplexObject:
        p.setPen(Pen(kInk, 1.2));
        p.setBrush(drawn::kLightBlue);
        p.drawRect(QRectF(5, 5, 8, 8));
        p.setBrush(drawn::kOrange);
        p.drawEllipse(QRectF(11, 11, 8, 8));
        p.setBrush(Qt::NoBrush);
        if (ungroup) {
            p.setPen(Pen(kRed, 1.6));
            p.drawLine(QPointF(3, 21), QPointF(21, 3));
        } else {
            QPen dashed = Pen(kInk, 1.0);
            dashed.setDashPattern({2, 2});
            p.setPen(dashed);
            p.drawRect(QRectF(2.5, 2.5, 19, 19));
        }
        break;
    case kPlCmdEditFromSide: {
        // A cabinet seen from its front, and the eye looking at it.
        p.setPen(Pen(kInk, 1.2));
        p.setBrush(drawn::kWood);
        p.drawRect(QRectF(9, 6, 12, 15));
        p.drawLine(QPointF(9, 13), QPointF(21, 13));
        p.setBrush(Qt::NoBrush);
        p.setPen(Pen(kBlue, 1.6));
        p.drawEllipse(QRectF(1.5, 10, 6, 4));
        p.drawPoint(QPointF(4.5, 12));
        break;
    }
    case kPlCmdNewMeasurement:
    case kPlCmdAddDimensionLine:
        p.setPen(Pen(kInk, 1.4));
        p.drawLine(QPointF(3, 7), QPointF(3, 17));
        p.drawLine(QPointF(21, 7), QPointF(21, 17));
        Arrow(p, QPointF(12, 12), QPointF(4, 12));
        Arrow(p, QPointF(12, 12), QPointF(20, 12));
        break;
    case kPlCmdSelectionTool:
        p.setPen(Pen(kInk, 1.2));
        p.setBrush(kPaper);
        p.drawPolygon(QPolygonF({{6, 3}, {6, 19}, {10, 15}, {13, 21}, {15.5, 20}, {12.5, 14}, {18, 14}}));
        break;
    case kPlCmdNewWall:
        p.setPen(Pen(kInk, 1.0));
        p.setBrush(kWall);
        p.drawPolygon(QPolygonF({{3, 17}, {17, 3}, {21, 7}, {7, 21}}));
        p.setBrush(kRed);
        p.drawRect(QRectF(2, 16, 4, 4));
        p.drawRect(QRectF(18, 4, 4, 4));
        break;
    case kPlCmdNewWallPolygon:
        p.setPen(Pen(kWall, 4.0));
        p.drawPolyline(QPolygonF({{4, 20}, {4, 5}, {19, 5}, {19, 14}}));
        p.setPen(Pen(kInk, 1.0));
        p.setBrush(kRed);
        for (QPointF corner : {QPointF(4, 20), QPointF(4, 5), QPointF(19, 5), QPointF(19, 14)})
            p.drawRect(QRectF(corner - QPointF(2, 2), QSizeF(4, 4)));
        break;
    case kPlCmdNewFloorOpening:
    case kPlCmdNewEllipticalFloorOpening:
    case kPlCmdNewPolygonalFloorOpening: {
        QPainterPath shape;
        if (command == kPlCmdNewFloorOpening)
            shape.addRect(QRectF(4, 6, 16, 12));
        else if (command == kPlCmdNewEllipticalFloorOpening)
            shape.addEllipse(QRectF(3, 5, 18, 14));
        else
            shape.addPolygon(QPolygonF({{4, 18}, {7, 5}, {20, 8}, {17, 19}, {4, 18}}));
        p.setPen(Pen(kInk, 1.4));
        p.setBrush(QBrush(kBlue, Qt::BDiagPattern));
        p.drawPath(shape);
        break;
    }
    case kPlCmdTransformations:
        p.setPen(Pen(kBlue, 1.8));
        Arrow(p, QPointF(12, 12), QPointF(12, 3));
        Arrow(p, QPointF(12, 12), QPointF(12, 21));
        Arrow(p, QPointF(12, 12), QPointF(3, 12));
        Arrow(p, QPointF(12, 12), QPointF(21, 12));
        break;
    case kPlCmdNumericalEditor: {
        p.setPen(Pen(kInk, 1.0));
        p.setBrush(kPaper);
        p.drawRect(QRectF(2.5, 4.5, 19, 15));
        p.drawLine(QPointF(2.5, 12), QPointF(21.5, 12));
        QFont font = p.font();
        font.setPixelSize(7);
        font.setBold(true);
        p.setFont(font);
        p.drawText(QRectF(2.5, 4.5, 19, 7.5), Qt::AlignCenter, QStringLiteral("12"));
        p.drawText(QRectF(2.5, 12, 19, 7.5), Qt::AlignCenter, QStringLiteral("3.4"));
        break;
    }
    case kPlCmdShowObjects:
        // A table with two chairs, as the plan shows them.
        p.setPen(Pen(kInk, 1.2));
        p.setBrush(drawn::kWood);
        p.drawRect(QRectF(6, 8, 12, 8));
        p.setBrush(kPaper);
        p.drawRect(QRectF(9, 2.5, 6, 4));
        p.drawRect(QRectF(9, 17.5, 6, 4));
        break;
    case kPlCmdShowLibraryWindow:
        p.setPen(Pen(kInk, 1.0));
        p.setBrush(kRed);
        p.drawRect(QRectF(3, 5, 4, 15));
        p.setBrush(kBlue);
        p.drawRect(QRectF(8, 3, 4, 17));
        p.setBrush(kGreen);
        p.drawRect(QRectF(13, 6, 4, 14));
        p.setBrush(drawn::kOrange);
        p.save();
        p.translate(19, 8);
        p.rotate(15);
        p.drawRect(QRectF(0, 0, 3.5, 12));
        p.restore();
        p.setPen(Pen(kInk, 1.6));
        p.drawLine(QPointF(2, 21), QPointF(22, 21));
        break;
    case kPlCmdShowObjectListing:
        p.setPen(Pen(kInk, 1.0));
        p.setBrush(kPaper);
        p.drawRect(QRectF(3.5, 2.5, 17, 19));
        p.setPen(Pen(kBlue, 1.6));
        for (double y : {7.0, 12.0, 17.0}) {
            p.drawPoint(QPointF(7, y));
            p.drawLine(QPointF(10, y), QPointF(18, y));
        }
        break;
    case kPlCmdLocalCoordinates:
        p.setPen(Pen(kInk, 1.6));
        Arrow(p, QPointF(6, 18), QPointF(21, 18));
        Arrow(p, QPointF(6, 18), QPointF(6, 3));
        p.setPen(Pen(kRed, 1.0));
        p.setBrush(kRed);
        p.drawEllipse(QPointF(6, 18), 2.2, 2.2);
        break;
    case kPlCmdShoppingCart:
        p.setPen(Pen(kInk, 1.6));
        p.drawPolyline(QPolygonF({{2, 4}, {5, 4}, {8, 16}, {19, 16}, {21, 8}, {6, 8}}));
        p.setBrush(kInk);
        p.drawEllipse(QPointF(9, 19.5), 1.5, 1.5);
        p.drawEllipse(QPointF(18, 19.5), 1.5, 1.5);
        break;
    case kPlCmdExploreIn3D: Cube(p); break;
    case kPlCmdExploreIn3DSetup:
        Cube(p);
        // The viewpoint from which the scene is seen.
        p.setPen(Pen(kInk, 1.0));
        p.setBrush(drawn::kOrange);
        p.drawEllipse(QPointF(18, 18), 4.0, 4.0);
        p.setBrush(kInk);
        p.drawEllipse(QPointF(18, 18), 1.5, 1.5);
        break;
    default:
        p.setPen(Pen(kInk, 1.2));
        p.setBrush(kPaper);
        p.drawEllipse(QRectF(6, 6, 12, 12));
        break;
    }
}

}  // namespace

void PrepareToolIconTheme()
{
    // The system's folders even when XDG_DATA_DIRS names others only: the theme package
    // installs there.
    QStringList paths = QIcon::themeSearchPaths();
    for (const QString& system : {QStringLiteral("/usr/local/share/icons"), QStringLiteral("/usr/share/icons")})
        if (!paths.contains(system))
            paths.append(system);
    QIcon::setThemeSearchPaths(paths);
    const QString named = QIcon::themeName();
    // hicolor is only the base every theme falls back on: it has no tool pictures.
    if (named.isEmpty() || named == QStringLiteral("hicolor"))
        QIcon::setThemeName(QString::fromLatin1(kPlToolIconTheme));
    QIcon::setFallbackThemeName(QString::fromLatin1(kPlToolIconTheme));
}

const char* ToolIconThemeName(int command)
{
    for (const SThemed& themed : kThemed)
        if (themed.command == command)
            return themed.name;
    return "";
}

QIcon ToolIcon(int command, bool ungroup)
{
    const QIcon drawnIcon = drawn::Icon([command, ungroup](QPainter& painter) { Draw(painter, command, ungroup); });
    const char* name = ToolIconThemeName(command);
    return *name != '\0' ? ThemedOr(name, drawnIcon) : drawnIcon;
}
