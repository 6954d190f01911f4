#include "dialogs/text_prop_form.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFontDialog>
#include <QFontMetrics>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QResizeEvent>

#include <algorithm>
#include <cmath>
#include <memory>

#include "drawing/program_cursors.h"
#include "core/application_core.h"
#include "dialogs/dialog_text.h"
#include "dialogs/form_controls.h"
#include "dialogs/image_box.h"
#include "dialogs/label_measure.h"
#include "dialogs/prop_form.h"
#include "dialogs/prop_merge.h"
#include "foundation/number_text.h"
#include "project/floor.h"
#include "drawing/draw_helpers.h"
#include "drawing/font.h"
#include "foundation/localize.h"
#include "foundation/log_file.h"
#include "foundation/options.h"
#include "objects/part.h"
#include "objects/part_types.h"
#include "foundation/help_contexts.h"

namespace {

constexpr uint32_t kNoneMask = 0xEF000000;
constexpr int kTextPropsHelpContext = kPlTopicLabelProperties;

bool ColourOn(uint32_t colour)
{
    return (colour >> 24) != kPlColorOffByte;
}

QFont ToQFont(const CPlFont& font)
{
    QFont result(QtText(font.Face));
    result.setPointSize(std::max(1, IntegerOrDefault(font.Size, 1)));
    result.setBold(font.Bold);
    result.setItalic(font.Italic);
    result.setUnderline(font.Underline);
    result.setStrikeOut(font.Strikeout);
    return result;
}

CPlFont FromQFont(const QFont& font)
{
    CPlFont result;
    result.Face = PlText(font.family());
    result.Size = font.pointSize() > 0 ? font.pointSize() : font.pointSizeF();
    result.Bold = font.bold();
    result.Italic = font.italic();
    result.Underline = font.underline();
    result.Strikeout = font.strikeOut();
    return result;
}

template <class T> T* Make(QWidget* parent, const char* name, int x, int y)
{
    auto* widget = new T(parent);
    widget->setObjectName(QString::fromLatin1(name));
    widget->move(x, y);
    return widget;
}

void ApplyColour(uint32_t& target, const QCheckBox* box, CPlImageBox* swatch)
{
    if (box->checkState() == Qt::Checked)
        target = swatch->BrushColor();
    else if (box->checkState() == Qt::Unchecked)
        target |= kNoneMask;
}

}  // namespace

