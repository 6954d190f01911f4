#include "dialogs/splash_form.h"

#include <QGuiApplication>
#include <QLabel>
#include <QMouseEvent>
#include <QPixmap>
#include <QPushButton>
#include <QScreen>

#include <functional>

#include "dialogs/dialog_text.h"
#include "foundation/app_helper.h"
#include "foundation/localize.h"
#include "foundation/program_folders.h"
#include "foundation/file_helpers.h"

const char16_t* const kPlWebAddress = u"https://mirvale.korwen.example";
const char16_t* const kPlEmailAddress = u"support@korwen.example";

namespace {

// The one splash of the process.
QWidget* g_splash = nullptr;

constexpr int kDesignWidth = 570;
constexpr int kDesignHeight = 342;
constexpr int kPictureHeight = 224;

// A label that reports a click of the left button.
class CPlLinkLabel final : public QLabel {
public:
    CPlLinkLabel(const QString& text, QWidget* parent, std::function<void()> clicked)
        : QLabel(text, parent), m_clicked(std::move(clicked))
    {
        setCursor(Qt::PointingHandCursor);
        QFont font(QStringLiteral("Tahoma"));
        font.setPointSize(8);
        font.setUnderline(true);
        setFont(font);
        QPalette colours = palette();
        colours.setColor(QPalette::WindowText, Qt::blue);
        setPalette(colours);
        setAttribute(Qt::WA_TranslucentBackground);
    }

protected:
    void mouseReleaseEvent(QMouseEvent* event) override
    {
        if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
            m_clicked();
        QLabel::mouseReleaseEvent(event);
    }

private:
    std::function<void()> m_clicked;
};

}  // namespace

CPlStringW SplashPicturePath()
{
    return FileInAnyCase(GetProgramFolder(), u"SplashScreen.png");
}

QPoint SplashPosition(const QRect& workArea, const QSize& picture)
{
    return QPoint((workArea.width() - picture.width()) / 2, (workArea.height() - picture.height()) / 2);
}

void ShowStartupSplash(QWidget* parent)
{
    if (g_splash != nullptr)
        return;
    const QPixmap picture(QtText(SplashPicturePath()));
    if (picture.isNull())
        return;
    auto* splash = new QLabel(parent, Qt::SplashScreen | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint);
    splash->setObjectName(QStringLiteral("SplashScreen"));
    splash->setAttribute(Qt::WA_DeleteOnClose, false);
    splash->setPixmap(picture);
    splash->setFixedSize(picture.size());
    QRect workArea(0, 0, 0, 0);
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        workArea = screen->availableGeometry();
    splash->move(SplashPosition(workArea, picture.size()));
    g_splash = splash;
    splash->show();
    splash->repaint();
}

bool CloseStartupSplash()
{
    if (g_splash == nullptr)
        return false;
    QWidget* splash = g_splash;
    g_splash = nullptr;
    splash->hide();
    delete splash;
    return true;
}

QWidget* StartupSplashWindow()
{
    return g_splash;
}

TFormSplash::TFormSplash(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("FormSplash"));
    setWindowTitle(QStringLiteral("About Mirvale"));
    Image1 = new QLabel(this);
    Image1->setObjectName(QStringLiteral("Image1"));
    const QPixmap picture(QtText(SplashPicturePath()));
    if (!picture.isNull()) {
        Image1->setPixmap(picture);
        Image1->setGeometry(0, 0, picture.width(), picture.height());
    } else {
        Image1->setGeometry(0, 0, kDesignWidth, kPictureHeight);
    }
    const int below = kPictureHeight + 8;
    LbAbout = new QLabel(this);
    LbAbout->setObjectName(QStringLiteral("LbAbout"));
    LbAbout->setAttribute(Qt::WA_TranslucentBackground);
    LbAbout->move(8, below);
    LbDetails = new QLabel(this);
    LbDetails->setObjectName(QStringLiteral("LbDetails"));
    LbDetails->move(kDesignWidth / 2, below);
    Label1 = new QLabel(QStringLiteral("web:"), this);
    Label1->move(8, kDesignHeight - 62);
    Label2 = new QLabel(QStringLiteral("e-mail:"), this);
    Label2->move(8, kDesignHeight - 44);
    LbWebLink = new CPlLinkLabel(QtText(kPlWebAddress), this, [this] { LbWebLinkClick(); });
    LbWebLink->setObjectName(QStringLiteral("LbWebLink"));
    LbWebLink->move(60, kDesignHeight - 62);
    LbEmailLink = new CPlLinkLabel(QtText(kPlEmailAddress), this, [this] { LbEmailLinkClick(); });
    LbEmailLink->setObjectName(QStringLiteral("LbEmailLink"));
    LbEmailLink->move(60, kDesignHeight - 44);
    BtnOK = new QPushButton(QStringLiteral("OK"), this);
    BtnOK->setDefault(true);
    BtnOK->setGeometry(kDesignWidth - 88, kDesignHeight - 34, 80, 26);
    connect(BtnOK, &QPushButton::clicked, this, [this] { done(1); });
    // Esc closes with the same result as OK.
    connect(this, &QDialog::rejected, this, [this] { setResult(1); });
    for (QLabel* label : {LbAbout, LbDetails, Label1, Label2, LbWebLink, LbEmailLink})
        label->adjustSize();
    setFixedSize(Image1->width() > 0 ? Image1->width() : kDesignWidth, kDesignHeight);
}

int TFormSplash::ShowModal()
{
    exec();
    return 1;
}

void TFormSplash::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    FormShow();
}

void TFormSplash::FormShow()
{
    // The texts are set before showing: the labels fit them now.
    LbAbout->adjustSize();
    LbDetails->adjustSize();
    const int detailsEdge = LbDetails->x() + LbDetails->width();
    if (width() < detailsEdge)
        setFixedSize(detailsEdge + 8, height());
    const CPlLocalize& texts = *CPlLocalize::GetInstance();
    setWindowTitle(QtText(texts.GetMessageText(25, u"About")));
    BtnOK->setText(QtText(texts.GetMessageText(1, u"OK")));
    BtnOK->move(width() - 88, BtnOK->y());
    Image1->move((width() - Image1->width()) / 2, Image1->y());
    if (logicalDpiY() > 96)
        Image1->move(Image1->x(), (LbDetails->y() - Image1->height()) / 2);
}

void TFormSplash::LbWebLinkClick()
{
    CurrentAppHelper()->ShellOpen(kPlWebAddress);
}

void TFormSplash::LbEmailLinkClick()
{
    CurrentAppHelper()->ShellOpen((CPlStringW(u"mailto:") + kPlEmailAddress).c_str());
}
