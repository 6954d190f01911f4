#include "dialogs/transform_form.h"

#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <cmath>

#include "core/application_core.h"
#include "dialogs/dialog_text.h"
#include "dialogs/image_box.h"
#include "drawing/button_pictures.h"
#include "document/length_units.h"
#include "drawing/draw_helpers.h"
#include "foundation/float_text.h"
#include "foundation/localize.h"
#include "foundation/help_contexts.h"

namespace {

constexpr int kTransformFormHelpContext = kPlTopicTransform;
constexpr int kDialSize = 36;
// The drawn pictures beside Flip and Mirror, at the size they are drawn for.
constexpr int kPictureSize = 24;
constexpr double kSmallestScale = 1e-7;

// Whole degrees of an angle, towards zero; 0 for what is no number or out of range.
int WholeDegrees(double angle)
{
    if (!std::isfinite(angle) || std::fabs(angle) > 1e9)
        return 0;
    return static_cast<int>(std::trunc(angle));
}

}  // namespace

int QuarterTurn(double angle)
{
    // The nearest multiple of 90 with halves upward, for any angle.
    const long long a = WholeDegrees(angle);
    const long long q = static_cast<long long>(std::floor((a + 45) / 90.0)) * 90;
    return static_cast<int>(((q % 360) + 360) % 360);
}

int DialPointerAngle(int dx, int dy)
{
    const int r2 = dx * dx + dy * dy;
    int b = 0;
    if (r2 != 0) {
        const double c = -dy / std::sqrt(static_cast<double>(r2));
        const double angle = c < -1 ? M_PI : (c > 1 ? 0.0 : std::acos(c));
        b = static_cast<int>(angle * 180.0 / M_PI);
    }
    return dx < 0 ? -b : b;
}