TFormTextProps::TFormTextProps(CPlAppCore& core, QWidget* parent) : QDialog(parent), m_core(core)
{
    setObjectName(QStringLiteral("FormTextProps"));
    setProperty("HelpContext", kTextPropsHelpContext);
    setWindowTitle(QStringLiteral("Label Properties"));
    resize(495, 261);
    setMinimumSize(495, 261);
    LbPos = MakeLabel(this, "LbPos", "Position", 8, 10);
    Label1 = MakeLabel(this, "Label1", "x:", 8, 34);
    Label2 = MakeLabel(this, "Label2", "y:", 8, 60);
    EdPosX = Make<QLineEdit>(this, "EdPosX", 24, 32);
    EdPosY = Make<QLineEdit>(this, "EdPosY", 24, 58);
    for (QLineEdit* edit : {EdPosX, EdPosY})
        edit->resize(90, 21);
    LbLocal = MakeLabel(this, "LbLocal", "", 118, 34);
    LbAlign = MakeLabel(this, "LbAlign", "Alignment:", 8, 90);
    CbAlign = Make<QComboBox>(this, "CbAlign", 80, 86);
    CbAlign->resize(90, 22);
    LbRotation = MakeLabel(this, "LbRotation", "Rotation:", 8, 120);
    EdRotation = Make<QLineEdit>(this, "EdRotation", 80, 118);
    EdRotation->resize(50, 21);
    MarkNumberFields({EdPosX, EdPosY, EdRotation}, EPlNumberField::Number);
    Label15 = MakeLabel(this, "Label15", "\u00b0", 134, 120);
    ImgRot = new CPlImageBox(this, "ImgRot", 30, 30);
    ImgRot->move(146, 112);
    ImgRot->setCursor(Qt::CrossCursor);
    BtnFont = Make<QPushButton>(this, "BtnFont", 8, 150);
    BtnFont->setText(QStringLiteral("Font..."));
    BtnFont->resize(90, 25);
    GroupBoxColors = Make<QGroupBox>(this, "GroupBoxColors", 8, 180);
    GroupBoxColors->setTitle(QStringLiteral("Colors"));
    GroupBoxColors->resize(180, 72);
    ChkTextColor = Make<QCheckBox>(GroupBoxColors, "ChkTextColor", 8, 20);
    ChkTextColor->setText(QStringLiteral("Text:"));
    ImgTextColor = new CPlImageBox(GroupBoxColors, "ImgTextColor", 41, 17);
    ImgTextColor->move(120, 20);
    ChkFill = Make<QCheckBox>(GroupBoxColors, "ChkFill", 8, 44);
    ChkFill->setText(QStringLiteral("Background:"));
    ImgFill = new CPlImageBox(GroupBoxColors, "ImgFill", 41, 17);
    ImgFill->move(120, 44);
    for (CPlImageBox* swatch : {ImgTextColor, ImgFill})
        swatch->setCursor(ProgramCursor(EPlProgramCursor::Dropper));
    ImgTextColor->SetBrushColor(0);
    ImgFill->SetBrushColor(0xFFFFFF);
    LbText = MakeLabel(this, "LbText", "Text:", 200, 10);
    MmText = Make<QPlainTextEdit>(this, "MmText", 200, 28);
    MmText->setLineWrapMode(QPlainTextEdit::NoWrap);
    MmText->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    MmText->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    BtnOK = Make<QPushButton>(this, "BtnOK", 0, 0);
    BtnOK->setText(QStringLiteral("OK"));
    BtnOK->setDefault(true);
    BtnCancel = Make<QPushButton>(this, "BtnCancel", 0, 0);
    BtnCancel->setText(QStringLiteral("Cancel"));
    BtnCancel->setAutoDefault(false);
    BtnHelp = Make<QPushButton>(this, "BtnHelp", 0, 0);
    BtnHelp->setText(QStringLiteral("Help"));
    BtnHelp->setAutoDefault(false);

    CPlFont font;
    font.FromText(CPlOptions::GetInstance()->LabelFont);
    MmText->setFont(ToQFont(font));
    for (const char* item : {"Left", "Center", "Right"})
        CbAlign->addItem(QString::fromLatin1(item));

    connect(BtnOK, &QPushButton::clicked, this, [this] {
        if (AcceptNumberEntries(*this))
            done(1);
    });
    connect(BtnCancel, &QPushButton::clicked, this, [this] { done(2); });
    connect(BtnHelp, &QPushButton::clicked, this, [this] {
        if (showHelp)
            showHelp(kTextPropsHelpContext);
    });
    connect(BtnFont, &QPushButton::clicked, this, [this] { BtnFontClick(); });
    connect(EdRotation, &QLineEdit::textChanged, this, [this] { EdRotationChange(); });
    for (CPlImageBox* swatch : {ImgTextColor, ImgFill})
        swatch->onClick = [this, swatch] { ImgTextColorClick(swatch); };
    ImgRot->onMouseDown = [this](int x, int y, int buttons, bool shift) { ImgRotMouseMove(x, y, buttons & 1, shift); };
    ImgRot->onMouseMove = [this](int x, int y, int buttons, bool shift) { ImgRotMouseMove(x, y, buttons & 1, shift); };
    LogPrintf("TFormTextProps\n");
}

TFormTextProps::~TFormTextProps() = default;

void TFormTextProps::resizeEvent(QResizeEvent* event)
{
    QDialog::resizeEvent(event);
    const int w = width(), h = height();
    MmText->setGeometry(200, 28, w - 208, h - 72);
    // The buttons as large as their texts, at the bottom right.
    const QSize button =
        QSize(75, 25).expandedTo(BtnOK->sizeHint()).expandedTo(BtnCancel->sizeHint()).expandedTo(BtnHelp->sizeHint());
    BtnHelp->setGeometry(w - 12 - button.width(), h - 11 - button.height(), button.width(), button.height());
    BtnCancel->setGeometry(BtnHelp->x() - 8 - button.width(), BtnHelp->y(), button.width(), button.height());
    BtnOK->setGeometry(BtnCancel->x() - 8 - button.width(), BtnCancel->y(), button.width(), button.height());
}

double TFormTextProps::BaseZoom() const
{
    const double zoom = m_core.m_project.BaseZoom;
    return zoom > 0.0 ? zoom : 1.0;
}

int TFormTextProps::ShowModal()
{
    return exec();
}

