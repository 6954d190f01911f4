#include "libraries/import_listing_form.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFileDialog>
#include <QGridLayout>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "core/application_core.h"
#include "drawing/qt_text.h"
#include "project/floor.h"
#include "foundation/app_helper.h"
#include "foundation/ini_reader.h"
#include "foundation/localize.h"
#include "foundation/options.h"
#include "foundation/help_contexts.h"

namespace {

constexpr int kImportListingHelpContext = kPlTopicImportObjects;

enum ETextIndex {
    kIgnore,
    kType,
    kCaption,
    kWidth,
    kLength,
    kHeight,
    kSize,
    kPosition,
    kRotation,
    kColors,
    kLine,
    kFill,
    kFront,
    kTransparency,
    kTexture,
    kLink,
    kId,
    kPrice,
    kThumbnail,
    kPrototype,
    kSource,
    kAssign,
    kOutputTo,
    kSeparator,
    kTab,
    kHeadings,
    kFormCaption,
    kProject,
    kOpen,
    kUserLibrary,
    kUnitName,
    kTextFiles,
    kOk,
    kCancel,
    kHelp,
    kImported
};

const char16_t* const kUnitEntries[] = {u"mm", u"cm", u"inches", u"dm", u"ft", u"yd", u"m", u"km"};

// An attribute entry: the pieces of the table joined with the plain texts between them.
struct SMappingEntry {
    int first;
    const char16_t* middle;
    int second;  // -1: none
    const char16_t* end;
};

const SMappingEntry kMappingEntries[kPlListAttributeCount] = {
    {kIgnore, u"", -1, u""},
    {kType, u" / ", kCaption, u""},
    {kCaption, u"", -1, u""},
    {kWidth, u"", -1, u""},
    {kLength, u"", -1, u""},
    {kHeight, u"", -1, u""},
    {kSize, u" (WxLxH)", -1, u""},
    {kPosition, u".X", -1, u""},
    {kPosition, u".Y", -1, u""},
    {kPosition, u".Z", -1, u""},
    {kPosition, u" (X,Y,Z)", -1, u""},
    {kRotation, u"", -1, u""},
    {kColors, u".", kLine, u""},
    {kColors, u".", kFill, u""},
    {kColors, u".", kFront, u""},
    {kTransparency, u"", -1, u""},
    {kTexture, u"", -1, u""},
    {kLink, u"", -1, u""},
    {kId, u"", -1, u""},
    {kPrice, u"", -1, u""},
    {kThumbnail, u".PngFile", -1, u""},
    {kThumbnail, u".Idx", -1, u""},
    {kPrototype, u"", -1, u""},
    {kPrototype, u".", kWidth, u""},
    {kPrototype, u".", kLength, u""},
    {kPrototype, u".", kHeight, u""},
};

CPlStringW Text(int index)
{
    return DialogText(TFormImportListing::TextTable()[index]);
}

// The item data of a preview row: its attribute code.
int RowAttribute(const QTreeWidgetItem* item)
{
    return item->data(0, Qt::UserRole).toInt();
}

}  // namespace

const std::vector<SPlDialogText>& TFormImportListing::TextTable()
{
    static const std::vector<SPlDialogText> table = {
        {"ImportObjectListingDlg", 4, u"- ignore -"},
        {"ObjectPropertiesDlg", 3, u"Type"},
        {"ObjectPropertiesDlg", 4, u"Caption"},
        {"ObjectPropertiesDlg", 5, u"Width"},
        {"ObjectPropertiesDlg", 6, u"Length"},
        {"ObjectPropertiesDlg", 26, u"Height"},
        {"PartsListDlg", 3, u"Size"},
        {"ObjectPropertiesDlg", 7, u"Position"},
        {"ObjectPropertiesDlg", 8, u"Rotation:"},
        {"ObjectPropertiesDlg", 10, u"Colors"},
        {"ObjectPropertiesDlg", 11, u"Line"},
        {"ObjectPropertiesDlg", 12, u"Fill:"},
        {"ObjectPropertiesDlg", 40, u"Front:"},
        {"ObjectAdvancedPropertiesDlg", 11, u"Transparency"},
        {"ObjectAdvancedPropertiesDlg", 2, u"Texture"},
        {"ObjectPropertiesDlg", 27, u"Link:"},
        {"PartsListDlg", 13, u"ID"},
        {"PartsListDlg", 11, u"Price"},
        {"ObjectAdvancedPropertiesDlg", 13, u"Thumbnail"},
        {"ObjectAdvancedPropertiesDlg", 14, u"VRML prototype"},
        {"ImportObjectListingDlg", 1, u"Source:"},
        {"ImportObjectListingDlg", 2, u"Assign attributes:"},
        {"ImportObjectListingDlg", 3, u"Output to"},
        {"PartListExportDlg", 4, u"Separator"},
        {"PartListExportDlg", 5, u"Tab"},
        {"PartListExportDlg", 6, u"Column headings"},
        {"MainMenu", 89, u"Import"},
        {"MainMenu", 1, u"Project"},
        {"MainMenu", 4, u"Open"},
        {"ObjectPropertiesDlg", 14, u"User Library"},
        {"RoomPropertiesDlg", 10, u"Unit name:"},
        {"Messages", 119, u"Text files"},
        {"Messages", 1, u"OK"},
        {"Messages", 2, u"Cancel"},
        {"Messages", 4, u"Help"},
        {"Messages", 120, u"Number of imported objects:"},
    };
    return table;
}

