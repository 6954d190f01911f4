#include "output/list_export_form.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QButtonGroup>
#include <QVBoxLayout>

#include "drawing/qt_text.h"
#include "foundation/code_page.h"
#include "foundation/localize.h"
#include "foundation/log_file.h"
#include "foundation/options.h"

namespace {

// A label, its radio buttons in one exclusive group, the custom edit last.
QHBoxLayout* SeparatorRow(QWidget* owner, QLabel*& label, std::initializer_list<QRadioButton**> buttons,
                          std::initializer_list<const char*> captions, QLineEdit*& edit)
{
    auto* row = new QHBoxLayout;
    label = new QLabel(QStringLiteral("Separator:"), owner);
    row->addWidget(label);
    auto* group = new QButtonGroup(owner);
    auto caption = captions.begin();
    for (QRadioButton** button : buttons) {
        *button = new QRadioButton(QString::fromLatin1(*caption++), owner);
        group->addButton(*button);
        row->addWidget(*button);
    }
    edit = new QLineEdit(owner);
    edit->setMaximumWidth(48);
    row->addWidget(edit);
    row->addStretch();
    return row;
}

// A localised label of the object properties dialog without its trailing colon.
void SetWithoutColon(const CPlLocalize& texts, int item, QCheckBox* box)
{
    CPlStringW text = texts.GetText(texts.ObjectPropertiesDlgSection, item, PlText(box->text()));
    if (!text.IsEmpty() && text.CharAt(text.Length() - 1) == u':')
        text = text.Left(text.Length() - 1);
    box->setText(QtText(text));
}

}  // namespace

TFormListExport::TFormListExport(QWidget* parent) : QDialog(parent)
{
    LogPrintf("TFormListExport\n");
    setObjectName(QStringLiteral("FormListExport"));
    setWindowTitle(QStringLiteral("Export Options"));
    resize(282, 322);
    auto* layout = new QVBoxLayout(this);

    ChkColHeadings = new QCheckBox(QStringLiteral("Column Headings"), this);
    layout->addWidget(ChkColHeadings);
    layout->addLayout(SeparatorRow(this, LbColSep, {&RbColSepTab, &RbColSepCustom}, {"Tab", ""}, EdColSepCustom));

    BoxSize = new QGroupBox(QStringLiteral("Sizes"), this);
    auto* sizes = new QGridLayout(BoxSize);
    ChkSizeW = new QCheckBox(QStringLiteral("Width"), BoxSize);
    ChkSizeL = new QCheckBox(QStringLiteral("Length"), BoxSize);
    ChkSizeH = new QCheckBox(QStringLiteral("Height"), BoxSize);
    ChkSizeAll = new QCheckBox(QStringLiteral("Select All"), BoxSize);
    sizes->addWidget(ChkSizeW, 0, 0);
    sizes->addWidget(ChkSizeL, 0, 1);
    sizes->addWidget(ChkSizeH, 0, 2);
    sizes->addWidget(ChkSizeAll, 1, 0, 1, 3);
    sizes->addLayout(SeparatorRow(BoxSize, LbSizeSep, {&RbSizeSepTab, &RbSizeSepX, &RbSizeSepCustom}, {"Tab", "x", ""},
                                  EdSizeSepCustom),
                     2, 0, 1, 3);
    layout->addWidget(BoxSize);

    BoxPositions = new QGroupBox(QStringLiteral("Positions"), this);
    auto* positions = new QGridLayout(BoxPositions);
    ChkPosX = new QCheckBox(QStringLiteral("x"), BoxPositions);
    ChkPosY = new QCheckBox(QStringLiteral("y"), BoxPositions);
    ChkPosZ = new QCheckBox(QStringLiteral("z"), BoxPositions);
    ChkPosAll = new QCheckBox(QStringLiteral("Select All"), BoxPositions);
    positions->addWidget(ChkPosX, 0, 0);
    positions->addWidget(ChkPosY, 0, 1);
    positions->addWidget(ChkPosZ, 0, 2);
    positions->addWidget(ChkPosAll, 1, 0, 1, 3);
    positions->addLayout(SeparatorRow(BoxPositions, LbPosSep, {&RbPosSepTab, &RbPosSepComma, &RbPosSepCustom},
                                      {"Tab", ",", ""}, EdPosSepCustom),
                         2, 0, 1, 3);
    ChkRotation = new QCheckBox(QStringLiteral("Rotation"), BoxPositions);
    positions->addWidget(ChkRotation, 3, 0, 1, 3);
    layout->addWidget(BoxPositions);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    BtnExport = new QPushButton(QStringLiteral("Copy to clipboard"), this);
    BtnExport->setDefault(true);
    BtnCancel = new QPushButton(QStringLiteral("Cancel"), this);
    buttons->addWidget(BtnExport);
    buttons->addWidget(BtnCancel);
    layout->addLayout(buttons);

    for (QCheckBox* box : {ChkSizeW, ChkSizeL, ChkSizeH, ChkSizeAll, ChkPosX, ChkPosY, ChkPosZ, ChkPosAll})
        box->setChecked(true);
    RbColSepTab->setChecked(true);
    RbSizeSepX->setChecked(true);
    RbPosSepComma->setChecked(true);

    connect(ChkSizeAll, &QCheckBox::clicked, this, [this] { ChkSizeAllClick(); });
    connect(ChkPosAll, &QCheckBox::clicked, this, [this] { ChkPosAllClick(); });
    for (QCheckBox* box : {ChkSizeW, ChkSizeL, ChkSizeH})
        connect(box, &QCheckBox::toggled, this, [this] { ChkSizeWClick(); });
    for (QCheckBox* box : {ChkPosX, ChkPosY, ChkPosZ})
        connect(box, &QCheckBox::toggled, this, [this] { ChkPosXClick(); });
    connect(RbSizeSepTab, &QRadioButton::clicked, this, [this] { RbSizeSepTabClick(); });
    connect(RbSizeSepX, &QRadioButton::clicked, this, [this] { RbSizeSepXClick(); });
    connect(RbPosSepTab, &QRadioButton::clicked, this, [this] { RbPosSepTabClick(); });
    connect(RbPosSepComma, &QRadioButton::clicked, this, [this] { RbPosSepCommaClick(); });
    connect(RbColSepTab, &QRadioButton::clicked, this, [this] { RbColSepTabClick(); });
    connect(RbSizeSepCustom, &QRadioButton::clicked, this, [this] { RbSizeSepCustomClick(); });
    connect(RbPosSepCustom, &QRadioButton::clicked, this, [this] { RbPosSepCustomClick(); });
    connect(RbColSepCustom, &QRadioButton::clicked, this, [this] { RbColSepCustomClick(); });
    connect(EdSizeSepCustom, &QLineEdit::textChanged, this, [this] { RbSizeSepCustomClick(); });
    connect(EdPosSepCustom, &QLineEdit::textChanged, this, [this] { RbPosSepCustomClick(); });
    connect(EdColSepCustom, &QLineEdit::textChanged, this, [this] { RbColSepCustomClick(); });
    connect(BtnExport, &QPushButton::clicked, this, [this] {
        BtnExportClick();
        accept();
    });
    connect(BtnCancel, &QPushButton::clicked, this, &QDialog::reject);
}

