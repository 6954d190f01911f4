#include "app/explore_3d_setup_form.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDockWidget>
#include <QFile>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QProcess>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>
#include <utility>

#include "drawing/button_pictures.h"
#include "drawing/qt_text.h"
#include "core/application_core.h"
#include "core/command_ids.h"
#include "core/viewpoints_editor_mode.h"
#include "project/project.h"
#include "foundation/app_helper.h"
#include "foundation/localize.h"
#include "foundation/log_file.h"
#include "foundation/number_text.h"
#include "foundation/options.h"
#include "platform/desktop_entry.h"
#include "foundation/file_helpers.h"

QString XdgMimeAnswer(const QStringList& arguments)
{
    QProcess process;
    process.start(QStringLiteral("xdg-mime"), arguments);
    if (!process.waitForFinished(2000)) {
        process.kill();
        process.waitForFinished(500);
        return QString();
    }
    if (process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0)
        return QString();
    return QString::fromUtf8(process.readAllStandardOutput()).section(QLatin1Char('\n'), 0, 0).trimmed();
}

namespace {

QToolButton* NewToolButton(QWidget* parent, const char* name, EPlLayerImage picture, const char* hint)
{
    auto* button = new QToolButton(parent);
    button->setObjectName(QString::fromLatin1(name));
    button->setIcon(LayerImage(picture));
    button->setToolTip(QString::fromLatin1(hint));
    return button;
}

}  // namespace

bool IsDockedRight(const QWidget* control)
{
    const QWidget* parent = control->parentWidget();
    return parent != nullptr && parent->objectName() == QStringLiteral("RightDockPanel");
}

std::vector<std::string> DesktopProgramCommand(const CPlStringW& file, const std::string& url,
                                               const std::string& localPath)
{
    const QString type = XdgMimeAnswer({QStringLiteral("query"), QStringLiteral("filetype"), QtText(file)});
    if (type.isEmpty())
        return {};
    const QString desktopId = XdgMimeAnswer({QStringLiteral("query"), QStringLiteral("default"), type});
    const std::string entry = platform::FindDesktopEntry(desktopId.toStdString());
    QFile entryFile(QString::fromStdString(entry));
    if (entry.empty() || !entryFile.open(QIODevice::ReadOnly))
        return {};
    // A desktop entry is a few lines; more is not one.
    const QByteArray text = entryFile.read(256 * 1024);
    return platform::DesktopEntryCommand(std::string_view(text.constData(), static_cast<std::size_t>(text.size())), url,
                                         localPath);
}

bool DesktopHasProgramFor(const CPlStringW& file)
{
    const QString type = XdgMimeAnswer({QStringLiteral("query"), QStringLiteral("filetype"), QtText(file)});
    if (type.isEmpty())
        return false;
    return !XdgMimeAnswer({QStringLiteral("query"), QStringLiteral("default"), type}).isEmpty();
}