TFormImportListing::TFormImportListing(CPlAppCore& core, QWidget* parent) : QDialog(parent), m_core(core)
{
    setObjectName(QStringLiteral("FormImportListing"));
    setWindowTitle(QStringLiteral("Import"));
    setFixedSize(389, 298);
    auto* grid = new QGridLayout(this);
    LbSource = new QLabel(QStringLiteral("Source:"), this);
    EdSource = new QLineEdit(this);
    EdSource->setReadOnly(true);
    BtnOpenSource = new QToolButton(this);
    BtnOpenSource->setText(QStringLiteral("..."));
    BtnOpenSource->setToolButtonStyle(Qt::ToolButtonTextOnly);
    grid->addWidget(LbSource, 0, 0);
    grid->addWidget(EdSource, 0, 1, 1, 2);
    grid->addWidget(BtnOpenSource, 0, 3);
    LbSeparators = new QLabel(QStringLiteral("Separator:"), this);
    EdSeparators = new QLineEdit(QStringLiteral(";"), this);
    LbSep2 = new QLabel(QStringLiteral("+Tab"), this);
    grid->addWidget(LbSeparators, 1, 0);
    grid->addWidget(EdSeparators, 1, 1);
    grid->addWidget(LbSep2, 1, 2);
    ChkHeading = new QCheckBox(QStringLiteral("Column headings"), this);
    grid->addWidget(ChkHeading, 2, 0, 1, 3);
    LbUnitName = new QLabel(QStringLiteral("Unit name:"), this);
    CbUnit = new QComboBox(this);
    for (const char16_t* unit : kUnitEntries)
        CbUnit->addItem(QtText(unit));
    grid->addWidget(LbUnitName, 3, 0);
    grid->addWidget(CbUnit, 3, 1);
    LbMapping = new QLabel(QStringLiteral("Assign attributes:"), this);
    grid->addWidget(LbMapping, 4, 0, 1, 2);
    LsImport = new QTreeWidget(this);
    LsImport->setColumnCount(3);
    LsImport->setHeaderHidden(true);
    LsImport->setRootIsDecorated(false);
    LsImport->setSelectionBehavior(QAbstractItemView::SelectRows);
    LsImport->setEditTriggers(QAbstractItemView::NoEditTriggers);
    LsImport->setColumnWidth(0, 22);
    LsImport->setColumnWidth(1, 65);
    grid->addWidget(LsImport, 5, 0, 2, 2);
    CbMapping = new QComboBox(this);
    CbMapping->setMaxVisibleItems(30);
    grid->addWidget(CbMapping, 5, 2, 1, 2);
    BoxOutput = new QGroupBox(QStringLiteral("Output to"), this);
    auto* outputs = new QVBoxLayout(BoxOutput);
    OutputProject = new QRadioButton(QStringLiteral("Project"), BoxOutput);
    OutputLibrary = new QRadioButton(QStringLiteral("User Library"), BoxOutput);
    OutputProject->setChecked(true);
    outputs->addWidget(OutputProject);
    outputs->addWidget(OutputLibrary);
    grid->addWidget(BoxOutput, 6, 2, 1, 2);
    BtnOK = new QPushButton(QStringLiteral("OK"), this);
    BtnOK->setDefault(true);
    BtnCancel = new QPushButton(QStringLiteral("Cancel"), this);
    BtnHelp = new QPushButton(QStringLiteral("Help"), this);
    grid->addWidget(BtnOK, 7, 1);
    grid->addWidget(BtnCancel, 7, 2);
    grid->addWidget(BtnHelp, 7, 3);
    connect(BtnHelp, &QPushButton::clicked, this, [this] {
        if (showHelp)
            showHelp(kImportListingHelpContext);
    });
    m_openTitle = QStringLiteral("Open");
    m_filter = QStringLiteral("Text files (*.txt, *.csv)");

    connect(BtnOpenSource, &QToolButton::clicked, this, [this] { BtnOpenSourceClick(); });
    connect(ChkHeading, &QCheckBox::clicked, this, [this] { ChkHeadingClick(); });
    connect(EdSeparators, &QLineEdit::textChanged, this, [this] { ChkHeadingClick(); });
    connect(LsImport, &QTreeWidget::currentItemChanged, this,
            [this](QTreeWidgetItem* item, QTreeWidgetItem*) { LsImportSelectItem(item, item != nullptr); });
    connect(CbMapping, &QComboBox::currentIndexChanged, this, [this] { CbMappingChange(); });
    connect(BtnOK, &QPushButton::clicked, this, [this] { accept(); });
    connect(BtnCancel, &QPushButton::clicked, this, [this] { reject(); });
}