TFormTransform::TFormTransform(CPlAppCore& core, QWidget* parent) : QDialog(parent), m_core(core)
{
    setObjectName(QStringLiteral("FormTransform"));
    // F1 asks for the topic the Help button asks for.
    setProperty("HelpContext", kTransformFormHelpContext);
    setWindowTitle(QStringLiteral("Transformations"));
    auto button = [](QWidget* parent, const char* name, const char* text) {
        auto* made = new QPushButton(QString::fromUtf8(text), parent);
        made->setObjectName(QString::fromLatin1(name));
        made->setAutoDefault(false);
        return made;
    };
    auto edit = [](QWidget* parent, const char* name, const char* text) {
        auto* made = new QLineEdit(QString::fromUtf8(text), parent);
        made->setObjectName(QString::fromLatin1(name));
        made->setFixedWidth(60);
        return made;
    };

    BoxConvert = new QGroupBox(QStringLiteral("Convert Units"), this);
    LbFrom = new QLabel(QStringLiteral("From"), BoxConvert);
    LbTo = new QLabel(QStringLiteral("to"), BoxConvert);
    CbUnitFrom = new QComboBox(BoxConvert);
    CbUnitFrom->setObjectName(QStringLiteral("CbUnitFrom"));
    CbUnitTo = new QComboBox(BoxConvert);
    CbUnitTo->setObjectName(QStringLiteral("CbUnitTo"));
    for (const char* name : UnitLongNames) {
        CbUnitFrom->addItem(QString::fromLatin1(name));
        CbUnitTo->addItem(QString::fromLatin1(name));
    }
    BtnConvert = button(BoxConvert, "BtnConvert", "Do it");
    auto* convert = new QHBoxLayout(BoxConvert);
    for (QWidget* widget : std::initializer_list<QWidget*>{LbFrom, CbUnitFrom, LbTo, CbUnitTo, BtnConvert})
        convert->addWidget(widget);

    BoxShift = new QGroupBox(QStringLiteral("Shift"), this);
    EdSx = edit(BoxShift, "EdSx", "0");
    EdSy = edit(BoxShift, "EdSy", "0");
    BtnShift = button(BoxShift, "BtnShift", "Do it");
    auto* shift = new QHBoxLayout(BoxShift);
    shift->addWidget(new QLabel(QStringLiteral("x:"), BoxShift));
    shift->addWidget(EdSx);
    shift->addWidget(new QLabel(QStringLiteral("y:"), BoxShift));
    shift->addWidget(EdSy);
    shift->addWidget(BtnShift);

    BoxScale = new QGroupBox(QStringLiteral("Scale"), this);
    // 1.0 in the user's notation.
    EdScale = edit(BoxScale, "EdScale", "");
    EdScale->setText(QtText(FloatToNumberText(1.0, 5, 1, CPlFormatSettings::Current())));
    BtnScale = button(BoxScale, "BtnScale", "Do it");
    auto* scale = new QHBoxLayout(BoxScale);
    scale->addWidget(EdScale);
    scale->addWidget(BtnScale);

    BoxRotation = new QGroupBox(QStringLiteral("Rotation"), this);
    EdRotation = edit(BoxRotation, "EdRotation", "0");
    ImgPreview = new CPlImageBox(BoxRotation, "ImgPreview", kDialSize, kDialSize);
    ImgPreview->setFixedSize(kDialSize, kDialSize);
    ImgPreview->setCursor(Qt::CrossCursor);
    ImgPreview->onMouseDown = [this](int x, int y, int buttons, bool) { ImgPreviewMouseMove(x, y, buttons); };
    ImgPreview->onMouseMove = [this](int x, int y, int buttons, bool) { ImgPreviewMouseMove(x, y, buttons); };
    BtnRotate = button(BoxRotation, "BtnRotate", "Do it");
    auto* rotation = new QHBoxLayout(BoxRotation);
    rotation->addWidget(EdRotation);
    rotation->addWidget(new QLabel(QStringLiteral("°"), BoxRotation));
    rotation->addWidget(ImgPreview);
    rotation->addWidget(BtnRotate);

    BoxFlip = new QGroupBox(QStringLiteral("Flip"), this);
    BtnFlip = button(BoxFlip, "BtnFlip", "Flip");
    BtnMirror = button(BoxFlip, "BtnMirror", "Mirror");
    const auto picture = [this](const char* name, EPlButtonPicture shown) {
        auto* image = new QLabel(BoxFlip);
        image->setObjectName(QString::fromLatin1(name));
        image->setPixmap(ButtonPicture(shown).pixmap(kPictureSize, kPictureSize));
        return image;
    };
    Image1 = picture("Image1", EPlButtonPicture::Flip);
    Image2 = picture("Image2", EPlButtonPicture::Mirror);
    auto* flip = new QHBoxLayout(BoxFlip);
    flip->addWidget(Image1);
    flip->addWidget(BtnFlip);
    flip->addWidget(Image2);
    flip->addWidget(BtnMirror);

    BtnClose = button(this, "BtnClose", "Close");
    BtnHelp = button(this, "BtnHelp", "Help");
    auto* grid = new QGridLayout();
    grid->addWidget(BoxConvert, 0, 0, 1, 2);
    grid->addWidget(BoxShift, 1, 0);
    grid->addWidget(BoxScale, 1, 1);
    grid->addWidget(BoxRotation, 2, 0);
    grid->addWidget(BoxFlip, 2, 1);
    auto* buttons = new QHBoxLayout();
    buttons->addStretch();
    buttons->addWidget(BtnClose);
    buttons->addWidget(BtnHelp);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addLayout(buttons);
    layout->setSizeConstraint(QLayout::SetFixedSize);

    connect(BtnConvert, &QPushButton::clicked, this, [this] { BtnConvertClick(); });
    connect(BtnShift, &QPushButton::clicked, this, [this] { BtnShiftClick(); });
    connect(BtnScale, &QPushButton::clicked, this, [this] { BtnScaleClick(); });
    connect(BtnRotate, &QPushButton::clicked, this, [this] { BtnRotateClick(); });
    connect(BtnFlip, &QPushButton::clicked, this, [this] { BtnFlipClick(true); });
    connect(BtnMirror, &QPushButton::clicked, this, [this] { BtnFlipClick(false); });
    connect(BtnClose, &QPushButton::clicked, this, [this] { done(2); });
    connect(this, &QDialog::rejected, this, [this] { setResult(2); });
    connect(BtnHelp, &QPushButton::clicked, this, [this] {
        if (showHelp)
            showHelp(kTransformFormHelpContext);
    });
    connect(EdRotation, &QLineEdit::textChanged, this, [this] { EdRotationChange(); });
    MarkNumberFields({EdSx, EdSy, EdScale, EdRotation}, EPlNumberField::Number);
    EdRotation->installEventFilter(this);
}