namespace {

// A label's position as its edit shows it: to the hundredths that the plan's lengths keep,
// since a label placed with the mouse sits at any fraction of a unit.
QString PositionText(double value)
{
    return FloatText(RoundToCent(value));
}

// The coordinate the edit gives: the exact one while the edit still shows it, so that OK
// without a change leaves the label where it was.
double TypedPosition(const QLineEdit& edit, double value)
{
    return edit.text() == PositionText(value) ? value : EditDouble(edit, value);
}

}  // namespace

void TFormTextProps::LoadFromPart(const CPlPart& part)
{
    double x = part.PosX, y = part.PosY;
    m_core.ToDisplayCoords(x, y);
    EdPosX->setText(PositionText(x));
    EdPosY->setText(PositionText(y));
    EdRotation->setText(FloatText(part.Rotation));
    CbAlign->setCurrentIndex(part.LineColor <= 2 ? static_cast<int>(part.LineColor) : -1);
    MmText->setPlainText(QtText(part.Caption).replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
    if (part.Font) {
        QFont font = ToQFont(*part.Font);
        font.setPointSize(std::max(1, IntegerOrDefault(part.Font->Size * BaseZoom(), 1)));
        MmText->setFont(font);
    }
    for (QCheckBox* box : {ChkFill, ChkTextColor})
        box->setTristate(false);
    ChkFill->setChecked(ColourOn(part.AppearFill.color));
    ChkTextColor->setChecked(ColourOn(part.TextColor));
    ImgFill->SetBrushColor(part.AppearFill.color & 0xFFFFFF);
    ImgTextColor->SetBrushColor(part.TextColor & 0xFFFFFF);
    FontChanged = !part.Font;
}

void TFormTextProps::LoadFromSelection(CPlFloor& floor)
{
    int count = 0;
    for (const CPlPart& part : floor.Parts) {
        if (!part.Present || !part.Selected)
            continue;
        if (count++ == 0) {
            LoadFromPart(part);
            continue;
        }
        MergeMemoMark(*MmText, QtText(part.Caption).replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
        double x = part.PosX, y = part.PosY;
        m_core.ToDisplayCoords(x, y);
        MergeEditBlank(*EdPosX, PositionText(x));
        MergeEditBlank(*EdPosY, PositionText(y));
        MergeNumberEdit(*EdRotation, part.Rotation);
        MergeColorCheckBox(*ChkTextColor, *ImgTextColor, part.TextColor);
        MergeColorCheckBox(*ChkFill, *ImgFill, part.AppearFill.color);
        MergeComboIndex(*CbAlign, static_cast<int>(part.LineColor));
    }
    // Among several labels the dialog's font reaches them only once the user picks one.
    if (count > 1)
        FontChanged = false;
}

void TFormTextProps::ApplyToPart(CPlPart& part, bool multi)
{
    part.Type = EPlPartType::Label;
    const QString text = MmText->toPlainText();
    if (!multi || text != QStringLiteral("?")) {
        QString stored = text;
        stored.replace(QStringLiteral("\n"), QStringLiteral("\r\n"));
        part.Caption = PlText(stored);
    }
    double x = part.PosX, y = part.PosY;
    m_core.ToDisplayCoords(x, y);
    x = TypedPosition(*EdPosX, x);
    y = TypedPosition(*EdPosY, y);
    m_core.FromDisplayCoords(x, y);
    part.PosX = x;
    part.PosY = y;
    part.Rotation = EditDouble(*EdRotation, part.Rotation);
    // The font goes first, so that the label is measured in the font it ends up with.
    if (FontChanged) {
        if (!part.Font)
            part.Font = std::make_unique<CPlFont>();
        const double angle = part.Font->Angle;
        *part.Font = FromQFont(MmText->font());
        part.Font->Angle = angle;
        part.Font->Size = MmText->font().pointSizeF() / BaseZoom();
    }
    if (CbAlign->currentIndex() != -1)
        part.LineColor = static_cast<uint32_t>(CbAlign->currentIndex());
    MeasureLabel(part);
    ApplyColour(part.AppearFill.color, ChkFill, ImgFill);
    ApplyColour(part.TextColor, ChkTextColor, ImgTextColor);
    part.SnapToWall = 0;
    part.InvalidateCache();
}

void TFormTextProps::ApplyToSelection(CPlFloor& floor)
{
    for (CPlPart& part : floor.Parts)
        if (part.Present && part.Selected)
            ApplyToPart(part, true);
}

void TFormTextProps::MeasureLabel(CPlPart& part)
{
    if (part.Caption.empty())
        return;
    if (part.Font) {
        ::MeasureLabel(part, BaseZoom());
        return;
    }
    // A label without a font of its own shows in the memo's font.
    part.Font = std::make_unique<CPlFont>(FromQFont(MmText->font()));
    part.Font->Size = MmText->font().pointSizeF() / BaseZoom();
    ::MeasureLabel(part, BaseZoom());
    part.Font.reset();
}

void TFormTextProps::ImgTextColorClick(CPlImageBox* sender)
{
    QCheckBox* row = sender == ImgFill ? ChkFill : ChkTextColor;
    uint32_t colour = sender->BrushColor();
    if (!m_core.RunColorDialog(PlText(row->text()), &colour, nullptr, 1, nullptr, nullptr, kPlColorDiffers, nullptr, 0))
        return;
    sender->SetBrushColor(colour);
    PaintSwatches();
    row->setTristate(false);
    row->setChecked(true);
}

void TFormTextProps::BtnFontClick()
{
    QFont font = MmText->font();
    uint32_t colour = ImgTextColor->BrushColor();
    bool ok = false;
    if (chooseFont) {
        ok = chooseFont(font, colour);
    } else {
        font = QFontDialog::getFont(&ok, font, this);
    }
    if (!ok)
        return;
    ImgTextColor->SetBrushColor(colour);
    PaintSwatches();
    MmText->setFont(font);
    FontChanged = true;
}

void TFormTextProps::ImgRotMouseMove(int x, int y, bool leftDown, bool shift)
{
    if (!leftDown)
        return;
    EdRotation->setText(QString::asprintf("%i", DialAngle(x, y, ImgRot->width(), ImgRot->height(), shift)));
}

void TFormTextProps::EdRotationChange()
{
    PaintAngleDial(ImgRot->Control(), EditDouble(*EdRotation, 0.0));
    ImgRot->Control().Repaint();
}

void TFormTextProps::PaintSwatches()
{
    for (CPlImageBox* swatch : {ImgTextColor, ImgFill}) {
        PaintColorSwatchImage(swatch->Control());
        swatch->Control().Repaint();
    }
}

void TFormTextProps::FormShow()
{
    PaintSwatches();
    LbLocal->setText(m_core.m_project.UserCoord ? QStringLiteral("L") : QString());
    EdRotationChange();
    MmText->setFocus();
}

void TFormTextProps::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    FormShow();
    FitToTexts(this);
}

void TFormTextProps::done(int result)
{
    FormClose();
    QDialog::done(result);
}

void TFormTextProps::FormClose()
{
    CPlFont font = FromQFont(MmText->font());
    CPlOptions::GetInstance()->LabelFont = font.ToText();
}

void TFormTextProps::Localize()
{
    CPlLocalize& texts = *CPlLocalize::GetInstance();
    const int section = texts.FindSection("LabelPropertiesDlg");
    if (section < 0)
        return;
    const auto set = [&texts](int sectionIndex, int item, const auto& apply) {
        const CPlStringW text = texts.GetText(sectionIndex, item, CPlStringW());
        if (!text.IsEmpty())
            apply(QtText(text));
    };
    set(section, 1, [this](const QString& t) { setWindowTitle(t); });
    set(section, 2, [this](const QString& t) { LbPos->setText(t); });
    set(section, 3, [this](const QString& t) { BtnFont->setText(t); });
    set(section, 4, [this](const QString& t) { LbAlign->setText(t); });
    set(section, 5, [this](const QString& t) { GroupBoxColors->setTitle(t); });
    set(section, 6, [this](const QString& t) {
        LbText->setText(t);
        ChkTextColor->setText(t);
    });
    set(section, 7, [this](const QString& t) { ChkFill->setText(t); });
    static const char16_t* const kAlign[3] = {u"Left", u"Center", u"Right"};
    for (int i = 0; i < 3; ++i)
        CbAlign->setItemText(i, QtText(texts.GetText(section, 8 + i, kAlign[i])));
    set(texts.FindSection("ObjectPropertiesDlg"), 8, [this](const QString& t) { LbRotation->setText(t); });
    const int messages = texts.FindSection("Messages");
    set(messages, 1, [this](const QString& t) { BtnOK->setText(t); });
    set(messages, 2, [this](const QString& t) { BtnCancel->setText(t); });
    set(messages, 4, [this](const QString& t) { BtnHelp->setText(t); });
}