void TFormImportListing::Localize()
{
    const CPlLocalize& texts = *CPlLocalize::GetInstance();
    if (texts.FindSection("ImportObjectListingDlg") < 0)
        return;
    const auto& t = TextTable();
    auto apply = [](const SPlDialogText& entry, const std::function<void(const QString&)>& set) {
        if (HasDialogText(entry))
            set(QtText(DialogText(entry)));
    };
    apply(t[kSource], [this](const QString& s) { LbSource->setText(s); });
    apply(t[kAssign], [this](const QString& s) { LbMapping->setText(s); });
    apply(t[kOutputTo], [this](const QString& s) { BoxOutput->setTitle(s); });
    LbSeparators->setText(QtText(Text(kSeparator) + u":"));
    LbSep2->setText(QtText(u"+" + Text(kTab)));
    apply(t[kHeadings], [this](const QString& s) { ChkHeading->setText(s); });
    apply(t[kFormCaption], [this](const QString& s) { setWindowTitle(s); });
    OutputProject->setText(QtText(StripAmpersands(Text(kProject))));
    m_openTitle = QtText(StripAmpersands(Text(kOpen)));
    OutputLibrary->setText(QtText(Text(kUserLibrary)));
    apply(t[kUnitName], [this](const QString& s) { LbUnitName->setText(s); });
    m_filter = QtText(Text(kTextFiles) + u" (*.txt, *.csv)");
    apply(t[kOk], [this](const QString& s) { BtnOK->setText(s); });
    apply(t[kCancel], [this](const QString& s) { BtnCancel->setText(s); });
    apply(t[kHelp], [this](const QString& s) { BtnHelp->setText(s); });
}

void TFormImportListing::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    FormShow();
    // Never smaller than its layout asks for the texts of the language.
    setFixedSize(size().expandedTo(layout()->totalSizeHint()));
}

void TFormImportListing::FillMapping()
{
    CbMapping->clear();
    for (const SMappingEntry& entry : kMappingEntries) {
        CPlStringW text = Text(entry.first) + entry.middle;
        if (entry.second >= 0)
            text += Text(entry.second);
        // Language files may give these items with a colon.
        CbMapping->addItem(QtText(text.ReplaceAll(u":", u"")));
    }
}

void TFormImportListing::FormShow()
{
    m_updating = true;
    EdSource->clear();
    m_sampleLine1.Clear();
    m_sampleLine2.Clear();
    CbUnit->setCurrentIndex(m_core.m_project.UnitIndex);
    LsImport->clear();
    FillMapping();
    CbMapping->setCurrentIndex(0);
    m_updating = false;
}