void TFormTransform::Localize()
{
    const CPlLocalize& t = *CPlLocalize::GetInstance();
    m_section = t.FindSection("TransformDlg");
    if (m_section < 0)
        return;
    const struct {
        int item;
        QWidget* control;
    } rows[] = {{1, this},      {2, BoxConvert},  {3, LbFrom},     {4, LbTo},     {5, BoxShift},
                {6, BoxScale},  {7, BoxRotation}, {8, BtnConvert}, {8, BtnShift}, {8, BtnScale},
                {8, BtnRotate}, {9, BoxFlip},     {10, BtnMirror}, {11, BtnFlip}};
    for (const auto& row : rows)
        SetLocalText(t, m_section, row.item, row.control);
    const int messages = t.FindSection("Messages");
    SetLocalText(t, messages, 3, BtnClose);
    SetLocalText(t, messages, 4, BtnHelp);
}

void TFormTransform::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    FormShow();
}

void TFormTransform::FormShow()
{
    const int unit = m_core.m_project.UnitIndex;
    CbUnitFrom->setCurrentIndex(unit >= 0 && unit < kPlUnitCount ? unit : kPlUnitCm);
    CbUnitTo->setCurrentIndex(kPlUnitCm);
    UpdateRotationPreview();
}

bool TFormTransform::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == EdRotation && event->type() == QEvent::FocusOut)
        EdRotationExit();
    return QDialog::eventFilter(watched, event);
}

void TFormTransform::EdRotationChange()
{
    UpdateRotationPreview();
}

void TFormTransform::EdRotationExit()
{
    // A refused number stays as typed for the button to refuse, not turned into 0.
    if (!HoldsRefusedNumber(*EdRotation))
        EdRotation->setText(QString::number(QuarterTurn(EditDouble(*EdRotation, 0))));
}

void TFormTransform::UpdateRotationPreview()
{
    PaintAngleDial(ImgPreview->Control(), QuarterTurn(EditDouble(*EdRotation, 0)));
    ImgPreview->Control().Repaint();
}

void TFormTransform::ImgPreviewMouseMove(int x, int y, int buttons)
{
    if ((buttons & 1) == 0)
        return;
    const int b = DialPointerAngle(x - ImgPreview->width() / 2, y - ImgPreview->height() / 2);
    EdRotation->setText(QString::number(QuarterTurn(b)));
}

void TFormTransform::BtnConvertClick()
{
    const int from = CbUnitFrom->currentIndex();
    const int to = CbUnitTo->currentIndex();
    if (from < 0 || to < 0)
        return;
    m_core.ConvertUnits(from, to);
    done(1);
}

void TFormTransform::BtnShiftClick()
{
    if (!AcceptNumberEntries(*this, BoxShift))
        return;
    m_core.ShiftProject(EditDouble(*EdSx, 0), EditDouble(*EdSy, 0));
    done(1);
}

void TFormTransform::BtnScaleClick()
{
    if (!AcceptNumberEntries(*this, BoxScale))
        return;
    const double factor = EditDouble(*EdScale, 1.0);
    if (!(factor >= kSmallestScale))
        return;
    m_core.ScaleProject(factor);
    done(1);
}

void TFormTransform::BtnRotateClick()
{
    if (!AcceptNumberEntries(*this, BoxRotation))
        return;
    m_core.RotateProject(QuarterTurn(EditDouble(*EdRotation, 0)));
    done(1);
}

void TFormTransform::BtnFlipClick(bool vertical)
{
    m_core.FlipProject(vertical);
    done(1);
}
