#include "dialogs/coord_form.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QInputDialog>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMouseEvent>
#include <QPushButton>
#include <QToolBar>
#include <QVBoxLayout>

#include <cmath>

#include "drawing/button_pictures.h"
#include "drawing/program_cursors.h"
#include "core/application_core.h"
#include "dialogs/dialog_text.h"
#include "dialogs/length_entry.h"
#include "drawing/qt_text.h"
#include "project/floor.h"
#include "foundation/app_helper.h"
#include "foundation/feet_inches.h"
#include "foundation/localize.h"
#include "foundation/log_file.h"
#include "foundation/plan_overlays.h"
#include "foundation/help_contexts.h"

namespace {

// Positions are plain numbers in the project unit, never feet and inches.
constexpr int kPlainNumber = 4;
// How near the pointer must come to a wall, and to a wall's end, to snap, in pixels.
constexpr double kSnapPixels = 15.0;
constexpr uint32_t kMarkerGreen = 0x00FF00;
constexpr int kCoordFormHelpContext = kPlTopicLocalCoordinates;

QString PlainLengthText(double value)
{
    return LengthText(value, kPlainNumber);
}

}  // namespace

TFormCoord::TFormCoord(CPlAppCore& core, QWidget* parent) : QDialog(parent), m_core(core)
{
    setObjectName("FormCoord");
    setWindowTitle("Local Coordinates");
    resize(376, 144);

    BoxCoords = new QGroupBox("List of Origins", this);
    LsCoords = new QListWidget(BoxCoords);
    LsCoords->setSelectionMode(QAbstractItemView::SingleSelection);
    connect(LsCoords, &QListWidget::itemClicked, this,
            [this](QListWidgetItem* item) { LsCoordsClick(LsCoords->row(item)); });
    ToolBar1 = new QToolBar(BoxCoords);
    BtnItemAdd = ToolBar1->addAction("Add Point", this, &TFormCoord::BtnItemAddClick);
    BtnItemRemove = ToolBar1->addAction("Remove", this, &TFormCoord::BtnItemRemoveClick);
    BtnItemRename = ToolBar1->addAction("Rename", this, &TFormCoord::BtnItemRenameClick);
    ToolBar1->setIconSize(QSize(16, 16));
    BtnItemAdd->setIcon(LayerImage(EPlLayerImage::Add));
    BtnItemRemove->setIcon(LayerImage(EPlLayerImage::Remove));
    BtnItemRename->setIcon(LayerImage(EPlLayerImage::Rename));
    auto* listLayout = new QVBoxLayout(BoxCoords);
    listLayout->addWidget(ToolBar1);
    listLayout->addWidget(LsCoords);

    BoxStart = new QGroupBox("Origin", this);
    Label3 = new QLabel("x:", BoxStart);
    Label4 = new QLabel("y:", BoxStart);
    EdPosX = new QLineEdit(BoxStart);
    EdPosY = new QLineEdit(BoxStart);
    BtnClickObr = new QPushButton("Select in the drawing", BoxStart);
    BtnClickObr->setAutoDefault(false);
    connect(BtnClickObr, &QPushButton::clicked, this, &TFormCoord::BtnClickObrClick);
    ToolBar2 = new QToolBar(BoxStart);
    BtnUndo = ToolBar2->addAction("Undo", this, &TFormCoord::BtnUndoClick);
    ToolBar2->setIconSize(QSize(16, 16));
    BtnUndo->setIcon(ButtonPicture(EPlButtonPicture::Undo));
    auto* originLayout = new QGridLayout(BoxStart);
    originLayout->addWidget(Label3, 0, 0);
    originLayout->addWidget(EdPosX, 0, 1);
    originLayout->addWidget(Label4, 1, 0);
    originLayout->addWidget(EdPosY, 1, 1);
    originLayout->addWidget(ToolBar2, 0, 2);
    originLayout->addWidget(BtnClickObr, 2, 0, 1, 3);

    ChkUseLocalCoord = new QCheckBox("Use local coordinates", this);
    BtnOK = new QPushButton("OK", this);
    BtnOK->setDefault(true);
    BtnCancel = new QPushButton("Cancel", this);
    BtnCancel->setAutoDefault(false);
    BtnHelp = new QPushButton("Help", this);
    BtnHelp->setAutoDefault(false);
    connect(BtnOK, &QPushButton::clicked, this, [this] {
        if (!AcceptNumberEntries(*this))
            return;
        BtnOKClick();
        done(1);
    });
    connect(BtnCancel, &QPushButton::clicked, this, [this] { done(2); });
    connect(BtnHelp, &QPushButton::clicked, this, [this] {
        if (showHelp)
            showHelp(kCoordFormHelpContext);
    });

    auto* buttons = new QVBoxLayout;
    buttons->addWidget(BtnOK);
    buttons->addWidget(BtnCancel);
    buttons->addWidget(BtnHelp);
    buttons->addStretch();
    auto* right = new QVBoxLayout;
    right->addWidget(BoxStart);
    right->addWidget(ChkUseLocalCoord);
    auto* layout = new QHBoxLayout(this);
    layout->addWidget(BoxCoords);
    layout->addLayout(right);
    layout->addLayout(buttons);

    LogPrintf("TFormCoord\n");
    BtnCalc = WireLengthEdits(this, {EdPosX, EdPosY});
    buttons->addWidget(BtnCalc);
    Localize();
}

