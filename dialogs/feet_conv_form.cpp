#include "dialogs/feet_conv_form.h"

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>

#include "dialogs/calculator_form.h"
#include "dialogs/dialog_text.h"
#include "dialogs/form_controls.h"
#include "dialogs/length_entry.h"
#include "document/length_units.h"
#include "foundation/localize.h"
#include "foundation/log_file.h"
#include "foundation/options.h"

TFormFeetConv::TFormFeetConv(QWidget* parent)
    : QDialog(parent, Qt::Tool | Qt::WindowStaysOnTopHint | Qt::WindowCloseButtonHint)
{
    setObjectName(QStringLiteral("FormFeetConv"));
    setWindowTitle(QStringLiteral("Feet Convertor"));
    setFixedSize(282, 101);
    LbYards = MakeLabel(this, "LbYards", "Yards:", 8, 8);
    EdYards = MakeEdit(this, "EdYards", 8, 24, 80);
    LbFeet = MakeLabel(this, "LbFeet", "Feet:", 98, 8);
    EdFeet = MakeEdit(this, "EdFeet", 98, 24, 80);
    LbInches = MakeLabel(this, "LbInches", "Inches:", 188, 8);
    EdInches = MakeEdit(this, "EdInches", 188, 24, 86);
    auto* bevel = new QFrame(this);
    bevel->setObjectName(QStringLiteral("Bevel1"));
    bevel->setFrameShape(QFrame::HLine);
    bevel->setGeometry(8, 50, 266, 2);
    LbResult = MakeLabel(this, "LbResult", "Result:", 8, 60);
    EdResult = MakeEdit(this, "EdResult", 8, 74, 80);
    EdResult->setReadOnly(true);
    CbUnitTo = new QComboBox(this);
    CbUnitTo->setObjectName(QStringLiteral("CbUnitTo"));
    CbUnitTo->setGeometry(92, 74, 60, 21);
    for (const char* name : UnitLongNames)
        CbUnitTo->addItem(QString::fromLatin1(name));
    BtnCopy = new QPushButton(QStringLiteral("Copy"), this);
    BtnCopy->setObjectName(QStringLiteral("BtnCopy"));
    BtnCopy->setGeometry(156, 74, 50, 22);
    BtnCopy->setDefault(true);
    BtnFeetConvert = new QToolButton(this);
    BtnFeetConvert->setObjectName(QStringLiteral("BtnFeetConvert"));
    BtnFeetConvert->setText(QStringLiteral("Calcualtor >"));
    BtnFeetConvert->setToolButtonStyle(Qt::ToolButtonTextOnly);
    BtnFeetConvert->setGeometry(210, 56, 68, 22);

    for (QLineEdit* edit : {EdYards, EdFeet, EdInches})
        connect(edit, &QLineEdit::textChanged, this, [this] { EdYardsChange(); });
    connect(CbUnitTo, &QComboBox::currentIndexChanged, this, [this] { EdYardsChange(); });
    connect(BtnCopy, &QPushButton::clicked, this, [this] { BtnCopyClick(); });
    connect(BtnFeetConvert, &QToolButton::clicked, this, [this] { BtnFeetConvertClick(); });

    const CPlOptions& options = *CPlOptions::GetInstance();
    if (options.FeetConvX != -1)
        PlaceToolWindow(*this, QPoint(options.FeetConvX, options.FeetConvY));
    LogPrintf("TFormFeetConv\n");
}

void TFormFeetConv::Localize()
{
    const CPlLocalize& texts = *CPlLocalize::GetInstance();
    const int section = texts.FindSection("FeetConvertorDlg");
    if (section < 0)
        return;
    const auto apply = [&](QWidget* widget, int item, const char* property) {
        const QString own = widget->property(property).toString();
        widget->setProperty(property, QtText(texts.GetText(section, item, PlText(own))));
    };
    setWindowTitle(QtText(texts.GetText(section, 1, PlText(windowTitle()))));
    apply(LbYards, 2, "text");
    apply(LbFeet, 3, "text");
    apply(LbInches, 4, "text");
    apply(LbResult, 5, "text");
    apply(BtnCopy, 6, "text");
    BtnFeetConvert->setText(QtText(texts.GetMessageText(60, u"Calculator")) + QStringLiteral(" >"));
}

void TFormFeetConv::FormShow()
{
    CPlOptions::GetInstance()->CalcNotFeetConv = false;
    const int unit = CurrentLengthUnitProvider()->GetLengthUnit();
    const QSignalBlocker quiet(CbUnitTo);
    CbUnitTo->setCurrentIndex(unit >= 0 && unit < kPlUnitCount ? unit : kPlUnitCm);
}

void TFormFeetConv::EdYardsChange()
{
    const int unit = CbUnitTo->currentIndex();
    if (unit < 0)
        return;
    const double cm =
        EditDouble(*EdYards, 0.0) * 91.44 + EditDouble(*EdFeet, 0.0) * 30.48 + EditDouble(*EdInches, 0.0) * 2.54;
    EdResult->setText(FloatText(cm / UnitCentimetres(unit)));
}

void TFormFeetConv::BtnCopyClick()
{
    TFormCalc& calc = CalculatorForm();
    if (calc.ModalMode && calc.Target != nullptr && !EdResult->text().isEmpty()) {
        calc.Target->setText(EdResult->text());
        calc.Target->selectAll();
        hide();
        return;
    }
    QApplication::clipboard()->setText(EdResult->text());
}

void TFormFeetConv::BtnFeetConvertClick()
{
    TFormCalc& calc = CalculatorForm();
    calc.move(pos());
    if (calc.ModalMode) {
        calc.Reopen = true;
        CPlOptions::GetInstance()->CalcNotFeetConv = true;
    } else {
        calc.show();
    }
    hide();
}

void TFormFeetConv::showEvent(QShowEvent* event)
{
    FormShow();
    QDialog::showEvent(event);
    // The design places the controls for its own font and texts.
    FitToTexts(this);
}

void TFormFeetConv::hideEvent(QHideEvent* event)
{
    setResult(QDialog::Accepted);
    QDialog::hideEvent(event);
}