void TFormListExport::Localize()
{
    const CPlLocalize& texts = *CPlLocalize::GetInstance();
    const int section = texts.FindSection("PartListExportDlg");
    if (section < 0)
        return;
    auto text = [&texts](int s, int item, const QString& current) {
        return QtText(texts.GetText(s, item, PlText(current)));
    };
    setWindowTitle(text(section, 1, windowTitle()));
    BoxSize->setTitle(text(section, 2, BoxSize->title()));
    BoxPositions->setTitle(text(section, 3, BoxPositions->title()));
    // The word alone, as the other dialogs that share it take it, with the labels' colon.
    QString separator = text(section, 4, QStringLiteral("Separator"));
    if (!separator.endsWith(QLatin1Char(':')))
        separator += QLatin1Char(':');
    for (QLabel* label : {LbColSep, LbSizeSep, LbPosSep})
        label->setText(separator);
    for (QRadioButton* button : {RbColSepTab, RbSizeSepTab, RbPosSepTab})
        button->setText(text(section, 5, button->text()));
    ChkColHeadings->setText(text(section, 6, ChkColHeadings->text()));
    SetWithoutColon(texts, 5, ChkSizeW);
    SetWithoutColon(texts, 6, ChkSizeL);
    SetWithoutColon(texts, 26, ChkSizeH);
    SetWithoutColon(texts, 8, ChkRotation);
    for (QCheckBox* box : {ChkSizeAll, ChkPosAll})
        box->setText(text(texts.MainMenuSection, 46, box->text()));
    BtnExport->setText(text(texts.MainMenuSection, 25, BtnExport->text()));
    BtnCancel->setText(text(texts.MessagesSection, 2, BtnCancel->text()));
}

bool TFormListExport::ShowModal()
{
    return exec() == QDialog::Accepted;
}

void TFormListExport::showEvent(QShowEvent* event)
{
    FormShow();
    QDialog::showEvent(event);
}

void TFormListExport::FormShow()
{
    ApplyOptionsText(CPlOptions::GetInstance()->ListExportOptions);
}

void TFormListExport::BtnExportClick()
{
    CPlOptions::GetInstance()->ListExportOptions = BuildOptionsText();
}

SPlListExportOptions TFormListExport::Options() const
{
    SPlListExportOptions options;
    options.Sizes[0] = ChkSizeW->isChecked();
    options.Sizes[1] = ChkSizeL->isChecked();
    options.Sizes[2] = ChkSizeH->isChecked();
    options.Positions[0] = ChkPosX->isChecked();
    options.Positions[1] = ChkPosY->isChecked();
    options.Positions[2] = ChkPosZ->isChecked();
    options.Headings = ChkColHeadings->isChecked();
    options.Rotation = ChkRotation->isChecked();
    options.SizeSeparator = m_sizeSeparator;
    options.PositionSeparator = m_positionSeparator;
    options.ColumnSeparator = m_columnSeparator;
    return options;
}