TForm3DSetup::TForm3DSetup(CPlAppCore& core, QWidget* parent) : QWidget(parent, Qt::Tool), m_core(core)
{
    LogPrintf("TForm3DSetup\n");
    setObjectName(QStringLiteral("Form3DSetup"));
    setWindowTitle(QStringLiteral("Explore in 3D - Setup"));

    LbList = new QLabel(QStringLiteral("List of Viewpoints"), this);
    LbList->setObjectName(QStringLiteral("LbList"));
    LsCoords = new QListWidget(this);
    LsCoords->setObjectName(QStringLiteral("LsCoords"));
    BtnItemAdd = NewToolButton(this, "BtnItemAdd", EPlLayerImage::Add, "Add Viewpoint");
    BtnItemRemove = NewToolButton(this, "BtnItemRemove", EPlLayerImage::Remove, "Remove");
    BtnItemUp = NewToolButton(this, "BtnItemUp", EPlLayerImage::MoveUp, "Move Up");
    BtnItemDown = NewToolButton(this, "BtnItemDown", EPlLayerImage::MoveDown, "Move Down");
    auto* tools = new QHBoxLayout;
    for (QToolButton* button : {BtnItemAdd, BtnItemRemove, BtnItemUp, BtnItemDown})
        tools->addWidget(button);
    tools->addStretch(1);

    BoxOptions = new QGroupBox(QStringLiteral("Options"), this);
    BoxOptions->setObjectName(QStringLiteral("BoxOptions"));
    LbOpenTarget = new QLabel(BoxOptions);
    CbOpenTarget = new QComboBox(BoxOptions);
    CbOpenTarget->setObjectName(QStringLiteral("CbOpenTarget"));
    ChkAllFloors = new QCheckBox(QStringLiteral("All floors"), BoxOptions);
    ChkAllFloors->setObjectName(QStringLiteral("ChkAllFloors"));
    CkhIncludeStdViews = new QCheckBox(QStringLiteral("Include top views"), BoxOptions);
    CkhIncludeStdViews->setObjectName(QStringLiteral("CkhIncludeStdViews"));
    ChkRotate3dViewDown = new QCheckBox(QStringLiteral("Tilt 3D viewpoints 10 deg down"), BoxOptions);
    ChkRotate3dViewDown->setObjectName(QStringLiteral("ChkRotate3dViewDown"));
    LbAvatarHeight = new QLabel(QStringLiteral("Look from height: "), BoxOptions);
    LbAvatarHeight->setObjectName(QStringLiteral("LbAvatarHeight"));
    EdAvatarHeight = new QLineEdit(BoxOptions);
    EdAvatarHeight->setObjectName(QStringLiteral("EdAvatarHeight"));
    LbAvatarUnit = new QLabel(QStringLiteral("cm"), BoxOptions);
    LbWallsTransp = new QLabel(QStringLiteral("Walls transparency:"), BoxOptions);
    LbWallsTransp->setObjectName(QStringLiteral("LbWallsTransp"));
    CbWallsTransp = new QComboBox(BoxOptions);
    CbWallsTransp->setObjectName(QStringLiteral("CbWallsTransp"));
    CbWallsTransp->addItems({QStringLiteral("Solid"), QStringLiteral("Invisible")});
    LbZoom = new QLabel(QStringLiteral("Zoom:"), BoxOptions);
    LbZoom->setObjectName(QStringLiteral("LbZoom"));
    EdZoom = new QLineEdit(BoxOptions);
    EdZoom->setObjectName(QStringLiteral("EdZoom"));
    LbZoomUnit = new QLabel(QStringLiteral("%"), BoxOptions);
    auto* options = new QGridLayout(BoxOptions);
    options->addWidget(CbOpenTarget, 0, 0, 1, 3);
    options->addWidget(ChkAllFloors, 1, 0, 1, 3);
    options->addWidget(CkhIncludeStdViews, 2, 0, 1, 3);
    options->addWidget(ChkRotate3dViewDown, 3, 0, 1, 3);
    options->addWidget(LbAvatarHeight, 4, 0);
    options->addWidget(EdAvatarHeight, 4, 1);
    options->addWidget(LbAvatarUnit, 4, 2);
    options->addWidget(LbWallsTransp, 5, 0);
    options->addWidget(CbWallsTransp, 5, 1, 1, 2);
    options->addWidget(LbZoom, 6, 0);
    options->addWidget(EdZoom, 6, 1);
    options->addWidget(LbZoomUnit, 6, 2);
    LbOpenTarget->hide();

    BtnHelp = new QPushButton(QStringLiteral("Help"), this);
    BtnHelp->setObjectName(QStringLiteral("BtnHelp"));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(LbList);
    layout->addLayout(tools);
    layout->addWidget(LsCoords, 1);
    layout->addWidget(BoxOptions);
    layout->addWidget(BtnHelp, 0, Qt::AlignRight);

    connect(LsCoords, &QListWidget::itemClicked, this, [this] { LsCoordsClick(); });
    connect(LsCoords, &QListWidget::itemDoubleClicked, this, [this] { LsCoordsDblClick(); });
    connect(BtnItemAdd, &QToolButton::clicked, this, [this] { BtnItemAddClick(); });
    connect(BtnItemRemove, &QToolButton::clicked, this, [this] { BtnItemRemoveClick(); });
    connect(BtnItemUp, &QToolButton::clicked, this, [this] { BtnItemUpClick(); });
    connect(BtnItemDown, &QToolButton::clicked, this, [this] { BtnItemDownClick(); });
    connect(ChkAllFloors, &QCheckBox::clicked, this, [this] { ChkAllFloorsClick(); });
    connect(CkhIncludeStdViews, &QCheckBox::clicked, this, [this] { CkhIncludeStdViewsClick(); });
    connect(BtnHelp, &QPushButton::clicked, this, [this] { BtnHelpClick(); });
    InstallStandInViewpoints();
}

void TForm3DSetup::ToggleDock(QDockWidget* panel)
{
    if (IsDockedRight(this)) {
        QWidget* owner = panel->parentWidget();
        panel->setWidget(nullptr);
        setParent(owner, Qt::Tool);
        return;
    }
    panel->setWidget(this);
}

