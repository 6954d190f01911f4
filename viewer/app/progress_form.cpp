#include "viewer/app/progress_form.h"

#include <QCoreApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>

namespace {

// A strip of film: the window's small picture, drawn rather than loaded.
QPixmap FilmPicture()
{
    QPixmap picture(32, 32);
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    painter.fillRect(QRect(2, 4, 28, 24), QColor(40, 40, 40));
    painter.fillRect(QRect(8, 9, 16, 14), QColor(120, 170, 230));
    for (int y = 6; y < 26; y += 5) {
        painter.fillRect(QRect(3, y, 3, 3), Qt::white);
        painter.fillRect(QRect(26, y, 3, 3), Qt::white);
    }
    return picture;
}

}  // namespace

TProgressForm::TProgressForm(QWidget* parent) : QDialog(parent)
{
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    Image1 = new QLabel(this);
    Image1->setPixmap(FilmPicture());
    ProgressBar1 = new QProgressBar(this);
    ProgressBar1->setTextVisible(false);
    BtnCancel = new QPushButton(QStringLiteral("Cancel"), this);
    connect(BtnCancel, &QPushButton::clicked, this, [this] { BtnCancelClick(); });

    auto* row = new QHBoxLayout;
    row->addWidget(Image1);
    row->addWidget(ProgressBar1, 1);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(row);
    layout->addWidget(BtnCancel, 0, Qt::AlignHCenter);
    resize(360, 100);
}

void TProgressForm::Init(std::int32_t majorCount, std::int32_t stepsPerMajor, const QString& caption)
{
    Cancelled = false;
    MajorStep = 0;
    MinorStep = 0;
    StepsPerMajor = stepsPerMajor;
    ProgressBar1->setRange(0, stepsPerMajor * majorCount);
    ProgressBar1->setValue(0);
    setWindowTitle(caption);
}

bool TProgressForm::Step(bool nextMajor)
{
    if (nextMajor) {
        ++MajorStep;
        MinorStep = 0;
    }
    if (MinorStep < StepsPerMajor)
        ++MinorStep;
    ProgressBar1->setValue(std::min(MajorStep * StepsPerMajor + MinorStep, ProgressBar1->maximum()));
    QCoreApplication::processEvents();
    return !Cancelled;
}

void TProgressForm::BtnCancelClick()
{
    Cancelled = true;
}

void TProgressForm::reject()
{
    BtnCancelClick();
}