void TFormListExport::SetChecks(const SPlListExportOptions& options)
{
    // The box handlers run and keep both "Select All" boxes in step.
    ChkSizeW->setChecked(options.Sizes[0]);
    ChkSizeL->setChecked(options.Sizes[1]);
    ChkSizeH->setChecked(options.Sizes[2]);
    ChkPosX->setChecked(options.Positions[0]);
    ChkPosY->setChecked(options.Positions[1]);
    ChkPosZ->setChecked(options.Positions[2]);
    ChkColHeadings->setChecked(options.Headings);
    ChkRotation->setChecked(options.Rotation);
}

void TFormListExport::ApplyOptionsText(const CPlStringA& text)
{
    SPlListExportOptions options = Options();
    if (!options.Apply(text))
        return;
    SetChecks(options);
    m_sizeSeparator = options.SizeSeparator;
    m_positionSeparator = options.PositionSeparator;
    m_columnSeparator = options.ColumnSeparator;
    SelectSeparatorButtons();
}

void TFormListExport::SelectSeparatorButtons()
{
    m_updating = true;
    auto choose = [](const CPlStringA& separator, const char* fixed, QRadioButton* fixedButton, QRadioButton* tab,
                     QRadioButton* custom, QLineEdit* edit) {
        if (separator == "\t") {
            tab->setChecked(true);
        } else if (fixed != nullptr && separator == fixed) {
            fixedButton->setChecked(true);
        } else {
            custom->setChecked(true);
            edit->setText(QtText(AnsiToWide(separator)));
        }
    };
    choose(m_sizeSeparator, "x", RbSizeSepX, RbSizeSepTab, RbSizeSepCustom, EdSizeSepCustom);
    choose(m_positionSeparator, ", ", RbPosSepComma, RbPosSepTab, RbPosSepCustom, EdPosSepCustom);
    choose(m_columnSeparator, nullptr, nullptr, RbColSepTab, RbColSepCustom, EdColSepCustom);
    m_updating = false;
}

CPlStringA TFormListExport::BuildOptionsText() const
{
    return Options().Build();
}

void TFormListExport::SetGroupBoxes(QCheckBox* all, std::initializer_list<QCheckBox*> boxes)
{
    if (m_updating)
        return;
    m_updating = true;
    for (QCheckBox* box : boxes)
        box->setChecked(all->isChecked());
    m_updating = false;
}

void TFormListExport::FollowGroupBoxes(QCheckBox* all, std::initializer_list<QCheckBox*> boxes)
{
    if (m_updating)
        return;
    m_updating = true;
    bool every = true;
    for (QCheckBox* box : boxes)
        every = every && box->isChecked();
    all->setChecked(every);
    m_updating = false;
}

void TFormListExport::ChkSizeAllClick()
{
    SetGroupBoxes(ChkSizeAll, {ChkSizeW, ChkSizeL, ChkSizeH});
}

void TFormListExport::ChkPosAllClick()
{
    SetGroupBoxes(ChkPosAll, {ChkPosX, ChkPosY, ChkPosZ});
}

void TFormListExport::ChkSizeWClick()
{
    FollowGroupBoxes(ChkSizeAll, {ChkSizeW, ChkSizeL, ChkSizeH});
}

void TFormListExport::ChkPosXClick()
{
    FollowGroupBoxes(ChkPosAll, {ChkPosX, ChkPosY, ChkPosZ});
}

void TFormListExport::RbSizeSepTabClick()
{
    if (!m_updating)
        m_sizeSeparator = "\t";
}

void TFormListExport::RbSizeSepXClick()
{
    if (!m_updating)
        m_sizeSeparator = "x";
}

void TFormListExport::RbPosSepTabClick()
{
    if (!m_updating)
        m_positionSeparator = "\t";
}

void TFormListExport::RbPosSepCommaClick()
{
    if (!m_updating)
        m_positionSeparator = ", ";
}

void TFormListExport::RbColSepTabClick()
{
    if (!m_updating)
        m_columnSeparator = "\t";
}

void TFormListExport::TakeCustomSeparator(QLineEdit* edit, QRadioButton* button, CPlStringA& separator)
{
    if (m_updating)
        return;
    m_updating = true;
    separator = WideToAnsi(PlText(edit->text()));
    button->setChecked(true);
    m_updating = false;
}

void TFormListExport::RbSizeSepCustomClick()
{
    TakeCustomSeparator(EdSizeSepCustom, RbSizeSepCustom, m_sizeSeparator);
}

void TFormListExport::RbPosSepCustomClick()
{
    TakeCustomSeparator(EdPosSepCustom, RbPosSepCustom, m_positionSeparator);
}

void TFormListExport::RbColSepCustomClick()
{
    TakeCustomSeparator(EdColSepCustom, RbColSepCustom, m_columnSeparator);
}