void TForm3DSetup::InstallStandInViewpoints()
{
    // Stand-ins for the viewpoints editor's operations: the project's list changed
    // directly, the selection kept here.
    viewpoints.listText = [this](int index) { return ViewpointDisplayName(m_core.m_project, index); };
    viewpoints.select = [this](int index) {
        if (index == m_standInSelection)
            return;
        m_standInSelection = index;
        RefreshViewpointList(index);
    };
    viewpoints.add = [this](const CPlViewpoint& viewpoint) {
        m_core.m_project.Viewpoints.Viewpoints.push_back(viewpoint);
        viewpoints.select(static_cast<int>(m_core.m_project.Viewpoints.Viewpoints.size()) - 1);
    };
    viewpoints.remove = [this](int index) {
        std::vector<CPlViewpoint>& list = m_core.m_project.Viewpoints.Viewpoints;
        if (index < 0 || index >= static_cast<int>(list.size()))
            return false;
        list.erase(list.begin() + index);
        m_standInSelection = -1;
        RefreshViewpointList(-1);
        return true;
    };
    viewpoints.move = [this](int index, bool up) {
        std::vector<CPlViewpoint>& list = m_core.m_project.Viewpoints.Viewpoints;
        const int other = up ? index - 1 : index + 1;
        if (index < 0 || other < 0 || index >= static_cast<int>(list.size()) || other >= static_cast<int>(list.size()))
            return;
        std::swap(list[index], list[other]);
        viewpoints.select(other);
    };
}

void TForm3DSetup::DetectViewers()
{
    const CPlStringW library = FileInAnyCase(m_core.m_programFolder, u"library.wrl");
    Detect3DViewers(m_detection, inWindowAvailable,
                    hasAssociatedProgram ? hasAssociatedProgram
                                         : std::function<bool(const CPlStringW&)>(DesktopHasProgramFor),
                    library);
}

void TForm3DSetup::RefreshViewpointList(int selection)
{
    const int count = static_cast<int>(m_core.m_project.Viewpoints.Viewpoints.size());
    for (int i = 0; i < count; ++i) {
        const QString line = QtText(viewpoints.listText(i));
        if (i < LsCoords->count())
            LsCoords->item(i)->setText(line);
        else
            LsCoords->addItem(line);
    }
    while (LsCoords->count() > count)
        delete LsCoords->takeItem(LsCoords->count() - 1);
    if (selection >= -1)
        LsCoords->setCurrentRow(selection < count ? selection : -1);
}

void TForm3DSetup::showEvent(QShowEvent* event)
{
    FormShow();
    QWidget::showEvent(event);
}

void TForm3DSetup::hideEvent(QHideEvent* event)
{
    FormHide();
    QWidget::hideEvent(event);
}

int TForm3DSetup::TargetOfRow(int row) const
{
    return row >= 0 && row < static_cast<int>(m_targetRows.size()) ? m_targetRows[row] : kPl3DTargetOwnViewer;
}

void TForm3DSetup::FormShow()
{
    DetectViewers();
    RefreshViewpointList(-2);
    const CPlLocalize& texts = *CPlLocalize::GetInstance();
    m_targetRows = Build3DTargetRows(m_detection);
    CbOpenTarget->clear();
    for (int target : m_targetRows) {
        if (target == kPl3DTargetOwnViewer)
            CbOpenTarget->addItem(QStringLiteral("Mirvale 3D Viewer"));
        else if (target == kPl3DTargetPlugin)
            CbOpenTarget->addItem(QStringLiteral("VRML plugin"));
        else
            CbOpenTarget->addItem(QtText(texts.GetText(texts.Explore3DDlgSection, 19, u"Open in web browser")));
    }
    const CPlOptions& options = *CPlOptions::GetInstance();
    CbOpenTarget->setCurrentIndex(Row3DTarget(m_targetRows, options.Open3DViewMode));
    ChkAllFloors->setChecked(m_core.m_project.Viewpoints.AllFloors);
    CkhIncludeStdViews->setChecked(m_core.m_project.Viewpoints.IncludeStandardViews);
    CbWallsTransp->setCurrentIndex(options.Opt3DWallsTransp == 1 ? 1 : 0);
    EdZoom->setText(QString::number(options.Opt3DZoom));
    EdAvatarHeight->setText(QtText(CPlStringW(options.Opt3DAvatarHeight)));
    ChkRotate3dViewDown->setChecked(options.Opt3DViewRotatedDown);
}