TFormCoord::~TFormCoord()
{
    // The plan may be gone by now: only the pointer is given back.
    if (m_picking) {
        QApplication::restoreOverrideCursor();
        releaseMouse();
    }
}

void TFormCoord::Localize()
{
    const CPlLocalize& texts = *CPlLocalize::GetInstance();
    m_section = texts.FindSection("LocalCoordDlg");
    if (m_section < 0)
        return;
    const auto text = [&texts](int section, int item, const QString& own) {
        return QtText(texts.GetText(section, item, PlText(own)));
    };
    const auto hint = [&texts](int section, int item, const QString& own) {
        return QtText(texts.GetText(section, item, PlText(own))).remove('&');
    };
    setWindowTitle(text(m_section, 1, windowTitle()));
    BoxStart->setTitle(text(m_section, 2, BoxStart->title()));
    BtnClickObr->setText(text(m_section, 3, BtnClickObr->text()));
    ChkUseLocalCoord->setText(text(m_section, 4, ChkUseLocalCoord->text()));
    BtnItemAdd->setToolTip(hint(m_section, 5, BtnItemAdd->text()));
    BoxCoords->setTitle(text(m_section, 6, BoxCoords->title()));
    BtnItemRemove->setToolTip(hint(texts.LayersWindowSection, 4, BtnItemRemove->text()));
    BtnItemRename->setToolTip(hint(texts.LayersWindowSection, 5, BtnItemRename->text()));
    BtnUndo->setToolTip(hint(texts.MainMenuSection, 33, BtnUndo->text()));
    BtnOK->setText(QtText(texts.GetMessageText(1, PlText(BtnOK->text()))));
    BtnCancel->setText(QtText(texts.GetMessageText(2, PlText(BtnCancel->text()))));
    BtnHelp->setText(QtText(texts.GetMessageText(4, PlText(BtnHelp->text()))));
    BtnCalc->setToolTip(QtText(texts.GetMessageText(60, u"Calculator") + u" (C)"));
}

void TFormCoord::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    FormShow();
}

void TFormCoord::FormShow()
{
    BtnOK->setFocus();
    ChkUseLocalCoord->setChecked(m_core.m_project.UserCoord);
    m_copy = m_core.CurrentFloor().LocalCoords;
    m_current = -1;
    EnsureOneOrigin();
    FillOriginList();
    // A stored choice outside the list (only from an edited file) chooses none.
    const int selected = m_copy.Selected;
    SelectOrigin(selected >= 0 && selected < static_cast<int>(m_copy.Origins.size()) ? selected : -1);
}

void TFormCoord::EnsureOneOrigin()
{
    if (m_copy.Origins.empty())
        m_copy.Origins.emplace_back();
}

