#include "dialogs/form_controls.h"

#include <QCheckBox>
#include <QFontDialog>
#include <QHBoxLayout>
#include <QPushButton>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QRadioButton>
#include <QToolButton>

#include "dialogs/dialog_text.h"
#include "dialogs/image_box.h"
#include "drawing/font.h"
#include "drawing/device_context.h"

QLabel* MakeLabel(QWidget* parent, const char* name, const char* text, int x, int y)
{
    auto* label = new QLabel(QString::fromUtf8(text), parent);
    label->setObjectName(QString::fromLatin1(name));
    label->move(x, y);
    return label;
}

QLineEdit* MakeEdit(QWidget* parent, const char* name, int x, int y, int width, int maxLength)
{
    auto* edit = new QLineEdit(parent);
    edit->setObjectName(QString::fromLatin1(name));
    edit->setGeometry(x, y, width, 21);
    if (maxLength > 0)
        edit->setMaxLength(maxLength);
    return edit;
}

QCheckBox* MakeCheck(QWidget* parent, const char* name, const char* text, int x, int y)
{
    auto* box = new QCheckBox(QString::fromUtf8(text), parent);
    box->setObjectName(QString::fromLatin1(name));
    box->move(x, y);
    return box;
}

QRadioButton* MakeRadio(QWidget* parent, const char* name, const char* text, int x, int y)
{
    auto* button = new QRadioButton(QString::fromUtf8(text), parent);
    button->setObjectName(QString::fromLatin1(name));
    button->move(x, y);
    return button;
}

QToolButton* MakeToolButton(QWidget* parent, const char* name, const char* text, int x, int y, int width)
{
    auto* button = new QToolButton(parent);
    button->setObjectName(QString::fromLatin1(name));
    button->setText(QString::fromUtf8(text));
    button->setGeometry(x, y, width, 22);
    return button;
}

void SetShown(QWidget* widget, bool shown)
{
    widget->setVisible(shown);
    widget->setEnabled(shown);
}

QColor ColorRefColor(uint32_t colour, int alpha)
{
    return QColor(static_cast<int>(colour & 0xFF), static_cast<int>((colour >> 8) & 0xFF),
        static_cast<int>((colour >> 16) & 0xFF), alpha);
}

QPainter& ImagePainter(CPlImageBox* image)
{
    QPainter& painter = *image->Control().GetCanvasHdc()->Painter();
    painter.resetTransform();
    return painter;
}

bool ChooseFontDialog(QWidget* parent, CPlFont& font)
{
    SPlVclFont record;
    font.ToVclFont(record);
    QFont initial(QtText(record.Name));
    initial.setPointSize(record.Size > 0 ? record.Size : 8);
    initial.setBold(record.Bold);
    initial.setItalic(record.Italic);
    initial.setUnderline(record.Underline);
    initial.setStrikeOut(record.StrikeOut);
    bool ok = false;
    const QFont chosen = QFontDialog::getFont(&ok, initial, parent);
    if (!ok)
        return false;
    record.Name = PlText(chosen.family());
    record.Size = chosen.pointSize();
    record.Bold = chosen.bold();
    record.Italic = chosen.italic();
    record.Underline = chosen.underline();
    record.StrikeOut = chosen.strikeOut();
    font.FromVclFont(record);
    return true;
}

QHBoxLayout* MakeDialogButtonRow(QWidget* dialog, QAbstractButton* calc, QPushButton*& ok, QPushButton*& cancel,
    QPushButton*& help)
{
    ok = new QPushButton(QStringLiteral("OK"), dialog);
    ok->setObjectName(QStringLiteral("BtnOK"));
    ok->setDefault(true);
    cancel = new QPushButton(QStringLiteral("Cancel"), dialog);
    cancel->setObjectName(QStringLiteral("BtnCancel"));
    cancel->setAutoDefault(false);
    help = new QPushButton(QStringLiteral("Help"), dialog);
    help->setObjectName(QStringLiteral("BtnHelp"));
    help->setAutoDefault(false);
    auto* row = new QHBoxLayout();
    if (calc != nullptr)
        row->addWidget(calc);
    row->addStretch();
    row->addWidget(ok);
    row->addWidget(cancel);
    row->addWidget(help);
    return row;
}