void TForm3DSetup::FormHide()
{
    CPlOptions& options = *CPlOptions::GetInstance();
    options.Opt3DWallsTransp = CbWallsTransp->currentIndex() == 1 ? 1 : 0;
    options.Opt3DZoom = Read3DZoom(PlText(EdZoom->text()), options.Opt3DZoom);
    options.Opt3DAvatarHeight = Read3DEyeHeight(PlText(EdAvatarHeight->text()), options.Opt3DAvatarHeight);
    if (!m_targetRows.empty())
        options.Open3DViewMode = TargetOfRow(CbOpenTarget->currentIndex());
    options.Opt3DViewRotatedDown = ChkRotate3dViewDown->isChecked();
}

void TForm3DSetup::LsCoordsClick()
{
    viewpoints.select(LsCoords->currentRow());
}

void TForm3DSetup::LsCoordsDblClick()
{
    m_core.ExecuteCommand(kPlCmdProperties);
}

void TForm3DSetup::BtnItemAddClick()
{
    const CPlLocalize& texts = *CPlLocalize::GetInstance();
    CPlStringW name;
    if (!askName || !askName(texts.GetText(texts.Explore3DDlgSection, 12, u"Add Viewpoint"), name))
        return;
    CPlViewpoint viewpoint = CPlViewpoint::FromName(name);
    viewpoint.Floor = m_core.m_project.CurrentFloor;
    viewpoints.add(viewpoint);
}

void TForm3DSetup::BtnItemRemoveClick()
{
    const int row = LsCoords->currentRow();
    if (row < 0)
        return;
    delete LsCoords->takeItem(row);
    viewpoints.remove(row);
}

void TForm3DSetup::BtnItemUpClick()
{
    viewpoints.move(LsCoords->currentRow(), true);
}

void TForm3DSetup::BtnItemDownClick()
{
    viewpoints.move(LsCoords->currentRow(), false);
}

void TForm3DSetup::ChkAllFloorsClick()
{
    m_core.m_project.Viewpoints.AllFloors = ChkAllFloors->isChecked();
    // Not an undo step of the mode, but the file keeps the switch.
    m_core.MarkModified();
    if (IPlAppHelperCallback* helper = CurrentAppHelper())
        helper->RedrawPlan();
}

void TForm3DSetup::CkhIncludeStdViewsClick()
{
    m_core.m_project.Viewpoints.IncludeStandardViews = CkhIncludeStdViews->isChecked();
    m_core.MarkModified();
}

void TForm3DSetup::BtnHelpClick()
{
    // The page's part on exploring in 3D.
    if (showHelp)
        showHelp(kPlExplore3DSetupHelpContext);
}

void TForm3DSetup::Localize()
{
    const CPlLocalize& texts = *CPlLocalize::GetInstance();
    const int s = texts.Explore3DDlgSection;
    CPlStringW text;
    auto found = [&](int section, int item) {
        return section >= 0 && texts.LookupText(section, item, text) && !text.empty();
    };
    auto hint = [&](int section, int item, QToolButton* button) {
        if (found(section, item))
            button->setToolTip(QtText(text.ReplaceAll(u"&", u"")));
    };
    if (found(s, 1))
        setWindowTitle(QtText(text));
    if (found(s, 2))
        LbWallsTransp->setText(QtText(text));
    if (found(s, 3))
        CbWallsTransp->setItemText(0, QtText(text));
    if (found(s, 4))
        CbWallsTransp->setItemText(1, QtText(text));
    if (found(s, 6))
        LbZoom->setText(QtText(text));
    if (found(s, 7))
        BoxOptions->setTitle(QtText(text));
    if (found(s, 11))
        LbAvatarHeight->setText(QtText(text));
    if (found(s, 13))
        LbList->setText(QtText(text));
    hint(s, 12, BtnItemAdd);
    if (found(s, 17))
        CkhIncludeStdViews->setText(QtText(text));
    if (found(s, 18))
        ChkAllFloors->setText(QtText(text));
    hint(texts.LayersWindowSection, 4, BtnItemRemove);
    hint(texts.LayersWindowSection, 8, BtnItemUp);
    hint(texts.LayersWindowSection, 9, BtnItemDown);
    if (found(texts.OptionsDlgSection, 30))
        ChkRotate3dViewDown->setText(QtText(text));
    if (found(texts.MessagesSection, 4))
        BtnHelp->setText(QtText(text));
}