void TFormImportListing::BtnOpenSourceClick()
{
    CPlOptions& options = *CPlOptions::GetInstance();
    CPlStringW path;
    if (chooseFile) {
        path = chooseFile();
    } else {
        QFileDialog dialog(this, m_openTitle, QtText(options.LastOpenFolder), m_filter + QStringLiteral(";;"));
        dialog.setNameFilter(m_filter.left(m_filter.indexOf(QLatin1Char('('))) + QStringLiteral("(*.txt *.csv)"));
        dialog.setFileMode(QFileDialog::ExistingFile);
        if (dialog.exec() == QDialog::Accepted && !dialog.selectedFiles().isEmpty())
            path = PlText(dialog.selectedFiles().first());
    }
    if (path.IsEmpty())
        return;
    options.LastOpenFolder = path.BackslashesToSlashes().ExtractFolder();
    EdSource->setText(QtText(path));
    CPlIniFileReader reader(path.BackslashesToSlashes(), 0);
    // A short file leaves the sample lines empty, which the preview shows as such.
    (void)CPlListingImport::ReadListingLine(reader, m_sampleLine1);
    (void)CPlListingImport::ReadListingLine(reader, m_sampleLine2);
    RefreshPreview();
}

void TFormImportListing::RefreshPreview()
{
    const CPlStringW& sample = ChkHeading->isChecked() ? m_sampleLine2 : m_sampleLine1;
    if (sample.IsEmpty()) {
        LsImport->clear();
        return;
    }
    m_updating = true;
    std::vector<CPlStringW> fields;
    CPlListingImport::SplitListingLine(fields, sample, PlText(EdSeparators->text()));
    const int n = static_cast<int>(fields.size());
    for (int i = 0; i < n; ++i) {
        if (i < LsImport->topLevelItemCount()) {
            LsImport->topLevelItem(i)->setText(1, QtText(fields[i]));
            continue;
        }
        auto* row = new QTreeWidgetItem(LsImport);
        row->setText(0, QString::number(i + 1) + QStringLiteral("."));
        row->setText(1, QtText(fields[i]));
        row->setText(2, CbMapping->itemText(0));
        row->setData(0, Qt::UserRole, 0);
    }
    while (LsImport->topLevelItemCount() > n)
        delete LsImport->takeTopLevelItem(n);
    if (LsImport->currentItem() == nullptr && n > 0)
        LsImport->setCurrentItem(LsImport->topLevelItem(0));
    m_updating = false;
}

void TFormImportListing::ChkHeadingClick()
{
    if (!m_sampleLine1.IsEmpty() || !m_sampleLine2.IsEmpty())
        RefreshPreview();
}

void TFormImportListing::LsImportSelectItem(QTreeWidgetItem* item, bool selected)
{
    if (m_updating || !selected || item == nullptr || m_core.m_closing)
        return;
    m_updating = true;
    CbMapping->setCurrentIndex(RowAttribute(item));
    m_updating = false;
}

void TFormImportListing::CbMappingChange()
{
    if (m_updating)
        return;
    m_updating = true;
    if (QTreeWidgetItem* row = LsImport->currentItem()) {
        row->setData(0, Qt::UserRole, CbMapping->currentIndex());
        row->setText(2, CbMapping->currentText());
    }
    m_updating = false;
}

SPlListingSettings TFormImportListing::Settings() const
{
    SPlListingSettings settings;
    settings.sourcePath = PlText(EdSource->text());
    settings.separators = PlText(EdSeparators->text());
    settings.heading = ChkHeading->isChecked();
    settings.unitIndex = CbUnit->currentIndex();
    for (int i = 0; i < LsImport->topLevelItemCount(); ++i)
        settings.columns.push_back(RowAttribute(LsImport->topLevelItem(i)));
    return settings;
}

bool TFormImportListing::ToProject() const
{
    return OutputProject->isChecked();
}

bool TFormImportListing::ImportListing(CPlProject* project, CPlUserLibrary* library)
{
    const SPlListingSettings settings = Settings();
    CPlListingImport import(m_core, settings);
    return import.ImportListing(project, library, PlText(windowTitle()));
}

bool ApplyListingImport(TFormImportListing& form, CPlAppCore& core)
{
    IPlAppHelperCallback* helper = CurrentAppHelper();
    if (form.ToProject()) {
        core.RecordUndo(true);
        if (!form.ImportListing(&core.m_project, nullptr))
            return false;
        core.m_project.RelinkWalls();
        helper->RedrawPlan();
        return true;
    }
    if (!form.ImportListing(nullptr, &core.m_userLibrary))
        return false;
    (void)core.m_userLibrary.SaveUserLibrary();  // an unwritable library file is reported there
    helper->RefreshLibraryView(false);
    return true;
}

bool RunListingImportDialog(TFormImportListing& form, CPlAppCore& core)
{
    return form.exec() == QDialog::Accepted && ApplyListingImport(form, core);
}
