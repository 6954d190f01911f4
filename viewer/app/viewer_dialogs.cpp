#include "viewer/app/viewer_dialogs.h"

#include <QDir>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QShowEvent>
#include <QStandardPaths>
#include <QVBoxLayout>

#include <algorithm>

QString FirstSaveFolder()
{
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    return !documents.isEmpty() && QDir(documents).exists() ? documents : QDir::homePath();
}

namespace {

QString Q(const std::string& text)
{
    return QString::fromStdString(text);
}

}  // namespace

QImage HelpPicture()
{
    QImage picture(650, 400, QImage::Format_RGB888);
    picture.fill(QColor(250, 250, 245));
    QPainter painter(&picture);
    painter.setPen(QColor(40, 40, 60));
    QFont title = painter.font();
    title.setPointSize(14);
    title.setBold(true);
    painter.setFont(title);
    painter.drawText(QRect(24, 16, 600, 30), Qt::AlignLeft, QStringLiteral("3D Viewer - Mirvale"));
    QFont body = painter.font();
    body.setPointSize(10);
    body.setBold(false);
    painter.setFont(body);
    const char* lines[][2] = {
        {"Arrow keys, W A S D", "walk forward and back, turn or step aside"},
        {"Page Up / Page Down", "look up / down"},
        {"Home", "look straight ahead"},
        {"Q", "jump"},
        {"Mouse drag", "turn and move; in examine mode rotate the model"},
        {"Mouse wheel", "move forward and back"},
        {"G", "game-like navigation (the mouse turns the view)"},
        {"O", "draw soft shadows"},
        {"F3 / F4", "previous / next viewpoint"},
        {"F5", "refresh the scene from the plan"},
        {"F1", "this help"},
        {"Escape", "leave game-like navigation, stop a tour"},
    };
    int y = 64;
    for (const auto& line : lines) {
        painter.drawText(QRect(24, y, 220, 22), Qt::AlignLeft, QString::fromLatin1(line[0]));
        painter.drawText(QRect(250, y, 380, 22), Qt::AlignLeft, QString::fromLatin1(line[1]));
        y += 26;
    }
    return picture;
}

TFormHelp::TFormHelp(QWidget* parent, const std::string& caption) : QDialog(parent)
{
    setWindowTitle(Q(caption));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint);
    Image1 = new QLabel(this);
    Image1->setPixmap(QPixmap::fromImage(HelpPicture()));
    Image1->adjustSize();
    Image1->move(0, 0);
    BtnCancel = new QPushButton(QStringLiteral("Cancel"), this);
    BtnCancel->hide();
    connect(BtnCancel, &QPushButton::clicked, this, &QDialog::reject);
}

void TFormHelp::showEvent(QShowEvent* event)
{
    setFixedSize(Image1->size());
    if (parentWidget())
        move(parentWidget()->geometry().center() - rect().center());
    QDialog::showEvent(event);
}

TOpenGLInformation::TOpenGLInformation() : QDialog(nullptr)
{
    setWindowTitle(QStringLiteral("OpenGL Information"));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    resize(677, 417);
    MemoInfo = new QPlainTextEdit(this);
    MemoInfo->setReadOnly(true);
    MemoInfo->setLineWrapMode(QPlainTextEdit::NoWrap);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 10);
    layout->addWidget(MemoInfo);
}

void TOpenGLInformation::CentreOn(const QWidget& window)
{
    QRect wanted = rect();
    wanted.moveCenter(window.geometry().center());
    if (const QScreen* screen = window.screen()) {
        const QRect area = screen->availableGeometry();
        wanted.moveRight(std::min(wanted.right(), area.right()));
        wanted.moveLeft(std::max(wanted.left(), area.left()));
        wanted.moveBottom(std::min(wanted.bottom(), area.bottom()));
        wanted.moveTop(std::max(wanted.top(), area.top()));
    }
    move(wanted.topLeft());
}

TFormSetName::TFormSetName(QWidget* parent, const Texts& texts) : QDialog(parent)
{
    setWindowTitle(Q(texts.Caption));
    resize(317, 75);
    LbName = new QLabel(Q(texts.Name), this);
    EdName = new QLineEdit(this);
    LbName->setBuddy(EdName);
    BtnOK = new QPushButton(Q(texts.OK), this);
    BtnOK->setDefault(true);
    BtnCancel = new QPushButton(Q(texts.Cancel), this);
    connect(BtnOK, &QPushButton::clicked, this, &QDialog::accept);
    connect(BtnCancel, &QPushButton::clicked, this, &QDialog::reject);
    auto* fields = new QHBoxLayout;
    fields->addWidget(LbName);
    fields->addWidget(EdName, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(BtnOK);
    buttons->addWidget(BtnCancel);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(fields);
    layout->addLayout(buttons);
}