void TFormCoord::FillOriginList()
{
    LsCoords->clear();
    for (const CPlLocalCoordsSet::CLocalCoord& origin : m_copy.Origins)
        LsCoords->addItem(QtText(origin.Name));
    for (int i = 0; i < static_cast<int>(m_copy.Origins.size()); ++i)
        UpdateOriginRow(i, false);
}

void TFormCoord::SelectOrigin(int index)
{
    if (index < 0)
        return;
    LsCoords->setCurrentRow(index);
    const CPlDPoint& position = m_copy.Origins[index].Position;
    EdPosX->setText(PlainLengthText(position.x));
    EdPosY->setText(PlainLengthText(position.y));
    m_current = index;
}

void TFormCoord::StoreEditsToOrigin(int index)
{
    if (index < 0)
        return;
    CPlDPoint& position = m_copy.Origins[index].Position;
    position.x = EditLength(*EdPosX, position.x);
    position.y = EditLength(*EdPosY, position.y);
    UpdateOriginRow(index, false);
}

void TFormCoord::UpdateOriginRow(int index, bool fromEdits)
{
    if (index < 0 || index >= LsCoords->count())
        return;
    const CPlLocalCoordsSet::CLocalCoord& origin = m_copy.Origins[index];
    if (!origin.Name.empty())
        return;
    double x = origin.Position.x;
    double y = origin.Position.y;
    if (fromEdits) {
        x = EditLength(*EdPosX, x);
        y = EditLength(*EdPosY, y);
    }
    LsCoords->item(index)->setText("[" + PlainLengthText(x) + "; " + PlainLengthText(y) + "]");
}

void TFormCoord::LsCoordsClick(int row)
{
    if (row < 0 || row >= static_cast<int>(m_copy.Origins.size()))
        return;
    StoreEditsToOrigin(m_current);
    SelectOrigin(row);
}

void TFormCoord::BtnUndoClick()
{
    SelectOrigin(m_current);
    UpdateOriginRow(m_current, false);
}

bool TFormCoord::AskName(const QString& caption, QString& text)
{
    if (askName)
        return askName(caption, text);
    bool ok = false;
    const QString typed = QInputDialog::getText(this, caption, QString(), QLineEdit::Normal, text, &ok);
    if (ok)
        text = typed;
    return ok;
}

void TFormCoord::BtnItemAddClick()
{
    StoreEditsToOrigin(m_current);
    const CPlLocalize& texts = *CPlLocalize::GetInstance();
    QString name;
    if (!AskName(QtText(texts.GetText(m_section, 5, u"Add Point")), name))
        return;
    // A new origin starts at 0, 0 whatever the edits show.
    m_copy.Origins.emplace_back(PlText(name));
    LsCoords->addItem(name);
    const int last = static_cast<int>(m_copy.Origins.size()) - 1;
    SelectOrigin(last);
    UpdateOriginRow(m_current, false);
}

void TFormCoord::BtnItemRemoveClick()
{
    int i = LsCoords->currentRow();
    if (i < 0 || i >= static_cast<int>(m_copy.Origins.size()))
        return;
    delete LsCoords->takeItem(i);
    m_copy.Origins.erase(m_copy.Origins.begin() + i);
    if (i == LsCoords->count())
        --i;
    if (i < 0) {
        EnsureOneOrigin();
        FillOriginList();
        i = 0;
    }
    // The edits of the origin shown are not stored: they follow the row selected now.
    SelectOrigin(i);
}

void TFormCoord::BtnItemRenameClick()
{
    const int i = LsCoords->currentRow();
    if (i < 0 || i >= static_cast<int>(m_copy.Origins.size()))
        return;
    QString name = QtText(m_copy.Origins[i].Name);
    if (!AskName(QStringLiteral("Rename"), name))
        return;
    m_copy.Origins[i].Name = PlText(name);
    LsCoords->item(i)->setText(name);
    UpdateOriginRow(i, false);
}

void TFormCoord::BtnClickObrClick()
{
    if (m_picking)
        return;
    m_picking = true;
    QApplication::setOverrideCursor(ProgramCursor(EPlProgramCursor::Seek));
    // The edits and the snap marker follow the pointer, no button held.
    setMouseTracking(true);
    grabMouse();
    m_savedX = EdPosX->text();
    m_savedY = EdPosY->text();
}

bool TFormCoord::TrackPickPoint(const QPoint& global)
{
    if (rect().contains(mapFromGlobal(global)) || QApplication::widgetAt(global) == this)
        return false;
    IPlAppHelperCallback* helper = CurrentAppHelper();
    helper->RedrawPlan();
    m_marker.reset();
    CPlDPoint pixels;
    if (!planPixelAt || !planPixelAt(global, pixels))
        return true;
    const double zoom = m_core.m_zoom;
    if (zoom <= 0.0)
        return true;
    CPlDPoint point(pixels.x / zoom, pixels.y / zoom);
    const CPlRoomWalls& walls = m_core.CurrentFloor().RoomWalls;
    double t = 0.0;
    const int index = walls.FindNearestWall(point.x, point.y, &t, -1);
    if (index >= 0) {
        const CPlWall& wall = walls.walls[index];
        const double length = std::hypot(wall.end.x - wall.start.x, wall.end.y - wall.start.y);
        const auto along = [&wall](double at) {
            return CPlDPoint(wall.start.x * (1 - at) + wall.end.x * at, wall.start.y * (1 - at) + wall.end.y * at);
        };
        const CPlDPoint onLine = along(t);
        if (length > 0.0 && std::hypot(onLine.x - point.x, onLine.y - point.y) < kSnapPixels / zoom) {
            const double endTolerance = kSnapPixels / (zoom * length);
            if (t < endTolerance)
                t = 0.0;
            else if (t > 1.0 - endTolerance)
                t = 1.0;
            point = along(t);
            const int mx = static_cast<int>(std::lround(point.x * zoom + m_core.m_originPx[0]));
            const int my = static_cast<int>(std::lround(point.y * zoom + m_core.m_originPx[1]));
            helper->DrawOverlayMarker(mx, my, kMarkerGreen, kPlMarkerSquare);
            m_marker = QPoint(mx, my);
        }
    }
    m_core.m_project.RoundDPoint(point, kPlRoundPosition);
    EdPosX->setText(PlainLengthText(point.x));
    EdPosY->setText(PlainLengthText(point.y));
    return true;
}

bool TFormCoord::EndPicking()
{
    const bool wasPicking = m_picking;
    if (m_picking) {
        m_picking = false;
        EdPosX->setText(m_savedX);
        EdPosY->setText(m_savedY);
        QApplication::restoreOverrideCursor();
        releaseMouse();
        setMouseTracking(false);
    }
    if (IPlAppHelperCallback* helper = CurrentAppHelper())
        helper->RedrawPlan();
    return wasPicking;
}

void TFormCoord::FormMouseDown(const QPoint& global)
{
    if (EndPicking() && TrackPickPoint(global)) {
        CurrentAppHelper()->RedrawPlan();
        ChkUseLocalCoord->setChecked(true);
        UpdateOriginRow(m_current, true);
    }
}

void TFormCoord::BtnClickObrKeyPress(int key)
{
    if (key != 27)
        return;
    EndPicking();
    UpdateOriginRow(m_current, true);
}

void TFormCoord::mouseMoveEvent(QMouseEvent* event)
{
    if (m_picking)
        TrackPickPoint(event->globalPosition().toPoint());
    QDialog::mouseMoveEvent(event);
}

void TFormCoord::mousePressEvent(QMouseEvent* event)
{
    if (m_picking) {
        FormMouseDown(event->globalPosition().toPoint());
        event->accept();
        return;
    }
    QDialog::mousePressEvent(event);
}

void TFormCoord::keyPressEvent(QKeyEvent* event)
{
    // While picking, Esc ends the picking instead of cancelling the dialog.
    if (m_picking && event->key() == Qt::Key_Escape) {
        BtnClickObrKeyPress(27);
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

void TFormCoord::BtnOKClick()
{
    StoreEditsToOrigin(m_current);
    m_copy.Selected = m_current;
    // One undo step, which also marks the project modified.
    m_core.RecordUndo(true);
    m_core.m_project.UserCoord = ChkUseLocalCoord->isChecked();
    m_core.CurrentFloor().LocalCoords = m_copy;
}
